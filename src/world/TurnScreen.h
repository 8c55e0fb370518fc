// TurnScreen: what the game rules ask of the screens while they save, load, pass turns, start
// days and end the game: message boxes, the adventure screen's selection, status panel and
// redraws. The adventure screen installs its own through `turnScreen`; until it does (and in
// tests that install a recording one) the calls reach a TurnScreen that draws nothing and
// answers every message box with its default.
//
// Only the main thread calls it.
#pragma once

#include <string>
#include <vector>

// Answers of a message box.
constexpr int MESSAGE_ANSWER_OK = 30725;   // OK or Yes
constexpr int MESSAGE_ANSWER_NO = 30726;

// Component kinds of a message box.
constexpr int COMPONENT_RESOURCE = 0;      // value: amount (a loss as amount - 100000)
constexpr int COMPONENT_PLAYER_FLAG = 10;  // value: player index

struct MessageComponent {
  int kind = 0;      // COMPONENT_*
  int subject = 0;   // resource index for COMPONENT_RESOURCE
  int value = 0;     // amount or player index
};

struct ScreenMessage {
  int textId = -1;                           // general text line, -1 for another text
  std::string text;                          // the formatted text shown
  std::vector<MessageComponent> components;
  int style = 1;                             // 1 one OK button, 2 yes and no
  int timeoutMs = -1;                        // -1 none
};

class TurnScreen {
 public:
  virtual ~TurnScreen() = default;

  // Shows a message box and returns its answer; the default answers OK.
  virtual int ShowMessage(const ScreenMessage& message);

  // Saving and loading.
  virtual void PutSelectedHeroOnMap() {}            // so that the cells hold the hero
  virtual void SetRolloverText(const std::string&) {}
  // After a reset: no selected hero is lifted off the map, no dig is recorded.
  virtual void OnGameReset() {}
  // After a load: as after a reset, and the current player is (or is not) a local human.
  virtual void OnGameLoaded(bool localHumanTurn) { (void)localHumanTurn; }

  // The turn sequence.
  virtual void ClearSelections() {}                 // the town and hero selections
  virtual void BeginComputerTurn() {}               // music, shield, controls off, panel 8
  virtual void EndComputerTurnSetup() {}            // status panel back to mode 0
  // A local human's turn begins: the hand-over box (text, player) when several humans
  // share the machine (empty text otherwise), the radar, the turn controls enabled.
  virtual void BeginHumanTurn(const std::string& handOverText, int player) {
    (void)handOverText;
    (void)player;
  }
  virtual void ShowLocalTurn() {}                   // resource bar, view, status panel 1
  virtual void SelectNextHeroOrTown() {}
  virtual void PlayWeekSound(bool newMonth) { (void)newMonth; }
  virtual void RefreshMouseOver() {}
  virtual void RedrawMapView() {}
  virtual void ResourcesChanged() {}
};

// The installed screen, or null for the silent one.
extern TurnScreen* turnScreen;
// The installed screen, or the silent one.
TurnScreen& Screen();

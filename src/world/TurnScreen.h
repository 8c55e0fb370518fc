// TurnScreen: what the game rules ask of the screens while they save, load, pass turns, start
// days and end the game: message boxes, the level-up choice of a local human, the adventure
// screen's selection, status panel and redraws. The adventure screen installs its own through `turnScreen`; until it does (and in
// tests that install a recording one) the calls reach a TurnScreen that draws nothing and
// answers every message box with its default.
//
// Only the main thread calls it.
#pragma once

#include <string>
#include <vector>

struct Hero;

// Answers of a message box.
constexpr int MESSAGE_ANSWER_OK = 30725;   // OK or Yes
constexpr int MESSAGE_ANSWER_NO = 30726;

// Component kinds of a message box.
constexpr int COMPONENT_RESOURCE = 0;      // value: amount (a loss as amount - 100000)
constexpr int COMPONENT_PLAYER_FLAG = 10;  // value: player index

// Answers of the level-up choice.
enum : int {
  LEVEL_UP_OFFER_A = 2010,
  LEVEL_UP_OFFER_B = 2011,
  LEVEL_UP_TIMED_OUT = 9999,
};

// The level-up answer when nobody can choose: offer A when it exists, else offer B.
int DefaultLevelUpChoice(int offerA, int offerB);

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

  // A local human's hero gained a level: the hero, the raised primary skill 0-3, the picture
  // frames of offers A and B (-1 none) and the message text. Returns LEVEL_UP_OFFER_A or _B,
  // or LEVEL_UP_TIMED_OUT to leave the choice to the computer; the default answers at once
  // with DefaultLevelUpChoice.
  virtual int ChooseLevelUpSkill(const Hero& hero, int primarySkill, int frameA, int frameB,
                                 const std::string& message);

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

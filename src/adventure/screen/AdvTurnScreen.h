// AdvTurnScreen: what the turn sequence of the game rules asks of the adventure screen (message
// boxes, selections, the computer-turn look, the start of a local turn and the hot-seat
// hand-over). The adventure manager installs the one instance, `adventureTurnScreen`, as the
// game's TurnScreen while its screen is open and takes it out when it closes. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "world/TurnScreen.h"

class AdvTurnScreen : public TurnScreen {
 public:
  int ShowMessage(const ScreenMessage& message) override;
  int ChooseLevelUpSkill(const Hero& hero, int primarySkill, int frameA, int frameB,
                         const std::string& message) override;
  void PutSelectedHeroOnMap() override;
  void SetRolloverText(const std::string& text) override;
  void OnGameReset() override;
  void OnGameLoaded(bool localHumanTurn) override;
  void ClearSelections() override;
  void BeginComputerTurn() override;
  void EndComputerTurnSetup() override;
  void BeginHumanTurn(const std::string& handOverText, int player) override;
  void ShowLocalTurn() override;
  void SelectNextHeroOrTown() override;
  void RefreshMouseOver() override;
  void RedrawMapView() override;
  void ResourcesChanged() override;

  // The hot-seat hand-over: while the box naming the next player is up, the map lies under
  // full shroud and the hero and town lists are empty, so nobody sees another's kingdom.
  void ShowHandOver(const std::string& text, int player);
  // Enables (or dims) the controls of a local turn: sleep, move, spell and end turn.
  void EnableTurnControls(bool enable);

  // The message box; tests put a recorder here. Answers as TurnScreen::ShowMessage.
  std::function<int(const ScreenMessage& message)> showBox;
  // The level-up dialog of the hero screens (installed by app/Seams.cpp); without it the
  // choice is answered at once as TurnScreen::ChooseLevelUpSkill does.
  std::function<int(const Hero& hero, int primarySkill, int frameA, int frameB, const std::string& message)>
      chooseLevelUp;
};

extern AdvTurnScreen adventureTurnScreen;

// TAdvOptionsDialog: the adventure options (button 9 of the adventure window, hot key A): view
// the world, the puzzle map, the scenario information, dig, and replay the other players' last
// actions. It only chooses: it closes with the chosen button's id as the window manager's
// result, and AdvManager::OpenAdventureOptions carries the action out once it is gone.
#pragma once

#include "engine/ui/TStandardDialog.h"

class TTextWidget;

class TAdvOptionsDialog : public TStandardDialog {
 public:
  enum : int {
    VIEW_WORLD = 1,
    PUZZLE_MAP = 2,
    SCENARIO_INFO = 3,
    DIG = 4,
    REPLAY = 5,
    OK = 30722,
    BACKGROUND = 200,
    STATUS_TEXT = 201,
    // The scenario information of a campaign ended asking for a restart.
    RESTART_ASKED = 111,
  };

  TAdvOptionsDialog();
  ~TAdvOptionsDialog() override;

  int HandleEvent(InputEvent& event) override;
  int OnButtonClick(int id, bool* close) override;
  TTextWidget* GetStatusBar() override { return statusText; }

  // Enabling: dig needs the current player's selected hero, replay another player's logged
  // action, and both a local human's turn.
  static bool DigEnabled();
  static bool ReplayEnabled();

  // Runs the scenario information from inside the dialog (a campaign's); answers its result.
  int (*showScenarioInfo)() = nullptr;

 private:
  TTextWidget* statusText = nullptr;
};

// TSystemOptionsDialog: the system options of the adventure screen (button O): the player's
// settings (music and sound volume, hero and computer walk speed, scroll speed, video, six
// switches) and the game-level commands load, save, restart, main menu and quit beside the
// return to the game. Settings change in memory as the player clicks (the volumes at once
// through the sound manager); Run writes the settings file once, and only when something
// changed, and in a network game tells the other players a changed "Quick Combat". The dialog
// closes with the pressed command's id as the window manager's result; AdvManager::
// OpenSystemOptions builds it on its stack, runs it and acts on the result. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/ui/TStandardDialog.h"
#include "frontend/FrontEndHooks.h"

// The control ids of the dialog; the commands are its results.
enum : int32_t {
  SYSTEM_OPTIONS_LOAD = CHOICE_LOAD_GAME,      // 102, hot key L, asks first
  SYSTEM_OPTIONS_QUIT = CHOICE_QUIT,           // 105, hot key Q, asks first
  SYSTEM_OPTIONS_SAVE = 106,                   // hot key S
  SYSTEM_OPTIONS_RESTART = CHOICE_RESTART,     // 107, hot key R
  SYSTEM_OPTIONS_MAIN_MENU = CHOICE_MAIN_MENU,  // 108, hot key M, asks first
  SYSTEM_OPTIONS_RETURN = SELECTION_OK,        // 30722, hot key Esc
  SYSTEM_OPTIONS_BACKGROUND = 200,             // "SysOpBck.pcx"
  SYSTEM_OPTIONS_MUSIC_BAR = 201,              // 201..210: music volume 0..9
  SYSTEM_OPTIONS_SOUND_BAR = 211,              // 211..220: sound volume 0..9
  SYSTEM_OPTIONS_WALK_SPEED = 224,             // 224..227: walk speed 1..4
  SYSTEM_OPTIONS_COMPUTER_SPEED = 228,         // 228..231: computer walk speed 2..5
  SYSTEM_OPTIONS_SCROLL_SPEED = 232,           // 232..234: scroll speed 0..2
  SYSTEM_OPTIONS_SHOW_ROUTE = 235,             // check boxes 235..238, 241, 242
  SYSTEM_OPTIONS_MOVE_REMINDER = 236,
  SYSTEM_OPTIONS_QUICK_COMBAT = 237,
  SYSTEM_OPTIONS_SUBTITLES = 238,
  SYSTEM_OPTIONS_VIDEO_OFF = 239,              // "Bink Video" 0
  SYSTEM_OPTIONS_VIDEO_ON = 240,               // "Bink Video" 1
  SYSTEM_OPTIONS_TOWN_OUTLINES = 241,
  SYSTEM_OPTIONS_ANIMATE_SPELLBOOK = 242,
};

// General texts of the dialog.
constexpr int TEXT_SYSTEM_OPTIONS_NO_SOUND = 151;
constexpr int TEXT_SYSTEM_OPTIONS_CONFIRM = 579;

class TSystemOptionsDialog : public TStandardDialog {
 public:
  TSystemOptionsDialog();
  ~TSystemOptionsDialog() override;

  // Runs the dialog modally; then, after a change, announces a changed "Quick Combat" in a
  // network game and saves the settings. Answers the window manager's result.
  int Run();
  // What Run does once the dialog has closed: nothing when no setting changed; else the
  // announcement of a changed "Quick Combat" in a network game, then the settings file.
  void Finish();
  int HandleEvent(InputEvent& event) override;
  // The right-click text of "Help.txt" (column 1) of the control; false for none.
  bool ShowHelpPopup(int id) override;

  // The "Help.txt" row of a control's right-click text, -1 for none.
  static int HelpRow(int id);
  // Carries out a release of a setting's control; true when a setting changed.
  bool ApplySetting(int id);
  // Every control shows the settings as they stand.
  void ShowSettings();

  bool optionsChanged = false;
  int32_t quickCombatAtOpen = 0;
  // How a changed "Quick Combat" reaches the other players (tests record it).
  std::function<void(int32_t value)> sendQuickCombat;

 private:
  void ShowVolume(int firstBar, int volume);
  void SelectInGroup(int firstId, int lastId, int selectedId);
  // Closes the dialog with the id as its result.
  int CloseWith(InputEvent& event, int id);
};

// Builds, runs and destroys the dialog; answers its result.
int32_t RunSystemOptionsDialog();

// TCombatOptionsDialog: the combat options, opened from the battle's options button (O): what
// the computer does for a human side (creatures, spells, catapult, ballista, first aid tent),
// the combat speed, the music and sound volumes, the army information beside the battlefield
// (none, statistics or spells: two boxes that act as one three-way choice), the grid, the reach
// shading, the hex under the mouse and the spell book's animation. Every change applies at once
// to the settings in memory; Run writes the settings file when the dialog closes, and only when
// something changed. Right-clicks explain each control. While the dialog exists,
// `combatOptionsDialog` points to it. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/ui/TDialog.h"

enum CombatOptionsId : int32_t {
  COMBAT_OPTIONS_BACKGROUND = 200,
  COMBAT_OPTIONS_DEFAULTS = 201,
  COMBAT_OPTIONS_MUSIC = 202,        // 202-211: music volume 0-9
  COMBAT_OPTIONS_SOUND = 212,        // 212-221: sound volume 0-9
  COMBAT_OPTIONS_AUTO_CREATURES = 225,
  COMBAT_OPTIONS_AUTO_SPELLS = 226,
  COMBAT_OPTIONS_CATAPULT = 227,
  COMBAT_OPTIONS_BALLISTA = 228,
  COMBAT_OPTIONS_FIRST_AID_TENT = 229,
  COMBAT_OPTIONS_SPEED = 230,        // 230-232: combat speed 0-2
  COMBAT_OPTIONS_ARMY_STATISTICS = 233,  // army information level 1
  COMBAT_OPTIONS_ARMY_SPELLS = 234,      // army information level 2
  COMBAT_OPTIONS_GRID = 235,
  COMBAT_OPTIONS_SHADE = 236,
  COMBAT_OPTIONS_MOUSE_HEX = 237,
  COMBAT_OPTIONS_SPELL_BOOK = 238,
  COMBAT_OPTIONS_CLOSE = 30722,
};

class TCombatOptionsDialog : public TDialog {
 public:
  static constexpr int HELP_FIRST_ROW = 330;  // "Help.txt" row of the close button; 330 + n for id 200 + n

  // Builds the controls in the colour of `playerColour` (none below 0) and shows the settings.
  explicit TCombatOptionsDialog(int playerColour);
  ~TCombatOptionsDialog() override;

  // Runs the dialog modally, then saves the settings when something changed.
  void Run();
  // What Run does once the dialog is closed: the settings file, after a change only.
  void Finish();
  int HandleEvent(InputEvent& event) override;
  bool ShowHelpPopup(int id) override;
  // The "Help.txt" row of a control's right-click text; -1 for a control without one.
  static int HelpRow(int id);
  // Carries out a release of a control; true when a setting changed.
  bool ApplySetting(int id);
  // Every control shows the settings as they stand.
  void ShowSettings();

  bool changed = false;
  // Where the dialog's boxes go (the no-sound notice, the help texts); tests put their own.
  std::function<void(const char*)> tell;
  std::function<void(const char*)> explain;
};

extern TCombatOptionsDialog* combatOptionsDialog;

// The "Help.txt" rows of the multiplayer menus: rows 202-226 (the menu's controls) and 489-496
// (the hot-seat names and the small two-field dialog), by row number as the table counts them.
#pragma once

#include "engine/res/StartupTexts.h"

constexpr int MULTIPLAYER_HELP_SECTION = 3;       // rows 202..226
constexpr int MULTIPLAYER_HELP_FIRST_ROW = 202;
constexpr int MULTIPLAYER_SETUP_HELP_SECTION = 14;  // rows 489..496
constexpr int MULTIPLAYER_SETUP_HELP_FIRST_ROW = 489;

// The row's status text (column 0) and right-click text (column 1); empty texts for a row outside
// both runs or before the table is read.
inline HelpTextPair MultiplayerHelpRow(int row) {
  int section = -1;
  int index = 0;
  if (row >= MULTIPLAYER_HELP_FIRST_ROW && row < MULTIPLAYER_HELP_FIRST_ROW + helpSectionSizes[MULTIPLAYER_HELP_SECTION]) {
    section = MULTIPLAYER_HELP_SECTION;
    index = row - MULTIPLAYER_HELP_FIRST_ROW;
  } else if (row >= MULTIPLAYER_SETUP_HELP_FIRST_ROW &&
             row < MULTIPLAYER_SETUP_HELP_FIRST_ROW + helpSectionSizes[MULTIPLAYER_SETUP_HELP_SECTION]) {
    section = MULTIPLAYER_SETUP_HELP_SECTION;
    index = row - MULTIPLAYER_SETUP_HELP_FIRST_ROW;
  }
  if (section < 0 || !helpTexts[section]) return HelpTextPair{"", ""};
  const HelpTextPair& pair = helpTexts[section][index];
  return HelpTextPair{pair.caption ? pair.caption : "", pair.help ? pair.help : ""};
}

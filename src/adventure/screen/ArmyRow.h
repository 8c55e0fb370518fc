// The army row of the hero and town status panels and the quick views: up to seven stacks,
// each a small creature picture with its count below. A row either keeps each stack at its
// slot's position (gaps where slots are empty) or packs the stacks to the first positions.
#pragma once

#include <string>

struct Army;
class TPanel;

// The seven positions, relative to the panel's origin.
constexpr int ARMY_ROW_POSITIONS[7][2] = {{36, 73}, {72, 73}, {108, 73}, {18, 121}, {54, 121}, {90, 121}, {126, 121}};

// The count as the row prints it: "%dk" of count / 1000 above 9999, else "%d".
std::string FormatStackCount(int count);

// How a row shows its stacks. The quick views may know less than the status panels: counts as
// size words or not at all, and a concealed army shown as one creature with hidden counts.
struct ArmyRowStyle {
  enum Counts { EXACT, WORDS, NO_COUNTS };
  bool packed = false;       // stacks take the first positions instead of their slots'
  Counts counts = EXACT;     // WORDS: the size word of GetArmySizeText (form `wordForm`)
  int wordForm = 0;
  int shownCreature = -1;    // every stack shown as this creature; -1 each its own
  bool hideCounts = false;   // every count taken as 0
};

// Places the row's controls in the panel (TPanel::Place): for each stack a sprite control
// "cprsmall.def" (frame creature + 2, 32x32) with id firstId + 2k and, unless the style shows
// no counts, its count text below with id firstId + 2k + 1. Answers the next free id.
int AddArmyRow(TPanel& panel, const Army& army, int firstId, const ArmyRowStyle& style);

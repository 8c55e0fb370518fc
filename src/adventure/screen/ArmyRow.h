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

// Places the row's controls in the panel (TPanel::Place): for each stack a sprite control
// "cprsmall.def" (frame creature + 2, 32x32) with id firstId + 2k and its count text below
// with id firstId + 2k + 1. Answers the next free id.
int AddArmyRow(TPanel& panel, const Army& army, int firstId, bool packed);

// The art of the adventure screen's status panels and resource bar, drawn by code: the five
// panel backgrounds with frames where their controls go, the new-day and new-week animations,
// the hourglass, the hall, fort, flag, morale, luck, resource and creature icons, the town
// pictures, the heroes' large portraits and the two resource bar strips (in player 0's colours,
// entries 224-255, which the game recolours for the viewing player).
#pragma once

struct DataSet;

// Frames of the two hourglass sprites: the falling sand, and the glass by fill level.
constexpr int HOURGLASS_SAND_FRAMES = 6;
constexpr int HOURGLASS_GLASS_FRAMES = 12;
// Frames of the new-day and new-week animations.
constexpr int NEW_DAY_FRAMES = 10;

void AddStatusPanelArt(DataSet& data);
// The small player flags "itgflags.def" (one frame per colour), shown by the status panels and
// the scenario selection window.
void AddPlayerFlagIcons(DataSet& data);

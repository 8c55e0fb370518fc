// The art of the kingdom overview and the quest log: the overview's background, title band,
// row sprites ("OVSlot.def": empty rows, a hero's row in its two artifact modes, a town's
// row), holdings column, icon scroll, page and close buttons; the quest log's parchment and
// its button. The pictures of holdings and mines are drawn with the battle painter
// (IconArt_Holdings.cpp).
#pragma once

struct DataSet;

void AddOverviewArt(DataSet& data);

namespace datagen::combatart {
// "FlagPort.def" (the holdings: dwellings by creature, lighthouse, garrisons, abandoned mine,
// special dwelling, shipyard) and "OvMines.def" (a mine of each resource).
void AddHoldingIcons(DataSet& data);
}  // namespace datagen::combatart

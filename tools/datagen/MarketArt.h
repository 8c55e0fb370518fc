// The marketplace's art, drawn by code: the five backgrounds of its modes (parchment framed in
// the player's colour, sunken places for the lists and the previewed trade, a column of coins
// between the lists), the four selection rings and its seven buttons, whose faces carry
// pictures rather than words.
#pragma once

struct DataSet;

void AddMarketArt(DataSet& data);

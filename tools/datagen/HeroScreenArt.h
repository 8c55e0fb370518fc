// The hero screen's art: its background "heroscr3.pcx" (trim in the player-colour entries,
// which the game recolours for the local player), the status bar "HeroBar.pcx" and the buttons
// "hsbtns.def" to "hsbtns9.def".
#pragma once

struct DataSet;

void AddHeroScreenArt(DataSet& data);
// The hero trade screen's pictures and small icons (TradeScreenArt.cpp); AddHeroScreenArt adds
// them too.
void AddTradeScreenArt(DataSet& data);

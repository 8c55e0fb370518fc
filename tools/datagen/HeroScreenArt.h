// The hero screen's art: its background "heroscr3.pcx" (trim in the player-colour entries,
// which the game recolours for the local player), the status bar "HeroBar.pcx" and the buttons
// "hsbtns.def" to "hsbtns9.def".
#pragma once

#include "PictureWriter.h"

struct DataSet;

// The hero screens' wood: grain over the whole picture, four rings of the player-colour
// entries round its edge (recoloured by the game for the local player).
IndexedCanvas WoodPanel(int width, int height);
// A dark stone recess framed in gold, where values and slots stand.
void FramedRecess(IndexedCanvas& c, int x, int y, int w, int h);

void AddHeroScreenArt(DataSet& data);
// The hero trade screen's pictures and small icons (TradeScreenArt.cpp); AddHeroScreenArt adds
// them too.
void AddTradeScreenArt(DataSet& data);

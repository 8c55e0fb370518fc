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

// The figure whose body the worn artifacts' slots lie on, painted into a hero screen's
// background with its area's top-left at (x, y), 282 x 334 (the slots of the hero screen's worn
// artifacts, less 312, 16); its colours take entries 128-223 of the picture's palette.
constexpr int kDollWidth = 282, kDollHeight = 334;
void PaintHeroDoll(IndexedCanvas& c, int x, int y);

void AddHeroScreenArt(DataSet& data);
// The hero trade screen's pictures and small icons (TradeScreenArt.cpp); AddHeroScreenArt adds
// them too.
void AddTradeScreenArt(DataSet& data);

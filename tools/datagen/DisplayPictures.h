// The generator's pictures and palettes of the display: the default assets that stand in for
// a missing picture or palette, the shared palettes, and the first backdrops and frame tiles.
#pragma once

#include "DataSet.h"
#include "PictureWriter.h"

// The general 256-colour palette: the interface colours 0-9, a 6x6x6 colour cube, grey and
// player-colour ramps. Used by the default assets and as "game.pal".
PaletteColours GeneralPalette();
// 8 player colours x 32 shades, dark to light ("Players.pal").
PaletteColours PlayersPalette();

// The main menu's night sky: stars and the moon over hills, and the game's name.
RgbCanvas MenuNightSky();

void AddDisplayPictures(DataSet& data);

// The adventure window's pictures and sprites: the screen frame, the status line, the list
// rows (empty row, selection frame, small hero portraits, bars, town pictures) and the
// command and scroll buttons.
#pragma once

#include "PictureWriter.h"

struct DataSet;

// The palette of the game's window pictures: 0 black, 1 white, 10-19 stone, 20-29 wood, 30-39
// gold, 40-49 green, 50-59 blue (each dark to light), 64-127 the 16 interface hues in 4 shades,
// 224-255 the player ramp that the game recolours.
PaletteColours WindowPalette();
// A pop-up's background: stone in a frame of the player's ramp and a gold line.
IndexedCanvas PopupCanvas(int width, int height);

void AddAdventureWindowArt(DataSet& data);
// Stand-in art of the dialogs and quick views whose resources the adventure screen keeps
// loaded for the whole run; their own screens' art replaces it (call this first).
void AddDialogAndQuickViewArt(DataSet& data);

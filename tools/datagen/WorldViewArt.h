// The world view's and the puzzle map's art: the legend panel, the map symbols in every
// player's colour, the zoom, puzzle and OK buttons and their frame; the puzzle screen, its
// logo and, for each town type, a painting cut into 48 puzzle pieces at the positions of the
// game's puzzle tables (so pictures and tables always agree).
#pragma once

#include <vector>

#include "PictureWriter.h"

struct DataSet;

void AddWorldViewArt(DataSet& data);
void AddPuzzleArt(DataSet& data);

// One puzzle piece: its picture (index 0 transparent) with its top-left corner on the screen.
struct PuzzlePiecePicture {
  IndexedCanvas canvas{1, 1, 0};
  int x = 0;
  int y = 0;
};
// The 48 pieces of a town type's puzzle, by piece number.
std::vector<PuzzlePiecePicture> PuzzlePiecePictures(int townType);

// The puzzle map's pieces: for each of the 8 town types, 48 pictures "puz%s%02d.pcx" (the
// type's prefix and the piece number) that together cover the 592 x 544 map area at (8, 8).
// A piece's position is the top-left corner of its picture on the screen; the generator cuts
// the pictures from these same positions, so the two always agree.
#pragma once

#include <cstdint>

constexpr int NUM_PUZZLE_TYPES = 8;
constexpr int PUZZLE_PIECES = 48;
// The puzzle shows 19 x 17 map cells of 32 pixels from the map area's corner at (8, 8).
constexpr int PUZZLE_COLUMNS = 19;
constexpr int PUZZLE_ROWS = 17;
constexpr int PUZZLE_LEFT = 8;
constexpr int PUZZLE_TOP = 8;
constexpr int PUZZLE_WIDTH = 592;
constexpr int PUZZLE_HEIGHT = 544;

// The pictures' name prefixes by town type.
extern const char* const PUZZLE_PREFIXES[NUM_PUZZLE_TYPES];
// For each type, the piece that belongs to each reveal position 0-47 (a permutation).
extern const uint16_t PuzzlePieceOrder[NUM_PUZZLE_TYPES][PUZZLE_PIECES];
// For each type, the 48 pieces' x positions (by piece number), then their 48 y positions.
extern const uint16_t PuzzlePiecePositions[NUM_PUZZLE_TYPES][2 * PUZZLE_PIECES];

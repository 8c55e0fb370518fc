// The grail estimate: what a player can read off the uncovered part of the puzzle map, where on
// the map that picture lies, and a diggable cell near the grail it points to. The computer
// players dig there (the estimate is kept in the player record by
// Game::UpdatePlayerGrailEstimate); the adventure screen's dig refreshes every player's.
//
// The search compares the picture with the cells the player has explored, so the estimate
// never tells a player more than its own map and its obelisks show. Main thread only; it
// reads the piece pictures through the resource cache.
#pragma once

#include <array>
#include <cstdint>

#include "world/tables/PuzzleTables.h"

class Game;
struct MapCell;

// What a player can read off one cell of the puzzle picture.
struct PuzzleCellInfo {
  uint16_t objectClass = 0;   // class of the cell's main object (its template's); 0 none
  uint8_t objectOffset = 255; // low 4 bits object x - cell x, high 4 bits object y - cell y (mod 16); 255 none
  uint8_t terrain = 31;       // terrain code; 31 (any value of 16 or more) for a cell not read
  uint8_t river = 0;          // river code
  uint8_t road = 0;           // road code
  bool diggable = true;       // the grail may be dug for here
  bool grailHere = false;     // the cell is the grail's (x, y and level)
  bool known = false;         // the record was filled from a map cell

  // Fills the record from the cell at the packed point.
  void Set(const Game& game, const MapCell& cell, uint32_t point);
  // The fields the picture shows: class, offset, terrain, river, road and diggable.
  bool SameLook(const PuzzleCellInfo& other) const;
};

// The 19 x 17 view cells of the puzzle, row by row (19 per row).
using PuzzleGrid = std::array<PuzzleCellInfo, PUZZLE_COLUMNS * PUZZLE_ROWS>;

// The map point (packed) that the puzzle's view cell (9, 8) stands for when the grid's known
// records are laid over the cells the player has explored; mappoint::INVALID when nothing
// matches or more than two places match about equally well.
uint32_t LocatePuzzleView(const Game& game, int playerIndex, const PuzzleGrid& grid);

// The player's estimated grail cell (packed), or mappoint::INVALID when it cannot decide: too
// few pieces for the difficulty, no grail left, nothing uncovered, no match or an ambiguous one.
uint32_t EstimateGrailPosition(Game& game, int playerIndex);

// The town type whose puzzle a player sees: the player's type in the game set-up, 0 for a
// player outside 0-7 or a type outside 0-7.
int PuzzleTypeOf(const Game& game, int playerIndex);

// The map point of view cell (column, row) from a packed puzzle origin (whose fields wrap).
uint32_t PuzzleViewPoint(uint32_t origin, int column, int row);

// The siege wall table: for each of the 8 town types, the 18 pieces of its walls, gate and
// towers, each with its sprite name and hit points, read at start-up from "walls.txt" and
// kept for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "world/tables/TableRows.h"

constexpr int SIEGE_TOWN_TYPES = 8;
constexpr int SIEGE_WALL_PIECES = 18;

struct SiegeWallPiece {
  std::string spriteName;  // field 0
  int16_t hitPoints = 0;   // field 1; the last three pieces always have 1
};

extern std::array<std::array<SiegeWallPiece, SIEGE_WALL_PIECES>, SIEGE_TOWN_TYPES> siegeWallTable;

// Rows 1 + 20 t .. 20 + 20 t belong to town type t: two skipped rows, then its 18 pieces.
// False (the table unchanged) when there are fewer rows than that.
bool ParseSiegeWallTable(const TableRows& rows);
bool LoadSiegeWallTable();

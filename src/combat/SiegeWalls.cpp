/*
 * Turns the rows of "walls.txt" into the siege wall table, checking the row count before it writes
 * anything.
 */
#include "combat/SiegeWalls.h"

std::array<std::array<SiegeWallPiece, SIEGE_WALL_PIECES>, SIEGE_TOWN_TYPES> siegeWallTable;

namespace {

constexpr size_t ROWS_PER_TOWN_TYPE = 20;
constexpr size_t SKIPPED_ROWS = 2;
constexpr int FIRST_ONE_HIT_PIECE = 15;

}  // namespace

bool ParseSiegeWallTable(const TableRows& rows) {
  if (rows.size() < 1 + ROWS_PER_TOWN_TYPE * SIEGE_TOWN_TYPES) return false;
  for (int t = 0; t < SIEGE_TOWN_TYPES; ++t)
    for (int p = 0; p < SIEGE_WALL_PIECES; ++p) {
      // Town type 1, piece 0 is row 1 + 20 + 2 = 23; type 7, piece 17 is row 160, the last of the
      // 161 required.
      const TableRow& row = rows[1 + ROWS_PER_TOWN_TYPE * t + SKIPPED_ROWS + p];
      SiegeWallPiece& piece = siegeWallTable[t][p];
      piece.spriteName = table::Text(row, 0);
      piece.hitPoints = p >= FIRST_ONE_HIT_PIECE ? 1 : static_cast<int16_t>(table::Int(row, 1));
    }
  return true;
}

bool LoadSiegeWallTable() {
  auto rows = FetchTable("walls.txt");
  return rows && ParseSiegeWallTable(*rows);
}

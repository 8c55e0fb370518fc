// MovementTable and BallistaTable: the movement allowances ("movement.txt") and the four
// ballista records of the siege rules ("ballist.txt"), read once at start-up by
// LoadBallistaAndMovementTables.
#pragma once

#include <array>
#include <cstdint>

#include "world/tables/TableRows.h"

struct MovementTable {
  std::array<int32_t, 21> landBySpeed{};     // column 1 of rows 2-22: land movement by slowest speed 0-20
  std::array<int32_t, 4> seaByNavigation{};  // column 3 of rows 2-5: sea movement by Navigation level
  int32_t artifact70Bonus = 0;               // column 5 of row 2: land bonus of artifact 70
  int32_t artifact98Bonus = 0;               // column 5 of row 3: land bonus of artifact 98
  int32_t artifact71Bonus = 0;               // column 5 of row 4: sea bonus of artifact 71
  int32_t spareMovementValue = 0;            // column 5 of row 5: kept, unused
  int32_t stablesBonus = 0;                  // column 5 of row 6: land bonus of the stables
  int32_t lighthouseBonus = 0;               // column 5 of row 7: sea bonus per lighthouse
};

// Record l (0-3) from row l + 2, byte j from column j + 2; byte 4 is the number of shots.
using BallistaTable = std::array<std::array<uint8_t, 8>, 4>;

extern MovementTable movementTable;
extern BallistaTable ballistaTable;

constexpr int BALLISTA_TABLE_MIN_ROWS = 6;
constexpr int MOVEMENT_TABLE_MIN_ROWS = 23;

// False (nothing changed) for a short table, a ballista byte outside 0-255 or a negative
// movement value.
bool ParseBallistaTable(const TableRows& rows);
bool ParseMovementTable(const TableRows& rows);
bool LoadBallistaAndMovementTables();

/*
 * Parses the two text tables into local records and copies each to its global once the checked
 * values have passed, so a rejected table leaves the old values standing. The loader runs both
 * parsers and treats the pair as one unit.
 */
#include "world/tables/MovementTable.h"

MovementTable movementTable;
BallistaTable ballistaTable{};

bool ParseBallistaTable(const TableRows& rows) {
  if (rows.size() < BALLISTA_TABLE_MIN_ROWS) return false;
  BallistaTable t{};
  for (int l = 0; l < 4; ++l)
    for (int j = 0; j < 8; ++j) {
      // Kept as an int until the range is checked, since a cast to uint8_t would turn 256 into 0.
      int v = table::Int(rows[l + 2], j + 2);
      if (v < 0 || v > 255) return false;
      t[l][j] = static_cast<uint8_t>(v);
    }
  ballistaTable = t;
  return true;
}

bool ParseMovementTable(const TableRows& rows) {
  if (rows.size() < MOVEMENT_TABLE_MIN_ROWS) return false;
  MovementTable m;
  for (int s = 0; s < 21; ++s) m.landBySpeed[s] = table::Int(rows[2 + s], 1);
  for (int n = 0; n < 4; ++n) m.seaByNavigation[n] = table::Int(rows[2 + n], 3);
  m.artifact70Bonus = table::Int(rows[2], 5);
  m.artifact98Bonus = table::Int(rows[3], 5);
  m.artifact71Bonus = table::Int(rows[4], 5);
  m.spareMovementValue = table::Int(rows[5], 5);
  m.stablesBonus = table::Int(rows[6], 5);
  m.lighthouseBonus = table::Int(rows[7], 5);
  for (int32_t v : m.landBySpeed)
    if (v < 0) return false;
  for (int32_t v : m.seaByNavigation)
    if (v < 0) return false;
  // spareMovementValue is left out here, so a negative number there does not reject the table.
  for (int32_t v : {m.artifact70Bonus, m.artifact98Bonus, m.artifact71Bonus, m.stablesBonus, m.lighthouseBonus})
    if (v < 0) return false;
  movementTable = m;
  return true;
}

bool LoadBallistaAndMovementTables() {
  auto ballista = FetchTable("ballist.txt");
  if (!ballista) return false;
  auto movement = FetchTable("movement.txt");
  if (!movement || ballista->size() < BALLISTA_TABLE_MIN_ROWS) return false;
  // Check both before changing either.
  BallistaTable oldBallista = ballistaTable;
  if (!ParseBallistaTable(*ballista)) return false;
  if (!ParseMovementTable(*movement)) {
    // The ballista table was already replaced by the parse above, so it is put back to keep the
    // pair together.
    ballistaTable = oldBallista;
    return false;
  }
  return true;
}

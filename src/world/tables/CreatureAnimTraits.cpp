/*
 * Parses "cranim.txt" rows into creatureAnimTraits. The loader fetches the table, and the
 * whole-table parser fills a scratch copy that replaces the global after the last creature's row
 * has passed. The single-row parser targets the live record, which likewise changes only once its
 * row is accepted.
 */
#include "world/tables/CreatureAnimTraits.h"

#include <cmath>

std::array<CreatureAnimTraits, NUM_CREATURES> creatureAnimTraits;

namespace {

bool ScaledTime(const TableRow& row, size_t column, float scale, int32_t& out) {
  float v = table::Float(row, column) * scale;
  // Negating v >= 0 also refuses NaN, for which a plain v < 0 would be false. The upper bound
  // keeps the cast within int32_t: a column of 0.5 at scale 500 gives 250.
  if (!(v >= 0.0f) || v > 2.0e9f) return false;
  out = static_cast<int32_t>(v);
  return true;
}

bool ParseRowInto(CreatureAnimTraits& a, const TableRow& row) {
  // Starts from defaults, not from a copy of a, because the row supplies each field.
  CreatureAnimTraits n;
  if (!ScaledTime(row, 0, 9000.0f, n.animTime0) || !ScaledTime(row, 1, 500.0f, n.animTime1) ||
      !ScaledTime(row, 2, 500.0f, n.animTime2) || !ScaledTime(row, 3, 115.0f, n.animTime3))
    return false;
  for (int i = 0; i < 6; ++i) {
    int v = table::Int(row, 4 + i);
    if (v < INT16_MIN || v > INT16_MAX) return false;
    n.animValues[i] = static_cast<int16_t>(v);
  }
  for (int i = 0; i < 12; ++i) {
    n.animFloats[i] = table::Float(row, 10 + i);
    if (!std::isfinite(n.animFloats[i])) return false;
  }
  n.animInt1 = table::Int(row, 22);
  n.animInt2 = table::Int(row, 23);
  a = n;
  return true;
}

}  // namespace

bool ParseCreatureAnimRow(int id, const TableRow& row) {
  return id >= 0 && id < NUM_CREATURES && ParseRowInto(creatureAnimTraits[id], row);
}

bool ParseCreatureAnimTraits(const TableRows& rows) {
  if (rows.size() < CREATURE_TABLE_MIN_ROWS) return false;
  auto scratch = creatureAnimTraits;
  for (int id = 0; id < NUM_CREATURES; ++id)
    if (!ParseRowInto(scratch[id], rows[CreatureTableRow(id)])) return false;
  creatureAnimTraits = scratch;
  return true;
}

bool LoadCreatureAnimTraits() {
  auto rows = FetchTable("cranim.txt");
  return rows && ParseCreatureAnimTraits(*rows);
}

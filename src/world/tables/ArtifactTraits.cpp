/*
 * Turns rows of two text tables into the artifact records and the body slot names. Loading needs
 * both tables, and the records are replaced only after each artifact row has parsed.
 */
#include "world/tables/ArtifactTraits.h"

std::array<ArtifactTraits, NUM_ARTIFACTS> artifactTraits;
std::array<std::string, NUM_BODY_SLOTS> bodySlotNames;

namespace {

bool ParseRowInto(ArtifactTraits& a, const TableRow& row) {
  // Edits a copy, so a negative cost leaves the record as it was; primaryBonus is carried over
  // because no column sets it.
  ArtifactTraits n = a;
  n.name = table::Text(row, 0);
  n.cost = table::Int(row, 1);
  if (n.cost < 0) return false;
  n.slots = 0;
  // The marks run from the highest bit down: column 2 sets bit 17, column 19 sets bit 0.
  for (int k = 0; k < NUM_BODY_SLOTS; ++k)
    if (table::IsMark(row, 2 + k)) n.slots |= 1u << (17 - k);
  const std::string& c = table::Text(row, 20);
  switch (c.empty() ? '\0' : c[0]) {
    case 'R': n.artifactClass = ARTIFACT_RELIC; break;
    case 'J': n.artifactClass = ARTIFACT_MAJOR; break;
    case 'N': n.artifactClass = ARTIFACT_MINOR; break;
    case 'T': n.artifactClass = ARTIFACT_TREASURE; break;
    default: n.artifactClass = ARTIFACT_SPECIAL; break;
  }
  n.description = table::Text(row, 21);
  a = std::move(n);
  return true;
}

}  // namespace

bool ParseArtifactTraitsRow(int id, const TableRow& row) {
  return id >= 0 && id < NUM_ARTIFACTS && ParseRowInto(artifactTraits[id], row);
}

bool ParseArtifactTraits(const TableRows& artifacts, const TableRows& slots) {
  if (artifacts.size() < ARTIFACT_TABLE_MIN_ROWS || slots.size() < SLOT_TABLE_MIN_ROWS) return false;
  auto scratch = artifactTraits;
  // Artifact 0 stands in row 2, so 127 artifacts need 129 rows.
  for (int id = 0; id < NUM_ARTIFACTS; ++id)
    if (!ParseRowInto(scratch[id], artifacts[id + 2])) return false;
  artifactTraits = std::move(scratch);
  for (int s = 0; s < NUM_BODY_SLOTS; ++s) bodySlotNames[s] = table::Text(slots[s], 0);
  return true;
}

bool LoadArtifactTraits() {
  auto artifacts = FetchTable("artraits.txt");
  if (!artifacts) return false;
  auto slots = FetchTable("artslots.txt");
  return slots && ParseArtifactTraits(*artifacts, *slots);
}

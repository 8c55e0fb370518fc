// ArtifactTraits: the 127 artifacts (0 spell book, 1 spell scroll, 2 grail, 3 catapult, 4-6
// war machines) and the names of the 18 body slots, read at start-up from "artraits.txt" and
// "artslots.txt". Filled once by LoadArtifactTraits and only read afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "world/tables/TableRows.h"

constexpr int NUM_ARTIFACTS = 127;
constexpr int NUM_BODY_SLOTS = 18;

// Class bits; a set of classes is their sum.
enum ArtifactClass : int32_t {
  ARTIFACT_SPECIAL = 1,
  ARTIFACT_TREASURE = 2,
  ARTIFACT_MINOR = 4,
  ARTIFACT_MAJOR = 8,
  ARTIFACT_RELIC = 16,
};

struct ArtifactTraits {
  std::string name;                    // column 0
  int32_t cost = 0;                    // column 1
  uint32_t slots = 0;                  // columns 2-19: column 2 + k marks bit 17 - k (body slot)
  int32_t artifactClass = ARTIFACT_SPECIAL;  // column 20: R 16, J 8, N 4, T 2, else 1
  std::string description;             // column 21
  std::array<int8_t, 4> primaryBonus{};  // attack, defense, power, knowledge added when worn (not yet in the table: 0)
};

extern std::array<ArtifactTraits, NUM_ARTIFACTS> artifactTraits;
extern std::array<std::string, NUM_BODY_SLOTS> bodySlotNames;

constexpr int ARTIFACT_TABLE_MIN_ROWS = 129;
constexpr int SLOT_TABLE_MIN_ROWS = 18;

bool ParseArtifactTraitsRow(int id, const TableRow& row);
// Both tables or nothing: false (no record changed) for a short table or a negative cost.
bool ParseArtifactTraits(const TableRows& artifacts, const TableRows& slots);
bool LoadArtifactTraits();

// The static building tables of the towns: requirement masks, the buildings of each town
// type, included-building masks, the town creature table, the hordes, the map's building
// numbers, the costs from "building.txt" and the silo production. Built once at start-up
// (BuildBuildingRequirements, LoadBuildingCosts) and only read afterwards.
//
// Building ids 0-43 are bits of 64-bit masks; 44 means no building.
#pragma once

#include <array>
#include <cstdint>

#include "world/tables/TableRows.h"

constexpr int NUM_BUILDINGS = 44;
constexpr int NO_BUILDING = 44;
constexpr int NUM_MAP_BUILDING_NUMBERS = 41;

constexpr uint64_t BuildingBit(int building) { return building >= 0 && building < 64 ? uint64_t{1} << building : 0; }

struct HordeInfo {
  int32_t creature = -1;          // base creature of the horde, -1 none
  int32_t growth = 0;             // extra weekly growth
  int32_t level = -1;             // town creature slot of the creature (found at start-up)
  int32_t upgradedCreature = -1;  // the creature at level + 7
  int32_t upgradedGrowth = 0;     // the same growth
  int32_t upgradedLevel = -1;     // level + 7
};

struct BuildingTables {
  std::array<std::array<uint64_t, NUM_BUILDINGS>, 8> requirements{};  // full requirement mask per building
  std::array<uint64_t, 8> typeBuildings{};                             // the buildings a type has
  std::array<std::array<uint64_t, NUM_BUILDINGS>, 8> included{};       // buildings each building includes
  std::array<std::array<HordeInfo, 2>, 8> hordes{};                    // first horde: 18/19, second: 24/25
  std::array<std::array<int32_t, 7>, NUM_BUILDINGS> costs[8]{};        // per type, per building
};

extern BuildingTables buildingTables;

// Town creature table: slot l (0-6) the base creature of dwelling level l, l + 7 its upgrade.
int GetTownSlotCreature(int townType, int slot);
// Map numbering (0-40) to a building id; NO_BUILDING for none or an unknown number.
int MapBuildingToId(int townType, int mapNumber);
// Converts a 48-bit map building set (bit n = map number n) to a mask of building ids.
uint64_t MapBuildingsToMask(int townType, uint64_t mapBits);
// 18 gives 19, 24 gives 25, any other id + 7.
int GetUpgradedBuildingId(int building);
// The 7 daily resources of a town type's silo.
const std::array<int32_t, 7>& GetSiloProductionOfType(int townType);

// Fills the requirement, type and included tables and links the hordes to their levels.
void BuildBuildingRequirements();

constexpr int BUILDING_TABLE_MIN_ROWS = 240;
// False (nothing changed) for fewer than 240 rows or a negative cost. Buildings 26-29 cost
// nothing (they are never bought).
bool ParseBuildingCosts(const TableRows& rows);
bool LoadBuildingCosts();

// Entering a town gives the types that always have them their fixed buildings.
#include <gtest/gtest.h>

#include "town/TownManager.h"
#include "world/Town.h"
#include "world/tables/BuildingTables.h"

namespace {

TEST(FixedBuildings, OnlyTheirTypesGainThem) {
  const uint64_t expected[8] = {BuildingBit(23), 0, 0, 0, 0, 0, BuildingBit(27), BuildingBit(23)};
  for (int type = 0; type < 8; ++type) {
    Town town;
    town.townType = static_cast<int8_t>(type);
    const uint64_t before = town.built;
    AddFixedBuildings(town);
    AddFixedBuildings(town);  // every entry gives them again: nothing more
    EXPECT_EQ(town.built, before | expected[type]) << type;
  }
}

}  // namespace

/*
 * Finds a building's name by turning the town type and id into an index of one of three tables,
 * with "" for an id out of range or a null entry.
 */
#include "world/tables/BuildingNames.h"

#include "engine/res/StartupTexts.h"

namespace {

const char* OrEmpty(const char* text) { return text ? text : ""; }

}  // namespace

const char* GetBuildingName(int townType, int building) {
  if (townType < 0 || townType > 7 || building < 0) return "";
  if (building <= 16) return OrEmpty(neutralBuildingNames[building]);
  // Type 2, building 20 reads entry 2 * 11 + 20 - 17 = 25.
  if (building <= 27) return OrEmpty(specialBuildingNames[townType * 11 + building - 17]);
  if (building <= 29) return OrEmpty(neutralBuildingNames[building - 16]);  // halls 12 and 13
  if (building <= 43) return OrEmpty(dwellingNames[townType * 14 + building - 30]);
  return "";
}

#include "world/BuildingDescription.h"

#include "engine/core/FormatString.h"
#include "engine/res/StartupTexts.h"
#include "world/Town.h"
#include "world/tables/BuildingNames.h"

namespace {

constexpr int GENERAL_NO_WEEKLY_RESOURCE = 678;
constexpr int GENERAL_WEEKLY_RESOURCE = 679;  // the amount (%d), then the resource's name (%s)

const char* Row(const char* const* table, int count, int row) {
  return row >= 0 && row < count && table[row] ? table[row] : "";
}

// What the pond gives this week: a number and then a resource's name.
std::string WeeklyResourceText(const Town& town) {
  if (town.weeklyResourceAmount == 0) return GeneralText(GENERAL_NO_WEEKLY_RESOURCE);
  const char* name = Row(resourceNames, RESOURCE_NAME_COUNT, town.weeklyResourceKind);
  return FormatText(GeneralText(GENERAL_WEEKLY_RESOURCE), town.weeklyResourceAmount, name);
}

}  // namespace

std::string GetBuildingDescription(const Town& town, int building, bool withTitle, bool withState) {
  const int type = town.townType;
  if (type < 0 || type > 7 || building < 0 || building > 43) return "";
  if (building >= 30) return Row(dwellingDescriptions, DWELLING_COUNT, 14 * type + building - 30);
  std::string text;
  if (building >= 17) {
    // Rows run with the names: 17-27 the type's block of eleven, 28 and 29 the halls they stand beside.
    if (building <= 27)
      text = Row(specialBuildingDescriptions, SPECIAL_BUILDING_COUNT, 11 * type + building - 17);
    else
      text = Row(neutralBuildingDescriptions, NEUTRAL_BUILDING_DESCRIPTION_COUNT, building - 16);
    if (type == 1 && withState && (building == 17 || building == 21)) {
      if (building == 21)
        text += std::string("\n\n") + Row(specialBuildingDescriptions, SPECIAL_BUILDING_COUNT, 11 * type);
      text += "\n\n" + WeeklyResourceText(town);
    }
  } else if (building == 16) {
    text = Row(neutralBuildingDescriptions, NEUTRAL_BUILDING_DESCRIPTION_COUNT, 19 + type);
  } else {
    text = Row(neutralBuildingDescriptions, NEUTRAL_BUILDING_DESCRIPTION_COUNT, building);
  }
  if (withTitle) text = FormatText("{%s}\n\n", GetBuildingName(type, building)) + text;
  return text;
}

/*
 * Turns a control or building id of the town screen into its status text. TownStatusText tries the
 * ids in order: fixed command lines, building names, then recruiting lines that name the creature
 * of a dwelling. The tables are indexed by building and town type, and lookups out of range end in
 * an empty string, null or -1.
 */
#include "town/TownStatusText.h"

#include "adventure/screen/TResourceBar.h"
#include "engine/core/FormatString.h"
#include "engine/res/StartupTexts.h"
#include "world/tables/BuildingNames.h"
#include "world/tables/BuildingTables.h"
#include "world/tables/CreatureTraits.h"

namespace {

// By town type 0-7.
constexpr int HORDE_DWELLINGS[4][8] = {
    {2, 1, 1, 0, 0, 0, 0, 0},  // building 18
    {9, 8, 8, 7, 7, 7, 7, 7},  // 19
    {0, 4, 0, 2, 0, 0, 0, 0},  // 24
    {0, 11, 0, 9, 0, 0, 0, 0},  // 25
};

constexpr int GENERAL_INCOME = 256;
constexpr int COMMAND_EXIT = 8, COMMAND_RECRUIT = 21;

std::string Recruit(int townType, int dwelling) {
  int creature = GetTownSlotCreature(townType, dwelling);
  // A dwelling without a valid creature still gives the recruit line, with an empty name in it.
  const char* plural = creature >= 0 && creature < NUM_CREATURES ? creatureTraits[creature].namePlural.c_str() : "";
  return FormatText(TownCommandText(COMMAND_RECRUIT), plural);
}

constexpr int HELP_SECTION_TOWN = 4;  // the town screen's help entries share the adventure screen's block
constexpr int TOWN_HELP_ENTRIES = 27;
// The town help entries of the resource bar's items 0-6 (wood ... gold) and of its date.
constexpr int RESOURCE_HELP[7] = {19, 20, 21, 22, 23, 24, 18};
constexpr int DATE_HELP = 25;

}  // namespace

const char* TownCommandText(int line) {
  return line >= 0 && line < TOWN_COMMAND_TEXT_COUNT && townCommandText[line] ? townCommandText[line] : "";
}

const HelpTextPair* TownHelpEntry(int entry) {
  if (entry < 0 || entry >= TOWN_HELP_ENTRIES || !helpTexts[HELP_SECTION_TOWN]) return nullptr;
  return &helpTexts[HELP_SECTION_TOWN][entry];
}

int ResourceBarHelpEntry(int id) {
  // The amounts and the areas share one table: the third control of either range has offset 2 and
  // gives entry 21.
  if (id >= RESOURCE_BAR_AMOUNT && id < RESOURCE_BAR_AMOUNT + 7) return RESOURCE_HELP[id - RESOURCE_BAR_AMOUNT];
  if (id >= RESOURCE_BAR_AREA && id < RESOURCE_BAR_AREA + 7) return RESOURCE_HELP[id - RESOURCE_BAR_AREA];
  if (id == RESOURCE_BAR_DATE) return DATE_HELP;
  return -1;
}

int HordeDwelling(int townType, int building) {
  if (townType < 0 || townType > 7) return -1;
  // The buildings are not consecutive, so the switch maps them to table rows. Town type 1 with
  // building 25 gives dwelling 11, the upgrade of level 4 (11 - 7).
  switch (building) {
    case 18: return HORDE_DWELLINGS[0][townType];
    case 19: return HORDE_DWELLINGS[1][townType];
    case 24: return HORDE_DWELLINGS[2][townType];
    case 25: return HORDE_DWELLINGS[3][townType];
    default: return -1;
  }
}

std::string TownStatusText(int townType, int id) {
  // Town command lines of buildings 0-16 and 20; -1 where another rule speaks.
  static constexpr int BUILDING_LINES[21] = {14, 14, 14, 14, 14, 16, 17, 28, 29, 18, 20,
                                             22, 23, 24, 26, 27, 19, -1, -1, -1, 17};
  // An entry of -1 falls through to the rules below: 17 to its name, 18 and 19 to the horde rule.
  if (id >= 0 && id <= 20 && BUILDING_LINES[id] >= 0) return TownCommandText(BUILDING_LINES[id]);
  if (id == 17 || id == 21 || id == 22 || id == 23 || id == 26) return GetBuildingName(townType, id);
  if (HordeDwelling(townType, id) >= 0) return Recruit(townType, HordeDwelling(townType, id));
  // Dwelling buildings start at 30, so 37 is dwelling 7, the upgrade of level 0.
  if (id >= 30 && id <= 43) return Recruit(townType, id - 30);
  if (id == 160) return GeneralText(GENERAL_INCOME);
  if (id == 30720) return TownCommandText(COMMAND_EXIT);
  return "";
}

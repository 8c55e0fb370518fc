/*
 * Builds the towns' static tables from the short lists below and the cost file, and answers
 * lookups by town type. BuildBuildingRequirements expands the text lists into bit masks, where an
 * entry takes over the masks of the buildings it names, and then ties each horde to a creature
 * slot. Costs are read separately and stored only when the whole table has passed, so neither step
 * relies on the other.
 */
#include "world/tables/BuildingTables.h"

#include <string_view>

#include "world/tables/CreatureTraits.h"

BuildingTables buildingTables;

namespace {

// "building:prerequisite,prerequisite;..." with "-" for none, in list order.
constexpr const char* REQUIREMENT_LISTS[8] = {
    "0:-;1:0;2:1;3:2;6:-;5:-;22:5;14:-;15:14;16:-;17:6;7:-;8:7;9:8;11:5;12:11,16,0,14;13:12,9;30:7;37:30;31:30;38:31;33:30,16;40:33;32:33;18:32;39:32;19:39;21:33;35:21;42:35;34:33,0;41:34;36:34;43:36;26:-",
    "7:-;8:7;9:8;5:-;16:-;14:-;15:14;0:-;1:0;2:1;3:2;4:3;17:-;21:17;11:5;12:11,0,16,14;13:12,9;30:7;37:30;31:30;18:31;22:18;38:31;19:38;32:30;39:32;34:32;24:34;41:34;25:41;33:32;40:33;35:33,34;42:35;36:35,1;43:36,2;26:-",
    "7:-;21:7;8:7;9:8;0:-;22:0;23:0;1:0;2:1;3:2;4:3;5:-;16:-;14:-;15:14;17:14;11:5;12:11,14,16,0;13:12,9;30:7;37:30;31:30;18:31;38:31;19:38;32:30;39:32;33:31,32,0;40:33,22;34:33;41:34;35:33;42:35;36:34,35;43:36;26:-",
    "7:-;21:7;8:7;22:8;9:8;5:-;16:-;14:-;15:14;0:-;23:0;1:0;2:1;3:2;4:3;11:5;12:11,16,14,0;13:12,9;30:7;18:30;37:30;19:37;32:30;24:32;39:32;25:39;31:30;38:31;33:31;40:33;35:33,0;42:35;34:33;41:34,1;36:34,35;43:36;26:-",
    "7:-;17:7;8:7;9:8;5:-;16:-;14:-;15:14;6:-;0:-;21:0;1:0;2:1;3:2;4:3;11:5;12:11,14,16,0;13:12,9;30:7;22:30;18:22;37:30;19:37,22;32:30;39:32;31:30;38:31;33:31;40:33,21;34:31,0;41:34;35:33,34;42:35;36:35;43:36;26:-",
    "7:-;8:7;9:8;22:-;23:-;5:-;16:-;14:-;15:14;17:14;0:-;21:0;1:0;2:1;3:2;4:3;11:5;12:11,16,14,0;13:12,9;30:7;18:30;37:30;19:37;32:30;39:32;31:30;38:31;33:32,31;40:33;34:33;41:34;35:33;42:35;36:34,35,1;43:36,2;26:-",
    "7:-;17:7;23:7;8:7;9:8;5:-;16:-;22:16;14:-;15:14;21:14;0:-;1:0;2:1;11:5;12:11,0,14,16;13:12,9;30:7;18:30;37:30;19:37;31:30;38:31,37;34:31;41:34;36:34;43:36;32:30;39:32,16;33:32;40:33,0;35:33;42:35;26:-",
    "7:-;21:7;22:21;8:7;9:8;5:-;16:-;14:-;15:14;0:-;1:0;2:1;11:5;17:11,21;12:11,14,16,0;6:-;13:12,9;30:7;18:30;37:30,5;19:37;31:30;38:31;35:31;42:35;32:30;39:32;33:32;40:33;34:32,31;41:34,15;36:35,33;43:36;26:-",
};

// The included-building list shared by every type, then each type's own list.
constexpr const char* INCLUDED_ALL =
    "1:0;2:1;3:2;4:3;8:7;9:8;11:10;12:11;13:12;19:18;25:24;37:30;38:31;39:32;40:33;41:34;42:35;43:36";
// These entries add to the masks of the shared list and do not replace them: for type 0, building
// 19 has 18 from the shared list and gains 39, which brings 32 with it.
constexpr const char* INCLUDED_BY_TYPE[8] = {
    "22:5;18:32;19:39,18",
    "18:31;19:38,18;24:34;25:41,24;21:17",
    "18:31;19:38,18",
    "18:30;19:37,18;24:32;25:39,24",
    "18:30;19:37,18",
    "18:30;19:37,18",
    "18:30;19:37,18",
    "18:30;19:37,18",
};

// Listed by hand because the creature numbers do not rise with the level: the formula for the
// other types would put 102 in slot 2, but it belongs in slot 4, with its upgrade 103 in slot 11.
constexpr int TYPE7_SLOTS[14] = {98, 100, 104, 106, 102, 108, 110, 99, 101, 105, 107, 103, 109, 111};

// First and second horde creature and growth per town type.
constexpr int HORDES[8][2][2] = {
    {{4, 3}, {-1, 0}},  {{16, 4}, {22, 2}}, {{30, 4}, {-1, 0}}, {{42, 8}, {46, 3}},
    {{56, 6}, {-1, 0}}, {{70, 7}, {-1, 0}}, {{84, 8}, {-1, 0}}, {{98, 6}, {-1, 0}},
};

// Map numbers 18, 19, 20, 21, 24, 27, 30, 36 depend on the type; the rest are shared.
constexpr int TYPE_MAP_NUMBERS[8] = {18, 19, 20, 21, 24, 27, 30, 36};
// The row is the town type, the column the place of the map number in TYPE_MAP_NUMBERS: number 24
// is column 4, which gives building 18 for type 3. An entry of 44 means no building.
constexpr int TYPE_MAP_IDS[8][8] = {
    {17, 22, 21, 44, 44, 44, 18, 44}, {17, 21, 22, 44, 44, 18, 44, 24}, {22, 23, 21, 44, 44, 18, 44, 44},
    {21, 22, 23, 44, 18, 44, 24, 44}, {17, 21, 22, 44, 18, 44, 44, 44}, {21, 22, 23, 44, 18, 44, 44, 44},
    {17, 21, 22, 23, 18, 44, 44, 44}, {17, 21, 22, 44, 18, 44, 44, 44},
};
// Indexed by map number. The 44s at number 10 and at the eight type-dependent numbers are fillers
// that MapBuildingToId does not reach; number 33 is no building for any type.
constexpr int SHARED_MAP_IDS[NUM_MAP_BUILDING_NUMBERS] = {
    11, 12, 13, 7, 8, 9, 5, 16, 14, 15, 44, 0,  1,  2,  3,  4,  6,  26, 44, 44, 44,
    44, 30, 37, 44, 31, 38, 44, 32, 39, 44, 33, 40, 44, 34, 41, 44, 35, 42, 36, 43,
};

constexpr std::array<std::array<int32_t, 7>, 8> SILO = {{
    {1, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 0, 1, 0}, {0, 1, 0, 0, 0, 0, 0},
    {1, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0}, {1, 0, 1, 0, 0, 0, 0}, {1, 0, 1, 0, 0, 0, 0},
}};

// Calls f(building, list of buildings) for each "b:x,y" entry of a list.
template <typename F>
void ForEachEntry(std::string_view list, F f) {
  // The last entry has no semicolon: find then returns npos, substr takes all that is left, and
  // the empty list ends the loop.
  while (!list.empty()) {
    size_t end = list.find(';');
    std::string_view entry = list.substr(0, end);
    list = end == std::string_view::npos ? std::string_view{} : list.substr(end + 1);
    size_t colon = entry.find(':');
    int building = std::stoi(std::string(entry.substr(0, colon)));
    std::string_view rest = entry.substr(colon + 1);
    // An entry may name at most eight buildings; the longest, those of building 12, name four.
    std::array<int, 8> others{};
    int n = 0;
    // A "-" skips this loop, so f is still called, with a count of 0.
    while (!rest.empty() && rest != "-") {
      size_t comma = rest.find(',');
      others[n++] = std::stoi(std::string(rest.substr(0, comma)));
      rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    }
    f(building, others.data(), n);
  }
}

}  // namespace

int GetTownSlotCreature(int townType, int slot) {
  if (townType < 0 || townType > 7 || slot < 0 || slot > 13) return -1;
  if (townType == 7) return TYPE7_SLOTS[slot];
  // Base creatures have the even offsets and upgrades the odd ones: for type 2, slot 1 gives 28 +
  // 2 = 30 and slot 8 gives 31.
  return slot < 7 ? 14 * townType + 2 * slot : 14 * townType + 2 * (slot - 7) + 1;
}

int MapBuildingToId(int townType, int mapNumber) {
  if (townType < 0 || townType > 7 || mapNumber < 0 || mapNumber >= NUM_MAP_BUILDING_NUMBERS) return NO_BUILDING;
  for (int i = 0; i < 8; ++i)
    if (TYPE_MAP_NUMBERS[i] == mapNumber) return TYPE_MAP_IDS[townType][i];
  // Number 10 exists for types 2 and 5 only, as their building 17.
  if (mapNumber == 10) return townType == 2 || townType == 5 ? 17 : NO_BUILDING;
  return SHARED_MAP_IDS[mapNumber];
}

uint64_t MapBuildingsToMask(int townType, uint64_t mapBits) {
  uint64_t mask = 0;
  for (int n = 0; n < NUM_MAP_BUILDING_NUMBERS; ++n)
    if (mapBits & (uint64_t{1} << n)) {
      int id = MapBuildingToId(townType, n);
      // The test is needed because NO_BUILDING is 44, and BuildingBit would set a real bit for it.
      // For type 0, map bits 0 and 3 become building bits 11 and 7.
      if (id != NO_BUILDING) mask |= BuildingBit(id);
    }
  return mask;
}

// Meant for the base dwellings 30-36 and the horde buildings 18 and 24. The range is not checked:
// 43 gives 50, which is no building id.
int GetUpgradedBuildingId(int building) {
  if (building == 18) return 19;
  if (building == 24) return 25;
  return building + 7;
}

const std::array<int32_t, 7>& GetSiloProductionOfType(int townType) {
  // Static because the function returns a reference, which must outlive the call.
  static const std::array<int32_t, 7> none{};
  return townType >= 0 && townType < 8 ? SILO[townType] : none;
}

void BuildBuildingRequirements() {
  BuildingTables& t = buildingTables;
  for (int type = 0; type < 8; ++type) {
    // The masks are built up with OR, so they must start empty; a second run then gives the same
    // tables.
    t.requirements[type].fill(0);
    t.included[type].fill(0);
    t.typeBuildings[type] = 0;
    ForEachEntry(REQUIREMENT_LISTS[type], [&](int b, const int* pre, int n) {
      // Having an entry is what puts a building in the type's set, so those without prerequisites
      // are listed too.
      t.typeBuildings[type] |= BuildingBit(b);
      // Adds each prerequisite and all that it requires in turn. This works only if a
      // prerequisite's entry comes earlier in the list; otherwise its mask is still empty and the
      // chain is cut short. For type 0, "1:0" then "2:1" gives building 2 the bits 0 and 1.
      for (int i = 0; i < n; ++i) t.requirements[type][b] |= BuildingBit(pre[i]) | t.requirements[type][pre[i]];
    });
    auto addIncluded = [&](int b, const int* inc, int n) {
      for (int i = 0; i < n; ++i) t.included[type][b] |= BuildingBit(inc[i]) | t.included[type][inc[i]];
    };
    ForEachEntry(INCLUDED_ALL, addIncluded);
    ForEachEntry(INCLUDED_BY_TYPE[type], addIncluded);
    // Hordes: find the creature's level among the type's first eight creature slots.
    for (int h = 0; h < 2; ++h) {
      HordeInfo info;
      info.creature = HORDES[type][h][0];
      info.growth = HORDES[type][h][1];
      // A creature of -1 skips the search and leaves level and upgrades at their "none" values.
      // For type 1, creature 16 is found in slot 1, so the upgraded level is 8 and the upgraded
      // creature 17.
      for (int slot = 0; slot < 8 && info.creature >= 0; ++slot)
        if (GetTownSlotCreature(type, slot) == info.creature) {
          info.level = slot;
          info.upgradedLevel = slot + 7;
          info.upgradedCreature = GetTownSlotCreature(type, slot + 7);
          info.upgradedGrowth = info.growth;
          break;
        }
      t.hordes[type][h] = info;
    }
  }
}

bool ParseBuildingCosts(const TableRows& rows) {
  if (rows.size() < BUILDING_TABLE_MIN_ROWS) return false;
  // Collects everything here first, so that a bad row late in the table leaves the stored costs
  // alone. Buildings 26-29 are read by no loop and keep these zeros.
  std::array<std::array<int32_t, 7>, NUM_BUILDINGS> costs[8]{};
  auto readRow = [&](int row, std::array<int32_t, 7>& out) {
    for (int r = 0; r < 7; ++r) {
      out[r] = table::Int(rows[row], r);
      if (out[r] < 0) return false;
    }
    return true;
  };
  for (int type = 0; type < 8; ++type) {
    // Rows 93-109 serve all types, so buildings 0-16 cost the same everywhere.
    for (int b = 0; b <= 16; ++b)
      if (!readRow(93 + b, costs[type][b])) return false;
    // Each type has a block of 11 rows, of which nine are read: type 2, building 20 is row 4 + 22
    // + 3 = 29.
    for (int b = 17; b <= 25; ++b)
      if (!readRow(4 + 11 * type + (b - 17), costs[type][b])) return false;
    // Blocks of 16 rows, 14 of them read. The last one, type 7, building 43, is row 114 + 112 + 13
    // = 239, which is why the table needs 240 rows.
    for (int b = 30; b <= 43; ++b)
      if (!readRow(114 + 16 * type + (b - 30), costs[type][b])) return false;
  }
  for (int type = 0; type < 8; ++type) buildingTables.costs[type] = costs[type];
  return true;
}

bool LoadBuildingCosts() {
  auto rows = FetchTable("building.txt");
  return rows && ParseBuildingCosts(*rows);
}

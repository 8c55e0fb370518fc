#include "world/tables/TownBuildingTable.h"

#include <array>
#include <vector>

namespace {

const char* const TYPE_CODES[TOWN_TYPE_COUNT] = {"Cs", "Rm", "Tw", "In", "Nc", "Dn", "St", "Fr"};

const char* const STEMS[TOWN_BUILDING_IDS] = {
    "mage", "mag2", "mag3", "mag4", "mag5", "tvrn", "dock", "cstl", "cas2", "cas3", "hall",
    "hal2", "hal3", "hal4", "mark", "silo", "blak", "spec", "hrd1", "hrd2", "boat", "ext0",
    "ext1", "ext2", "hrd3", "hrd4", "holy", "ext3", "ext4", "ext5", "dw_0", "dw_1", "dw_2",
    "dw_3", "dw_4", "dw_5", "dw_6", "up_0", "up_1", "up_2", "up_3", "up_4", "up_5", "up_6"};

const std::vector<int8_t> DRAWING_ORDER[TOWN_TYPE_COUNT] = {
    {26, 23, 7, 8, 9, 0, 1, 2, 3, 14, 15, 36, 43, 30, 37, 31, 38, 32, 39, 18, 19, 33, 40, 21, 35, 42, 6, 20, 34, 41, 17, 10, 11, 12,
     13, 5, 16, 22},
    {7, 8, 9, 36, 43, 26, 16, 32, 39, 35, 42, 33, 40, 31, 38, 18, 19, 22, 34, 41, 24, 25, 0, 1, 2, 3, 4, 10, 11, 12, 13, 28, 5, 30,
     37, 23, 27, 29, 14, 15, 17, 21},
    {7, 8, 9, 26, 30, 37, 31, 38, 18, 19, 21, 36, 43, 32, 39, 34, 41, 0, 1, 2, 3, 4, 22, 33, 40, 23, 35, 42, 10, 11, 12, 13, 16, 5,
     14, 15, 17},
    {26, 10, 11, 12, 13, 32, 24, 39, 25, 36, 43, 0, 1, 2, 3, 4, 23, 21, 7, 8, 9, 22, 33, 40, 34, 41, 31, 38, 35, 42, 5, 14, 15, 30,
     18, 37, 19, 16},
    {35, 42, 21, 0, 1, 2, 3, 4, 17, 7, 8, 9, 36, 43, 10, 11, 12, 13, 26, 15, 14, 5, 33, 40, 34, 41, 31, 38, 30, 18, 37, 19, 22, 6, 20,
     29, 28, 16, 27, 23, 32, 39},
    {35, 42, 33, 40, 41, 7, 8, 9, 34, 5, 16, 14, 15, 17, 0, 1, 2, 3, 4, 21, 10, 11, 12, 13, 36, 43, 32, 39, 30, 18, 37, 19, 31, 38,
     22, 23, 26},
    {34, 41, 36, 43, 35, 42, 27, 23, 0, 1, 2, 7, 8, 9, 17, 10, 11, 12, 13, 33, 40, 30, 37, 18, 19, 32, 39, 31, 38, 14, 15, 21, 5, 16,
     22, 26},
    {23, 22, 7, 8, 9, 21, 16, 15, 14, 30, 18, 37, 19, 34, 41, 0, 1, 2, 32, 39, 35, 42, 17, 31, 38, 10, 11, 12, 13, 33, 40, 5, 26, 36,
     43, 6, 20}};

// Buildings that stand on one plot: the levels of a guild, fort or hall, a dwelling and its
// upgrade, a horde building and its growth, the dock and the boat beside it.
int PlotOf(int building) {
  if (building <= 4) return 0;
  if (building >= 7 && building <= 9) return 7;
  if (building >= 10 && building <= 13) return 10;
  if (building == 19) return 18;
  if (building == 25) return 24;
  if (building == 20) return 6;
  if (building >= 37) return building - 7;
  return building;
}

struct Size {
  int16_t width, height;
};

Size PlotSize(int plot) {
  switch (plot) {
    case 0: return {56, 128};    // guild tower
    case 5: return {84, 78};     // tavern
    case 6: return {110, 64};    // dock and boat
    case 7: return {200, 150};   // fort
    case 10: return {120, 112};  // hall
    case 14: return {92, 70};    // marketplace
    case 15: return {56, 72};    // silo
    case 16: return {76, 74};    // blacksmith
    case 26: return {70, 116};   // grail monument
    default: break;
  }
  if (plot >= 30) return {84, static_cast<int16_t>(74 + 6 * (plot - 30))};  // dwellings grow with their level
  return {76, 86};
}

int FrameCount(int type, int building) {
  if (type == 5 && building == 21) return 20;  // two loops of ten: the second once the fifth guild level stands
  if (type == 0 && (building == 6 || building == 20)) return 2;  // dock and boat, dressed once the citadel stands
  if (building >= 7 && building <= 13) return 6;   // fort and hall flags
  if (building == 26) return 6;                    // the grail's glow
  if (building == 5) return 4;                     // the tavern's sign
  if (building >= 37) return 4;                   // upgraded dwellings' banners
  return 0;
}

using Table = std::array<std::array<TownBuildingEntry, TOWN_BUILDING_IDS>, TOWN_TYPE_COUNT>;

// Plots are packed in the order the type first draws them, on three rows of the view that
// stand on baselines 166, 270 and 372; the fort keeps the middle of the back row.
Table BuildTable() {
  Table table{};
  constexpr int FORT_X = 300, FORT_Y = 16, GAP = 8;
  const int baseline[3] = {166, 270, 372};
  for (int type = 0; type < TOWN_TYPE_COUNT; ++type) {
    std::array<std::pair<int16_t, int16_t>, TOWN_BUILDING_IDS> plotPlace{};
    std::array<bool, TOWN_BUILDING_IDS> placed{};
    int row = 0, x = 4;
    for (int8_t b : DRAWING_ORDER[type]) {
      int plot = PlotOf(b);
      if (placed[plot]) continue;
      placed[plot] = true;
      Size size = PlotSize(plot);
      if (plot == 7) {
        plotPlace[plot] = {FORT_X, FORT_Y};
        continue;
      }
      for (;;) {
        if (row == 0 && x < FORT_X + 200 + GAP && x + size.width > FORT_X) x = FORT_X + 200 + GAP;
        if (x + size.width <= 796) break;
        row = (row + 1) % 3;
        x = 4 + 20 * row;
      }
      plotPlace[plot] = {static_cast<int16_t>(x), static_cast<int16_t>(baseline[row] - size.height)};
      x += size.width + GAP;
    }
    for (int8_t b : DRAWING_ORDER[type]) {
      TownBuildingEntry& e = table[type][b];
      int plot = PlotOf(b);
      Size size = PlotSize(plot);
      e.frameCount = static_cast<int8_t>(FrameCount(type, b));
      e.x = plotPlace[plot].first;
      e.y = plotPlace[plot].second;
      e.width = size.width;
      e.height = size.height;
      e.spriteName = std::string("TB") + TYPE_CODES[type] + STEMS[b];
      // The first keep's sentry post is scenery only: no outline, never clickable.
      if (!(type == 0 && b == 23)) e.outlineName = std::string("TO") + TYPE_CODES[type] + STEMS[b];
    }
  }
  return table;
}

const Table& TheTable() {
  static const Table table = BuildTable();
  return table;
}

}  // namespace

const char* TownTypeCode(int townType) { return townType >= 0 && townType < TOWN_TYPE_COUNT ? TYPE_CODES[townType] : ""; }

const char* TownBuildingStem(int building) {
  return building >= 0 && building < TOWN_BUILDING_IDS ? STEMS[building] : "";
}

const TownBuildingEntry& GetTownBuildingEntry(int townType, int building) {
  static const TownBuildingEntry none;
  if (townType < 0 || townType >= TOWN_TYPE_COUNT || building < 0 || building >= TOWN_BUILDING_IDS) return none;
  return TheTable()[townType][building];
}

std::span<const int8_t> TownDrawingOrder(int townType) {
  if (townType < 0 || townType >= TOWN_TYPE_COUNT) return {};
  return DRAWING_ORDER[townType];
}

std::string TownBackgroundName(int townType) { return std::string("TB") + TownTypeCode(townType) + "Back"; }

std::string TownBuildingMaskName(const std::string& outlineName) {
  std::string mask = outlineName;
  if (mask.size() >= 2) mask[1] = 'Z';
  return mask;
}

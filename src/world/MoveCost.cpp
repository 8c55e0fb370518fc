/*
 * Prices single steps on the adventure map from terrain, road, native ground and the flying and
 * water-walking levels. GetHeroStepCost and GetCellMoveCost look up cells of the running game and
 * hand them to GetMoveCost, which has GetLeaveCost gather the prices of the cell being left and
 * LeaveCost::Step choose among them for one direction. Callers that try several directions from
 * one cell can keep the LeaveCost and call Step repeatedly. The global game may be null: the
 * lookups then give NO_STEP.
 */
#include "world/MoveCost.h"

#include <algorithm>
#include <initializer_list>

#include "world/Game.h"
#include "world/Hero.h"
#include "world/MapPoint.h"
#include "world/tables/HeroTraits.h"

// The row is a terrain or road row and the column the pathfinding level. Road rows are the same at
// each level, so the skill only helps off the road.
const std::array<std::array<int, NUM_PATHFINDING_LEVELS>, MOVE_COST_ROWS> TerrainMoveCost{{
    {100, 100, 100, 100},  // dirt
    {150, 125, 100, 100},  // sand
    {100, 100, 100, 100},  // grass
    {150, 125, 100, 100},  // snow
    {175, 150, 125, 100},  // swamp
    {125, 100, 100, 100},  // rough
    {100, 100, 100, 100},  // subterranean
    {100, 100, 100, 100},  // lava
    {100, 100, 100, 100},  // water
    {0, 0, 0, 0},          // rock: never walked, only jumped or flown over
    {75, 75, 75, 75},      // road type 1
    {65, 65, 65, 65},      // road type 2
    {50, 50, 50, 50},      // road type 3
}};

// Entry 0 only fills the place of "no road"; GetLeaveCost skips the lookup for it, as row 0 is
// really dirt.
const std::array<int, 4> RoadCostRow{0, 10, 11, 12};
const std::array<int, 4> SpellWalkCost{140, 140, 120, 100};

namespace {

constexpr int SPECIAL_GROUND_CURSED = 21;

// Turns a class list into a table of flags while compiling, so a test is one lookup. A listed
// class outside 0-167 would stop the build.
constexpr std::array<bool, NUM_OBJECT_CLASSES> ClassTable(std::initializer_list<int> classes) {
  std::array<bool, NUM_OBJECT_CLASSES> table{};
  for (int c : classes) table[static_cast<size_t>(c)] = true;
  return table;
}

constexpr auto VisitFromBesideClasses = ClassTable({3,  5,  6,  8,  9,  11, 12, 22, 26, 29, 34, 36, 52,  54,  59,  62,  65,
                                                    66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 79,  81,  82,  85,  86,
                                                    92, 93, 95, 101, 162, 163, 164});
// Not the same set as the one above: 33 and 111 are only here, while 52, 62, 92 and 95 are only
// there. A new class has to be considered for both.
constexpr auto OpenAboveClasses = ClassTable({3,  5,  6,  8,  9,  11, 12, 22, 26, 29, 33, 34, 36, 54,  59,  65,  66,
                                              67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 79, 81, 82,  85,  86,  93,
                                              101, 111, 162, 163, 164});

bool InTable(const std::array<bool, NUM_OBJECT_CLASSES>& table, int objectClass) {
  return objectClass >= 0 && objectClass < NUM_OBJECT_CLASSES && table[static_cast<size_t>(objectClass)];
}

// Whether an object of the class covers the cell (looking at every object drawn over it).
bool LiesUnderObjectClass(const GameMap& map, const MapCell& cell, int objectClass) {
  for (const DrawEntry& e : cell.drawEntries) {
    // A bad object or template index skips just that entry; later ones can still match.
    if (e.objectIndex >= map.objects.size()) continue;
    uint16_t t = map.objects[e.objectIndex].templateIndex;
    if (t < map.templates.size() && map.templates[t].objectClass == objectClass) return true;
  }
  return false;
}

}  // namespace

bool IsVisitFromBesideClass(int objectClass) { return InTable(VisitFromBesideClasses, objectClass); }
bool IsOpenAboveClass(int objectClass) { return InTable(OpenAboveClasses, objectClass); }

// The skill level is clamped to the table's columns. Terrain is capped at rock because the rows
// after it are roads: an uncapped 10 would be priced as road type 1.
LeaveCost GetLeaveCost(const MapCell& left, int pathfindingLevel, int nativeTerrain) {
  size_t level = static_cast<size_t>(std::clamp(pathfindingLevel, 0, NUM_PATHFINDING_LEVELS - 1));
  LeaveCost c;
  c.terrain = std::min<int>(left.terrain, TERRAIN_ROCK);
  c.terrainCost = TerrainMoveCost[static_cast<size_t>(c.terrain)][level];
  // Road type 2 maps to row 11 and costs 65. Other values keep -1, which Step takes as no road;
  // even a valid road price applies only if the cell entered has a road too.
  if (left.road > 0 && left.road < 4) c.roadCost = TerrainMoveCost[static_cast<size_t>(RoadCostRow[left.road])][level];
  // Native ground costs a flat 100, so swamp at level 0 drops from 175 to 100. An object of class
  // 21 over the cell cancels this; without a running game that test is skipped.
  c.nativeCost = c.terrain == nativeTerrain && !(game && LiesUnderObjectClass(game->map, left, SPECIAL_GROUND_CURSED))
                     ? 100
                     : c.terrainCost;
  c.passable = (left.flags & CELL_PASSABLE) != 0;
  return c;
}

// Leaving swamp diagonally at level 0, not native and off the road, costs 247 (175 times the
// factor, cut to a whole number). With 200 points left it costs 175, but with 100 left it is 247
// again, as even the straight step is too dear.
int GetMoveCost(const MapCell& left, int direction, int movementLeft, int pathfindingLevel, int roadEntered,
                int flyLevel, int waterWalkLevel, int nativeTerrain) {
  return GetLeaveCost(left, pathfindingLevel, nativeTerrain)
      .Step(direction, movementLeft, roadEntered, flyLevel, waterWalkLevel);
}

int GetCellMoveCost(uint32_t cell, int movementLeft, int pathfindingLevel, int flyLevel, int waterWalkLevel) {
  const MapCell* c = game ? game->GetCell(cell) : nullptr;
  if (!c) return NO_STEP;
  // Direction 0 is straight, so movementLeft does not affect the result.
  return GetMoveCost(*c, 0, movementLeft, pathfindingLevel, c->road, flyLevel, waterWalkLevel, c->terrain);
}

HeroMoveLevels GetHeroMoveLevels(const Hero& hero) {
  HeroMoveLevels levels;
  levels.pathfinding = std::clamp(hero.GetSkillLevel(SKILL_PATHFINDING), 0, NUM_PATHFINDING_LEVELS - 1);
  // Returns after the pathfinding level is set, so that skill still counts aboard while flying and
  // water walking stay at -1.
  if (hero.heroFlags & HERO_ABOARD) return levels;
  levels.fly = hero.HasArtifact(ARTIFACT_FLYING) ? 3 : hero.flyLevel;
  levels.waterWalk = hero.HasArtifact(ARTIFACT_WATER_WALKING) ? 3 : hero.waterWalkLevel;
  return levels;
}

int GetHeroStepCost(const Hero& hero, int direction, uint32_t position, int movementLeft) {
  const MapCell* left = game ? game->GetCell(position) : nullptr;
  if (!left) return NO_STEP;
  const auto& offset = DirectionOffsets[static_cast<size_t>(direction & 7)];
  // Pack masks coordinates to ten bits, so a step west from column 0 asks for column 1023. If no
  // cell comes back, the step is still priced, as one onto a cell without a road.
  const MapCell* entered = game->GetCell(
      mappoint::Pack(mappoint::X(position) + offset[0], mappoint::Y(position) + offset[1], mappoint::Level(position)));
  HeroMoveLevels levels = GetHeroMoveLevels(hero);
  return GetMoveCost(*left, direction, movementLeft, levels.pathfinding, entered ? entered->road : 0, levels.fly,
                     levels.waterWalk, hero.army.GetNativeTerrain());
}

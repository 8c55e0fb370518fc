// MoveCost: what one step on the adventure map costs, and the direction and object-class rules
// every mover shares: the route search, the hero walk, the adventure screen's cursor and the
// hero record's can-move test. Costs are movement points; 100 is one ordinary straight step.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

struct Hero;
struct MapCell;

// Adventure directions 0 N, 1 NE, 2 E, 3 SE, 4 S, 5 SW, 6 W, 7 NW (clockwise; odd ones are
// diagonal): column and row steps. Rows grow downwards, so north is the row above.
constexpr std::array<std::array<int, 2>, 8> DirectionOffsets{{
    {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};
constexpr bool IsDiagonalDirection(int direction) { return (direction & 1) != 0; }

constexpr int NUM_PATHFINDING_LEVELS = 4;
constexpr int TERRAIN_WATER = 8;
constexpr int TERRAIN_ROCK = 9;
// Rows 0-9 are the terrain types, rows 10-12 the road types 1-3.
constexpr int MOVE_COST_ROWS = 13;
extern const std::array<std::array<int, NUM_PATHFINDING_LEVELS>, MOVE_COST_ROWS> TerrainMoveCost;
// The cost row of road types 0-3 (0 no road).
extern const std::array<int, 4> RoadCostRow;
// A step flown or walked over water, by the spell's school level 0-3.
extern const std::array<int, 4> SpellWalkCost;
// The diagonal factor, kept in single precision so that diagonal costs come out as they always have.
constexpr float DIAGONAL_FACTOR = 1.4142135f;

// Object classes 0-167 whose object a hero visits from the neighbouring cell, never standing
// on its entrance; and those whose entrance may be stepped onto from the row above and left
// towards it (every other entrance is closed on its north side). Classes outside 0-167 are
// in neither table.
constexpr int NUM_OBJECT_CLASSES = 168;
bool IsVisitFromBesideClass(int objectClass);
bool IsOpenAboveClass(int objectClass);

// The cost of one step out of `left` in a direction. `roadEntered` is the road type of the
// cell entered (0 none); levels of -1 are not in effect; native terrain -1 is none. A
// diagonal step costs the straight price when the hero has enough for a straight step but
// not for the full diagonal one.
int GetMoveCost(const MapCell& left, int direction, int movementLeft, int pathfindingLevel, int roadEntered,
                int flyLevel, int waterWalkLevel, int nativeTerrain);
// The prices of leaving one cell, worked out once for the eight steps out of it (the route
// search's inner loop); Step gives what GetMoveCost gives for the same cell.
struct LeaveCost {
  int terrain = 0;         // the cell's terrain, rock for anything beyond
  int terrainCost = 0;     // the terrain's own price at the pathfinding level
  int roadCost = -1;       // the price along the cell's road onto another road; -1 without a road
  int nativeCost = 0;      // the price off the road for a hero native to the cell's terrain
  bool passable = false;   // CELL_PASSABLE
  // `native`: heed the native terrain given to GetLeaveCost (GetMoveCost's nativeTerrain -1 heeds none).
  int Step(int direction, int movementLeft, int roadEntered, int flyLevel, int waterWalkLevel, bool native = true) const;
};
LeaveCost GetLeaveCost(const MapCell& left, int pathfindingLevel, int nativeTerrain);
// A step flown or walked over water at a spell level (clamped to 0-3).
inline int SpellLevelCost(int level) { return SpellWalkCost[static_cast<size_t>(std::clamp(level, 0, 3))]; }

// Defined here so that the route search's inner loop has it inline.
inline int LeaveCost::Step(int direction, int movementLeft, int roadEntered, int flyLevel, int waterWalkLevel,
                           bool native) const {
  int cost = roadCost >= 0 && roadEntered > 0 ? roadCost : native ? nativeCost : terrainCost;
  if (waterWalkLevel != -1 && terrain == TERRAIN_WATER) cost = SpellLevelCost(waterWalkLevel);
  if (flyLevel != -1) {
    if (passable && terrain != TERRAIN_WATER)
      cost = std::min(SpellLevelCost(flyLevel), cost);
    else
      cost = SpellLevelCost(flyLevel);
  }
  if (!IsDiagonalDirection(direction)) return cost;
  // The diagonal test weighs the terrain's own price, also on roads: a hero that can pay a
  // straight step but not the whole diagonal one still takes it at the straight price.
  float diagonalTerrain = static_cast<float>(terrainCost) * DIAGONAL_FACTOR;
  if (movementLeft < terrainCost || !(diagonalTerrain > static_cast<float>(movementLeft)))
    return static_cast<int>(static_cast<float>(cost) * DIAGONAL_FACTOR);
  return cost;
}

// The cheapest straight step out of a cell of the running game (a packed MapPoint), with the
// cell's own road as the road entered and its own terrain as the native one. A cell off the
// map costs NO_STEP.
int GetCellMoveCost(uint32_t cell, int movementLeft, int pathfindingLevel, int flyLevel, int waterWalkLevel);
// The cost of the hero's step in a direction from a position (a packed MapPoint) of the
// running game: its pathfinding skill, its flying and water walking (artifacts 72 and 90
// force level 3; neither counts aboard a boat), its army's native terrain and the road of
// the cell entered. A position off the map costs NO_STEP.
int GetHeroStepCost(const Hero& hero, int direction, uint32_t position, int movementLeft);
// The cost that no movement ever pays.
constexpr int NO_STEP = 1000000000;

// The step-cost settings a hero carries: its pathfinding level and its flying and water-walking
// levels (-1 none) as GetHeroStepCost uses them.
struct HeroMoveLevels {
  int pathfinding = 0;
  int fly = -1;
  int waterWalk = -1;
};
HeroMoveLevels GetHeroMoveLevels(const Hero& hero);

constexpr int ARTIFACT_FLYING = 72;
constexpr int ARTIFACT_WATER_WALKING = 90;

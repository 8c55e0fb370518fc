#include "world/WalkRules.h"

#include "world/Game.h"
#include "world/MoveCost.h"

namespace {

constexpr int LANDING_CLASS = 3;
constexpr int BOAT_CLASS = 8;
constexpr int HERO_CLASS = 34;
constexpr int WATER_ENTRANCE_CLASS = 85;  // an object standing in the water, reached from the shore

bool IsWater(const GameMap& map, int x, int y, int level) {
  return map.IsOnMap(x, y, level) && map.Cell(x, y, level).terrain == TERRAIN_WATER;
}

// Directions 7, 0, 1 lead north, 3, 4, 5 south.
bool Northward(int direction) { return direction == 7 || direction == 0 || direction == 1; }
bool Southward(int direction) { return direction >= 3 && direction <= 5; }

bool ClosedAbove(const Game& game, const MapCell& cell) {
  return IsBaseObjectEntrance(game, cell) && !IsOpenAboveClass(GetBaseObjectClass(game, cell));
}

}  // namespace

bool CanStep(const Game& game, const Hero& hero, int direction, bool ignoreSpells) {
  const GameMap& map = game.map;
  const int d = direction & 7;
  const int x = hero.placement.x, y = hero.placement.y, level = hero.placement.level;
  const int tx = x + DirectionOffsets[d][0], ty = y + DirectionOffsets[d][1];
  if (!map.IsOnMap(x, y, level) || !map.IsOnMap(tx, ty, level)) return false;
  const bool aboard = (hero.heroFlags & HERO_ABOARD) != 0;
  const HeroMoveLevels levels = GetHeroMoveLevels(hero);
  if (!aboard && levels.fly >= 0 && !ignoreSpells) return true;
  const MapCell& from = map.Cell(x, y, level);
  const MapCell& to = map.Cell(tx, ty, level);
  if (to.flags & CELL_BLOCKED) return false;
  if (to.terrain == TERRAIN_WATER) {
    const bool waterWalk = !aboard && levels.waterWalk >= 0 && !ignoreSpells;
    // A boat (or an object standing in the water) is boarded from the shore: the cell's own
    // object, not what lies under it.
    if (!aboard && !waterWalk && !((to.flags & CELL_ENTRANCE) &&
                                   (to.objectClass == BOAT_CLASS || to.objectClass == WATER_ENTRANCE_CLASS)))
      return false;
    // No cutting a corner of the shore: both cells beside a diagonal step stay on water.
    if (from.terrain == TERRAIN_WATER && (d & 1) && (aboard || !waterWalk) &&
        !(IsWater(map, tx, y, level) && IsWater(map, x, ty, level)))
      return false;
  } else if (aboard) {
    // Only onto a free landing cell: a hero standing there is not walked into from a boat.
    return to.objectClass == LANDING_CLASS;
  }
  if (Northward(d) && ClosedAbove(game, from)) return false;
  if (Southward(d) && ClosedAbove(game, to)) return false;
  return true;
}

bool CanEnterCell(const Game& game, const Hero& hero, int direction) {
  const GameMap& map = game.map;
  const int d = direction & 7;
  const int tx = hero.placement.x + DirectionOffsets[d][0], ty = hero.placement.y + DirectionOffsets[d][1];
  const int level = hero.placement.level;
  if (!map.IsOnMap(tx, ty, level)) return false;
  const MapCell& to = map.Cell(tx, ty, level);
  if (to.objectClass == HERO_CLASS && (to.flags & CELL_ENTRANCE)) {
    if (!(hero.heroFlags & HERO_ABOARD)) return true;
    const Hero* other = to.data >= 0 && to.data < MAX_HEROES ? &game.heroes[to.data] : nullptr;
    return other && (other->heroFlags & HERO_ABOARD);
  }
  return CanStep(game, hero, direction, false);
}

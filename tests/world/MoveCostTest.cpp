// Step costs on the adventure map: terrain, roads, the native terrain, flying and water
// walking, the diagonal rule; a hero's step and its can-move test; spell movement ending with
// the day.
#include <gtest/gtest.h>

#include "WorldRulesFixture.h"
#include "world/MapPoint.h"
#include "world/MoveCost.h"

namespace {

using MoveCost = WorldRulesTest;

constexpr int GRASS = 2, SWAMP = 4, DIRT = 0;

TEST_F(MoveCost, StepCostTable) {
  struct Case {
    const char* what;
    int terrain;
    int roadLeft, roadEntered;
    int direction, movementLeft, level;
    int fly, waterWalk, native;
    uint16_t flags;
    int expected;
  } cases[] = {
      {"swamp straight", SWAMP, 0, 0, 0, 1000, 0, -1, -1, -1, CELL_PASSABLE, 175},
      {"swamp diagonal", SWAMP, 0, 0, 1, 1000, 0, -1, -1, -1, CELL_PASSABLE, 247},
      {"swamp at pathfinding 3", SWAMP, 0, 0, 0, 1000, 3, -1, -1, -1, CELL_PASSABLE, 100},
      {"swamp at pathfinding 1", SWAMP, 0, 0, 2, 1000, 1, -1, -1, -1, CELL_PASSABLE, 150},
      {"swamp is native", SWAMP, 0, 0, 0, 1000, 0, -1, -1, SWAMP, CELL_PASSABLE, 100},
      {"best road, diagonal", DIRT, 3, 1, 7, 1000, 0, -1, -1, -1, CELL_PASSABLE, 70},
      {"road type 1", SWAMP, 1, 2, 0, 1000, 0, -1, -1, -1, CELL_PASSABLE, 75},
      {"road type 2", SWAMP, 2, 2, 0, 1000, 0, -1, -1, -1, CELL_PASSABLE, 65},
      {"road left, none entered", SWAMP, 3, 0, 0, 1000, 0, -1, -1, -1, CELL_PASSABLE, 175},
      {"boat diagonal", 8, 0, 0, 3, 1000, 0, -1, -1, -1, 0, 141},
      // Enough for a straight step but not the whole diagonal one: the straight price.
      {"diagonal with 120 left", DIRT, 0, 0, 5, 120, 0, -1, -1, -1, CELL_PASSABLE, 100},
      {"diagonal with 150 left", DIRT, 0, 0, 5, 150, 0, -1, -1, -1, CELL_PASSABLE, 141},
      {"diagonal with 90 left", DIRT, 0, 0, 5, 90, 0, -1, -1, -1, CELL_PASSABLE, 141},
      {"diagonal with 141 left", DIRT, 0, 0, 5, 141, 0, -1, -1, -1, CELL_PASSABLE, 100},
      // The diagonal test weighs the terrain, not the road: swamp's 175 against 200 left.
      {"road diagonal on swamp", SWAMP, 3, 3, 1, 200, 0, -1, -1, -1, CELL_PASSABLE, 50},
      {"flying over swamp", SWAMP, 0, 0, 0, 1000, 0, 0, -1, -1, CELL_PASSABLE, 140},
      {"flying over a road", SWAMP, 3, 3, 0, 1000, 0, 0, -1, -1, CELL_PASSABLE, 50},
      {"flying off blocked ground", GRASS, 0, 0, 0, 1000, 0, 2, -1, -1, 0, 120},
      {"flying over water", 8, 0, 0, 0, 1000, 0, 3, -1, -1, CELL_PASSABLE, 100},
      {"flying diagonal", SWAMP, 0, 0, 1, 1000, 0, 0, -1, -1, CELL_PASSABLE, 197},
      {"water walking", 8, 0, 0, 0, 1000, 0, -1, 2, -1, 0, 120},
      {"water walking on land", SWAMP, 0, 0, 0, 1000, 0, -1, 1, -1, CELL_PASSABLE, 175},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapCell cell;
    cell.terrain = static_cast<uint8_t>(c.terrain);
    cell.road = static_cast<uint8_t>(c.roadLeft);
    cell.flags = c.flags;
    EXPECT_EQ(GetMoveCost(cell, c.direction, c.movementLeft, c.level, c.roadEntered, c.fly, c.waterWalk, c.native),
              c.expected);
  }
}

TEST_F(MoveCost, CursedGroundTakesTheNativeTerrainsEase) {
  // An object of class 21 covering the cell.
  ObjectTemplate cursed;
  cursed.objectClass = 21;
  g->map.templates.push_back(cursed);
  MapObject object;
  object.templateIndex = 0;
  g->map.objects.push_back(object);
  MapCell& cell = g->map.Cell(3, 3, 0);
  cell.terrain = SWAMP;
  EXPECT_EQ(GetMoveCost(cell, 0, 1000, 0, 0, -1, -1, SWAMP), 100);
  cell.drawEntries.push_back({0, 0, 0});
  EXPECT_EQ(GetMoveCost(cell, 0, 1000, 0, 0, -1, -1, SWAMP), 175);
}

TEST_F(MoveCost, HeroStepsAndCanMove) {
  Hero& h = g->heroes[9];
  ASSERT_TRUE(h.GiveToPlayer(0, mappoint::Pack(5, 5, 0), true));
  h.army = Army{};  // no native terrain
  SetCell(5, 5, SWAMP);
  uint32_t at = mappoint::Pack(5, 5, 0);
  // The step east pays swamp's price; the can-move test asks only for the cheapest straight
  // step out of the cell, which takes the cell's own terrain as native: 100.
  struct Case {
    const char* what;
    int movementLeft;
    int pathfinding;
    int artifact;      // worn, or -1
    int flyLevel;
    bool aboard;
    int expectedStep;  // straight step east
    bool canMove;
  } cases[] = {
      {"nothing left", 0, 0, -1, -1, false, 175, false},
      {"short of a step", 99, 0, -1, -1, false, 175, false},
      {"one step", 100, 0, -1, -1, false, 175, true},
      {"pathfinding", 125, 2, -1, -1, false, 125, true},
      {"flying spell", 140, 0, -1, 0, false, 140, true},
      {"wings", 100, 0, ARTIFACT_FLYING, -1, false, 100, true},
      {"a flying level aboard counts for nothing", 140, 0, -1, 0, true, 175, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.movementLeft = c.movementLeft;
    h.skillLevel[0] = static_cast<uint8_t>(c.pathfinding);
    h.worn[0] = Artifact{c.artifact, -1};
    h.flyLevel = c.flyLevel;
    h.heroFlags = c.aboard ? uint32_t{HERO_ABOARD} : 0u;
    EXPECT_EQ(GetHeroStepCost(h, 2, at, c.movementLeft), c.expectedStep);
    EXPECT_EQ(h.CanMove(), c.canMove);
  }
  h.worn[0] = Artifact{};
  h.flyLevel = -1;
  h.heroFlags = 0;
  // The road counts only when the cell entered has one too; the can-move test takes the
  // cell's own road.
  g->map.Cell(5, 5, 0).road = 3;
  EXPECT_EQ(GetHeroStepCost(h, 2, at, 1000), 175);
  g->map.Cell(6, 5, 0).road = 1;
  EXPECT_EQ(GetHeroStepCost(h, 2, at, 1000), 50);
  h.movementLeft = 50;
  EXPECT_TRUE(h.CanMove());
  h.movementLeft = 49;
  EXPECT_FALSE(h.CanMove());
  // Off the map: never paid; a step off the map's edge has no road to enter.
  EXPECT_EQ(GetHeroStepCost(h, 2, mappoint::Pack(30, 5, 0), 1000), NO_STEP);
  g->map.Cell(23, 0, 0).road = 3;
  EXPECT_EQ(GetHeroStepCost(h, 1, mappoint::Pack(23, 0, 0), 1000), 141);
  h.movementLeft = 1000;
  g->RemoveFromMap(h.placement);
  h.placement.x = -1;
  EXPECT_FALSE(h.CanMove());
}

TEST_F(MoveCost, ClassTables) {
  EXPECT_TRUE(IsVisitFromBesideClass(54));    // a monster is fought from beside it
  EXPECT_FALSE(IsVisitFromBesideClass(33));   // a garrison is walked through
  EXPECT_TRUE(IsOpenAboveClass(33));
  EXPECT_FALSE(IsOpenAboveClass(98));         // a town is entered from below
  EXPECT_TRUE(IsOpenAboveClass(164) && IsVisitFromBesideClass(164));
  for (int bad : {-1, 168, 100000}) EXPECT_FALSE(IsOpenAboveClass(bad) || IsVisitFromBesideClass(bad));
}

TEST_F(MoveCost, SpellMovementEndsWithTheDay) {
  Hero& h = g->heroes[3];
  h.flyLevel = 2;
  h.waterWalkLevel = 1;
  h.teleportCasts = 4;
  g->day = 2;
  g->NewDay();
  EXPECT_EQ(h.flyLevel, -1);
  EXPECT_EQ(h.waterWalkLevel, -1);
  EXPECT_EQ(h.teleportCasts, 0);
}

}  // namespace

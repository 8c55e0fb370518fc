// The pointer over the map: the cursor frame and the pending command for each kind of cell,
// for a hero on land and in a boat, on the local turn and on another player's; the days a
// cell takes; the scroll arrow at the screen's edge.
#include <map>

#include "MapViewFixture.h"
#include "world/MapPoint.h"

namespace advtest {
namespace {

// Reaches every cell at a cost of its own (100 unless set), or none that is marked out.
class FakeReach : public RouteProvider {
 public:
  std::vector<RouteStep> BuildRoute(Hero&, int) override { return {}; }
  int StepCost(const Hero&, int, int, int, int) override { return 100; }
  // The call is counted before anything is looked up, so a refused cell counts too, and a test can
  // tell that no search was made at all. For a refused cell the cost is left as the caller had it.
  bool ReachCost(Hero&, int x, int y, int level, int& cost) override {
    ++calls;
    uint32_t p = mappoint::Pack(x, y, level);
    if (unreachable.count(p)) return false;
    cost = costs.count(p) ? costs[p] : 100;
    return true;
  }
  // Keyed by packed map point. A cell missing here costs 100, well inside the 1000 points that
  // Selected leaves its hero, so it is reached today.
  std::map<uint32_t, int> costs;
  // Only the presence of the key matters; the stored bool is not read.
  std::map<uint32_t, bool> unreachable;
  int calls = 0;
};

class Pointer : public MapViewFixture {
 protected:
  void SetUp() override {
    MapViewFixture::SetUp();
    // The provider has to be in place before the first PointAt, since the pointer's answer for a
    // selected hero depends on it.
    adv.routeProvider = &reach;
    // Every player is a team of its own, so nobody is an ally until a test changes the table.
    game->scenarioHeader.team = {0, 1, 2, 3, 4, 5, 6, 7};
    game->players[1].isHuman = 0;
    // 255 stands for nothing selected.
    game->players[0].selectedHero = game->players[0].selectedTown = 255;
  }
  // Moves the pointer to the middle of map cell (x, y) with the view at the origin.
  void PointAt(int x, int y) {
    // Forgets the last cell, so that the move counts as a new one. Without it, pointing twice at
    // the same cell would keep the old answer even after a test changed the map in between.
    adv.mouseColumn = -1;
    // Cells are 32 pixels square and the map begins 8 pixels down the screen. Cell (12, 10) is
    // pointed at in its middle, at (400, 344).
    adv.OnMouseMove(32 * x + 16, 8 + 32 * y + 16);
  }
  MapCell& Cell(int x, int y) { return game->map.Cell(x, y, 0); }
  // Overwrites the cell's flags, so a test that wants CELL_BLOCKED as well must add it after this
  // call. Terrain 8 is what the tests use for water; the default 2 is land.
  void Object(int x, int y, int objectClass, bool entrance, int32_t data = 0, int terrain = 2) {
    MapCell& c = Cell(x, y);
    c.objectClass = objectClass;
    c.data = data;
    c.terrain = static_cast<uint8_t>(terrain);
    c.flags = static_cast<uint16_t>(entrance ? (CELL_PASSABLE | CELL_ENTRANCE) : CELL_PASSABLE);
  }
  // Puts hero 3 of player 0 on the map with 1000 of 2000 movement points left. The days in the
  // tests follow from these: a cost of 1500 is one day away, 5000 two.
  Hero& Selected(int x, int y, bool aboard) {
    Hero& h = AddHero(3, 0, x, y);
    h.movementLeft = 1000;
    h.maxMovement = 2000;
    if (aboard) h.heroFlags |= HERO_ABOARD;
    game->players[0].selectedHero = 3;
    return h;
  }
  FakeReach reach;
};

TEST_F(Pointer, TheDaysACellTakesAreCappedAtThree) {
  // The points left today are spent first and the rest is divided by a full day, rounded up. 3000
  // leaves 2000, one day; 3001 leaves 2001, two days; 9000 leaves 8000, four days, capped at
  // three. A hero with no full-day allowance gets the cap as well.
  struct Case {
    int cost, left, full, turns;
  } cases[] = {{1500, 1000, 2000, 1}, {1000, 1000, 2000, 0}, {3000, 1000, 2000, 1}, {3001, 1000, 2000, 2},
               {9000, 1000, 2000, 3}, {500000, 0, 1500, 3},  {1200, 1000, 0, 3}};
  for (const Case& c : cases)
    EXPECT_EQ(AdvManager::TurnsToReach(c.cost, c.left, c.full), c.turns) << c.cost << " " << c.left << " " << c.full;
}

TEST_F(Pointer, FrameAndCommandByCellKindOnLandAndInABoat) {
  constexpr int WALK = AdvManager::WALK_TO_PRESSED_CELL, NONE = AdvManager::NO_COMMAND;
  // Each day of travel adds 6 to the frame: open ground is 4 today, 10 after one day and 22 at the
  // cap of three. Likewise 5 becomes 11 beside a monster or on it, and 6 becomes 18 on water at
  // two days. An entrance on water seen from a boat has a run of its own, 29 at one day and 31 at
  // three.
  struct Case {
    const char* what;
    bool aboard;
    int objectClass;
    bool entrance;
    int terrain;
    bool guarded;
    int cost;
    int frame, command;
  } cases[] = {
      {"open ground", false, 0, false, 2, false, 100, 4, WALK},
      {"open ground in two days", false, 0, false, 2, false, 1500, 10, WALK},
      {"five days away shows four", false, 0, false, 2, false, 9000, 22, WALK},
      {"an object's entrance", false, 5, true, 2, false, 100, 9, WALK},
      {"beside a monster", false, 0, false, 2, true, 100, 5, WALK},
      {"beside a monster, visited from beside", false, 5, true, 2, true, 100, 9, WALK},
      {"beside a monster, entered", false, 53, true, 2, true, 100, 5, WALK},
      {"a monster", false, 54, true, 2, false, 1500, 11, WALK},
      {"a boat", false, 8, true, 8, false, 100, 6, WALK},
      {"a sea ruin on water", false, 85, true, 8, false, 100, 9, WALK},
      {"plain water from land", false, 0, false, 8, false, 100, 0, NONE},
      {"a wreck on water from land", false, 7, true, 8, false, 100, 0, NONE},
      {"water from a boat", true, 0, false, 8, false, 100, 6, WALK},
      {"water in three days", true, 0, false, 8, false, 5000, 18, WALK},
      {"an entrance on water from a boat", true, 7, true, 8, false, 1500, 29, WALK},
      {"four days to an entrance on water", true, 7, true, 8, true, 9000, 31, WALK},
      {"another boat from a boat", true, 8, true, 8, false, 100, 0, NONE},
      {"a landing from a boat", true, 3, false, 2, false, 100, 7, WALK},
      {"land beyond the landing", true, 0, false, 2, false, 100, 0, NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Map, hero and player are built afresh for every row, because a boat flag, an object or a
    // guard mark left from the row before would change the answer.
    MakeMap(36);
    game->heroes[3] = Hero();
    game->players[0].Reset();
    game->players[0].isHuman = game->players[0].isLocal = 1;
    game->players[0].selectedTown = 255;
    Selected(10, 10, c.aboard);
    Object(12, 10, c.objectClass, c.entrance, 0, c.terrain);
    // Bit 0x100 marks the cell as guarded. The low bits say which players explored it and must be
    // kept, hence the or.
    if (c.guarded) game->map.Visibility(12, 10, 0) |= 0x100;
    reach.costs[mappoint::Pack(12, 10, 0)] = c.cost;
    PointAt(12, 10);
    EXPECT_EQ(adv.cursorFrame, c.frame);
    EXPECT_EQ(adv.pendingCommand, c.command);
    // The cell is recorded even in the rows that give no command.
    EXPECT_EQ(adv.cellUnderMouse, mappoint::Pack(12, 10, 0));
  }
}

TEST_F(Pointer, HeroesTownsAndShipyardsByOwner) {
  constexpr int WALK = AdvManager::WALK_TO_PRESSED_CELL;
  game->scenarioHeader.team[2] = 0;  // player 2 is player 0's ally
  game->towns.resize(2);
  game->towns[0].townOwner = 0;
  game->towns[1].townOwner = 1;
  game->towns[1].visitingHero = 9;  // defended
  Hero& ally = AddHero(20, 2, 14, 12);
  Hero& enemy = AddHero(21, 1, 14, 13);
  // For a town (98) the data is its index in game->towns; for the garrison (33) below it is the
  // index in game->garrisons.
  Object(5, 5, 98, true, 0);
  Object(6, 5, 98, true, 1);
  Object(7, 5, 87, true, 0x00);  // shipyard of player 0
  Object(8, 5, 98, false, 0);
  Cell(8, 5).flags |= CELL_BLOCKED;
  Object(9, 5, 87, false, 0x01);  // player 1's
  Cell(9, 5).flags |= CELL_BLOCKED;
  Object(10, 5, 33, true, 0);
  game->garrisons.resize(1);
  game->garrisons[0].owner = 1;
  game->garrisons[0].army.types[0] = 5;
  game->garrisons[0].army.counts[0] = 3;
  struct Case {
    int x, y;
    int frame, command;
  };
  // Without a selected hero a press selects (or opens the selected town).
  game->players[0].selectedTown = 0;
  // The selected town opens its screen. The enemy town and the ally give nothing, since no hero is
  // there to walk to them.
  for (const Case& c : std::vector<Case>{{5, 5, 3, AdvManager::OPEN_TOWN_SCREEN},
                                         {6, 5, 0, AdvManager::NO_COMMAND},
                                         {7, 5, 6, AdvManager::VISIT_SHIPYARD},
                                         {14, 12, 0, AdvManager::NO_COMMAND}}) {
    PointAt(c.x, c.y);
    EXPECT_EQ(adv.cursorFrame, c.frame) << c.x << "," << c.y;
    EXPECT_EQ(adv.pendingCommand, c.command) << c.x << "," << c.y;
  }
  game->players[0].selectedTown = 255;
  AddHero(22, 0, 15, 15);
  PointAt(15, 15);
  EXPECT_EQ(adv.cursorFrame, 2);
  EXPECT_EQ(adv.pendingCommand, AdvManager::SELECT_HERO_HERE);

  // From here on a hero is selected, and the same cells answer as targets for it: the own town at
  // (5, 5) changes from opening its screen to a visit. With no costs set, each target that is
  // walked to is within today's reach, so the frames carry no day offset.
  Selected(10, 10, false);
  for (const Case& c : std::vector<Case>{{10, 10, 2, AdvManager::OPEN_HERO_SCREEN},
                                         {5, 5, 9, WALK},    // own town: visit
                                         {6, 5, 5, WALK},    // defended enemy town
                                         {8, 5, 3, AdvManager::SELECT_TOWN_HERE},  // a blocked cell of the own town
                                         {9, 5, 0, AdvManager::NO_COMMAND},  // someone else's shipyard, blocked
                                         {10, 5, 5, WALK},   // enemy garrison with an army
                                         {14, 12, 8, WALK},  // an ally: meet
                                         {14, 13, 5, WALK}}) {
    PointAt(c.x, c.y);
    EXPECT_EQ(adv.cursorFrame, c.frame) << c.x << "," << c.y;
    EXPECT_EQ(adv.pendingCommand, c.command) << c.x << "," << c.y;
  }
  (void)ally;
  (void)enemy;
}

TEST_F(Pointer, UnreachableUnexploredAndOtherLevelCellsGiveThePlainPointer) {
  Selected(10, 10, false);
  reach.unreachable[mappoint::Pack(12, 10, 0)] = true;
  PointAt(12, 10);
  EXPECT_EQ(adv.cursorFrame, 0);
  EXPECT_EQ(adv.pendingCommand, AdvManager::NO_COMMAND);

  PointAt(13, 10);
  EXPECT_EQ(adv.cursorFrame, 4);
  // One bit per player: 2 is player 1's bit, and the plain assignment takes player 0's away.
  game->map.Visibility(13, 10, 0) = 2;  // explored by player 1 only
  PointAt(13, 10);
  EXPECT_EQ(adv.cursorFrame, 0);
  EXPECT_EQ(adv.pendingCommand, AdvManager::NO_COMMAND);

  // A selected hero on the surface: nothing underground is a target.
  MakeMap(36);
  game->map.Allocate(36, true);
  // Allocating the second level needs the visibility set again; 1 is player 0's bit, on both
  // levels. Otherwise an unexplored cell could be the reason for the plain pointer.
  std::fill(game->map.visibility.begin(), game->map.visibility.end(), 1);
  Selected(10, 10, false);
  adv.viewLevel = 1;
  PointAt(12, 10);
  EXPECT_EQ(adv.cursorFrame, 0);
  EXPECT_EQ(adv.pendingCommand, AdvManager::NO_COMMAND);
}

TEST_F(Pointer, MovingWithinOneCellAsksNothingNew) {
  Selected(10, 10, false);
  adv.mouseColumn = -1;
  // Two pixels into the cell; the next move, 30 pixels in, is still inside its 32, and the third
  // crosses into column 13.
  adv.OnMouseMove(32 * 12 + 2, 8 + 32 * 10 + 2);
  // Only the difference is compared, so the test does not depend on how many searches the first
  // move makes.
  const int calls = reach.calls;
  adv.OnMouseMove(32 * 12 + 30, 8 + 32 * 10 + 30);
  EXPECT_EQ(reach.calls, calls);
  adv.OnMouseMove(32 * 13 + 2, 8 + 32 * 10 + 2);
  EXPECT_EQ(reach.calls, calls + 1);
}

TEST_F(Pointer, OnAnotherPlayersTurnOnlyThisMachinesHeroesAndTownsAnswer) {
  game->players[1].isHuman = 0;
  currentPlayerIndex = 1;
  currentPlayer = &game->players[1];
  // Hero 3 is the selected one and opens its screen, hero 4 has the same owner and can be
  // selected, and hero 5 belongs to the player whose turn it is and gives nothing.
  AddHero(3, 0, 10, 10);
  AddHero(4, 0, 11, 10);
  AddHero(5, 1, 12, 10);
  game->players[0].selectedHero = 3;
  game->towns.resize(1);
  game->towns[0].townOwner = 0;
  Object(5, 5, 98, true, 0);
  struct Case {
    int x, y, frame, command;
  } cases[] = {{10, 10, 2, AdvManager::OPEN_HERO_SCREEN},
               {11, 10, 2, AdvManager::SELECT_HERO_HERE},
               {12, 10, 0, AdvManager::NO_COMMAND},
               {5, 5, 3, AdvManager::SELECT_TOWN_HERE},
               {6, 6, 0, AdvManager::NO_COMMAND}};
  for (const Case& c : cases) {
    PointAt(c.x, c.y);
    EXPECT_EQ(adv.cursorFrame, c.frame) << c.x << "," << c.y;
    EXPECT_EQ(adv.pendingCommand, c.command) << c.x << "," << c.y;
  }
  EXPECT_EQ(reach.calls, 0) << "no route is searched on another player's turn";
}

TEST_F(Pointer, TheScrollArrowStaysOnlyInTheEdgeZone) {
  // Being near one edge is not enough: at (799, 650) the column is in the zone but the point lies
  // below the screen, so the arrow goes.
  struct Case {
    int x, y;
    bool kept;
  } cases[] = {{796, 300, true}, {700, 3, true}, {650, 300, false}, {799, 650, false}, {-1, -1, false}};
  for (const Case& c : cases) {
    // Set again for each row, since a move outside the zone puts the frame back to 0.
    adv.cursorFrame = 34;
    adv.OnMouseMove(c.x, c.y);
    EXPECT_EQ(adv.cursorFrame, c.kept ? 34 : 0) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace advtest

// Route search: which cells a hero reaches and how (stopping or only passing over), boats and
// landing cells, guards, the day's movement, entrance sides, routes read back from the grid,
// the search resumed through the adventure screen's flags, and a large open map.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameMaps.h"
#include "MapTestFolder.h"
#include "WorldTablesFixture.h"
#include "adventure/actions/PathFinder.h"
#include "adventure/screen/AdvManager.h"
#include "engine/core/Checksum.h"
#include "world/DemoGame.h"
#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/MoveCost.h"

namespace {

constexpr int HERO_ID = 0;

class RouteSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadGeneratedWorldTables());
    g = std::make_unique<Game>();
    g->ResetForScenario();
    for (int i = 0; i < MAX_PLAYERS; ++i) g->scenarioHeader.team[i] = static_cast<uint8_t>(i);
    for (int id = 0; id < MAX_HEROES; ++id) g->heroes[id].InitFromTraits(id);
    game = g.get();
    currentPlayerIndex = 0;
    currentPlayer = &g->players[0];
    g->players[0].isHuman = g->players[0].isLocal = 1;
    advManager = nullptr;
  }
  void TearDown() override {
    advManager = nullptr;
    currentPlayer = nullptr;
    game = nullptr;
  }

  // A one-level map from rows of cells, explored by player 0:
  //   .  grass          ,  swamp        ~  water        #  rock
  //   X  blocked grass  ?  unexplored   L  landing cell (grass)
  //   H  the hero       h  the hero aboard a boat on water
  //   b  a boat         M  a monster    T  a town's entrance     G  a garrison's entrance
  // The hero is hero 0 of player 0 with `movement` points left.
  Hero& Map(const std::vector<std::string>& rows, int movement = 2000) {
    int size = static_cast<int>(std::max(rows.size(), rows[0].size()));
    EXPECT_TRUE(g->map.Allocate(size, false));
    uint32_t heroAt = 0;
    bool aboard = false;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        char c = y < static_cast<int>(rows.size()) && x < static_cast<int>(rows[y].size()) ? rows[y][x] : '#';
        MapCell& cell = g->map.Cell(x, y, 0);
        cell.terrain = c == '~' || c == 'h' || c == 'b' ? 8 : c == '#' ? 9 : c == ',' ? 4 : 2;
        cell.flags = c == '#' ? CELL_BLOCKED : c == 'X' ? CELL_BLOCKED : CELL_PASSABLE;
        g->map.Visibility(x, y, 0) = c == '?' ? 0 : 1;
        auto entrance = [&](int cls) {
          cell.objectClass = cls;
          cell.flags |= CELL_ENTRANCE;
        };
        switch (c) {
          case 'L': cell.objectClass = 3; break;
          case 'b': entrance(8); break;
          case 'M': entrance(54); break;
          case 'T': entrance(98); break;
          case 'G': entrance(33); break;
          case 'H': case 'h': heroAt = mappoint::Pack(x, y, 0); aboard = c == 'h'; break;
          default: break;
        }
      }
    g->MarkMonsterGuardedCells();
    Hero& hero = g->heroes[HERO_ID];
    EXPECT_TRUE(hero.GiveToPlayer(0, heroAt, true));
    if (aboard) hero.heroFlags |= HERO_ABOARD;
    hero.movementLeft = movement;
    return hero;
  }

  void Search(Hero& hero, int mode = SEARCH_MODE_SCREEN, int toX = -1, int toY = -1) {
    uint32_t from = mappoint::Pack(hero.placement.x, hero.placement.y, 0);
    uint32_t to = toX < 0 ? NO_TARGET : mappoint::Pack(toX, toY, 0);
    pf.SearchFromHero(hero, from, to, WHOLE_ROUTE, (hero.heroFlags & HERO_ABOARD) != 0, mode, hero.movementLeft, false);
  }

  bool Reached(int x, int y, int layer) const {
    const PathNode* n = pf.NodeAt(x, y, 0, layer);
    return n && (n->flags & NODE_REACHED);
  }
  const PathNode& Node(int x, int y, int layer = 0) const { return *pf.NodeAt(x, y, 0, layer); }

  // The route to a cell read from the last search, first step first.
  std::vector<const PathNode*> RouteTo(Hero& hero, int x, int y, int limit = WHOLE_ROUTE) {
    hero.destX = x;
    hero.destY = y;
    hero.destLevel = 0;
    pf.BuildHeroRoute(hero, limit);
    return {pf.route.rbegin(), pf.route.rend()};
  }
  // The screen's route: the search run or resumed as the screen's flags say.
  std::vector<RouteStep> ScreenRouteTo(Hero& hero, int x, int y) {
    hero.destX = x;
    hero.destY = y;
    hero.destLevel = 0;
    return pf.BuildRoute(hero, WHOLE_ROUTE);
  }

  std::unique_ptr<Game> g;
  PathFinder pf;
};

uint32_t At(int x, int y) { return mappoint::Pack(x, y, 0); }

TEST_F(RouteSearch, AWalkerNeverReachesWaterAndAWaterWalkerOnlyPassesOverIt) {
  std::vector<std::string> rows = {
      "....~~~...",
      ".H..~~~...",
      "....~~~...",
  };
  Hero& walker = Map(rows);
  Search(walker);
  for (int x = 4; x <= 9; ++x)
    for (int layer : {0, 1}) EXPECT_FALSE(Reached(x, 1, layer)) << x << " layer " << layer;
  EXPECT_TRUE(RouteTo(walker, 8, 1).empty());

  for (bool artifact : {false, true}) {
    SCOPED_TRACE(artifact ? "artifact" : "spell");
    SetUp();
    Hero& hero = Map(rows);
    if (artifact) hero.worn[0] = Artifact{ARTIFACT_WATER_WALKING, -1};
    else hero.waterWalkLevel = 2;
    Search(hero);
    for (int x = 4; x <= 6; ++x) {
      EXPECT_FALSE(Reached(x, 1, 0)) << x;  // no move ends on water
      EXPECT_TRUE(Reached(x, 1, 1)) << x;
    }
    EXPECT_TRUE(RouteTo(hero, 5, 1).empty());
    std::vector<const PathNode*> route = RouteTo(hero, 8, 1);
    ASSERT_EQ(route.size(), 7u);
    for (size_t i = 0; i < route.size(); ++i) EXPECT_EQ(route[i]->Stoppable(), i < 2 || i > 4) << i;
    // Off the land 100, then across the water at the spell's price (level 3 with the artifact).
    int water = artifact ? 100 : 120;
    EXPECT_EQ(route.back()->cost, 3 * 100 + 3 * water + 100);
  }
}

TEST_F(RouteSearch, ABoatRouteEndsOnALandingCellAndCutsNoCorner) {
  Hero& hero = Map({
      "~~~~..",
      "~h.~..",
      "~.~~..",
      "~~~~~~",
      "LL.~..",
  });
  Search(hero);
  // Only a landing cell can be stepped onto from the boat; the route ends there, aboard.
  std::vector<const PathNode*> route = RouteTo(hero, 0, 4);
  ASSERT_FALSE(route.empty());
  EXPECT_EQ(route.back()->position, At(0, 4));
  EXPECT_TRUE(Node(0, 4).flags & NODE_BOAT);
  EXPECT_FALSE(Reached(2, 4, 0));  // beside the landing cell: not reached by landing
  EXPECT_FALSE(Reached(2, 1, 0));  // land next to the boat
  // (2, 2) lies between two land corners (2, 1) and (1, 2) of the boat's diagonal: the boat
  // gets there round the corner, never across it.
  ASSERT_TRUE(Reached(2, 2, 0));
  EXPECT_FALSE(mappoint::Equals(Node(2, 2).parent, At(1, 1)));
  // (3, 1) likewise: along the top row and down, not across the corner from (2, 0).
  ASSERT_TRUE(Reached(3, 1, 0));
  EXPECT_EQ(Node(3, 1).parent, At(3, 0));
}

TEST_F(RouteSearch, ANodeBesideAMonsterExpandsOnlyOntoTheMonster) {
  Hero& hero = Map({
      ".......",
      ".H.....",
      ".......",
      "....M..",
      ".......",
  });
  Search(hero);
  auto guarded = [&](uint32_t p) { return (g->map.Visibility(mappoint::X(p), mappoint::Y(p), 0) & 0x100) != 0; };
  ASSERT_TRUE(Reached(4, 3, 0));
  // The ring of cells beside the monster is reached from outside it only, and a hero in the
  // ring goes nowhere but onto the monster: the cell below the monster, reachable only through
  // the ring, is never reached.
  for (int y = 2; y <= 4; ++y)
    for (int x = 3; x <= 5; ++x) {
      if (x == 4 && y == 3) continue;
      if (x == 4 && y == 4) {
        EXPECT_FALSE(Reached(x, y, 0));
        continue;
      }
      ASSERT_TRUE(Reached(x, y, 0)) << x << "," << y;
      EXPECT_FALSE(guarded(Node(x, y).parent)) << x << "," << y;
    }
  EXPECT_TRUE(guarded(Node(4, 3).parent));
  std::vector<const PathNode*> attack = RouteTo(hero, 4, 3);
  ASSERT_GE(attack.size(), 2u);
  EXPECT_TRUE(guarded(attack[attack.size() - 2]->position));
  EXPECT_TRUE(Reached(6, 4, 0));  // round the ring
}

TEST_F(RouteSearch, AStepBeyondTheDaysMovementStartsANewDayWithTheFullAllowance) {
  Hero& hero = Map({"H...."}, 150);
  int land = hero.GetMovementPoints(false);
  ASSERT_GT(land, 200);
  Search(hero);
  EXPECT_EQ(Node(1, 0).movementLeft, 50);
  EXPECT_EQ(Node(2, 0).cost, 200);
  EXPECT_EQ(Node(2, 0).movementLeft, land);  // not the allowance less the step
  EXPECT_EQ(Node(3, 0).movementLeft, land - 100);
  // The route display marks the steps beyond today's movement.
  std::vector<const PathNode*> route = RouteTo(hero, 4, 0);
  ASSERT_EQ(route.size(), 4u);
  EXPECT_EQ(route[0]->movementLeft, 50);
  EXPECT_EQ(route[1]->movementLeft, land);
}

TEST_F(RouteSearch, EntrancesClosedAboveAreNeitherEnteredFromTheNorthNorLeftTowardsIt) {
  struct Case {
    char entrance;
    bool openAbove;
  } cases[] = {{'T', false}, {'G', true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entrance);
    SetUp();
    Hero& hero = Map({
        "...",
        std::string(".") + c.entrance + ".",
        "...",
    });
    // Start above the entrance: the entrance is reached from its row or from below, or from
    // the north when it is open above.
    g->RemoveFromMap(hero.placement);
    hero.placement.x = 1;
    hero.placement.y = 0;
    g->PlaceOnMap(hero.placement, 34, HERO_ID);
    Search(hero);
    ASSERT_TRUE(Reached(1, 1, 0));
    EXPECT_EQ(mappoint::Y(Node(1, 1).parent) == 0, c.openAbove);
  }
  // Leaving a town northwards: the hero standing on the entrance reaches the row above only
  // round the town.
  SetUp();
  Hero& hero = Map({
      "#.#",
      "#T#",
      "#.#",
  });
  g->RemoveFromMap(hero.placement);
  hero.placement.x = hero.placement.y = 1;
  g->PlaceOnMap(hero.placement, 34, HERO_ID);
  Search(hero);
  EXPECT_TRUE(Reached(1, 2, 0));
  EXPECT_FALSE(Reached(1, 0, 0));
}

TEST_F(RouteSearch, UnexploredAndBlockedCellsAreOnlyFlownOver) {
  for (char hidden : {'?', 'X'}) {
    SCOPED_TRACE(hidden);
    SetUp();
    std::vector<std::string> rows = {std::string("H.") + hidden + ".."};
    Hero& walker = Map(rows);
    Search(walker);
    EXPECT_FALSE(Reached(2, 0, 0) || Reached(2, 0, 1));
    EXPECT_FALSE(Reached(3, 0, 0));

    SetUp();
    Hero& flyer = Map(rows);
    flyer.flyLevel = 0;
    Search(flyer);
    EXPECT_FALSE(Reached(2, 0, 0));
    EXPECT_TRUE(Reached(2, 0, 1));
    EXPECT_TRUE(Reached(3, 0, 0));
    EXPECT_TRUE(RouteTo(flyer, 2, 0).empty());
    EXPECT_EQ(RouteTo(flyer, 4, 0).size(), 4u);
  }
}

TEST_F(RouteSearch, RoutesAreReadBackDestinationFirstWithinTheMovementLimit) {
  Hero& hero = Map({
      "H..",
      "##.",
      "##.",
  }, 250);
  hero.destX = 2;
  hero.destY = 2;
  Search(hero, SEARCH_MODE_SCREEN, 2, 2);
  // East, south-east, south: 100, then 141 with 150 left, then a new day.
  ASSERT_EQ(pf.BuildHeroRoute(hero, WHOLE_ROUTE), 3);
  std::vector<uint32_t> cells;
  std::vector<int> directions, costs;
  for (const PathNode* n : pf.route) {
    cells.push_back(n->position);
    directions.push_back(n->Direction());
    costs.push_back(n->cost);
  }
  EXPECT_EQ(cells, (std::vector<uint32_t>{At(2, 2), At(2, 1), At(1, 0)}));
  EXPECT_EQ(directions, (std::vector<int>{4, 3, 2}));
  EXPECT_EQ(costs, (std::vector<int>{341, 241, 100}));
  EXPECT_EQ(pf.BuildHeroRoute(hero, 250), 2);
  EXPECT_EQ(pf.route.front()->position, At(2, 1));
  std::vector<RouteStep> steps = pf.BuildRoute(hero, WHOLE_ROUTE);
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps.front().position, At(1, 0));
  EXPECT_EQ(steps.back().direction, 4);
  // Nowhere to go: no destination, the hero's own cell, an unreachable cell.
  hero.destX = -1;
  EXPECT_EQ(pf.BuildHeroRoute(hero, WHOLE_ROUTE), 0);
  hero.destX = 0;
  EXPECT_EQ(pf.BuildHeroRoute(hero, WHOLE_ROUTE), 0);
  hero.destX = 0;
  hero.destY = 2;
  EXPECT_EQ(pf.BuildHeroRoute(hero, WHOLE_ROUTE), 0);
  EXPECT_TRUE(pf.route.empty());
}

TEST_F(RouteSearch, TheScreenResumesASearchUntilItIsCompleteAndStartsAfreshWhenStale) {
  AdvManager adv;
  advManager = &adv;
  std::vector<std::string> rows(20, std::string(20, '.'));
  rows[10][10] = 'H';
  rows[19][19] = '#';
  Hero& hero = Map(rows);
  // A near destination stops the search early: valid, not complete.
  ASSERT_EQ(ScreenRouteTo(hero, 11, 10).size(), 1u);
  EXPECT_TRUE(adv.routeSearchValid);
  EXPECT_FALSE(adv.routeSearchComplete);
  EXPECT_FALSE(Reached(0, 0, 0));
  int64_t early = pf.settledCount;
  // A far one resumes it.
  ASSERT_EQ(ScreenRouteTo(hero, 0, 0).size(), 10u);
  EXPECT_GT(pf.settledCount, early);
  int64_t resumed = pf.settledCount;
  EXPECT_TRUE(ScreenRouteTo(hero, 19, 19).empty());  // rock: the search runs to its end
  EXPECT_TRUE(adv.routeSearchComplete);
  // Complete: another destination needs no search.
  int64_t complete = pf.settledCount;
  EXPECT_EQ(ScreenRouteTo(hero, 0, 19).size(), 10u);
  EXPECT_EQ(pf.settledCount, complete);
  EXPECT_GE(complete, resumed);
  // Stale: a fresh search.
  adv.InvalidateRouteSearch();
  EXPECT_EQ(ScreenRouteTo(hero, 11, 10).size(), 1u);
  EXPECT_LE(pf.settledCount, early);
  EXPECT_FALSE(adv.routeSearchComplete);
  // The hero is back on its cell after every search.
  EXPECT_EQ(g->map.Cell(10, 10, 0).objectClass, 34);
}

TEST_F(RouteSearch, ALargeOpenMapKeepsTheBestCandidatesWhenTheOpenListOutgrowsFiveHundred) {
  // With at most 500 entries and the best one thrown away when full, the frontier of an open
  // 144 x 144 map loses the nodes that would be taken next, and the corner gets a worse route
  // or none. The open list keeps every candidate: the route is the 72 diagonal steps.
  std::vector<std::string> rows(144, std::string(144, '.'));
  rows[72][72] = 'H';
  Hero& hero = Map(rows, 1500);
  Search(hero);
  EXPECT_GT(pf.peakOpenEntries, static_cast<size_t>(OPEN_LIST_SOFT_LIMIT));
  EXPECT_EQ(pf.reachedStoppable.size(), 144u * 144u);
  std::vector<const PathNode*> route = RouteTo(hero, 0, 0);
  ASSERT_EQ(route.size(), 72u);
  for (const PathNode* n : route) EXPECT_EQ(n->Direction(), 7);
}

TEST_F(RouteSearch, TheComputersFullSearchTakesABoatAndLandsAtTheEndOfTheDay) {
  g->players[0].isHuman = 0;
  Hero& hero = Map({
      ".H.~~~~~~.",
      "..b~~~~~L.",
      "...~~~~~..",
  });
  hero.inBook.fill(0);  // no spell to fly, jump or summon a boat
  hero.spellPoints = 0;
  Search(hero, SEARCH_MODE_SCREEN);
  EXPECT_FALSE(Reached(9, 1, 0));  // the screen's search ends at the boat
  Search(hero, SEARCH_MODE_FULL);
  ASSERT_TRUE(Reached(9, 1, 0));
  const PathNode& landing = Node(8, 1);
  EXPECT_FALSE(landing.flags & NODE_BOAT);
  EXPECT_EQ(landing.movementLeft, hero.GetMovementPoints(false));
  EXPECT_TRUE(Node(2, 1).flags & NODE_BOAT);  // boarded
}

// The computer's search without spells (mode 5) boards the boat and weighs what it meets as
// the full search does, but never counts on the flight the hero could cast.
TEST_F(RouteSearch, TheSearchWithoutSpellsTakesTheBoatButNeverFlies) {
  constexpr int FLY = 6;
  g->players[0].isHuman = 0;
  Hero& hero = Map({
      ".H.~~~~~~.",
      "..b~~~~~L.",
      "...~~~~~..",
  });
  hero.inBook.fill(0);
  hero.inBook[FLY] = 1;
  hero.spellPoints = 200;
  hero.flyLevel = hero.waterWalkLevel = -1;
  auto anyFlying = [&] {
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 10; ++x)
        for (int layer : {0, 1})
          if (Reached(x, y, layer) && (Node(x, y, layer).flags & NODE_FLYING)) return true;
    return false;
  };
  Search(hero, SEARCH_MODE_FULL);
  EXPECT_TRUE(anyFlying()) << "the full search counts on the flight";

  Search(hero, SEARCH_MODE_NO_SPELLS);
  EXPECT_FALSE(anyFlying());
  ASSERT_TRUE(Reached(9, 1, 0)) << "across the water by the boat";
  EXPECT_TRUE(Node(2, 1).flags & NODE_BOAT);
  EXPECT_FALSE(Node(8, 1).flags & NODE_BOAT) << "landed at the end of the day";
}

// The generated route map started, explored by player 0 (whose hero is hero 3).
std::unique_ptr<Game> StartRoutesMap() {
  MapTestFolder::Get();
  auto g = std::make_unique<Game>();
  std::string error;
  EXPECT_TRUE(StartMapGame(*g, "t-routes.y7m", 1, &error)) << error;
  g->RevealWholeMap(0);
  return g;
}

TEST(RoutesTestMap, TheGeneratedGroundGivesTheRoutesItIsMadeFor) {
  using namespace datagen::routesmap;
  auto g = StartRoutesMap();
  Hero& hero = g->heroes[3];
  ASSERT_EQ(hero.owner, 0);
  ASSERT_EQ(At(hero.placement.x, hero.placement.y), At(HERO_X, HERO_Y));
  PathFinder pf;
  auto reached = [&](int x, int y) { return (pf.NodeAt(x, y, 0, 0)->flags & NODE_REACHED) != 0; };
  auto search = [&](bool aboard) {
    pf.SearchFromHero(hero, At(hero.placement.x, hero.placement.y), NO_TARGET, WHOLE_ROUTE, aboard, SEARCH_MODE_SCREEN,
                      1500, false);
  };
  search(false);
  // Each terrain and road costs its own price.
  int level = GetHeroMoveLevels(hero).pathfinding;
  for (int t = 0; t < 8; ++t) {
    if (t == hero.army.GetNativeTerrain()) continue;
    EXPECT_EQ(GetHeroStepCost(hero, 4, At(TERRAIN_LEFT + 2 * t, TERRAIN_TOP), 1000), TerrainMoveCost[t][level]) << t;
  }
  for (int r = 1; r <= 3; ++r)
    EXPECT_EQ(GetHeroStepCost(hero, 2, At(ROAD_LEFT + 6 * r - 5, ROAD_ROW), 1000), TerrainMoveCost[RoadCostRow[r]][level]);
  EXPECT_FALSE(reached(20, TERRAIN_TOP + 1));  // rock
  // The boat is reached, the water beyond it is not.
  EXPECT_TRUE(reached(BOAT_X, BOAT_Y));
  EXPECT_FALSE(reached(BOAT_X + 1, BOAT_Y));
  // The monster is attacked from the ring of cells it guards.
  ASSERT_TRUE(reached(MONSTER_X, MONSTER_Y));
  uint32_t attacker = pf.NodeAt(MONSTER_X, MONSTER_Y, 0, 0)->parent;
  EXPECT_TRUE(g->map.Visibility(mappoint::X(attacker), mappoint::Y(attacker), 0) & 0x100);
  // The town and the mine are entered from their own row or from below.
  for (auto [x, y] : {std::pair{TOWN_ENTRANCE_X, TOWN_ENTRANCE_Y}, std::pair{MINE_X, MINE_Y}}) {
    ASSERT_TRUE(reached(x, y)) << x;
    EXPECT_GE(mappoint::Y(pf.NodeAt(x, y, 0, 0)->parent), y) << x;
  }
  // Aboard the boat the hero reaches the landing places and stays aboard there.
  g->RemoveFromMap(hero.placement);
  hero.placement.x = BOAT_X;
  hero.placement.y = BOAT_Y;
  hero.heroFlags |= HERO_ABOARD;
  search(true);
  for (auto [x, y] : LANDINGS) {
    ASSERT_TRUE(reached(x, y)) << x;
    EXPECT_TRUE(pf.NodeAt(x, y, 0, 0)->flags & NODE_BOAT);
  }
  EXPECT_FALSE(reached(8, 13));   // behind the west landing
  EXPECT_FALSE(reached(9, 12));   // the shore beside it
  EXPECT_TRUE(reached(LAKE_RIGHT - 1, LAKE_BOTTOM - 1));
  game = nullptr;
}

}  // namespace

namespace {

// A finder kept from search to search clears only what its last searches reached; whatever
// ran before (a wider search, a narrower window, spells that passed over cells), each search
// leaves the grid as a fresh finder's would.
TEST_F(RouteSearch, AKeptFinderFindsWhatAFreshOneFinds) {
  Hero& hero = Map({"...........",
                    "..~~~~.....",
                    "..~~~~..M..",
                    ".....H.....",
                    "....###....",
                    "...........",
                    ",,,,,,,,,,,"},
                   1200);
  hero.waterWalkLevel = 1;  // passes over the water in layer 1
  struct Case {
    int mode, limit;
    int window[4];  // x0, y0, x1, y1
  };
  const Case cases[] = {
      {SEARCH_MODE_SCREEN, WHOLE_ROUTE, {0, 0, 11, 11}},
      {1, 500, {3, 1, 8, 6}},
      {3, 300, {0, 0, 11, 11}},
      {SEARCH_MODE_FULL, WHOLE_ROUTE, {2, 0, 11, 5}},
      {SEARCH_MODE_SCREEN, WHOLE_ROUTE, {0, 0, 11, 11}},
  };
  const uint32_t from = At(hero.placement.x, hero.placement.y);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", window from " << c.window[0] << "," << c.window[1]);
    PathFinder fresh;
    fresh.AllocateGrids();
    for (PathFinder* f : {&pf, &fresh}) {
      if (f == &pf && pf.NodeAt(0, 0, 0, 0) == nullptr) pf.AllocateGrids();
      f->windowX0 = c.window[0], f->windowY0 = c.window[1], f->windowX1 = c.window[2], f->windowY1 = c.window[3];
      f->SearchFromHero(hero, from, NO_TARGET, c.limit, false, c.mode, hero.movementLeft, false);
    }
    EXPECT_EQ(pf.reachedStoppable.size(), fresh.reachedStoppable.size());
    for (int layer = 0; layer < 2; ++layer)
      for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x) {
          const PathNode& kept = *pf.NodeAt(x, y, 0, layer);
          const PathNode& made = *fresh.NodeAt(x, y, 0, layer);
          ASSERT_EQ(kept.flags, made.flags) << x << "," << y << " layer " << layer;
          EXPECT_EQ(kept.cost, made.cost) << x << "," << y << " layer " << layer;
          EXPECT_EQ(kept.parent, made.parent) << x << "," << y << " layer " << layer;
        }
  }
}

}  // namespace

namespace {

// Every slot of the grid after a search, both layers, as one number: the node's flags, links,
// costs, worths and movement, and the order in which the stoppable cells were first reached.
uint32_t GridDigest(const PathFinder& pf, int size, int levels) {
  std::vector<int32_t> words;
  for (int level = 0; level < levels; ++level)
    for (int layer = 0; layer < 2; ++layer)
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
          const PathNode& n = *pf.NodeAt(x, y, level, layer);
          if (!(n.flags & NODE_REACHED)) continue;
          for (uint32_t word : {n.position, n.flags, n.parent, n.target})
            words.push_back(static_cast<int32_t>(word));
          for (int32_t word : {n.value, n.cellValue, n.cost, n.weightedCost, n.movementLeft}) words.push_back(word);
        }
  for (const PathNode* n : pf.reachedStoppable) words.push_back(static_cast<int32_t>(n->position));
  return Crc32OfBuffer(words.data(), words.size() * sizeof(int32_t));
}

// The searches' grids pinned as they stand: a faster search must find the very same nodes,
// links and costs, in every mode, on ground with roads, swamp, water, boats, guards, towns,
// garrisons, rock and unexplored cells, for a walker, a water walker and a flyer.
TEST_F(RouteSearch, EverySearchLeavesTheGridItAlwaysLeft) {
  const std::vector<std::string> ground = {
      "....,,,,......~~~~..",
      "..X.,,,,..M...~~b~..",
      "..X....H......~~~~..",
      "..XXX...........L...",
      "......###....G......",
      ",,,,..#?#...........",
      ",,,,..###.....T.....",
      "..........??.....,,,",
      "....M.....??.....,,,",
      "...................."};
  struct Case {
    const char* what;
    int mode, limit, movement;
    int ability;  // 0 none, 1 water walking, 2 flying
    uint32_t digest;
  };
  const Case cases[] = {
      {"screen", SEARCH_MODE_SCREEN, WHOLE_ROUTE, 1500, 0, 0x4a67c654u},
      {"screen, a day's walk", SEARCH_MODE_SCREEN, 1500, 700, 0, 0xf681c5dfu},
      {"screen, water walker", SEARCH_MODE_SCREEN, WHOLE_ROUTE, 1500, 1, 0x48443981u},
      {"screen, flyer", SEARCH_MODE_SCREEN, WHOLE_ROUTE, 1500, 2, 0x91591656u},
      {"mode 1", 1, 2400, 1500, 0, 0x4a67c654u},
      {"mode 3", 3, 3000, 1500, 0, 0x81a22f38u},
      {"full", SEARCH_MODE_FULL, WHOLE_ROUTE, 1500, 0, 0xc7e754cdu},
      {"full, flyer", SEARCH_MODE_FULL, WHOLE_ROUTE, 900, 2, 0x4057cd34u},
      {"without spells", SEARCH_MODE_NO_SPELLS, WHOLE_ROUTE, 1500, 1, 0xfd2effd0u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Hero& hero = Map(ground, c.movement);
    hero.waterWalkLevel = c.ability == 1 ? 2 : -1;
    hero.flyLevel = c.ability == 2 ? 1 : -1;
    pf.SearchFromHero(hero, At(hero.placement.x, hero.placement.y), NO_TARGET, c.limit, false, c.mode,
                      hero.movementLeft, false);
    EXPECT_EQ(GridDigest(pf, g->map.size, 1), c.digest) << std::hex << GridDigest(pf, g->map.size, 1);
  }
}

// A search stopped at a near destination keeps its open list in cost order; resumed with cell
// worths (all nought, so the same keys) its open list passes to the heap half way. The grid
// ends as a whole search's without worths leaves it: the order of equal keys is kept across.
TEST_F(RouteSearch, ASearchResumedWithWorthsFinishesAsAWholeSearch) {
  const std::vector<std::string> ground = {"....,,,,......~~~~..", "..X.,,,,..M...~~b~..", "..X....H......~~~~..",
                                           "..XXX...........L...", "......###....G......", ",,,,..#?#...........",
                                           ",,,,..###.....T.....", "..........??.....,,,", "....M.....??.....,,,",
                                           "...................."};
  Hero& hero = Map(ground, 1500);
  const uint32_t from = At(hero.placement.x, hero.placement.y);
  pf.SearchFromHero(hero, from, NO_TARGET, WHOLE_ROUTE, false, SEARCH_MODE_SCREEN, hero.movementLeft, false);
  const uint32_t whole = GridDigest(pf, g->map.size, 1);

  pf.SearchFromHero(hero, from, At(9, 2), WHOLE_ROUTE, false, SEARCH_MODE_SCREEN, hero.movementLeft, false);
  ASSERT_TRUE(Node(9, 2).flags & NODE_SETTLED);
  ASSERT_FALSE(Reached(0, 9, 0)) << "the first part stops short of the far corner";
  const std::vector<int32_t> nought(g->map.cells.size(), 0);
  pf.cellValues = nought.data();
  pf.SearchFromHero(hero, from, NO_TARGET, WHOLE_ROUTE, false, SEARCH_MODE_SCREEN, hero.movementLeft, true);
  pf.cellValues = nullptr;
  EXPECT_EQ(GridDigest(pf, g->map.size, 1), whole);
}

// The same on the generated route map, whose ground has every terrain, the roads, a lake with
// its landings, a town, a mine and a monster: from the hero's cell and from aboard the boat.
TEST(RoutesTestMap, EverySearchLeavesTheGridItAlwaysLeft) {
  using namespace datagen::routesmap;
  auto g = StartRoutesMap();
  Hero& hero = g->heroes[3];
  struct Case {
    int mode;
    bool aboard;
    uint32_t digest;
  };
  const Case cases[] = {{SEARCH_MODE_SCREEN, false, 0xc9c4102au}, {3, false, 0xc9c4102au}, {SEARCH_MODE_FULL, false, 0xd271fd4cu},
                        {SEARCH_MODE_SCREEN, true, 0xa726f01du},  {SEARCH_MODE_FULL, true, 0x345b0267u}};
  PathFinder pf;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.aboard ? " aboard" : ""));
    if (c.aboard && !(hero.heroFlags & HERO_ABOARD)) {
      g->RemoveFromMap(hero.placement);
      hero.placement.x = BOAT_X;
      hero.placement.y = BOAT_Y;
      hero.heroFlags |= HERO_ABOARD;
    }
    pf.SearchFromHero(hero, At(hero.placement.x, hero.placement.y), NO_TARGET, WHOLE_ROUTE, c.aboard, c.mode, 1500,
                      false);
    EXPECT_EQ(GridDigest(pf, g->map.size, g->map.Levels()), c.digest)
        << std::hex << GridDigest(pf, g->map.size, g->map.Levels());
  }
  game = nullptr;
}

}  // namespace

namespace {

// The least cost of a route: on plain ground every step costs at least 100, on a map with a
// road at least the road's price; every node a search below the full mode reaches costs at
// least that much a step from the start. A costless shortcut (a teleporter, a gate town, a
// two-level gate) leaves no bound; another level is out of reach without one.
TEST_F(RouteSearch, NoRouteCostsLessThanItsFloor) {
  const std::vector<std::string> ground = {"..........", "..,,,,....", "..,H,,..M.", "..........", "...###....",
                                           "..........", "~~~~......", "~~b~..L...", "~~~~......", ".........."};
  struct Case {
    const char* what;
    int road;  // the road laid along row 3, 0 none
    int shortcut;  // 0 none, 1 a teleporter, 2 a gate town, 3 a two-level gate
    int leastStep;
  };
  const Case cases[] = {{"plain", 0, 0, 100}, {"a road of the first kind", 1, 0, 75}, {"the best road", 3, 0, 50},
                        {"a teleporter", 0, 1, 0}, {"a gate town", 0, 2, 0}, {"a two-level gate", 3, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Hero& hero = Map(ground, 1500);
    for (int x = 0; x < 10 && c.road; ++x) g->map.Cell(x, 3, 0).road = static_cast<uint8_t>(c.road);
    if (c.shortcut == 1) g->teleporterLists[0] = {static_cast<int32_t>(At(9, 9)), static_cast<int32_t>(At(0, 9))};
    if (c.shortcut == 2) g->towns.emplace_back().townType = 3;
    if (c.shortcut == 3) g->map.Cell(9, 0, 0).objectClass = 103;
    const RouteFloor floor = GetRouteFloor();
    EXPECT_EQ(floor.leastStep, c.leastStep);
    const uint32_t start = At(hero.placement.x, hero.placement.y);
    EXPECT_EQ(floor.Between(start, mappoint::Pack(3, 2, 1)), c.leastStep ? INT64_MAX : 0);
    for (int mode : {SEARCH_MODE_SCREEN, 1, 3}) {
      pf.SearchFromHero(hero, start, NO_TARGET, WHOLE_ROUTE, false, mode, hero.movementLeft, false);
      for (int layer = 0; layer < 2; ++layer)
        for (int y = 0; y < 10; ++y)
          for (int x = 0; x < 10; ++x) {
            const PathNode& n = Node(x, y, layer);
            if (n.flags & NODE_REACHED) { EXPECT_GE(n.cost, floor.Between(start, At(x, y))) << x << "," << y << " mode " << mode; }
          }
    }
  }
}

}  // namespace

namespace {

// The reached cells kept for a hero: the same cells a fresh search finds, found again after
// anything changed within the search's reach (or the hero's movement, or what his owner
// explored), kept after a change beyond it or in what only other players explored, and never
// kept on a map whose teleporter leaves the search unbounded.
TEST_F(RouteSearch, ReachedCellsAreKeptUntilTheGroundWithinReachChanges) {
  const std::vector<std::string> ground(20, std::string(20, '.'));
  struct Case {
    const char* what;
    int changeX, changeY;  // the cell made blocked after the first answer; -1 none
    bool flies;            // the hero flies after the first answer
    bool teleporter;
    bool searchesAgain;
    int explorersBeside = -1;  // the players' explored bits of the cell beside the hero afterwards; -1 as they were
  };
  const Case cases[] = {{"nothing changed", -1, -1, false, false, false},
                        {"a cell blocked beside the hero", 4, 3, false, false, true},
                        {"a cell blocked at the edge of reach", 8, 8, false, false, true},
                        {"a cell blocked far away", 15, 15, false, false, false},
                        {"the hero flies", -1, -1, true, false, true},
                        {"a teleporter on the map", -1, -1, false, true, true},
                        {"another player explores beside the hero", -1, -1, false, false, false, 0x3},
                        {"the cell beside the hero unexplored by his owner", -1, -1, false, false, true, 0x2}};
  constexpr int LIMIT = 300;  // reach: 3 cells, and 2 beyond
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Hero& hero = Map(ground, 1500);
    g->RemoveFromMap(hero.placement);
    hero.placement.x = hero.placement.y = 3;
    g->PlaceOnMap(hero.placement, 34, hero.id);
    if (c.teleporter) g->teleporterLists[0] = {static_cast<int32_t>(At(19, 19)), static_cast<int32_t>(At(19, 0))};
    auto fresh = [&] {
      PathFinder other;
      other.SearchFromHero(hero, At(3, 3), NO_TARGET, LIMIT, false, 3, 1500, false);
      std::vector<uint32_t> cells;
      for (const PathNode* n : other.reachedStoppable) cells.push_back(n->position);
      return cells;
    };
    EXPECT_EQ(pf.ReachedCellsKept(hero, LIMIT, 1500, 3, GetRouteFloor()), fresh());
    if (c.changeX >= 0) g->map.Cell(c.changeX, c.changeY, 0).flags |= CELL_BLOCKED;
    if (c.flies) hero.flyLevel = 1;
    if (c.explorersBeside >= 0) g->map.Visibility(4, 3, 0) = static_cast<uint16_t>(c.explorersBeside);
    // Another search in between: a kept answer leaves its grid as it was.
    pf.SearchFromHero(hero, At(3, 3), NO_TARGET, 100, false, SEARCH_MODE_SCREEN, 1500, false);
    const size_t between = pf.reachedStoppable.size();
    EXPECT_EQ(pf.ReachedCellsKept(hero, LIMIT, 1500, 3, GetRouteFloor()), fresh());
    EXPECT_EQ(pf.reachedStoppable.size() != between, c.searchesAgain);
  }
}

// The kept search of a higher cost limit answers a lower one with the cells a fresh search of
// the lower limit reaches, for as long as the ground within the lower one's reach stays; a
// change beyond that reach (but within the higher one's) leaves the lower answer kept and
// makes the higher one search again.
TEST_F(RouteSearch, AKeptSearchAnswersALowerCostLimit) {
  Hero& hero = Map(std::vector<std::string>(24, std::string(24, '.')), 1500);
  g->RemoveFromMap(hero.placement);
  hero.placement.x = hero.placement.y = 3;
  g->PlaceOnMap(hero.placement, 34, hero.id);
  constexpr int LOW = 300, HIGH = 800;  // reaches: 3 and 8 cells, and 2 beyond each
  auto fresh = [&](int limit) {
    PathFinder other;
    other.SearchFromHero(hero, At(3, 3), NO_TARGET, limit, false, 3, 1500, false);
    std::vector<uint32_t> cells;
    for (const PathNode* n : other.reachedStoppable) cells.push_back(n->position);
    std::sort(cells.begin(), cells.end());
    return cells;
  };
  // The answer as a set of cells, and whether it took a search.
  auto kept = [&](int limit) {
    pf.SearchFromHero(hero, At(3, 3), NO_TARGET, 100, false, SEARCH_MODE_SCREEN, 1500, false);
    const size_t between = pf.reachedStoppable.size();
    std::vector<uint32_t> cells = pf.ReachedCellsKept(hero, limit, 1500, 3, GetRouteFloor());
    std::sort(cells.begin(), cells.end());
    return std::make_pair(cells, pf.reachedStoppable.size() != between);
  };
  EXPECT_EQ(kept(HIGH), std::make_pair(fresh(HIGH), true));
  EXPECT_EQ(kept(LOW), std::make_pair(fresh(LOW), false));
  g->map.Cell(9, 9, 0).flags |= CELL_BLOCKED;
  EXPECT_EQ(kept(LOW), std::make_pair(fresh(LOW), false));
  EXPECT_EQ(kept(HIGH), std::make_pair(fresh(HIGH), true));
  g->map.Cell(4, 4, 0).flags |= CELL_BLOCKED;
  EXPECT_EQ(kept(LOW), std::make_pair(fresh(LOW), true));
  EXPECT_EQ(kept(HIGH), std::make_pair(fresh(HIGH), false));
}

}  // namespace

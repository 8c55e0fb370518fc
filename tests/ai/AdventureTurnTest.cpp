// A computer player's adventure turn on a small grass map: which hero moves next, how far his
// goal search looks, when he waits in town, which targets he collects and which he walks to,
// how goals are scored, and the map statistics the skill worths read.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "ComputerHeroFixture.h"
#include "adventure/actions/PathFinder.h"
#include "ai/AdventureAI.h"
#include "ai/SkillWorth.h"
#include "engine/core/Random.h"
#include "world/tables/BuildingTables.h"

namespace {

constexpr int GOLD_PILE_CLASS = 10;  // a claimable object the valuation weighs at 5000

// The goal the collection holds for a cell, or null.
const AiGoalEntry* GoalAt(const std::vector<AiGoalEntry>& goals, uint32_t position) {
  for (const AiGoalEntry& e : goals)
    if (e.position == position) return &e;
  return nullptr;
}

class AdventureTurnTest : public ComputerHeroTest {
 protected:
  void SetUp() override {
    ComputerHeroTest::SetUp();
    finder = std::make_unique<PathFinder>();
    pathFinder = finder.get();
    std::fill(g->map.visibility.begin(), g->map.visibility.end(), static_cast<uint16_t>(1u << AI));
    PlaceHero(*hero, 2, 2);
  }
  void TearDown() override {
    pathFinder = nullptr;
    finder.reset();
    ComputerHeroTest::TearDown();
  }
  Hero& AddHero(int id, int x, int y) {
    Hero& h = g->heroes[id];
    h.owner = AI;
    h.army = hero->army;
    h.movementLeft = h.maxMovement = 1500;
    Ai().heroIds[static_cast<size_t>(Ai().heroCount++)] = id;
    PlaceHero(h, x, y);
    return h;
  }
  void PlaceHero(Hero& h, int x, int y) {
    h.placement.x = static_cast<int16_t>(x);
    h.placement.y = static_cast<int16_t>(y);
    h.placement.level = 0;
    h.destX = h.destY = -1;
  }
  void Object(int x, int y, int cls) {
    MapCell& c = g->map.Cell(x, y, 0);
    c.flags = CELL_PASSABLE | CELL_ENTRANCE;
    c.objectClass = cls;
    c.data = 0;
    c.subtype = 0;
  }
  Town& AddTown(int x, int y) {
    Town t;
    t.Init();
    t.townId = static_cast<uint8_t>(g->towns.size());
    t.townOwner = AI;
    t.townX = static_cast<uint8_t>(x);
    t.townY = static_cast<uint8_t>(y);
    t.allowed = buildingTables.typeBuildings[0];
    g->towns.push_back(t);
    Ai().townIds[static_cast<size_t>(Ai().townCount++)] = t.townId;
    MapCell& c = g->map.Cell(x, y, 0);
    c.flags = CELL_PASSABLE | CELL_ENTRANCE;
    c.objectClass = 98;
    return g->towns.back();
  }
  static void SetSkills(Hero& h, int a, int d, int p, int k) { h.primary = {int8_t(a), int8_t(d), int8_t(p), int8_t(k)}; }

  std::unique_ptr<PathFinder> finder;
};

TEST_F(AdventureTurnTest, HeroesWithoutPatrolAndWeakerOnesMoveFirst) {
  Hero& b = AddHero(4, 10, 10);
  Hero& c = AddHero(5, 12, 12);
  SetSkills(*hero, 3, 3, 3, 3);
  SetSkills(b, 1, 1, 1, 1);
  SetSkills(c, 0, 0, 0, 0);  // the smallest sum (power and knowledge count at least 1)
  c.patrolX = 12;
  c.patrolY = 12;
  c.patrolRadius = 3;
  bool onlyOne = true;
  EXPECT_EQ(AdventureAI::ChooseNextHero(AI, onlyOne), &b);  // c's smaller sum does not beat his patrol
  EXPECT_FALSE(onlyOne);
  b.movementLeft = 0;
  EXPECT_EQ(AdventureAI::ChooseNextHero(AI, onlyOne), hero);
  hero->asleep = 1;
  EXPECT_EQ(AdventureAI::ChooseNextHero(AI, onlyOne), &c);
  EXPECT_TRUE(onlyOne);
  c.patrolX = 255;
  b.movementLeft = 100;
  SetSkills(c, 1, 1, 1, 1);
  EXPECT_EQ(AdventureAI::ChooseNextHero(AI, onlyOne), &b) << "equal sums: the earlier hero in the list";
}

TEST_F(AdventureTurnTest, AGarrisonHeroComesOutOnlyBelowEightHeroes) {
  hero->movementLeft = 0;
  Town& town = AddTown(15, 15);
  Hero& guard = g->heroes[9];
  guard.owner = AI;
  guard.army = hero->army;
  guard.movementLeft = 800;
  town.garrisonHero = 9;
  for (int heroes : {8, 7}) {
    Ai().heroCount = static_cast<int8_t>(heroes);
    for (int i = 1; i < heroes; ++i) {
      Ai().heroIds[static_cast<size_t>(i)] = 20 + i;  // heroes who cannot move
      g->heroes[20 + i].owner = AI;
      g->heroes[20 + i].movementLeft = 0;
    }
    bool onlyOne = true;
    Hero* out = AdventureAI::ChooseNextHero(AI, onlyOne);
    if (heroes == 8) {
      EXPECT_EQ(out, nullptr);
      EXPECT_EQ(town.garrisonHero, 9);
    } else {
      EXPECT_EQ(out, &guard);
      EXPECT_EQ(town.garrisonHero, -1);
      EXPECT_EQ(town.visitingHero, 9);
    }
    EXPECT_FALSE(onlyOne);
  }
}

// A hero held yesterday to an enemy he had to attack (a town to defend) weighs his goals
// afresh today: the turn start wakes every hero, in the field and in a garrison, and lets go
// of that hold, while the goal itself is still remembered.
TEST_F(AdventureTurnTest, TheTurnStartWakesEveryHeroAndLetsGoOfTheGoalHeHadToAttack) {
  Town& town = AddTown(15, 15);
  Hero& guard = g->heroes[9];
  guard.owner = AI;
  guard.army = hero->army;
  town.garrisonHero = 9;
  hero->destX = hero->destY = 9;
  hero->destLevel = 0;
  for (Hero* h : {hero, &guard}) h->asleep = h->routeMark = 1;

  AIPlayerPlan& plan = aiPlayerPlans[AI];
  plan.player = AI;
  plan.StartTurn();
  for (const Hero* h : {hero, &guard}) {
    EXPECT_EQ(h->asleep, 0) << "hero " << h->id;
    EXPECT_EQ(h->routeMark, 0) << "hero " << h->id;
  }
  EXPECT_EQ(hero->destX, 9) << "the goal is remembered, only not held to";

  // Scored again, the remembered goal no longer has to be attacked at once.
  std::vector<int32_t> valueMap(g->map.cells.size(), 0);
  valueMap[static_cast<size_t>(g->map.CellIndex(9, 9, 0))] = 1000;
  PathNode node;
  node.position = mappoint::Pack(9, 9, 0);
  node.parent = mappoint::Pack(8, 9, 0);
  node.target = NO_TARGET;
  AiGoalEntry goal{node.position, 1000, 400, 0};
  AdventureAI::ScoreGoal(*hero, goal, valueMap, &node, *finder);
  EXPECT_EQ(goal.accept, 0);
}

TEST_F(AdventureTurnTest, SearchRadiusStartsSmallAndKeepsToThePatrolArea) {
  EXPECT_EQ(AdventureAI::FirstSearchRadius(*hero, false), 1000);
  EXPECT_EQ(AdventureAI::FirstSearchRadius(*hero, true), 32000);
  hero->destX = hero->destY = 9;
  hero->routeShortfall = 700;
  EXPECT_EQ(AdventureAI::FirstSearchRadius(*hero, false), 1500 + 700 + 200);
  // Patrol radius 2, three cells right and one down of the centre: 200 x (3 + 1 + 2).
  hero->patrolX = 0;
  hero->patrolY = 1;
  hero->patrolRadius = 2;
  PlaceHero(*hero, 3, 2);
  EXPECT_EQ(AdventureAI::PatrolSearchLimit(*hero), 1200);
  EXPECT_EQ(AdventureAI::FirstSearchRadius(*hero, true), 1200);
}

TEST_F(AdventureTurnTest, OnTheWeeksLastDayAHeroInTownWaitsForAPoorGoal) {
  AddTown(2, 2);
  g->day = 7;
  EXPECT_TRUE(AdventureAI::WaitsForNewWeek(*hero, 74));
  EXPECT_FALSE(AdventureAI::WaitsForNewWeek(*hero, 75));
  g->day = 6;
  EXPECT_FALSE(AdventureAI::WaitsForNewWeek(*hero, 74));
  g->day = 7;
  PlaceHero(*hero, 3, 3);  // not in the town
  EXPECT_FALSE(AdventureAI::WaitsForNewWeek(*hero, 74));
}

TEST_F(AdventureTurnTest, AHeroWithPatrolRadiusZeroNeverWalks) {
  hero->patrolX = 2;
  hero->patrolY = 2;
  hero->patrolRadius = 0;
  std::vector<int32_t> danger(g->map.cells.size(), 0);
  bool onlyOne = true, replan = false;
  AdventureAI::MoveHero(*hero, danger, onlyOne, replan);
  EXPECT_EQ(hero->movementLeft, 0);
  EXPECT_EQ(hero->placement.x, 2);
}

TEST_F(AdventureTurnTest, AHeroWhoseDayEndsInATownWithoutGarrisonHeroMovesIntoTheGarrison) {
  Town& town = AddTown(2, 2);
  hero->movementLeft = 0;
  town.visitingHero = static_cast<int8_t>(hero->id);
  std::vector<int32_t> danger(g->map.cells.size(), 0);
  bool onlyOne = true, replan = false;
  AdventureAI::MoveHero(*hero, danger, onlyOne, replan);
  EXPECT_EQ(town.garrisonHero, hero->id);
  EXPECT_EQ(town.visitingHero, -1);
}

TEST_F(AdventureTurnTest, TheHeroChoosesTheObjectHeCanReach) {
  Object(8, 2, GOLD_PILE_CLASS);
  // A second one walled in by rock.
  Object(20, 20, GOLD_PILE_CLASS);
  for (int x = 19; x <= 21; ++x)
    for (int y = 19; y <= 21; ++y)
      if (x != 20 || y != 20) SetCell(x, y, 9, 0);
  AiGoal goal;
  int32_t value = 0;
  const int32_t score = AdventureAI::FindBestGoal(*hero, 32000, goal, value, 1, false);
  ASSERT_TRUE(goal.HasTarget());
  EXPECT_EQ(goal.position, mappoint::Pack(8, 2, 0));
  EXPECT_GT(score, 0);
  EXPECT_EQ(value, score);
  EXPECT_EQ(hero->destX, 8);
  EXPECT_EQ(hero->destY, 2);
}

// The worth a goal search spreads around its goals is gone when the next one starts: after a
// search with one more gold pile beside the first, the first pile alone scores as it did.
TEST_F(AdventureTurnTest, AGoalSearchLeavesNoWorthBehindForTheNext) {
  Object(8, 2, GOLD_PILE_CLASS);
  auto search = [&] {
    hero->destX = hero->destY = -1;
    hero->routeMark = 0;
    AiGoal goal;
    int32_t value = 0;
    SeedRandom(5);
    const int32_t score = AdventureAI::FindBestGoal(*hero, 32000, goal, value, 1, false);
    return std::make_pair(goal.position, score);
  };
  const auto alone = search();
  ASSERT_EQ(alone.first, mappoint::Pack(8, 2, 0));
  const MapCell plain = g->map.Cell(8, 4, 0);
  Object(8, 4, GOLD_PILE_CLASS);
  EXPECT_NE(search().second, alone.second) << "the second pile adds to the first one's worth";
  g->map.Cell(8, 4, 0) = plain;
  EXPECT_EQ(search(), alone);
}

TEST_F(AdventureTurnTest, CollectedGoalsLeaveClaimsToNearerFriendsAndWeighUnexploredCells) {
  Object(12, 2, GOLD_PILE_CLASS);
  std::vector<AiGoalEntry> goals;
  auto collected = [&](uint32_t p) { return GoalAt(goals, p); };
  AdventureAI::CollectGoals(*hero, *finder, goals, 32000, false, 1, false);
  ASSERT_NE(collected(mappoint::Pack(12, 2, 0)), nullptr);
  AddHero(4, 13, 2);  // stands right beside it
  AdventureAI::CollectGoals(*hero, *finder, goals, 32000, false, 1, false);
  EXPECT_EQ(collected(mappoint::Pack(12, 2, 0)), nullptr);
  // Without him the claim is the hero's again: what the friend reached is not kept.
  --Ai().heroCount;
  AdventureAI::CollectGoals(*hero, *finder, goals, 32000, false, 1, false);
  EXPECT_NE(collected(mappoint::Pack(12, 2, 0)), nullptr);
  ++Ai().heroCount;

  // With a town, an unexplored cell is worth 100, or 100000 while the turn may still re-plan.
  AddTown(22, 22);
  g->map.visibility[static_cast<size_t>(g->map.CellIndex(5, 9, 0))] = 0;
  AdventureAI::CollectGoals(*hero, *finder, goals, 32000, false, 1, false);
  ASSERT_NE(collected(mappoint::Pack(5, 9, 0)), nullptr);
  EXPECT_EQ(collected(mappoint::Pack(5, 9, 0))->worth, 100);
  AdventureAI::CollectGoals(*hero, *finder, goals, 32000, false, 1, true);
  EXPECT_EQ(collected(mappoint::Pack(5, 9, 0))->worth, 100000);

  // A hero in a town that two enemies threaten stays to hold it.
  Town& home = AddTown(2, 2);
  home.aiThreatCount = 2;
  AdventureAI::CollectGoals(*hero, *finder, goals, 32000, false, 1, true);
  EXPECT_TRUE(goals.empty());
}

TEST_F(AdventureTurnTest, TheRememberedGoalScoresHalfAgainAndGreatWorthRisksDeadlyDanger) {
  std::vector<int32_t> valueMap(g->map.cells.size(), 0);
  const uint32_t t = mappoint::Pack(9, 9, 0);
  valueMap[static_cast<size_t>(g->map.CellIndex(9, 9, 0))] = 1000;
  PathNode node;
  node.position = t;
  node.parent = mappoint::Pack(8, 9, 0);
  node.cost = 400;
  node.target = NO_TARGET;
  AiGoalEntry goal{t, 1000, 400, 0};
  for (int i = 0; i < 20; ++i) {
    int32_t s = AdventureAI::ScoreGoal(*hero, goal, valueMap, &node, *finder);
    EXPECT_GE(s, 750);
    EXPECT_LE(s, 1000);
  }
  hero->destX = hero->destY = 9;
  hero->destLevel = 0;
  EXPECT_EQ(AdventureAI::ScoreGoal(*hero, goal, valueMap, &node, *finder), 1520);
  EXPECT_EQ(goal.accept, 0);
  hero->routeMark = 1;
  AdventureAI::ScoreGoal(*hero, goal, valueMap, &node, *finder);
  EXPECT_EQ(goal.accept, 1);

  node.cellValue = -1000000000;
  EXPECT_LT(AdventureAI::ScoreGoal(*hero, goal, valueMap, &node, *finder), 0);
  valueMap[static_cast<size_t>(g->map.CellIndex(9, 9, 0))] = 5000000;
  EXPECT_EQ(AdventureAI::ScoreGoal(*hero, goal, valueMap, &node, *finder), (5000000 - 2500000) * 3 / 2 + 20);
  EXPECT_EQ(node.cellValue, -1000000000) << "the node keeps its danger for the next goal";
}

// Two gold piles: one two steps east and one south-east, one just beyond the exit of a one-way teleporter
// beside the hero (two exits, so the route pays for the choice in its second cost). The
// teleported one is cheaper in movement, yet never a near goal, and a walk under way (mode 0)
// does not turn to it at all; its distance is the route's second cost.
TEST_F(AdventureTurnTest, GoalsReachedOnlyThroughATeleporterAreNeverNearAndNotTakenUpOnTheWay) {
  hero->inBook.fill(0);
  Object(2, 1, 43);
  Object(20, 20, 44);
  Object(20, 10, 44);
  g->teleporterLists[3] = {static_cast<int32_t>(mappoint::Pack(20, 20, 0)), static_cast<int32_t>(mappoint::Pack(20, 10, 0))};
  const uint32_t beyond = mappoint::Pack(21, 20, 0), east = mappoint::Pack(4, 3, 0);
  Object(21, 20, GOLD_PILE_CLASS);
  Object(4, 3, GOLD_PILE_CLASS);
  ASSERT_GE(hero->GetMaxMovementPoints() * 21 / 100, 241) << "both within a near goal's reach";

  std::vector<AiGoalEntry> goals;
  auto collected = [&](uint32_t p) { return GoalAt(goals, p); };
  AdventureAI::CollectGoals(*hero, *finder, goals, 32000, false, 1, false);
  const PathNode* far = finder->NodeAt(21, 20, 0, 0);
  ASSERT_TRUE(far && (far->flags & NODE_REACHED));
  ASSERT_EQ(far->cost, 200) << "onto the teleporter and one step from its exit";
  ASSERT_GT(far->weightedCost, far->cost);
  ASSERT_NE(collected(beyond), nullptr);
  EXPECT_EQ(collected(beyond)->distance, far->weightedCost);
  ASSERT_NE(collected(east), nullptr);
  EXPECT_EQ(collected(east)->distance, 241) << "it is entered from the west";

  AdventureAI::CollectGoals(*hero, *finder, goals, 32000, false, 0, false);
  EXPECT_EQ(collected(beyond), nullptr) << "not taken up on the way";
  EXPECT_NE(collected(east), nullptr);

  // Both lie within a fifth of a day's walk; only the one on foot is near, and a near goal
  // is preferred to any other (near goals count for a player with a town).
  AddTown(22, 22);
  for (int run = 0; run < 5; ++run) {
    AiGoal goal;
    int32_t value = 0;
    hero->destX = hero->destY = -1;
    AdventureAI::FindBestGoal(*hero, 32000, goal, value, 1, false);
    EXPECT_EQ(goal.position, east);
    EXPECT_EQ(goal.nearGoal, 1);
  }
}

// A hero thought of in a town is worth what he would find from there: the two gold piles
// around the town, whole while no other hero of the player gets to the town, shared once one
// does. That worth is what makes a player with a hero hire a second one.
TEST_F(AdventureTurnTest, AHeroInATownIsWorthWhatHeFindsThereSharedWithTheHeroesWhoGetThere) {
  hero->inBook.fill(0);
  Town& town = AddTown(12, 12);
  town.built |= BuildingBit(5);
  town.builtOrImplied |= BuildingBit(5);
  Object(14, 12, GOLD_PILE_CLASS);
  Object(12, 15, GOLD_PILE_CLASS);
  Hero& candidate = g->heroes[10];
  candidate.owner = -1;
  candidate.army = MakeArmy({{0, 1}});
  candidate.movementLeft = candidate.maxMovement = 1500;
  for (Artifact& a : candidate.worn) a = Artifact{};
  for (Artifact& a : candidate.backpack) a = Artifact{};
  Ai().resources[RESOURCE_GOLD] = 20000;
  int32_t distance = 10000;
  const int64_t piles = int64_t{AdventureAI::ValueOfMapObject(*hero, distance, mappoint::Pack(14, 12, 0))} +
                        AdventureAI::ValueOfMapObject(*hero, distance, mappoint::Pack(12, 15, 0));
  ASSERT_GT(piles, 0);

  // The player's own hero walled in by rock far away: the piles are the new hero's alone.
  for (int x = 1; x <= 3; ++x)
    for (int y = 1; y <= 3; ++y)
      if (x != 2 || y != 2) SetCell(x, y, 9, 0);
  EXPECT_EQ(AiWorthOfHeroInTown(town, candidate, *finder), piles);
  EXPECT_EQ(candidate.owner, -1) << "the trial leaves the hero as it found him";
  EXPECT_EQ(candidate.placement.x, -1);
  EXPECT_EQ(Ai().resources[RESOURCE_GOLD], 20000);

  // Out in the open he gets to the town as well.
  for (int x = 1; x <= 3; ++x)
    for (int y = 1; y <= 3; ++y) SetCell(x, y, 2);
  const int32_t shared = AiWorthOfHeroInTown(town, candidate, *finder);
  EXPECT_GE(shared, piles / 2);
  EXPECT_LT(shared, piles);

  // With that worth a player who has one hero hires a second at the town's tavern.
  AIPlayerPlan& plan = aiPlayerPlans[AI];
  plan.player = AI;
  plan.weight = {2.0, 3.0, 2.0, 3.0, 3.0, 3.0, 1.0};
  ASSERT_LT(AiArtifactWorthOfHero(candidate, AI), heroHireCost);
  EXPECT_TRUE(plan.HireHero(AI, candidate));
  EXPECT_EQ(Ai().heroCount, 2);
  EXPECT_EQ(town.visitingHero, candidate.id);
}

TEST_F(AdventureTurnTest, MapStatisticsCountWaterAndRoughCells) {
  AdventureAI ai;
  ai.AnalyseMap();
  EXPECT_EQ(aiMapFractions.water, 0.0);
  for (double r : aiMapFractions.rough) EXPECT_EQ(r, 0.0);
  for (int x = 0; x < 24; ++x) SetCell(x, 0, 8);            // a row of water
  for (int x = 0; x < 24; ++x) SetCell(x, 1, 9);            // rock is not counted
  for (int x = 0; x < 24; ++x) SetCell(x, 2, 2, 0);         // nor impassable cells
  ai.AnalyseMap();
  EXPECT_DOUBLE_EQ(aiMapFractions.water, 24.0 / (24.0 * 22.0));
  aiMapFractions = AiMapFractions{};
}

TEST_F(AdventureTurnTest, JumpThresholdsFallWithTheCastsTheHeroCanAfford) {
  const int expected[] = {1000, 150, 100, 75, 50, 25};
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(JumpThresholdPercent(n), expected[n - 1]) << n;
  EXPECT_EQ(JumpThresholdPercent(9), 25);
}

}  // namespace

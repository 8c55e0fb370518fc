#include <gtest/gtest.h>

#include "ComputerHeroFixture.h"
#include "ai/AdventureAI.h"
#include "ai/HeroValue.h"
#include "ai/ObjectWorth.h"
#include "world/tables/BuildingTables.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/MovementTable.h"

namespace {

constexpr int X = 5, Y = 5;

class ObjectWorthTest : public ComputerHeroTest {
 protected:
  void SetUp() override {
    ComputerHeroTest::SetUp();
    hero->heroLevel = 4;
    hero->aiExperienceWeight = 0.5f;
    hero->aiPowerWorth = 300;
    hero->aiKnowledgeWorth = 200;
    hero->aiDoubleManaWorth = 150;
    hero->aiRestoreManaWorth = 120;
  }
  // An object entrance of the class at (X, Y).
  MapCell& Object(int objectClass, int32_t data, int subtype = 0) {
    MapCell& c = g->map.Cell(X, Y, 0);
    c.flags = CELL_PASSABLE | CELL_ENTRANCE;
    c.objectClass = objectClass;
    c.data = data;
    c.subtype = static_cast<int16_t>(subtype);
    return c;
  }
  int32_t Worth(int32_t routeCost = 0) { return AdventureAI::ValueOfMapObject(*hero, routeCost, Point()); }
  uint32_t Point() const { return mappoint::Pack(X, Y, 0); }
  int64_t LevelWorth() const { return static_cast<int64_t>(ExperienceToNextLevel(hero->heroLevel) * 0.5); }
  int64_t ArmyFactor() const {
    return int64_t{hero->army.GetTotalValue()} * (hero->GetPrimarySkillTotal() + 40) / 40;
  }
  void FillBackpack() {
    for (int i = 0; i < 64; ++i) hero->backpack[i] = Artifact{20, -1};
    hero->backpackCount = 64;
  }
};

TEST_F(ObjectWorthTest, OnlyEntrancesOfTheValuedClassesAreWorthAnything) {
  MapCell& c = Object(10, 0);
  EXPECT_EQ(Worth(), 5000);
  c.flags = CELL_PASSABLE;  // the object covers the cell, but this is not its entrance
  EXPECT_EQ(Worth(), 0);
  for (int cls : {2, 3, 114, 200}) {
    Object(cls, 0);
    EXPECT_EQ(Worth(), 0) << cls;
  }
}

TEST_F(ObjectWorthTest, ClassesWorthTheirFormulas) {
  aiPlayerPlans[AI].scoutingValue = 777;
  const int64_t level = LevelWorth();
  struct Case {
    int objectClass;
    int32_t data;
    int64_t expected;
  };
  const Case cases[] = {
      {4, 0, static_cast<int64_t>(2.0 * ExperienceToNextLevel(hero->heroLevel) * 0.5)},  // two levels
      {23, 0, level},
      {29, 0, static_cast<int64_t>(175 * 0.5 + 5 * 2.0)},
      {32, 0, 200},                  // a point of knowledge
      {37, 0, 777},                  // the scouting worth of the plan
      {39, 0, 300},                  // 3 x the average weight
      {48, 0, 0},                    // dry
      {48, 0x40, 150},               // doubles the spell points
      {49, 0, 120},
      {55, 1 << 10, static_cast<int64_t>(0.5 * (500 * 0.5 + 5 * 3.0))},
      {61, 0, 300},                  // a point of power
      {81, 0, level},
      {86, 0, 1000},                 // the average artifact
      {100, 0, 500},                 // 1000 experience
      {105, 0, 100 * 7 / 4 + 400},
      {108, 0, 1000},
      {109, 0, 500},                 // 1000 gold, not yet visited
      {112, 0, 450},
  };
  for (const Case& k : cases) {
    Object(k.objectClass, k.data);
    EXPECT_EQ(Worth(), k.expected) << "class " << k.objectClass;
  }
  // Spent or visited sites are worth nothing.
  hero->heroFlags |= 0x1;
  Object(49, 0);
  EXPECT_EQ(Worth(), 0);
  hero->MarkObjectUsed(61, 3);
  Object(61, 3);
  EXPECT_EQ(Worth(), 0);
  Object(109, 4 | (1 << (5 + AI)));
  EXPECT_EQ(Worth(), static_cast<int64_t>(500 * 4 * 0.5)) << "visited: the gold it has gathered";
}

TEST_F(ObjectWorthTest, AFullBackpackMakesArtifactsWorthNothingAndAFreeOneIsWorthTen) {
  Object(5, 0, 20);
  const int32_t free = Worth();
  EXPECT_GE(free, 10);
  Object(86, 0);
  EXPECT_GT(Worth(), 0);
  // Bought for 2000 gold: not affordable, nothing.
  Object(5, 1, 20);
  EXPECT_EQ(Worth(), 0);
  g->players[AI].resources[RESOURCE_GOLD] = 2000;
  EXPECT_EQ(Worth(), static_cast<int32_t>(free - 2000 * 0.5));
  FillBackpack();
  for (int cls : {5, 7, 86, 93, 108}) {
    Object(cls, 0, 20);
    EXPECT_EQ(Worth(), 0) << cls;
  }
  Object(22, 0);
  EXPECT_EQ(Worth(), 100) << "remains give gold instead: 200 x the gold weight";
}

TEST_F(ObjectWorthTest, StablesShortenTheRouteAndValueTheUpgrade) {
  movementTable.stablesBonus = 400;
  hero->movementLeft = 4000;
  hero->army = MakeArmy({{10, 5}, {0, 3}});
  Object(94, 0);
  int32_t route = 3000;
  const int32_t worth = AdventureAI::ValueOfMapObject(*hero, route, Point());
  EXPECT_EQ(route, 3000 - 1400) << "(8 - day 1) x 400 / 2";
  EXPECT_EQ(worth, 50 + creatureTraits[11].aiValue - creatureTraits[10].aiValue);
  route = 1000;
  EXPECT_EQ(AdventureAI::ValueOfMapObject(*hero, route, Point()), 10000 + creatureTraits[11].aiValue - creatureTraits[10].aiValue);
  EXPECT_EQ(route, 0) << "reached early, the stables carry the rest of the walk";
}

TEST_F(ObjectWorthTest, MovementSitesRewriteTheRouteCost) {
  Object(56, 0);
  int32_t route = 300;
  EXPECT_EQ(AdventureAI::ValueOfMapObject(*hero, route, Point()), 10000);
  EXPECT_EQ(route, 0);
  route = 1000;
  AdventureAI::ValueOfMapObject(*hero, route, Point());
  EXPECT_EQ(route, 600);
  hero->heroFlags |= 0x80;
  route = 1000;
  EXPECT_EQ(AdventureAI::ValueOfMapObject(*hero, route, Point()), 0);
  EXPECT_EQ(route, 1000) << "a spent spring leaves the route alone";
}

TEST_F(ObjectWorthTest, LuckPoolCountsOnlyUpToPlusThreeAndEndsTheDay) {
  Object(14, 0);
  hero->movementLeft = 250;
  hero->tempLuck = 3;
  int32_t route = 100;
  EXPECT_EQ(AdventureAI::ValueOfMapObject(*hero, route, Point()), 0);
  hero->tempLuck = 2;
  route = 100;
  const int32_t worth = AdventureAI::ValueOfMapObject(*hero, route, Point());
  EXPECT_EQ(worth, static_cast<int32_t>(LuckChangeValue(2, 1) * static_cast<double>(ArmyFactor())));
  EXPECT_GT(worth, 0);
  EXPECT_EQ(route, 250) << "the visit ends the day's moves";
  route = 10;  // far more movement left than the pool's stop costs: not worth stopping
  hero->movementLeft = 1000;
  EXPECT_EQ(AdventureAI::ValueOfMapObject(*hero, route, Point()), 0);
}

TEST_F(ObjectWorthTest, LosingBattlesPassThroughUnchanged) {
  hero->army = MakeArmy({{0, 1}});
  // A wandering monster, a guarded mine, a guarded bank: each a fight the hero loses.
  Object(54, 4000, 100);
  EXPECT_EQ(Worth(), -1000000000);
  Mine mine;
  mine.kind = 6;
  mine.guardType = 100;
  mine.guardCount = 250;
  g->mines.push_back(mine);
  Object(53, 0);
  EXPECT_EQ(Worth(), -1000000000);
  CreatureBank bank;
  bank.guards = MakeArmy({{100, 200}});
  bank.rewardResources[6] = 5000;
  g->creatureBanks.push_back(bank);
  Object(16, 0);
  EXPECT_EQ(Worth(), -1000000000);
  Object(16, 0x2000000);
  EXPECT_EQ(Worth(), 0) << "a cleared bank";
  // Out-of-range records from the map are worth nothing.
  Object(53, 7);
  EXPECT_EQ(Worth(), 0);
  Object(16, 9 << 13);
  EXPECT_EQ(Worth(), 0);
  Object(54, 10, 500);
  EXPECT_EQ(Worth(), 0);
}

// The worths held for a route search answer for its hero alone and only while it lasts: a
// change made meanwhile shows to another hero at once and to the hero once it ends.
TEST_F(ObjectWorthTest, WorthsHeldForASearchAnswerForItsHeroWhileItLasts) {
  AdventureAI ai;
  hero->army = MakeArmy({{0, 20}});
  Hero& other = g->heroes[static_cast<size_t>(hero->id + 1)];
  other.owner = AI;
  other.army = hero->army;
  Object(54, 4000, 100);
  const int32_t lost = Worth();
  ASSERT_EQ(lost, -1000000000);
  {
    AiSearchWorths held(*hero);
    EXPECT_EQ(ai.ValueOfObjectAt(*hero, Point()), lost);
    Object(54, 1, 0);  // a lone weak monster: what a later search would meet
    EXPECT_EQ(ai.ValueOfObjectAt(*hero, Point()), lost);
    int32_t route = 0;
    const int32_t fresh = AdventureAI::ValueOfMapObject(other, route, Point());
    EXPECT_NE(fresh, lost);
    EXPECT_EQ(ai.ValueOfObjectAt(other, Point()), fresh);
  }
  EXPECT_NE(Worth(), lost);
  EXPECT_EQ(ai.ValueOfObjectAt(*hero, Point()), Worth());
}

TEST_F(ObjectWorthTest, UpgradePostScalesTheGoldByCreatureLevel) {
  EXPECT_DOUBLE_EQ(AiUpgradeGoldFactor(0), 0.0);
  EXPECT_DOUBLE_EQ(AiUpgradeGoldFactor(3), 0.75);
  EXPECT_DOUBLE_EQ(AiUpgradeGoldFactor(6), 1.0);
  // A level-0 stack upgrades for no gold; a level-3 one needs three quarters of its gold.
  const int low = GetTownCreatureType(0, 0), high = GetTownCreatureType(0, 3);
  hero->army = MakeArmy({{low, 10}, {high, 2}});
  std::array<int32_t, 7> cost{};
  GetCreatureUpgradeCost(high, 2, cost);
  ASSERT_GT(cost[6], 0);
  Object(35, 0);
  const int64_t lowGain = int64_t{creatureTraits[low + 1].aiValue - creatureTraits[low].aiValue} * 10;
  const int64_t highGain = int64_t{creatureTraits[high + 1].aiValue - creatureTraits[high].aiValue} * 2;
  EXPECT_EQ(Worth(), lowGain);
  g->players[AI].resources = cost;
  g->players[AI].resources[6] = static_cast<int32_t>(cost[6] * 0.75);
  EXPECT_EQ(Worth(), lowGain + highGain);
  g->players[AI].resources[6] -= 1;
  EXPECT_EQ(Worth(), lowGain);
}

TEST_F(ObjectWorthTest, OwnTownIsCappedAtOneObjective) {
  Town t;
  t.Init();
  t.townId = 0;
  t.townOwner = AI;
  t.townX = X;
  t.townY = Y;
  t.allowed = buildingTables.typeBuildings[0];
  g->towns.push_back(t);
  g->players[AI].townIds[0] = 0;
  g->players[AI].townCount = 1;
  Object(98, 0);
  EXPECT_GE(Worth(), 0);
  // The grail for the town the scenario names, and the artifact it asks to bring there.
  hero->GiveArtifact(Artifact{2, -1}, false);
  g->victoryCondition.type = 4;
  g->victoryCondition.townX = X;
  g->victoryCondition.townY = Y;
  g->victoryCondition.townLevel = 0;
  EXPECT_EQ(Worth(), OBJECTIVE_WORTH);
}

TEST_F(ObjectWorthTest, AnEnemyTownOfAPlayerWithoutTownsIsStillAnObjective) {
  hero->army = MakeArmy({{0, 1}});
  Town t;
  t.Init();
  t.townId = 0;
  t.townOwner = 2;
  t.townX = X;
  t.townY = Y;
  t.GetGarrisonArmy() = MakeArmy({{100, 300}});
  g->towns.push_back(t);
  g->players[2].townIds[0] = 0;
  g->players[2].townCount = 1;
  Object(98, 0);
  g->players[AI].townCount = 1;
  EXPECT_EQ(Worth(), -1000000000) << "the hero's side has a town: a lost siege stays lost";
  // Without a town of its own the siege counts half an objective lost, against the whole
  // objective of the game's one town.
  g->players[AI].townCount = 0;
  EXPECT_GE(Worth(), OBJECTIVE_WORTH - 2500000);
}

}  // namespace

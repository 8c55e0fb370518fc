// The computer player's economic plan: resource weights, desired amounts, gifts to allies, the
// unexplored worth around a point, trading for a shortage, recruit blocks, hiring and the
// building choice, on a small game with the generated tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WorldRulesFixture.h"
#include "ai/AdventureAI.h"
#include "ai/ArmyExchange.h"
#include "ai/ArtifactValue.h"
#include "ai/PlayerPlan.h"
#include "screens/MarketRates.h"
#include "world/Hero.h"
#include "world/Town.h"
#include "world/tables/BuildingTables.h"
#include "world/tables/CreatureTraits.h"

namespace {

constexpr int AI = 1;     // the computer player under test
constexpr int ALLY = 2;   // its team-mate
constexpr int GOLD = RESOURCE_GOLD;

class PlayerPlanTest : public WorldRulesTest {
 protected:
  void SetUp() override {
    WorldRulesTest::SetUp();
    BuildArtifactValueTable();
    InitAiObjectClassTables();
    for (Player& p : g->players) {
      p.isHuman = p.isLocal = 0;
      p.resources.fill(0);
      p.income.fill(0);
    }
    g->scenarioHeader.team[ALLY] = g->scenarioHeader.team[AI];
    g->day = g->week = g->month = 1;
    currentPlayerIndex = AI;
    currentPlayer = &g->players[AI];
    plan = &aiPlayerPlans[AI];
    *plan = AIPlayerPlan{};
    plan->player = AI;
    boxes.clear();
    savedShower = aiShowGiftBox;
    aiShowGiftBox = [](const char* text, const std::vector<std::pair<int, int>>& items, int) {
      boxes.push_back(text);
      boxItems = items;
    };
  }
  void TearDown() override {
    aiShowGiftBox = savedShower;
    FreeArtifactValueTable();
    WorldRulesTest::TearDown();
  }

  // A town of type 0 for `player` that may have every building of its type and has the hall.
  int AddTown(int player, int x, int y) {
    Town t;
    t.Init();
    t.townId = static_cast<uint8_t>(g->towns.size());
    t.townOwner = static_cast<int8_t>(player);
    t.townX = static_cast<uint8_t>(x);
    t.townY = static_cast<uint8_t>(y);
    t.allowed = buildingTables.typeBuildings[0];
    g->towns.push_back(t);
    Player& p = g->players[player];
    p.townIds[p.townCount++] = t.townId;
    return t.townId;
  }

  AIPlayerPlan* plan = nullptr;
  AiGiftBoxShower savedShower = nullptr;
  static inline std::vector<std::string> boxes;
  static inline std::vector<std::pair<int, int>> boxItems;
};

TEST(PlayerPlanRatio, ShortResourcesWeighUpToOneOverTheMarketFactor) {
  struct Case {
    double have, want, f, ratio;
  };
  const Case cases[] = {
      {50, 100, 0.15, 2.0},           // short: want / have, below 1 / f
      {1, 100, 0.1, 10.0},            // almost none: capped at 1 / f
      {0, 100, 0.15, 1.0 / 0.15},     // none at all
      {200, 100, 0.1, 0.55},          // plentiful: ((200 - 100) x 0.1 + 100) / 200
      {100, 100, 0.1, 1.0},           // just enough
      {500, 0, 0.15, 0.15},           // not wanted at all
  };
  for (const Case& c : cases)
    EXPECT_NEAR(AiResourceRatio(c.have, c.want, c.f), c.ratio, 1e-9) << c.have << "/" << c.want << " f " << c.f;
  EXPECT_DOUBLE_EQ(AiMarketFactor(0), 0.1f) << "no marketplace allowed counts as one";
  EXPECT_DOUBLE_EQ(AiMarketFactor(2), 0.15f);
  EXPECT_DOUBLE_EQ(AiMarketFactor(12), 0.5f);
}

TEST_F(PlayerPlanTest, APlayerWithoutTownsWeighsEveryResourceAtTheSmallestFactor) {
  g->players[AI].resources = {10, 10, 10, 10, 10, 10, 5000};
  plan->UpdateResourceWeights();
  int32_t sum = 0;
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(plan->desired[i], 0);
    EXPECT_DOUBLE_EQ(plan->weight[i], GetResourceValue(i) * double(0.1f)) << i;
    EXPECT_DOUBLE_EQ(g->players[AI].aiResourceWeight[i], plan->weight[i]);
    if (i < 6) sum = static_cast<int32_t>(sum + plan->weight[i]);
  }
  EXPECT_EQ(g->players[AI].aiAverageWeight, sum / 5);
  EXPECT_EQ(g->players[AI].aiAverageWeight, (25 + 50 + 25 + 50 + 50 + 50) / 5);
}

TEST_F(PlayerPlanTest, DesireIsTheDearestBuildingAndTheThreeMostValuableStacks) {
  const int town = AddTown(AI, 5, 5);
  Town& t = g->towns[town];
  const int building = 31;
  t.built = t.builtOrImplied = t.allowed & ~BuildingBit(building);
  ASSERT_EQ(t.GetBuildableMask(), BuildingBit(building));
  for (int level = 0; level < 5; ++level) t.available[level] = 10;

  plan->UpdateResourceWeights();

  std::vector<std::pair<int64_t, int>> stacks;
  for (int level = 0; level < 5; ++level) {
    const int c = GetTownSlotCreature(0, level);
    stacks.emplace_back(10 * creatureTraits[c].aiValue, c);
  }
  std::stable_sort(stacks.begin(), stacks.end(), [](auto& a, auto& b) { return a.first > b.first; });
  int64_t gold = t.GetBuildingCost(building)[GOLD];
  for (int k = 0; k < 3; ++k) gold += 10 * creatureTraits[stacks[k].second].cost[GOLD];
  EXPECT_EQ(plan->desired[GOLD], gold);
}

TEST_F(PlayerPlanTest, GiftsKeepTheGiverSafeAndGoOnlyToAnAllyInNeed) {
  struct Case {
    const char* name;
    int32_t giverGold, allyGold, gift;
  };
  const Case cases[] = {
      {"half the difference", 20000, 1000, 9500},
      {"the ally has more than a fifth of it", 20000, 2000, 0},
      {"the giver keeps 10000 gold", 10000, 0, 0},
  };
  for (const Case& c : cases) {
    g->players[ALLY].isHuman = 1;  // a human at another machine, outside a network game
    g->players[AI].resources = {100, 100, 100, 100, 100, 100, c.giverGold};
    g->players[ALLY].resources = {100, 100, 100, 100, 100, 100, c.allyGold};
    plan->available = {100, 100, 100, 100, 100, 100, 25000};
    plan->desired = {100, 100, 100, 100, 100, 100, 0};
    plan->reserve.fill(0);
    plan->GiveResourcesToAlly(ALLY);
    EXPECT_EQ(g->players[ALLY].resources[GOLD], c.allyGold + c.gift) << c.name;
    EXPECT_EQ(g->players[AI].resources[GOLD], c.giverGold - c.gift) << c.name;
  }

  // A human ally at this machine is told in a box; a computer ally gets no more than it wants
  // (with no town it wants nothing).
  g->players[ALLY].isLocal = 1;
  g->players[AI].resources[GOLD] = 20000;
  g->players[ALLY].resources[GOLD] = 1000;
  boxes.clear();
  plan->GiveResourcesToAlly(ALLY);
  EXPECT_EQ(g->players[ALLY].resources[GOLD], 10500);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxItems, (std::vector<std::pair<int, int>>{{GOLD, 9500}}));

  g->players[ALLY].isHuman = g->players[ALLY].isLocal = 0;
  g->players[AI].resources[GOLD] = 20000;
  g->players[ALLY].resources[GOLD] = 1000;
  plan->GiveResourcesToAlly(ALLY);
  EXPECT_EQ(g->players[ALLY].resources[GOLD], 1000);
  EXPECT_EQ(g->players[AI].resources[GOLD], 20000);
}

TEST_F(PlayerPlanTest, UnexploredWorthCountsCellsWithinHalfACellOfTheRadius) {
  for (uint16_t& v : g->map.visibility) v = static_cast<uint16_t>(1u << AI);
  const uint32_t centre = mappoint::Pack(2, 2, 0);
  EXPECT_EQ(AiUnexploredValueAround(AI, 10, centre), 0) << "a fully explored disc";
  g->map.Visibility(12, 5, 0) = 0;  // distance 10.44
  EXPECT_EQ(AiUnexploredValueAround(AI, 10, centre), 1);
  g->map.Visibility(12, 5, 0) = static_cast<uint16_t>(1u << AI);
  g->map.Visibility(12, 6, 0) = 0;  // distance 10.77
  EXPECT_EQ(AiUnexploredValueAround(AI, 10, centre), 0);

  // An unexplored entrance adds the worth of its class.
  g->map.Visibility(4, 4, 0) = 0;
  MapCell& cell = g->map.Cell(4, 4, 0);
  cell.objectClass = 13;
  cell.flags |= CELL_ENTRANCE;
  EXPECT_EQ(AiUnexploredValueAround(AI, 10, centre), 1 + 1000);

  // A scouting object around it: its worth, or exactly 1000000 when boosted.
  MapCell& scout = g->map.Cell(2, 2, 0);
  scout.objectClass = 27;
  scout.flags |= CELL_ENTRANCE;
  EXPECT_EQ(AIPlayerPlan::ComputeScoutingValue(AI, false), 1001);
  EXPECT_EQ(AIPlayerPlan::ComputeScoutingValue(AI, true), 1000000);
}

TEST_F(PlayerPlanTest, TradingCoversAShortageBySellingASurplusOrIsRefused) {
  const int town = AddTown(AI, 5, 5);
  Player& p = g->players[AI];
  const AiResources cost{0, 0, 0, 0, 0, 0, 1000};

  // Without a marketplace, or the wood to build one, nothing can be traded.
  p.resources = {500, 0, 0, 0, 0, 0, 400};
  plan->available = p.resources;
  plan->desired.fill(0);
  plan->weight = {25, 50, 25, 50, 50, 50, 1};
  EXPECT_EQ(plan->ScoreCost(5000, cost), -1);
  plan->TradeFor(cost, 1);
  EXPECT_EQ(p.resources[0], 500);
  EXPECT_EQ(p.resources[GOLD], 400);

  // With a marketplace the wood left over pays for the gold.
  g->towns[town].built |= BuildingBit(14);
  g->towns[town].builtOrImplied |= BuildingBit(14);
  EXPECT_EQ(plan->ScoreCost(5000, cost), 5000 * 1000 / 1000);
  plan->TradeFor(cost, 1);
  EXPECT_GE(p.resources[GOLD], 995);
  EXPECT_LT(p.resources[0], 500);
  EXPECT_GE(p.resources[0], 20) << "the last 20 are never sold";

  // A shortage too large for the surplus: no partial trade.
  p.resources = {30, 0, 0, 0, 0, 0, 0};
  plan->available = p.resources;
  const AiResources dear{0, 0, 0, 0, 0, 0, 100000};
  plan->TradeFor(dear, 1);
  EXPECT_EQ(p.resources[0], 30);
  EXPECT_EQ(p.resources[GOLD], 0);
  EXPECT_EQ(plan->ScoreCost(10, {0, 0, 0, 0, 0, 0, 0}), 0) << "a cost that weighs nothing";
}

// Buying troops with trading allowed: the trade made for one offer may spend what another
// offer's count was reckoned on. Here ten pikes, the better buy, are counted on 10000 gold;
// the archer, asking for wood the player lacks, then sells gold for it at the marketplace. The
// pikes are bought only as far as the gold left pays for them, and no stock falls below 0.
TEST_F(PlayerPlanTest, BuyingWithTradesNeverPaysMoreThanThePurseHolds) {
  const auto savedTraits = creatureTraits;
  constexpr int PIKE = 0, ARCHER = 2;
  for (int id : {PIKE, ARCHER}) {
    CreatureTraits& t = creatureTraits[id];
    t.speed = 6;
    t.flags = 0;
  }
  creatureTraits[PIKE].cost = {0, 0, 0, 0, 0, 0, 1000};
  creatureTraits[PIKE].aiValue = 100;
  creatureTraits[ARCHER].cost = {1, 0, 0, 0, 0, 0, 10};
  creatureTraits[ARCHER].aiValue = 20;
  const int town = AddTown(AI, 5, 5);
  g->towns[town].built |= BuildingBit(14);
  g->towns[town].builtOrImplied |= BuildingBit(14);
  Player& p = g->players[AI];
  p.resources = {0, 0, 0, 0, 0, 0, 10000};
  plan->available = p.resources;
  plan->desired.fill(0);
  plan->weight = {25, 50, 25, 50, 50, 50, 1};

  int16_t pikes = 10, archers = 1;
  AiArmyExchange e;
  e.player = AI;
  e.offers.resize(2);
  e.offers[0].Set(PIKE, &pikes, false);
  e.offers[1].Set(ARCHER, &archers, false);
  e.chargeWorth = 0;
  Army army;
  e.BuyTroops(army, 0, nullptr, p.resources, true);
  for (int i = 0; i < 7; ++i) EXPECT_GE(p.resources[i], 0) << "resource " << i;
  EXPECT_EQ(army.CountOfType(ARCHER), 1) << "the wood was bought for him";
  EXPECT_GT(army.CountOfType(PIKE), 0);
  EXPECT_LT(army.CountOfType(PIKE), 10) << "the gold sold for wood no longer pays for all ten";
  EXPECT_EQ(army.CountOfType(PIKE), 10 - pikes) << "what was bought left the offer";
  creatureTraits = savedTraits;
}

TEST_F(PlayerPlanTest, TheEasiestComputerWithoutAHumanAllyBlocksTheStrongestCreatures) {
  AddTown(AI, 5, 5);
  g->players[AI].income = {100, 100, 100, 100, 100, 100, 10000};
  g->players[0].isHuman = 1;  // the human plays alone
  AiRecruitBlocks blocks{};
  int top = -1;
  for (int c = 0; c < AI_BLOCK_TYPES && top < 0; ++c)
    if (creatureTraits[c].level == 6) top = c;
  ASSERT_GE(top, 0);

  g->setup.difficulty = 2;
  AiComputeRecruitBlocks(AI, blocks);
  EXPECT_EQ(blocks[top], 0);

  g->setup.difficulty = 0;
  AiComputeRecruitBlocks(AI, blocks);
  EXPECT_EQ(blocks[top], 1);

  // An ally of the human is not held back.
  g->scenarioHeader.team[0] = g->scenarioHeader.team[AI];
  AiComputeRecruitBlocks(AI, blocks);
  EXPECT_EQ(blocks[top], 0);

  // Without any income of a resource, creatures that cost it are blocked at every level.
  g->setup.difficulty = 4;
  g->players[AI].income.fill(0);
  g->players[AI].income[GOLD] = 10000;
  AiComputeRecruitBlocks(AI, blocks);
  EXPECT_EQ(blocks[top], std::any_of(creatureTraits[top].cost.begin(), creatureTraits[top].cost.begin() + 6,
                                     [](int16_t c) { return c > 0; }));
}

TEST_F(PlayerPlanTest, HiringFollowsTheLimitsAndPrefersTheStrongerHero) {
  const int town = AddTown(AI, 5, 5);
  g->towns[town].built |= BuildingBit(5);
  g->towns[town].builtOrImplied |= BuildingBit(5);
  Player& p = g->players[AI];
  p.resources[GOLD] = 20000;
  plan->weight = {25, 50, 25, 50, 50, 50, 1};
  p.tavernHeroIds = {10, 11};
  g->heroPool[10] = g->heroPool[11] = 255;
  g->heroes[10].primary = {1, 1, 1, 1};
  g->heroes[11].primary = {2, 2, 2, 2};

  struct Case {
    const char* name;
    int difficulty, ownHeroes, otherComputerHeroes;
    bool hires;
  };
  const Case cases[] = {
      {"two heroes at the easiest level", 0, 2, 0, false},
      {"one hero, eight computer heroes in all", 0, 1, 7, false},
      {"no hero: the total does not hold back", 0, 0, 8, true},
  };
  for (const Case& c : cases) {
    p.heroCount = 0;
    g->players[3].heroCount = 0;
    for (int k = 0; k < c.ownHeroes; ++k) p.heroIds[p.heroCount++] = 20 + k;
    for (int k = 0; k < c.otherComputerHeroes; ++k) g->players[3].heroIds[g->players[3].heroCount++] = 30 + k;
    g->setup.difficulty = static_cast<uint8_t>(c.difficulty);
    const int before = p.heroCount;
    const bool hired = plan->ConsiderHiringHero();
    EXPECT_EQ(hired, c.hires) << c.name;
    if (hired) {
      EXPECT_EQ(p.heroCount, before + 1);
      EXPECT_EQ(p.heroIds[p.heroCount - 1], 11) << "equal artifact worth: the larger skill total";
      EXPECT_EQ(g->towns[town].visitingHero, 11);
      EXPECT_EQ(p.resources[GOLD], 20000 - heroHireCost);
    }
  }
}

TEST_F(PlayerPlanTest, BuildingChoiceSkipsGrowthInThreatenedTownsAndTiesGoToTheFirstTown) {
  const int first = AddTown(AI, 3, 3);
  const int second = AddTown(AI, 10, 10);
  Player& p = g->players[AI];
  p.resources = {200, 200, 200, 200, 200, 200, 200000};
  p.income = {2, 2, 2, 2, 2, 2, 1000};
  plan->UpdateResourceWeights();
  AiRecruitBlocks blocks{};

  // Two equal towns: the first is served.
  ASSERT_TRUE(plan->BuildBestBuilding(blocks));
  EXPECT_NE(g->towns[first].built, g->towns[second].built);
  EXPECT_NE(g->towns[first].builtToday, 0);
  const uint64_t firstBuilt = g->towns[first].built;

  // A threatened town buys no silo, horde, dwelling or hall.
  g->towns[second].aiThreatCount = 1;
  const uint64_t before = g->towns[second].builtOrImplied;
  plan->BuildBestBuilding(blocks);
  const uint64_t added = g->towns[second].builtOrImplied & ~before;
  uint64_t growth = BuildingBit(15) | BuildingBit(18) | BuildingBit(19) | BuildingBit(24) | BuildingBit(25);
  for (int b = 10; b <= 13; ++b) growth |= BuildingBit(b);
  for (int b = 30; b <= 43; ++b) growth |= BuildingBit(b);
  EXPECT_EQ(added & growth, 0u);
  EXPECT_EQ(g->towns[first].built, firstBuilt) << "a town buys once a day";
  for (int i = 0; i < 7; ++i) EXPECT_GE(p.resources[i], 0);
}

TEST(DangerMap, DeadlyCellsStayDeadlyAndSumsNeverWrap) {
  struct Case {
    const char* name;
    int32_t entry, gain, expected;
  };
  const Case cases[] = {
      {"an ordinary threat adds", -100, -200, -300},
      {"a fight lost outright", -100, -600000000, AI_DEADLY_DANGER},
      {"a deadly cell stays deadly", AI_DEADLY_DANGER, -5, AI_DEADLY_DANGER},
      {"two large threats add up", -499999999, -499999999, -999999998},
      {"a deep sum stays deadly", -500000000, -1, AI_DEADLY_DANGER},
  };
  for (const Case& c : cases) {
    int32_t entry = c.entry;
    AiAddDanger(entry, c.gain);
    EXPECT_EQ(entry, c.expected) << c.name;
  }
  int32_t entry = 0;
  for (int k = 0; k < 10; ++k) AiAddDanger(entry, -400000000);
  EXPECT_EQ(entry, AI_DEADLY_DANGER) << "ten heroes never wrap round to look safe";
}

}  // namespace

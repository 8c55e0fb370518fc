// The marketplace's rates: resource for resource at every market count that rounds near a half,
// the computer players' rate, artifact prices bought and sold, creature sales and the last
// creature kept, the amounts a trade moves, and the trades refused (no marketplace, free
// creatures, more than the player holds).
#include "screens/MarketRates.h"

#include <gtest/gtest.h>

#include "world/Hero.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"

namespace {

enum { WOOD, MERCURY, ORE, SULFUR, CRYSTAL, GEMS, GOLD };

struct ResourceCase {
  int offered, wanted, count;
  int32_t direction, rate;
};

TEST(MarketRatesTest, ResourceForResource) {
  const ResourceCase cases[] = {
      {WOOD, ORE, 1, 0, 10},        {WOOD, MERCURY, 1, 0, 20},   {MERCURY, WOOD, 1, 0, 5},
      {WOOD, GOLD, 1, 1, 25},       {MERCURY, GOLD, 1, 1, 50},   {GOLD, WOOD, 1, 0, 2500},
      {GOLD, GEMS, 1, 0, 5000},     {WOOD, ORE, 10, 0, 2},       {WOOD, MERCURY, 10, 0, 4},
      {MERCURY, WOOD, 10, 0, 1},    {WOOD, GOLD, 10, 1, 125},    {MERCURY, GOLD, 10, 1, 250},
      {GOLD, WOOD, 10, 0, 500},     {GOLD, GEMS, 10, 0, 1000},
      // 0.2f is a little above 0.2: the quotient falls just below 2.5.
      {MERCURY, WOOD, 3, 0, 2},     {SULFUR, ORE, 3, 0, 2},      {GEMS, WOOD, 3, 0, 2},
      {CRYSTAL, ORE, 3, 0, 2},
      // 0.4f likewise, at count 7.
      {WOOD, ORE, 7, 0, 2},         {ORE, WOOD, 7, 0, 2},        {MERCURY, GEMS, 7, 0, 2},
      {CRYSTAL, SULFUR, 7, 0, 2},
      {WOOD, GOLD, 4, 1, 63},       // exactly 62.5 rounds up
      {CRYSTAL, WOOD, 10, 0, 1},    // exactly 1
  };
  for (const ResourceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offered << "->" << c.wanted << " at " << c.count);
    const TradeRate t = ResourceTradeRate(c.offered, c.wanted, c.count, 0);
    EXPECT_EQ(t.rateDirection, c.direction);
    EXPECT_EQ(t.rate, c.rate);
  }
}

TEST(MarketRatesTest, ResourceTradeMaximumAndAmounts) {
  // 9 wood cannot buy a mercury; 40 buy two for all 40; 3 wood bring 75 gold.
  EXPECT_EQ(ResourceTradeRate(WOOD, MERCURY, 1, 9), (TradeRate{20, 0, 0}));
  const TradeRate forty = ResourceTradeRate(WOOD, MERCURY, 1, 40);
  EXPECT_EQ(forty, (TradeRate{20, 0, 2}));
  EXPECT_EQ(AmountsOfTrade(forty, 2), (TradeAmounts{40, 2}));
  const TradeRate gold = ResourceTradeRate(WOOD, GOLD, 1, 3);
  EXPECT_EQ(gold, (TradeRate{25, 1, 3}));
  EXPECT_EQ(AmountsOfTrade(gold, 3), (TradeAmounts{3, 75}));
  // A stock below zero never gives a negative maximum.
  EXPECT_EQ(ResourceTradeRate(WOOD, GOLD, 1, -5).maxAmount, 0);
}

TEST(MarketRatesTest, TradesAreCheckedAgainWhenMade) {
  const TradeRate forty = ResourceTradeRate(WOOD, MERCURY, 1, 40);
  EXPECT_TRUE(TradeAllowed(forty, 2, 40));
  EXPECT_FALSE(TradeAllowed(forty, 3, 60));  // above the maximum the rate was made for
  EXPECT_FALSE(TradeAllowed(forty, 2, 39));  // the stock shrank since
  EXPECT_FALSE(TradeAllowed(forty, 0, 40));
  EXPECT_FALSE(TradeAllowed(forty, -1, 40));
  EXPECT_FALSE(TradeAllowed(TradeRate{}, 1, 1000));
  const TradeRate gift = ResourceGiftRate(500);
  EXPECT_EQ(gift, (TradeRate{1, 0, 500}));
  EXPECT_EQ(AmountsOfTrade(gift, 500), (TradeAmounts{500, 500}));
  EXPECT_TRUE(TradeAllowed(gift, 500, 500));
  EXPECT_EQ(ResourceGiftRate(-3).maxAmount, 0);
}

TEST(MarketRatesTest, ComputerPlayersRateRoundsUp) {
  const double e3 = MarketEfficiency(resourceMarketEfficiency, 3);
  EXPECT_EQ(GetTradeRate(MERCURY, WOOD, e3), 3.0);
  EXPECT_EQ(GetTradeRate(WOOD, ORE, MarketEfficiency(resourceMarketEfficiency, 1)), 10.0);
  // Below one offered unit per wanted unit the rate is 1/n.
  EXPECT_DOUBLE_EQ(GetTradeRate(WOOD, GOLD, MarketEfficiency(resourceMarketEfficiency, 1)), 1.0 / 25);
  EXPECT_EQ(GetTradeRate(WOOD, ORE, 0.0), 0.0);
  EXPECT_EQ(GetResourceValue(MERCURY), 500);
  EXPECT_EQ(GetResourceValue(GOLD), 1);
  EXPECT_EQ(GetResourceValue(7), 0);
}

TEST(MarketRatesTest, ArtifactPrices) {
  const struct {
    int count;
    int32_t bought, sold;
  } cases[] = {{1, 5000, 200}, {5, 2500, 400}, {10, 1667, 600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(ArtifactPurchaseRate(GOLD, 1000, c.count, 100000), (TradeRate{c.bought, 0, 100000 / c.bought}));
    EXPECT_EQ(ArtifactSaleRate(1000, GOLD, c.count), (TradeRate{c.sold, 1, 1}));
  }
  // Worth less than a wood, it still brings one.
  EXPECT_EQ(ArtifactSaleRate(1000, WOOD, 1), (TradeRate{1, 1, 1}));
  // Too little gold: the price stands, nothing can be bought.
  EXPECT_EQ(ArtifactPurchaseRate(GOLD, 1000, 1, 4999), (TradeRate{5000, 0, 0}));
}

TEST(MarketRatesTest, CreatureSales) {
  EXPECT_EQ(CreatureSaleRate(60, 9, GOLD, 1), (TradeRate{18, 1, 9}));
  EXPECT_EQ(CreatureSaleRate(60, 9, GOLD, 5), (TradeRate{42, 1, 9}));
  EXPECT_EQ(CreatureSaleRate(60, 9, WOOD, 1), (TradeRate{14, 0, 0}));
  EXPECT_EQ(CreatureSaleRate(60, 28, WOOD, 1), (TradeRate{14, 0, 2}));
  EXPECT_EQ(AmountsOfTrade(CreatureSaleRate(60, 9, GOLD, 1), 9), (TradeAmounts{9, 162}));
}

TEST(MarketRatesTest, NoMarketplaceOrFreeCreaturesTradeNothing) {
  EXPECT_EQ(ResourceTradeRate(WOOD, GOLD, 0, 100), TradeRate{});
  EXPECT_EQ(ResourceTradeRate(GOLD, WOOD, 0, 100), TradeRate{});
  EXPECT_EQ(ArtifactPurchaseRate(GOLD, 1000, 0, 100000), TradeRate{});
  EXPECT_EQ(ArtifactPurchaseRate(GOLD, 0, 5, 100000), TradeRate{});
  EXPECT_EQ(ArtifactSaleRate(1000, GOLD, 0), TradeRate{});
  EXPECT_EQ(CreatureSaleRate(60, 9, GOLD, 0), (TradeRate{0, 1, 0}));
  EXPECT_EQ(CreatureSaleRate(0, 9, GOLD, 5), (TradeRate{0, 1, 0}));
  EXPECT_FALSE(TradeAllowed(CreatureSaleRate(0, 9, GOLD, 5), 1, 9));
  // Counts outside 0..10 are held to it.
  EXPECT_EQ(ResourceTradeRate(WOOD, ORE, 12, 0).rate, 2);
  EXPECT_EQ(ResourceTradeRate(WOOD, ORE, -1, 0), TradeRate{});
  EXPECT_EQ(ResourceTradeRate(WOOD, 7, 5, 10), TradeRate{});
}

TEST(MarketRatesTest, MarketCount) {
  EXPECT_EQ(ClampMarketCount(6), 6);
  EXPECT_EQ(ClampMarketCount(12), 10);
  EXPECT_EQ(ClampMarketCount(0), 0);
}

// Creature 0 and artifact 10 get the costs of the examples for the hero's rules.
class MarketHeroTest : public testing::Test {
 protected:
  void SetUp() override {
    savedGold = creatureTraits[0].cost[6];
    savedCost = artifactTraits[10].cost;
    creatureTraits[0].cost[6] = 60;
    artifactTraits[10].cost = 1000;
    savedSlots = artifactTraits[10].slots;
    artifactTraits[10].slots = 1u << 4;
  }
  void TearDown() override {
    creatureTraits[0].cost[6] = savedGold;
    artifactTraits[10].cost = savedCost;
    artifactTraits[10].slots = savedSlots;
  }
  int16_t savedGold = 0;
  int32_t savedCost = 0;
  uint32_t savedSlots = 0;
  Hero hero;
};

TEST_F(MarketHeroTest, TheLastCreatureIsNeverSold) {
  hero.army.Clear();
  hero.army.types[2] = 0;
  hero.army.counts[2] = 10;
  EXPECT_EQ(SellableCreatures(hero.army, 2), 9);
  EXPECT_EQ(GetCreatureTradeRate(hero, 2, GOLD, 1), (TradeRate{18, 1, 9}));
  hero.army.types[4] = 0;
  hero.army.counts[4] = 1;
  EXPECT_EQ(SellableCreatures(hero.army, 2), 10);
  EXPECT_EQ(SellableCreatures(hero.army, 5), 0);
  EXPECT_EQ(GetCreatureTradeRate(hero, 5, GOLD, 1), (TradeRate{0, 1, 0}));
  EXPECT_EQ(GetCreatureTradeRate(hero, 9, GOLD, 1), (TradeRate{0, 1, 0}));
}

TEST_F(MarketHeroTest, ArtifactsSoldFromWornSlotsAndBackpack) {
  hero.worn[3] = Artifact{10, -1};
  hero.backpack[1] = Artifact{10, -1};
  hero.backpackCount = 2;
  EXPECT_EQ(GetArtifactTradeRate(hero, 3, GOLD, 5), (TradeRate{400, 1, 1}));
  EXPECT_EQ(GetArtifactTradeRate(hero, 18 + 1, GOLD, 10), (TradeRate{600, 1, 1}));
  EXPECT_EQ(GetArtifactTradeRate(hero, 4, GOLD, 5), TradeRate{});       // empty slot
  EXPECT_EQ(GetArtifactTradeRate(hero, 18 + 2, GOLD, 5), TradeRate{});  // past the backpack
  EXPECT_EQ(GetArtifactTradeRate(hero, -1, GOLD, 5), TradeRate{});
}

TEST_F(MarketHeroTest, ABoughtArtifactNeedsAFreeSlotOrBackpackRoom) {
  hero.backpackCount = BACKPACK_SIZE;
  for (Artifact& a : hero.backpack) a = Artifact{10, -1};
  EXPECT_TRUE(HeroCanTakeArtifact(hero, 10));  // its worn slot is free
  hero.worn[4] = Artifact{10, -1};
  EXPECT_FALSE(HeroCanTakeArtifact(hero, 10));
  hero.backpack[BACKPACK_SIZE - 1] = Artifact{};
  hero.backpackCount = BACKPACK_SIZE - 1;
  EXPECT_TRUE(HeroCanTakeArtifact(hero, 10));
  EXPECT_FALSE(HeroCanTakeArtifact(hero, -1));
}

}  // namespace

// The computer players' exchange engine: the gain of adding a stack (speed, the seventh slot,
// merging the last stack of a source), moving the best stacks from a garrison, and buying the
// best stacks on offer from a purse.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "TestArmies.h"
#include "WorldRulesFixture.h"
#include "ai/ArmyExchange.h"
#include "ai/PlayerPlan.h"
#include "world/Hero.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/MovementTable.h"

namespace {

// Test creatures on ids 0-8 (town 0), the table restored afterwards.
constexpr int ARCHER = 0;  // shooter, speed 6
constexpr int PIKE = 2;    // speed 4
constexpr int RIDER = 4;   // speed 6
constexpr int SLING = 6;   // shooter, speed 6
constexpr int MAGE = 8;    // shooter, speed 6

class ArmyExchangeTest : public WorldRulesTest {
 protected:
  void SetUp() override {
    WorldRulesTest::SetUp();
    saved_ = creatureTraits;
    for (int id : {ARCHER, PIKE, RIDER, SLING, MAGE, 10, 12}) {
      CreatureTraits& t = creatureTraits[id];
      t.town = 0;
      t.speed = id == PIKE ? 4 : 6;
      t.aiValue = 10;
      t.flags = id == ARCHER || id == SLING || id == MAGE ? CREATURE_RANGED : 0;
      t.cost = {0, 0, 0, 0, 0, 0, 100};
    }
    for (Player& p : g->players) p.isHuman = 0;
  }
  void TearDown() override {
    creatureTraits = saved_;
    WorldRulesTest::TearDown();
  }

  static Army Make(const std::vector<std::pair<int, int>>& stacks) { return MakeArmy(stacks); }

 private:
  decltype(creatureTraits) saved_;
};

TEST_F(ArmyExchangeTest, GainOfAddingWeighsSpeedSlotsAndTheLastStack) {
  Army target = Make({{RIDER, 10}});
  Army source = Make({{PIKE, 5}});
  AiArmyExchange e;
  e.target = &target;
  e.source = &source;
  e.RecountFactions();
  int slot = -1;

  // Equal speed costs nothing; a slower newcomer costs (V + 500) x (1 - mp(new) / mp(slowest)).
  EXPECT_EQ(e.GainOfAdding(RIDER + 6, 5, slot, false), 50);
  const double base = 100 + 500;
  const int32_t slower =
      50 + static_cast<int32_t>(base * movementTable.landBySpeed[4] / movementTable.landBySpeed[6] - base);
  ASSERT_LT(movementTable.landBySpeed[4], movementTable.landBySpeed[6]);
  EXPECT_EQ(e.GainOfAdding(PIKE, 5, slot, false), slower);
  EXPECT_EQ(slot, 1);

  // The creature is there already: it joins its stack, but the last stack of a source does not.
  EXPECT_EQ(e.GainOfAdding(RIDER, 3, slot, false), 30);
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(e.GainOfAdding(RIDER, 3, slot, true), -1);

  // Six stacks with a source: a new kind replaces the weakest instead of taking the seventh slot.
  Army six = Make({{RIDER, 10}, {ARCHER, 10}, {SLING, 2}, {MAGE, 10}, {12, 10}, {10, 10}});
  e.target = &six;
  e.RecountFactions();
  creatureTraits[14] = creatureTraits[RIDER];
  EXPECT_EQ(e.GainOfAdding(14, 0, slot, false), 0) << "nothing to add";
  EXPECT_EQ(e.GainOfAdding(14, 5, slot, false), 50 - 20);
  EXPECT_EQ(slot, 2);
  e.source = nullptr;
  EXPECT_EQ(e.GainOfAdding(14, 5, slot, false), 50);
  EXPECT_EQ(slot, 6) << "without a source the seventh slot is free to take";
}

TEST_F(ArmyExchangeTest, AHeroTakesTheGarrisonsBestTroopsAndLeavesOneBehind) {
  Hero& hero = g->heroes[0];
  ASSERT_TRUE(hero.GiveToPlayer(1, mappoint::Pack(4, 4, 0), true));
  hero.primary = {2, 2, 2, 2};
  hero.army = Make({{RIDER, 5}});
  Army garrison = Make({{RIDER, 10}});
  EXPECT_EQ(AiArmyExchangeWorth(hero, garrison, nullptr), 90 * 8 / 40);
  EXPECT_EQ(hero.army, Make({{RIDER, 5}})) << "the worth is taken on copies";

  AiArmyExchange e;
  e.TakeTroops(hero, garrison, nullptr);
  EXPECT_EQ(hero.army.CountOfType(RIDER), 14);
  EXPECT_EQ(garrison, Make({{RIDER, 1}}));

  // With more stacks in the garrison a whole stack moves; the last one leaves one behind.
  hero.army = Make({{RIDER, 5}});
  Army two = Make({{ARCHER, 10}, {RIDER, 10}});
  e.TakeTroops(hero, two, nullptr);
  EXPECT_EQ(hero.army.CountOfType(ARCHER), 10);
  EXPECT_EQ(hero.army.CountOfType(RIDER), 14);
  EXPECT_EQ(two.GetTotalCount(), 1);
}

TEST_F(ArmyExchangeTest, BuyingTakesWhatThePurseAffordsAndWritesTheOffersBack) {
  int16_t onSale = 30;
  Army army = Make({{RIDER, 5}});
  std::array<int32_t, 7> purse{0, 0, 0, 0, 0, 0, 1250};
  AiArmyExchange e;
  e.InitWithOffer(1, RIDER, &onSale, false);
  e.chargeWorth = 0;
  EXPECT_EQ(AiRecruitPlan(e, army, 0, nullptr, purse), 120);
  EXPECT_EQ(onSale, 30) << "a plan changes nothing";
  EXPECT_EQ(purse[RESOURCE_GOLD], 1250);

  e.BuyTroops(army, 0, nullptr, purse, false);
  EXPECT_EQ(army.CountOfType(RIDER), 17);
  EXPECT_EQ(purse[RESOURCE_GOLD], 50);
  EXPECT_EQ(onSale, 18);

  // A free offer costs nothing.
  int16_t free = 4;
  AiArmyExchange gift;
  gift.InitWithOffer(1, 10, &free, true);
  std::array<int32_t, 7> empty{};
  gift.BuyTroops(army, 0, nullptr, empty, false);
  EXPECT_EQ(army.CountOfType(10), 4);
  EXPECT_EQ(free, 0);
}

}  // namespace

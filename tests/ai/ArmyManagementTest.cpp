#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "TestArmies.h"
#include "ai/ArmyManagement.h"
#include "world/tables/CreatureTraits.h"

namespace {

// Test creatures on ids 0-8, the table restored afterwards: even ids town 0, odd ids town 1.
constexpr int ARCHER = 0;  // shooter, speed 5
constexpr int PIKE = 2;    // speed 4
constexpr int RIDER = 4;   // speed 6
constexpr int SLING = 6;   // shooter, speed 7
constexpr int MAGE = 8;    // shooter, speed 3
constexpr int WOLF = 1;    // town 1, speed 8

class ArmyManagement : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = creatureTraits;
    const struct {
      int id, town, speed;
      bool shooter;
    } rows[] = {{ARCHER, 0, 5, true}, {PIKE, 0, 4, false}, {RIDER, 0, 6, false},
                {SLING, 0, 7, true},  {MAGE, 0, 3, true},  {WOLF, 1, 8, false}};
    for (const auto& r : rows) {
      CreatureTraits& t = creatureTraits[r.id];
      t.town = r.town;
      t.speed = r.speed;
      t.aiValue = 10;
      t.flags = r.shooter ? CREATURE_RANGED : 0;
    }
  }
  void TearDown() override { creatureTraits = saved_; }

  static Army Make(const std::vector<std::pair<int, int>>& stacks) { return MakeArmy(stacks); }

 private:
  decltype(creatureTraits) saved_;
};

TEST_F(ArmyManagement, MergeEqualStacksGathersEachCreatureInItsFirstSlot) {
  Army a = Make({{PIKE, 3}, {ARCHER, 1}, {PIKE, 4}, {-1, 0}, {ARCHER, 2}, {PIKE, 5}});
  AiMergeEqualStacks(a);
  EXPECT_EQ(a, Make({{PIKE, 12}, {ARCHER, 3}}));
}

TEST_F(ArmyManagement, ArrangePlacesShootersFastestFirstThenOthersSlowestFirst) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> in, out;
  };
  const Case cases[] = {
      {"shooters spread, others after the last shooter",
       {{PIKE, 1}, {ARCHER, 2}, {RIDER, 3}, {SLING, 4}},
       {{SLING, 4}, {-1, 0}, {ARCHER, 2}, {PIKE, 1}, {RIDER, 3}}},
      {"no shooters: slowest from slot 0",
       {{WOLF, 1}, {RIDER, 2}, {PIKE, 3}},
       {{PIKE, 3}, {RIDER, 2}, {WOLF, 1}}},
      // Four shooters take 0, 2, 4 and 6; the others wrap round instead of being lost.
      {"full army keeps every stack",
       {{PIKE, 1}, {ARCHER, 2}, {RIDER, 3}, {SLING, 4}, {MAGE, 5}, {WOLF, 6}, {ARCHER + 10, 7}},
       {{SLING, 4}, {PIKE, 1}, {ARCHER, 2}, {RIDER, 3}, {ARCHER + 10, 7}, {WOLF, 6}, {MAGE, 5}}},
  };
  creatureTraits[ARCHER + 10] = creatureTraits[ARCHER];  // a second shooter of speed 5
  for (const Case& c : cases) {
    Army a = Make(c.in);
    AiArrangeArmy(a);
    EXPECT_EQ(a, Make(c.out)) << c.name;
  }
}

TEST_F(ArmyManagement, SplitStackByUnitWorthAndFreeSlots) {
  struct Case {
    int count, unitWorth, freeSlots, made;
    std::vector<int> counts;  // the pieces, slot order
  };
  const Case cases[] = {
      {100, 250, 6, 3, {25, 25, 25, 25}},  // worth 1000 holds 4 units
      {100, 100, 2, 2, {34, 33, 33}},      // free slots limit the pieces to 3
      {3, 1, 6, 2, {1, 1, 1}},             // never more pieces than creatures
      {10, 60, 6, 0, {10}},                // worth 100 holds one unit only
      {10, 0, 6, 0, {10}},                 // a unit worth of 0 splits nothing
      {10, 10, 0, 0, {10}},                // no free slot
  };
  for (const Case& c : cases) {
    Army a = Make({{PIKE, c.count}});
    EXPECT_EQ(AiSplitStack(a, 0, c.unitWorth, c.freeSlots), c.made) << c.count << "/" << c.unitWorth;
    std::vector<int> counts;
    for (int s = 0; s < ARMY_SLOTS; ++s)
      if (a.types[s] == PIKE) counts.push_back(a.counts[s]);
    EXPECT_EQ(counts, c.counts) << c.count << "/" << c.unitWorth;
  }
}

TEST_F(ArmyManagement, ArrangeAgainstSplitsShootersAndDrawsEnemyFire) {
  // Three enemy shooter stacks worth twice our shooters, against two other stacks of ours:
  // (3 - 1 + 1) / 2 - 2 = -1, so nothing is split.
  Army a = Make({{ARCHER, 10}, {PIKE, 30}, {RIDER, 30}});
  AiArrangeArmyAgainst(a, 1.0f, Make({{ARCHER, 7}, {ARCHER, 7}, {ARCHER, 6}}));
  EXPECT_EQ(a.CountStacks(), 3);

  // Six enemy shooter stacks worth twice our shooters, one other stack: (6 - 3 + 1) / 2 - 1 = 1
  // more piece of the pikes.
  Army b = Make({{ARCHER, 10}, {PIKE, 30}});
  AiArrangeArmyAgainst(b, 1.0f, Make({{ARCHER, 4}, {ARCHER, 4}, {ARCHER, 3}, {ARCHER, 3}, {ARCHER, 3}, {ARCHER, 3}}));
  EXPECT_EQ(b, Make({{ARCHER, 10}, {PIKE, 15}, {PIKE, 15}}));

  // Our shooters worth 1000 against a strongest enemy stack of 50: four pieces of 5 x 50.
  Army c = Make({{ARCHER, 100}});
  AiArrangeArmyAgainst(c, 1.0f, Make({{PIKE, 5}}));
  EXPECT_EQ(c, Make({{ARCHER, 25}, {-1, 0}, {ARCHER, 25}, {-1, 0}, {ARCHER, 25}, {-1, 0}, {ARCHER, 25}}));

  // A stronger enemy hero makes the enemy stacks weigh more: ratio 2 halves the pieces.
  Army d = Make({{ARCHER, 100}});
  AiArrangeArmyAgainst(d, 2.0f, Make({{PIKE, 5}}));
  EXPECT_EQ(d.CountStacks(), 2);

  // Equal stacks are merged first.
  Army e = Make({{PIKE, 1}, {PIKE, 2}, {RIDER, 1}, {WOLF, 1}, {MAGE, 1}, {SLING, 1}, {ARCHER + 12, 1}});
  creatureTraits[ARCHER + 12] = creatureTraits[PIKE];
  AiArrangeArmyAgainst(e, 1.0f, Make({{PIKE, 1}}));
  EXPECT_EQ(e.CountOfType(PIKE), 3);
  EXPECT_EQ(e.CountStacks(), 6);
}

TEST_F(ArmyManagement, WeakestSlotKeepsTheShooterBalance) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> army;
    bool addingShooter, singleFaction;
    int expected;
  };
  const Case cases[] = {
      {"smallest worth, first on ties", {{PIKE, 5}, {RIDER, 2}, {WOLF, 2}}, false, false, 1},
      {"four shooters: a shooter only replaces a shooter",
       {{PIKE, 1}, {ARCHER, 9}, {SLING, 8}, {MAGE, 7}, {ARCHER + 10, 6}, {RIDER, 2}},
       true, false, 4},
      {"a sole shooter stays", {{ARCHER, 1}, {PIKE, 5}, {RIDER, 3}}, false, false, 2},
      {"a sole shooter may give way to a shooter", {{ARCHER, 1}, {PIKE, 5}}, true, false, 0},
      {"single faction only", {{PIKE, 1}, {RIDER, 1}, {WOLF, 4}}, false, true, 2},
      {"nothing qualifies", {{ARCHER, 1}}, false, false, -1},
  };
  creatureTraits[ARCHER + 10] = creatureTraits[ARCHER];
  for (const Case& c : cases) EXPECT_EQ(AiWeakestSlot(Make(c.army), c.addingShooter, c.singleFaction), c.expected) << c.name;
}

}  // namespace

/*
 * Checks the battle simulation from its arithmetic up to whole battles. The first tests feed
 * hand-made stacks to the loss and round calculations, so every expected number can be worked out
 * on paper. Later ones build sides from real armies and heroes, using a shooter and a walker found
 * in the creature table, and check what a battle writes back to the armies and the map. Strength
 * is the shared currency: a side turns creatures into stack totals, losses are taken from those
 * totals, and counts follow from them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "WorldRulesFixture.h"
#include "ai/BattleSim.h"
#include "engine/core/BinaryReader.h"
#include "engine/core/Random.h"
#include "world/Hero.h"
#include "world/Town.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"

namespace {

// The count rounds up, so a partly hurt creature still counts: 95 of unit 10 gives (95 + 9) / 10 =
// 10. The unit must not be 0, because it is the divisor.
BattleSimStack Stack(int unit, int total, int firstRound = 1) {
  BattleSimStack s;
  s.unitStrength = unit;
  s.totalStrength = total;
  s.count = (total + unit - 1) / unit;
  s.firstRound = firstRound;
  return s;
}

TEST(BattleSimStack, TakeLossKeepsCountsRoundedUp) {
  struct Case {
    int loss, taken, total, count;
  };
  const Case cases[] = {
      {4, 4, 91, 10},    // 91 of unit 10: still ten creatures
      {94, 94, 1, 1},    // a total of 1 keeps one creature
      {95, 95, 0, 0},    // exactly all
      {200, 95, 0, 0},   // more than all: the old total is what it took
      {-5, 0, 95, 10},   // a negative loss changes nothing
  };
  for (const Case& c : cases) {
    // TakeLoss changes the stack in place, so each case needs a new one.
    BattleSimStack s = Stack(10, 95);
    EXPECT_EQ(s.TakeLoss(c.loss), c.taken) << c.loss;
    EXPECT_EQ(s.totalStrength, c.total) << c.loss;
    EXPECT_EQ(s.count, c.count) << c.loss;
  }
}

TEST(BattleSimStack, FirstMeleeRound) {
  EXPECT_EQ(FirstMeleeRound(4, 3), 3);   // (4 + 14 - 6) / 4
  EXPECT_EQ(FirstMeleeRound(1, 0), 4);   // capped
  EXPECT_EQ(FirstMeleeRound(20, 0), 1);
  EXPECT_EQ(FirstMeleeRound(0, 0), 4);   // speed 0: round 4, no division
  // (2 + 14 - 6) / 2 is 5, which the cap brings down to 4.
  EXPECT_EQ(FirstMeleeRound(2, 3), 4);
}

class BattleSimTest : public WorldRulesTest {
 protected:
  void SetUp() override {
    WorldRulesTest::SetUp();
    // The first match in table order is kept for each kind. War machines are skipped before either
    // check, so one that shoots can't be picked as the shooter.
    for (int k = 0; k < NUM_CREATURES; ++k) {
      const CreatureTraits& c = creatureTraits[k];
      if (c.flags & CREATURE_WAR_MACHINE) continue;
      if ((c.flags & CREATURE_RANGED) && shooter < 0) shooter = k;
      if (!(c.flags & (CREATURE_RANGED | 0x2)) && c.speed > 0 && walker < 0) walker = k;
    }
    // A fatal failure in SetUp keeps the test body from running, so no test indexes the table with
    // -1.
    ASSERT_GE(shooter, 0);
    ASSERT_GE(walker, 0);
  }
  // Army, skills and book are emptied so that only what a test adds counts in its battle. The
  // check is an EXPECT because ASSERT macros can't be used in a function that returns a value.
  Hero& PlaceHero(int id, int player, int x) {
    Hero& h = g->heroes[id];
    EXPECT_TRUE(h.GiveToPlayer(player, mappoint::Pack(x, 5, 0), true));
    h.army.Clear();
    h.skillLevel.fill(0);
    h.inBook.fill(0);
    return h;
  }
  BattleSimSide Side(Army& army) { return BattleSimSide(nullptr, army, 1.0, nullptr, nullptr, nullptr); }
  int shooter = -1, walker = -1;
};

TEST_F(BattleSimTest, DistributeLossSharesByTotals) {
  Army army;
  BattleSimSide side = Side(army);
  side.stacks = {Stack(1, 30), Stack(1, 70), Stack(1, 50, 0)};
  // The two stacks in rounds 1 to 4 total 100, so they lose 30 x 50 / 100 = 15 and 70 x 50 / 100 =
  // 35. The return value is the loss still to be placed.
  EXPECT_EQ(side.DistributeLoss(50, 1, 4), 0);
  EXPECT_EQ(side.stacks[0].totalStrength, 15);
  EXPECT_EQ(side.stacks[1].totalStrength, 35);
  EXPECT_EQ(side.stacks[2].totalStrength, 50);  // outside the range
  EXPECT_EQ(side.DistributeLoss(40, 2, 4), 40);  // an empty range leaves the amount
  // Totals times the amount pass 32 bits: the shares are still exact.
  side.stacks = {Stack(1, 1500000000), Stack(1, 500000000)};
  EXPECT_EQ(side.DistributeLoss(1000000000, 1, 1), 0);
  EXPECT_EQ(side.stacks[0].totalStrength, 750000000);
  EXPECT_EQ(side.stacks[1].totalStrength, 250000000);
}

TEST_F(BattleSimTest, FinishBattleWipesTheWeakerSide) {
  Army armyA, armyB;
  BattleSimSide a = Side(armyA), b = Side(armyB);
  a.stacks = {Stack(1, 100)};
  // The stacks were replaced after the side was built, so its total has to be set by hand to match
  // them.
  a.totalStrength = 100;
  b.stacks = {Stack(1, 50)};
  b.totalStrength = 50;
  a.FinishBattle(b);
  EXPECT_EQ(b.totalStrength, 0);
  EXPECT_EQ(a.totalStrength, 100 - 27);  // trunc((0.5 + 0.05) x 50)
  EXPECT_EQ(a.stacks[0].totalStrength, 100 - 27);
  // Equal strength: the attacker is wiped.
  a.stacks = {Stack(1, 50)};
  a.totalStrength = 50;
  b.stacks = {Stack(1, 50), Stack(1, 50)};
  b.totalStrength = 100;
  // With weight 0 here, b's strength is 50 against a's 50, a tie despite its total of 100. The
  // loss is worked out from the 50 but taken from the 100.
  b.stacks[1].finalWeight = 0.0;  // counts for its total, not for its strength
  a.FinishBattle(b);
  EXPECT_EQ(a.totalStrength, 0);
  EXPECT_EQ(b.totalStrength, 100 - 52);  // trunc(1.05 x 50)
}

TEST_F(BattleSimTest, SidesPlaceShootersAndSiegeRounds) {
  Hero& h = PlaceHero(0, 0, 3);
  h.army.AddCreatures(shooter, 5, 0);
  h.army.AddCreatures(walker, 5, 1);
  Town town;
  town.built = 1ull << 9;
  struct Case {
    int ballistics;
    bool wallSpell;
    int siegeRound;
  };
  for (Case c : {Case{3, false, 3}, Case{1, false, 4}, Case{0, true, 0}}) {
    // Skill and spell are both rewritten on every pass so nothing carries over, and they must be
    // set before the side is built, since its constructor works out the siege round.
    h.skillLevel[SKILL_BALLISTICS] = static_cast<uint8_t>(c.ballistics);
    h.inBook[14] = c.wallSpell;
    BattleSimSide side(&h, h.army, 1.0, nullptr, &town, nullptr);
    EXPECT_EQ(side.siegeRound, c.siegeRound) << c.ballistics;
    EXPECT_EQ(side.siege, c.siegeRound > 0);
    for (const BattleSimStack& s : side.stacks) {
      // A walker waits for the later of its own arrival and the siege round. With siege round 3,
      // one that could arrive in round 1 still starts in 3; with 0, its speed alone decides.
      int expected = s.creature == shooter ? 0 : std::max(FirstMeleeRound(s.speed, 0), c.siegeRound);
      EXPECT_EQ(s.firstRound, expected);
      EXPECT_GE(s.unitStrength, 1);
    }
  }
  // Shooters alone never close to melee.
  Army shooters, walkers;
  shooters.AddCreatures(shooter, 10, 0);
  walkers.AddCreatures(walker, 10, 0);
  BattleSimSide s = Side(shooters), w = Side(walkers);
  for (int r = 1; r <= 3; ++r) EXPECT_FALSE(s.ShouldEngage(w, r));
}

// A zero factor (a hero without aggression) still leaves every creature some strength.
TEST_F(BattleSimTest, UnitStrengthIsAtLeastOne) {
  Army army;
  army.AddCreatures(walker, 3, 0);
  BattleSimSide side(nullptr, army, 0.0, nullptr, nullptr, nullptr);
  ASSERT_EQ(side.stacks.size(), 1u);
  EXPECT_EQ(side.stacks[0].unitStrength, 1);
  EXPECT_EQ(side.totalStrength, 3);
}

TEST_F(BattleSimTest, FixedArmiesAndSeedGiveAFixedOutcome) {
  Hero& attacker = PlaceHero(0, 0, 3);
  Army mine, theirs;
  mine.AddCreatures(walker, 20, 0);
  mine.AddCreatures(shooter, 10, 1);
  theirs.AddCreatures(walker, 15, 0);
  theirs.AddCreatures(shooter, 12, 2);
  std::vector<Army> results;
  for (int run = 0; run < 2; ++run) {
    // Reseeding before each run gives both the same random sequence, and the armies are copied
    // because the battle writes its losses into them.
    SeedRandom(77);
    Army a = mine, b = theirs;
    SimulateBattleForCombat(attacker, nullptr, a, b, nullptr, nullptr);
    EXPECT_TRUE(a.GetTotalCount() == 0 || b.GetTotalCount() == 0);
    for (int i = 0; i < 7; ++i) EXPECT_GE(a.counts[i], 0);
    results.push_back(a);
    results.push_back(b);
  }
  // Each run pushes its attacker and then its defender, so 0 and 2 are the two attackers, 1 and 3
  // the two defenders.
  EXPECT_EQ(results[0], results[2]);
  EXPECT_EQ(results[1], results[3]);
}

TEST_F(BattleSimTest, ABeatenHeroLeavesTheMap) {
  Hero& attacker = PlaceHero(0, 0, 3);
  Hero& defender = PlaceHero(1, 1, 4);
  attacker.army.AddCreatures(walker, 500, 0);
  defender.army.AddCreatures(walker, 2, 0);
  int experience = attacker.experience;
  EXPECT_TRUE(SimulateBattle(attacker, &defender, defender.army, nullptr, nullptr));
  EXPECT_EQ(g->players[1].heroCount, 0);
  EXPECT_GT(attacker.army.counts[0], 0);
  EXPECT_LE(attacker.army.counts[0], 500);
  EXPECT_GT(attacker.experience, experience);
}

// Both sides wiped: each hero loses the grail, not only the side that counts as the winner.
TEST_F(BattleSimTest, BothWipedHeroesLoseTheGrail) {
  Hero& a = PlaceHero(0, 0, 3);
  Hero& b = PlaceHero(1, 1, 4);
  a.GiveArtifact(Artifact{2, -1}, false);
  b.GiveArtifact(Artifact{2, -1}, false);
  ASSERT_TRUE(a.OwnsArtifact(2) && b.OwnsArtifact(2));
  // PlaceHero left both armies empty, so both sides start with nothing and count as wiped without
  // a round being fought.
  BattleSimSide sa(&a, a.army, 1.0, &b, nullptr, nullptr), sb(&b, b.army, 1.0, &a, nullptr, nullptr);
  sb.ApplyOutcome(sa, nullptr);
  EXPECT_FALSE(a.OwnsArtifact(2));
  EXPECT_FALSE(b.OwnsArtifact(2));
}

TEST_F(BattleSimTest, EstimatesChangeNothingAndAWipeIsLosing) {
  Hero& hero = PlaceHero(0, 0, 3);
  hero.aiAggression = 1.0f;
  hero.army.AddCreatures(walker, 3, 0);
  Army monsters;
  monsters.AddCreatures(walker, 300, 0);
  BinaryWriter before;
  hero.WriteWire(before);
  // Three against three hundred is a sure loss, which the estimate reports as this fixed value
  // instead of a computed gain.
  EXPECT_EQ(EstimateBattleGain(hero, nullptr, monsters, nullptr, nullptr), -1000000000);
  Army few;
  few.AddCreatures(walker, 1, 0);
  hero.army.counts[0] = 300;
  // Taken after the count was raised to 300, so a difference from the later bytes can only come
  // from the estimate.
  BinaryWriter before2;
  hero.WriteWire(before2);
  EXPECT_GE(EstimateBattleGain(hero, nullptr, few, nullptr, nullptr), 0);
  BinaryWriter after;
  hero.WriteWire(after);
  EXPECT_EQ(after.Take(), before2.Take());
  // Without a hero no factor applies, so the strength is the plain army value; with one, the value
  // is multiplied by the hero's factor and truncated.
  EXPECT_EQ(GetArmyStrength(nullptr, few), few.GetTotalValue());
  EXPECT_EQ(GetHeroArmyStrength(hero),
            static_cast<int>(hero.army.GetTotalValue() * static_cast<double>(hero.GetCombatStrengthFactor())));
}

}  // namespace

/*
 * Checks the numbers by which the computer weighs a hero: morale and luck changes, spells,
 * experience, resources and the aggression factors. The fixture gives hero 0 a known army and
 * known primary skills, and no artifacts or secondary skill levels. Tests of spells then add a
 * book with one spell and build a HeroSpellModel from the hero, or let SetupHeroForTurn write the
 * worths into his ai fields. The aggression factors are globals that outlive a test, so the tests
 * that change them end by setting difficulty 1.
 */
#include <gtest/gtest.h>

#include "WorldRulesFixture.h"
#include "ai/AdventureAI.h"
#include "ai/HeroValue.h"
#include "world/Hero.h"
#include "world/tables/SpellTraits.h"

namespace {

constexpr int MAGIC_BOLT = 15;  // a damage spell of category 0x4000

TEST(LevelChangeValue, MoraleAndLuckCurves) {
  struct Case {
    int level, change;
    double expected;
  };
  // Start and result are both held within -3 to 3, a step above 0 counting 0.0173 and one below it
  // 0.0833. From -2 by 3 that is two steps of 0.0833 and one of 0.0173; 2 by 5 gains one step
  // only, and 5 by -1 falls from 3 to 2.
  const Case morale[] = {
      {0, 2, 0.0346},           {-1, 1, 0.0833},  {-2, 3, 0.0173 + 0.1666}, {3, 1, 0.0},
      {2, 5, 0.0173},           {1, -2, -0.1006}, {0, -1, -0.0833},         {5, -1, -0.0173},
  };
  for (const Case& c : morale)
    EXPECT_NEAR(MoraleChangeValue(c.level, c.change), c.expected, 1e-12) << c.level << " by " << c.change;
  // Luck uses the single-precision weights widened to double: exactly those values.
  EXPECT_EQ(LuckChangeValue(-3, -1), 0.0);
  EXPECT_EQ(LuckChangeValue(0, 1), static_cast<double>(0.0173f));
  EXPECT_EQ(LuckChangeValue(-1, 1), static_cast<double>(0.0122f));
}

TEST(AggressionFactor, DifficultySetsBothOwnerFactors) {
  const float expected[5][2] = {{1.0f, -0.4f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {0.0f, 1.0f}, {-0.25f, 1.25f}};
  for (int d = 0; d < 5; ++d) {
    SetAggressionForDifficulty(d);
    EXPECT_FLOAT_EQ(aggressionVsComputer, expected[d][0]) << d;
    EXPECT_FLOAT_EQ(aggressionVsHuman, expected[d][1]) << d;
  }
  // Owner -1, nobody, gets neither factor: difficulty 4 has just left -0.25 and 1.25 in force.
  EXPECT_EQ(AggressionFactor(-1), 0.0f);
  SetAggressionForDifficulty(1);
}

class HeroValueTest : public WorldRulesTest {
 protected:
  void SetUp() override {
    WorldRulesTest::SetUp();
    hero = &g->heroes[0];
    for (Artifact& a : hero->worn) a = Artifact{};
    hero->army.Clear();
    hero->army.AddCreatures(0, 100, 0);
    hero->primary = {2, 2, 3, 3};
    hero->skillLevel.fill(0);
  }
  // Both spell lists are emptied first, so the given spell is the only one that can add to a
  // worth.
  void GiveSpellBook(int spell) {
    hero->worn[17] = Artifact{0, -1};
    hero->learned.fill(0);
    hero->inBook.fill(0);
    hero->learned[spell] = hero->inBook[spell] = 1;
  }
  Hero* hero = nullptr;
};

TEST_F(HeroValueTest, DamageSpellOnTheFirstRowIsWorthFourArmies) {
  GiveSpellBook(MAGIC_BOLT);
  HeroSpellModel model(*hero);
  ASSERT_GT(model.power, 0);
  // The damage comes from the hero's own bonuses, and the army value passed below is twice it, so
  // the ratio stays 5 whatever the spell table holds. 5 x 0.83 is 4.15, just over the cap of 4.
  int d = hero->ApplySpellDamageBonuses(MAGIC_BOLT, (model.power + 0) * spellTraits[MAGIC_BOLT].effect[0], 0);
  ASSERT_GT(d, 0);
  // r = 10 d / a = 5: row 0, worth a x min(4.0, 5 x 0.83).
  EXPECT_EQ(model.DamageSpellValue(MAGIC_BOLT, 0, 1, 2 * d), 4 * 2 * d);
}

TEST_F(HeroValueTest, AnEmptyArmyMakesSpellsWorthNothingWithoutDividing) {
  GiveSpellBook(MAGIC_BOLT);
  hero->army.Clear();
  HeroSpellModel model(*hero);
  EXPECT_EQ(model.armyValue, 0);
  EXPECT_EQ(model.DamageSpellValue(MAGIC_BOLT, 0, 3, 0), 0);
  EXPECT_EQ(model.SpellValue(MAGIC_BOLT), 0);
  for (int s = 0; s < NUM_CASTABLE_SPELLS; ++s) {
    // The masked bits must equal 0x40000 exactly, so a spell with a second category bit is passed
    // over. Magic bolt's 0x4000 is another bit of the same mask.
    if ((spellTraits[s].flags & 0xfc000) == 0x40000) {
      EXPECT_EQ(model.SpellValue(s), 0) << s;
    }
  }
}

TEST_F(HeroValueTest, CastsFollowTheSpellPoints) {
  GiveSpellBook(MAGIC_BOLT);
  HeroSpellModel model(*hero);
  int cost = hero->GetSpellCost(MAGIC_BOLT, nullptr, false);
  model.spellPoints = cost - 1;
  EXPECT_EQ(model.SpellValue(MAGIC_BOLT), 0);
  model.spellPoints = cost;  // one cast exactly affordable
  int d = hero->ApplySpellDamageBonuses(MAGIC_BOLT, model.power * spellTraits[MAGIC_BOLT].effect[0], 0);
  EXPECT_EQ(model.SpellValue(MAGIC_BOLT), model.DamageSpellValue(MAGIC_BOLT, 0, 1, model.armyValue));
  // With no damage the equality above could hold as 0 == 0.
  EXPECT_GT(d, 0);
  // The Orb of Inhibition silences the hero.
  hero->worn[0] = Artifact{126, -1};
  HeroSpellModel silenced(*hero);
  EXPECT_EQ(silenced.power, 0);
  EXPECT_EQ(silenced.BestSpellValue(0xfc000), 0);
}

TEST_F(HeroValueTest, SetUpWithoutSpellBookGivesTheFloors) {
  hero->spellPoints = 5;
  AdventureAI::SetupHeroForTurn(*hero);
  EXPECT_EQ(hero->aiPowerWorth, 10);
  EXPECT_EQ(hero->aiKnowledgeWorth, 10);
  EXPECT_EQ(hero->aiDurationWorth, 0);
  EXPECT_EQ(hero->aiRestoreManaWorth, 0);
  EXPECT_EQ(hero->aiDoubleManaWorth, 0);
  // An army worth 5500 with 1000 experience to the next level would give 8000 / 40000 = 0.2.
  double expected = (hero->army.GetTotalValue() + 2500.0) / (40.0 * ExperienceToNextLevel(hero->heroLevel));
  EXPECT_FLOAT_EQ(hero->aiExperienceWeight, static_cast<float>(expected));
}

TEST_F(HeroValueTest, SetUpWithSpellsPricesEmptySpellPoints) {
  GiveSpellBook(MAGIC_BOLT);
  hero->spellPoints = 0;
  AdventureAI::SetupHeroForTurn(*hero);
  EXPECT_GT(hero->aiRestoreManaWorth, 0);
  EXPECT_GE(hero->aiDoubleManaWorth, hero->aiRestoreManaWorth);
  EXPECT_GE(hero->aiPowerWorth, 10);
  // The model's spell points are not the hero's current ones, which are 0 here. With twice the
  // model's figure in hand, neither restoring nor doubling is worth anything.
  hero->spellPoints = static_cast<int16_t>(2 * HeroSpellModel(*hero).spellPoints);
  AdventureAI::SetupHeroForTurn(*hero);
  EXPECT_EQ(hero->aiRestoreManaWorth, 0);
  EXPECT_EQ(hero->aiDoubleManaWorth, 0);
}

TEST_F(HeroValueTest, ResourcesAreWeighedAndTruncatedResourceByResource) {
  Player& p = g->players[0];
  p.aiResourceWeight = {0.5, 0.5, 0.0, 0.0, 0.0, 0.0, 1.0 / 3.0};
  // 1.5 -> 1, then 1 + 1.5 -> 2, then 2 + 3.33 -> 5: not the 6 of one sum.
  EXPECT_EQ(p.ValueOfResources({3, 3, 0, 0, 0, 0, 10}), 5);
  p.aiResourceWeight.fill(1e9);  // saturates, never overflows
  // The first resource alone comes to 1e12, far past the 32-bit limit, so the running total must
  // hold at the limit through the six that follow.
  EXPECT_EQ(p.ValueOfResources({1000, 1000, 1000, 1000, 1000, 1000, 1000}), 2147483647);
}

TEST_F(HeroValueTest, PrepareTurnSetsTheFactorsAndTheAverageArtifactWorth) {
  g->setup.difficulty = 0;
  // Without heroes nothing lifts an artifact above its floor, which makes the average exact.
  g->players[0].heroCount = 0;
  AdventureAI::PrepareTurn(0);
  EXPECT_EQ(aggressionVsComputer, 1.0f);
  EXPECT_FLOAT_EQ(aggressionVsHuman, -0.4f);
  EXPECT_FLOAT_EQ(g->players[0].aiAverageArtifactWorth, 10.0f);  // every artifact at its floor of 10
  SetAggressionForDifficulty(1);
}

}  // namespace

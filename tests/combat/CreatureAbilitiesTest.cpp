// The abilities four creatures use in place of an attack: how many the raisers bring back, which
// hexes the abilities may aim at, which spells a creature's cast counts useful, and what a use
// does (a charge spent, creatures back, a raised stack, a random useful spell).
#include <gtest/gtest.h>

#include "BattleHarness.h"
#include "engine/core/Random.h"

namespace {

constexpr int REVIVER = 13, RAISER = 51, RAISED = 48, RANDOM_CASTER = 37, CASTER = 91;
constexpr int PLAIN = 0, ARCHER = 2, BALLISTA = 119;
constexpr int SPELL_43 = 43, SPELL_44 = 44;
constexpr int CREATURE_CAST = 0x800;
constexpr int ARTIFACT_NO_MAGIC = 126;

class AbilitiesTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    for (int id : {PLAIN, REVIVER, RAISER, RAISED, RANDOM_CASTER, CASTER}) SetCreature(id, {.shots = 3}, STACK_LIVING);
    SetCreature(PLAIN, {}, STACK_LIVING);
    SetCreature(RAISED, {.hitPoints = 35}, STACK_UNDEAD);
    SetCreature(ARCHER, {.shots = 10}, STACK_SHOOTER | STACK_LIVING);
    SetCreature(BALLISTA, {.shots = 24}, STACK_SHOOTER | STACK_WAR_MACHINE);
    // Only the spells a test names may be cast by creatures: all of them help.
    for (int s = 0; s < NUM_SPELLS; ++s) {
      spellTraits[s].flags &= ~CREATURE_CAST;
      spellTraits[s].kind = 1;
    }
  }
  // The stack falls as in battle: no creatures left, a corpse, and off its hexes.
  void Fall(CombatStack& s) {
    s.count = 0;
    s.Kill();
    manager->ClearStackFromHexes(s);
  }
  void CreatureCastable(std::initializer_list<int> spells) {
    for (int s : spells) spellTraits[s].flags |= CREATURE_CAST;
  }
};

TEST_F(AbilitiesTest, RaiseCountsFollowTheRaisersHitPoints) {
  struct Case {
    int raiser, raisers, targetHitPoints, start, left, expected;
  };
  const Case cases[] = {
      {REVIVER, 2, 10, 40, 10, 20},   // min(30 lost, 2 x 100 / 10)
      {REVIVER, 2, 10, 40, 35, 5},    // no more than were lost
      {RAISER, 10, 6, 5, 0, 0},       // min(5, min(500, 30) / 35)
      {RAISER, 100, 60, 10, 0, 10},   // min(10, min(5000, 600) / 35)
      {RAISER, 1, 60, 10, 0, 1},      // 50 / 35
  };
  for (const Case& c : cases) {
    SetCreature(PLAIN, {.hitPoints = c.targetHitPoints}, STACK_LIVING);
    CombatStack& raiser = Put(0, 0, c.raiser, c.raisers, 35);
    CombatStack& target = Put(0, 1, PLAIN, c.start, 69);
    target.count = c.left;
    EXPECT_EQ(raiser.GetRaiseCount(target), c.expected) << c.raiser << " x" << c.raisers;
  }
}

TEST_F(AbilitiesTest, WhereTheRaisersMayAim) {
  SetCreature(PLAIN, {.hitPoints = 6}, STACK_LIVING);
  CombatStack& raiser = Put(0, 0, RAISER, 10, 35);
  CombatStack& small = Put(0, 1, PLAIN, 5, 69);
  Fall(small);
  Acting(raiser);
  EXPECT_FALSE(raiser.CanUseAbilityAt(69)) << "raising 0 is no target";
  EXPECT_EQ(manager->FindStackToResurrect(0, 69), &small) << "the corpse is found";

  SetCreature(PLAIN, {.hitPoints = 60}, STACK_LIVING);
  CombatStack& big = Put(0, 2, PLAIN, 10, 86);
  EXPECT_FALSE(raiser.CanUseAbilityAt(86)) << "a living stack is not raised by 51";
  Fall(big);
  EXPECT_TRUE(raiser.CanUseAbilityAt(86));
  EXPECT_FALSE(raiser.CanUseAbilityAt(-1));
  raiser.traits.shots = 0;
  EXPECT_FALSE(raiser.CanUseAbilityAt(86)) << "no charges";
  raiser.traits.shots = 1;
  GiveHero(1).worn[0].id = ARTIFACT_NO_MAGIC;
  EXPECT_FALSE(raiser.CanUseAbilityAt(86)) << "no magic on this field";
  manager->heroes[1] = nullptr;
  manager->spellsBlocked = 1;
  EXPECT_FALSE(raiser.CanUseAbilityAt(86));
  manager->spellsBlocked = 0;
  Fall(Put(1, 0, PLAIN, 5, 100));
  EXPECT_FALSE(raiser.CanUseAbilityAt(100)) << "only its own side's fallen";
}

TEST_F(AbilitiesTest, UsingARaiseSpendsAChargeAndBringsCreaturesBack) {
  SetCreature(PLAIN, {.hitPoints = 10}, STACK_LIVING);
  CombatStack& reviver = Put(0, 0, REVIVER, 2, 35);
  CombatStack& hurt = Put(0, 1, PLAIN, 40, 69);
  hurt.count = 10;
  hurt.damageTaken = 4;
  Acting(reviver);
  ASSERT_TRUE(reviver.CanUseAbilityAt(69));
  reviver.UseAbility(69);
  EXPECT_EQ(reviver.traits.shots, 2);
  EXPECT_EQ(hurt.count, 30) << "200 hit points: the wound, then 19 creatures and most of one more";
  EXPECT_EQ(hurt.damageTaken, 4);

  // A fallen stack of its own side stands up again where it fell.
  CombatStack& fallen = Put(0, 2, PLAIN, 5, 86);
  Fall(fallen);
  ASSERT_TRUE(reviver.CanUseAbilityAt(86));
  reviver.UseAbility(86);
  EXPECT_TRUE(fallen.IsAlive());
  EXPECT_EQ(fallen.count, 5);
  EXPECT_EQ(manager->GetStackOnHex(86), &fallen);
  EXPECT_EQ(manager->hexes[86].corpseCount, 0);

  // Creature 51 makes a new stack of 48 from a corpse, keeping the army slot.
  SetCreature(PLAIN, {.hitPoints = 60}, STACK_LIVING);
  CombatStack& raiser = Put(0, 3, RAISER, 100, 103);
  CombatStack& dead = Put(0, 4, PLAIN, 10, 137);
  dead.armySlot = 4;
  Fall(dead);
  Acting(raiser);
  raiser.UseAbility(137);
  CombatStack* risen = manager->GetStackOnHex(137);
  ASSERT_NE(risen, nullptr);
  EXPECT_EQ(risen->creatureId, RAISED);
  EXPECT_EQ(risen->count, 10);
  EXPECT_EQ(risen->armySlot, 4);
  EXPECT_EQ(raiser.traits.shots, 2);

  // An ability on a hex without a target spends its charge and does nothing else.
  raiser.UseAbility(120);
  EXPECT_EQ(raiser.traits.shots, 1);
}

TEST_F(AbilitiesTest, Creature91CastsItsSpellOnlyWhereItHelps) {
  CreatureCastable({SPELL_43, SPELL_44});
  CombatStack& caster = Put(0, 0, CASTER, 5, 35);
  CombatStack& melee = Put(0, 1, PLAIN, 5, 69);
  CombatStack& archer = Put(0, 2, ARCHER, 5, 103);
  CombatStack& ballista = Put(0, 3, BALLISTA, 1, 137);
  CombatStack& enemy = Put(1, 0, PLAIN, 5, 100);
  Acting(caster);

  struct Case {
    const CombatStack* target;
    bool useful43, useful44;
  };
  const Case cases[] = {{&melee, true, false}, {&archer, false, true}, {&ballista, false, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsCreatureSpellUseful(SPELL_43, *c.target), c.useful43) << c.target->creatureId;
    EXPECT_EQ(IsCreatureSpellUseful(SPELL_44, *c.target), c.useful44) << c.target->creatureId;
  }
  // An archer with an enemy beside it cannot shoot: spell 43 helps it then.
  CombatStack& pressed = Put(1, 1, PLAIN, 5, 104);
  EXPECT_TRUE(IsCreatureSpellUseful(SPELL_43, archer));
  EXPECT_FALSE(IsCreatureSpellUseful(SPELL_44, archer));
  Fall(pressed);

  EXPECT_TRUE(caster.CanUseAbilityAt(69));
  EXPECT_FALSE(caster.CanUseAbilityAt(enemy.hex)) << "a helping spell goes to its own side";
  melee.ApplySpellEffect(SPELL_43, 3, 2, nullptr);
  EXPECT_FALSE(IsCreatureSpellUseful(SPELL_43, melee)) << "already in force";

  caster.UseAbility(archer.hex);
  EXPECT_TRUE(archer.HasEffect(SPELL_43)) << "the action casts it as it is asked";
  EXPECT_EQ(caster.traits.shots, 2);
}

TEST_F(AbilitiesTest, UsefulSpellsDependOnTheTargetAndTheOtherSide) {
  CreatureCastable({27, 28, 30, 37, 48, 55});
  CombatStack& caster = Put(0, 0, RANDOM_CASTER, 5, 35);
  CombatStack& target = Put(0, 1, PLAIN, 5, 69);
  CombatStack& enemy = Put(1, 0, PLAIN, 5, 100);
  Acting(caster);

  EXPECT_TRUE(IsCreatureSpellUseful(27, target)) << "the enemy strikes in melee";
  EXPECT_FALSE(IsCreatureSpellUseful(28, target)) << "and has no archers";
  Put(1, 1, ARCHER, 5, 151);
  EXPECT_TRUE(IsCreatureSpellUseful(28, target));

  EXPECT_FALSE(IsCreatureSpellUseful(30, target)) << "no enemy hero";
  Hero& enemyHero = GiveHero(1);
  EXPECT_FALSE(IsCreatureSpellUseful(30, target)) << "a hero without a book";
  enemyHero.worn[17].id = 0;
  EXPECT_TRUE(IsCreatureSpellUseful(30, target));

  EXPECT_FALSE(IsCreatureSpellUseful(37, target)) << "nothing to heal";
  target.damageTaken = 3;
  EXPECT_TRUE(IsCreatureSpellUseful(37, target));

  EXPECT_TRUE(IsCreatureSpellUseful(48, target));
  target.traits.flags |= STACK_HAS_ACTED;
  EXPECT_FALSE(IsCreatureSpellUseful(48, target));

  EXPECT_FALSE(IsCreatureSpellUseful(55, target));
  enemy.traits.flags |= STACK_KIND_1;
  EXPECT_TRUE(IsCreatureSpellUseful(55, target));

  EXPECT_FALSE(IsCreatureSpellUseful(29, target)) << "not a creature's spell";
}

TEST_F(AbilitiesTest, Creature37CastsOneOfTheUsefulSpellsAtRandom) {
  // Spell 60 has a limit of its own (too many hit points here), so only 27 and 41 are useful.
  CreatureCastable({27, 37, 41, 55, 60});
  CombatStack& caster = Put(0, 0, RANDOM_CASTER, 5, 35);
  CombatStack& target = Put(0, 1, PLAIN, 5, 69);
  Put(1, 0, PLAIN, 5, 100);
  Acting(caster);
  EXPECT_EQ(UsefulCreatureSpells(target), (std::vector<int>{27, 41}));
  ASSERT_TRUE(caster.CanUseAbilityAt(69));
  const std::vector<int> draws = Draws(99, 1, 1, 2);
  caster.CastRandomSpellAt(69);
  EXPECT_TRUE(target.HasEffect(draws[0] == 1 ? 27 : 41));
  EXPECT_FALSE(target.HasEffect(draws[0] == 1 ? 41 : 27));

  // With nothing useful left the hex is no target and a cast does nothing.
  for (int s : {27, 41}) target.ApplySpellEffect(s, 3, 2, nullptr);
  EXPECT_FALSE(caster.CanUseAbilityAt(69));
  const uint32_t before = SharedRandomState();
  caster.CastRandomSpellAt(69);
  EXPECT_EQ(SharedRandomState(), before);
}

}  // namespace

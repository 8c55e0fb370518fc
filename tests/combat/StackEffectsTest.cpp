// Spell effects on a stack: starting, renewing and ending them, what each does to the
// statistics and takes back, poison and aging on the hit points, and the cure.
#include <gtest/gtest.h>

#include "BattleHarness.h"
#include "screens/CreatureInfoValues.h"

namespace {

// Puts a stack of ten creatures on the field, starts effects on it by id and compares its
// statistics while they last and after they end. ApplySpellEffect gets the effect, its rounds and
// the spell level, and the level picks one of the four numbers given to SetSpellValues. Started
// effects are queued in effectOrder, their rounds stand in effectRounds and activeEffects counts
// them. Tests that loop over cases clear the battle state after each one, because the next case
// uses the same side and slot.
class EffectsTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    // Creature 6 and the war machine 118 get equal statistics, so a different result between them
    // comes from the creature id alone.
    SetCreature(6, {.hitPoints = 10, .attack = 6, .defence = 6, .speed = 5});
    SetCreature(118, {.hitPoints = 10, .attack = 6, .defence = 6, .speed = 5});
  }
  CombatStack& Stack(int creature = 6) { return Put(0, 0, creature, 10, 54); }
};

// The cast takes the first tenth off the hit point factor and each round start another. The shown
// value is trunc(10 x factor + 0.95), so 0.9 gives 9. Damage of 9 must then drop to 8, or the top
// creature would have no health left.
TEST_F(EffectsTest, PoisonLowersHitPointsEachRoundDownToHalf) {
  CombatStack& s = Stack();
  s.damageTaken = 9;
  s.ApplySpellEffect(EFFECT_POISON, 10, 0, nullptr);
  EXPECT_FLOAT_EQ(s.params.hitPointFactor, 0.9f);
  EXPECT_EQ(s.traits.hitPoints, 9);
  EXPECT_EQ(s.damageTaken, 8) << "kept below the hit points";
  s.StartRound();
  s.StartRound();  // applied three times in all
  EXPECT_FLOAT_EQ(s.params.hitPointFactor, 0.7f);
  EXPECT_EQ(s.traits.hitPoints, 7);  // trunc(7 + 0.95)
  EXPECT_EQ(s.wasHit, 1);
  // Eight round starts in all leave two of the ten rounds, so poison is still running here.
  // Without the lower limit the factor would be 0.1 by now.
  for (int round = 0; round < 6; ++round) s.StartRound();
  EXPECT_FLOAT_EQ(s.params.hitPointFactor, 0.5f);
  EXPECT_EQ(s.traits.hitPoints, 5);
  // The full value stays untouched, so the poisoned one can be worked out afresh from it.
  EXPECT_EQ(s.maxHitPoints, 10);
}

// Poison and aging act as separate factors on the full hit points. Ending aging therefore leaves
// the poison's 0.8 in force and gives 8, not 10.
TEST_F(EffectsTest, AgingHalvesThePoisonedHitPointsAndGivesThemBack) {
  CombatStack& s = Stack();
  s.ApplySpellEffect(EFFECT_POISON, 5, 0, nullptr);
  s.StartRound();
  ASSERT_FLOAT_EQ(s.params.hitPointFactor, 0.8f);
  s.ApplySpellEffect(EFFECT_AGING, 3, 0, nullptr);
  EXPECT_EQ(s.traits.hitPoints, 4);  // trunc(10 x 0.8 x 0.5 + 0.95)
  s.RemoveSpellEffect(EFFECT_AGING);
  EXPECT_EQ(s.traits.hitPoints, 8);
}

// Each of the two effects ends its opposite when it starts, so they never add up. Either one also
// fixes the roll at one end of the 2 to 4 damage range, which makes the expected totals exact.
TEST_F(EffectsTest, DamageRaiseAndCutEndEachOther) {
  SetSpellValues(EFFECT_DAMAGE_RAISE, {1, 2, 3, 4});
  SetSpellValues(EFFECT_DAMAGE_CUT, {1, 1, 1, 1});
  creatureTraits[6].damageMin = 2;
  creatureTraits[6].damageMax = 4;
  CombatStack& s = Stack();
  s.ApplySpellEffect(EFFECT_DAMAGE_CUT, 3, 0, nullptr);
  s.ApplySpellEffect(EFFECT_DAMAGE_RAISE, 3, 2, nullptr);
  EXPECT_FALSE(s.HasEffect(EFFECT_DAMAGE_CUT));
  // The raise takes the top of the range, 4, plus the level 2 value, 3: ten creatures deal 70.
  EXPECT_EQ(s.RollDamage(false), 10 * (4 + 3));
  s.ApplySpellEffect(EFFECT_DAMAGE_CUT, 3, 0, nullptr);
  EXPECT_FALSE(s.HasEffect(EFFECT_DAMAGE_RAISE));
  // The cut takes the bottom of the range, 2, less 1: ten creatures deal 10.
  EXPECT_EQ(s.RollDamage(false), 10 * 1);
  EXPECT_EQ(s.activeEffects, 1);
  EXPECT_EQ(s.effectOrder, std::deque<int32_t>{EFFECT_DAMAGE_CUT});
}

// The return value has two meanings: the queue length when an effect starts, the stored level when
// it is renewed. A renewal can raise rounds and level, but the amount applied stays that of the
// first cast: defence is 6 + 3 = 9, not 6 + 5 = 11.
TEST_F(EffectsTest, RenewalKeepsTheFirstCastsValues) {
  SetSpellValues(EFFECT_DEFENCE_BONUS, {3, 3, 5, 5});
  CombatStack& s = Stack();
  EXPECT_EQ(s.ApplySpellEffect(EFFECT_DEFENCE_BONUS, 2, 0, nullptr), 1) << "queue length after a start";
  EXPECT_EQ(s.ApplySpellEffect(EFFECT_DEFENCE_BONUS, 4, 2, nullptr), 2) << "stored level after a renewal";
  // A shorter cast of a lower level takes nothing away: the 4 rounds and level 2 stay.
  EXPECT_EQ(s.ApplySpellEffect(EFFECT_DEFENCE_BONUS, 1, 1, nullptr), 2);
  EXPECT_EQ(s.effectRounds[EFFECT_DEFENCE_BONUS], 4);
  EXPECT_EQ(s.traits.defence, 9);
  EXPECT_EQ(s.activeEffects, 1);
  s.RemoveSpellEffect(EFFECT_DEFENCE_BONUS);
  // Ending an effect that is no longer running must do nothing; a second subtraction would bring
  // defence to 3 and the count to -1.
  s.RemoveSpellEffect(EFFECT_DEFENCE_BONUS);
  EXPECT_EQ(s.traits.defence, 6);
  EXPECT_EQ(s.activeEffects, 0);
  EXPECT_TRUE(s.effectOrder.empty());
}

// An effect has to remember the amount it really changed, since limits can make that smaller than
// the spell's value.
TEST_F(EffectsTest, EffectsTakeBackExactlyWhatTheyApplied) {
  SetSpellValues(EFFECT_ALL_ROUND, {2, 2, 2, 2});
  SetSpellValues(EFFECT_HASTE, {3, 3, 3, 3});
  SetSpellValues(EFFECT_ATTACK_CUT, {9, 9, 9, 9});
  struct Case {
    const char* what;
    int creature, effect, attack, defence, speed;  // while the effect lasts
  };
  const Case cases[] = {
      {"all-round", 6, EFFECT_ALL_ROUND, 8, 8, 7},
      {"all-round on a war machine", 118, EFFECT_ALL_ROUND, 8, 8, 5},
      {"haste", 6, EFFECT_HASTE, 6, 6, 8},
      {"haste on a war machine", 118, EFFECT_HASTE, 6, 6, 5},
      {"attack cut stops at 0", 6, EFFECT_ATTACK_CUT, 0, 6, 5},
      {"disease cuts at most 2", 6, EFFECT_DISEASE, 4, 4, 5},
  };
  for (const Case& c : cases) {
    CombatStack& s = Stack(c.creature);
    s.ApplySpellEffect(c.effect, 3, 0, nullptr);
    EXPECT_EQ(s.traits.attack, c.attack) << c.what;
    EXPECT_EQ(s.traits.defence, c.defence) << c.what;
    EXPECT_EQ(s.traits.speed, c.speed) << c.what;
    // The attack cut of 9 could take only 6, so 6 comes back; returning the full 9 would leave
    // attack at 9.
    s.RemoveSpellEffect(c.effect);
    EXPECT_EQ(s.traits.attack, 6) << c.what;
    EXPECT_EQ(s.traits.defence, 6) << c.what;
    EXPECT_EQ(s.traits.speed, 5) << c.what;
    manager->ClearBattleState();
  }
}

// Haste adds 3 to the first creature and is never removed from it. If Place kept that amount,
// ending haste on the war machine would take off 3 it never got and leave speed 2.
TEST_F(EffectsTest, AStackReusedForTheNextBattleCarriesNoAppliedAmounts) {
  SetSpellValues(EFFECT_HASTE, {3, 3, 3, 3});
  CombatStack& s = Stack();
  s.ApplySpellEffect(EFFECT_HASTE, 3, 0, nullptr);
  ASSERT_EQ(s.traits.speed, 8);
  // The next battle puts a war machine into the same record; haste does nothing to it.
  s.Place(118, 1, nullptr, 0, 0, 54, -1);
  s.ApplySpellEffect(EFFECT_HASTE, 3, 0, nullptr);
  s.RemoveSpellEffect(EFFECT_HASTE);
  EXPECT_EQ(s.traits.speed, 5);
}

// The spell value is the percentage of speed that remains: 50% of 5 is 2.5 and gives 2, 25% of 3
// is 0.75 and gives 1. The war machine's moving speed is 0 although its table speed is 5.
TEST_F(EffectsTest, SlowScalesTheMovingSpeed) {
  SetSpellValues(EFFECT_SLOW, {50, 50, 25, 25});
  struct Case {
    int creature, speed, level, moving;
  };
  const Case cases[] = {{6, 5, 0, 2}, {6, 3, 2, 1}, {118, 5, 0, 0}};
  for (const Case& c : cases) {
    // The table must be changed before the stack is placed, because placing fills the stack's own
    // traits from it.
    creatureTraits[c.creature].speed = c.speed;
    CombatStack& s = Stack(c.creature);
    s.ApplySpellEffect(EFFECT_SLOW, 2, c.level, nullptr);
    EXPECT_EQ(s.GetSpeed(), c.moving) << c.creature << " at speed " << c.speed;
    manager->ClearBattleState();
  }
}

// The lasting effect is stored with 255 rounds whatever duration is asked for, and neither Cure,
// RemoveSpellEffect nor a dispel ends it.
TEST_F(EffectsTest, LastingEffectSurvivesCureDispelAndRemoval) {
  spellTraits[EFFECT_LASTING].kind = -1;
  spellTraits[EFFECT_LASTING].level = 1;
  // Slow gets the same kind and level as the lasting effect and serves as the comparison: it does
  // end.
  spellTraits[EFFECT_SLOW].kind = -1;
  spellTraits[EFFECT_SLOW].level = 1;
  SetSpellValues(EFFECT_DISPEL, {5, 5, 5, 5});
  CombatStack& s = Stack();
  s.ApplySpellEffect(EFFECT_LASTING, 3, 0, nullptr);
  s.ApplySpellEffect(EFFECT_SLOW, 3, 0, nullptr);
  EXPECT_EQ(s.effectRounds[EFFECT_LASTING], 255);
  s.Cure(0, 1, nullptr);
  s.RemoveSpellEffect(EFFECT_LASTING);
  s.ApplySpellEffect(EFFECT_DISPEL, 1, 0, nullptr);
  EXPECT_EQ(s.effectRounds[EFFECT_LASTING], 255);
  EXPECT_FALSE(s.HasEffect(EFFECT_SLOW));
}

// An effect is dispelled when its kind is -1, its level is below the dispel value of 3 and flag 8
// is not set. Each case after the first fails just one of these conditions.
TEST_F(EffectsTest, DispelEndsHarmfulEffectsBelowItsLevel) {
  SetSpellValues(EFFECT_DISPEL, {3, 3, 3, 3});
  struct Case {
    int spell, kind, level, flags;
    bool ended;
  };
  const Case cases[] = {
      {EFFECT_BLIND, -1, 2, 0, true},
      {EFFECT_BERSERK, -1, 3, 0, false},   // not below the dispel level
      {EFFECT_DISEASE, -1, 1, 8, false},   // spell flag 8: not dispelled
      {EFFECT_DEFENCE_BONUS, 1, 1, 0, false},  // helpful
  };
  for (const Case& c : cases) {
    spellTraits[c.spell].kind = c.kind;
    spellTraits[c.spell].level = c.level;
    spellTraits[c.spell].flags = c.flags;
    CombatStack& s = Stack();
    s.ApplySpellEffect(c.spell, 3, 0, nullptr);
    s.ApplySpellEffect(EFFECT_DISPEL, 1, 0, nullptr);
    EXPECT_EQ(s.HasEffect(c.spell), !c.ended) << c.spell;
    manager->ClearBattleState();
  }
}

// Cure takes the spell level, then the power that multiplies the spell's own 5. It ends the
// effects as well as healing, so the hit points rise from 5 to 10 again.
TEST_F(EffectsTest, CureRestoresHitPointsHealsAndEndsTheHarm) {
  spellTraits[SPELL_CURE].power = 5;
  SetSpellValues(SPELL_CURE, {10, 20, 30, 40});
  CombatStack& s = Stack();
  s.ApplySpellEffect(EFFECT_POISON, 5, 0, nullptr);
  s.ApplySpellEffect(EFFECT_AGING, 5, 0, nullptr);
  s.ApplySpellEffect(EFFECT_DISEASE, 5, 0, nullptr);
  // Poison and aging together give trunc(10 x 0.9 x 0.5 + 0.95) = trunc(5.45) = 5.
  ASSERT_EQ(s.traits.hitPoints, 5);
  s.damageTaken = 4;
  s.Cure(1, 1, nullptr);  // heals 1 x 5 + 20
  EXPECT_EQ(s.traits.hitPoints, 10);
  EXPECT_EQ(s.damageTaken, 0);
  EXPECT_EQ(s.activeEffects, 0);
  EXPECT_EQ(s.traits.attack, 6);
  s.damageTaken = 9;
  // With power 0 only the level's 10 is healed; that exceeds the damage of 9, which stops at 0.
  s.Cure(0, 0, nullptr);
  EXPECT_EQ(s.damageTaken, 0);
  s.damageTaken = 9;
  SetSpellValues(SPELL_CURE, {3, 3, 3, 3});
  // 1 x 5 + 3 heals 8 of the 9.
  s.Cure(0, 1, nullptr);
  EXPECT_EQ(s.damageTaken, 1);
}

// Level 2 turns 150% of defence 6 into 9 more attack. The requested 5 rounds are ignored, as
// frenzy sets its own length.
TEST_F(EffectsTest, FrenzyTurnsDefenceIntoAttack) {
  SetSpellValues(EFFECT_FRENZY, {100, 100, 150, 200});
  CombatStack& s = Stack();
  // Side and slot name this stack as the acting one, which decides the length of frenzy.
  manager->actingStackSide = 0;
  manager->actingStackSlot = 0;
  s.ApplySpellEffect(EFFECT_FRENZY, 5, 2, nullptr);
  EXPECT_EQ(s.effectRounds[EFFECT_FRENZY], 1) << "one round for the acting stack";
  EXPECT_EQ(s.GetAttack(nullptr, false), 6 + 9);
  // The second argument chooses whether frenzy counts: with true defence is 0, with false the
  // plain 6.
  EXPECT_EQ(s.GetDefence(nullptr, true), 0);
  EXPECT_EQ(s.GetDefence(nullptr, false), 6);
}

TEST_F(EffectsTest, ControlHandsTheStackToTheOtherSide) {
  CombatStack& s = Stack();
  CombatStack& other = Put(1, 0, 6, 1, 56);
  // Only side 1 is given a hero, so the controlling hero and the hero of the stack's own side give
  // different answers.
  GiveHero(1);
  EXPECT_TRUE(s.IsEnemyOf(&other));
  s.ApplySpellEffect(EFFECT_BERSERK, 3, 0, nullptr);
  s.ApplySpellEffect(EFFECT_CONTROL, 3, 0, nullptr);
  EXPECT_FALSE(s.HasEffect(EFFECT_BERSERK));
  EXPECT_EQ(s.GetControllingSide(), 1);
  EXPECT_EQ(s.GetControllingHero(), &heroes[1]);
  EXPECT_EQ(s.GetSideHero(), nullptr);
  EXPECT_FALSE(s.IsEnemyOf(&other));
  EXPECT_FALSE(s.IsEnemyOf(&s));
  EXPECT_FALSE(s.IsEnemyOf(nullptr));
}

TEST_F(EffectsTest, BadIdsAndEmptyDurationsChangeNothing) {
  CombatStack& s = Stack();
  // The ids are one below the range, the first one past it and one far outside.
  for (int id : {-1, NUM_STACK_EFFECTS, 1000}) {
    EXPECT_EQ(s.ApplySpellEffect(id, 3, 0, nullptr), 0);
    s.RemoveSpellEffect(id);
  }
  EXPECT_EQ(s.ApplySpellEffect(EFFECT_DEFENCE_BONUS, 0, 0, nullptr), 0);
  EXPECT_EQ(s.activeEffects, 0);
  EXPECT_TRUE(s.effectOrder.empty());
}

// The creature window's values of a stack: the live ones against the table's, the top
// creature's health left, and of five spells acting on it the last three with their rounds.
TEST_F(EffectsTest, TheCreatureWindowShowsLiveValuesAndTheLastThreeSpells) {
  CombatStack& s = Stack();
  s.damageTaken = 3;
  s.traits.attack = 9;
  // The queue and rounds are filled by hand, so no effect touches the statistics. Rounds of 10 +
  // id show which id each shown number belongs to.
  for (int id : {1, 2, 3, 4, 5}) {
    s.effectOrder.push_back(id);
    s.effectRounds[static_cast<size_t>(id)] = 10 + id;
  }
  const CreatureInfoValues v = manager->StackInfoValues(s);
  EXPECT_TRUE(v.battle);
  EXPECT_EQ(v.count, 10);
  // The base comes from the creature table, the current value from the stack.
  EXPECT_EQ(std::pair(v.attack.base, v.attack.current), std::pair(6, 9));
  EXPECT_EQ(v.hitPointsLeft, 7);
  EXPECT_EQ(v.spells, (std::array<int, 3>{3, 4, 5}));
  EXPECT_EQ(v.rounds, (std::array<int, 3>{13, 14, 15}));
}

}  // namespace

// Stacks built from armies and heroes: skills, specialty and home-ground bonuses, what Place
// marks, retaliations, luck and morale, the round and turn bookkeeping, aura and binding links,
// and the 21st slot of a side.
#include <gtest/gtest.h>

#include "BattleHarness.h"

namespace {

using SetUpTest = BattleTest;

// Each skill is limited before it is added to the base of 5: 120 counts as 99 and gives 104, -5
// counts as 0 and gives 5. The sum itself has no such limit.
TEST_F(SetUpTest, HeroSkillsAddToAttackAndDefenceClampedToZeroToNinetyNine) {
  struct Case {
    int heroAttack, heroDefence, attack, defence;
  };
  const Case cases[] = {
      {120, 99, 5 + 99, 5 + 99},  // above 99 counts 99
      {-5, 0, 5, 5},              // 0 or below adds nothing
      {30, 100, 35, 104},
  };
  SetCreature(6, {.attack = 5, .defence = 5});
  for (const Case& c : cases) {
    // The hero must be there before PlaceArmies, since the skills go into the traits as the stacks
    // are built.
    GiveHero(0, c.heroAttack, c.heroDefence);
    SetArmySlot(0, 0, 6, 10);
    PlaceArmies();
    EXPECT_EQ(At(0, 0).traits.attack, c.attack) << c.heroAttack;
    EXPECT_EQ(At(0, 0).traits.defence, c.defence) << c.heroDefence;
    manager->ClearBattleState();
  }
}

// The raise is rounded up separately for attack and defence, while the speed step is a flat 1 that
// does not depend on the hero's level.
TEST_F(SetUpTest, CreatureSpecialtyRaisesByCeilOfBaseTimesFivePercentPerLevelStep) {
  struct Case {
    int subject, creature, heroLevel, attackGain, defenceGain, speedGain;
  };
  // Creature 4 is stored level 2: q = heroLevel / 3, f = 0.05 q.
  const Case cases[] = {
      {4, 4, 10, 3, 2, 1},   // f = 0.15: ceil(20 x 0.15) = 3 exactly, ceil(7 x 0.15) = 2
      {4, 5, 10, 3, 2, 1},   // the upgraded form shares its base form's specialty
      {5, 4, 10, 0, 0, 0},   // but not the other way round
      {4, 4, 2, 0, 0, 1},    // q = 0: no raise, the speed step stays
      {119, 119, 10, 2, 1, 0},  // stored level 4: f = 0.1; a war machine gains no speed
      {119, 120, 10, 0, 0, 0},  // subject 119 extends to no other creature
  };
  // Attack 20 is a delicate value: 20 x 0.15 must come out as exactly 3, because a product even
  // slightly above it would be rounded up to 4. Defence 7 gives 1.05 and shows the ordinary
  // rounding up to 2.
  for (int id : {4, 5, 119, 120}) SetCreature(id, {.attack = 20, .defence = 7, .speed = 6});
  for (const Case& c : cases) {
    Hero& h = GiveHero(0);
    // The hero's id selects the entry of heroSpecialties that is filled just below.
    h.id = 0;
    h.heroLevel = static_cast<int16_t>(c.heroLevel);
    heroSpecialties[0].kind = SPECIALTY_CREATURE;
    heroSpecialties[0].subject = c.subject;
    CombatStack& s = Put(0, 0, c.creature, 5, 35);
    EXPECT_EQ(s.traits.attack, 20 + c.attackGain) << c.subject << " on " << c.creature;
    EXPECT_EQ(s.traits.defence, 7 + c.defenceGain) << c.subject << " on " << c.creature;
    EXPECT_EQ(s.traits.speed, 6 + c.speedGain) << c.subject << " on " << c.creature;
    // The starting speed is recorded after the specialty has been added, not taken from the table.
    EXPECT_EQ(s.startSpeed, s.traits.speed);
    manager->ClearBattleState();
  }
}

// Whether a stack is at home depends on its creature's town type and the terrain together, and
// cursed ground overrides a match.
TEST_F(SetUpTest, HomeGroundGivesOneSpeedAttackAndDefenceUnlessCursed) {
  struct Case {
    int creature, terrain;
    bool cursed, native;
  };
  const Case cases[] = {
      {0, 2, false, true},     // town type 0 fights at home on grass
      {0, 3, false, false},
      {0, 2, true, false},     // cursed ground cancels it
      {42, 7, false, true},    // town type 3 on lava
      {112, 2, false, false},  // neutral creatures have no home ground
  };
  for (const Case& c : cases) {
    SetCreature(c.creature, {.attack = 4, .defence = 4, .speed = 4});
    manager->terrain = c.terrain;
    manager->cursedGround = c.cursed;
    CombatStack& s = Put(1, 0, c.creature, 1, 49);
    // The same 0 or 1 is the expected native mark and the expected gain of all three statistics.
    const int gain = c.native ? 1 : 0;
    EXPECT_EQ(s.native, gain) << c.creature << " on " << c.terrain;
    EXPECT_EQ(s.traits.attack, 4 + gain);
    EXPECT_EQ(s.traits.defence, 4 + gain);
    EXPECT_EQ(s.traits.speed, 4 + gain);
    manager->ClearBattleState();
  }
}

// A stack keeps the index of its army slot, so a side's stacks can have gaps between them.
TEST_F(SetUpTest, HarnessBuildsBothSidesFromTheirArmies) {
  SetCreature(0, {});
  SetCreature(10, {});
  GiveHero(0);
  SetArmySlot(0, 0, 0, 20);
  SetArmySlot(0, 3, 10, 4);
  SetArmySlot(1, 6, 0, 7);
  PlaceArmies();

  // The count covers filled slots only: side 0 has 2 stacks, yet they stand at indexes 0 and 3.
  EXPECT_EQ(manager->stackCounts[0], 2);
  EXPECT_EQ(manager->stackCounts[1], 1);
  const CombatStack& pikes = At(0, 0);
  EXPECT_EQ(pikes.count, 20);
  EXPECT_EQ(pikes.armySlot, 0);
  EXPECT_EQ(pikes.facing, 1);
  // Rows are 17 hexes long, so hex 1 is row 0, column 1. The defender's 185 is 10 x 17 + 15, row
  // 10, column 15.
  EXPECT_EQ(manager->GetStackOnHex(1), &pikes);
  // A two-hex stack of the attacker stands on its hex and the one to its right, marked 1.
  const CombatStack& cavalry = At(0, 3);
  EXPECT_EQ(cavalry.hex, 86);
  EXPECT_EQ(cavalry.GetSecondHex(), 87);
  EXPECT_EQ(manager->hexes[86].occupantPart, 0);
  EXPECT_EQ(manager->hexes[87].occupantPart, 1);
  EXPECT_EQ(manager->GetStackOnHex(87), &cavalry);
  // The centre is reckoned from the stack's own hex, 86, not from its second one.
  EXPECT_EQ(cavalry.GetCentreX(), manager->hexes[86].x + 22);
  // The defender faces left.
  const CombatStack& defender = At(1, 6);
  EXPECT_EQ(defender.facing, 0);
  EXPECT_EQ(defender.startCount, 7);
  EXPECT_EQ(manager->GetStackOnHex(185), &defender);

  // Every battle here is hidden: nothing is loaded for the screen.
  ASSERT_TRUE(manager->IsHidden());
  // In a hidden battle the call must return with the sprite and all sound slots still null, so
  // code that uses them has to expect null.
  At(0, 0).LoadResources();
  EXPECT_EQ(At(0, 0).combatSprite, nullptr);
  EXPECT_EQ(At(0, 0).sounds, (std::array<Sample*, STACK_SOUND_SLOTS>{}));
}

// Each round start refills the retaliations to the creature's own number plus the bonus of a
// running effect. The unlimited value is an ordinary number that the bonus adds to, while a war
// machine stays at 0 even with the effect.
TEST_F(SetUpTest, RetaliationsEveryRound) {
  struct Case {
    int creature, retaliations, withExtraTwo;
  };
  const Case cases[] = {
      {0, 1, 3},
      {4, 2, 4},
      {5, UNLIMITED_RETALIATIONS, UNLIMITED_RETALIATIONS + 2},
      {118, 0, 0},  // war machines never retaliate
  };
  SetSpellValues(EFFECT_EXTRA_RETALIATIONS, {2, 2, 2, 2});
  for (const Case& c : cases) {
    SetCreature(c.creature, {});
    CombatStack& s = Put(0, 0, c.creature, 3, 52);
    EXPECT_EQ(s.retaliations, c.retaliations) << c.creature;
    // Zero stands for a stack that has used up its retaliations in the round.
    s.retaliations = 0;
    s.StartRound();
    EXPECT_EQ(s.retaliations, c.retaliations) << c.creature;
    s.ApplySpellEffect(EFFECT_EXTRA_RETALIATIONS, 3, 0, nullptr);
    s.StartRound();
    EXPECT_EQ(s.retaliations, c.withExtraTwo) << c.creature;
    manager->ClearBattleState();
  }
}

// SetMorale and SetLuck work out their result afresh on each call, so a value forced to 0 by one
// call does not carry over to the next.
TEST_F(SetUpTest, LuckAndMorale) {
  SetCreature(0, {});
  SetCreature(78, {});
  SetSpellValues(EFFECT_LUCK_BONUS, {2, 2, 2, 2});
  SetSpellValues(EFFECT_MORALE_CUT, {5, 5, 5, 5});
  Hero& own = GiveHero(0);
  Hero& enemy = GiveHero(1);
  SetArmySlot(0, 0, 0, 10);
  SetArmySlot(1, 0, 0, 10);
  PlaceArmies();
  CombatStack& s = At(0, 0);
  const int armyMorale = armies[0].GetMorale(&own, nullptr, &armies[1], false, false);
  // The army's own morale must be above 0, or the checks for 0 below would pass without anything
  // being cancelled.
  ASSERT_GT(armyMorale, 0);

  s.SetMorale(&own, &armies[0], nullptr, &enemy, &armies[1], false);
  EXPECT_EQ(s.morale, armyMorale);
  s.SetMorale(&own, &armies[0], nullptr, &enemy, &armies[1], true);
  EXPECT_EQ(s.morale, 0) << "cursed ground";
  own.worn[0] = {84, -1};
  s.SetMorale(&own, &armies[0], nullptr, &enemy, &armies[1], false);
  EXPECT_EQ(s.morale, 0) << "artifact 84 cancels good morale";
  // The artifact is taken off again so that the next check sees the spell's cut alone.
  own.worn[0] = {};
  s.ApplySpellEffect(EFFECT_MORALE_CUT, 3, 0, nullptr);
  s.SetMorale(&own, &armies[0], nullptr, &enemy, &armies[1], false);
  EXPECT_EQ(s.morale, armyMorale - 5);
  s.Init(78, 10, &own, 0, 0, 1);  // creature 78 always has some good morale
  // The cut of 5 is applied to the new creature as well, to show that its morale still does not
  // fall below 1.
  s.ApplySpellEffect(EFFECT_MORALE_CUT, 3, 0, nullptr);
  s.SetMorale(&own, &armies[0], nullptr, &enemy, &armies[1], false);
  EXPECT_EQ(s.morale, 1);

  s.Init(0, 10, &own, 0, 0, 1);
  s.ApplySpellEffect(EFFECT_LUCK_BONUS, 3, 0, nullptr);
  s.SetLuck(&own, &armies[0], nullptr, &enemy, &armies[1], false);
  EXPECT_EQ(s.luck, ComputeArmyLuck(&own, nullptr, &enemy, &armies[1], false, false) + 2);
  // This time the enemy's hero wears the artifact, and it cancels this stack's luck, the spell's 2
  // included.
  enemy.worn[3] = {85, -1};
  s.SetLuck(&own, &armies[0], nullptr, &enemy, &armies[1], false);
  EXPECT_EQ(s.luck, 0) << "artifact 85 on either hero";
}

// Effects count down at the round start, except frenzy, and one that reaches 0 takes its amount
// back: defence goes from 8 to 5 at the second counted round. Stacks with a lifetime count down in
// the same way and die at 0.
TEST_F(SetUpTest, StartRoundCountsEffectsDownAndEndsTemporaryStacks) {
  SetCreature(0, {.defence = 5});
  SetSpellValues(EFFECT_DEFENCE_BONUS, {3, 3, 3, 3});
  CombatStack& s = Put(0, 0, 0, 10, 52);
  // The marks of the past round are set by hand so that clearing them can be seen.
  s.traits.flags |= STACK_WAITING | STACK_HAS_ACTED | STACK_BONUS_TURN;
  s.turnStarted = 1;
  s.ApplySpellEffect(EFFECT_DEFENCE_BONUS, 2, 0, nullptr);
  s.ApplySpellEffect(EFFECT_FRENZY, 5, 0, nullptr);
  ASSERT_EQ(s.traits.defence, 8);

  manager->tacticsPhase = 1;  // placement: only the marks and retaliations
  s.StartRound();
  EXPECT_EQ(s.traits.flags & STACK_ROUND_MARKS, 0);
  EXPECT_EQ(s.turnStarted, 0);
  // The 2 rounds are still whole, because the placement phase must not use up any of a spell's
  // duration.
  EXPECT_EQ(s.effectRounds[EFFECT_DEFENCE_BONUS], 2);

  manager->tacticsPhase = 0;
  s.StartRound();
  EXPECT_EQ(s.effectRounds[EFFECT_DEFENCE_BONUS], 1);
  s.StartRound();
  EXPECT_FALSE(s.HasEffect(EFFECT_DEFENCE_BONUS));
  EXPECT_EQ(s.traits.defence, 5);
  EXPECT_EQ(s.effectRounds[EFFECT_FRENZY], 2) << "frenzy counts down on the stack's own turn";

  CombatStack& copy = Put(0, 1, 0, 10, 69);
  // A lifetime of 2 survives one round start; the second kills the stack and frees its hex.
  copy.lifetime = 2;
  copy.StartRound();
  EXPECT_FALSE(copy.IsDead());
  copy.StartRound();
  EXPECT_TRUE(copy.IsDead());
  EXPECT_EQ(manager->GetStackOnHex(69), nullptr);
}

// The start of a turn undoes last turn's defending, heals creature 60 completely and takes one
// round off frenzy.
TEST_F(SetUpTest, StartTurnEndsDefenceRegeneratesAndCountsFrenzyOnce) {
  SetCreature(60, {.hitPoints = 30, .defence = 5});
  CombatStack& s = Put(0, 0, 60, 4, 52);
  // The bonus, the raised defence and the flag together make up the state of a defending stack.
  // StartTurn subtracts defendBonus, so the 2 must also be contained in traits.defence.
  s.defendBonus = 2;
  s.traits.defence += 2;
  s.traits.flags |= STACK_DEFENDING;
  s.damageTaken = 17;
  // Frenzy starts even when asked for 0 rounds, because it chooses its own length.
  s.ApplySpellEffect(EFFECT_FRENZY, 0, 0, nullptr);  // not acting: 2 rounds
  ASSERT_EQ(s.effectRounds[EFFECT_FRENZY], 2);

  s.StartTurn();
  EXPECT_EQ(s.traits.defence, 5);
  EXPECT_FALSE(s.HasFlag(STACK_DEFENDING));
  EXPECT_EQ(s.damageTaken, 0);
  EXPECT_EQ(s.effectRounds[EFFECT_FRENZY], 1);
  // A stack can start more than one turn in a round, and frenzy must not lose a round for each.
  // StartRound clears the turnStarted mark, after which the next StartTurn counts again.
  s.StartTurn();  // once a round
  EXPECT_EQ(s.effectRounds[EFFECT_FRENZY], 1);
  s.StartRound();
  s.StartTurn();
  EXPECT_FALSE(s.HasEffect(EFFECT_FRENZY));
  // Defence is still 5: the defending bonus was taken back once and not again at the later turns.
  EXPECT_EQ(s.traits.defence, 5);
}

// An aura link is kept at both ends, auraCovers on the giver and auraSources on the receiver, and
// the two lists must change together.
TEST_F(SetUpTest, AuraCoversAdjacentStacksOfTheSideInControl) {
  for (int id : {0, 24}) SetCreature(id, {});
  // With the aura on 54 and 55, hexes 53 and 56 are next to it and 58 is not. The other stacks are
  // placed later, so placing a stack must also link it to auras already on the field.
  CombatStack& aura = Put(0, 0, 24, 2, 54);  // a two-hex stack on 54 and 55
  CombatStack& friendNext = Put(0, 1, 0, 5, 56);
  CombatStack& enemyNext = Put(1, 0, 0, 5, 53);
  CombatStack& friendFar = Put(0, 2, 0, 5, 58);
  EXPECT_EQ(aura.auraCovers, std::vector<CombatStack*>{&friendNext});
  EXPECT_EQ(friendNext.auraSources, std::vector<CombatStack*>{&aura});
  EXPECT_TRUE(enemyNext.auraSources.empty());
  EXPECT_TRUE(friendFar.auraSources.empty());

  // Under the other side's control the aura serves that side.
  aura.ApplySpellEffect(EFFECT_CONTROL, 2, 0, nullptr);
  // Starting the control effect relinks the aura at once, and ending it links the first side again
  // without any move or new round.
  EXPECT_EQ(aura.auraCovers, std::vector<CombatStack*>{&enemyNext});
  EXPECT_TRUE(friendNext.auraSources.empty());
  aura.RemoveSpellEffect(EFFECT_CONTROL);
  EXPECT_EQ(aura.auraCovers, std::vector<CombatStack*>{&friendNext});

  aura.TakeDamage(1000);
  aura.Kill();
  // A dead aura must vanish from both lists, or its neighbour would go on pointing to a stack that
  // no longer gives anything.
  EXPECT_TRUE(aura.auraCovers.empty());
  EXPECT_TRUE(friendNext.auraSources.empty());
}

// The bound effect has no countdown of its own: it is stored as 255 rounds and ends when the
// boundBy list becomes empty.
TEST_F(SetUpTest, BindingEndsWhenTheLastBinderIsGone) {
  SetCreature(0, {});
  CombatStack& bound = Put(1, 0, 0, 5, 52);
  CombatStack& first = Put(0, 0, 0, 5, 51);
  CombatStack& second = Put(0, 1, 0, 5, 53);
  for (CombatStack* binder : {&first, &second}) {
    // Both ends of the link are set by hand, since the binder's end is what leads to the bound
    // stack when the binder dies or lets go.
    binder->binds.push_back(&bound);
    bound.boundBy.push_back(binder);
  }
  bound.ApplySpellEffect(EFFECT_BOUND, 1, 0, nullptr);
  EXPECT_EQ(bound.effectRounds[EFFECT_BOUND], 255);

  first.Kill();
  EXPECT_TRUE(first.binds.empty());
  EXPECT_EQ(bound.boundBy, std::vector<CombatStack*>{&second});
  EXPECT_TRUE(bound.HasEffect(EFFECT_BOUND));
  // Letting go without dying also works, and as this was the last binder the effect ends with it.
  second.UnlinkBinding();
  EXPECT_TRUE(bound.boundBy.empty());
  EXPECT_FALSE(bound.HasEffect(EFFECT_BOUND));
}

// The last index is 20, which a loop running one short would miss when marking or when clearing.
TEST_F(SetUpTest, TheTwentyFirstSlotIsMarkedAndReset) {
  SetCreature(0, {});
  const int last = MAX_STACKS_PER_SIDE - 1;
  for (int side = 0; side < COMBAT_SIDES; ++side) {
    CombatStack& s = Put(side, last, 0, 3, side == 0 ? 52 : 64);
    // The stack is made temporary before it is killed, and Kill then notes its slot in
    // removedMarks and sets anyRemoved.
    s.traits.flags |= STACK_TEMPORARY;
    s.TakeDamage(1000);
    s.Kill();
    EXPECT_EQ(manager->removedMarks[side][last], 1);
  }
  EXPECT_EQ(manager->anyRemoved, 1);
  manager->ClearBattleState();
  for (int side = 0; side < COMBAT_SIDES; ++side) {
    // A cleared slot has creature id -1 and count 0, and its removal mark is gone too.
    EXPECT_EQ(At(side, last).creatureId, -1);
    EXPECT_EQ(At(side, last).count, 0);
    EXPECT_EQ(manager->removedMarks[side][last], 0);
  }
}

// A creature id outside the table must not be used as an index. The slot stays empty although 10
// creatures were asked for, and the hex is not marked as occupied.
TEST_F(SetUpTest, BadCreatureIdGivesAnEmptyStack) {
  for (int id : {-1, NUM_CREATURES, 5000}) {
    CombatStack& s = Put(0, 0, id, 10, 52);
    EXPECT_EQ(s.creatureId, -1);
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(manager->GetStackOnHex(52), nullptr);
    // The name lookup accepts the same bad ids and gives an empty text.
    EXPECT_EQ(GetCreatureName(id, 2), "");
  }
}

}  // namespace

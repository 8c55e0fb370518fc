// Attacks on a hidden battlefield: melee with its one retaliation and second strikes, breath,
// all-around and three-headed strikes, shots and second shots, area shots, the abilities used
// on hit and after it, returned damage and the berserk choice. Creatures deal a fixed damage
// (minimum = maximum draws nothing), so only the draws a case is about are scripted.
#include <gtest/gtest.h>

#include <algorithm>

#include "BattleHarness.h"
#include "ScriptedDraws.h"
#include "TestPaths.h"
#include "combat/CombatSideController.h"
#include "engine/core/Random.h"

namespace {

constexpr int PLAIN = 0;
// The defenders in the retaliation test get identical stats and flags, so the number of
// retaliations follows from the creature number itself.
constexpr int RETALIATES_TWICE = 4;
constexpr int RETALIATES_ALWAYS = 5;
constexpr int SHOOTER = 2;
constexpr int DOUBLE_SHOOTER = 3;
constexpr int CHARGER = 10;
constexpr int DRAGON = 26;        // two hexes, breath
constexpr int THREE_HEADS = 47;   // two hexes, strikes around in three directions
constexpr int FIRE_SHIELD = 53;
constexpr int DRAINER = 63;
constexpr int AREA_SHOOTER = 45;
constexpr int CLOUD_SHOOTER = 64;
constexpr int STONE_GAZE = 76;
constexpr int THUNDERER = 93;
constexpr int STARER = 103;
constexpr int BALLISTA = 119;

// Stats with one fixed damage value, so a stack's blow is its count times that damage: five
// creatures with Fixed(1) deal 5. The ten shots let tests see exactly how many were spent.
CreatureStats Fixed(int damage, int hitPoints = 10) {
  return {.hitPoints = hitPoints, .damageMin = damage, .damageMax = damage, .speed = 5, .shots = 10};
}

class AttackTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    // A default target of 1 damage and 10 hit points. Tests that need a tougher one set it again
    // before placing stacks.
    SetCreature(PLAIN, Fixed(1), STACK_LIVING);
  }

  // Damage the stack has taken in all, counting the creatures lost.
  static int Lost(const CombatStack& s) { return (s.startCount - s.count) * s.traits.hitPoints + s.damageTaken; }

  TestPaths paths;
};

// Sends several attackers against one defender within a round and counts how many are struck back.
TEST_F(AttackTest, OneRetaliationPerRoundUnlessTheCreatureHasMore) {
  struct Case {
    int defender;
    int attackers;       // plain stacks attacking it one after the other
    int retaliations;    // how many of them were struck back
  };
  const Case cases[] = {
      {PLAIN, 3, 1},
      {RETALIATES_TWICE, 3, 2},
      {RETALIATES_ALWAYS, 3, 3},
  };
  for (const Case& c : cases) {
    // With 100 hit points each, the defenders lose no creature to three blows of 5, so every
    // retaliation comes from the full ten.
    SetCreature(c.defender, Fixed(1, 100), STACK_LIVING);
    CombatStack& defender = Put(1, 0, c.defender, 10, 70);
    const int around[] = {69, 53, 87};  // left, up-left, down-right of 70
    int struckBack = 0;
    for (int i = 0; i < c.attackers; ++i) {
      CombatStack& attacker = Put(0, i, PLAIN, 5, around[i]);
      EXPECT_TRUE(attacker.AttackAt(70, false));
      // A retaliation deals 10 x 1 = 10, enough to kill one attacker, so a loss above zero means
      // exactly that this attacker was struck back.
      if (Lost(attacker) > 0) ++struckBack;
    }
    EXPECT_EQ(struckBack, c.retaliations) << c.defender;
    EXPECT_EQ(Lost(defender), 5 * c.attackers) << "every attacker struck";
    // Stacks and their used retaliations must be gone before the next case. The references taken
    // above are not used after this.
    manager->ClearBattleState();
  }
}

// The defender is a creature that retaliates without limit, so a missing retaliation can only come
// from the condition in the case.
TEST_F(AttackTest, WhatPreventsARetaliation) {
  SetCreature(RETALIATES_ALWAYS, Fixed(1, 100), STACK_LIVING);
  struct Case {
    const char* what;
    int attackerFlags;
    int defenderEffect;   // -1 none
    int blindValue;       // the retaliation factor in per cent under effect 62
    int attackerLoss;
  };
  // A full retaliation is 10 x 1 = 10. A factor of 50 per cent leaves 5 and a factor of 0 leaves
  // nothing.
  const Case cases[] = {
      {"plain", STACK_LIVING, -1, 0, 10},
      {"attacker allows none", STACK_LIVING | STACK_NO_RETALIATION, -1, 0, 0},
      {"petrified", STACK_LIVING, EFFECT_STONE, 0, 0},  // freed by the blow, it does not strike back
      {"blind with factor 0", STACK_LIVING, EFFECT_BLIND, 0, 0},
      {"blind with factor 50", STACK_LIVING, EFFECT_BLIND, 50, 5},
  };
  for (const Case& c : cases) {
    // The attacker's creature is defined again in each case, since the flag under test belongs to
    // the creature.
    SetCreature(PLAIN, Fixed(1), c.attackerFlags);
    // The same factor at all four levels, so the level at which the effect is cast does not
    // matter.
    SetSpellValues(EFFECT_BLIND, {c.blindValue, c.blindValue, c.blindValue, c.blindValue});
    CombatStack& defender = Put(1, 0, RETALIATES_ALWAYS, 10, 70);
    if (c.defenderEffect >= 0) defender.ApplySpellEffect(c.defenderEffect, 3, 0, nullptr);
    CombatStack& attacker = Put(0, 0, PLAIN, 5, 69);
    attacker.AttackAt(70, false);
    EXPECT_EQ(Lost(attacker), c.attackerLoss) << c.what;
    // Five attackers deal 5. Stone halves that to 2.5, and the fraction is dropped.
    EXPECT_EQ(Lost(defender), c.defenderEffect == EFFECT_STONE ? 2 : 5) << c.what << ": stone halves the blow";
    // True in every case: either the stack was not stone, or the blow has freed it.
    EXPECT_FALSE(defender.HasEffect(EFFECT_STONE)) << c.what;
    manager->ClearBattleState();
  }
}

// Tests both sides of the 20 per cent limit: a draw of 20 petrifies and 21 does not. The effect
// has to be cast before the retaliation is decided, otherwise the defender would still strike.
TEST_F(AttackTest, APetrifyingStrikeBlocksTheRetaliationWhenItTakesHold) {
  SetCreature(STONE_GAZE, Fixed(1), STACK_LIVING);
  struct Case {
    int chanceDraw;
    bool petrified;
  };
  for (const Case c : {Case{20, true}, Case{21, false}}) {
    CombatStack& defender = Put(1, 0, PLAIN, 10, 70);
    CombatStack& attacker = Put(0, 0, STONE_GAZE, 5, 69);
    ScriptedDraws draws;
    std::vector<ScriptedDraw> script{{1, 100, c.chanceDraw}};
    // This second draw happens only after the first succeeds. Scripting it in the other case would
    // leave a draw unused and DrewExactly would fail.
    if (c.petrified) script.push_back({1, 100, 100});  // the spell's own chance: certain here
    ASSERT_TRUE(draws.Script(script));
    attacker.AttackAt(70, false);
    EXPECT_TRUE(draws.DrewExactly()) << c.chanceDraw;
    EXPECT_EQ(defender.HasEffect(EFFECT_STONE), c.petrified);
    EXPECT_EQ(defender.pendingEffect, -1) << "the reaction pass cast it";
    // The five attackers' blow of 5 kills none of the defenders, so an unpetrified stack answers
    // with its full 10 x 1.
    EXPECT_EQ(Lost(attacker), c.petrified ? 0 : 10);
    manager->ClearBattleState();
  }
}

// Shows the order blow, retaliation, second blow. The second blow uses the creatures still alive
// after the retaliation.
TEST_F(AttackTest, SecondStrikesAndTheShooterInMelee) {
  struct Case {
    int attacker;
    int flags;
    int attackerCount;
    int defenderLoss;
  };
  // The shooter carries the strikes-twice flag but deals 5, not 9, so the flag does not give it a
  // second blow in melee. Its no-penalty flag keeps that one blow at full strength. In the last
  // case a single attacker deals 1 and then dies to a retaliation of 10.
  const Case cases[] = {
      {7, STACK_LIVING | STACK_STRIKES_TWICE, 5, 9},  // 5, struck back (one falls), 4 more
      {DOUBLE_SHOOTER, STACK_LIVING | STACK_STRIKES_TWICE | STACK_SHOOTER | STACK_NO_MELEE_PENALTY, 5, 5},
      {7, STACK_LIVING | STACK_STRIKES_TWICE, 1, 1},  // killed by the retaliation first
  };
  SetCreature(PLAIN, Fixed(1, 100), STACK_LIVING);
  for (const Case& c : cases) {
    SetCreature(c.attacker, Fixed(1, 10), c.flags);
    CombatStack& defender = Put(1, 0, PLAIN, 10, 70);
    CombatStack& attacker = Put(0, 0, c.attacker, c.attackerCount, 69);
    attacker.AttackAt(70, false);
    EXPECT_EQ(Lost(defender), c.defenderLoss) << c.attacker << " x " << c.attackerCount;
    // Ten is the number of shots set by Fixed.
    EXPECT_EQ(attacker.traits.shots, 10) << "melee spends no shots";
    manager->ClearBattleState();
  }
}

// A charger that moved earlier keeps its count of moved hexes. The test makes sure that this count
// adds nothing when the stack strikes back.
TEST_F(AttackTest, TheRetaliationGetsNoChargeBonusFromAnEarlierMove) {
  SetCreature(CHARGER, Fixed(10, 100), STACK_LIVING | STACK_TWO_HEX);
  CombatStack& charger = Put(1, 0, CHARGER, 10, 71);  // faces left: 71 and 70
  // Six hexes would give 30 per cent more, so a wrong bonus would show as 130 instead of 100.
  charger.hexesMoved = 6;
  CombatStack& attacker = Put(0, 0, PLAIN, 1, 69);
  // Changed on the stack and not in the creature table. The lone attacker has to survive 100
  // damage for the full amount to be readable.
  attacker.traits.hitPoints = 1000;
  attacker.AttackAt(70, false);
  EXPECT_EQ(Lost(attacker), 100) << "10 x 10 without the 30 per cent of six hexes";
}

// The dragon attacks from its front half on 70. Breath goes on in the same direction and reaches
// one hex past the target, so 72 is struck and 73 is not, although the stack on 72 belongs to the
// dragon's own side.
TEST_F(AttackTest, BreathStrikesTheStackBehindWhateverItsSide) {
  SetCreature(DRAGON, Fixed(3), STACK_TWO_HEX | STACK_BREATH | STACK_LIVING);
  CombatStack& dragon = Put(0, 0, DRAGON, 10, 69);  // 69 and 70
  CombatStack& target = Put(1, 0, PLAIN, 10, 71);
  CombatStack& friendBehind = Put(0, 1, PLAIN, 10, 72);
  CombatStack& farther = Put(1, 1, PLAIN, 10, 73);
  dragon.AttackAt(71, false);
  // Ten dragons at 3 damage each. The stack behind takes the same full blow, not a reduced one.
  EXPECT_EQ(Lost(target), 30);
  EXPECT_EQ(Lost(friendBehind), 30);
  EXPECT_EQ(Lost(farther), 0);
  EXPECT_EQ(dragon.attackGroup, 18) << "the breath group, level";
}

// The target lies in direction 1, so directions 0, 1 and 2 are struck, but only where an enemy
// stands. Each struck stack takes the full 10 x 2 = 20.
TEST_F(AttackTest, ThreeHeadsStrikeTheTargetsDirectionAndItsNeighboursEnemiesOnly) {
  SetCreature(THREE_HEADS, Fixed(2), STACK_TWO_HEX | STACK_STRIKES_AROUND | STACK_NO_RETALIATION | STACK_LIVING);
  CombatStack& heads = Put(0, 0, THREE_HEADS, 10, 69);  // 69 and 70; direction 1 is 71
  CombatStack& target = Put(1, 0, PLAIN, 10, 71);
  CombatStack& upRight = Put(0, 1, PLAIN, 10, 54);      // direction 0: a friend
  CombatStack& downRight = Put(1, 1, PLAIN, 10, 88);    // direction 2
  // Hex 86 touches the rear half on 69, not the front half on 70. An enemy there shows that the
  // strike does not go all around the body.
  CombatStack& downLeft = Put(1, 2, PLAIN, 10, 86);     // direction 3: out of the three
  heads.AttackAt(71, false);
  EXPECT_EQ(Lost(target), 20);
  EXPECT_EQ(Lost(downRight), 20);
  EXPECT_EQ(Lost(upRight), 0);
  EXPECT_EQ(Lost(downLeft), 0);
}

// Checks both limits of the drain: the hit points the target still had, and the healing of the top
// creature before fallen ones are raised.
TEST_F(AttackTest, LifeDrainTakesNoMoreThanTheTargetHadAndRaisesTheFallen) {
  SetCreature(DRAINER, Fixed(20, 10), STACK_LIVING | STACK_UNDEAD);
  CombatStack& drainer = Put(0, 0, DRAINER, 10, 69);
  // The stack was placed with ten, so five may be raised. Lowering the count by hand leaves the
  // starting number as it was.
  drainer.count = 5;  // five of ten fell
  drainer.damageTaken = 4;
  CombatStack& target = Put(1, 0, PLAIN, 3, 70);  // 30 hit points left
  drainer.AttackAt(70, false);
  EXPECT_TRUE(target.IsDead());
  // 100 damage, 30 of it drained: 4 heals the top creature, 26 raises three (the last with 4
  // hit points lost).
  EXPECT_EQ(drainer.count, 8);
  EXPECT_EQ(drainer.damageTaken, 4);
}

// Separates the limit from luck by choosing a seed under which the stares would kill more than the
// limit allows.
TEST_F(AttackTest, DeathStareKillsAtMostOneInTenOfTheStarers) {
  SetCreature(STARER, Fixed(0), STACK_LIVING);
  SetCreature(PLAIN, Fixed(1, 10), STACK_LIVING);
  // A seed whose 25 stares succeed more than three times.
  int seed = 0;
  for (;; ++seed) {
    // Predicts the 25 draws that the attack will make. A stare succeeds on a draw below 11, that
    // is ten times in a hundred.
    const std::vector<int> d = Draws(seed, 25, 1, 100);
    if (std::count_if(d.begin(), d.end(), [](int v) { return v < 11; }) >= 5) break;
  }
  CombatStack& target = Put(1, 0, PLAIN, 100, 70);
  // No retaliation is left, so nothing strikes the starers back.
  target.retaliations = 0;
  CombatStack& starer = Put(0, 0, STARER, 25, 69);
  // Seeded as the last step before the attack. A draw in between would shift the sequence, and the
  // count made above would no longer hold.
  SeedRandom(seed);
  starer.AttackAt(70, false);
  EXPECT_EQ(target.count, 97) << "ceil(25 / 10) = 3";
  EXPECT_EQ(target.damageTaken, 0) << "the stare takes whole creatures, the blow's 1 point included";
}

// Checks the limit of the 20 per cent chance with draws of 20 and 21. Three creatures deal 3 with
// the blow, and the bolt adds 10 for each of them.
TEST_F(AttackTest, ThunderboltStrikesTenPerCreatureOnAFifthOfBlows) {
  SetCreature(THUNDERER, Fixed(1), STACK_LIVING);
  SetCreature(PLAIN, Fixed(1, 100), STACK_LIVING);
  for (int chanceDraw : {20, 21}) {
    CombatStack& target = Put(1, 0, PLAIN, 10, 70);
    target.retaliations = 0;
    CombatStack& thunderer = Put(0, 0, THUNDERER, 3, 69);
    ScriptedDraws draws;
    std::vector<ScriptedDraw> script{{1, 100, chanceDraw}};
    // The second draw comes only when the bolt strikes, so it is scripted for that case alone.
    if (chanceDraw <= 20) script.push_back({1, 100, 100});
    ASSERT_TRUE(draws.Script(script));
    thunderer.AttackAt(70, false);
    EXPECT_TRUE(draws.DrewExactly());
    EXPECT_EQ(Lost(target), chanceDraw <= 20 ? 3 + 30 : 3);
    manager->ClearBattleState();
  }
}

// The damage returned is a share of what the shield's stack suffers: ten attackers deal 10 x 5 =
// 50 and get 10 back.
TEST_F(AttackTest, AFireShieldReturnsAShareOfTheBlow) {
  SetCreature(FIRE_SHIELD, Fixed(1, 100), STACK_LIVING);
  SetCreature(PLAIN, Fixed(5, 1000), STACK_LIVING);
  CombatStack& shield = Put(1, 0, FIRE_SHIELD, 10, 70);
  // Without this the defenders would also strike back, and the attacker's loss would no longer be
  // the returned damage alone.
  shield.retaliations = 0;
  CombatStack& attacker = Put(0, 0, PLAIN, 10, 69);
  attacker.AttackAt(70, false);
  EXPECT_EQ(Lost(shield), 50);
  EXPECT_EQ(Lost(attacker), 10) << "a fifth of 50";
  // The amount is gathered on the stack during the attack and has to be zero again afterwards, or
  // a later attacker would be charged for it.
  EXPECT_EQ(shield.returnedDamage, 0);
}

// Counts the shots spent and the damage dealt for a single shot, a double shot, and a single shot
// with the cart.
TEST_F(AttackTest, ShotsSecondShotsAndTheAmmunitionCart) {
  struct Case {
    int shooter;
    int flags;
    bool cart;
    int shotsLeft, targetLoss;
  };
  // Ten shooters deal 10 with a shot and 20 with two. With the cart the shot does its damage but
  // the count stays at ten.
  const Case cases[] = {
      {SHOOTER, STACK_SHOOTER | STACK_LIVING, false, 9, 10},
      {DOUBLE_SHOOTER, STACK_SHOOTER | STACK_LIVING | STACK_STRIKES_TWICE, false, 8, 20},
      {SHOOTER, STACK_SHOOTER | STACK_LIVING, true, 10, 10},
  };
  SetCreature(PLAIN, Fixed(1, 100), STACK_LIVING);
  for (const Case& c : cases) {
    SetCreature(c.shooter, Fixed(1), c.flags);
    Hero& hero = GiveHero(0);
    // The cart is recognised as artifact 5 worn by the hero, not as a stack on the field.
    if (c.cart) hero.worn[0].id = 5;
    CombatStack& shooter = Put(0, 0, c.shooter, 10, 69);
    // From 69 to 79 is ten hexes along one row, the furthest distance without the range penalty.
    CombatStack& target = Put(1, 0, PLAIN, 10, 79);
    EXPECT_TRUE(shooter.AttackAt(79, false));
    EXPECT_EQ(shooter.traits.shots, c.shotsLeft) << c.shooter;
    EXPECT_EQ(Lost(target), c.targetLoss) << c.shooter;
    EXPECT_EQ(Lost(shooter), 0) << "no retaliation against a shot";
    EXPECT_EQ(shooter.facing, 1);
    manager->ClearBattleState();
    // The hero carrying the cart is removed as well, so the artifact does not reach into another
    // case.
    manager->heroes[0] = nullptr;
  }
}

// With one shot left both shots are still fired, giving 2 x 10 = 20 damage. The count then stops
// at 0 instead of going to -1.
TEST_F(AttackTest, TheLastShotOfADoubleShotLeavesNoNegativeCount) {
  SetCreature(DOUBLE_SHOOTER, Fixed(1), STACK_SHOOTER | STACK_LIVING | STACK_STRIKES_TWICE);
  SetCreature(PLAIN, Fixed(1, 100), STACK_LIVING);
  CombatStack& shooter = Put(0, 0, DOUBLE_SHOOTER, 10, 69);
  shooter.traits.shots = 1;
  CombatStack& target = Put(1, 0, PLAIN, 10, 79);
  shooter.AttackAt(79, false);
  EXPECT_EQ(Lost(target), 20);
  EXPECT_EQ(shooter.traits.shots, 0);
}

// The number of shots is read from the number of draws. Each shot draws once for a critical hit,
// so skills 0 and 1 use one draw and skills 2 and 3 use two.
TEST_F(AttackTest, TheBallistaShootsTwiceFromAdvancedArtillery) {
  SetCreature(BALLISTA, Fixed(2), STACK_WAR_MACHINE | STACK_SHOOTER);
  SetCreature(PLAIN, Fixed(1, 100), STACK_LIVING);
  for (int skill = 0; skill <= 3; ++skill) {
    Hero& hero = GiveHero(0);
    hero.skillLevel[SKILL_ARTILLERY] = static_cast<int8_t>(skill);
    CombatStack& ballista = Put(0, 0, BALLISTA, 1, 51);
    Put(1, 0, PLAIN, 10, 53);  // next to it: the ballista shoots all the same
    const int shots = skill >= 2 ? 2 : 1;
    ScriptedDraws draws;
    ASSERT_TRUE(draws.Script(std::vector<ScriptedDraw>(shots, {1, 100, 100})));  // no critical shot
    EXPECT_TRUE(ballista.AttackAt(53, false));
    EXPECT_TRUE(draws.DrewExactly()) << "one critical-shot draw per shot at skill " << skill;
    manager->ClearBattleState();
  }
}

// Places one stack on the target hex, three on neighbouring hexes and one two hexes away. Five
// shooters deal 5 x 2 = 10 to whatever is struck, friends included.
TEST_F(AttackTest, AreaShotsStrikeAroundTheTarget) {
  SetCreature(PLAIN, Fixed(1, 100), STACK_LIVING);
  // Flags of 0 leave out the living flag, which is what the cloud looks at.
  SetCreature(1, Fixed(1, 100), 0);  // not living
  struct Case {
    int shooter;
    bool notLivingNeighbourStruck;
  };
  // The cloud spares the neighbour that is not living but still strikes the one on the target hex,
  // which is not living either. The exception therefore applies to the surroundings only.
  for (const Case c : {Case{AREA_SHOOTER, true}, Case{CLOUD_SHOOTER, false}}) {
    SetCreature(c.shooter, Fixed(2), STACK_SHOOTER | STACK_LIVING | STACK_AREA_SHOT);
    CombatStack& shooter = Put(0, 0, c.shooter, 5, 71);  // every hex within ten: no range halving
    CombatStack& centre = Put(1, 0, 1, 10, 79);       // not living, on the target hex
    CombatStack& enemy = Put(1, 1, PLAIN, 10, 80);    // neighbours
    CombatStack& friendly = Put(0, 1, PLAIN, 10, 62);
    CombatStack& undead = Put(1, 2, 1, 10, 78);
    // Two hexes from the centre, to show that the area ends after one ring.
    CombatStack& beyond = Put(1, 3, PLAIN, 10, 81);
    shooter.AttackAt(79, false);
    EXPECT_EQ(Lost(centre), 10) << c.shooter;
    EXPECT_EQ(Lost(enemy), 10) << c.shooter;
    EXPECT_EQ(Lost(friendly), 10) << c.shooter;
    EXPECT_EQ(Lost(undead), c.notLivingNeighbourStruck ? 10 : 0) << c.shooter;
    EXPECT_EQ(Lost(beyond), 0) << c.shooter;
    manager->ClearBattleState();
  }
}

// Upward strikes use group 11, level ones 12 and downward ones 13, and left and right give the
// same group. The six directions are tried from one hex in an even row.
TEST_F(AttackTest, TheStrikesGroupFollowsItsDirection) {
  struct Case {
    int creature, targetHex, group;
  };
  // From 70 (row 4): up-right 54, right 71, down-right 88, down-left 87, left 69, up-left 53.
  const Case cases[] = {
      {PLAIN, 54, 11}, {PLAIN, 71, 12}, {PLAIN, 88, 13}, {PLAIN, 87, 13}, {PLAIN, 69, 12}, {PLAIN, 53, 11},
      {110, 54, 12}, {110, 88, 12},  // creatures 110 and 111 always strike level
  };
  SetCreature(110, Fixed(1), STACK_LIVING);
  for (const Case& c : cases) {
    CombatStack& attacker = Put(0, 0, c.creature, 1, 70);
    Put(1, 0, PLAIN, 10, c.targetHex);
    attacker.AttackAt(c.targetHex, false);
    EXPECT_EQ(attacker.attackGroup, c.group) << c.creature << " on " << c.targetHex;
    // Each target hex is also checked to be a neighbour, so a wrong number in the table cannot
    // pass unnoticed.
    EXPECT_TRUE(attacker.IsNextToHex(c.targetHex));
    manager->ClearBattleState();
  }
}

// Covers a hex before the field, one past its last hex 186, an empty hex and the attacker's own.
TEST_F(AttackTest, AttacksOnNothingAreRefused) {
  CombatStack& s = Put(0, 0, PLAIN, 5, 69);
  for (int hex : {-1, 187, 75 /* empty */, 69 /* its own */}) {
    EXPECT_FALSE(s.AttackAt(hex, false)) << hex;
    // A refused attack must not leave a target behind, so the side is checked after each call.
    EXPECT_EQ(s.targetSide, -1);
  }
}

// Despite its name, the search also lists friends. It returns the stacks that share the smallest
// distance, not a full sorted list.
TEST_F(AttackTest, TheNearestStacksOfEitherSide) {
  SetCreature(SHOOTER, Fixed(1), STACK_SHOOTER | STACK_LIVING);
  CombatStack& shooter = Put(0, 0, SHOOTER, 5, 69);
  CombatStack& friendNear = Put(0, 1, PLAIN, 5, 72);  // three hexes away
  CombatStack& enemyNear = Put(1, 0, PLAIN, 5, 37);   // three hexes away
  Put(1, 1, PLAIN, 5, 79);                            // ten
  std::vector<CombatStack*> nearest;
  shooter.ListEnemiesByDistance(nearest);
  // Both stacks are three hexes away and both are kept, while the one ten hexes away is left out.
  EXPECT_EQ(nearest, (std::vector<CombatStack*>{&friendNear, &enemyNear}));
  manager->ClearBattleState();

  // A stack that cannot shoot measures by the path: behind a blocked row the near one is out
  // of reach.
  for (int h = 119; h <= 135; ++h) manager->hexes[h].flags |= HEX_BLOCKED;
  // The blocked hexes are the whole of row 7. The walker stands in row 8 and the nearer enemy in
  // row 6, so no path joins them.
  CombatStack& walker = Put(0, 0, PLAIN, 5, 137);
  Put(1, 0, PLAIN, 5, 103);                        // two hexes, across the blocked row
  CombatStack& reachable = Put(1, 1, PLAIN, 5, 141);  // four hexes
  walker.ListEnemiesByDistance(nearest);
  // The same vector is passed again. That one entry is left shows that the call replaces the old
  // contents, which pointed at stacks already cleared.
  EXPECT_EQ(nearest, std::vector<CombatStack*>{&reachable});
}

// The test acts as the side controller itself. A walking stack's choice ends in a call to
// PlanMoveToAttack, and this class records who was sent against whom.
class BerserkTest : public AttackTest, public CombatSideController {
 protected:
  void SetUp() override {
    AttackTest::SetUp();
    combatSideController = this;
  }
  void TearDown() override {
    // The global pointer is cleared before the base teardown, so nothing can call into a test that
    // is going away.
    combatSideController = nullptr;
    AttackTest::TearDown();
  }
  // Plans no real move. It sets kind 6 so that the test can see that the controller's answer
  // becomes the current action.
  void PlanMoveToAttack(CombatStack& stack, CombatStack& target, CombatAction& action) override {
    asked.emplace_back(&stack, &target);
    action.kind = 6;
  }
  std::vector<std::pair<CombatStack*, CombatStack*>> asked;
};

// Two stacks are equally near, and one draw from 0 to 1 picks between them: 0 takes the friend on
// 72 and 1 the enemy on 37. The action is only chosen and not carried out, so both passes find the
// same stacks.
TEST_F(BerserkTest, AShooterShootsANearestStackEvenAFriend) {
  SetCreature(SHOOTER, Fixed(1), STACK_SHOOTER | STACK_LIVING);
  CombatStack& shooter = Put(0, 0, SHOOTER, 5, 69);
  Put(0, 1, PLAIN, 5, 72);
  Put(1, 0, PLAIN, 5, 37);
  for (int pick : {0, 1}) {
    // Cleared for each pass, otherwise the mark set by shooting at the friend would still be there
    // when the enemy is picked.
    manager->heroReactionMarks = {};
    ScriptedDraws draws;
    ASSERT_TRUE(draws.Script({{0, 1, pick}}));
    shooter.ChooseBerserkAction();
    EXPECT_TRUE(draws.DrewExactly());
    EXPECT_EQ(manager->currentAction.kind, 7);
    EXPECT_EQ(manager->currentAction.param2, pick == 0 ? 72 : 37);
    // The caster's own side reacts with the loss mark only when the chosen target is one of its
    // own stacks.
    EXPECT_EQ(manager->heroReactionMarks[CombatManager::LOSS_REACTION][0], pick == 0 ? 1 : 0);
  }
  // A shooter's action is complete without the controller, which is needed only for walking.
  EXPECT_TRUE(asked.empty());
}

// The first call runs with the walker alone on the field, and the second after an enemy has been
// placed.
TEST_F(BerserkTest, AWalkerAsksTheSideControllerAndNobodyNearMeansSkip) {
  CombatStack& walker = Put(0, 0, PLAIN, 5, 69);
  walker.ChooseBerserkAction();
  EXPECT_EQ(manager->currentAction.kind, 12) << "nobody to attack";
  CombatStack& enemy = Put(1, 0, PLAIN, 5, 75);
  walker.ChooseBerserkAction();
  // A single entry also shows that the first call, with no target, did not ask the controller.
  EXPECT_EQ(asked, (std::vector<std::pair<CombatStack*, CombatStack*>>{{&walker, &enemy}}));
  EXPECT_EQ(manager->currentAction.kind, 6);
}

}  // namespace

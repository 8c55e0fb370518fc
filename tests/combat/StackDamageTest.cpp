// A stack striking another: attack against defence, the damage roll, the bonuses in their order,
// the factors of walls, range and melee, the final damage, what damage kills, what a dead stack
// leaves behind, and the combat AI's estimates and fight values.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "BattleHarness.h"
#include "ScriptedDraws.h"
#include "engine/core/Random.h"

namespace {

// SetCreature sets the traits a test depends on, and Put(side, slot, creature, count, hex) places
// the stacks. A table runs its cases in one battle, so a case ends with ClearBattleState before
// the next one fills the same slots and hexes.
class DamageTest : public BattleTest {
 protected:
  // Creature 6 (side 0) against creature 16 (side 1), side by side in row 3.
  std::pair<CombatStack*, CombatStack*> Duel(int attack, int defence, int count = 10) {
    SetCreature(6, {.attack = attack, .damageMin = 2, .damageMax = 4});
    SetCreature(16, {.defence = defence});
    // The attacker comes first, the target second. Both pointers lead to stacks of the running
    // battle, so fetch a new pair after ClearBattleState.
    return {&Put(0, 0, 6, count, 54), &Put(1, 0, 16, count, 55)};
  }
};

TEST_F(DamageTest, AttackAgainstDefence) {
  struct Case {
    int attack, defence, base, bonus;
    double factor;
    int damage;
  };
  // A point ahead adds 5 per cent of the base as bonus, a point behind takes 2.5 per cent off the
  // factor, and the damage is (base + bonus) x factor. With 20 against 5 that is (100 + 75) x 1.0
  // = 175; with 10 against 13 it is (40 + 0) x 0.925 = 37.
  const Case cases[] = {
      {20, 5, 100, 75, 1.0, 175},   // 15 points ahead: 0.75 x base more
      {5, 40, 100, 0, 0.3, 30},     // 35 behind: 1 - 35 x 0.025 is below the floor 0.3
      {100, 0, 100, 300, 1.0, 400}, // the advantage adds at most 3 x base
      {10, 13, 40, 0, 0.925, 37},   // 3 behind: 0.925 x 40 is 37, not 36
      {7, 7, 1, 0, 1.0, 1},
  };
  for (const Case& c : cases) {
    auto [a, t] = Duel(c.attack, c.defence);
    // The bonus and the factor are checked apart before the total, so a wrong damage can be traced
    // to one of them. The fourth argument asks for an estimate, which keeps chance out of the
    // result.
    EXPECT_EQ(a->GetDamageBonus(c.base, false, t, true, 0), c.bonus) << c.attack << "/" << c.defence;
    EXPECT_DOUBLE_EQ(a->GetDamageFactor(t, false), c.factor) << c.attack << "/" << c.defence;
    EXPECT_EQ(a->ComputeDamage(t, c.base, false, true, 0, nullptr), c.damage) << c.attack << "/" << c.defence;
    manager->ClearBattleState();
  }
}

TEST_F(DamageTest, DefenceAgainstTheAttackerAndTheMoat) {
  SetCreature(16, {.defence = 17});
  for (int id : {6, 96, 97}) SetCreature(id, {});
  CombatStack& d = Put(1, 0, 16, 5, 44);  // hex 44 is the moat of row 2
  CombatStack& plain = Put(0, 0, 6, 5, 40);
  CombatStack& behemoth = Put(0, 1, 96, 5, 74);
  CombatStack& ancient = Put(0, 2, 97, 5, 108);
  EXPECT_EQ(d.GetDefence(&plain, false), 17);
  EXPECT_EQ(d.GetDefence(&behemoth, false), 10);  // trunc(17 - 6.8)
  EXPECT_EQ(d.GetDefence(&ancient, false), 3);    // trunc(17 - 13.6)
  // The stack has stood on hex 44 from the start, so the values above show that the hex costs
  // nothing without a siege and a moat. With both set it costs 3 points: 17 becomes 14.
  manager->siegeLevel = 2;
  manager->hasMoat = 1;
  EXPECT_EQ(d.GetDefence(&plain, false), 14);
  // The attacker's share is taken from the full 17 and not from what the moat leaves: 17 - 13.6 -
  // 3 is 0.4, which gives 0, while 80 per cent off 14 would leave 2.
  EXPECT_EQ(d.GetDefence(&ancient, false), 0);
  d.ApplySpellEffect(EFFECT_FRENZY, 1, 0, nullptr);
  EXPECT_EQ(d.GetDefence(&plain, true), 0) << "frenzy: no defence against attackers";
}

TEST_F(DamageTest, RollOfTheWholeStack) {
  SetCreature(6, {.damageMin = 1, .damageMax = 6});
  // Ten dice are the most a roll uses. The eleventh number is there so that the draw after a full
  // roll can still be compared.
  const std::vector<int> dice = Draws(SEED, 11, 1, 6);
  auto sum = [&](int n) { return std::accumulate(dice.begin(), dice.begin() + n, 0); };
  struct Case {
    int count, expected, draws;
  };
  // The scaling is done in whole numbers with the multiplication first: a sum of 37 for 11
  // creatures gives 407 / 10 = 40.
  const Case cases[] = {
      {3, sum(3), 3},
      {10, sum(10), 10},
      {11, sum(10) * 11 / 10, 10},  // at most 10 dice, scaled by n / 10
      {250, sum(10) * 25, 10},
  };
  for (const Case& c : cases) {
    // Seeding again before each case makes the roll start with dice[0]. The stack is put after the
    // seeding, so Put must not draw a number itself.
    SeedRandom(SEED);
    CombatStack& s = Put(0, 0, 6, c.count, 54);
    EXPECT_EQ(s.RollDamage(false), c.expected) << c.count;
    // The next number of the sequence shows how far the roll got: after 3 dice it has to be
    // dice[3], after 10 or more creatures dice[10].
    EXPECT_EQ(RandomInRange(1, 6), dice[c.draws]) << c.count << ": dice drawn";
    manager->ClearBattleState();
  }
}

TEST_F(DamageTest, RollUnderEffectsAndForTheBallista) {
  SetSpellValues(EFFECT_DAMAGE_RAISE, {2, 2, 2, 2});
  SetSpellValues(EFFECT_DAMAGE_CUT, {2, 2, 2, 2});
  SetCreature(6, {.damageMin = 1, .damageMax = 3});
  SetCreature(2, {.damageMin = 2, .damageMax = 3, .shots = 5});
  SetCreature(119, {.damageMin = 2, .damageMax = 3});
  struct Case {
    const char* what;
    int creature, count, effect, level, heroAttack;
    bool average;
    int expected;
  };
  // A raise makes the roll certain at (3 + 2) x 7 = 35, and a cut brings 1 - 2 up to 1, so 7. A
  // restricted shooter's count is halved in whole numbers before the average of 2.5 is applied: 7
  // / 2 = 3, 3 x 2.5 = 7.5, cut to 7. The ballista multiplies by the hero's attack + 1, so 2.5 x
  // (99 + 1) = 250.
  const Case cases[] = {
      {"average", 6, 7, -1, 0, -1, true, 14},
      {"raise: maximum + 2 each", 6, 7, EFFECT_DAMAGE_RAISE, 0, -1, false, 35},
      {"cut: at least 1 each", 6, 7, EFFECT_DAMAGE_CUT, 0, -1, false, 7},
      {"restricted shooter: half the count", 2, 7, EFFECT_SHOT_RESTRICTION, 0, -1, true, 7},
      {"restricted shooter: at least 1", 2, 1, EFFECT_SHOT_RESTRICTION, 0, -1, true, 2},
      {"ballista without hero", 119, 1, -1, 0, -1, true, 2},
      {"ballista: attack 120 counts 99", 119, 1, -1, 0, 120, true, 250},
  };
  for (const Case& c : cases) {
    if (c.heroAttack >= 0) GiveHero(0, c.heroAttack);
    CombatStack& s = Put(0, 0, c.creature, c.count, 54);
    if (c.effect >= 0) s.ApplySpellEffect(c.effect, 2, c.level, nullptr);
    // Taken after the effect is applied, so that the comparison covers RollDamage alone. An
    // average must leave the shared generator as it was, or a forecast would change the rolls that
    // follow.
    const uint32_t before = SharedRandomState();
    EXPECT_EQ(s.RollDamage(c.average), c.expected) << c.what;
    if (c.average) {
      EXPECT_EQ(SharedRandomState(), before) << c.what;
    }
    manager->ClearBattleState();
    // The heroes are emptied by hand, so that a row with heroAttack -1 really has none.
    manager->heroes = {};
  }
}

TEST_F(DamageTest, LuckyStrikeOnOneToTwentyFourUpToLuckThree) {
  struct Case {
    int roll, luck;
    bool hero, lucky, drawn;
  };
  // A strike is lucky when the roll is not above the luck, with luck cut to 3: a roll of 2
  // succeeds at luck 2 and fails at luck 1, and a roll of 4 fails even at luck 5. Without a hero
  // or with luck 0 no number is drawn.
  const Case cases[] = {
      {2, 2, true, true, true},
      {2, 1, true, false, true},
      {4, 5, true, false, true},    // luck counts at most 3
      {2, 2, false, false, false},  // no hero: no luck
      {2, 0, true, false, false},
  };
  SetCreature(6, {});
  for (const Case& c : cases) {
    if (c.hero) GiveHero(0);
    CombatStack& s = Put(0, 0, 6, 5, 54);
    s.luck = c.luck;
    // The flag starts set, so a roll that fails, or is not made at all, has to clear it. A lucky
    // strike left from an earlier blow would otherwise count again.
    s.luckyStrike = 1;
    ScriptedDraws draws;
    ASSERT_TRUE(draws.Script({{1, 24, c.roll}}));
    // Read after Script, which prepares the generator, so the rows without a draw compare against
    // the scripted state.
    const uint32_t before = SharedRandomState();
    s.RollLuckyStrike();
    EXPECT_EQ(s.luckyStrike, c.lucky ? 1 : 0) << c.luck << (c.hero ? " with hero" : "");
    EXPECT_TRUE(c.drawn ? draws.DrewExactly() : SharedRandomState() == before) << c.luck << ": one draw or none";
    manager->heroes = {};
    manager->ClearBattleState();
  }
}

TEST_F(DamageTest, JoustingAndLuckComeBeforeTheAdvantage) {
  struct Case {
    int target, moved;
    bool lucky;
    int bonus;
  };
  // The charge and the luck are both taken from the plain base of 100: 100 x 6 x 0.05 = 30, plus
  // 100. Charging with the doubled base would give 60 + 100 instead.
  const Case cases[] = {
      {3, 6, true, 130},   // b x 6 x 0.05 + b
      {3, 6, false, 30},
      {0, 6, true, 100},   // creatures 0 and 1 are not charged
      {1, 6, false, 0},
      {3, 0, false, 0},
  };
  // Attack and defence are equal, so the advantage adds nothing and the bonus shows the charge and
  // the luck alone.
  SetCreature(10, {.attack = 9});
  for (int id : {0, 1, 3}) SetCreature(id, {.defence = 9});
  for (const Case& c : cases) {
    CombatStack& cavalry = Put(0, 0, 10, 5, 54);
    // Creature 10 fills two hexes, 54 and 55, so the nearest free hex for the target is 56.
    CombatStack& target = Put(1, 0, c.target, 5, 56);
    cavalry.luckyStrike = c.lucky;
    EXPECT_EQ(cavalry.GetDamageBonus(100, false, &target, true, c.moved), c.bonus) << c.target << " " << c.moved;
    manager->ClearBattleState();
  }
}

TEST_F(DamageTest, WallAndRangeHalveShots) {
  struct Case {
    int shooter, from;
    bool siege, artifact91;
    double factor;
  };
  // The target stands on hex 47, row 2 beyond the wall hex 45; hex 37 is 10 steps away, 36 is 11.
  const Case cases[] = {
      {34, 37, true, false, 1.0},   // creature 34 shoots through the wall at full strength
      {2, 37, true, false, 0.5},
      {34, 36, true, false, 0.5},   // but far shots are halved for every creature
      {2, 36, true, false, 0.25},
      {2, 36, true, true, 1.0},     // artifact 91 cancels both
      {2, 37, false, false, 1.0},   // no siege, no wall
  };
  // Equal attack and defence keep the factor at 1.0 until the wall or the range cuts it. Where
  // both apply the halves multiply: 0.5 x 0.5 = 0.25.
  for (int id : {2, 34}) SetCreature(id, {.attack = 5, .shots = 10});
  SetCreature(6, {.defence = 5});
  for (const Case& c : cases) {
    manager->siegeLevel = c.siege ? 1 : 0;
    // The flags of the wall line are written in both cases, so the row without a siege does not
    // keep the blocked hexes of the rows before it.
    for (int hex : CombatManager::WALL_LINE) manager->hexes[hex].flags = c.siege ? HEX_BLOCKED : 0;
    Hero& h = GiveHero(0);
    if (c.artifact91) h.worn[2] = {91, -1};
    CombatStack& shooter = Put(0, 0, c.shooter, 5, c.from);
    CombatStack& target = Put(1, 0, 6, 5, 47);
    EXPECT_DOUBLE_EQ(shooter.GetDamageFactor(&target, true), c.factor) << c.shooter << " from " << c.from;
    manager->ClearBattleState();
  }
}

TEST_F(DamageTest, ShooterInMelee) {
  struct Case {
    int creature;
    double factor;
  };
  const Case cases[] = {{2, 0.5}, {34, 1.0}, {6, 1.0}};  // 34 has flag 0x1000
  SetCreature(16, {});
  for (const Case& c : cases) {
    // Creature 6 gets shots too and still strikes at full strength, so a number of shots alone
    // does not make a creature count as a shooter in melee.
    SetCreature(c.creature, {.shots = 4});
    CombatStack& s = Put(0, 0, c.creature, 5, 54);
    CombatStack& t = Put(1, 0, 16, 5, 55);
    EXPECT_DOUBLE_EQ(s.GetDamageFactor(&t, false), c.factor) << c.creature;
    manager->ClearBattleState();
  }
}

TEST_F(DamageTest, DamageTakenFactorsAndTheFloorOfOne) {
  // The value is the percentage that still gets through, not the part held back: 30 turns 100 into
  // 30, not into 70.
  SetSpellValues(EFFECT_MELEE_WARD, {30, 30, 30, 30});
  SetSpellValues(EFFECT_MISSILE_WARD, {50, 50, 50, 50});
  struct Case {
    std::vector<int> effects;
    bool ranged;
    int base, damage;
  };
  // Factors multiply, so the ward and the stone together leave 0.3 x 0.5 = 0.15 of the base. From
  // a base of 1 that would be cut to 0, and the floor lifts it to 1.
  const Case cases[] = {
      {{}, false, 100, 100},
      {{EFFECT_MELEE_WARD}, false, 100, 30},
      {{EFFECT_MELEE_WARD}, true, 100, 100},  // the melee ward does not stop shots
      {{EFFECT_MISSILE_WARD}, true, 100, 50},
      {{EFFECT_STONE}, false, 100, 50},
      {{EFFECT_MELEE_WARD, EFFECT_STONE}, false, 100, 15},
      {{EFFECT_MELEE_WARD, EFFECT_STONE}, false, 1, 1},  // never below 1
  };
  for (const Case& c : cases) {
    auto [a, t] = Duel(5, 5);
    for (int e : c.effects) t->ApplySpellEffect(e, 2, 0, nullptr);
    EXPECT_EQ(a->ComputeDamage(t, c.base, c.ranged, true, 0, nullptr), c.damage);
    manager->ClearBattleState();
  }
  auto [a, t] = Duel(5, 5);
  // Starts at -1 to prove that the output is written even when there is no target. The floor of 1
  // does not apply then: the damage is 0.
  int returned = -1;
  EXPECT_EQ(a->ComputeDamage(nullptr, 100, false, false, 0, &returned), 0);
  EXPECT_EQ(returned, 0);
}

TEST_F(DamageTest, DeathBlowAndCriticalShotOnlyOnRealStrikes) {
  SetCreature(67, {.attack = 5});
  SetCreature(119, {.attack = 5});
  SetCreature(6, {.defence = 5});
  for (int attacker : {67, 119}) {
    Hero& h = GiveHero(0);
    h.skillLevel[SKILL_ARTILLERY] = 3;  // the ballista's critical shot always hits at expert level
    CombatStack& s = Put(0, 0, attacker, 1, 54);
    CombatStack& t = Put(1, 0, 6, 5, 56);
    ScriptedDraws draws;
    ASSERT_TRUE(draws.Script({{1, 100, 20}}));  // the death blow's 20 per cent
    // The estimate comes first and has to leave the scripted number in place, because the real
    // strike below uses it up.
    const uint32_t before = SharedRandomState();
    EXPECT_EQ(s.GetDamageBonus(100, attacker == 119, &t, true, 0), 0) << attacker;
    EXPECT_EQ(SharedRandomState(), before) << attacker << ": an estimate draws nothing";
    EXPECT_EQ(s.GetDamageBonus(100, attacker == 119, &t, false, 0), 100) << attacker;
    // One number is drawn in both cases, so the critical shot still takes its roll at expert
    // level, where the result is certain. Skipping that draw would shift the random numbers that
    // follow.
    EXPECT_TRUE(draws.DrewExactly()) << attacker;
    manager->ClearBattleState();
  }
}

TEST_F(DamageTest, PairsThatHateOrOpposeEachOther) {
  struct Case {
    int attacker, target, bonus;
  };
  // Attack and defence are equal, so the bonus comes from the pair alone: the whole base for 113
  // on 112 and 114 on 115, half of it for the pairs worth 50. 41 and 83 work in both directions,
  // while 41 on 82 gives nothing.
  const Case cases[] = {{113, 112, 100}, {114, 115, 100}, {112, 114, 0}, {12, 55, 50},
                        {53, 36, 50},    {41, 83, 50},    {83, 41, 50},  {41, 82, 0}};
  for (const Case& c : cases) {
    SetCreature(c.attacker, {.attack = 5});
    SetCreature(c.target, {.defence = 5});
    CombatStack& a = Put(0, 0, c.attacker, 3, 54);
    CombatStack& t = Put(1, 0, c.target, 3, 58);
    EXPECT_EQ(a.GetDamageBonus(100, false, &t, true, 0), c.bonus) << c.attacker << " on " << c.target;
    manager->ClearBattleState();
  }
}

TEST_F(DamageTest, TakeDamage) {
  struct Case {
    const char* what;
    int hitPoints, count, taken, damage, flags;
    int killed, countAfter, takenAfter;
  };
  // Earlier damage is added to the new before dividing by the hit points: 24 + 5 = 29 kills 2
  // creatures of 10 and leaves 9 on the last one. Hit points of 0 count as 1, so 3 damage kills 3
  // and nothing divides by zero.
  const Case cases[] = {
      {"25 on 3 x 10 with 5 taken", 10, 3, 5, 25, 0, 3, 0, 0},
      {"24 leaves the last one", 10, 3, 5, 24, 0, 2, 1, 9},
      {"no damage", 10, 3, 5, 0, 0, 0, 3, 5},
      {"a copy dies of anything", 10, 100, 0, 1, STACK_COPY, 100, 0, 0},
      {"zero hit points in the table", 0, 4, 0, 3, 0, 3, 1, 0},
  };
  for (const Case& c : cases) {
    SetCreature(6, {.hitPoints = c.hitPoints});
    CombatStack& s = Put(1, 0, 6, c.count, 55);
    s.damageTaken = c.taken;
    s.traits.flags |= c.flags;
    s.ApplySpellEffect(EFFECT_BLIND, 2, 0, nullptr);
    EXPECT_EQ(s.TakeDamage(c.damage), c.killed) << c.what;
    EXPECT_EQ(s.count, c.countAfter) << c.what;
    EXPECT_EQ(s.damageTaken, c.takenAfter) << c.what;
    EXPECT_EQ(s.died, c.countAfter == 0) << c.what;
    // Once a creature has died, countShown keeps the count from before the blow, 3 in the row
    // where 1 is left. It stays at -1 when nobody was killed.
    EXPECT_EQ(s.countShown, c.killed > 0 ? c.count : -1) << c.what;
    // A blow of 0 damage is a hit as well: it sets the mark and ends the blindness in the "no
    // damage" row.
    EXPECT_EQ(s.wasHit, 1) << c.what;
    EXPECT_FALSE(s.HasEffect(EFFECT_BLIND)) << c.what << ": being hit ends it";
    manager->ClearBattleState();
  }
}

TEST_F(DamageTest, KillLeavesCorpsesAndClearsTheHexes) {
  SetCreature(6, {});
  SetCreature(10, {});
  CombatStack& single = Put(1, 0, 6, 2, 55);
  single.Kill();
  EXPECT_TRUE(single.IsDead());
  EXPECT_EQ(manager->hexes[55].corpseCount, 1);
  EXPECT_EQ(manager->hexes[55].corpses[0].side, 1);
  EXPECT_EQ(manager->hexes[55].corpses[0].slot, 0);
  EXPECT_EQ(manager->GetStackOnHex(55), nullptr);
  single.Kill();
  EXPECT_EQ(manager->hexes[55].corpseCount, 1) << "a dead stack dies once";

  // The corpse on hex 55 does not keep a living stack from standing there. When this one dies its
  // corpse is added behind the first, so it is found at index 1.
  CombatStack& wide = Put(0, 1, 10, 2, 54);  // stands on 54 and 55
  wide.Kill();
  EXPECT_EQ(manager->hexes[54].corpseCount, 1);
  EXPECT_EQ(manager->hexes[55].corpseCount, 2);
  EXPECT_EQ(manager->hexes[55].corpses[1].part, 1);
  EXPECT_EQ(manager->hexes[54].corpses[0].part, 0);

  // With the list of corpses full, the dead stack must still leave the hex. The corpse is dropped
  // and nothing is written past the end.
  manager->hexes[56].corpseCount = MAX_CORPSES_PER_HEX;
  CombatStack& late = Put(1, 2, 6, 1, 56);
  late.Kill();
  EXPECT_EQ(manager->hexes[56].corpseCount, MAX_CORPSES_PER_HEX);
  EXPECT_EQ(manager->GetStackOnHex(56), nullptr);

  CombatStack& summoned = Put(1, 3, 6, 1, 57);
  // A temporary stack leaves no corpse. Its removal is noted in removedMarks under its side and
  // slot instead.
  summoned.traits.flags |= STACK_TEMPORARY;
  summoned.Kill();
  EXPECT_EQ(manager->hexes[57].corpseCount, 0);
  EXPECT_EQ(manager->removedMarks[1][3], 1);
}

TEST_F(DamageTest, KillTakesTheCopyAlongAndTellsTheMaster) {
  SetCreature(6, {});
  CombatStack& master = Put(0, 0, 6, 8, 54);
  CombatStack& copy = Put(0, 1, 6, 8, 71);
  copy.traits.flags |= STACK_COPY | STACK_TEMPORARY;
  // The link runs both ways by slot number, and Kill follows it from either end. Setting one side
  // alone would leave the other unaware of the death.
  master.copySlot = 1;
  copy.masterSlot = 0;
  master.Kill();
  EXPECT_TRUE(copy.IsDead());
  EXPECT_EQ(copy.count, 0);

  CombatStack& other = Put(0, 2, 6, 8, 88);
  CombatStack& otherCopy = Put(0, 3, 6, 8, 105);
  other.copySlot = 3;
  // No copy flag is set on this stack: masterSlot is enough for Kill to find the master and reset
  // its copySlot, so that it does not point at a dead stack.
  otherCopy.masterSlot = 2;
  otherCopy.Kill();
  EXPECT_EQ(other.copySlot, -1);
  EXPECT_FALSE(other.IsDead());
}

TEST_F(DamageTest, KillMarksAHeroReaction) {
  struct Case {
    std::vector<ScriptedDraw> draws;
    bool control;
    uint8_t lossMark, gainMark;
  };
  // The second number is drawn only if the first one fails, so a roll of 59 ends the matter after
  // one draw. The dying stack is on side 1, which puts the loss mark under 1 and the gain mark
  // under 0.
  const Case cases[] = {
      {{{1, 100, 59}}, false, 1, 0},                 // below 60: the own side's loss
      {{{1, 100, 60}, {1, 100, 79}}, false, 0, 1},   // else below 80: the other side's gain
      {{{1, 100, 60}, {1, 100, 80}}, false, 0, 0},
      {{}, true, 0, 0},                              // a controlled stack draws nothing
  };
  SetCreature(6, {});
  for (const Case& c : cases) {
    CombatStack& s = Put(1, 0, 6, 1, 55);
    if (c.control) s.ApplySpellEffect(EFFECT_CONTROL, 2, 0, nullptr);
    ScriptedDraws draws;
    ASSERT_TRUE(draws.Script(c.draws));
    s.Kill();
    EXPECT_TRUE(draws.DrewExactly());
    EXPECT_EQ(manager->heroReactionMarks[CombatManager::LOSS_REACTION][1], c.lossMark);
    EXPECT_EQ(manager->heroReactionMarks[CombatManager::GAIN_REACTION][0], c.gainMark);
    // Clearing also has to reset the reaction marks, since the third row expects none right after
    // the second has set one.
    manager->ClearBattleState();
  }
}

TEST_F(DamageTest, CanShoot) {
  SetCreature(2, {.shots = 3});
  SetCreature(6, {});
  SetCreature(119, {});
  // Creature 119 can shoot although its traits give it no shots, while creature 6 cannot.
  EXPECT_TRUE(Put(0, 0, 119, 1, 54).CanShoot(nullptr));
  EXPECT_FALSE(Put(0, 1, 6, 1, 88).CanShoot(nullptr));
  CombatStack& archers = Put(0, 2, 2, 5, 122);
  EXPECT_TRUE(archers.CanShoot(nullptr));
  archers.ApplySpellEffect(EFFECT_SHOT_RESTRICTION, 2, 1, nullptr);
  EXPECT_TRUE(archers.CanShoot(nullptr)) << "below level 2 it shoots with half its count";
  archers.RemoveSpellEffect(EFFECT_SHOT_RESTRICTION);
  archers.ApplySpellEffect(EFFECT_SHOT_RESTRICTION, 2, 2, nullptr);
  EXPECT_FALSE(archers.CanShoot(nullptr));
  archers.RemoveSpellEffect(EFFECT_SHOT_RESTRICTION);
  // The shots are taken from the stack's own traits, so using them up does not touch the creature
  // table.
  archers.traits.shots = 0;
  EXPECT_FALSE(archers.CanShoot(nullptr));
  archers.traits.shots = 3;
  Put(1, 0, 6, 1, 123);
  EXPECT_FALSE(archers.CanShoot(nullptr)) << "an enemy next to it";
}

TEST_F(DamageTest, EstimatesUseTheAverageAndAreCapped) {
  SetCreature(3, {.damageMin = 2, .damageMax = 4, .shots = 5});  // strikes twice
  SetCreature(16, {.hitPoints = 10});
  CombatStack& a = Put(0, 0, 3, 10, 54);
  CombatStack& t = Put(1, 0, 16, 2, 58);
  const uint32_t before = SharedRandomState();
  // 10 creatures x average 3 x 0.5 = 15, a single blow. The double strike counts for shots: 10 x 3
  // x 2 = 60, which the capped call cuts to the target's 2 x 10 hit points.
  EXPECT_EQ(a.EstimateDamage(&t, false, 10, false, 0), 15) << "a shooter in melee strikes at half";
  EXPECT_EQ(a.EstimateDamage(&t, true, 10, false, 0), 60);
  EXPECT_EQ(a.EstimateDamage(&t, true, 10, true, 0), 20);
  // An estimate for no creatures is still 1, the same floor as for a real blow.
  EXPECT_EQ(a.EstimateDamage(&t, false, 0, false, 0), 1);
  EXPECT_EQ(SharedRandomState(), before);
}

TEST_F(DamageTest, FightValues) {
  SetCreature(6, {.hitPoints = 10});
  SetCreature(118, {.hitPoints = 10});
  creatureTraits[6].fightValue = 100;
  creatureTraits[118].fightValue = 100;
  CombatStack& s = Put(0, 0, 6, 3, 54);
  EXPECT_DOUBLE_EQ(s.GetUnitFightValue(0, 0, false), 100.0);
  EXPECT_DOUBLE_EQ(s.GetUnitFightValue(10, 0, false), std::sqrt(0.5) * 100.0);
  // The value is a square root, and a large enough gap would make the number under it negative. It
  // has to be held at 0 before the root is taken.
  EXPECT_DOUBLE_EQ(s.GetUnitFightValue(40, 0, false), 0.0) << "far outclassed: worth nothing, never NaN";
  s.damageTaken = 3;
  // The whole stack is valued by the hit points it has left: 3 x 10 - 3 = 27 of them at 100 / 10
  // each give 270.
  EXPECT_EQ(s.GetFightValue(0, 0), 270);

  struct Case {
    int damage;
    bool kill;
    int value;
  };
  // The front creature has 7 hit points left. 5 damage kills nobody and is worth 5 x 10 = 50; 8
  // kills it and reaches the next one, which gives 110. With kill set the same blow is worth ten
  // times that.
  const Case cases[] = {{5, false, 50}, {8, false, 110}, {8, true, 1100}};
  for (const Case& c : cases) EXPECT_EQ(s.GetFightValueOfDamage(0, 0, false, c.damage, c.kill), c.value) << c.damage;

  // A war machine is worth its share of the side's hit points.
  CombatStack& catapult = Put(0, 1, 118, 1, 69);
  // The side has 37 hit points, 10 of the catapult and 27 of the hurt stack, whose damageTaken of
  // 3 still counts. The factor is 27 / 37.
  EXPECT_DOUBLE_EQ(catapult.GetUnitFightValue(0, 0, false), std::sqrt(0.5) * 100.0 * 27 / (10 + 27));

  creatureTraits[6].damageMin = creatureTraits[6].damageMax = 0;
  s.ApplySpellEffect(EFFECT_DAMAGE_RAISE, 2, 0, nullptr);
  EXPECT_TRUE(std::isfinite(s.GetUnitFightValue(0, 0, false))) << "a damage sum of 0 never divides";
}

}  // namespace

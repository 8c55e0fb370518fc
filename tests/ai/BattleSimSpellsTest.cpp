// The heroes' spells in the battle simulation: which spell a hero casts and what it does to the
// stacks, in strength units.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "WorldRulesFixture.h"
#include "ai/BattleSim.h"
#include "engine/core/Random.h"
#include "world/Hero.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/SpellTraits.h"

namespace {

// These are spell ids: they index spellTraits and a hero's inBook.
constexpr int MAGIC_ARROW = 15;
constexpr int ICE_BOLT = 16;
constexpr int CHAIN_LIGHTNING = 19;
constexpr int DEATH_RIPPLE = 24;
constexpr int RAISE = 38;
constexpr int BLOODLUST = 43;
constexpr int WEAKNESS = 45;
constexpr int DISPEL = 35;
// A creature id, not a spell. It has the same number as BLOODLUST, but the two index different
// tables.
constexpr int MANA_RETURNING = 43;

// Reduces battles to round numbers. The tests overwrite the global creature, spell and specialty
// tables, so these are saved whole before each test and put back after it.
class BattleSimSpellsTest : public WorldRulesTest {
 protected:
  void SetUp() override {
    WorldRulesTest::SetUp();
    savedCreatures = creatureTraits;
    savedSpells = spellTraits;
    savedSpecialties = heroSpecialties;
    // Heroes 0 and 1 are the only casters used here, so only their specialties need to be made
    // neutral.
    heroSpecialties[0].kind = heroSpecialties[1].kind = SPECIALTY_SKILL;  // no spell bonus
    // All spells start out alike and cheap, so a test has to set only the ones it puts in a book.
    for (int s = 0; s < NUM_SPELLS; ++s) {
      spellTraits[s].schools = 0;  // school level 0, no orb
      spellTraits[s].level = 1;
      spellTraits[s].cost = {5, 5, 5, 5};
      spellTraits[s].power = 0;
    }
    // Caster also hands the two heroes to players 0 and 1. The books are emptied only here: later
    // Caster calls leave inBook alone, so a spell stays in the book until the test clears it.
    for (Hero* h : {&Caster(0, 0), &Caster(1, 1)}) h->inBook.fill(0);
  }
  void TearDown() override {
    creatureTraits = savedCreatures;
    spellTraits = savedSpells;
    heroSpecialties = savedSpecialties;
    WorldRulesTest::TearDown();
  }
  // A hero with a spell book, no skills, attack and defence 0, power 1 and 100 spell points.
  Hero& Caster(int id, int player) {
    Hero& h = g->heroes[id];
    // Caster may be called again for the same hero, once per case. It then skips the handover and
    // only resets army, skills, primary skills and spell points.
    if (h.owner != player) {
      // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
      // function that returns a reference. The x coordinate 3 + id keeps the two heroes on
      // different tiles.
      EXPECT_TRUE(h.GiveToPlayer(player, mappoint::Pack(3 + id, 5, 0), true));
    }
    h.army.Clear();
    h.skillLevel.fill(0);
    h.primary = {0, 0, 1, 1};
    // Gives a book only if there is none, which also restores one that an earlier case took away.
    if (!h.HasArtifact(0)) h.GiveArtifact(Artifact{0, -1}, true);
    h.spellPoints = 100;
    return h;
  }
  // Creature `id` with `hp` hit points and fight value `fv`: unit strength fv without hero
  // bonuses, fv / hp strength per hit point.
  static void Creature(int id, int hp, int fv) {
    CreatureTraits& c = creatureTraits[id];
    c.hitPoints = hp;
    // The fight value is stored in 16 bits, so fv must not exceed 32767.
    c.fightValue = static_cast<int16_t>(fv);
    c.speed = 5;
    c.flags = 0;
    c.level = 0;
  }
  static void Spell(int id, int effect, int cost = 5, int level = 1) {
    // All four school levels get the same number, so the hero's school does not matter. As SetUp
    // leaves power at 0, the effect is the damage itself: 20 means 20 hit points.
    spellTraits[id].effect = {effect, effect, effect, effect};
    spellTraits[id].cost = {cost, cost, cost, cost};
    spellTraits[id].level = level;
  }
  std::array<CreatureTraits, NUM_CREATURES> savedCreatures;
  std::array<SpellTraits, NUM_SPELLS> savedSpells;
  std::array<HeroSpecialty, NUM_HEROES> savedSpecialties;
};

TEST_F(BattleSimSpellsTest, ADamageSpellHitsTheStackThatLosesMost) {
  Creature(1, 10, 50);
  Creature(2, 10, 100);
  Hero& me = Caster(0, 0);
  me.inBook[MAGIC_ARROW] = 1;
  Spell(MAGIC_ARROW, 20);
  me.army.AddCreatures(2, 1, 0);
  Army theirs;
  theirs.AddCreatures(1, 10, 0);
  theirs.AddCreatures(2, 10, 1);
  BattleSimSide a(&me, me.army, 1.0, nullptr, nullptr, nullptr), b(nullptr, theirs, 1.0, &me, nullptr, nullptr);
  // 10 x 50 + 10 x 100. The same 20 hit points would cost the weak stack 20 x 5 = 100 and the
  // strong one 20 x 10 = 200, so the strong one is chosen.
  ASSERT_EQ(b.totalStrength, 1500);
  a.CastSpell(b, 1);
  // 20 hit points at 10 strength a hit point: two of the strong creatures.
  EXPECT_EQ(b.stacks[1].totalStrength, 800);
  EXPECT_EQ(b.stacks[1].count, 8);
  EXPECT_EQ(b.stacks[0].totalStrength, 500);
  EXPECT_EQ(b.totalStrength, 1300);
  EXPECT_EQ(a.spellPoints, 95);
  // Without spell points, a book or the right to cast, nothing happens.
  for (int variant = 0; variant < 2; ++variant) {
    // Works on copies, so both variants start from the state after the first cast. Four points are
    // one short of the cost of 5.
    BattleSimSide c = a, d = b;
    if (variant == 0) c.spellPoints = 4;
    else c.canCast = false;
    c.CastSpell(d, 1);
    EXPECT_EQ(d.totalStrength, 1300) << variant;
  }
}

TEST_F(BattleSimSpellsTest, ChainLightningJumpsDownTheListAndOnlyInTheFirstRound) {
  Creature(1, 10, 50);
  Creature(2, 10, 100);
  Creature(3, 10, 200);
  Hero& me = Caster(0, 0);
  me.inBook[CHAIN_LIGHTNING] = 1;
  Spell(CHAIN_LIGHTNING, 40);
  me.army.AddCreatures(1, 1, 0);
  Army theirs;
  theirs.AddCreatures(1, 10, 0);
  theirs.AddCreatures(2, 10, 1);
  theirs.AddCreatures(3, 10, 2);
  BattleSimSide a(&me, me.army, 1.0, nullptr, nullptr, nullptr), b(nullptr, theirs, 1.0, &me, nullptr, nullptr);
  // The copy is taken before any cast, so both rounds are tried on the same untouched 3500.
  BattleSimSide later = b;
  // The second argument is the round number, counted from 1.
  a.CastSpell(later, 2);
  EXPECT_EQ(later.totalStrength, 3500) << "never after the first round";
  a.CastSpell(b, 1);
  // 40 on the strongest (800), then 20 and 10 on the next ones down; the third jump of 5
  // finds nobody left to hit.
  EXPECT_EQ(b.stacks[2].totalStrength, 2000 - 800);
  EXPECT_EQ(b.stacks[1].totalStrength, 1000 - 200);
  EXPECT_EQ(b.stacks[0].totalStrength, 500 - 50);
  EXPECT_EQ(b.totalStrength, 3500 - 1050);
}

TEST_F(BattleSimSpellsTest, TiesGoToTheLowerSpellAndTheCloakBarsHighLevels) {
  Creature(2, 10, 100);
  struct Case {
    const char* what;
    int arrowLevel;
    bool cloak;
    int pointsLeft;
  } cases[] = {
      {"equal worth: the lower id", 1, false, 100 - 5},
      {"the cloak bars a level-3 spell", 3, true, 100 - 7},
      {"without the cloak it is cast", 3, false, 100 - 5},
  };
  for (const Case& c : cases) {
    Hero& me = Caster(0, 0);
    Hero& enemy = Caster(1, 1);
    enemy.army.AddCreatures(2, 10, 0);
    me.army.AddCreatures(2, 1, 0);
    // Both spells do 20 damage, so their worth is equal. Their costs of 5 and 7 differ, so the
    // points left tell which one was cast.
    me.inBook[MAGIC_ARROW] = me.inBook[ICE_BOLT] = 1;
    Spell(MAGIC_ARROW, 20, 5, c.arrowLevel);
    Spell(ICE_BOLT, 20, 7, 2);
    // The enemy hero lives on from case to case and Caster does not strip his artifacts, so a
    // cloak from the case before must come off first.
    if (enemy.HasArtifact(83)) enemy.RemoveArtifact(83);
    if (c.cloak) enemy.GiveArtifact(Artifact{83, -1}, true);
    ASSERT_EQ(enemy.HasArtifact(83), c.cloak) << c.what;
    // Each side is told of the opposing hero; that is how the caster's side learns of the cloak.
    // Ice bolt has level 2 and passes it.
    BattleSimSide a(&me, me.army, 1.0, &enemy, nullptr, nullptr), b(&enemy, enemy.army, 1.0, &me, nullptr, nullptr);
    a.CastSpell(b, 1);
    EXPECT_EQ(a.spellPoints, c.pointsLeft) << c.what;
    // Either spell takes 20 x 10 = 200 from the 1000, so this holds whichever was cast.
    EXPECT_EQ(b.totalStrength, 800) << c.what;
  }
}

TEST_F(BattleSimSpellsTest, TheManaReturningCreatureGivesItsHeroAFifthOfTheCost) {
  Creature(2, 10, 100);
  Creature(MANA_RETURNING, 10, 100);
  Hero& me = Caster(0, 0);
  me.inBook[MAGIC_ARROW] = 1;
  Spell(MAGIC_ARROW, 20, 12);
  me.army.AddCreatures(2, 1, 0);
  Hero& enemy = Caster(1, 1);
  enemy.army.AddCreatures(MANA_RETURNING, 10, 0);
  // The creatures are the same both times; only the hero who would receive the points is missing
  // in the second run.
  for (bool withHero : {true, false}) {
    BattleSimSide a(&me, me.army, 1.0, withHero ? &enemy : nullptr, nullptr, nullptr);
    BattleSimSide b(withHero ? &enemy : nullptr, enemy.army, 1.0, &me, nullptr, nullptr);
    const int before = b.spellPoints;
    a.CastSpell(b, 1);
    // Still 88 in the second run: each side starts from the hero's 100 points, and CastSpell
    // charges the side, not the hero.
    EXPECT_EQ(a.spellPoints, 88);
    // A fifth of 12 is 2.4, rounded down to 2.
    EXPECT_EQ(b.spellPoints, before + (withHero ? 2 : 0)) << withHero;
  }
}

TEST_F(BattleSimSpellsTest, MassDamageIsCastOnlyWhenItCostsTheEnemyMore) {
  Creature(1, 10, 100);
  Creature(4, 1, 10);  // a single creature of strength 10 loses all of it to 3 hit points
  Hero& me = Caster(0, 0);
  me.inBook[DEATH_RIPPLE] = 1;
  Spell(DEATH_RIPPLE, 3);  // 30 strength off every stack of creature 1
  // In the first case the caster would lose 2 x 30 against 30, in the second 30 against 2 x 30. In
  // the third he would lose 10 against 60, a good trade, but those 10 are all he has, so the spell
  // is still refused.
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> mine, theirs;
    bool cast;
    int mineLeft, theirsLeft;
  } cases[] = {
      {"the caster would lose more", {{1, 5}, {1, 5}}, {{1, 5}}, false, 1000, 500},
      {"the enemy loses more", {{1, 10}}, {{1, 5}, {1, 5}}, true, 1000 - 30, 1000 - 60},
      {"it would cost the caster everything", {{4, 1}}, {{1, 5}, {1, 5}}, false, 10, 1000},
  };
  for (const Case& c : cases) {
    me.army.Clear();
    Army theirs;
    // Each pair goes to its own slot, so the same creature can fill two stacks; the rows with {1,
    // 5} twice depend on this, since mass damage is counted per stack.
    for (size_t i = 0; i < c.mine.size(); ++i) me.army.AddCreatures(c.mine[i].first, c.mine[i].second, static_cast<int>(i));
    for (size_t i = 0; i < c.theirs.size(); ++i) theirs.AddCreatures(c.theirs[i].first, c.theirs[i].second, static_cast<int>(i));
    BattleSimSide a(&me, me.army, 1.0, nullptr, nullptr, nullptr), b(nullptr, theirs, 1.0, &me, nullptr, nullptr);
    a.CastSpell(b, 1);
    EXPECT_EQ(a.spellPoints, c.cast ? 95 : 100) << c.what;
    EXPECT_EQ(a.totalStrength, c.mineLeft) << c.what;
    EXPECT_EQ(b.totalStrength, c.theirsLeft) << c.what;
    EXPECT_EQ(b.stacks[0].count, 5) << "30 strength is less than one creature of 100";
  }
}

TEST_F(BattleSimSpellsTest, EffectsRaiseOwnStrengthAndNeverDriveAStackBelowNothing) {
  Creature(1, 10, 100);
  Hero& me = Caster(0, 0);
  me.army.AddCreatures(1, 10, 0);
  Army theirs;
  theirs.AddCreatures(1, 10, 0);
  // A blessing worth 0.002 x 1 round x 100 x 1000 = 200 strength on the one own stack.
  me.inBook[BLOODLUST] = 1;
  // An effect spell is weighed by its aiValue, here the same at all four school levels.
  spellTraits[BLOODLUST].aiValue = {100, 100, 100, 100};
  {
    BattleSimSide a(&me, me.army, 1.0, nullptr, nullptr, nullptr), b(nullptr, theirs, 1.0, &me, nullptr, nullptr);
    a.CastSpell(b, 1);
    EXPECT_EQ(a.stacks[0].totalStrength, 1200);
    // The 200 is a fifth of the stack's 1000, so the strength of a unit and of a hit point rise by
    // a fifth as well, from 100 to 120 and from 10 to 12.
    EXPECT_EQ(a.stacks[0].unitStrength, 120);
    EXPECT_EQ(a.stacks[0].count, 10) << "counts stay";
    EXPECT_DOUBLE_EQ(a.stacks[0].strengthPerHitPoint, 12.0);
  }
  // A curse worth more than the whole stack: it ends at nothing, never below.
  me.inBook[BLOODLUST] = 0;
  // Bloodlust has left the book, so the curse is the only spell to choose. It comes to 0.002 x 5
  // rounds x 900 x 1000 = 9000 against a stack of 1000.
  me.inBook[WEAKNESS] = 1;
  spellTraits[WEAKNESS].aiValue = {900, 900, 900, 900};
  me.primary[2] = 5;  // five rounds: 9 times the stack's strength
  BattleSimSide a(&me, me.army, 1.0, nullptr, nullptr, nullptr), b(nullptr, theirs, 1.0, &me, nullptr, nullptr);
  a.CastSpell(b, 1);
  EXPECT_EQ(b.stacks[0].totalStrength, 0);
  EXPECT_EQ(b.stacks[0].count, 0);
  EXPECT_GE(b.stacks[0].unitStrength, 1);
  b.totalStrength = 0;
  // WriteBack puts the side's result into the army it was built from, so the counts are checked in
  // theirs. A stack wiped out by a curse must not turn into a negative count there.
  b.WriteBack(false);
  for (int slot = 0; slot < ARMY_SLOTS; ++slot) EXPECT_GE(theirs.counts[slot], 0);
}

TEST_F(BattleSimSpellsTest, RaisingGivesBackNoMoreThanTheStackLost) {
  Creature(1, 10, 100);
  Hero& me = Caster(0, 0);
  me.inBook[RAISE] = 1;
  Spell(RAISE, 25);  // 25 hit points: 250 strength, two and a half creatures
  me.army.AddCreatures(1, 10, 0);
  Army theirs;
  theirs.AddCreatures(1, 10, 0);
  // Covers the three limits: 1 lost creature caps the return below what the spell could raise,
  // with 5 lost the spell itself is the limit, and with 0 lost there is nothing to give back.
  for (int lost : {1, 5, 0}) {
    BattleSimSide a(&me, me.army, 1.0, nullptr, nullptr, nullptr), b(nullptr, theirs, 1.0, &me, nullptr, nullptr);
    // TakeLoss counts in strength, so each lost creature is 100. It must come before the cast,
    // which can raise only what the stack has already lost.
    a.stacks[0].TakeLoss(lost * 100);
    a.CastSpell(b, 1);
    // Only whole creatures return: 250 strength gives 2 and the remaining 50 is dropped. With 5
    // lost, the stack ends at 10 - 5 + 2 = 7.
    const int back = std::min(lost, 2);
    EXPECT_EQ(a.stacks[0].count, 10 - lost + back) << lost;
    EXPECT_EQ(a.stacks[0].totalStrength, (10 - lost + back) * 100) << lost;
    EXPECT_EQ(a.spellPoints, lost > 0 ? 95 : 100) << "nothing to raise: nothing cast";
  }
}

// Dispel weighs the own stacks, from advanced school also the enemy's (then it strips the enemy
// stack), and at expert school works on both sides at once. Against a hero who cannot cast it is
// worth nothing.
TEST_F(BattleSimSpellsTest, DispelChoosesItsSideByTheSchoolLevel) {
  Creature(1, 10, 100);
  // The spell needs a school here, or the air magic skill set below would not change its level.
  spellTraits[DISPEL].schools = SCHOOL_AIR;
  spellTraits[DISPEL].aiValue = {100, 100, 100, 100};
  struct Case {
    int air;
    bool enemyBook;
    int mine, theirs, points;
  } cases[] = {
      {0, true, 1000 + 200, 2000, 95},
      {2, true, 1000, 2000 - 400, 95},
      {3, true, 1000 + 200, 2000 - 400, 95},
      {3, false, 1000, 2000, 100},
  };
  for (const Case& c : cases) {
    Hero& me = Caster(0, 0);
    Hero& enemy = Caster(1, 1);
    me.inBook[DISPEL] = 1;
    // Skill and armies are set after Caster, which clears them.
    me.skillLevel[SKILL_AIR_MAGIC] = static_cast<uint8_t>(c.air);
    me.army.AddCreatures(1, 10, 0);
    enemy.army.AddCreatures(1, 20, 0);
    // Taking the book away leaves the enemy hero present but unable to cast, so dispel finds
    // nothing worth doing and no points are spent.
    if (!c.enemyBook) enemy.RemoveArtifact(0);
    BattleSimSide a(&me, me.army, 1.0, &enemy, nullptr, nullptr), b(&enemy, enemy.army, 1.0, &me, nullptr, nullptr);
    a.CastSpell(b, 1);
    EXPECT_EQ(a.stacks[0].totalStrength, c.mine) << c.air;
    EXPECT_EQ(b.stacks[0].totalStrength, c.theirs) << c.air;
    EXPECT_EQ(a.spellPoints, c.points) << c.air;
  }
}

// Heroes with spells on both sides: the same seed gives the same battle, and spells are paid.
TEST_F(BattleSimSpellsTest, FixedArmiesSpellsAndSeedGiveAFixedOutcome) {
  // Hit points and fight value grow together, so each of the three creatures has 6 strength per
  // hit point before hero bonuses.
  for (int k : {1, 2, 3}) Creature(k, 10 * k, 60 * k);
  creatureTraits[3].flags = CREATURE_RANGED;
  Hero& a = Caster(0, 0);
  Hero& b = Caster(1, 1);
  for (Hero* h : {&a, &b}) {
    h->inBook[MAGIC_ARROW] = h->inBook[CHAIN_LIGHTNING] = h->inBook[BLOODLUST] = 1;
    h->primary = {2, 2, 3, 3};
  }
  Spell(MAGIC_ARROW, 15);
  Spell(CHAIN_LIGHTNING, 30, 20);
  spellTraits[BLOODLUST].aiValue = {40, 40, 40, 40};
  Army mine, theirs;
  mine.AddCreatures(1, 30, 0);
  mine.AddCreatures(3, 8, 1);
  theirs.AddCreatures(2, 14, 0);
  theirs.AddCreatures(3, 6, 1);
  std::array<std::array<int, 4>, 2> outcome{};
  for (int run = 0; run < 2; ++run) {
    // Each run must start from the same random state, spell points and armies. The simulation
    // changes all of them, so seed and points are set again and the armies are fresh copies.
    SeedRandom(99);
    a.spellPoints = b.spellPoints = 60;
    Army x = mine, y = theirs;
    SimulateBattleForCombat(a, &b, x, y, nullptr, nullptr);
    // The battle is fought until at least one army is empty.
    EXPECT_TRUE(x.GetTotalCount() == 0 || y.GetTotalCount() == 0);
    // Unlike CastSpell alone, the full simulation writes the spent points back to the heroes, who
    // began with 60 each.
    EXPECT_LT(a.spellPoints + b.spellPoints, 120) << "somebody cast";
    outcome[run] = {x.GetTotalCount(), y.GetTotalCount(), a.spellPoints, b.spellPoints};
  }
  // The two runs are compared with each other, not with stored numbers, so the test still holds if
  // the formulas are tuned.
  EXPECT_EQ(outcome[0], outcome[1]);
}

}  // namespace

// The two rules every spell in battle goes through: the damage after the caster's bonuses, the
// creature's resistance and the school protections (in that order, the protection of one school
// only), and the chain of rules that gives a spell's chance on a stack.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BattleHarness.h"
#include "engine/core/Random.h"
#include "world/tables/HeroTraits.h"

namespace {

// Spell damage and spell chance are tested here by calling the manager's rule methods directly,
// without casting anything. FreshBattle supplies one own stack, one enemy stack and a helper, and
// a test then changes only the trait, effect or artifact its rule depends on. The damage test
// follows one number through bonus, resistance and protection. The chance test runs a table of
// cases, each expecting a chance from 0 to 1, and the last test checks that the random roll and
// the yes-or-no question both follow that chance. The spell table is global, so cases that edit it
// need it restored.
constexpr int PLAIN = 0, QUARTER_DAMAGE = 32;
constexpr int BOLT = 15, DISPEL = 35, BLESS = 41, WEAKEN = 45, BERSERK = 59, HYPNOTISE = 60, CLONE = 65;
constexpr int ANTI_MAGIC = 34, REVIVE = 38, SACRIFICE = 40, POISON = 71, CREATURE_DISPEL = 78;
// These three are artifact ids, worn by a hero in slot 0, and not spell numbers like the constants
// above.
constexpr int HIGH_SPELL_BAN = 83, DISPEL_WARD = 92, AIR_ORB = 79;

class SpellRulesTest : public BattleTest {
 public:
  // The cases of the chance table set their battles up through these.
  using BattleTest::heroes;
  using BattleTest::manager;

 protected:
  void SetUp() override {
    BattleTest::SetUp();
    SetCreature(PLAIN, {.hitPoints = 10}, STACK_LIVING);
    // The traits are the same as those of the plain creature, so any difference in damage can come
    // only from the creature's id.
    SetCreature(QUARTER_DAMAGE, {.hitPoints = 10}, STACK_LIVING);
  }
  // A fresh pair: an own stack (side 0) and an enemy one (side 1), both heroes without skills.
  void FreshBattle() {
    GiveHero(0);
    GiveHero(1);
    // Cases share one manager and some of them set the ground, so it goes back to 0 here. An
    // expert ground left over would change the level of later dispels.
    manager->magicGround = 0;
    // With no spell power the strength of a spell is its effect value alone, which lets the cases
    // below hit a limit exactly, such as 9 or 10 hit points for a revival.
    manager->heroSpellPower = {0, 0};
    own = &Put(0, 0, PLAIN, 10, 35);
    enemy = &Put(1, 0, PLAIN, 10, 49);
    helper = &Put(1, 1, PLAIN, 10, 83);
  }

 public:
  // The effect is marked by hand, without the changes a real cast would make to the stack, so a
  // case that needs a parameter such as dispelLevel sets it itself. It is public because the test
  // bodies are derived classes that reach it through a SpellRulesTest reference, where protected
  // access would not compile.
  static void Effect(CombatStack& s, int id) {
    s.effectRounds[id] = 3;
    ++s.activeEffects;
  }
  // These point into the manager's stacks and are null until FreshBattle has run, so every test
  // calls it first.
  CombatStack* own = nullptr;
  CombatStack* enemy = nullptr;
  CombatStack* helper = nullptr;
};

TEST_F(SpellRulesTest, DamageTakesTheCastersBonusThenTheCreatureThenOneSchoolProtection) {
  FreshBattle();
  spellTraits[BOLT].schools = SCHOOL_AIR | SCHOOL_EARTH;
  heroes[0].worn[0].id = AIR_ORB;  // x 1.5 for an air spell
  CombatStack& quarter = Put(1, 2, QUARTER_DAMAGE, 10, 117);
  quarter.effectRounds[30] = 2;  // air protection: half
  // The factors are indexed by effect number less 30, so effect 30 uses entry 0. Fractions are
  // dropped after each step: 10.5 becomes 10, 2.5 becomes 2, and half of that is 1.
  quarter.params.schoolFactor[0] = 0.5f;
  // 7 x 1.5 = 10, a quarter 2, half 1. Taken the other way round it would come to 0.
  EXPECT_EQ(manager->GetModifiedSpellDamage(7, BOLT, &heroes[0], &heroes[1], &quarter, false), 1);
  EXPECT_EQ(manager->GetModifiedSpellDamage(7, BOLT, &heroes[0], &heroes[1], nullptr, false), 10)
      << "without a stack only the caster counts";
  EXPECT_EQ(manager->GetSpellDamage(BOLT, 0, 0, nullptr, nullptr, &quarter, false), 0);

  struct Case {
    // The order of the pairs has no influence, since each factor is stored under its own effect.
    // Which one wins is decided by the order in which the rule looks at the schools.
    std::vector<std::pair<int, float>> wards;  // effect and factor
    int expected;
  };
  const Case cases[] = {
      {{}, 100},
      {{{30, 0.5f}}, 50},
      {{{30, 0.5f}, {33, 0.25f}}, 25},  // earth is looked at first
      {{{33, 0.75f}, {30, 0.1f}}, 75},  // and only the first match counts
      {{{31, 0.1f}, {32, 0.1f}}, 100},  // fire and water are not the spell's schools
  };
  for (const Case& c : cases) {
    // A new stack for each case keeps the protections of the one before from staying in force.
    CombatStack& s = Put(1, 3, PLAIN, 10, 151);
    for (auto [effect, factor] : c.wards) {
      s.effectRounds[effect] = 2;
      s.params.schoolFactor[effect - 30] = factor;
    }
    EXPECT_EQ(manager->ApplySchoolProtection(100, BOLT, &s), c.expected) << c.wards.size();
    // Without heroes there is no bonus and the plain creature resists nothing, so the full
    // calculation must agree with the protection step on its own.
    EXPECT_EQ(manager->GetModifiedSpellDamage(100, BOLT, nullptr, nullptr, &s, true), c.expected)
        << "a hidden battle logs nothing and changes nothing";
  }
}

// Each case isolates one rule by giving a battle in which the other rules would let the spell
// through, or by pairing a refusal with the nearest setup that passes. The caster is always side
// 0.
TEST_F(SpellRulesTest, TheChanceRuleChain) {
  struct Case {
    std::string name;
    int spell;
    std::function<const CombatStack*(SpellRulesTest&)> setUp;  // the target
    double expected;
    bool redirected = false;
    // The strict form also asks whether the spell would achieve anything. An unharmed own stack
    // may be chosen for a sacrifice when this is false, but gives 0 when it is true.
    bool strict = true;
  };
  // The level is raised through the hero's skill in a school, so the spell is given that one
  // school first. Otherwise the skill might not count for it.
  auto dispelAt = [](SpellRulesTest& t, int level) {
    spellTraits[DISPEL].schools = SCHOOL_WATER;
    t.heroes[0].SetSecondarySkillLevel(SKILL_WATER_MAGIC, level);
  };
  const std::vector<Case> cases = {
      {"level 3 under the enemy's ban", BLESS, [](SpellRulesTest& t) {
         spellTraits[BLESS].level = 3;
         t.heroes[1].worn[0].id = HIGH_SPELL_BAN;
         return t.own; }, 0.0},
      {"level 2 under the ban", BLESS, [](SpellRulesTest& t) {
         spellTraits[BLESS].level = 2;
         t.heroes[0].worn[0].id = HIGH_SPELL_BAN;
         return t.own; }, 1.0},
      {"dispel, level 1, an enemy", DISPEL, [&](SpellRulesTest& t) {
         // The enemy does carry an effect here, so the refusal can only come from his side. At
         // level 2 the same setup passes.
         dispelAt(t, 1);
         Effect(*t.enemy, BLESS);
         return t.enemy; }, 0.0},
      {"dispel, level 1, own without an effect", DISPEL, [&](SpellRulesTest& t) {
         dispelAt(t, 1);
         return t.own; }, 0.0},
      {"dispel, level 1, own with an effect", DISPEL, [&](SpellRulesTest& t) {
         dispelAt(t, 1);
         Effect(*t.own, WEAKEN);
         return t.own; }, 1.0},
      {"dispel, level 2, an enemy with an effect", DISPEL, [&](SpellRulesTest& t) {
         dispelAt(t, 2);
         Effect(*t.enemy, BLESS);
         return t.enemy; }, 1.0},
      {"dispel, level 2, an enemy without", DISPEL, [&](SpellRulesTest& t) {
         dispelAt(t, 2);
         return t.enemy; }, 0.0},
      {"dispel on expert ground", DISPEL, [&](SpellRulesTest& t) {
         // The enemy stack has no effect on it and the chance is still 1, so the demand for
         // something to remove falls away on this ground.
         t.manager->magicGround = 1;
         return t.enemy; }, 1.0},
      {"dispel against the ward", DISPEL, [&](SpellRulesTest& t) {
         t.manager->magicGround = 1;
         t.heroes[1].worn[0].id = DISPEL_WARD;
         return t.enemy; }, 0.0},
      {"creature dispel, a harmful effect only", CREATURE_DISPEL, [](SpellRulesTest& t) {
         Effect(*t.enemy, WEAKEN);
         return t.enemy; }, 0.0},
      {"creature dispel, a beneficial effect", CREATURE_DISPEL, [](SpellRulesTest& t) {
         Effect(*t.enemy, BLESS);
         return t.enemy; }, 1.0},
      {"anti-magic above the spell's level", BOLT, [](SpellRulesTest& t) {
         spellTraits[BOLT].level = 2;
         Effect(*t.enemy, ANTI_MAGIC);
         // Only spells below the stored level are stopped: 2 is under 3 and fails, while the next
         // case casts a level 3 spell and passes.
         t.enemy->params.dispelLevel = 3;
         return t.enemy; }, 0.0},
      {"anti-magic at the spell's level", BOLT, [](SpellRulesTest& t) {
         spellTraits[BOLT].level = 3;
         Effect(*t.enemy, ANTI_MAGIC);
         t.enemy->params.dispelLevel = 3;
         return t.enemy; }, 1.0},
      {"anti-magic does not stop an ability", POISON, [](SpellRulesTest& t) {
         Effect(*t.enemy, ANTI_MAGIC);
         t.enemy->params.dispelLevel = 5;
         return t.enemy; }, 1.0},
      {"a dead stack", BOLT, [](SpellRulesTest& t) {
         t.enemy->count = 0;
         t.enemy->Kill();
         return t.enemy; }, 0.0},
      {"killed by this action", BOLT, [](SpellRulesTest& t) {
         // The count is still ten, so this flag alone has to rule the stack out.
         t.enemy->died = 1;
         return t.enemy; }, 0.0},
      {"sacrifice of a stack the enemy controls", SACRIFICE, [](SpellRulesTest& t) {
         Effect(*t.own, HYPNOTISE);
         return t.own; }, 0.0, false, false},
      {"sacrifice of an own stack", SACRIFICE, [](SpellRulesTest& t) { return t.own; }, 1.0, false, false},
      {"sacrifice raises nothing that lost nothing", SACRIFICE, [](SpellRulesTest& t) { return t.own; }, 0.0},
      {"harmful on own", BOLT, [](SpellRulesTest& t) { return t.own; }, 0.0},
      {"harmful redirected onto own", BOLT, [](SpellRulesTest& t) { return t.own; }, 1.0, true},
      {"berserk on own", BERSERK, [](SpellRulesTest& t) { return t.own; }, 1.0},
      {"beneficial on an enemy", BLESS, [](SpellRulesTest& t) { return t.enemy; }, 0.0},
      {"beneficial redirected onto an enemy", BLESS, [](SpellRulesTest& t) { return t.enemy; }, 1.0, true},
      {"anti-magic on a copy", ANTI_MAGIC, [](SpellRulesTest& t) {
         // The flag goes on this stack's own traits and not into the creature table, so other
         // stacks of the same creature are not turned into copies.
         t.own->traits.flags |= STACK_COPY;
         return t.own; }, 0.0},
      {"revive what lost nothing", REVIVE, [](SpellRulesTest& t) {
         spellTraits[REVIVE].effect = {50, 50, 50, 50};
         return t.own; }, 0.0},
      {"revive less than a creature", REVIVE, [](SpellRulesTest& t) {
         // 9 hit points cannot bring back a creature of 10, even though five are missing. The next
         // case has 10 and can raise one.
         spellTraits[REVIVE].effect = {9, 9, 9, 9};
         t.own->count = 5;
         return t.own; }, 0.0},
      {"revive a creature", REVIVE, [](SpellRulesTest& t) {
         spellTraits[REVIVE].effect = {10, 10, 10, 10};
         t.own->count = 5;
         return t.own; }, 1.0},
      {"hypnotise too many", HYPNOTISE, [](SpellRulesTest& t) {
         spellTraits[HYPNOTISE].effect = {50, 50, 50, 50};
         return t.enemy; }, 0.0},
      {"hypnotise few enough", HYPNOTISE, [](SpellRulesTest& t) {
         spellTraits[HYPNOTISE].effect = {50, 50, 50, 50};
         // Five creatures of 10 hit points make exactly 50, and being equal to the spell's
         // strength is enough. The full stack of 100 in the case before is too much.
         t.enemy->count = 5;
         return t.enemy; }, 1.0},
      {"hypnotise a stack that turns spells", HYPNOTISE, [](SpellRulesTest& t) {
         spellTraits[HYPNOTISE].effect = {50, 50, 50, 50};
         t.enemy->count = 5;
         Effect(*t.enemy, EFFECT_REDIRECT);
         return t.enemy; }, 0.0},
      {"clone within the level", CLONE, [](SpellRulesTest& t) {
         spellTraits[CLONE].effect = {2, 2, 2, 2};
         t.own->traits.level = 1;
         return t.own; }, 1.0},
      {"clone above the level", CLONE, [](SpellRulesTest& t) {
         spellTraits[CLONE].effect = {2, 2, 2, 2};
         // The stack's level must stay under the effect value: 1 is below 2 and passes, 2 is not
         // and fails.
         t.own->traits.level = 2;
         return t.own; }, 0.0},
      {"clone a stack that has a copy", CLONE, [](SpellRulesTest& t) {
         spellTraits[CLONE].effect = {7, 7, 7, 7};
         t.own->copySlot = 4;
         return t.own; }, 0.0},
      {"harmful beside an aura", BOLT, [](SpellRulesTest& t) {
         t.enemy->auraSources.push_back(t.helper);
         return t.enemy; }, 0.8},
      {"beneficial beside an aura", BLESS, [](SpellRulesTest& t) {
         t.own->auraSources.push_back(t.helper);
         return t.own; }, 1.0},
  };
  // The cases write levels, schools and effects into the global table. This copy is put back
  // before each case, so their order does not matter.
  const std::array<SpellTraits, NUM_SPELLS> table = spellTraits;
  for (const Case& c : cases) {
    spellTraits = table;
    FreshBattle();
    const CombatStack* target = c.setUp(*this);
    // 0.8 has no exact binary form, so the chances are compared within a small margin.
    EXPECT_NEAR(manager->GetSpellEffectChance(c.spell, 0, target, c.redirected, c.strict), c.expected, 1e-6) << c.name;
  }
}

TEST_F(SpellRulesTest, TheRollAndTheTargetTestFollowTheChance) {
  FreshBattle();
  enemy->auraSources.push_back(helper);  // 0.8
  // The expected first draw is taken from the same seed. The roll below must be the first to use
  // the generator, or the two would no longer match.
  const std::vector<int> draws = Draws(SEED, 1, 1, 100);
  EXPECT_EQ(manager->RollSpellEffect(BOLT, 0, enemy, false), draws[0] <= 80);
  EXPECT_FALSE(manager->RollSpellEffect(BOLT, 0, own, false));
  // This asks only whether the chance is above zero and makes no roll, so 0.8 always counts as
  // yes.
  EXPECT_TRUE(manager->CanSpellAffect(BOLT, 0, enemy, true));
  EXPECT_FALSE(manager->CanSpellAffect(BOLT, 0, own, true));
  EXPECT_FALSE(manager->CanSpellAffect(BLESS, 1, own, true)) << "cast for the other side";
  // The stack called enemy belongs to side 1, so for a caster on that side it is a friend and the
  // blessing is allowed.
  EXPECT_TRUE(manager->CanSpellAffect(BLESS, 1, enemy, true));
}

}  // namespace

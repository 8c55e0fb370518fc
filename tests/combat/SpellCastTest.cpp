// Casting spells in a battle: every spell 10-79 cast once with the change it makes, the cost
// and the mana drinkers' share even when the spell is resisted, the two forms of dispel, the
// temporary raise that leaves with the battle, the cast log lines, and the same battle from the
// same seed whether it is shown or hidden.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "BattleHarness.h"
#include "combat/SiegeLayout.h"
#include "engine/core/Random.h"
#include "engine/res/StartupTexts.h"

namespace {

// Each test starts from a small battle that Fresh rebuilds, sends a spell through CastSpell, and
// reads the outcome from the stacks, the hex flags and the heroes' points. The main test keeps one
// table row per cast, with a step that prepares the battle and a predicate that judges it, and
// then checks that no spell number was left out. Later tests look at resistance, refusal,
// dispelling and the return of survivors to the army. The line tests reuse the same battle with
// texts and names filled in. The random generator is shared state, so a test that depends on a
// draw must seed it just before the cast.
constexpr int FOOT = 0;      // living, 10 hit points
constexpr int GHOST = 1;     // undead, 10 hit points
constexpr int DRINKER = 43;  // drinks the enemy's spent mana
// NEAR_ENEMY is one less than ENEMY_HEX. Spells 20 to 23 are aimed there to show that they reach a
// stack that is not on the target hex.
constexpr int OWN_HEX = 35, ENEMY_HEX = 49, GHOST_HEX = 83, FREE_HEX = 60, NEAR_ENEMY = 48;
constexpr int SPELL_BOOK_SLOT = 17;
// The cost is the same at all four school levels, so a hero who starts with 100 points must have
// 75 after one cast at whatever level the spell is cast.
constexpr int COST = 25;

class SpellCastTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    SetCreature(FOOT, {.hitPoints = 10}, STACK_LIVING);
    SetCreature(GHOST, {.hitPoints = 10}, STACK_UNDEAD);
    SetCreature(DRINKER, {.hitPoints = 10}, STACK_LIVING);
    for (int summoned = 112; summoned <= 115; ++summoned) SetCreature(summoned, {.hitPoints = 20}, 0);
    for (int s = 10; s < NUM_SPELLS; ++s) {
      spellTraits[s].cost = {COST, COST, COST, COST};
      spellTraits[s].power = 10;
      // With spell power 3 and school level 0, a damage spell gives 10 x 3 + 2 = 32, the number
      // most rows of the table are worked from. A changed power or first effect value shifts all
      // of those counts.
      spellTraits[s].effect = {2, 2, 3, 4};
      spellTraits[s].level = 1;
    }
    Fresh();
  }

  // A new battle: a hero with a book on each side, ten foot soldiers each, and an undead stack
  // with the enemy; side 0's stack acts.
  void Fresh() {
    // The whole manager is replaced, so a reference to a stack or hex taken before this call must
    // not be used after it. The lambdas of the table therefore look their stacks up through At
    // when they run.
    manager = std::make_unique<CombatManager>();
    combatManager = manager.get();
    manager->LayOutHexes();
    manager->BuildNeighbourTable();
    manager->terrain = 9;
    manager->armies = {&armies[0], &armies[1]};
    // Every fresh battle begins at the same point of the random sequence, so a case does not
    // depend on how many numbers the case before it drew.
    SeedRandom(SEED);
    for (int side = 0; side < COMBAT_SIDES; ++side) {
      GiveHero(side);
      heroes[side].worn[SPELL_BOOK_SLOT].id = 0;
      heroes[side].spellPoints = 100;
    }
    // This is the same 3 that the cast helpers pass as the power, so rules that read the hero's
    // power and rules that take the argument agree.
    manager->heroSpellPower = {3, 3};
    Put(0, 0, FOOT, 10, OWN_HEX);
    Put(1, 0, FOOT, 10, ENEMY_HEX);
    Put(1, 1, GHOST, 10, GHOST_HEX);
    Acting(At(0, 0));
  }

  // The hero of the acting side casts at school level 0 with power 3. A hex of -1 stands for a
  // cast without a target, as for the mass and summoning spells.
  void Cast(int spell, int hex, int second = -1) { manager->CastSpell(spell, hex, false, second, 0, 3); }
  void CreatureCast(int spell, int hex) { manager->CastSpell(spell, hex, true, -1, 0, 3); }
  int Flags(int hex) const { return manager->hexes[static_cast<size_t>(hex)].flags; }
  int HexesWith(int flag) const {
    int n = 0;
    // The comparison with the whole mask means that a mask of several bits counts a hex only when
    // all of them are set.
    for (const CombatHex& h : manager->hexes) n += (h.flags & flag) == flag;
    return n;
  }
  // Empty slots have a negative creature id and are skipped. Only the count and the active effects
  // are compared, so damage too small to fell a creature would not show here.
  bool Untouched() {
    for (auto& side : manager->stacks)
      for (CombatStack& s : side)
        if (s.creatureId >= 0 && (s.count != 10 || s.activeEffects != 0)) return false;
    return true;
  }
};

// The second hex serves spells that need two places: the stack given up for spell 40 and the
// destination for spell 63. An empty prepare is allowed and skipped, but changed is called for
// every row and must be set.
struct CastCase {
  int spell;
  bool creature;
  int hex;
  int second;
  std::function<void()> prepare;
  std::function<bool()> changed;
};

TEST_F(SpellCastTest, EverySpellMakesItsChange) {
  std::vector<CastCase> cases = {
      {10, false, -1, -1, {}, [&] { return HexesWith(0x4) == 4; }},
      {11, false, -1, -1, {}, [&] { return HexesWith(0x8) == 4; }},
      {12, false, FREE_HEX, -1, {}, [&] { return (Flags(FREE_HEX) & 0x22) == 0x22; }},
      {13, false, FREE_HEX, -1, {}, [&] { return (Flags(FREE_HEX) & 0x10) != 0; }},
      {14, false, -1, -1,
       [&] {
         manager->siegeLevel = 1;
         // Only the two pieces set below are left standing. They start with 3 + 3 = 6 points and
         // must end with 4, so the test asks for two points of damage in all without caring which
         // piece took them.
         manager->wallHitPoints.fill(0);
         manager->wallHitPoints[siege::TARGET_TABLE[1].piece] = 3;
         manager->wallHitPoints[siege::TARGET_TABLE[2].piece] = 3;
       },
       [&] {
         return manager->wallHitPoints[siege::TARGET_TABLE[1].piece] +
                    manager->wallHitPoints[siege::TARGET_TABLE[2].piece] == 4;
       }},
      // 10 x 3 + 2 = 32 damage: three of ten fall, the top one is missing 2.
      {15, false, ENEMY_HEX, -1, {}, [&] { return At(1, 0).count == 7 && At(1, 0).damageTaken == 2; }},
      {16, false, ENEMY_HEX, -1, {}, [&] { return At(1, 0).count == 7; }},
      {17, false, ENEMY_HEX, -1, {}, [&] { return At(1, 0).count == 7; }},
      {18, false, ENEMY_HEX, -1, {}, [&] { return At(1, 0).count == 7; }},
      {19, false, ENEMY_HEX, -1, {}, [&] { return At(1, 0).count == 7; }},
      {24, false, -1, -1, {}, [&] { return At(0, 0).count == 7 && At(1, 0).count == 7 && At(1, 1).count == 10; }},
      {25, false, -1, -1, {}, [&] { return At(0, 0).count == 10 && At(1, 1).count == 7; }},
      {26, false, -1, -1, {}, [&] { return At(0, 0).count == 7 && At(1, 0).count == 7 && At(1, 1).count == 7; }},
      {35, false, OWN_HEX, -1, [&] { At(0, 0).ApplySpellEffect(42, 3, 0, nullptr); },
       [&] { return !At(0, 0).HasEffect(42); }},
      {37, false, OWN_HEX, -1, [&] { At(0, 0).ApplySpellEffect(42, 3, 0, nullptr); },
       [&] { return !At(0, 0).HasEffect(42); }},
      // 32 hit points on 50: nine creatures, the top one missing 8.
      {38, false, OWN_HEX, -1, [&] { At(0, 0).count = 5; }, [&] { return At(0, 0).count == 9; }},
      {39, false, FREE_HEX, -1, [&] { Put(0, 1, GHOST, 10, FREE_HEX).count = 5; },
       [&] { return At(0, 1).count == 9; }},
      // The two sacrificed give (10 + 2 + 3) x 2 = 30 hit points: three creatures come back.
      {40, false, OWN_HEX, FREE_HEX,
       [&] {
         // The aimed stack has five of its ten left, so there is room to raise three. The two
         // soldiers on the second hex are the price, and their slot must end empty.
         At(0, 0).count = 5;
         Put(0, 1, FOOT, 2, FREE_HEX);
       },
       [&] { return At(0, 1).count == 0 && At(0, 0).count == 8; }},
      {47, false, ENEMY_HEX, -1, {}, [&] { return At(1, 0).traits.defence == 3 && At(1, 0).HasEffect(47); }},
      {57, false, ENEMY_HEX, -1, {}, [&] { return Untouched(); }},
      {59, false, ENEMY_HEX, -1, {}, [&] { return At(1, 0).HasEffect(59) && !At(0, 0).HasEffect(59); }},
      {63, false, OWN_HEX, FREE_HEX, {}, [&] { return At(0, 0).hex == FREE_HEX && !manager->GetStackOnHex(OWN_HEX); }},
      {64, false, FREE_HEX, -1, [&] { manager->AddSpellObstacle(10, 0, FREE_HEX, 1, 0); },
       [&] { return (Flags(FREE_HEX) & 0x4) == 0; }},
      {65, false, OWN_HEX, -1, [&] { spellTraits[65].effect = {3, 3, 3, 3}; },
       [&] { return At(0, 1).HasFlag(STACK_COPY) && At(0, 1).count == 10; }},
      {76, true, ENEMY_HEX, -1, {}, [&] { return Untouched(); }},
      {77, true, ENEMY_HEX, -1, {}, [&] { return Untouched(); }},
      {78, true, ENEMY_HEX, -1,
       [&] {
         At(1, 0).ApplySpellEffect(27, 3, 0, nullptr);  // beneficial: goes
         At(1, 0).ApplySpellEffect(42, 3, 0, nullptr);  // hostile: stays
       },
       [&] { return !At(1, 0).HasEffect(27) && At(1, 0).HasEffect(42); }},
      {79, true, ENEMY_HEX, -1, {}, [&] { return Untouched(); }},
  };
  // The blow lands on the hex beside the enemy, and his stack must still take the full 32 damage,
  // which fells three of ten.
  for (int spell : {20, 21, 22, 23})
    cases.push_back({spell, false, NEAR_ENEMY, -1, {}, [&] { return At(1, 0).count == 7; }});
  // Timed effects: the friendly ones on the caster's stack, the hostile ones on the enemy.
  for (int spell : {27, 28, 29, 30, 31, 32, 33, 34, 36, 41, 42, 43, 44, 45, 46, 48, 49, 50, 51, 52, 53, 54, 55, 56,
                    58, 60, 61, 62}) {
    // A positive kind marks a spell for the caster's own side. Every other kind in this list is
    // aimed at the enemy, since a cast on the wrong side would be refused.
    const bool friendly = spellTraits[spell].kind > 0;
    // Hypnosis needs power over the stack's hit points; the shooters' spells need a shooter.
    cases.push_back({spell, false, friendly ? OWN_HEX : ENEMY_HEX, -1,
                     [spell] {
                       // The strength becomes 100 x 3 + 2 = 302 against the 10 x 10 = 100 hit
                       // points of the stack. The raised power stays in the table, which does no
                       // harm because each of these spells is cast only once here.
                       spellTraits[spell].power = 100;
                       creatureTraits[FOOT].flags |= STACK_SHOOTER;
                     },
                     [this, spell, friendly] { return At(friendly ? 0 : 1, 0).HasEffect(spell); }});
  }
  // The summoned stack takes the caster's next slot, and its size is power 3 times effect 2, which
  // makes six creatures.
  for (int spell : {66, 67, 68, 69})
    cases.push_back({spell, false, -1, -1, {}, [this, spell] {
                       const CombatStack& s = At(0, 1);
                       return s.creatureId == CombatManager::SummonedCreatureOfSpell(spell) && s.count == 6;
                     }});
  for (int spell : {70, 71, 72, 73, 74, 75})
    cases.push_back({spell, true, ENEMY_HEX, -1, {}, [this, spell] { return At(1, 0).HasEffect(spell); }});

  std::set<int> covered;
  for (const CastCase& c : cases) {
    SCOPED_TRACE(c.spell);
    covered.insert(c.spell);
    // The timed cases add the shooter flag to the shared creature table, which Fresh does not
    // reset. It is cleared before the new stacks are put down, so one case cannot lend the flag to
    // the next.
    creatureTraits[FOOT].flags = STACK_LIVING;
    Fresh();
    if (c.prepare) c.prepare();
    if (c.creature) {
      CreatureCast(c.spell, c.hex);
    } else {
      manager->CastSpell(c.spell, c.hex, false, c.second, 0, 3);
    }
    EXPECT_TRUE(c.changed());
    if (!c.creature) { EXPECT_EQ(heroes[0].spellPoints, 100 - COST); }
  }
  // A spell added to the game without a row in the table fails here, so NUM_SPELLS and the rows
  // have to grow together.
  for (int spell = 10; spell < NUM_SPELLS; ++spell) EXPECT_TRUE(covered.count(spell)) << spell;
}

TEST_F(SpellCastTest, AResistedSpellStillCostsAndFeedsTheEnemysDrinkers) {
  Put(1, 2, DRINKER, 3, 100);
  // The aura beside the target makes the chance 80: find a seed whose resistance draw is above.
  At(1, 0).auraSources.push_back(&At(1, 2));
  // A draw of up to 80 lets the spell through, so seeds are tried until the first draw from 1 to
  // 100 is higher. This relies on resistance being the first thing the cast draws for. A new draw
  // ahead of it would break the test.
  int seed = 1;
  while (Draws(seed, 1, 1, 100)[0] <= 80) ++seed;
  SeedRandom(seed);
  heroes[1].spellPoints = 10;
  Cast(42, ENEMY_HEX);
  EXPECT_FALSE(At(1, 0).HasEffect(42)) << "resisted";
  EXPECT_EQ(heroes[0].spellPoints, 100 - COST);
  // The enemy gains a fifth of the cost, 25 / 5 = 5, which takes him from 10 to 15 although the
  // spell itself had no effect.
  EXPECT_EQ(heroes[1].spellPoints, 10 + COST / 5);
  EXPECT_TRUE(manager->heroHasCast[0]);

  // The share stops where a hero's points stop, and a hero above that keeps what he has.
  struct Case {
    int before, cost, after;
  };
  // 998 + 5 would be 1003 and stops at 999. 32760 + 20 would overflow a 16-bit value, and a hero
  // already above the limit is left as he is. A cost of 4 gives 4 / 5 = 0 in whole numbers.
  for (const Case& c : {Case{998, 25, 999}, Case{32760, 100, 32760}, Case{5, 4, 5}}) {
    heroes[1].spellPoints = static_cast<int16_t>(c.before);
    manager->DrainSpellPoints(1, c.cost);
    EXPECT_EQ(heroes[1].spellPoints, c.after) << c.before << " " << c.cost;
  }
  // Nothing for a side whose drinkers serve the other side.
  At(1, 2).ApplySpellEffect(EFFECT_CONTROL, 3, 0, nullptr);
  EXPECT_EQ(manager->CountManaDrinkers(1), 0);
  // The count is of creatures and not of stacks: the one controlled stack of three gives 3 to the
  // side that now commands it.
  EXPECT_EQ(manager->CountManaDrinkers(0), 3);
}

TEST_F(SpellCastTest, ASideThatMayNotCastPaysNothing) {
  // An id of -1 empties the book's slot. The refusal has to come before any change, so the points,
  // the target and the mark that the hero has cast are all checked.
  heroes[0].worn[SPELL_BOOK_SLOT].id = -1;
  Cast(15, ENEMY_HEX);
  EXPECT_EQ(heroes[0].spellPoints, 100);
  EXPECT_EQ(At(1, 0).count, 10);
  EXPECT_FALSE(manager->heroHasCast[0]);
}

TEST_F(SpellCastTest, TheTwoDispels) {
  // Aimed: every effect goes but poison.
  At(0, 0).ApplySpellEffect(42, 3, 0, nullptr);
  At(0, 0).ApplySpellEffect(71, 3, 0, nullptr);
  Cast(35, OWN_HEX);
  EXPECT_FALSE(At(0, 0).HasEffect(42));
  EXPECT_TRUE(At(0, 0).HasEffect(71));

  // At the third level it reaches every stack and the spells' traps and walls.
  Fresh();
  // The cast helper still passes school level 0. It is this ground that lifts the spell to its
  // third level, where it needs no target hex.
  manager->magicGround = 1;
  At(1, 0).ApplySpellEffect(27, 3, 0, nullptr);
  At(0, 0).ApplySpellEffect(42, 3, 0, nullptr);
  manager->CastQuicksandOrMines(10, 0, 1, 0);
  manager->PlaceFireWall(FREE_HEX, 0, 1, 10);
  manager->PlaceForceField(88, 0, 1);
  // The count of zero at the end proves something only if the traps were really laid, so this
  // stops the test early when they were not.
  ASSERT_GT(HexesWith(0x4), 0);
  Cast(35, -1);
  EXPECT_FALSE(At(1, 0).HasEffect(27));
  EXPECT_FALSE(At(0, 0).HasEffect(42));
  for (int flag : {0x4, 0x8, 0x10, 0x20}) EXPECT_EQ(HexesWith(flag), 0) << flag;
}

TEST_F(SpellCastTest, ATemporaryRaiseLeavesWithTheBattle) {
  SetArmySlot(0, 0, FOOT, 10);
  SetArmySlot(1, 0, FOOT, 10);
  // Every other army slot is emptied first, so PlaceArmies has one stack to place for each side.
  for (int k = 1; k < ARMY_SLOTS; ++k) SetArmySlot(0, k, -1, 0), SetArmySlot(1, k, -1, 0);
  PlaceArmies();
  // Fresh put an undead stack here that no army slot stands behind, so it is taken out before the
  // battle is ended and the armies are written back.
  At(1, 1) = CombatStack();
  At(0, 0).count = 5;
  Acting(At(0, 0));
  Cast(38, At(0, 0).hex);  // school level 0: for this battle only
  EXPECT_EQ(At(0, 0).count, 9);
  manager->EndBattle(0);
  // Nine stand at the end, but the four raised ones are taken off again, so the army gets back the
  // five that were alive before the cast.
  EXPECT_EQ(armies[0].counts[0], 5);
}

class SpellCastLineTest : public SpellCastTest {
 protected:
  void SetUp() override {
    SpellCastTest::SetUp();
    auto& texts = lines.texts;
    texts[196] = "%s casts %s on the %s.";
    texts[197] = "%s casts %s.";
    texts[552] = "The %s withers and loses %d hit points.";
    texts[553] = "The %s wither and each loses %d hit points.";
    texts[557] = "The %s can no longer see.";
    texts[566] = "The %s casts %s";
    texts[567] = "The %s cast %s";
    // This piece is appended to the two lines above it and brings both its leading space and the
    // full stop. Without a target the creature's line therefore ends with no full stop.
    texts[568] = " on the %s.";
    creatureTraits[FOOT].nameSingular = "Pikeman";
    creatureTraits[FOOT].namePlural = "Pikemen";
    creatureTraits[GHOST].nameSingular = "Ghost";
    creatureTraits[GHOST].namePlural = "Ghosts";
    spellTraits[42].name = "Curse";
    spellTraits[76].name = "Death Cloud";
    std::snprintf(heroes[0].name, sizeof heroes[0].name, "Ayla");
  }
  GeneralTextsForTest lines;
};

TEST_F(SpellCastLineTest, WhoCastWhatOnWhom) {
  CombatStack& enemy = At(1, 0);
  EXPECT_EQ(manager->FormatSpellCastLine(false, 42, &enemy), "Ayla casts Curse on the Pikemen.");
  EXPECT_EQ(manager->FormatSpellCastLine(false, 42, nullptr), "Ayla casts Curse.");
  // Spell 62 has a sentence of its own that names only the target, so neither the caster nor the
  // spell's name appears in it.
  EXPECT_EQ(manager->FormatSpellCastLine(true, 62, &enemy), "The Pikemen can no longer see.");
  EXPECT_EQ(manager->FormatSpellCastLine(true, 76, &enemy), "The Pikemen cast Death Cloud on the Pikemen.");
  // The acting stack is the caster, and its count alone chooses between "casts" and "cast" along
  // with the form of its name.
  At(0, 0).count = 1;
  EXPECT_EQ(manager->FormatSpellCastLine(true, 76, nullptr), "The Pikeman casts Death Cloud");
  // Aging halves the hit points: 10 become 5, 5 lost by each.
  enemy.ApplySpellEffect(75, 3, 0, nullptr);
  EXPECT_EQ(manager->FormatSpellCastLine(true, 75, &enemy), "The Pikemen wither and each loses 5 hit points.");
  // In this line it is the target's count that picks the singular or plural text. The loss is
  // given per creature, so it stays 5.
  enemy.count = 1;
  EXPECT_EQ(manager->FormatSpellCastLine(true, 75, &enemy), "The Pikeman withers and loses 5 hit points.");
}

TEST_F(SpellCastTest, OneSeedGivesOneBattleShownOrHidden) {
  // Fresh reseeds the generator, so both runs start from the same draws and may differ only
  // through the displayed flag. The four casts at 25 points each use up exactly the hero's 100.
  auto play = [&](bool shown) {
    Fresh();
    manager->displayed = shown ? 1 : 0;
    Put(1, 20, FOOT, 10, 100);  // the last slot a side has
    At(1, 0).auraSources.push_back(&At(1, 1));
    Cast(21, NEAR_ENEMY);
    manager->heroHasCast[0] = 0;
    manager->magicGround = 1;
    Cast(42, -1);  // every stack rolled
    Cast(10, -1);
    Cast(26, -1);
    std::vector<int> state;
    for (auto& side : manager->stacks)
      for (CombatStack& s : side) {
        state.push_back(s.count);
        state.push_back(s.damageTaken);
        state.push_back(s.effectRounds[42]);
      }
    for (const CombatHex& h : manager->hexes) state.push_back(h.flags);
    // One more draw is compared as well. If showing the battle used up an extra random number,
    // this value would differ even when every stack and hex came out alike.
    state.push_back(RandomInRange(1, 1000000));
    return state;
  };
  const std::vector<int> hidden = play(false);
  EXPECT_EQ(play(true), hidden);
  // The shown battle was played last, so this reads its stacks.
  EXPECT_LT(At(1, 20).count, 10) << "the firestorm reaches the last slot";
}

}  // namespace

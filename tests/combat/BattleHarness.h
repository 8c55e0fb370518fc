// A hidden battle for the stack rules: a combat manager with its hexes and neighbour table laid
// out, two heroes and two armies, and the creature, spell and specialty tables as each test sets
// them (put back afterwards). Sides are built from the armies with CombatStack::Place, army slot
// k on the k-th formation hex of its side.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "combat/CombatManager.h"
#include "engine/res/StartupTexts.h"
#include "world/Army.h"
#include "world/Hero.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/SpellTraits.h"

// The numbers a creature's table row gives the battle.
struct CreatureStats {
  int hitPoints = 10;
  int attack = 5;
  int defence = 5;
  int damageMin = 1;
  int damageMax = 3;
  int speed = 5;
  int shots = 0;
};

// While it lives, its lines stand in for the general text table (all "" until a test sets them).
class GeneralTextsForTest {
 public:
  GeneralTextsForTest() {
    texts.fill("");
    generalText = texts.data();
    generalTextCount = static_cast<int>(texts.size());
  }
  ~GeneralTextsForTest() {
    generalText = saved;
    generalTextCount = savedCount;
  }
  GeneralTextsForTest(const GeneralTextsForTest&) = delete;
  GeneralTextsForTest& operator=(const GeneralTextsForTest&) = delete;

  std::array<const char*, 700> texts;

 private:
  const char* const* saved = generalText;
  int savedCount = generalTextCount;
};

class BattleTest : public ::testing::Test {
 protected:
  static constexpr int SEED = 4711;
  static constexpr std::array<std::array<int, ARMY_SLOTS>, COMBAT_SIDES> FORMATION = {{
      {1, 35, 69, 86, 103, 137, 171},
      {15, 49, 83, 100, 117, 151, 185},
  }};

  void SetUp() override;
  void TearDown() override;

  // Sets a creature's row; `flags` replaces its ability bits when not -1.
  void SetCreature(int id, const CreatureStats& stats, int flags = -1);
  // Gives the side a hero (attack and defence skills as given, no skills or artifacts).
  Hero& GiveHero(int side, int attack = 0, int defence = 0);
  // Puts army slot `slot` of the side's army to `count` creatures of `id`.
  void SetArmySlot(int side, int slot, int id, int count);
  // Places both sides' armies: army slot k becomes stack k.
  void PlaceArmies();
  // One stack placed directly.
  CombatStack& Put(int side, int slot, int id, int count, int hex);
  CombatStack& At(int side, int slot) { return manager->stacks[side][slot]; }
  // Makes the stack the acting one.
  void Acting(const CombatStack& s) {
    manager->actingStackSide = s.side;
    manager->actingStackSlot = s.slot;
    manager->actingSide = s.GetControllingSide();
  }
  // Sets a spell's four per-level values.
  static void SetSpellValues(int spell, std::array<int32_t, 4> values);

  // The next `n` draws of RandomInRange(lo, hi) from the shared generator seeded with `seed`.
  static std::vector<int> Draws(int seed, int n, int lo, int hi);

  std::unique_ptr<CombatManager> manager;
  std::array<Hero, COMBAT_SIDES> heroes;
  std::array<Army, COMBAT_SIDES> armies;

 private:
  std::array<CreatureTraits, NUM_CREATURES> savedCreatures;
  std::array<SpellTraits, NUM_SPELLS> savedSpells;
  std::array<HeroSpecialty, NUM_HEROES> savedSpecialties;
};

/*
 * Gives a test a live combat manager wired to the fixture's own heroes and armies, after copying
 * the global creature, spell and specialty tables so that rows can be overwritten and later
 * restored. Heroes have to be given before stacks are placed, because placing hands over the hero
 * pointer the manager holds at that moment.
 */
#include "BattleHarness.h"

#include "engine/core/Random.h"

void BattleTest::SetUp() {
  savedCreatures = creatureTraits;
  savedSpells = spellTraits;
  savedSpecialties = heroSpecialties;
  manager = std::make_unique<CombatManager>();
  combatManager = manager.get();
  manager->LayOutHexes();
  manager->BuildNeighbourTable();
  manager->terrain = 9;  // rock: no town type's home ground
  manager->armies = {&armies[0], &armies[1]};
  SeedRandom(SEED);
}

void BattleTest::TearDown() {
  // The manager itself lives until the fixture is destroyed, so the global pointer is cleared
  // first and is not left dangling.
  combatManager = nullptr;
  creatureTraits = savedCreatures;
  spellTraits = savedSpells;
  heroSpecialties = savedSpecialties;
}

void BattleTest::SetCreature(int id, const CreatureStats& stats, int flags) {
  CreatureTraits& c = creatureTraits[id];
  c.hitPoints = stats.hitPoints;
  c.attack = stats.attack;
  c.defence = stats.defence;
  c.damageMin = stats.damageMin;
  c.damageMax = stats.damageMax;
  c.speed = stats.speed;
  c.shots = stats.shots;
  if (flags != -1) c.flags = flags;
}

Hero& BattleTest::GiveHero(int side, int attack, int defence) {
  Hero& h = heroes[side];
  h = Hero();
  h.primary = {static_cast<int8_t>(attack), static_cast<int8_t>(defence), 1, 1};
  manager->heroes[side] = &h;
  return h;
}

void BattleTest::SetArmySlot(int side, int slot, int id, int count) {
  armies[side].types[slot] = id;
  armies[side].counts[slot] = count;
}

void BattleTest::PlaceArmies() {
  for (int side = 0; side < COMBAT_SIDES; ++side) {
    int placed = 0;
    for (int k = 0; k < ARMY_SLOTS; ++k) {
      if (armies[side].types[k] < 0) continue;
      At(side, k).Place(armies[side].types[k], armies[side].counts[k], manager->heroes[side], side, k,
                        FORMATION[side][k], k);
      ++placed;
    }
    manager->stackCounts[side] = placed;
  }
}

CombatStack& BattleTest::Put(int side, int slot, int id, int count, int hex) {
  CombatStack& s = At(side, slot);
  s.Place(id, count, manager->heroes[side], side, slot, hex, -1);
  // The count reaches up to the highest slot used: a first stack put in slot 3 makes it 4.
  manager->stackCounts[side] = std::max(manager->stackCounts[side], slot + 1);
  return s;
}

void BattleTest::SetSpellValues(int spell, std::array<int32_t, 4> values) { spellTraits[spell].effect = values; }

std::vector<int> BattleTest::Draws(int seed, int n, int lo, int hi) {
  SeedRandom(seed);
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(RandomInRange(lo, hi));
  // Seeding again rewinds the generator, so the code under test draws these same numbers next.
  SeedRandom(seed);
  return out;
}

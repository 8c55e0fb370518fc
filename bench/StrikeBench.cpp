// Strikes resolved with every damage modifier in play, beside a baseline that only rolls the
// same stacks' base damage; both report strikes per second in the same run.
//
// A hidden siege battle: the attacker's hero has offence, archery, artillery and luck, the
// defender's hero armorer; the pairs below bring in jousting, hatred, opposite elementals, the
// death blow, the ballista's critical shot, a shot through the wall and over range, the moat,
// and attack, defence and ward effects on both sides.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "combat/CombatManager.h"
#include "engine/core/Random.h"
#include "world/Hero.h"
#include "world/tables/HeroTraits.h"

namespace {

struct Pair {
  int attacker, target, attackerHex, targetHex, hexesMoved;
  bool ranged;
};

// Attacker creature and hex, target creature and hex (side 1), hexes moved, ranged.
constexpr Pair PAIRS[] = {
    {10, 3, 54, 56, 6, false},       // jousting after six hexes
    {12, 54, 88, 89, 0, false},      // hatred
    {113, 112, 122, 123, 0, false},  // opposite elementals
    {67, 16, 156, 158, 0, false},    // death blow
    {119, 6, 18, 47, 0, true},       // critical shot of the ballista, through the wall, far
    {2, 6, 37, 44, 0, true},         // archers at the defender in the moat
};
constexpr int PAIR_COUNT = static_cast<int>(std::size(PAIRS));

struct Battle {
  std::unique_ptr<CombatManager> manager = std::make_unique<CombatManager>();
  std::array<Hero, COMBAT_SIDES> heroes;

  Battle() {
    combatManager = manager.get();
    manager->LayOutHexes();
    manager->BuildNeighbourTable();
    manager->siegeLevel = 3;
    manager->hasMoat = 1;
    for (int hex : CombatManager::WALL_LINE) manager->hexes[hex].flags |= HEX_BLOCKED;
    for (int id = 0; id < NUM_CREATURES; ++id) {
      CreatureTraits& c = creatureTraits[id];
      c.hitPoints = 25;
      c.attack = 8 + id % 7;
      c.defence = 6 + id % 5;
      c.damageMin = 2;
      c.damageMax = 7;
      c.speed = 6;
      c.shots = 20;
    }
    for (int spell : {EFFECT_MELEE_WARD, EFFECT_MISSILE_WARD}) spellTraits[spell].effect = {70, 70, 60, 50};
    for (int spell : {EFFECT_MELEE_ATTACK, EFFECT_RANGED_ATTACK, EFFECT_DEFENCE_BONUS}) spellTraits[spell].effect = {3, 3, 6, 6};

    Hero& attacker = heroes[0];
    attacker.primary = {12, 4, 1, 1};
    for (int skill : {SKILL_OFFENSE, SKILL_ARCHERY, SKILL_ARTILLERY, SKILL_LUCK}) attacker.skillLevel[skill] = 2;
    Hero& defender = heroes[1];
    defender.primary = {3, 9, 1, 1};
    defender.skillLevel[SKILL_ARMORER] = 3;
    manager->heroes = {&heroes[0], &heroes[1]};

    for (int k = 0; k < PAIR_COUNT; ++k) {
      const Pair& p = PAIRS[k];
      CombatStack& a = manager->stacks[0][k];
      CombatStack& t = manager->stacks[1][k];
      a.Place(p.attacker, 40, &heroes[0], 0, k, p.attackerHex, k);
      t.Place(p.target, 60, &heroes[1], 1, k, p.targetHex, k);
      a.luck = 3;
      a.ApplySpellEffect(p.ranged ? EFFECT_RANGED_ATTACK : EFFECT_MELEE_ATTACK, 50, 2, &heroes[0]);
      t.ApplySpellEffect(EFFECT_DEFENCE_BONUS, 50, 2, &heroes[1]);
      t.ApplySpellEffect(p.ranged ? EFFECT_MISSILE_WARD : EFFECT_MELEE_WARD, 50, 1, &heroes[1]);
    }
    SeedRandom(1234);
  }
  ~Battle() { combatManager = nullptr; }
};

void BM_Strike(benchmark::State& state) {
  Battle battle;
  int k = 0;
  for (auto _ : state) {
    const Pair& p = PAIRS[k];
    CombatStack& a = battle.manager->stacks[0][k];
    CombatStack& t = battle.manager->stacks[1][k];
    a.RollLuckyStrike();
    int returned = 0;
    const int damage = a.ComputeDamage(&t, a.RollDamage(false), p.ranged, false, p.hexesMoved, &returned);
    a.luckyStrike = 0;
    benchmark::DoNotOptimize(t.TakeDamage(damage));
    benchmark::DoNotOptimize(returned);
    t.count = 60;  // the same target for every strike
    t.damageTaken = 0;
    k = (k + 1) % PAIR_COUNT;
  }
  state.counters["strikes/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BaseRoll(benchmark::State& state) {
  Battle battle;
  int k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(battle.manager->stacks[0][k].RollDamage(false));
    k = (k + 1) % PAIR_COUNT;
  }
  state.counters["strikes/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_BaseRoll);
BENCHMARK(BM_Strike);

}  // namespace

// The battle simulation on a spread of armies (1 to 7 stacks a side, with and without heroes,
// the heroes with spell books and a damage, a chain, a mass damage, an effect and a raising
// spell), beside a baseline of the same armies' three exchange rounds without the look-ahead or
// spells; both report battles per second in the same run.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "ai/BattleSim.h"
#include "engine/core/Random.h"
#include "world/Army.h"
#include "world/Hero.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/SpellTraits.h"

namespace {

struct Matchup {
  Army a, b;
  bool heroes;
};

struct Setup {
  std::array<Hero, 2> heroes;
  std::vector<Matchup> matchups;

  Setup() {
    for (int id = 0; id < NUM_CREATURES; ++id) {
      CreatureTraits& c = creatureTraits[id];
      c.hitPoints = 10 + id % 40;
      c.speed = 3 + id % 8;
      c.fightValue = static_cast<int16_t>(50 + 13 * (id % 30));
      c.aiValue = static_cast<int16_t>(40 + 11 * (id % 30));
      c.flags = id % 5 == 0 ? CREATURE_RANGED : 0;
    }
    for (int spell : {15, 19, 24, 38, 43}) {
      SpellTraits& t = spellTraits[spell];
      t.cost = {5, 5, 4, 4};
      t.effect = {10, 10, 20, 30};
      t.power = 10;
      t.aiValue = {30, 40, 50, 60};
    }
    for (Hero& h : heroes) {
      h.primary = {5, 4, 3, 3};
      h.worn[17] = Artifact{0, -1};
      h.spellPoints = 30;
      for (int spell : {15, 19, 24, 38, 43}) h.inBook[spell] = 1;
    }
    SeedRandom(11);
    for (int stacks = 1; stacks <= 7; ++stacks)
      for (int withHeroes = 0; withHeroes < 2; ++withHeroes) {
        Matchup m;
        m.heroes = withHeroes != 0;
        for (int s = 0; s < stacks; ++s) {
          m.a.AddCreatures(RandomInRange(0, 99), RandomInRange(5, 60), s);
          m.b.AddCreatures(RandomInRange(0, 99), RandomInRange(5, 60), s);
        }
        matchups.push_back(m);
      }
  }
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

// Runs `fight` on fresh sides of every matchup; battles per second.
template <typename Fight>
void RunMatchups(benchmark::State& state, Fight fight) {
  Setup& s = Shared();
  for (auto _ : state) {
    for (const Matchup& m : s.matchups) {
      Army a = m.a, b = m.b;
      Hero* ha = m.heroes ? &s.heroes[0] : nullptr;
      Hero* hb = m.heroes ? &s.heroes[1] : nullptr;
      BattleSimSide sa(ha, a, 1.0, hb, nullptr, nullptr), sb(hb, b, 1.0, ha, nullptr, nullptr);
      fight(sa, sb);
      benchmark::DoNotOptimize(sa.totalStrength);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(s.matchups.size()));
}

void BM_SimulateBattle(benchmark::State& state) {
  RunMatchups(state, [](BattleSimSide& a, BattleSimSide& b) { a.Fight(b); });
}
BENCHMARK(BM_SimulateBattle);

// The same sides, three plain exchange rounds and the final resolution.
void BM_ExchangeRoundsOnly(benchmark::State& state) {
  RunMatchups(state, [](BattleSimSide& a, BattleSimSide& b) {
    for (int r = 1; r <= 3 && a.totalStrength > 0 && b.totalStrength > 0; ++r) {
      int32_t da = a.GetRoundDamage(4, true), db = b.GetRoundDamage(4, true);
      a.TakeDamage(db, 0);
      b.TakeDamage(da, 0);
    }
    a.FinishBattle(b);
  });
}
BENCHMARK(BM_ExchangeRoundsOnly);

}  // namespace

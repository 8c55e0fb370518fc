// A computer player's turn start (its economic plan with the threat walkers' route searches)
// and the danger map of each of its heroes, for every computer player of the demo map; beside
// them, in the same run, one whole route search from a hero of the same player.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "DemoFolder.h"
#include "adventure/actions/PathFinder.h"
#include "ai/AdventureAI.h"
#include "ai/PlayerPlan.h"
#include "world/DemoGame.h"
#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/MoveCost.h"

namespace {

struct BenchGame {
  std::unique_ptr<Game> game;
  std::unique_ptr<AdventureAI> ai;
  std::unique_ptr<PathFinder> finder;
  std::vector<int> computers;  // computer players with a hero
};

BenchGame& Demo() {
  static BenchGame b;
  if (!b.game) {
    Folder();
    b.game = std::make_unique<Game>();
    std::string error;
    if (!StartDemoGame(*b.game, 1, &error)) std::fprintf(stderr, "demo: %s\n", error.c_str());
    b.ai = std::make_unique<AdventureAI>();
    b.finder = std::make_unique<PathFinder>();
    for (int p = 0; p < MAX_PLAYERS; ++p)
      if (!b.game->players[p].IsHuman() && !b.game->playerDefeated[p] && !AiHeroesOf(p).empty()) b.computers.push_back(p);
  }
  game = b.game.get();
  pathFinder = b.finder.get();
  pathFinder->AllocateGrids();
  return b;
}

void Finish() {
  pathFinder = nullptr;
  game = nullptr;
}

// Every computer player's turn start and the danger map of each of its heroes.
void BM_ComputerTurnStart(benchmark::State& state) {
  BenchGame& b = Demo();
  if (b.computers.empty()) {
    state.SkipWithError("no computer player with a hero");
    return Finish();
  }
  std::vector<int32_t> danger;
  for (auto _ : state)
    for (int p : b.computers) {
      currentPlayerIndex = p;
      aiPlayerPlans[p].player = static_cast<int16_t>(p);
      aiPlayerPlans[p].StartTurn();
      for (Hero* h : AiHeroesOf(p)) {
        danger.assign(0, 0);
        AdventureAI::FillDangerMap(*h, danger);
      }
    }
  state.counters["players"] = static_cast<double>(b.computers.size());
  Finish();
}
BENCHMARK(BM_ComputerTurnStart)->Unit(benchmark::kMillisecond);

// One whole route search from the first hero of the first of those players.
void BM_OneRouteSearchOfTheSamePlayer(benchmark::State& state) {
  BenchGame& b = Demo();
  if (b.computers.empty()) {
    state.SkipWithError("no computer player with a hero");
    return Finish();
  }
  Hero& hero = *AiHeroesOf(b.computers.front()).front();
  for (auto _ : state)
    pathFinder->SearchFromHero(hero, mappoint::Pack(hero.placement.x, hero.placement.y, hero.placement.level),
                               NO_TARGET, WHOLE_ROUTE, (hero.heroFlags & HERO_ABOARD) != 0, 3, hero.movementLeft, false);
  Finish();
}
BENCHMARK(BM_OneRouteSearchOfTheSamePlayer)->Unit(benchmark::kMillisecond);

}  // namespace

// A computer player's turn start (its economic plan with the threat walkers' route searches)
// and the danger map of each of its heroes, for every computer player of the demo map; beside
// them, in the same run, one whole route search from a hero of the same player. Then whole
// computer turns on the demo map with every player a computer ("Blackout Computer" on, a fixed
// seed): the heroes' goal searches and walks, the town phases and the ends of turn, beside one
// whole route search from each computer hero of that game. A turn is meant to take under 50 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "DemoFolder.h"
#include "adventure/actions/PathFinder.h"
#include "ai/AdventureAI.h"
#include "adventure/screen/AdvManager.h"
#include "ai/PlayerPlan.h"
#include "engine/core/Settings.h"
#include "world/ComputerPlayer.h"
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

// The demo map with every player a computer, its own adventure screen (without a window, so
// that the heroes walk) and the computer players installed.
struct TurnGame {
  std::unique_ptr<Game> game;
  std::unique_ptr<AdventureAI> ai;
  std::unique_ptr<PathFinder> finder;
  std::unique_ptr<AdvManager> adv;
};

TurnGame& AllComputers() {
  static TurnGame t;
  if (!t.game) {
    Folder();
    t.game = std::make_unique<Game>();
    std::string error;
    if (!StartDemoGame(*t.game, 4711, &error)) std::fprintf(stderr, "demo: %s\n", error.c_str());
    for (Player& p : t.game->players) p.isHuman = p.isLocal = 0;
    t.ai = std::make_unique<AdventureAI>();
    t.finder = std::make_unique<PathFinder>();
    t.adv = std::make_unique<AdvManager>();
  }
  game = t.game.get();
  pathFinder = t.finder.get();
  pathFinder->AllocateGrids();
  advManager = t.adv.get();
  computerPlayer = t.ai.get();
  settings.blackoutComputer = 1;
  return t;
}

void FinishTurns() {
  computerPlayer = nullptr;
  advManager = nullptr;
  Finish();
}

// One computer player's whole turn and its end, turn after turn (each iteration the next
// player); the ends of turn are not timed.
void BM_ComputerTurn(benchmark::State& state) {
  TurnGame& t = AllComputers();
  const int firstDay = t.game->DayNumber();
  for (auto _ : state) {
    const int player = currentPlayerIndex;
    currentPlayer = &t.game->players[static_cast<size_t>(player)];
    AdventureAI::PlayTurn(player);
    state.PauseTiming();
    t.game->EndTurn();
    state.ResumeTiming();
  }
  state.counters["days"] = static_cast<double>(t.game->DayNumber() - firstDay);
  FinishTurns();
}
BENCHMARK(BM_ComputerTurn)->Unit(benchmark::kMillisecond)->Iterations(48);

// One whole route search from each hero of the computer players of the same game, as the turn
// left them.
void BM_RouteSearchFromEachComputerHero(benchmark::State& state) {
  AllComputers();
  std::vector<Hero*> heroes;
  for (int p = 0; p < MAX_PLAYERS; ++p)
    for (Hero* h : AiHeroesOf(p)) heroes.push_back(h);
  for (auto _ : state)
    for (Hero* h : heroes)
      pathFinder->SearchFromHero(*h, mappoint::Pack(h->placement.x, h->placement.y, h->placement.level), NO_TARGET,
                                 WHOLE_ROUTE, (h->heroFlags & HERO_ABOARD) != 0, SEARCH_MODE_FULL, h->movementLeft, false);
  state.counters["heroes"] = static_cast<double>(heroes.size());
  FinishTurns();
}
BENCHMARK(BM_RouteSearchFromEachComputerHero)->Unit(benchmark::kMillisecond);

}  // namespace

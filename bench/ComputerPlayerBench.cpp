// A computer player's turn start (its economic plan with the threat walkers' route searches)
// and the danger map of each of its heroes, for every computer player of the demo map; beside
// them, in the same run, one whole route search from a hero of the same player. Then whole
// computer turns on the demo map with every player a computer ("Blackout Computer" on, a fixed
// seed): the heroes' goal searches and walks, the town phases and the ends of turn, beside one
// whole route search from each computer hero of that game. A turn is meant to take under 50 ms.
//
// Whole days on the 144 x 144 contest maps with 3, 5 and 7 computer players (ContestMaps.h):
// every player's turn and the end of the day, in CPU time per day; after the table the program
// prints the day of 7 players as a multiple of the day of 3 (the aim: at most 2.5, a day of 7
// under 60 ms).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ContestMaps.h"
#include "DemoFolder.h"
#include "RatioReporter.h"
#include "adventure/actions/PathFinder.h"
#include "ai/AdventureAI.h"
#include "adventure/screen/AdvManager.h"
#include "ai/PlayerPlan.h"
#include "engine/core/BinaryReader.h"
#include "engine/core/Checksum.h"
#include "engine/core/Settings.h"
#include "world/ComputerPlayer.h"
#include "world/DemoGame.h"
#include "world/Game.h"
#include "world/GameOver.h"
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

// The game as the turns left it, as a number: the same before and after a change that should
// only make the computers faster shows they decided the same.
void LabelWithSavedGameCrc(benchmark::State& state, Game& g) {
  BinaryWriter w;
  std::string error;
  g.WriteSavedGame(w, &error);
  const std::vector<uint8_t> saved = w.Take();
  char label[40];
  std::snprintf(label, sizeof label, "saved game crc %08x", Crc32OfBuffer(saved.data(), saved.size()));
  state.SetLabel(label);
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
  LabelWithSavedGameCrc(state, *t.game);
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

// A contest map with every player a computer, as the turns above.
struct ContestGame {
  std::unique_ptr<Game> game;
  std::unique_ptr<AdventureAI> ai;
  std::unique_ptr<PathFinder> finder;
  std::unique_ptr<AdvManager> adv;
};

ContestGame& Contest(int players) {
  static std::map<int, ContestGame> games;
  ContestGame& c = games[players];
  if (!c.game) {
    Folder();
    const std::string map = WriteContestMap(players);
    c.game = std::make_unique<Game>();
    std::string error;
    if (!StartMapGame(*c.game, map, 4711, &error)) std::fprintf(stderr, "%s: %s\n", map.c_str(), error.c_str());
    gameOver = false;  // the game of another benchmark may have ended
    for (Player& p : c.game->players) p.isHuman = p.isLocal = 0;
    c.ai = std::make_unique<AdventureAI>();
    c.finder = std::make_unique<PathFinder>();
    c.adv = std::make_unique<AdvManager>();
  }
  game = c.game.get();
  pathFinder = c.finder.get();
  pathFinder->AllocateGrids();
  advManager = c.adv.get();
  computerPlayer = c.ai.get();
  settings.blackoutComputer = 1;
  return c;
}

// One whole day of every computer player, day after day.
void BM_ComputerDay(benchmark::State& state) {
  ContestGame& c = Contest(static_cast<int>(state.range(0)));
  int64_t turns = 0;
  for (auto _ : state) {
    const int day = c.game->DayNumber();
    for (int guard = 0; guard < 16 && c.game->DayNumber() == day && !gameOver; ++guard) {
      const int player = currentPlayerIndex;
      currentPlayer = &c.game->players[static_cast<size_t>(player)];
      AdventureAI::PlayTurn(player);
      c.game->EndTurn();
      ++turns;
    }
  }
  state.counters["players"] = static_cast<double>(state.range(0));
  state.counters["turns"] = static_cast<double>(turns);
  LabelWithSavedGameCrc(state, *c.game);
  FinishTurns();
}
BENCHMARK(BM_ComputerDay)->Arg(3)->Arg(5)->Arg(7)->Iterations(14)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& t = reporter.times;
  if (t.count("BM_ComputerDay/3") && t.count("BM_ComputerDay/7") && t["BM_ComputerDay/3"] > 0)
    std::printf("\nA day of 7 computer players: %.2f times a day of 3 (aim: at most 2.5)\n",
                t["BM_ComputerDay/7"] / t["BM_ComputerDay/3"]);
  if (t.count("BM_ComputerDay/3") && t.count("BM_OneRouteSearchOfTheSamePlayer") && t["BM_OneRouteSearchOfTheSamePlayer"] > 0)
    std::printf("A day of 3 computer players: %.1f whole route searches of the demo map\n",
                t["BM_ComputerDay/3"] / t["BM_OneRouteSearchOfTheSamePlayer"]);
  benchmark::Shutdown();
  return 0;
}

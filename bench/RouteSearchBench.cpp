// The route search from a hero to every reachable cell of the demo map and of the open 144 x 144
// plain: the whole search, and the route to each cell it reached. Beside it, a plain Dijkstra
// over the same cells and step costs (no layers, days, boats or guards), so that the nodes
// settled per second of the two stand side by side in the same run, printed as ratios.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "DemoFolder.h"
#include "RatioReporter.h"
#include "adventure/actions/PathFinder.h"
#include "world/DemoGame.h"
#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/MoveCost.h"

namespace {

const char* const MAPS[] = {"y7demo.y7m", "t-open.y7m"};

// The started game of a map, whole map explored by player 0, and player 0's first hero.
struct BenchGame {
  std::unique_ptr<Game> game;
  Hero* hero = nullptr;
};

BenchGame& GameOf(int map) {
  static std::map<int, BenchGame> games;
  BenchGame& b = games[map];
  if (!b.game) {
    Folder();
    b.game = std::make_unique<Game>();
    std::string error;
    if (!StartMapGame(*b.game, MAPS[map], 1, &error)) std::fprintf(stderr, "%s: %s\n", MAPS[map], error.c_str());
    b.game->RevealWholeMap(0);
    const Player& p = b.game->players[0];
    if (p.heroCount > 0) b.hero = &b.game->heroes[static_cast<size_t>(p.heroIds[0])];
  }
  game = b.game.get();
  return b;
}

// The map's hero, or null after marking the benchmark skipped.
Hero* HeroOf(benchmark::State& state) {
  Hero* hero = GameOf(static_cast<int>(state.range(0))).hero;
  if (!hero) state.SkipWithError("no hero");
  state.SetLabel(MAPS[state.range(0)]);
  return hero;
}

// The screen's whole search from the hero.
void SearchEverything(PathFinder& pf, Hero& hero) {
  pf.SearchFromHero(hero, mappoint::Pack(hero.placement.x, hero.placement.y, hero.placement.level), NO_TARGET,
                    WHOLE_ROUTE, (hero.heroFlags & HERO_ABOARD) != 0, SEARCH_MODE_SCREEN, hero.movementLeft, false);
}

// The whole search from the hero: every reachable cell settled.
void BM_RouteSearch(benchmark::State& state) {
  Hero* hero = HeroOf(state);
  if (!hero) return;
  PathFinder pf;
  int64_t settled = 0;
  for (auto _ : state) {
    SearchEverything(pf, *hero);
    settled += pf.settledCount;
  }
  state.counters["settled/s"] = benchmark::Counter(static_cast<double>(settled), benchmark::Counter::kIsRate);
  state.counters["cells"] = static_cast<double>(pf.reachedStoppable.size());
  game = nullptr;
}
BENCHMARK(BM_RouteSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The route to every cell the search reached, read back from the grid.
void BM_RoutesToEveryCell(benchmark::State& state) {
  Hero* found = HeroOf(state);
  if (!found) return;
  Hero& hero = *found;
  PathFinder pf;
  SearchEverything(pf, hero);
  std::vector<const PathNode*> reached = pf.reachedStoppable;
  int64_t routes = 0, steps = 0;
  for (auto _ : state)
    for (const PathNode* n : reached) {
      hero.destX = mappoint::X(n->position);
      hero.destY = mappoint::Y(n->position);
      hero.destLevel = static_cast<int16_t>(mappoint::Level(n->position));
      int length = pf.BuildHeroRoute(hero, WHOLE_ROUTE);
      routes += length > 0;
      steps += length;
    }
  hero.destX = hero.destY = -1;
  state.counters["routes/s"] = benchmark::Counter(static_cast<double>(routes), benchmark::Counter::kIsRate);
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
  game = nullptr;
}
BENCHMARK(BM_RoutesToEveryCell)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Dijkstra over the cells of the hero's level that a walker may stand on (explored, not
// blocked, not water), eight neighbours, each step at GetMoveCost with the hero's levels; or,
// `pricedOnce`, at the prices of leaving each cell worked out once for its eight steps, as the
// route search does (GetMoveCost works them out for each step).
void PlainDijkstra(benchmark::State& state, bool pricedOnce) {
  const Hero* found = HeroOf(state);
  if (!found) return;
  const Hero& hero = *found;
  const GameMap& map = game->map;
  const int size = map.size, level = hero.placement.level;
  HeroMoveLevels levels = GetHeroMoveLevels(hero);
  int native = hero.army.GetNativeTerrain();
  auto open = [&](int x, int y) {
    const MapCell& c = map.Cell(x, y, level);
    return (map.visibility[static_cast<size_t>(map.CellIndex(x, y, level))] & 1) && !(c.flags & CELL_BLOCKED) &&
           c.terrain != TERRAIN_WATER && c.terrain != TERRAIN_ROCK;
  };
  std::vector<int32_t> distance(static_cast<size_t>(size) * size);
  std::vector<uint8_t> done(distance.size());
  using Entry = std::pair<int32_t, int32_t>;  // cost, cell
  int64_t settled = 0;
  for (auto _ : state) {
    std::fill(distance.begin(), distance.end(), INT32_MAX);
    std::fill(done.begin(), done.end(), 0);
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    int startCell = hero.placement.y * size + hero.placement.x;
    distance[static_cast<size_t>(startCell)] = 0;
    queue.push({0, startCell});
    while (!queue.empty()) {
      auto [cost, cell] = queue.top();
      queue.pop();
      if (done[static_cast<size_t>(cell)]) continue;
      done[static_cast<size_t>(cell)] = 1;
      ++settled;
      int x = cell % size, y = cell / size;
      const MapCell& from = map.Cell(x, y, level);
      const LeaveCost leave = pricedOnce ? GetLeaveCost(from, levels.pathfinding, native) : LeaveCost{};
      for (int d = 0; d < 8; ++d) {
        int nx = x + DirectionOffsets[static_cast<size_t>(d)][0], ny = y + DirectionOffsets[static_cast<size_t>(d)][1];
        if (nx < 0 || ny < 0 || nx >= size || ny >= size || !open(nx, ny)) continue;
        const int road = map.Cell(nx, ny, level).road;
        int step = pricedOnce ? leave.Step(d, 1000000, road, levels.fly, levels.waterWalk)
                              : GetMoveCost(from, d, 1000000, levels.pathfinding, road, levels.fly, levels.waterWalk,
                                            native);
        int next = ny * size + nx;
        if (cost + step < distance[static_cast<size_t>(next)]) {
          distance[static_cast<size_t>(next)] = cost + step;
          queue.push({cost + step, next});
        }
      }
    }
    benchmark::DoNotOptimize(distance.data());
  }
  state.counters["settled/s"] = benchmark::Counter(static_cast<double>(settled), benchmark::Counter::kIsRate);
  game = nullptr;
}
void BM_PlainDijkstra(benchmark::State& state) { PlainDijkstra(state, false); }
BENCHMARK(BM_PlainDijkstra)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
void BM_PlainDijkstraPricedOnce(benchmark::State& state) { PlainDijkstra(state, true); }
BENCHMARK(BM_PlainDijkstraPricedOnce)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Both settle the same cells: the ratio of the times is the ratio of the cells settled a second.
  auto& t = reporter.times;
  for (int map = 0; map < 2; ++map) {
    const auto time = [&](const char* name) {
      const auto found = t.find(std::string(name).append("/").append(std::to_string(map)));
      return found != t.end() ? found->second : 0.0;
    };
    if (time("BM_RouteSearch") <= 0) continue;
    for (const char* plain : {"BM_PlainDijkstra", "BM_PlainDijkstraPricedOnce"})
      if (time(plain) > 0)
        std::printf("%s: the route search settles %.2f times the cells a second of %s (aim: at least 1)\n", MAPS[map],
                    time(plain) / time("BM_RouteSearch"), plain);
  }
  benchmark::Shutdown();
  return 0;
}

// The route search from a hero to every reachable cell of the demo map and of the open 144 x 144
// plain: the whole search, and the route to each cell it reached. Beside it, a plain Dijkstra
// over the same cells and step costs (no layers, days, boats or guards), so that the nodes
// settled per second of the two stand side by side in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "DemoFolder.h"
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

uint32_t PositionOf(const Hero& h) { return mappoint::Pack(h.placement.x, h.placement.y, h.placement.level); }

// The whole search from the hero: every reachable cell settled.
void BM_RouteSearch(benchmark::State& state) {
  BenchGame& b = GameOf(static_cast<int>(state.range(0)));
  if (!b.hero) {
    state.SkipWithError("no hero");
    return;
  }
  Hero& hero = *b.hero;
  PathFinder pf;
  int64_t settled = 0;
  for (auto _ : state) {
    pf.SearchFromHero(hero, PositionOf(hero), NO_TARGET, WHOLE_ROUTE, (hero.heroFlags & HERO_ABOARD) != 0,
                      SEARCH_MODE_SCREEN, hero.movementLeft, false);
    settled += pf.settledCount;
  }
  state.counters["settled/s"] = benchmark::Counter(static_cast<double>(settled), benchmark::Counter::kIsRate);
  state.counters["cells"] = static_cast<double>(pf.reachedStoppable.size());
  state.SetLabel(MAPS[state.range(0)]);
  game = nullptr;
}
BENCHMARK(BM_RouteSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The route to every cell the search reached, read back from the grid.
void BM_RoutesToEveryCell(benchmark::State& state) {
  BenchGame& b = GameOf(static_cast<int>(state.range(0)));
  if (!b.hero) {
    state.SkipWithError("no hero");
    return;
  }
  Hero& hero = *b.hero;
  PathFinder pf;
  pf.SearchFromHero(hero, PositionOf(hero), NO_TARGET, WHOLE_ROUTE, (hero.heroFlags & HERO_ABOARD) != 0,
                    SEARCH_MODE_SCREEN, hero.movementLeft, false);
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
  state.SetLabel(MAPS[state.range(0)]);
  game = nullptr;
}
BENCHMARK(BM_RoutesToEveryCell)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Dijkstra over the cells of the hero's level that a walker may stand on (explored, not
// blocked, not water), eight neighbours, each step at GetMoveCost with the hero's levels.
void BM_PlainDijkstra(benchmark::State& state) {
  BenchGame& b = GameOf(static_cast<int>(state.range(0)));
  if (!b.hero) {
    state.SkipWithError("no hero");
    return;
  }
  const Hero& hero = *b.hero;
  const GameMap& map = b.game->map;
  const int size = map.size, level = hero.placement.level;
  HeroMoveLevels levels = GetHeroMoveLevels(hero);
  int native = hero.army.GetNativeTerrain();
  auto open = [&](int x, int y) {
    const MapCell& c = map.Cell(x, y, level);
    return (b.game->map.visibility[static_cast<size_t>(map.CellIndex(x, y, level))] & 1) && !(c.flags & CELL_BLOCKED) &&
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
      for (int d = 0; d < 8; ++d) {
        int nx = x + DirectionOffsets[static_cast<size_t>(d)][0], ny = y + DirectionOffsets[static_cast<size_t>(d)][1];
        if (nx < 0 || ny < 0 || nx >= size || ny >= size || !open(nx, ny)) continue;
        int step = GetMoveCost(from, d, 1000000, levels.pathfinding, map.Cell(nx, ny, level).road, levels.fly,
                               levels.waterWalk, native);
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
  state.SetLabel(MAPS[state.range(0)]);
  game = nullptr;
}
BENCHMARK(BM_PlainDijkstra)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

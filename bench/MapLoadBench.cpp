// Loads the demo map and starts a new game from it, beside reading and inflating the same
// file's bytes, so that the time of the map reader and of the game start stands next to the
// time the file itself takes. The folder holds the generated map-object sprites and masks.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "DemoFolder.h"
#include "world/DemoGame.h"
#include "world/DemoMap.h"
#include "world/Game.h"
#include "world/MapFile.h"

namespace {

void BM_InflateDemoMap(benchmark::State& state) {
  Folder();
  const std::string path = MapFilePath(DEMO_MAP_NAME);
  std::vector<uint8_t> bytes;
  std::string error;
  for (auto _ : state) {
    InflateGzipFile(path, bytes, error);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_InflateDemoMap);

void BM_LoadDemoMap(benchmark::State& state) {
  Folder();
  auto g = std::make_unique<Game>();
  game = g.get();
  std::string error;
  for (auto _ : state)
    if (g->LoadMapFile(DEMO_MAP_NAME, &error) != 0) state.SkipWithError(error.c_str());
  game = nullptr;
}
BENCHMARK(BM_LoadDemoMap);

void BM_StartDemoGame(benchmark::State& state) {
  Folder();
  std::string error;
  for (auto _ : state) {
    auto g = std::make_unique<Game>();
    if (!StartDemoGame(*g, 1, &error)) state.SkipWithError(error.c_str());
    state.PauseTiming();
    game = nullptr;
    g.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartDemoGame);

}  // namespace

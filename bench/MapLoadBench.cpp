// Loads the demo map and starts a new game from it, beside reading and inflating the same
// file's bytes, so that the time of the map reader and of the game start stands next to the
// time the file itself takes. The folder holds the generated map-object sprites and masks.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GameMaps.h"
#include "LodWriter.h"
#include "TempDir.h"
#include "world/WorldTablesFixture.h"
#include "engine/Random.h"
#include "engine/ResourceManager.h"
#include "platform/Paths.h"
#include "world/DemoMap.h"
#include "world/Game.h"
#include "world/MapFile.h"
#include "world/ScenarioSetup.h"

namespace {

struct DemoFolder {
  TempDir dir;

  DemoFolder() {
    platform::MakeDirectories(dir.path() + "/DATA");
    platform::MakeDirectories(dir.path() + "/MAPS");
    std::vector<LodWriterEntry> entries;
    for (auto& [name, bytes] : datagen::MakeMapObjectEntries()) entries.push_back({name, bytes, 0, true});
    std::vector<uint8_t> archive, empty;
    std::string error;
    BuildLodArchive(std::move(entries), archive, error);
    BuildLodArchive({}, empty, error);
    platform::WriteFileAtomically(dir.path() + "/DATA/y7sprite.lod", archive.data(), archive.size());
    platform::WriteFileAtomically(dir.path() + "/DATA/y7bitmap.lod", empty.data(), empty.size());
    auto maps = datagen::MakeGameMaps();
    const auto& demo = maps.at(DEMO_MAP_NAME);
    platform::WriteFileAtomically(dir.path() + "/MAPS/" + DEMO_MAP_NAME, demo.data(), demo.size());
    platform::SetGameDirectory(dir.path());
    ResourceManager::SetDataPath(".\\DATA\\");
    ResourceManager::OpenArchives(true, true);
    if (!LoadGeneratedWorldTables()) std::fprintf(stderr, "world tables did not load\n");
  }
};

DemoFolder& Folder() {
  static DemoFolder folder;
  return folder;
}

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
    state.PauseTiming();
    auto g = std::make_unique<Game>();
    game = g.get();
    for (int id = 0; id < MAX_HEROES; ++id) g->heroes[id].InitFromTraits(id);
    g->day = g->week = g->month = 1;
    std::snprintf(g->setup.mapFileName.data(), g->setup.mapFileName.size(), "%s", DEMO_MAP_NAME);
    g->ApplyScenarioHeader(nullptr);
    g->players[0].isHuman = g->players[0].isLocal = 1;
    SetInitialCurrentPlayer(*g);
    SeedRandom(1);
    state.ResumeTiming();
    if (!g->StartNewGame(DEMO_MAP_NAME, nullptr, &error)) state.SkipWithError(error.c_str());
    state.PauseTiming();
    game = nullptr;
    g.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartDemoGame);

}  // namespace

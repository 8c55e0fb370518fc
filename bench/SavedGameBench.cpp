// Saving and loading a started game, each beside plain gzip of the same bytes in the same
// run, so the time the sections and their checks add to the compression stands out. The game
// is a new game on the generated demo map, as the main menu's demo starts it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "DemoFolder.h"
#include "engine/core/BinaryReader.h"
#include "engine/core/GzipBuffer.h"
#include "world/DemoGame.h"
#include "world/Game.h"

namespace {

struct StartedGame {
  std::unique_ptr<Game> game = std::make_unique<Game>();
  std::vector<uint8_t> inflated;   // the saved game's bytes
  std::vector<uint8_t> packed;     // the same, compressed

  StartedGame() {
    Folder();
    std::string error;
    if (!StartDemoGame(*game, 1, &error)) std::fprintf(stderr, "the demo game did not start: %s\n", error.c_str());
    BinaryWriter w;
    if (game->WriteSavedGame(w, &error) != 0) std::fprintf(stderr, "the demo game did not save: %s\n", error.c_str());
    inflated = w.Take();
    GzipCompress(inflated, SAVE_COMPRESSION_LEVEL, packed);
  }
};

StartedGame& Started() {
  static StartedGame started;
  return started;
}

void BM_SaveGame(benchmark::State& state) {
  StartedGame& s = Started();
  for (auto _ : state) {
    BinaryWriter w;
    s.game->WriteSavedGame(w);
    std::vector<uint8_t> packed;
    GzipCompress(w.Data(), SAVE_COMPRESSION_LEVEL, packed);
    benchmark::DoNotOptimize(packed.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.inflated.size()));
}

void BM_GzipOfTheSameBytes(benchmark::State& state) {
  StartedGame& s = Started();
  for (auto _ : state) {
    std::vector<uint8_t> packed;
    GzipCompress(s.inflated, SAVE_COMPRESSION_LEVEL, packed);
    benchmark::DoNotOptimize(packed.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.inflated.size()));
}

void BM_LoadGame(benchmark::State& state) {
  StartedGame& s = Started();
  Game target;
  target.players[0].isHuman = target.players[0].isLocal = 1;
  for (auto _ : state) {
    std::vector<uint8_t> bytes;
    std::string error;
    GzipInflate(s.packed, MAX_SAVED_GAME_BYTES, bytes, error);
    if (!target.LoadGameFromBytes(bytes, &error)) state.SkipWithError(error.c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.inflated.size()));
}

void BM_GunzipOfTheSameBytes(benchmark::State& state) {
  StartedGame& s = Started();
  for (auto _ : state) {
    std::vector<uint8_t> bytes;
    std::string error;
    GzipInflate(s.packed, MAX_SAVED_GAME_BYTES, bytes, error);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.inflated.size()));
}

}  // namespace

BENCHMARK(BM_SaveGame);
BENCHMARK(BM_GzipOfTheSameBytes);
BENCHMARK(BM_LoadGame);
BENCHMARK(BM_GunzipOfTheSameBytes);

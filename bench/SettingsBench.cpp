// Reads settings files of growing length, each line a value of its own name: the time per line
// stays flat as the file grows (the names are looked up, not searched), up to the largest file
// the game reads.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "TempDir.h"
#include "platform/SettingsStore.h"

namespace {

void BM_ReadSettingsFile(benchmark::State& state) {
  TempDir dir;
  const std::string path = dir.path() + "/tarnholt.ini";
  {
    std::ofstream out(path, std::ios::binary);
    for (int64_t i = 0; i < state.range(0); ++i) out << "Value " << i << "=" << i << "\n";
  }
  for (auto _ : state) {
    platform::SettingsStore store(path);
    benchmark::DoNotOptimize(store.Open());
    int32_t v = 0;
    benchmark::DoNotOptimize(store.GetInt("Value 0", v));
  }
  state.SetComplexityN(state.range(0));
  state.counters["lines"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ReadSettingsFile)->Arg(10000)->Arg(20000)->Arg(40000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

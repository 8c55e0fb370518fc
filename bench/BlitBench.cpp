// Full-screen blits against memcpy of the same bytes: a 16-bit copy (aim: within 1.5x of
// memcpy) and an 8-bit picture drawn through its palette (aim: within 4x). After the usual
// table the program prints each as a ratio to memcpy measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Bitmap8.h"

namespace {

constexpr int W = 800, H = 600;

void BM_Memcpy(benchmark::State& state) {
  std::vector<uint16_t> from(W * H, 0x1234), to(W * H);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), W * H * 2);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * W * H * 2);
}

void BM_Blit16(benchmark::State& state) {
  Bitmap16 source(W, H), target(W, H);
  source.FillRect(0, 0, W, H, 0x1234);
  for (auto _ : state) {
    source.BlitToBitmap(0, 0, W, H, target, 0, 0, 0);
    benchmark::DoNotOptimize(target.pixels);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * W * H * 2);
}

void BM_Blit8To16(benchmark::State& state) {
  std::vector<uint8_t> indices(W * H);
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i * 7);
  Palette palette;
  for (int i = 0; i < 256; ++i) palette.colours[i] = static_cast<uint16_t>(i * 257);
  Bitmap8 source(nullptr, W, H, indices.data(), palette);
  Bitmap16 target(W, H);
  for (auto _ : state) {
    source.BlitTo(0, 0, W, H, target, 0, 0, false);
    benchmark::DoNotOptimize(target.pixels);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * W * H * 2);
}

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_Blit16);
BENCHMARK(BM_Blit8To16);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(RatioReporter::Clock::Real);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto base = reporter.times.find("BM_Memcpy");
  if (base != reporter.times.end() && base->second > 0) {
    std::printf("\nRatio to memcpy of %d bytes:\n", W * H * 2);
    for (const auto& [name, time] : reporter.times)
      if (name != "BM_Memcpy") std::printf("  %-14s %.2fx\n", name.c_str(), time / base->second);
  }
  benchmark::Shutdown();
  return 0;
}

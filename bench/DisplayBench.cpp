// Presenting frames in the main window, both ways the display can: through a renderer with a
// streaming texture (the renderer presents its whole output every time) and through the
// window's surface updated by rectangle. For each: a whole 800x600 frame, a cursor move (its
// old and new 32x32 places in one present) and an animation tick of the map (a few scattered
// 32x32 cells), beside memcpy of one screen in the same run. After the table the program
// prints each as a ratio to memcpy and the cursor move as a share of the whole frame; the aim
// is a cursor move under a quarter of a whole frame.
//
// It opens a real window: run it under an X server (Xvfb for a headless machine) to measure
// what the player's machine pays; with SDL_VIDEODRIVER=dummy it measures the copies alone.
// `--full-screen` opens the window as the game does by default, covering the desktop, so that
// every present scales the picture to the desktop's size with bars where the aspect differs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "platform/Display.h"
#include "platform/Window.h"

namespace {

constexpr int W = 800, H = 600;

std::vector<uint16_t>& Frame() {
  static std::vector<uint16_t> frame = [] {
    std::vector<uint16_t> f(W * H);
    for (size_t i = 0; i < f.size(); ++i) f[i] = static_cast<uint16_t>(i * 2654435761u >> 7);
    return f;
  }();
  return frame;
}

bool fullScreen = false;

// The window is made once for the whole run; each benchmark makes its own display on it.
bool OpenWindow() {
  static bool open = [] {
    const char* error = nullptr;
    if (!platform::CreateMainWindow(0, 0, fullScreen, &error)) {
      std::fprintf(stderr, "no window: %s\n", error ? error : "?");
      return false;
    }
    return true;
  }();
  return open;
}

const char* PathName(platform::PresentPath path) {
  return path == platform::PresentPath::TEXTURE ? "texture" : "window surface";
}

// Makes a display of the given way and presents the whole frame once, as a new display does.
std::unique_ptr<platform::Display> MakeDisplay(benchmark::State& state) {
  const auto path = static_cast<platform::PresentPath>(state.range(0));
  state.SetLabel(PathName(path));
  if (!OpenWindow()) {
    state.SkipWithError("no window");
    return nullptr;
  }
  auto display = platform::CreateWindowDisplay(path);
  display->Present(Frame().data(), 0, 0, W, H);
  return display;
}

void BM_PresentWhole(benchmark::State& state) {
  auto display = MakeDisplay(state);
  if (!display) return;
  uint16_t* frame = Frame().data();
  for (auto _ : state) {
    ++frame[0];
    display->Present(frame, 0, 0, W, H);
  }
}

void BM_PresentCursorMove(benchmark::State& state) {
  auto display = MakeDisplay(state);
  if (!display) return;
  int step = 0;
  for (auto _ : state) {
    // The cursor leaves one place for the next, 40 pixels on, across the screen.
    const int x = 40 + (step * 40) % (W - 120), y = 40 + (step * 40 / (W - 120) * 40) % (H - 120);
    const platform::DisplayRect places[2] = {{x, y, 32, 32}, {x + 40, y, 32, 32}};
    display->PresentRects(Frame().data(), places, 2);
    ++step;
  }
}

void BM_PresentAnimationTick(benchmark::State& state) {
  auto display = MakeDisplay(state);
  if (!display) return;
  // Six animated objects in the map view, each a cell or two.
  const platform::DisplayRect cells[] = {{64, 96, 32, 32},   {192, 160, 64, 32}, {320, 288, 32, 64},
                                         {448, 64, 32, 32},  {96, 416, 32, 32},  {512, 480, 64, 32}};
  for (auto _ : state) display->PresentRects(Frame().data(), cells, static_cast<int>(std::size(cells)));
}

void BM_MemcpyOneScreen(benchmark::State& state) {
  std::vector<uint16_t> to(W * H);
  for (auto _ : state) {
    std::memcpy(to.data(), Frame().data(), W * H * 2);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

constexpr int TEXTURE = static_cast<int>(platform::PresentPath::TEXTURE);
constexpr int SURFACE = static_cast<int>(platform::PresentPath::WINDOW_SURFACE);

BENCHMARK(BM_MemcpyOneScreen)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentWhole)->Arg(TEXTURE)->Arg(SURFACE)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentCursorMove)->Arg(TEXTURE)->Arg(SURFACE)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentAnimationTick)->Arg(TEXTURE)->Arg(SURFACE)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--full-screen") == 0) fullScreen = true;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& t = reporter.times;
  const double memcpyTime = t.count("BM_MemcpyOneScreen") ? t["BM_MemcpyOneScreen"] : 0;
  if (memcpyTime > 0) {
    std::printf("\nCPU time as a ratio to memcpy of one screen:\n");
    for (const auto& [name, time] : t)
      if (name != "BM_MemcpyOneScreen") std::printf("  %-32s %8.2fx\n", name.c_str(), time / memcpyTime);
  }
  for (int path : {TEXTURE, SURFACE}) {
    const std::string whole = "BM_PresentWhole/" + std::to_string(path);
    const std::string cursor = "BM_PresentCursorMove/" + std::to_string(path);
    if (t.count(whole) && t.count(cursor) && t[whole] > 0)
      std::printf("A cursor move through the %s: %.3f of a whole frame (aim: under 0.25)\n",
                  PathName(static_cast<platform::PresentPath>(path)), t[cursor] / t[whole]);
  }
  platform::DestroyMainWindow();
  benchmark::Shutdown();
  return 0;
}

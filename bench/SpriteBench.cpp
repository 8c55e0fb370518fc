// Sprite blitting speed: a full 800x600 screen of 32x32 and 64x64 frames of each encoding,
// reported as pixels per second beside memcpy of the same bytes in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "SpriteWriter.h"
#include "engine/core/BinaryReader.h"
#include "engine/gfx/SpriteFrame.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

// A frame with a mix of literal runs, transparency and shadow, like a map object.
std::unique_ptr<SpriteFrame> MakeFrame(int size, int format) {
  datagen::FramePicture p(size, size, format == 0 ? 40 : datagen::FramePicture::kTransparent);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int dx = x - size / 2, dy = y - size / 2;
      if (dx * dx + dy * dy < size * size / 5) p.At(x, y) = static_cast<uint16_t>(16 + (x * 7 + y * 3) % 200);
      else if (format != 0 && y > size / 2 && (x + y) % 3 == 0) p.At(x, y) = datagen::FramePicture::Code(4);
    }
  }
  std::vector<uint8_t> bytes = datagen::EncodeFrame(p, format);
  BinaryReader r(bytes);
  SpriteFrame::Header h{r.U32(), r.U32(), r.U32(), r.U32(), r.U32(), r.U32(), r.U32(), r.U32()};
  std::string error;
  return SpriteFrame::Create("bench", h, std::span(bytes).subspan(32), &error);
}

void BM_FullScreenOfFrames(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const int format = static_cast<int>(state.range(1));
  auto frame = MakeFrame(size, format);
  std::vector<uint16_t> screen(kWidth * kHeight, 0x1234);
  std::array<uint16_t, 256> palette;
  for (int i = 0; i < 256; ++i) palette[i] = static_cast<uint16_t>(i * 257);
  PixelTarget target{screen.data(), kWidth, kHeight, kWidth * 2};
  for (auto _ : state) {
    for (int y = 0; y < kHeight; y += size) {
      for (int x = 0; x < kWidth; x += size) frame->DrawWithShadow(0, 0, size, size, target, x, y, palette.data(), false, 0);
    }
    benchmark::DoNotOptimize(screen.data());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
  state.SetLabel("pixels/s");
}
BENCHMARK(BM_FullScreenOfFrames)->ArgsProduct({{32, 64}, {0, 1, 2, 3}});

void BM_MemcpyFullScreen(benchmark::State& state) {
  std::vector<uint16_t> from(kWidth * kHeight, 0x4321), to(kWidth * kHeight);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 2);
    benchmark::DoNotOptimize(to.data());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
  state.SetLabel("pixels/s");
}
BENCHMARK(BM_MemcpyFullScreen);

}  // namespace

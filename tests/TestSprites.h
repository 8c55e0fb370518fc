// Sprites made in memory for the drawing tests: plain palette entries, so that a pixel tells
// which sprite, frame and piece was drawn there. Written with the generator's sprite writer and
// read by the engine, as the game reads its own.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SpriteWriter.h"
#include "engine/gfx/Sprite.h"

namespace testart {

// Palette entry i of every test sprite: 3 bits red, 3 green, 2 blue, so every entry differs.
inline std::array<uint8_t, 768> TestPalette() {
  std::array<uint8_t, 768> p{};
  for (int i = 0; i < 256; ++i) {
    p[3 * i] = static_cast<uint8_t>((i & 7) * 32);
    p[3 * i + 1] = static_cast<uint8_t>(((i >> 3) & 7) * 32);
    p[3 * i + 2] = static_cast<uint8_t>(((i >> 6) & 3) * 64);
  }
  return p;
}

// Pixel of a test frame: a palette index or a special code (datagen::FramePicture::Code).
using Painter = std::function<uint16_t(int group, int frame, int x, int y)>;

class TestSprites {
 public:
  Sprite* Make(int type, int width, int height, int groups, int frames, const Painter& paint, int format = 1) {
    return MakeGroups(type, width, height, std::vector<int>(static_cast<size_t>(groups), frames), paint, format);
  }
  // Group g gets framesPerGroup[g] frames; a group of 0 frames is left out.
  Sprite* MakeGroups(int type, int width, int height, const std::vector<int>& framesPerGroup, const Painter& paint,
                     int format = 1) {
    datagen::SpriteDef def;
    def.type = type;
    def.width = width;
    def.height = height;
    def.palette = TestPalette();
    for (int g = 0; g < static_cast<int>(framesPerGroup.size()); ++g) {
      if (framesPerGroup[g] <= 0) continue;
      datagen::SpriteGroupDef group{g, {}};
      for (int f = 0; f < framesPerGroup[g]; ++f) {
        datagen::FramePicture pic(width, height);
        for (int y = 0; y < height; ++y)
          for (int x = 0; x < width; ++x) pic.At(x, y) = paint(g, f, x, y);
        group.frames.push_back({"tv" + std::to_string(counter_++), pic, format});
      }
      def.groups.push_back(std::move(group));
    }
    std::string error;
    auto sprite = Sprite::Decode("test.def", datagen::WriteSprite(def), store_, &error);
    EXPECT_TRUE(sprite) << error;
    owned_.push_back(std::move(sprite));
    return owned_.back().get();
  }
  // One colour per frame: index base + frame.
  Sprite* Solid(int type, int width, int height, int frames, int base) {
    return Make(type, width, height, 1, frames, [base](int, int f, int, int) { return uint16_t(base + f); });
  }

 private:
  OwnedFrameStore store_;
  std::vector<std::unique_ptr<Sprite>> owned_;
  int counter_ = 0;
};

}  // namespace testart

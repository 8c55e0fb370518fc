// The generator's fonts and interface sprites load with the engine's own decoders, carry the
// frames their users ask for, use every frame encoding, and come out the same on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DataSet.h"
#include "SpritesAndFonts.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Sprite.h"

namespace {

const DataSet& Generated() {
  static const DataSet data = [] {
    DataSet d;
    AddSpritesAndFonts(d);
    return d;
  }();
  return data;
}

TEST(GeneratedArt, SpritesLoadWithTheFramesTheirUsersExpect) {
  struct Need {
    const char* name;
    int frames;  // at least
    int width;   // of frame 0, 0 for any
    int height;
  };
  const std::vector<Need> needs = {
      {"default.def", 1, 0, 0},   {"crdeflt.def", 3, 0, 0},   {"cradvntr.def", 43, 0, 0},
      {"crcombat.def", 20, 0, 0}, {"crspell.def", 20, 0, 0},  {"artifact.def", 129, 44, 44},
      {"dialgbox.def", 8, 64, 64}, {"iOkay.def", 4, 64, 30},  {"iCancel.def", 4, 64, 30},
      {"loadprog.def", 20, 0, 0}, {"SlideBuH.def", 5, 0, 0},  {"iGPCrDiv.def", 5, 0, 0},
      {"SlideBuV.def", 5, 0, 0},  {"OvButn2.def", 5, 0, 0},   {"resour82.def", 20, 0, 0},
      {"resource.def", 7, 0, 0},  {"crest58.def", 9, 0, 0},   {"ilck82.def", 5, 0, 0},
      {"imrl82.def", 5, 0, 0},    {"pskill.def", 6, 0, 0},    {"secsk82.def", 87, 0, 0},
      {"twcrport.def", 124, 0, 0},
  };
  OwnedFrameStore store;
  std::set<int> formats;
  std::map<std::string, std::unique_ptr<Sprite>> sprites;
  for (const auto& [name, bytes] : Generated().spriteArchive) {
    std::string error;
    auto sprite = Sprite::Decode(name, bytes, store, &error);
    ASSERT_TRUE(sprite) << error;
    for (SpriteFrame* f : sprite->AllFrames()) formats.insert(f->Format());
    sprites[name] = std::move(sprite);
  }
  for (const Need& n : needs) {
    SCOPED_TRACE(n.name);
    ASSERT_TRUE(sprites.count(n.name));
    const Sprite& s = *sprites[n.name];
    EXPECT_GE(s.FrameCount(0), n.frames);
    const SpriteFrame* f0 = s.Frame(0, 0);
    ASSERT_TRUE(f0);
    EXPECT_LE(f0->FullWidth(), s.Type() == SPRITE_TYPE_POINTER ? 64 : 800);
    if (n.width) {
      EXPECT_EQ(f0->FullWidth(), n.width);
      EXPECT_EQ(f0->FullHeight(), n.height);
    }
  }
  EXPECT_EQ(formats, (std::set<int>{0, 1, 2, 3}));
  // Frames are cached by name across the data set: no two sprites may list the same name for
  // different pictures, so every frame listed was made exactly once.
  size_t listed = 0;
  for (const auto& [name, s] : sprites) listed += s->AllFrames().size();
  EXPECT_EQ(store.Size(), listed);
}

TEST(GeneratedArt, FontsLoadWithPrintableGlyphsAndTheCaret) {
  for (const char* name : {"bigfont.fnt", "medfont.fnt", "smalfont.fnt", "tiny.fnt", "Calli10R.fnt", "Verd10B.fnt",
                           "Credits.fnt", "default.fnt"}) {
    SCOPED_TRACE(name);
    auto it = Generated().bitmapArchive.find(name);
    ASSERT_NE(it, Generated().bitmapArchive.end());
    std::string error;
    auto font = Font::Decode(name, it->second, &error);
    ASSERT_TRUE(font) << error;
    EXPECT_GT(font->LineHeight(), 8);
    EXPECT_LT(font->LineHeight(), 32);
    for (int ch = 33; ch < 127; ++ch) EXPECT_GT(font->CharWidths(ch).b, 0) << ch;
    EXPECT_GT(font->GetCharWidth(' '), 0);
  }
}

// Every font keeps its letters' shapes at its size: the tall letters reach above the short ones
// and the long ones below them, so that no stem is lost ("Gold" must not read "Gola").
TEST(GeneratedArt, FontsKeepTheStemsOfTallAndLongLetters) {
  for (const char* name : {"bigfont.fnt", "medfont.fnt", "smalfont.fnt", "tiny.fnt", "Calli10R.fnt", "Verd10B.fnt",
                           "Credits.fnt", "default.fnt"}) {
    SCOPED_TRACE(name);
    std::string error;
    auto font = Font::Decode(name, Generated().bitmapArchive.at(name), &error);
    ASSERT_TRUE(font);
    // The rows a glyph lights, drawn alone at the top left of a clear target.
    auto rows = [&](char ch) {
      const int w = 40, h = 40;
      constexpr uint16_t CLEAR = 0xF81F;
      std::vector<uint16_t> px(static_cast<size_t>(w) * h, CLEAR);
      font->DrawGlyph(static_cast<unsigned char>(ch), PixelTarget{px.data(), w, h, w * 2}, 2, 0, Font::ColourEntry(1));
      int top = h, bottom = -1;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (px[static_cast<size_t>(y) * w + x] != CLEAR) top = std::min(top, y), bottom = std::max(bottom, y);
      return std::pair{top, bottom};
    };
    const auto [shortTop, shortBottom] = rows('a');
    for (char tall : std::string("bdfhklt")) EXPECT_LT(rows(tall).first, shortTop) << tall;
    for (char low : std::string("gjpqy")) EXPECT_GT(rows(low).second, shortBottom) << low;
  }
}

TEST(GeneratedArt, SameBytesOnEveryRun) {
  DataSet again;
  AddSpritesAndFonts(again);
  EXPECT_TRUE(again.spriteArchive == Generated().spriteArchive);
  EXPECT_TRUE(again.bitmapArchive == Generated().bitmapArchive);
}

}  // namespace

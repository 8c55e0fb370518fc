// Sprites and fonts through the resource cache: frames shared by name and released with the
// last sprite that lists them, the default sprite for a missing name, fonts coloured from the
// game palette, and colours rebuilt after a display-format change.
#include <gtest/gtest.h>

#include "FontWriter.h"
#include "ResourceTestArchive.h"
#include "SpriteWriter.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Sprite.h"
#include "engine/res/ResourceManager.h"

namespace {

// A 2x1 sprite whose only frame is filled with palette index 7. The palette is a flat array of
// three bytes per colour, so 3 * 7 is the red byte of that entry. Sprites built with the same
// frame name but another red share the frame and differ in colour.
std::vector<uint8_t> SpriteEntry(const std::string& frameName, uint8_t red) {
  datagen::SpriteDef def;
  def.type = SPRITE_TYPE_INTERFACE;
  def.width = 2;
  def.height = 1;
  def.palette[3 * 7] = red;
  def.groups.push_back({0, {{frameName, datagen::FramePicture(2, 1, 7), 1}}});
  return datagen::WriteSprite(def);
}

std::vector<uint8_t> PaletteEntry() {
  // 1048 bytes are 24 in front of the colours and 256 colours of 4 bytes. The blue of index 31
  // lies at 24 + 124 + 2 = 150.
  std::vector<uint8_t> pal(1048, 0);
  for (int i = 0; i < 256; ++i) pal[24 + 4 * i + 2] = static_cast<uint8_t>(i);  // blue = index
  return pal;
}

class SpriteCacheTest : public ::testing::Test {
 protected:
  SpriteCacheTest() {
    datagen::FontDef font;
    font.lineHeight = 1;
    font.glyphs['a'] = {0, 1, 0, {255}};
    data_ = std::make_unique<ResourceTestArchive>(
        std::vector<LodWriterEntry>{{"game.pal", PaletteEntry(), 0, false}, {"small.fnt", datagen::WriteFont(font), 0, false}},
        std::vector<LodWriterEntry>{{"one.def", SpriteEntry("sharedfr", 255), 0, true},
                                    {"two.def", SpriteEntry("sharedfr", 0), 0, false},
                                    {"default.def", SpriteEntry("defaultfr", 8), 0, false}});
  }
  // Restoring 5-6-5 in the destructor also covers a test that stops early at a failed ASSERT.
  ~SpriteCacheTest() override { ResourceManager::SetPixelFormat(0xF800, 0x07E0, 0x001F); }
  // Held by pointer because the archive can be made only after the constructor body has filled in
  // the font.
  std::unique_ptr<ResourceTestArchive> data_;
};

TEST_F(SpriteCacheTest, SharedFrameLivesUntilTheLastSpriteListingItIsReleased) {
  ASSERT_TRUE(data_->Opened());
  Sprite* one = ResourceManager::GetSprite("one.def");
  Sprite* two = ResourceManager::GetSprite("two.def");
  ASSERT_TRUE(one && two);
  // Both sprites list "sharedfr", so the second one takes the frame already in the cache and
  // raises its count to 2.
  EXPECT_EQ(one->Frame(0, 0), two->Frame(0, 0));
  EXPECT_EQ(one->Frame(0, 0)->References(), 2);
  EXPECT_EQ(ResourceManager::GetSprite("ONE.DEF"), one);  // a second reference: frames untouched
  // The sprite had two references. The first release only lowers its count; the second deletes it,
  // and just then does it give up its frame, whose count falls from 2 to 1.
  EXPECT_EQ(ResourceManager::ReleaseSprite(one), 1);
  EXPECT_EQ(two->Frame(0, 0)->References(), 2);
  EXPECT_EQ(ResourceManager::ReleaseSprite(one), 0);
  EXPECT_EQ(two->Frame(0, 0)->References(), 1);
  std::vector<uint16_t> pixels(2, 0x1234);
  // A row of two 16-bit pixels takes 4 bytes, the last value in the target. The palette belongs to
  // the sprite and not the shared frame: with the colours of one.def the pixel would be 0xF800.
  two->DrawFrame(0, 0, 0, 0, 2, 1, PixelTarget{pixels.data(), 2, 1, 4}, 0, 0, false, true);
  EXPECT_EQ(pixels[0], 0);  // two.def's own palette: entry 7 is black
  ResourceManager::ReleaseSprite(two);
  // Releasing the last sprite also removed the frame, which has a cache entry of its own.
  EXPECT_EQ(ResourceManager::CachedCount(), 0u);
  EXPECT_TRUE(ResourceTestArchive::Messages().empty());
}

TEST_F(SpriteCacheTest, MissingSpriteFallsBackToTheDefaultSprite) {
  Sprite* missing = ResourceManager::GetSprite("nothere.def");
  ASSERT_TRUE(missing);
  // Frame names are kept by the default sprite, so this tells that its data was used for the
  // missing name.
  EXPECT_STREQ(missing->Frame(0, 0)->Name(), "defaultfr");
  EXPECT_EQ(ResourceTestArchive::Messages().size(), 1u);
}

TEST_F(SpriteCacheTest, FontsTakeTheGamePaletteAndColoursFollowTheDisplayFormat) {
  Font* font = ResourceManager::GetFont("small.fnt");
  ASSERT_TRUE(font);
  EXPECT_EQ(font->GetPalette().colours[31], 31 >> 3);  // blue 31 in 5-6-5
  Sprite* one = ResourceManager::GetSprite("one.def");
  ASSERT_TRUE(one);
  EXPECT_EQ(one->GetPaletteColours()[7], 0xF800);  // red 255 in 5-6-5

  ResourceManager::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
  ResourceManager::ReloadAll();
  EXPECT_EQ(one->GetPaletteColours()[7], 0x7C00);  // the same sprite, now in 5-5-5
  // In 5-5-5 this is 01111 for each channel: the mask that, after a shift right by one, removes
  // the bit that slid in from the neighbouring channel.
  EXPECT_EQ(ShadowHalfMask(), 0x3DEF);
  // Blue fills the lowest five bits in both formats, so the value stays 3.
  EXPECT_EQ(font->GetPalette().colours[31], 31 >> 3);
}

}  // namespace

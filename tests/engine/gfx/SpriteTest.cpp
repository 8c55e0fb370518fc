// Loading ".def" entries: group slots by type, shared frames, refused damage, and draws of
// groups and frames a sprite does not have.
#include "engine/gfx/Sprite.h"

#include <gtest/gtest.h>

#include "SpriteWriter.h"
#include "engine/core/BinaryReader.h"

namespace {

using datagen::FramePicture;
using datagen::SpriteDef;

// Builds a 4 by 2 sprite with one group holding one frame, filled with a single index. Palette
// entry i is (i, 255 - i, i ^ 0x55), which lets a test work out any colour by hand.
SpriteDef OneFrameSprite(int type, int group, const std::string& frameName, uint8_t index = 7) {
  SpriteDef def;
  def.type = type;
  def.width = 4;
  def.height = 2;
  for (int i = 0; i < 256; ++i) {
    def.palette[3 * i] = static_cast<uint8_t>(i);
    def.palette[3 * i + 1] = static_cast<uint8_t>(255 - i);
    def.palette[3 * i + 2] = static_cast<uint8_t>(i ^ 0x55);
  }
  FramePicture p(4, 2, index);
  def.groups.push_back({group, {{frameName, p, 1}}});
  return def;
}

std::unique_ptr<Sprite> Load(const std::vector<uint8_t>& entry, SpriteFrameStore& store, std::string* error = nullptr) {
  std::string e;
  // A caller that passes no error string still needs one for Decode, so the text goes to a local
  // and is dropped.
  auto s = Sprite::Decode("test.def", entry, store, error ? error : &e);
  return s;
}

TEST(Sprite, CreatureHasTwentyTwoSlotsWithAbsentGroupsEmpty) {
  OwnedFrameStore store;
  auto sprite = Load(datagen::WriteSprite(OneFrameSprite(SPRITE_TYPE_CREATURE, 21, "crfr0")), store);
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->GroupCount(), 22);
  // The sprite fills the last slot alone, so this shows both that the table reaches 21 and that
  // the other slots stay empty.
  for (int g = 0; g < 22; ++g) EXPECT_EQ(sprite->HasGroup(g), g == 21) << g;
  EXPECT_EQ(sprite->FrameCount(21), 1);
  EXPECT_EQ(sprite->FrameCount(3), 0);
  EXPECT_EQ(sprite->Width(), 4);
  // The palette converts with the top bits of each byte: entry 7 is (7, 248, 82) in 5-6-5.
  EXPECT_EQ(sprite->GetPaletteColours()[7], ((7 >> 3) << 11) | ((248 >> 2) << 5) | (82 >> 3));
}

TEST(Sprite, DrawsOfAbsentGroupsAndFramesDrawNothing) {
  OwnedFrameStore store;
  auto sprite = Load(datagen::WriteSprite(OneFrameSprite(SPRITE_TYPE_CREATURE, 2, "crfr1")), store);
  ASSERT_TRUE(sprite);
  // A fill value that any stray write would disturb; the calls up to the comparison must leave all
  // 16 pixels as they are.
  std::vector<uint16_t> pixels(16, 0x1234);
  PixelTarget t{pixels.data(), 4, 4, 8};
  sprite->DrawFrame(0, 0, 0, 0, 4, 2, t, 0, 0, false, true);                // group absent
  sprite->DrawFrame(2, 1, 0, 0, 4, 2, t, 0, 0, false, true);                // frame past the end
  sprite->DrawFrame(-1, 0, 0, 0, 4, 2, t, 0, 0, false, true);               // negative group
  sprite->DrawFrameWithShadow(40, 0, 0, 0, 4, 2, t, 0, 0, false, 0);       // group past the table
  sprite->DrawWholeFrame(0, t, 0, 0, false, true);                           // group 0 absent
  sprite->DrawTileWithShadow(5, 0, 0, 4, 2, t, 0, 0, false, false);
  EXPECT_EQ(pixels, std::vector<uint16_t>(16, 0x1234));
  // The counterpart to the calls above: the same target with a group and frame that exist does get
  // drawn, so the earlier silence was not caused by the setup.
  sprite->DrawFrame(2, 0, 0, 0, 4, 2, t, 0, 0, false, true);
  EXPECT_EQ(pixels[0], sprite->GetPaletteColours()[7]);
}

TEST(Sprite, FrameOfTheSameNameIsSharedAndFirstHeaderFollowsTheBlock) {
  OwnedFrameStore store;
  std::vector<uint8_t> a = datagen::WriteSprite(OneFrameSprite(SPRITE_TYPE_INTERFACE, 0, "sharedframe1", 7));
  // The one frame's header stands right after the 784-byte header and the 16 + 13 + 4 byte block.
  BinaryReader r(a);
  r.Seek(784 + 16 + 13);
  // The frame offset field sits at 784 + 16 + 13 = 813 and takes four bytes, so the header it
  // points to starts at 817.
  EXPECT_EQ(r.U32(), 817u);
  auto first = Load(a, store);
  // This entry's own frame is filled with index 9, but the store already has a frame of that name,
  // so the sprite gets the first one, filled with 7.
  auto second = Load(datagen::WriteSprite(OneFrameSprite(SPRITE_TYPE_INTERFACE, 0, "sharedframe1", 9)), store);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->Frame(0, 0), second->Frame(0, 0));
  EXPECT_EQ(store.Size(), 1u);
  first.reset();  // the frame lives in the store, not in the sprite
  std::vector<uint16_t> pixels(8, 0);
  second->DrawFrame(0, 0, 0, 0, 4, 2, PixelTarget{pixels.data(), 4, 2, 8}, 0, 0, false, true);
  EXPECT_EQ(pixels[0], second->GetPaletteColours()[7]);  // the shared frame's indices, this palette
}

// The name field is 13 bytes, 12 characters and a NUL. With the NUL overwritten, a read up to the
// next zero byte would run on into the frame offset that follows, so the loader has to cut the
// name itself.
TEST(Sprite, FrameNamesAreCutToTwelveCharacters) {
  SpriteDef def = OneFrameSprite(SPRITE_TYPE_INTERFACE, 0, "abcdefghijkl");
  std::vector<uint8_t> entry = datagen::WriteSprite(def);
  entry[784 + 16 + 12] = 'm';  // a thirteenth character where the NUL should be
  OwnedFrameStore store;
  auto sprite = Load(entry, store);
  ASSERT_TRUE(sprite);
  EXPECT_STREQ(sprite->Frame(0, 0)->Name(), "abcdefghijkl");
}

TEST(Sprite, DamagedEntriesAreRefusedAndAddNothing) {
  auto base = datagen::WriteSprite(OneFrameSprite(SPRITE_TYPE_HERO, 3, "herofr0"));
  // Takes the entry by value and returns the changed copy, so base stays intact for the next case.
  // The number is written lowest byte first.
  auto patch32 = [](std::vector<uint8_t> e, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) e[at + i] = static_cast<uint8_t>(v >> (8 * i));
    return e;
  };
  struct Bad {
    const char* name;
    std::vector<uint8_t> entry;
    const char* says;
  };
  // Offsets patched below: 0 is the sprite type, 12 the number of group blocks, 784 the first
  // block's group index, 788 its frame count, 813 the frame offset and 817 the data size in the
  // frame header. A hero has 18 slots, so index 18 is the first one outside and 19 blocks are one
  // too many.
  std::vector<Bad> bad = {
      {"unknown type", patch32(base, 0, 65), "not a sprite type"},
      {"group index past the type's table", patch32(base, 784, 18), "outside the 18 groups"},
      {"more blocks than slots", patch32(base, 12, 19), "group blocks"},
      {"block cut short", std::vector<uint8_t>(base.begin(), base.begin() + 784 + 20), "group block 0"},
      {"frame count beyond the entry", patch32(base, 788, 1000), "frame count"},
      {"frame offset past the end", patch32(base, 784 + 16 + 13, 100000), "header"},
      {"frame data size past the end", patch32(base, 817, 5000), "data size"},
      {"header cut short", std::vector<uint8_t>(base.begin(), base.begin() + 600), "header"},
  };
  // The same group twice.
  SpriteDef twice = OneFrameSprite(SPRITE_TYPE_HERO, 3, "herofr1");
  // Both blocks are well formed, so the repeated group index is what gets this entry refused.
  twice.groups.push_back(twice.groups[0]);
  bad.push_back({"group given twice", datagen::WriteSprite(twice), "twice"});
  for (const auto& b : bad) {
    SCOPED_TRACE(b.name);
    OwnedFrameStore store;
    std::string error;
    EXPECT_FALSE(Load(b.entry, store, &error));
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
    // A refused entry must leave no frames in the store. The case with the repeated group tests
    // this hardest, since its first group is sound.
    EXPECT_EQ(store.Size(), 0u);
  }
}

TEST(Sprite, GroupsAcceptFramesUpToTheirCapacity) {
  Sprite sprite("made.def", SPRITE_TYPE_COMBAT_HERO, 1, 1);
  EXPECT_EQ(sprite.GroupCount(), 5);
  // Five slots are numbered 0 to 4, so 5 is the first index refused.
  EXPECT_FALSE(sprite.CreateGroup(5, 1));
  ASSERT_TRUE(sprite.CreateGroup(4, 2));
  // AddFrame returns the number of frames now in the group, and 0 when the frame was dropped. A
  // null frame takes up a place like any other.
  EXPECT_EQ(sprite.AddFrame(4, nullptr), 1);
  EXPECT_EQ(sprite.AddFrame(4, nullptr), 2);
  EXPECT_EQ(sprite.AddFrame(4, nullptr), 0);  // full: dropped
  EXPECT_EQ(sprite.AddFrame(3, nullptr), 0);  // absent group
  EXPECT_EQ(sprite.GetPaletteColours(), nullptr);
}

TEST(Sprite, PaletteRangeRotationCyclesAndRestores) {
  Sprite sprite("cycle.def", SPRITE_TYPE_TILESET, 1, 1);
  std::array<uint16_t, 256> colours;
  // Each colour equals its own index, so a value read later tells which entry it came from.
  for (int i = 0; i < 256; ++i) colours[i] = static_cast<uint16_t>(i);
  sprite.SetPaletteColours(colours.data());
  sprite.RotatePaletteRange(229, 240, -1);
  // Fetched once and read again after further rotations, so the test relies on the rotation
  // working in place.
  uint16_t* c = sprite.GetPaletteColours();
  EXPECT_EQ(c[229], 240);
  EXPECT_EQ(c[230], 229);
  EXPECT_EQ(c[240], 239);
  EXPECT_EQ(c[228], 228);
  EXPECT_EQ(c[241], 241);
  // With the first rotation this makes 12 steps, the length of the range 229 to 240, so the
  // colours are back where they began.
  for (int i = 0; i < 11; ++i) sprite.RotatePaletteRange(229, 240, -1);
  EXPECT_TRUE(std::equal(colours.begin(), colours.end(), c));
  // The other direction, from the restored order: entries move down one place and the first wraps
  // to the end.
  sprite.RotatePaletteRange(229, 240, 1);
  EXPECT_EQ(c[229], 230);
  EXPECT_EQ(c[240], 229);
}

}  // namespace

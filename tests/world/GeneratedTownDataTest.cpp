// The town screen's generated art reads with the engine's readers and fits the building table:
// every building a town type draws has its sprite with the table's frame count and size, an
// outline in the outline colour and a clickable mask of the same size; the panel, the town
// views, the status bar and the buttons have the sizes the screen places them at; the panel and
// the dialogs keep the player's colours to their frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DataSet.h"
#include "MarketArt.h"
#include "ObjectScreensArt.h"
#include "RecruitArt.h"
#include "TownArt.h"
#include "TownDialogArt.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/gfx/Sprite.h"
#include "world/tables/TownBuildingTable.h"

namespace {

struct TownData {
  DataSet data;
  OwnedFrameStore frames;
  TownData() { AddTownArt(data); }

  std::unique_ptr<Sprite> GetSprite(const std::string& name) {
    auto it = data.spriteArchive.find(name);
    if (it == data.spriteArchive.end()) return nullptr;
    std::string why;
    auto sprite = Sprite::Decode(name, it->second, frames, &why);
    EXPECT_TRUE(sprite) << name << ": " << why;
    return sprite;
  }
  std::unique_ptr<Bitmap8> GetBitmap(const std::string& name) {
    auto it = data.bitmapArchive.find(name);
    if (it == data.bitmapArchive.end()) return nullptr;
    std::string why;
    auto bitmap = Bitmap8::FromEntry(name.c_str(), it->second, why);
    EXPECT_TRUE(bitmap) << name << ": " << why;
    return bitmap;
  }
};

TownData& Data() {
  static TownData data;
  return data;
}

int Count(const Bitmap8& b, uint8_t index) { return static_cast<int>(std::count(b.pixels.begin(), b.pixels.end(), index)); }

TEST(TownBuildingTable, EveryTypeDrawsItsBuildingsOnceInsideTheView) {
  const int expectedCounts[TOWN_TYPE_COUNT] = {38, 42, 37, 38, 42, 37, 36, 37};
  for (int type = 0; type < TOWN_TYPE_COUNT; ++type) {
    std::set<int> drawn(TownDrawingOrder(type).begin(), TownDrawingOrder(type).end());
    EXPECT_EQ(static_cast<int>(drawn.size()), expectedCounts[type]) << type;
    for (int b = 0; b < TOWN_BUILDING_IDS; ++b) {
      const TownBuildingEntry& e = GetTownBuildingEntry(type, b);
      SCOPED_TRACE("type " + std::to_string(type) + " building " + std::to_string(b));
      if (!drawn.count(b)) {
        EXPECT_EQ(e.frameCount, -1);
        continue;
      }
      EXPECT_EQ(e.spriteName, std::string("TB") + TownTypeCode(type) + TownBuildingStem(b));
      EXPECT_GE(e.x, 0);
      EXPECT_GE(e.y, 0);
      EXPECT_LE(e.x + e.width, 800);
      EXPECT_LE(e.y + e.height, 374);
    }
  }
  EXPECT_EQ(GetTownBuildingEntry(5, 21).frameCount, 20);
  EXPECT_EQ(GetTownBuildingEntry(0, 6).frameCount, 2);
  EXPECT_EQ(GetTownBuildingEntry(0, 20).frameCount, 2);
  EXPECT_TRUE(GetTownBuildingEntry(0, 23).outlineName.empty());
  EXPECT_EQ(GetTownBuildingEntry(8, 0).frameCount, -1);
  EXPECT_EQ(GetTownBuildingEntry(0, 44).frameCount, -1);
  EXPECT_EQ(TownBuildingMaskName("TOCsmage"), "TZCsmage");
  EXPECT_EQ(TownBackgroundName(7), "TBFrBack");
}

TEST(GeneratedTownData, EveryBuildingHasItsSpriteOutlineAndMask) {
  for (int type = 0; type < TOWN_TYPE_COUNT; ++type)
    for (int8_t b : TownDrawingOrder(type)) {
      const TownBuildingEntry& e = GetTownBuildingEntry(type, b);
      SCOPED_TRACE(e.spriteName);
      std::unique_ptr<Sprite> sprite = Data().GetSprite(e.spriteName + ".def");
      ASSERT_TRUE(sprite);
      EXPECT_EQ(sprite->Width(), e.width);
      EXPECT_EQ(sprite->Height(), e.height);
      EXPECT_EQ(sprite->FrameCount(0), std::max<int>(1, e.frameCount));
      if (e.outlineName.empty()) {
        EXPECT_FALSE(Data().data.bitmapArchive.count(TownBuildingMaskName("TO" + std::string(TownTypeCode(type)) +
                                                                          TownBuildingStem(b)) + ".pcx"));
        continue;
      }
      std::unique_ptr<Bitmap8> outline = Data().GetBitmap(e.outlineName + ".pcx");
      std::unique_ptr<Bitmap8> mask = Data().GetBitmap(TownBuildingMaskName(e.outlineName) + ".pcx");
      ASSERT_TRUE(outline && mask);
      EXPECT_EQ(outline->width, e.width);
      EXPECT_EQ(mask->height, e.height);
      int edge = Count(*outline, 96);
      EXPECT_GT(edge, 0);
      EXPECT_EQ(Count(*outline, 0) + edge, outline->width * outline->height);  // nothing else in the outline
      EXPECT_GT(mask->width * mask->height - Count(*mask, 0), edge);           // the mask fills what the edge encloses
    }
}

TEST(GeneratedTownData, ThePanelViewsStatusBarAndButtonsHaveTheirSizes) {
  auto size = [](const DataSet::Bytes& bytes) {
    auto u32 = [&](int at) { return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24; };
    return std::pair<int, int>(u32(4), u32(8));
  };
  for (int type = 0; type < TOWN_TYPE_COUNT; ++type) {
    auto it = Data().data.bitmapArchive.find(TownBackgroundName(type) + ".pcx");
    ASSERT_NE(it, Data().data.bitmapArchive.end()) << type;
    EXPECT_EQ(size(it->second), std::make_pair(800, 374));
  }
  std::unique_ptr<Bitmap8> panel = Data().GetBitmap("townscrn.pcx");
  ASSERT_TRUE(panel);
  EXPECT_EQ(std::make_pair(panel->width, panel->height), std::make_pair(800, 226));
  EXPECT_TRUE(std::any_of(panel->pixels.begin(), panel->pixels.end(), [](uint8_t i) { return i >= 224; }));
  std::unique_ptr<Bitmap8> bar = Data().GetBitmap("TStatBar.pcx");
  ASSERT_TRUE(bar);
  EXPECT_GE(bar->width, 741);
  EXPECT_GE(bar->height, 19);
  std::unique_ptr<Sprite> buttons = Data().GetSprite("tsbtns.def");
  ASSERT_TRUE(buttons);
  EXPECT_GE(buttons->FrameCount(0), 7);  // the exit button's dimmed frame included
}

// Each town view is its own painted land, not bands of flat colour: the sky varies along a row
// (clouds, a skyline or a cave roof), the ground is textured (many shades where the middle row of
// buildings stands), and no two town types share a picture.
TEST(GeneratedTownData, EachTownViewIsItsOwnPaintedLand) {
  auto pixel = [](const DataSet::Bytes& bytes, int x, int y) {
    const size_t at = 12 + 3 * (static_cast<size_t>(y) * 800 + x);
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16;
  };
  std::vector<const DataSet::Bytes*> views;
  for (int type = 0; type < TOWN_TYPE_COUNT; ++type) {
    auto it = Data().data.bitmapArchive.find(TownBackgroundName(type) + ".pcx");
    ASSERT_NE(it, Data().data.bitmapArchive.end()) << type;
    ASSERT_EQ(it->second.size(), 12u + 800 * 374 * 3) << type;
    views.push_back(&it->second);
    std::set<int> skyRow, ground;
    for (int x = 0; x < 800; ++x) skyRow.insert(pixel(it->second, x, 60));
    for (int y = 180; y < 250; ++y)
      for (int x = 0; x < 800; ++x) ground.insert(pixel(it->second, x, y));
    EXPECT_GT(skyRow.size(), 3u) << type;
    EXPECT_GT(ground.size(), 40u) << type;
  }
  for (int a = 0; a < TOWN_TYPE_COUNT; ++a)
    for (int b = a + 1; b < TOWN_TYPE_COUNT; ++b) {
      int differ = 0;
      for (int y = 0; y < 374; y += 2)
        for (int x = 0; x < 800; x += 2) differ += pixel(*views[a], x, y) != pixel(*views[b], x, y);
      EXPECT_GT(differ, 400 * 187 / 2) << a << " " << b;
    }
}

// The market's gilded column between the two lists and the coins at its foot keep their gold:
// none of their pixels is one the game gives the player's colours.
TEST(GeneratedTownData, TheMarketsColumnKeepsItsGold) {
  DataSet market;
  AddMarketArt(market);
  for (const char* name : {"TPMrkReS.pcx", "TPMrkAbS.pcx", "TPMrkPtS.pcx", "TPMrkAsS.pcx", "TPMrkCrS.pcx"}) {
    std::string why;
    std::unique_ptr<Bitmap8> b = Bitmap8::FromEntry(name, market.bitmapArchive.at(name), why);
    ASSERT_TRUE(b) << name << ": " << why;
    int player = 0, drawn = 0;
    for (int y = 180; y < 420; ++y)
      for (int x = 296; x < 314; ++x) {
        const uint8_t i = b->pixels[static_cast<size_t>(y) * b->width + x];
        player += i >= 224;
        drawn += i == 26;
      }
    EXPECT_EQ(player, 0) << name;
    EXPECT_GT(drawn, 200) << name;  // the rod and the coins are there
  }
}

TEST(GeneratedTownData, TheTownPanelAndDialogsKeepThePlayerColoursToTheirFrames) {
  // The game gives entries 224-255 of these pictures the player's colours: a panel or dialog
  // filled with them takes the player's colour all over instead of showing its own surface.
  DataSet dialogs;
  AddTownDialogArt(dialogs);
  AddRecruitArt(dialogs);
  AddMarketArt(dialogs);
  AddObjectScreensArt(dialogs);
  dialogs.bitmapArchive.insert(Data().data.bitmapArchive.begin(), Data().data.bitmapArchive.end());
  for (const char* name : {"townscrn.pcx", "TPrcrt.pcx", "TPuBuild.pcx", "TPTHBkCs.pcx", "TPCastl7.pcx", "TPMrkReS.pcx",
                           "APhlftBk.pcx"}) {
    auto it = dialogs.bitmapArchive.find(name);
    ASSERT_NE(it, dialogs.bitmapArchive.end()) << name;
    std::string why;
    std::unique_ptr<Bitmap8> b = Bitmap8::FromEntry(name, it->second, why);
    ASSERT_TRUE(b) << name << ": " << why;
    const int player = static_cast<int>(std::count_if(b->pixels.begin(), b->pixels.end(), [](uint8_t i) { return i >= 224; }));
    EXPECT_GT(player, 0) << name;                         // the frame is the player's
    EXPECT_LT(player, b->width * b->height / 8) << name;  // the surface is not
  }
}

}  // namespace

// The painted interface pictures (town halls and forts, town views, crests, command buttons,
// scenario pictures and specialties, the week banners) read with the engine's sprite reader
// with the frame counts and sizes the screens pick them by, each frame drawn and told apart
// from the others where the screens show different things; the command buttons keep their faces out of the palette
// entries the adventure screen recolours for the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "DataSet.h"
#include "IconArtKit.h"
#include "InterfacePictures.h"
#include "StatusPanelArt.h"
#include "engine/gfx/Sprite.h"
#include "world/tables/HeroTraits.h"

namespace {

using datagen::FramePicture;

struct Pictures {
  DataSet data;
  OwnedFrameStore frames;
  std::map<std::string, std::unique_ptr<Sprite>> sprites;
  Pictures() {
    datagen::combatart::AddTownPictures(data);
    datagen::combatart::AddCommandButtons(data);
    datagen::combatart::AddScenarioPictures(data);
    datagen::combatart::AddWeekBanners(data);
    for (const auto& [name, bytes] : data.spriteArchive) {
      std::string why;
      auto sprite = Sprite::Decode(name, bytes, frames, &why);
      EXPECT_TRUE(sprite) << name << ": " << why;
      if (sprite) sprites[name] = std::move(sprite);
    }
  }
};

Pictures& Data() {
  static Pictures pictures;
  return pictures;
}

std::vector<uint16_t> Render(const Sprite& s, int frame, int width, int height) {
  std::vector<uint16_t> px(static_cast<size_t>(width) * height, 0x0841);
  PixelTarget target{px.data(), width, height, width * 2};
  s.DrawFrame(0, frame, 0, 0, width, height, target, 0, 0, false, true);
  return px;
}

TEST(GeneratedInterfacePictures, KeepTheFramesTheScreensPickAndTellThemApart) {
  struct Set {
    const char* name;
    int frames, width, height;
    int distinct;  // frames told apart, from frame 0
  };
  const Set sets[] = {
      {"itmtl.def", 4, 38, 38, 4},     {"itmtls.def", 4, 34, 34, 4},   {"itmcl.def", 4, 38, 38, 4},
      {"itmcls.def", 4, 34, 34, 4},    {"itpt.def", 36, 58, 64, 32},   {"crest58.def", 9, 58, 64, 9},
      {"scnrmpsz.def", 5, 29, 23, 5},  {"scnrvict.def", 12, 32, 24, 12}, {"scnrloss.def", 4, 32, 24, 4},
      {"ScnrStar.def", 11, 48, 32, 4}, {"un44.def", NUM_HEROES, 44, 44, 1}, {"un32.def", NUM_HEROES, 32, 32, 1},
      {"iam002.def", 4, 32, 32, 4},    {"iam012.def", 4, 64, 16, 4},   {"AdvView.def", 4, 49, 51, 4},
      {"scbutt1.def", 4, 31, 28, 4},   {"gspbut3.def", 4, 30, 46, 4},  {"HiScCam.def", 4, 41, 199, 4},
      {"AOFLGBR.DEF", 4, 42, 50, 4},    {"adopb2r.def", 4, 50, 24, 4},  {"hsbtns6.def", 4, 54, 32, 4},
      {"icm001.def", 4, 48, 36, 4},    {"sysopb1.def", 4, 46, 32, 2},  {"tsbtns.def", 7, 48, 30, 7},
  };
  for (const Set& set : sets) {
    SCOPED_TRACE(set.name);
    ASSERT_TRUE(Data().sprites.count(set.name));
    const Sprite& s = *Data().sprites[set.name];
    ASSERT_EQ(s.FrameCount(0), set.frames);
    std::set<std::vector<uint16_t>> distinct;
    for (int f = 0; f < set.frames; ++f) {
      ASSERT_EQ(s.Frame(0, f)->FullWidth(), set.width) << "frame " << f;
      ASSERT_EQ(s.Frame(0, f)->FullHeight(), set.height) << "frame " << f;
      const std::vector<uint16_t> px = Render(s, f, set.width, set.height);
      EXPECT_EQ(std::count(px.begin(), px.end(), 0x0841), 0) << "frame " << f << " has holes";
      if (f < set.distinct) distinct.insert(px);
    }
    EXPECT_EQ(distinct.size(), static_cast<size_t>(set.distinct));
  }
}

TEST(GeneratedInterfacePictures, TownViewsFollowTheTownsPortraitFrame) {
  // Frame 2 x type + built today + 16 without a fort: the eight types differ, and so do a town
  // with and without its fort and before and after building today. The town lists' rows show
  // the same views two frames later, after the empty row and the selection's frame.
  for (const auto& [name, first, w, h] : {std::tuple{"itpt.def", 0, 58, 64}, std::tuple{"itpa.def", 2, 48, 32}}) {
    SCOPED_TRACE(name);
    const Sprite& s = *Data().sprites.at(name);
    ASSERT_EQ(s.FrameCount(0), first + 32 + (first ? 0 : 4));
    auto frame = [&](int f) { return Render(s, first + f, w, h); };
    for (int type = 0; type < 8; ++type) {
      SCOPED_TRACE(type);
      EXPECT_NE(frame(2 * type), frame(2 * type + 1));
      EXPECT_NE(frame(2 * type), frame(2 * type + 16));
      EXPECT_NE(frame(2 * type), frame(2 * ((type + 1) % 8)));
    }
  }
}

TEST(GeneratedInterfacePictures, WeekBannersUnrollBelowThePanelsCaption) {
  // The status panel plays a week's banner once and keeps its last frame, drawing each frame
  // over the one before and the caption over the top rows: every frame moves on from the one
  // before and covers all it drew, the top stays clear, and the four weeks end on different
  // banners.
  std::set<std::vector<uint16_t>> ends;
  for (int week = 1; week <= 4; ++week) {
    SCOPED_TRACE(week);
    const std::string name = "NewWeek" + std::to_string(week) + ".def";
    ASSERT_TRUE(Data().sprites.count(name));
    const Sprite& s = *Data().sprites[name];
    ASSERT_EQ(s.FrameCount(0), NEW_DAY_FRAMES);
    std::vector<uint16_t> before;
    for (int f = 0; f < NEW_DAY_FRAMES; ++f) {
      ASSERT_EQ(s.Frame(0, f)->FullWidth(), 175);
      ASSERT_EQ(s.Frame(0, f)->FullHeight(), 166);
      const std::vector<uint16_t> px = Render(s, f, 175, 166);
      EXPECT_EQ(std::count(px.begin(), px.begin() + 175 * 27, 0x0841), 175 * 27) << "frame " << f;
      EXPECT_NE(px, before) << "frame " << f;
      for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != 0x0841 && px[i] == 0x0841) {
          ADD_FAILURE() << "frame " << f << " leaves (" << i % 175 << ", " << i / 175 << ") of the one before";
          break;
        }
      before = px;
    }
    ends.insert(before);
  }
  EXPECT_EQ(ends.size(), 4u);
}

TEST(GeneratedInterfacePictures, ButtonFacesStayOutOfThePlayerEntries) {
  // The adventure screen gives entries 224-255 of its command buttons the player's colours:
  // only the rim may use them.
  const datagen::combatart::LargeDrawing drawing = datagen::combatart::DrawResource(6);
  for (bool playerRim : {false, true}) {
    const std::vector<FramePicture> frames =
        datagen::combatart::PictureButton(drawing, 32, 32, {250, 250, 250}, playerRim);
    ASSERT_EQ(frames.size(), 4u);
    int rimEntries = 0;
    for (const FramePicture& f : frames)
      for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
          const bool rim = x < 3 || y < 3 || x >= f.width - 3 || y >= f.height - 3;
          const uint16_t v = f.At(x, y);
          if (v >= 224 && v < 256) {
            EXPECT_TRUE(rim) << "(" << x << ", " << y << ")";
            ++rimEntries;
          }
        }
    EXPECT_EQ(rimEntries > 0, playerRim);
  }
}

}  // namespace

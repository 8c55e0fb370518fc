// The generator's map art loads with the engine's decoders and has the groups, frames and
// sizes the map view draws, the encodings its blitters need, and shroud pieces whose shape
// follows the edge table.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <cmath>
#include <memory>

#include "AdventureArt.h"
#include "CombatArtKit.h"
#include "IconArtKit.h"
#include "MapCreatureArt.h"
#include "DataSet.h"
#include "GameMaps.h"
#include "GameMapsKit.h"
#include "MapObjectArt.h"
#include "engine/gfx/Sprite.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/MapSpriteNames.h"

namespace {

struct Generated {
  OwnedFrameStore store;
  std::map<std::string, std::unique_ptr<Sprite>> sprites;
  Generated() {
    DataSet data;
    AddAdventureArt(data);
    for (const auto& [name, bytes] : data.spriteArchive) {
      std::string error;
      auto s = Sprite::Decode(name, bytes, store, &error);
      EXPECT_TRUE(s) << name << ": " << error;
      sprites[name] = std::move(s);
    }
  }
  Sprite* Get(const std::string& name) {
    auto it = sprites.find(name);
    return it == sprites.end() ? nullptr : it->second.get();
  }
};

Generated& Art() {
  static Generated art;
  return art;
}

TEST(GeneratedMapArt, SpritesHaveTheGroupsFramesAndEncodingsTheMapViewDraws) {
  struct Need {
    std::string name;
    int groups;     // groups 0 .. groups-1 present
    int frames;     // in each, at least
    int width, height;
    int format;     // of frame 0 of group 0
  };
  std::vector<Need> needs = {
      {"grastl.def", 1, TERRAIN_FRAMES, 32, 32, 0}, {"watrtl.def", 1, TERRAIN_FRAMES, 32, 32, 0},
      {"clrrvr.def", 1, 16, 32, 32, 1},             {"cobbrd.def", 1, 16, 32, 32, 1},
      {"edg.def", 1, 36, 32, 32, 1},                {"adag.def", 1, 50, 32, 32, 2},
      {"tshrc.def", 1, 4, 32, 32, 2},               {"tshre.def", 1, 34, 32, 32, 2},
      {"ah15_.def", 10, 1, 96, 64, 3},              {"af07.def", 10, 8, 96, 64, 3},
      {"ab03_.def", 10, 1, 96, 64, 3},              {"abm01_.def", 10, 8, 96, 64, 3},
      {"abf02k.def", 10, 8, 96, 64, 3},             {"radar.def", 1, 14, 1, 1, 1},
      {"agemlr.def", 1, 8, 46, 46, 1},              {"avwattak.def", 1, 244, 64, 64, 3},
  };
  for (const Need& n : needs) {
    SCOPED_TRACE(n.name);
    Sprite* s = Art().Get(n.name);
    ASSERT_TRUE(s);
    for (int g = 0; g < n.groups; ++g) EXPECT_GE(s->FrameCount(g), g < 5 || n.groups == 1 ? n.frames : 8) << g;
    const SpriteFrame* f = s->Frame(0, 0);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->FullWidth(), n.width);
    EXPECT_EQ(f->FullHeight(), n.height);
    EXPECT_EQ(f->Format(), n.format);
  }
  // The radar's view frames: the map view's area at each map size's scale.
  const SpriteFrame* view72 = Art().Get("radar.def")->Frame(0, 3);
  EXPECT_EQ(view72->FullWidth(), 38);
  EXPECT_EQ(view72->FullHeight(), 34);
  // Terrain palettes carry distinct radar colours in entries 8 and 9.
  std::set<uint16_t> ground;
  for (const char* t : {"dirttl.def", "sandtl.def", "grastl.def", "snowtl.def", "swmptl.def", "rougtl.def",
                        "subbtl.def", "lavatl.def", "watrtl.def", "rocktl.def"}) {
    uint16_t* p = Art().Get(t)->GetPaletteColours();
    EXPECT_NE(p[8], p[9]) << t;
    ground.insert(p[8]);
  }
  EXPECT_EQ(ground.size(), 10u);
}

TEST(GeneratedMapArt, ShroudPiecesAreDarkInsideAndOpenTowardExploredNeighbours) {
  auto draw = [](const char* name, int frame, bool mirror) {
    std::vector<uint16_t> px(32 * 32, 0xFFFF);
    Art().Get(name)->DrawTileWithShadow(frame, 0, 0, 32, 32, PixelTarget{px.data(), 32, 32, 64}, 0, 0, mirror, false);
    return px;
  };
  // Full shroud: opaque and dark everywhere.
  for (uint16_t v : draw("tshrc.def", 2, false)) EXPECT_LT(v, 0x4000);
  // Piece 11 (every neighbour explored): dark in the middle, untouched at every side.
  auto alone = draw("tshre.def", 10, false);
  EXPECT_LT(alone[16 * 32 + 16], 0x4000);
  for (int k : {0 * 32 + 16, 31 * 32 + 16, 16 * 32 + 0, 16 * 32 + 31}) EXPECT_EQ(alone[k], 0xFFFF) << k;
  // Piece 8 (only the right neighbour unexplored): the right side dark, the left side open;
  // mirrored, the other way round.
  auto right = draw("tshre.def", 7, false);
  EXPECT_LT(right[16 * 32 + 31], 0x4000);
  EXPECT_EQ(right[16 * 32 + 0], 0xFFFF);
  auto left = draw("tshre.def", 7, true);
  EXPECT_LT(left[16 * 32 + 0], 0x4000);
  // Between dark and open the ground shows darkened.
  bool shaded = false;
  for (int x = 0; x < 32; ++x) shaded |= right[16 * 32 + x] != 0xFFFF && right[16 * 32 + x] >= 0x4000;
  EXPECT_TRUE(shaded);
}

// Every object sprite the maps name has a picture in every frame, encoded so that its shadow
// pixels are left to the shadow pass.
TEST(GeneratedMapArt, EveryObjectTheMapsPlaceHasAPictureInEachFrame) {
  std::map<std::string, datagen::MapBytes> entries = datagen::MakeMapObjectEntries();
  OwnedFrameStore store;
  for (const datagen::MapFileDef& m : {datagen::MakeDemoMap(), datagen::MakeObjectsTestMap(),
                                       datagen::MakeUndergroundTestMap(), datagen::MakeNetworkTestMap()})
    for (const datagen::MapTemplateDef& t : m.templates) {
      SCOPED_TRACE(t.sprite);
      auto it = entries.find(t.sprite);
      ASSERT_NE(it, entries.end());
      std::string error;
      auto sprite = Sprite::Decode(t.sprite, it->second, store, &error);
      ASSERT_TRUE(sprite) << error;
      ASSERT_GE(sprite->FrameCount(0), 1);
      for (int f = 0; f < sprite->FrameCount(0); ++f) {
        const SpriteFrame* frame = sprite->Frame(0, f);
        ASSERT_TRUE(frame);
        EXPECT_GT(frame->StoredWidth() * frame->StoredHeight(), 0) << f;
        EXPECT_EQ(frame->Format(), 3) << f;
      }
    }
}

// A map sprite's frame 0 or a list picture, as the screen shows it (0x0841 where nothing is).
std::vector<uint16_t> Shown(const Sprite& s, int frame, int size, bool object) {
  std::vector<uint16_t> px(static_cast<size_t>(size) * size, 0x0841);
  PixelTarget t{px.data(), size, size, size * 2};
  if (object) s.DrawObjectGroupFrame(0, frame, 0, 0, size, size, t, 0, 0, false);
  else s.DrawFrame(0, frame, 0, 0, size, size, t, 0, 0, false, true);
  return px;
}

// The share of the pixels inside a 32 x 32 picture (its edge left out) that are drawn in the
// map picture and show the same colour in the other picture.
double Agreement(const std::vector<uint16_t>& map, const std::vector<uint16_t>& other) {
  int drawn = 0, same = 0;
  for (int y = 1; y < 31; ++y)
    for (int x = 1; x < 31; ++x) {
      uint16_t v = map[static_cast<size_t>(y) * 32 + x];
      if (v == 0x0841 || v < 0x1000) continue;  // nothing, or the outline and shadow
      ++drawn;
      same += other[static_cast<size_t>(y) * 32 + x] == v;
    }
  return drawn ? double(same) / drawn : 0;
}

// A stack on the map shows its own creature, and an artifact its own item: each creature's map
// picture agrees with that creature's small portrait where the figure covers both, better than
// with any other creature's portrait; each artifact's map picture agrees with the drawing its
// icon is made from, shrunk to the cell, better than with any other artifact's.
TEST(GeneratedMapArt, StacksAndArtifactsOnTheMapShowTheirOwnCreatureAndItem) {
  std::map<std::string, datagen::MapBytes> entries = datagen::MakeMapObjectEntries();
  DataSet icons;
  datagen::combatart::AddCreaturePortraits(icons);
  std::vector<datagen::FramePicture> drawings;
  for (int a = 0; a < NUM_ARTIFACTS; ++a) {
    const datagen::combatart::LargeDrawing d = datagen::combatart::DrawArtifactPicture(a);
    drawings.push_back(datagen::combatart::Shrink(&d, datagen::MapArtifactPlacement(), nullptr));
  }
  datagen::combatart::AddPlainSprite(icons, "drawings.def", datagen::combatart::IconPalette(), drawings);
  OwnedFrameStore store;
  auto decode = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string error;
    auto sprite = Sprite::Decode(name, bytes, store, &error);
    EXPECT_TRUE(sprite) << name << ": " << error;
    return sprite;
  };
  auto portraits = decode("cprsmall.def", icons.spriteArchive.at("cprsmall.def"));
  ASSERT_TRUE(portraits);

  // The map sprite `name` of object n agrees with reference n, better than (or, where two
  // objects share one drawing, as well as) with any other.
  auto check = [&](const std::string& name, int n, const std::vector<std::vector<uint16_t>>& references) {
    SCOPED_TRACE(name);
    auto sprite = decode(name, entries.at(name));
    ASSERT_TRUE(sprite);
    const std::vector<uint16_t> onMap = Shown(*sprite, 0, 32, true);
    const double own = Agreement(onMap, references[n]);
    EXPECT_GT(own, 0.4);
    for (size_t other = 0; other < references.size(); ++other) {
      if (static_cast<int>(other) == n) continue;
      const double theirs = Agreement(onMap, references[other]);
      if (theirs == own) {
        EXPECT_EQ(references[other], references[n]) << "looks like " << other;
      } else {
        EXPECT_LT(theirs, own) << "looks like " << other;
      }
    }
  };
  std::vector<std::vector<uint16_t>> portrait(NUM_CREATURE_MAP_SPRITES);
  for (int c = 0; c < NUM_CREATURE_MAP_SPRITES; ++c) portrait[c] = Shown(*portraits, c + 2, 32, false);
  for (int c = 0; c < NUM_CREATURE_MAP_SPRITES; ++c) check(creatureMapSprites[c], c, portrait);

  auto items = decode("drawings.def", icons.spriteArchive.at("drawings.def"));
  ASSERT_TRUE(items);
  std::vector<std::vector<uint16_t>> item(NUM_ARTIFACTS);
  for (int a = 0; a < NUM_ARTIFACTS; ++a) item[a] = Shown(*items, a, 32, false);
  for (int a = 0; a < NUM_ARTIFACTS; ++a) check(ArtifactMapSprite(a), a, item);
}

// The drawn door or gate of a visitable object stands on its entrance cell, so the spot a player
// clicks to visit it is under the doorway and not beside it.
TEST(GeneratedMapArt, DoorsAreDrawnOverTheEntranceCell) {
  const std::array<uint8_t, 768> palette = datagen::ObjectPalette();
  auto dark = [&](uint16_t v) {
    if (v & datagen::FramePicture::kCodeBit) return false;
    int r = palette[3 * v], g = palette[3 * v + 1], b = palette[3 * v + 2];
    return std::max({r, g, b}) < 110 && r + g + b < 170;
  };
  struct Case {
    const char* what;
    int cls;
    datagen::FramePicture picture;
  };
  std::vector<Case> cases;
  for (int sub = 0; sub < 8; ++sub) cases.push_back({"mine", 53, datagen::ObjectPicture(53, sub, 2, 2, 0)});
  for (int cls : {17, 20}) cases.push_back({"dwelling", cls, datagen::ObjectPicture(cls, 0, 2, 2, 0)});
  cases.push_back({"garrison", 33, datagen::ObjectPicture(33, 0, 2, 1, 0)});
  for (int kind = 0; kind < 3; ++kind) cases.push_back({"town", 98, datagen::TownPicture(kind, 0, 0)});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.cls));
    datagen::gamemaps::Shape shape = datagen::gamemaps::ShapeOf(c.cls);
    ASSERT_EQ(c.picture.width, 32 * shape.width);
    int column = -1;  // the entrance cell's column from the left, on the bottom row
    for (int i = 0; i < shape.width; ++i)
      if (shape.action & datagen::MaskCell(i, 0)) column = shape.width - 1 - i;
    ASSERT_GE(column, 0);
    // The widest dark run just above the ground line is the open doorway.
    const int y = c.picture.height - 6;
    int best = 0, bestStart = -1;
    for (int x = 0; x < c.picture.width;) {
      int start = x;
      while (x < c.picture.width && dark(c.picture.At(x, y))) ++x;
      if (x - start > best) best = x - start, bestStart = start;
      x = std::max(x, start + 1);
    }
    ASSERT_GE(best, 8);
    EXPECT_GE(bestStart, 32 * column);
    EXPECT_LE(bestStart + best, 32 * (column + 1));
  }
}

}  // namespace

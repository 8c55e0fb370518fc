// A small adventure map in memory for the map view, radar and selection tests: a game with one
// level of grass, players 0 (local human) and 1, a screen bitmap, and an adventure manager
// whose sprites are test sprites of plain colours, so that a pixel tells which sprite, frame
// and piece was drawn there.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestSprites.h"
#include "adventure/screen/AdvManager.h"
#include "adventure/screen/MapViewTables.h"
#include "engine/gfx/Sprite.h"
#include "engine/loop/HeroWindowManager.h"
#include "world/Game.h"

namespace advtest {

using testart::Painter;
using testart::TestPalette;
using testart::TestSprites;

// Palette indices the fixture's sprites use.
enum : int {
  GRASS = 20,       // terrain tiles: GRASS + frame
  EDGE = 60,        // "edg.def": EDGE + frame (36 frames)
  SHROUD = 100,     // full shroud frames 0-3
  SHROUD_EDGE = 110,  // edge pieces: SHROUD_EDGE + frame (34 frames)
  ARROW = 150,      // arrows: ARROW + frame (50 frames)
  HERO_PIECE = 210, // hero frames: HERO_PIECE + 3 x piece row + piece column
  HERO_FLAG = 220,
  OBJECT = 230,     // objects: OBJECT + template index
  ROAD = 250,
};

class MapViewFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    savedGame_ = game;
    savedWindows_ = heroWindowManager;
    game_ = std::make_unique<Game>();
    game = game_.get();
    windows_ = std::make_unique<HeroWindowManager>();
    windows_->screen = std::make_unique<Bitmap16>(800, 600);
    heroWindowManager = windows_.get();
    for (auto& p : game->players) p.Reset();
    game->players[0].isHuman = game->players[0].isLocal = 1;
    currentPlayerIndex = 0;
    currentPlayer = &game->players[0];
    localPlayerIndex = 0;
    gameType = 0;
    viewerMask = 1;
    showMoves = true;
    mapHidden = terrainOnlyView = false;
    MakeMap(36);
    BuildSprites();
  }

  void TearDown() override {
    game = savedGame_;
    heroWindowManager = savedWindows_;
    currentPlayer = nullptr;
  }

  void MakeMap(int size) {
    game->map.Allocate(size, false);
    for (MapCell& c : game->map.cells) {
      c.terrain = 2;
      c.flags = CELL_PASSABLE;
    }
    std::fill(game->map.visibility.begin(), game->map.visibility.end(), 1);
    adv.routeMarks.assign(static_cast<size_t>(size) * size, 0);
  }

  void BuildSprites() {
    for (int t = 0; t < 10; ++t) {
      // Palette entries 8 and 9 carry the radar's ground and obstacle colours.
      adv.sprites.terrain[t] = art.Solid(SPRITE_TYPE_TILESET, 32, 32, 4, GRASS + 4 * t);
    }
    adv.sprites.edge = art.Solid(SPRITE_TYPE_TILESET, 32, 32, 36, EDGE);
    adv.sprites.shroud = art.Solid(SPRITE_TYPE_TILESET, 32, 32, 4, SHROUD);
    // Edge pieces: left half SHROUD_EDGE + frame, right half transparent, so mirroring shows.
    adv.sprites.shroudEdges = art.Make(SPRITE_TYPE_TILESET, 32, 32, 1, 34, [](int, int f, int x, int) {
      return x < 16 ? uint16_t(SHROUD_EDGE + f) : datagen::FramePicture::kTransparent;
    });
    adv.sprites.arrows = art.Solid(SPRITE_TYPE_TILESET, 32, 32, 50, ARROW);
    adv.sprites.roads[1] = art.Solid(SPRITE_TYPE_TILESET, 32, 32, 1, ROAD);
    // Heroes: each 32 x 32 piece of the 96 x 64 frame its own colour, the left 4 columns of
    // every piece open so that the flag behind shows there.
    Painter hero = [](int, int, int x, int y) {
      if (x % 32 < 4) return datagen::FramePicture::kTransparent;
      return uint16_t(HERO_PIECE + 3 * (y / 32) + x / 32);
    };
    adv.sprites.heroes.fill(art.Make(SPRITE_TYPE_HERO, 96, 64, 5, 1, hero, 3));
    adv.sprites.heroFlags.fill(
        art.Make(SPRITE_TYPE_HERO, 96, 64, 5, 1, [](int, int, int, int) { return uint16_t(HERO_FLAG); }, 3));
    adv.ownerColours = {0x0841, 0x1000, 0x2000, 0x3000, 0x4000, 0x5000, 0x6000, 0x7000, 0x8000};
  }

  // A template of w x h cells, every piece drawn, flat or not, of a class.
  int AddTemplate(int objectClass, int width = 1, int height = 1, bool flat = false, bool flagPixels = false) {
    ObjectTemplate t;
    t.width = static_cast<uint8_t>(width);
    t.height = static_cast<uint8_t>(height);
    t.objectClass = objectClass;
    t.overlay = flat ? 1 : 0;
    uint64_t all = 0;
    for (int j = 0; j < height; ++j)
      for (int i = 0; i < width; ++i) all |= uint64_t(1) << ObjectTemplate::MaskBit(i, j);
    t.masks[0] = all;
    t.masks[3] = uint64_t(1) << ObjectTemplate::MaskBit(0, 0);  // entrance: the anchor
    int index = static_cast<int>(game->map.templates.size());
    game->map.templates.push_back(t);
    adv.templateSprites.push_back(art.Make(SPRITE_TYPE_ADVOBJ, 32 * width, 32 * height, 1, 1,
                                           [index, flagPixels](int, int, int x, int) {
                                             if (flagPixels && x < 8) return datagen::FramePicture::Code(5);
                                             return uint16_t(OBJECT + index);
                                           },
                                           3));
    return index;
  }

  // Places an object with its anchor (bottom-right cell) at (x, y) on every cell it covers.
  int AddObject(int templateIndex, int x, int y, int layer, int32_t cellData = 0, bool mainObject = true) {
    GameMap& map = game->map;
    const ObjectTemplate& t = map.templates[templateIndex];
    int index = static_cast<int>(map.objects.size());
    MapObject o;
    o.x = static_cast<uint8_t>(x);
    o.y = static_cast<uint8_t>(y);
    o.templateIndex = static_cast<uint16_t>(templateIndex);
    map.objects.push_back(o);
    for (int j = 0; j < t.height; ++j)
      for (int i = 0; i < t.width; ++i) {
        MapCell& c = map.Cell(x - i, y - j, 0);
        DrawEntry e{static_cast<uint16_t>(index), static_cast<uint8_t>((j << 4) | i), static_cast<uint8_t>(layer)};
        auto at = std::upper_bound(c.drawEntries.begin(), c.drawEntries.end(), e,
                                   [](const DrawEntry& a, const DrawEntry& b) { return a.layer < b.layer; });
        c.drawEntries.insert(at, e);
        if (!mainObject) continue;
        c.objectClass = t.objectClass;
        c.objectIndex = static_cast<int16_t>(index);
        c.data = cellData;
        if (i == 0 && j == 0) c.flags |= CELL_ENTRANCE;
        else c.flags &= static_cast<uint16_t>(~CELL_PASSABLE);
      }
    return index;
  }

  // A hero of player `owner` standing at (x, y).
  Hero& AddHero(int id, int owner, int x, int y, int facing = 2) {
    Hero& h = game->heroes[id];
    h.id = id;
    h.owner = static_cast<int8_t>(owner);
    h.heroClass = 0;
    h.direction = static_cast<uint8_t>(facing);
    h.placement.x = static_cast<int16_t>(x);
    h.placement.y = static_cast<int16_t>(y);
    h.placement.level = 0;
    game->heroPool[id] = static_cast<uint8_t>(owner);
    game->players[owner].AddHero(id);
    game->PlaceOnMap(h.placement, 34, id);
    return h;
  }

  uint16_t Colour(Sprite* s, int index) { return s->GetPaletteColours()[index]; }
  uint16_t TileColour(int index) { return Colour(adv.sprites.edge, index); }
  uint16_t Pixel(int x, int y) { return heroWindowManager->screen->Pixel(x, y); }
  // The screen pixel (dx, dy) inside the map cell (x, y) for the current origin.
  uint16_t CellPixel(int x, int y, int dx = 16, int dy = 16) {
    return Pixel(32 * (x - adv.viewX) + dx, 8 + 32 * (y - adv.viewY) + dy);
  }
  void Draw() {
    heroWindowManager->screen->FillRect(0, 0, 800, 600, 0xFFFF);
    ASSERT_EQ(adv.DrawMapViewAt(adv.viewX, adv.viewY, adv.viewLevel, true, false), 1);
  }

  TestSprites art;
  AdvManager adv;

 private:
  Game* savedGame_ = nullptr;
  HeroWindowManager* savedWindows_ = nullptr;
  std::unique_ptr<Game> game_;
  std::unique_ptr<HeroWindowManager> windows_;
};

}  // namespace advtest

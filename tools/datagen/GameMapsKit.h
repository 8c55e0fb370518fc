// The pieces the map writers share (GameMaps.cpp and its GameMaps_*.cpp parts): the terrain
// types, the footprint of each object class, and the builder that places objects on free land
// near a wished-for cell (spiralling outward), so each map keeps its objects apart and off
// water and rock. Private to the generator.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MapWriter.h"

namespace datagen::gamemaps {

// Terrain types.
enum : uint8_t { DIRT = 0, SAND = 1, GRASS = 2, SNOW = 3, SWAMP = 4, ROUGH = 5, CAVE = 6, LAVA = 7, WATER = 8, ROCK = 9 };

struct Shape {
  int width = 1;
  int height = 1;
  uint64_t passability = 0;  // passable cells
  uint64_t action = MaskCell(0, 0);
};

// The footprint, open cells and action cell of an object class.
Shape ShapeOf(int cls);
// The sprite an object of this class and subclass is drawn with.
std::string SpriteFor(int cls, int sub);

struct Point {
  int x = -1, y = -1, level = 0;
};

class MapBuilder {
 public:
  MapBuilder(int size, bool underground) {
    map.size = size;
    map.underground = underground ? 1 : 0;
    map.FillTiles(GRASS, 20);  // frames from 20 are open ground; below 20, edge pieces
    used.assign(map.tiles.size(), 0);
  }

  void SetTerrain(int x, int y, int level, uint8_t terrain, uint8_t sprite = 0) {
    MapTile& t = map.Tile(x, y, level);
    t.terrain = terrain;
    t.terrainSprite = sprite;
    if (terrain == WATER || terrain == ROCK) Use(x, y, level);
  }

  // Keeps objects off a cell.
  void Reserve(int x, int y, int level) { Use(x, y, level); }

  // Puts the object with its anchor exactly here.
  Point Put(int cls, int sub, int x, int y, int level, MapBytes data) {
    Shape s = ShapeOf(cls);
    MapTemplateDef t;
    t.sprite = SpriteFor(cls, sub);
    t.passability = s.passability;
    t.action = s.action;
    t.objectClass = cls;
    t.subclass = sub;
    MapObjectDef o;
    o.x = static_cast<uint8_t>(x);
    o.y = static_cast<uint8_t>(y);
    o.level = static_cast<uint8_t>(level);
    o.templateIndex = map.AddTemplate(t);
    o.classData = std::move(data);
    map.objects.push_back(std::move(o));
    for (int i = -1; i <= s.width; ++i)
      for (int j = -1; j <= s.height; ++j) Use(x - i, y - j, level);
    // The entrance cell of a town is one left of the anchor.
    return Point{cls == 77 || cls == 98 ? x - 1 : x, y, level};
  }

  // Puts the object at the free place nearest (x, y).
  Point Place(int cls, int sub, int x, int y, int level, MapBytes data) {
    Shape s = ShapeOf(cls);
    for (int r = 0; r < map.size; ++r)
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
          int ax = x + dx, ay = y + dy;
          if (Fits(ax, ay, level, s)) return Put(cls, sub, ax, ay, level, std::move(data));
        }
    std::fprintf(stderr, "datagen: no room for object class %d near %d,%d\n", cls, x, y);
    return Point{};
  }

  MapFileDef map;

 private:
  void Use(int x, int y, int level) {
    if (x >= 0 && y >= 0 && x < map.size && y < map.size) used[static_cast<size_t>(x + map.size * (y + level * map.size))] = 1;
  }
  bool Free(int x, int y, int level) const {
    return x >= 1 && y >= 1 && x < map.size - 1 && y < map.size - 1 &&
           !used[static_cast<size_t>(x + map.size * (y + level * map.size))];
  }
  bool Fits(int x, int y, int level, const Shape& s) const {
    for (int i = 0; i < s.width; ++i)
      for (int j = -1; j < s.height; ++j)
        if (!Free(x - i, y - j, level)) return false;
    return true;
  }

  std::vector<uint8_t> used;
};

inline std::array<uint8_t, 6> Buildings(std::initializer_list<int> ids) {
  std::array<uint8_t, 6> b{};
  for (int id : ids) b[id / 8] |= static_cast<uint8_t>(1 << (id % 8));
  return b;
}

inline MapBytes Position(int x, int y, int level) {
  return MapBytes{static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(level)};
}

// A reward of resources with a message, used by the treasure objects.
inline mapdata::RewardDef GoldReward(int gold, const std::string& text) {
  mapdata::RewardDef r;
  r.message = mapdata::GuardDef{text, std::nullopt};
  r.resources[6] = gold;
  return r;
}

}  // namespace datagen::gamemaps

#include "AdventureArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DataSet.h"
#include "DisplayPictures.h"
#include "MapArtKit.h"
#include "SpriteWriter.h"
#include "adventure/screen/MapViewTables.h"

namespace {

using datagen::FramePicture;
using datagen::SpriteDef;
using datagen::SpriteFrameDef;
using datagen::SpriteGroupDef;

constexpr int TYPE_HERO = 68, TYPE_TILESET = 69, TYPE_INTERFACE = 71;
using namespace datagen::mapart;

uint32_t Hash(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
double Noise(int x, int y, int seed) { return (Hash(x, y, seed) & 0xFFFF) / 65535.0; }
// Smooth noise that wraps every 32 pixels, so tiles join without seams.
double Smooth(int x, int y, int seed, int cell) {
  auto corner = [&](int cx, int cy) { return Noise(((cx % (32 / cell)) + 32) % 32, ((cy % (32 / cell)) + 32) % 32, seed); };
  double fx = double(x) / cell, fy = double(y) / cell;
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  double tx = fx - x0, ty = fy - y0;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  double a = corner(x0, y0) + (corner(x0 + 1, y0) - corner(x0, y0)) * tx;
  double b = corner(x0, y0 + 1) + (corner(x0 + 1, y0 + 1) - corner(x0, y0 + 1)) * tx;
  return a + (b - a) * ty;
}

std::string FrameName(const std::string& stem, int i) { return stem + "_" + std::to_string(i); }

void AddSprite(DataSet& data, const std::string& name, int type, int width, int height, const Palette& palette,
               std::vector<SpriteGroupDef> groups) {
  SpriteDef def;
  def.type = type;
  def.width = width;
  def.height = height;
  def.palette = palette;
  def.groups = std::move(groups);
  data.AddSpriteEntry(name, datagen::WriteSprite(def));
}

// One group of frames named stem_0, stem_1, ...
SpriteGroupDef Group(int index, const std::string& stem, int first, const std::vector<FramePicture>& pictures,
                     int format) {
  SpriteGroupDef g{index, {}};
  for (size_t i = 0; i < pictures.size(); ++i)
    g.frames.push_back({FrameName(stem, first + static_cast<int>(i)), pictures[i], format});
  return g;
}

// ---- Terrain ----

struct TerrainLook {
  const char* name;
  Colour dark, light;   // the ramp
  Colour radar, block;  // radar colours of open ground and of obstacles
};

const TerrainLook kTerrains[10] = {
    {"dirttl", {70, 45, 20}, {170, 125, 75}, {128, 88, 48}, {70, 50, 30}},
    {"sandtl", {170, 140, 70}, {250, 230, 160}, {222, 198, 120}, {150, 120, 70}},
    {"grastl", {20, 80, 20}, {110, 190, 70}, {60, 140, 40}, {25, 80, 25}},
    {"snowtl", {150, 170, 200}, {255, 255, 255}, {225, 235, 245}, {150, 160, 180}},
    {"swmptl", {25, 50, 35}, {100, 130, 80}, {60, 95, 60}, {30, 55, 40}},
    {"rougtl", {80, 70, 55}, {170, 155, 130}, {130, 115, 95}, {85, 75, 60}},
    {"subbtl", {40, 30, 50}, {120, 100, 130}, {85, 70, 95}, {45, 35, 55}},
    {"lavatl", {25, 15, 15}, {90, 60, 50}, {110, 40, 20}, {50, 25, 20}},
    {"watrtl", {10, 40, 110}, {90, 160, 230}, {40, 90, 180}, {20, 50, 120}},
    {"rocktl", {5, 5, 8}, {55, 55, 60}, {25, 25, 28}, {10, 10, 12}},
};

// Entries the idle tick cycles: water 229-240 and 242-253, lava 246-254.
constexpr int WATER_A = 229, WATER_A_LEN = 12, WATER_B = 242, WATER_B_LEN = 12;
constexpr int LAVA = 246, LAVA_LEN = 9;

// The shore side or corner of an edge piece: distance (0 at the edge) into the cell from
// direction d (0 N, 1 NE, ... 7 NW) at (x, y).
double EdgeDistance(int d, int x, int y) {
  double cx = x + 0.5, cy = y + 0.5;
  switch (d) {
    case 0: return cy;
    case 2: return 32 - cx;
    case 4: return 32 - cy;
    case 6: return cx;
    case 1: return std::hypot(32 - cx, cy);
    case 3: return std::hypot(32 - cx, 32 - cy);
    case 5: return std::hypot(cx, 32 - cy);
    default: return std::hypot(cx, cy);
  }
}

FramePicture TerrainTile(int type, int frame) {
  FramePicture p(32, 32);
  int seed = type * 1000 + frame;
  bool edge = frame < TERRAIN_EDGE_FRAMES;
  int side = frame % 8;
  double shoreWidth = 6 + 4 * (frame / 8);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      double n = 0.6 * Smooth(x, y, type * 7 + 1, 8) + 0.4 * Noise(x, y, seed);
      uint16_t v = Ramp(0.3 + 0.45 * n);
      switch (type) {
        case 0:  // dirt: pebbles
          if (Noise(x / 2, y / 2, seed + 5) > 0.93) v = Ramp(0.1);
          break;
        case 1:  // sand: ripples
          v = Ramp(0.45 + 0.25 * std::sin((x + 2 * y) * 0.55 + 3 * Smooth(x, y, 3, 16)) + 0.15 * Noise(x, y, seed));
          break;
        case 2:  // grass: tufts and a few flowers
          if (Noise(x, y / 3, seed + 1) > 0.86) v = Ramp(0.05 + 0.1 * Noise(x, y, 9));
          if (Noise(x / 2, y / 2, seed + 2) > 0.985) v = Cube({255, 240, 60});
          break;
        case 3:  // snow: drifts and glitter
          v = Ramp(0.65 + 0.3 * Smooth(x, y, 11, 16));
          if (Noise(x, y, seed + 3) > 0.97) v = Cube({255, 255, 255});
          break;
        case 4:  // swamp: murky puddles and reeds
          if (Smooth(x, y, seed % 7 + 20, 8) > 0.66) v = Cube({20, 60, 70});
          if (Noise(x, y / 4, seed + 4) > 0.93) v = Ramp(0.95);
          break;
        case 5:  // rough: cracks and stones
          if (std::fabs(Smooth(x, y, 31, 8) - 0.5) < 0.035) v = Ramp(0.05);
          if (Noise(x / 3, y / 3, seed + 6) > 0.94) v = Ramp(0.85);
          break;
        case 6:  // subterranean: a floor of flagstones
          v = ((x + 8 * ((y / 8) % 2)) % 16 == 0 || y % 8 == 0) ? Ramp(0.1) : Ramp(0.35 + 0.4 * n);
          break;
        case 7: {  // lava: dark crust and glowing veins
          double vein = std::fabs(Smooth(x, y, 41 + frame % 5, 8) - 0.5);
          v = vein < 0.07 ? static_cast<uint16_t>(LAVA + (x + y + frame) % LAVA_LEN) : Ramp(0.2 + 0.4 * n);
          break;
        }
        case 8: {  // water: wave bands in the cycled entries
          int band = (x + 2 * y + static_cast<int>(6 * Smooth(x, y, 51, 16))) / 2;
          v = (band / 12) % 2 ? static_cast<uint16_t>(WATER_A + band % WATER_A_LEN)
                              : static_cast<uint16_t>(WATER_B + band % WATER_B_LEN);
          break;
        }
        case 9:  // rock: jagged dark stone
          v = Ramp(0.15 + 0.7 * std::pow(Smooth(x, y, seed % 3 + 60, 4), 2));
          break;
        default: break;
      }
      if (edge) {
        double d = EdgeDistance(side, x, y) + 2 * Noise(x, y, seed + 8);
        if (type == 8 && d < shoreWidth) v = d < shoreWidth - 2 ? Cube({220, 200, 130}) : Cube({240, 240, 230});
      }
      p.At(x, y) = v;
    }
  return p;
}

Palette TerrainPalette(int type) {
  const TerrainLook& t = kTerrains[type];
  Palette p = MapPalette(t.dark, t.light);
  SetEntry(p, 8, t.radar);
  SetEntry(p, 9, t.block);
  if (type == 8) {  // two loops of blues: brightness rises and falls around each loop
    for (int i = 0; i < WATER_A_LEN; ++i)
      SetEntry(p, WATER_A + i, Mix({20, 70, 160}, {110, 180, 240}, 0.5 + 0.5 * std::sin(2 * PI * i / WATER_A_LEN)));
    for (int i = 0; i < WATER_B_LEN; ++i)
      SetEntry(p, WATER_B + i, Mix({15, 55, 140}, {80, 150, 225}, 0.5 + 0.5 * std::cos(2 * PI * i / WATER_B_LEN)));
  } else if (type == 7) {
    for (int i = 0; i < LAVA_LEN; ++i)
      SetEntry(p, LAVA + i, Mix({200, 40, 0}, {255, 220, 60}, 0.5 + 0.5 * std::sin(2 * PI * i / LAVA_LEN)));
  }
  return p;
}

void AddTerrain(DataSet& data) {
  for (int type = 0; type < 10; ++type) {
    std::vector<FramePicture> frames;
    for (int f = 0; f < TERRAIN_FRAMES; ++f) frames.push_back(TerrainTile(type, f));
    AddSprite(data, std::string(kTerrains[type].name) + ".def", TYPE_TILESET, 32, 32, TerrainPalette(type),
              {Group(0, kTerrains[type].name, 0, frames, 0)});
  }
}

// ---- Rivers and roads: frame = the sides the piece leaves by (1 N, 2 E, 4 S, 8 W) ----

// Distance from (x, y) to the piece's path: the segments from the centre to each side.
double PathDistance(int sides, int x, int y) {
  double cx = x + 0.5 - 16, cy = y + 0.5 - 16;
  double best = std::hypot(cx, cy) + (sides ? 0 : -4);  // a lone piece is a pool
  if (sides & 1) best = std::min(best, cy <= 0 ? std::fabs(cx) : std::hypot(cx, cy));
  if (sides & 2) best = std::min(best, cx >= 0 ? std::fabs(cy) : std::hypot(cx, cy));
  if (sides & 4) best = std::min(best, cy >= 0 ? std::fabs(cx) : std::hypot(cx, cy));
  if (sides & 8) best = std::min(best, cx <= 0 ? std::fabs(cy) : std::hypot(cx, cy));
  return best;
}

struct RiverLook {
  const char* name;
  Colour bankDark, bankLight;
  std::vector<std::pair<int, int>> cycled;  // (first, count) ranges of the water colours
  Colour waterDark, waterLight;
};

void AddRivers(DataSet& data) {
  const RiverLook looks[4] = {
      {"clrrvr", {70, 60, 40}, {150, 130, 90}, {{183, 12}, {195, 6}}, {40, 110, 200}, {150, 210, 255}},
      {"icyrvr", {120, 140, 160}, {230, 240, 250}, {{183, 12}}, {150, 200, 235}, {235, 250, 255}},
      {"mudrvr", {60, 45, 25}, {120, 95, 60}, {{228, 12}, {183, 6}, {240, 6}}, {90, 70, 35}, {160, 130, 80}},
      {"lavrvr", {30, 20, 20}, {80, 50, 40}, {{240, 9}}, {210, 50, 0}, {255, 210, 60}},
  };
  for (const RiverLook& look : looks) {
    Palette p = MapPalette(look.bankDark, look.bankLight);
    std::vector<int> water;
    for (auto [first, count] : look.cycled)
      for (int i = 0; i < count; ++i) {
        SetEntry(p, first + i, Mix(look.waterDark, look.waterLight, 0.5 + 0.5 * std::sin(2 * PI * i / count)));
        water.push_back(first + i);
      }
    // Banks use ramp entries that are not cycled.
    auto bank = [&](double t) {
      uint16_t v = Ramp(t);
      while (std::find(water.begin(), water.end(), v) != water.end() && v > RAMP) --v;
      return v;
    };
    std::vector<FramePicture> frames;
    for (int sides = 0; sides < 16; ++sides) {
      FramePicture f(32, 32);
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
          double d = PathDistance(sides, x, y) + 1.2 * Noise(x, y, sides + 300);
          if (d < 5) f.At(x, y) = static_cast<uint16_t>(water[(x + y + sides) % water.size()]);
          else if (d < 7.5) f.At(x, y) = bank(0.15 + 0.2 * Noise(x, y, sides));
        }
      frames.push_back(f);
    }
    AddSprite(data, std::string(look.name) + ".def", TYPE_TILESET, 32, 32, p, {Group(0, look.name, 0, frames, 1)});
  }
}

void AddRoads(DataSet& data) {
  const char* names[3] = {"dirtrd", "gravrd", "cobbrd"};
  const Colour ramps[3][2] = {{{90, 60, 30}, {190, 150, 100}}, {{90, 90, 90}, {200, 200, 195}}, {{80, 70, 70}, {210, 190, 170}}};
  for (int kind = 0; kind < 3; ++kind) {
    Palette p = MapPalette(ramps[kind][0], ramps[kind][1]);
    std::vector<FramePicture> frames;
    for (int sides = 0; sides < 16; ++sides) {
      FramePicture f(32, 32);
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
          double d = PathDistance(sides ? sides : 15, x, y);
          if (d >= 6) continue;
          uint16_t v = Ramp(0.55 + 0.3 * Noise(x, y, kind));
          if (kind == 1 && Noise(x, y, 77) > 0.7) v = Ramp(0.2);                  // gravel
          if (kind == 2) v = ((x % 6 == 0) || (y % 5 == 0)) ? Ramp(0.15) : Ramp(0.6 + 0.3 * Noise(x / 6, y / 5, 5));
          if (d >= 5) v = Ramp(0.1);                                                // the road's edge
          f.At(x, y) = v;
        }
      frames.push_back(f);
    }
    AddSprite(data, std::string(names[kind]) + ".def", TYPE_TILESET, 32, 32, p, {Group(0, names[kind], 0, frames, 1)});
  }
}

// ---- The border around the map ----

void AddBorder(DataSet& data) {
  Palette p = MapPalette({5, 8, 20}, {60, 70, 110});
  const uint16_t gold = Cube({255, 204, 51}), dark = Cube({102, 51, 0});
  std::vector<FramePicture> frames;
  for (int f = 0; f < 36; ++f) {
    FramePicture t(32, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // The void: a faint lattice that runs across 4 x 4 tiles.
        int gx = x + 32 * (f % 4), gy = y + 32 * ((f / 4) % 4);
        bool line = (gx + gy) % 32 == 0 || (gx - gy + 128) % 32 == 0;
        t.At(x, y) = line ? Ramp(0.35) : Ramp(0.05 + 0.1 * Noise(gx, gy, 9));
      }
    // Frames 16-19 corners (top-left, top-right, bottom-right, bottom-left of the map), 20-35
    // the top, right, bottom and left sides: a gold rim on the side that faces the map.
    auto rim = [&](bool right, bool bottom, bool left, bool top) {
      for (int k = 0; k < 4; ++k) {
        uint16_t v = k == 1 || k == 2 ? gold : dark;
        if (bottom) t.FillRect(0, 31 - k, 32, 1, v);
        if (top) t.FillRect(0, k, 32, 1, v);
        if (right) t.FillRect(31 - k, 0, 1, 32, v);
        if (left) t.FillRect(k, 0, 1, 32, v);
      }
    };
    if (f >= 16 && f < 20) {
      int cx = (f == 16 || f == 19) ? 31 : 0, cy = (f == 16 || f == 17) ? 31 : 0;
      for (int k = 0; k < 4; ++k) {
        uint16_t v = k == 1 || k == 2 ? gold : dark;
        t.FillRect(cx == 31 ? 28 + k : 0, cy == 31 ? 28 : 0, 1, 4, v);
        t.FillRect(cx == 31 ? 28 : 0, cy == 31 ? 28 + k : 0, 4, 1, v);
      }
      t.FillRect(cx == 31 ? 24 : 4, cy == 31 ? 24 : 4, 4, 4, gold);  // a stud on the corner
    } else if (f >= 20) {
      int side = (f - 20) / 4;  // 0 top, 1 right, 2 bottom, 3 left of the map
      rim(side == 3, side == 0, side == 1, side == 2);
    }
    frames.push_back(t);
  }
  AddSprite(data, "edg.def", TYPE_TILESET, 32, 32, p, {Group(0, "edg", 0, frames, 1)});
}

// ---- Route arrows ----

// A shape in a colour over its dark outline and a shadow two pixels down and right.
FramePicture Emboss(const std::function<void(FramePicture&, double grow, uint16_t)>& shape, uint16_t fill,
                    uint16_t outline) {
  FramePicture shadow(32, 32), out(32, 32);
  shape(shadow, 2, DARK_SHADOW);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (x >= 2 && y >= 2 && shadow.At(x - 2, y - 2) == DARK_SHADOW) out.At(x, y) = DARK_SHADOW;
  shape(out, 2, outline);
  shape(out, 0, fill);
  return out;
}

void AddArrows(DataSet& data) {
  Palette p = MapPalette({0, 0, 0}, {255, 255, 255});
  const uint16_t colours[2] = {Cube({102, 255, 51}), Cube({255, 51, 51})};  // this turn, later turns
  const uint16_t outline = Cube({0, 51, 0});
  std::vector<FramePicture> frames;
  for (int set = 0; set < 2; ++set) {
    // The destination: a cross.
    frames.push_back(Emboss([](FramePicture& f, double g, uint16_t v) {
      DrawLine(f, 9, 9, 23, 23, 4 + g, v);
      DrawLine(f, 23, 9, 9, 23, 4 + g, v);
    }, colours[set], outline));
    // Turn shapes 0-23: an arrow toward direction n (shape mod 8) with its tail on the left
    // of the turn (shape 0-7), straight behind (8-15) or on the right (16-23).
    for (int shape = 0; shape < 24; ++shape) {
      int n = shape % 8, k = shape / 8;
      int tail = (n + (k == 0 ? 6 : k == 1 ? 4 : 2)) % 8;
      auto dir = [](int d, double r) {
        double a = d * PI / 4;
        return std::pair<double, double>{16 + r * std::sin(a), 16 - r * std::cos(a)};
      };
      frames.push_back(Emboss([&](FramePicture& f, double g, uint16_t v) {
        auto [tx, ty] = dir(tail, 11);
        auto [hx, hy] = dir(n, 10);
        DrawLine(f, tx, ty, 16, 16, 3 + g, v);
        DrawLine(f, 16, 16, hx, hy, 3 + g, v);
        auto [lx, ly] = dir((n + 3) % 8, 6);
        auto [rx, ry] = dir((n + 5) % 8, 6);
        DrawLine(f, hx, hy, lx + (hx - 16), ly + (hy - 16), 3 + g, v);
        DrawLine(f, hx, hy, rx + (hx - 16), ry + (hy - 16), 3 + g, v);
      }, colours[set], outline));
    }
  }
  AddSprite(data, "adag.def", TYPE_TILESET, 32, 32, p, {Group(0, "adag", 0, frames, 2)});
}

// ---- The shroud ----

// Darkness 0..1 of a shroud piece at (x, y) for the mask of unexplored neighbours.
double ShroudDarkness(int mask, int x, int y) {
  double cx = x + 0.5, cy = y + 0.5, d = 1;
  const double fade = 16;
  auto side = [&](int bit, double dist) {
    if (!(mask & bit)) d = std::min(d, std::clamp(dist / fade, 0.0, 1.0));
  };
  side(1, cy);
  side(2, 32 - cx);
  side(4, 32 - cy);
  side(8, cx);
  auto corner = [&](int bit, int a, int b, double px, double py) {
    if (!(mask & bit) && (mask & a) && (mask & b)) d = std::min(d, std::clamp(std::hypot(cx - px, cy - py) / fade, 0.0, 1.0));
  };
  corner(16, 1, 2, 32, 0);
  corner(32, 4, 2, 32, 32);
  corner(64, 4, 8, 0, 32);
  corner(128, 1, 8, 0, 0);
  return d;
}

FramePicture ShroudPiece(int mask, int seed, uint16_t black) {
  FramePicture f(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      double d = ShroudDarkness(mask, x, y) + 0.12 * (Noise(x, y, seed) - 0.5);
      f.At(x, y) = d > 0.85 ? black : d > 0.55 ? DARK_SHADOW : d > 0.25 ? LIGHT_SHADOW : CLEAR;
    }
  return f;
}

int MirrorMask(int m) {
  auto bit = [m](int b) { return (m & b) != 0; };
  return (bit(1) ? 1 : 0) | (bit(8) ? 2 : 0) | (bit(4) ? 4 : 0) | (bit(2) ? 8 : 0) | (bit(128) ? 16 : 0) |
         (bit(64) ? 32 : 0) | (bit(32) ? 64 : 0) | (bit(16) ? 128 : 0);
}

// The shroud pieces of the edge table: piece c is drawn as the lowest mask that names it
// (unmirrored, or mirrored back when only its mirrored form is in the table); 2, 4 and 6 are
// the odd-column or odd-row variants of 1, 3 and 5.
void AddShroud(DataSet& data, const std::array<uint8_t, 256>& table) {
  Palette p = MapPalette({0, 0, 0}, {40, 40, 48});
  const uint16_t black = Ramp(0);
  std::vector<FramePicture> full;
  for (int f = 0; f < 4; ++f) {
    FramePicture t(32, 32, black);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if (Noise(x, y, 400 + f) > 0.985) t.At(x, y) = Ramp(0.3 + 0.5 * Noise(x, y, 7));
    full.push_back(t);
  }
  AddSprite(data, "tshrc.def", TYPE_TILESET, 32, 32, p, {Group(0, "tshrc", 0, full, 2)});

  std::array<int, 35> mask;
  mask.fill(-1);
  for (int m = 0; m < 256; ++m) {
    int v = table[m];
    if (v == 0) continue;
    int code = v >= 100 ? v - 100 : v;
    if (code < 35 && mask[code] < 0) mask[code] = v >= 100 ? MirrorMask(m) : m;
  }
  std::vector<FramePicture> edges;
  for (int code = 1; code <= 34; ++code) {
    int m = mask[code];
    if (m < 0 && (code == 2 || code == 4 || code == 6)) m = mask[code - 1];
    edges.push_back(ShroudPiece(m < 0 ? 0 : m, 500 + code, black));
  }
  AddSprite(data, "tshre.def", TYPE_TILESET, 32, 32, p, {Group(0, "tshre", 0, edges, 2)});
}

// ---- Heroes, boats and flags: 96 x 64 frames, the figure on the bottom-middle cell ----

// Facing groups 0 N, 1 NE, 2 E, 3 SE, 4 S; walking groups 5-9 the same facings.
struct Figure {
  FramePicture p{96, 64};
  void Ellipse(double cx, double cy, double rx, double ry, uint16_t v) { FillEllipse(p, cx, cy, rx, ry, v); }
  void Line(double x0, double y0, double x1, double y1, double w, uint16_t v) { DrawLine(p, x0, y0, x1, y1, w, v); }
};

// The horizontal reach of a facing group: 1 for a side view, 0 head-on.
double SideOf(int facingGroup) { return facingGroup == 2 ? 1 : facingGroup == 1 || facingGroup == 3 ? 0.7 : 0; }

FramePicture HeroFrame(int heroClass, int group, int frame) {
  Figure f;
  int facing = group % 5;
  bool walking = group >= 5;
  double side = SideOf(facing);
  double step = walking ? std::sin(frame * PI / 4) : 0;
  const uint16_t horse = Cube({120, 70, 30}), mane = Cube({51, 25, 0}), hoof = Cube({25, 20, 10});
  double bx = 48, by = 49;
  f.Ellipse(bx, 60, 14 + 6 * side, 3, DARK_SHADOW);  // the shadow on the ground
  // Legs.
  for (int leg = 0; leg < 4; ++leg) {
    double lx = bx + (side > 0 ? -10 + 6.5 * leg : -5 + 3.5 * leg);
    double swing = (leg % 2 ? step : -step) * 3;
    f.Line(lx, by + 2, lx + swing, 60, 2.5, hoof);
  }
  f.Ellipse(bx, by, 6 + 9 * side, 6, horse);
  // Head and neck toward the facing: up for north, down for south, right for the east groups.
  double hx = bx + 13 * side, hy = facing == 0 ? by - 8 : facing == 4 ? by + 5 : by - 8 + 4 * (facing == 3);
  f.Line(bx + 5 * side, by - 3, hx, hy, 4, horse);
  f.Ellipse(hx + 2 * side, hy, 3 + side, 3, mane);
  // The rider: a cloak in the class's colour, a head, and a lance (might) or staff (magic).
  double hue = (heroClass / 2) / 8.0 * 2 * PI;
  Colour cloak{127 + 120 * std::cos(hue), 127 + 120 * std::cos(hue - 2.094), 127 + 120 * std::cos(hue + 2.094)};
  f.Ellipse(bx - 2 * side, by - 12, 5, 8, Cube(cloak));
  f.Ellipse(bx - 2 * side, by - 23, 3.5, 3.5, Cube({255, 204, 153}));
  if (heroClass % 2 == 0) f.Line(bx + 4, by - 4, bx + 4 + 10 * side, by - 30, 1.5, Cube({204, 204, 204}));
  else {
    f.Line(bx + 5, by - 2, bx + 5, by - 30, 1.5, Cube({153, 102, 51}));
    f.Ellipse(bx + 5, by - 31, 2.5, 2.5, Cube({102, 204, 255}));
  }
  return f.p;
}

// A banner on a pole behind the rider, waving by frame, in a player's colour.
FramePicture FlagFrame(uint16_t colour, uint16_t dark, int group, int frame) {
  Figure f;
  double side = SideOf(group % 5);
  double px = 40 - 6 * side, top = 14;
  f.Line(px, top, px, 44, 1.5, Cube({102, 51, 0}));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 14; ++x) {
      double wave = 1.5 * std::sin((x + frame * 2) * PI / 5);
      int yy = static_cast<int>(top + y + wave);
      f.p.Set(static_cast<int>(px) - 14 + x, yy, y == 0 || y == 9 ? dark : colour);
    }
  return f.p;
}

Colour PlayerColour(int player, double shade) {
  PaletteColours players = PlayersPalette();
  const Rgb& c = players[player * 32 + static_cast<int>(shade * 31)];
  return {double(c.red), double(c.green), double(c.blue)};
}

FramePicture BoatFrame(int kind, int group, int frame, bool wake) {
  Figure f;
  int facing = group % 5;
  double side = SideOf(facing);
  double bob = group >= 5 ? std::sin(frame * PI / 4) : 0;
  double cx = 48, cy = 52 + bob;
  double len = 10 + 16 * side, wid = 7 + 3 * (1 - side);
  if (wake) {
    for (int ring = 0; ring < 2; ++ring) {
      double grow = 3 + ring * 4 + (frame % 4);
      for (int y = std::max(0, static_cast<int>(cy - wid - grow)); y < std::min(64, static_cast<int>(cy + wid + grow) + 1); ++y)
        for (int x = std::max(0, static_cast<int>(cx - len - grow)); x < std::min(96, static_cast<int>(cx + len + grow) + 1); ++x) {
          double dx = (x + 0.5 - cx) / (len + grow), dy = (y + 0.5 - cy) / (wid + grow * 0.6);
          double r = dx * dx + dy * dy;
          if (r <= 1 && r > 0.8 && Noise(x, y, frame + ring * 10) > 0.35) f.p.At(x, y) = Cube({230, 245, 255});
        }
    }
    return f.p;
  }
  const Colour hulls[3] = {{150, 100, 50}, {110, 70, 35}, {70, 40, 25}};
  f.Ellipse(cx, cy + 5, len + 2, 3, DARK_SHADOW);
  f.Ellipse(cx, cy, len, wid, Cube(hulls[kind]));
  f.Ellipse(cx, cy - 1, len - 3, wid - 3, Cube(Mix(hulls[kind], {255, 230, 180}, 0.4)));
  if (kind > 0) {  // a mast and a sail
    f.Line(cx, cy - 2, cx, cy - 34, 2, Cube({102, 51, 0}));
    double sw = 6 + 6 * (1 - side) + 3 * kind;
    f.Ellipse(cx - 2 * side, cy - 20, sw, 10, Cube({245, 240, 220}));
  } else {  // oars
    f.Line(cx - 8, cy, cx - 8 - 6 * (1 - side), cy + 8, 1.5, Cube({153, 102, 51}));
    f.Line(cx + 8, cy, cx + 8 + 6 * (1 - side), cy + 8, 1.5, Cube({153, 102, 51}));
  }
  return f.p;
}

FramePicture BoatFlagFrame(int kind, uint16_t colour, int group, int frame) {
  Figure f;
  double side = SideOf(group % 5);
  double top = kind > 0 ? 18 : 34, px = 48 - 2 * side;
  if (kind == 0) f.Line(px, top, px, 50, 1.5, Cube({102, 51, 0}));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x)
      f.p.Set(static_cast<int>(px) + x, static_cast<int>(top + y + std::sin((x + 2 * frame) * PI / 4)), colour);
  return f.p;
}

// Map figures are drawn by the object blitters, which skip shadow pixels (the shadow pass
// draws them): they use the 32-pixel segment encoding. Tiles with shadows (arrows, shroud)
// use packed runs, the encoding that carries tile shadows.

// Ten groups: 0-4 standing (`still` frames), 5-9 walking (8 frames).
std::vector<SpriteGroupDef> FigureGroups(const std::string& stem, int still,
                                         const std::function<FramePicture(int group, int frame)>& draw) {
  std::vector<SpriteGroupDef> groups;
  for (int g = 0; g < 10; ++g) {
    std::vector<FramePicture> frames;
    int n = g < 5 ? still : 8;
    for (int f = 0; f < n; ++f) frames.push_back(draw(g, f));
    groups.push_back(Group(g, stem, g * 8, frames, 3));
  }
  return groups;
}

void AddFigures(DataSet& data) {
  Palette p = MapPalette({0, 0, 0}, {255, 255, 255});
  char name[32];
  for (int c = 0; c < 16; ++c) {
    std::snprintf(name, sizeof name, "ah%02d_", c);
    AddSprite(data, std::string(name) + ".def", TYPE_HERO, 96, 64, p,
              FigureGroups(name, 1, [c](int g, int f) { return HeroFrame(c, g, f); }));
  }
  for (int player = 0; player < 8; ++player) {
    Palette fp = MapPalette(PlayerColour(player, 0.2), PlayerColour(player, 0.8));
    std::snprintf(name, sizeof name, "af%02d", player);
    AddSprite(data, std::string(name) + ".def", TYPE_HERO, 96, 64, fp, FigureGroups(name, 8, [](int g, int f) {
                return FlagFrame(Ramp(0.75), Ramp(0.1), g, f);
              }));
  }
  static const char kLetters[] = "lgrdbpwk";
  for (int kind = 0; kind < 3; ++kind) {
    std::snprintf(name, sizeof name, "ab%02d_", kind + 1);
    AddSprite(data, std::string(name) + ".def", TYPE_HERO, 96, 64, p,
              FigureGroups(name, 1, [kind](int g, int f) { return BoatFrame(kind, g, f, false); }));
    std::snprintf(name, sizeof name, "abm%02d_", kind + 1);
    AddSprite(data, std::string(name) + ".def", TYPE_HERO, 96, 64, p,
              FigureGroups(name, 8, [kind](int g, int f) { return BoatFrame(kind, g, f, true); }));
    for (int player = 0; player < 8; ++player) {
      Palette fp = MapPalette(PlayerColour(player, 0.2), PlayerColour(player, 0.8));
      std::snprintf(name, sizeof name, "abf%02d%c", kind + 1, kLetters[player]);
      AddSprite(data, std::string(name) + ".def", TYPE_HERO, 96, 64, fp,
                FigureGroups(name, 8, [kind](int g, int f) { return BoatFlagFrame(kind, Ramp(0.75), g, f); }));
    }
  }
}

// ---- Radar frames, view corners, the attacked monster ----

void AddRadarFrames(DataSet& data) {
  Palette p = MapPalette({0, 0, 0}, {255, 255, 255});
  // Width and height of the marked area per frame (cells of the view times radar pixels per cell).
  const int sizes[14][2] = {{1, 1},   {19, 17},  {25, 23},   {38, 34}, {76, 68},   {38, 34},  {55, 49},
                            {86, 77}, {51, 45},  {73, 65},   {115, 103}, {76, 68}, {110, 98}, {152, 136}};
  std::vector<FramePicture> frames;
  for (const auto& s : sizes) {
    FramePicture f(s[0], s[1]);
    if (s[0] > 2) {
      f.FrameRect(0, 0, s[0], s[1], Cube({255, 255, 255}));
      f.FrameRect(1, 1, s[0] - 2, s[1] - 2, Cube({51, 51, 51}));
    }
    frames.push_back(f);
  }
  AddSprite(data, "radar.def", TYPE_INTERFACE, 152, 136, p, {Group(0, "radar", 0, frames, 1)});
}

void AddViewCorners(DataSet& data) {
  const char* names[4] = {"agemul", "agemur", "agemll", "agemlr"};
  PaletteColours players = PlayersPalette();
  Palette p = MapPalette({0, 0, 0}, {255, 255, 255});
  for (int player = 0; player < 8; ++player)  // ramp entries 226 + 3 x player: the gem's shades
    for (int k = 0; k < 3; ++k) {
      const Rgb& c = players[player * 32 + 10 + 9 * k];
      SetEntry(p, RAMP + 3 * player + k, {double(c.red), double(c.green), double(c.blue)});
    }
  for (int corner = 0; corner < 4; ++corner) {
    bool right = corner % 2, bottom = corner / 2;
    std::vector<FramePicture> frames;
    for (int player = 0; player < 8; ++player) {
      FramePicture f(46, 46);
      for (int y = 0; y < 46; ++y)
        for (int x = 0; x < 46; ++x) {
          int ix = right ? 45 - x : x, iy = bottom ? 45 - y : y;  // distance from the screen corner
          bool arm = (ix < 8 && iy < 40) || (iy < 8 && ix < 40);
          if (arm) f.At(x, y) = (ix < 2 || iy < 2 || ix == 7 || iy == 7) ? Cube({102, 51, 0}) : Cube({255, 204, 51});
          double d = std::hypot(ix - 9.5, iy - 9.5);
          if (d < 7) f.At(x, y) = static_cast<uint16_t>(RAMP + 3 * player + (d < 3 ? 2 : d < 5 ? 1 : 0));
        }
      frames.push_back(f);
    }
    AddSprite(data, std::string(names[corner]) + ".def", TYPE_INTERFACE, 46, 46, p,
              {Group(0, names[corner], 0, frames, 1)});
  }
}

// Frame 2 x creature + side: a red-ringed monster in its town's colour leaning toward the
// attacker (side 1: attacked from the left). Creatures of one town share their two frames.
void AddAttackMarker(DataSet& data) {
  Palette p = MapPalette({0, 0, 0}, {255, 255, 255});
  std::map<int, FramePicture> unique;
  SpriteGroupDef g{0, {}};
  for (int creature = 0; creature < 122; ++creature)
    for (int side = 0; side < 2; ++side) {
      int town = std::min(creature / 14, 8), key = 2 * town + side;
      if (!unique.count(key)) {
        Figure f;
        FramePicture pic(64, 64);
        double lean = side ? -4 : 4;
        double hue = town / 9.0 * 2 * PI;
        Colour body{127 + 100 * std::cos(hue), 127 + 100 * std::cos(hue - 2.094), 127 + 100 * std::cos(hue + 2.094)};
        for (int y = 0; y < 64; ++y)
          for (int x = 0; x < 64; ++x) {
            double dx = x + 0.5 - (32 + lean), dy = y + 0.5 - 44;
            if (std::hypot(dx, 2 * (y + 0.5 - 62)) < 20) pic.At(x, y) = DARK_SHADOW;
            if (std::hypot(dx / 12, dy / 14) < 1) pic.At(x, y) = Cube(body);
            if (std::hypot(x + 0.5 - (32 + 2 * lean), y + 0.5 - 26) < 7) pic.At(x, y) = Cube(Mix(body, {0, 0, 0}, 0.3));
            double ring = std::hypot(x + 0.5 - 32, (y + 0.5 - 40) * 1.2);
            if (ring > 26 && ring < 29) pic.At(x, y) = Cube({255, 0, 0});
          }
        unique[key] = pic;
      }
      g.frames.push_back({FrameName("avwattak", key), unique[key], 3});
    }
  AddSprite(data, "avwattak.def", 67, 64, 64, p, {g});
}

}  // namespace

void AddAdventureArt(DataSet& data) {
  AddTerrain(data);
  AddRivers(data);
  AddRoads(data);
  AddBorder(data);
  AddArrows(data);
  AddShroud(data, kShroudEdgeTable);
  AddFigures(data);
  AddRadarFrames(data);
  AddViewCorners(data);
  AddAttackMarker(data);
}

// The adventure map's ground: terrain tiles of the ten terrains (with edge pieces and variants,
// water and lava in palette ranges the idle tick cycles), rivers and roads, and the shroud with
// its edge pieces.
#include "AdventureArtKit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "AdventureArt.h"
#include "DataSet.h"
#include "MapArtKit.h"
#include "SpriteWriter.h"

namespace datagen::advart {

using namespace mapart;

namespace {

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

// Rivers and roads: frame = the sides the piece leaves by (1 N, 2 E, 4 S, 8 W).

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

}  // namespace

void AddTerrain(DataSet& data) {
  for (int type = 0; type < 10; ++type) {
    std::vector<FramePicture> frames;
    for (int f = 0; f < TERRAIN_FRAMES; ++f) frames.push_back(TerrainTile(type, f));
    AddSprite(data, std::string(kTerrains[type].name) + ".def", TYPE_TILESET, 32, 32, TerrainPalette(type),
              {Group(0, kTerrains[type].name, 0, frames, 0)});
  }
}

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

}  // namespace datagen::advart

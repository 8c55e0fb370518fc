// The puzzle map's art: the screen's frame "puzzle.pcx" (its trim in the player ramp that the
// game recolours), the logo (a compass rose over a treasure mark) and, for each town type, a
// painting of that town's land cut into 48 pieces.
//
// The cut follows the game's puzzle tables: every pixel of the 592 x 544 map area goes to the
// nearest piece corner above and to the left of it (the distance wavered a little per piece,
// so the edges wander like a jigsaw's), which makes each piece's picture start exactly at its
// table position and lets the pieces cover the area once. Each piece gets a light and a dark
// edge so the cuts show.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "AdventureWindowArt.h"
#include "DataSet.h"
#include "WorldViewArt.h"
#include "world/tables/PuzzleTables.h"

namespace {

struct Colour {
  double r, g, b;
};

Colour Mix(Colour a, Colour b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Colour Scale(Colour a, double f) { return {a.r * f, a.g * f, a.b * f}; }

uint32_t Hash(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Smooth value noise in [-1, 1] with features of `period` pixels.
double Noise(double x, double y, double period, int seed) {
  const double fx = x / period, fy = y / period;
  const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  const double tx = fx - ix, ty = fy - iy;
  auto v = [seed](int a, int b) { return (Hash(a, b, seed) & 0xFFFF) / 32767.5 - 1.0; };
  auto s = [](double t) { return t * t * (3 - 2 * t); };
  const double top = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * s(tx);
  const double bottom = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * s(tx);
  return top + (bottom - top) * s(ty);
}

// Each town type's land: sky, far hills, near ground, and the town's colours for its walls.
struct Land {
  Colour skyTop, skyLow, hills, ground, groundDark, walls, roofs;
};
constexpr Land kLands[NUM_PUZZLE_TYPES] = {
    {{70, 110, 190}, {190, 210, 235}, {90, 130, 90}, {90, 150, 70}, {50, 100, 40}, {215, 210, 195}, {50, 70, 160}},     // castle
    {{90, 150, 200}, {210, 230, 210}, {60, 120, 70}, {70, 160, 80}, {30, 100, 40}, {220, 200, 150}, {40, 130, 60}},     // rampart
    {{120, 150, 200}, {235, 240, 250}, {170, 185, 205}, {230, 235, 245}, {170, 180, 200}, {240, 240, 250}, {110, 90, 180}},  // tower
    {{60, 15, 10}, {210, 90, 30}, {90, 30, 20}, {120, 50, 30}, {70, 20, 10}, {80, 60, 55}, {220, 80, 20}},              // inferno
    {{40, 40, 60}, {120, 120, 140}, {60, 60, 70}, {80, 85, 80}, {45, 50, 45}, {150, 150, 140}, {70, 50, 90}},           // necropolis
    {{25, 20, 40}, {90, 70, 110}, {55, 45, 70}, {75, 65, 80}, {40, 35, 50}, {110, 90, 120}, {140, 40, 140}},            // dungeon
    {{150, 110, 60}, {240, 200, 140}, {160, 110, 60}, {190, 150, 90}, {130, 90, 50}, {140, 100, 60}, {190, 60, 30}},    // stronghold
    {{80, 100, 80}, {190, 200, 160}, {70, 90, 60}, {90, 110, 60}, {50, 70, 40}, {120, 120, 90}, {60, 110, 100}},        // fortress
};

// The painting of a type's land over the 592 x 544 map area.
Colour Paint(int type, int x, int y) {
  const Land& land = kLands[type];
  const double horizon = 190 + 25 * Noise(x, 0, 160, type + 11);
  const double hillLine = horizon - 40 - 45 * std::fabs(Noise(x, 0, 110, type + 23));
  Colour c;
  if (y < hillLine) {
    c = Mix(land.skyTop, land.skyLow, std::clamp(y / std::max(hillLine, 1.0), 0.0, 1.0));
    // Soft clouds.
    const double cloud = Noise(x, y * 2.2, 90, type + 31);
    if (cloud > 0.35) c = Mix(c, {245, 245, 245}, std::min(1.0, (cloud - 0.35) * 1.6) * 0.6);
  } else if (y < horizon) {
    c = Mix(land.hills, land.skyLow, 0.25 * (horizon - y) / 60.0);
  } else {
    const double depth = (y - horizon) / (544.0 - horizon);
    c = Mix(land.ground, land.groundDark, std::clamp(0.5 + 0.5 * Noise(x, y, 70, type + 41), 0.0, 1.0) * 0.7);
    c = Mix(c, land.groundDark, depth * 0.3);
    // A road winding down to the town.
    const double road = 296 + 120 * Noise(0, y, 200, type + 51) * depth;
    if (std::fabs(x - road) < 6 + 26 * depth) c = Mix(c, {200, 180, 130}, 0.7);
  }
  // The town on the horizon: a wall with towers and pointed roofs.
  const double tx = x - 296, baseY = horizon + 30;
  if (std::fabs(tx) < 150 && y < baseY && y > baseY - 70) {
    const double towerX = std::fmod(std::fabs(tx) + 12, 50);
    const bool tower = towerX < 24;
    const double top = tower ? baseY - 64 + 6 * std::fabs(std::sin(tx * 0.1)) : baseY - 36;
    if (y >= top) {
      c = Mix(kLands[type].walls, {0, 0, 0}, 0.12 * std::fabs(Noise(x, y, 6, type + 61)));
      if (!tower && static_cast<int>(tx + 300) % 12 < 6 && y < top + 6) c = Mix(c, land.skyLow, 0.8);  // battlements
      if (tower && std::fmod(y, 14) < 5 && std::fabs(towerX - 12) < 2.5) c = {30, 25, 20};                // windows
    } else if (tower && y >= top - 26 && std::fabs(towerX - 12) < (y - (top - 26)) * 0.55) {
      c = land.roofs;
    }
  }
  return c;
}

// The picture's palette: index 0 transparent, then a 6 x 7 x 6 colour cube.
constexpr int kCubeFirst = 1;
PaletteColours CubePalette() {
  PaletteColours p{};
  int i = kCubeFirst;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 7; ++g)
      for (int b = 0; b < 6; ++b)
        p[static_cast<size_t>(i++)] = {static_cast<uint8_t>(r * 51), static_cast<uint8_t>(g * 255 / 6),
                                       static_cast<uint8_t>(b * 51)};
  return p;
}

uint8_t CubeIndex(Colour c, int x, int y) {
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  const double d = (kBayer[y & 3][x & 3] + 0.5) / 16.0 - 0.5;
  auto level = [d](double v, int steps) {
    return std::clamp(static_cast<int>(std::floor(v / 255.0 * (steps - 1) + 0.5 + d)), 0, steps - 1);
  };
  return static_cast<uint8_t>(kCubeFirst + (level(c.r, 6) * 7 + level(c.g, 7)) * 6 + level(c.b, 6));
}

// Which piece each pixel of the map area belongs to.
std::vector<int> CutPieces(int type) {
  const uint16_t* xs = PuzzlePiecePositions[type];
  const uint16_t* ys = PuzzlePiecePositions[type] + PUZZLE_PIECES;
  std::vector<int> owner(static_cast<size_t>(PUZZLE_WIDTH) * PUZZLE_HEIGHT, -1);
  for (int y = 0; y < PUZZLE_HEIGHT; ++y)
    for (int x = 0; x < PUZZLE_WIDTH; ++x) {
      const int sx = x + PUZZLE_LEFT, sy = y + PUZZLE_TOP;
      double nearest = 1e18;
      for (int p = 0; p < PUZZLE_PIECES; ++p)
        if (xs[p] <= sx && ys[p] <= sy)
          nearest = std::min(nearest, std::hypot(sx - xs[p], sy - ys[p]));
      double best = 1e18;
      int chosen = -1;
      for (int p = 0; p < PUZZLE_PIECES; ++p) {
        if (xs[p] > sx || ys[p] > sy) continue;
        const double d = std::hypot(sx - xs[p], sy - ys[p]);
        if (d > nearest * 1.9 + 1) continue;
        const double wavered = d * (1 + 0.22 * Noise(sx, sy, 28, type * 64 + p));
        if (wavered < best) {
          best = wavered;
          chosen = p;
        }
      }
      owner[static_cast<size_t>(y) * PUZZLE_WIDTH + x] = chosen;
    }
  return owner;
}

// The screen's frame: stone with a trim in the player ramp, the map area dark.
std::vector<uint8_t> PuzzleScreen() {
  IndexedCanvas c(800, 600, 12);
  c.palette = WindowPalette();
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      if (Hash(x, y, 7) % 19 == 0) c.Put(x, y, 14);
  c.FrameRect(0, 0, 800, 600, 240, 3);
  c.FrameRect(5, 5, 598, 550, 236, 3);
  c.FillRect(8, 8, 592, 544, 10);
  c.FrameRect(604, 0, 196, 120, 236, 3);
  c.FrameRect(604, 117, 196, 418, 236, 3);
  c.FillRect(610, 123, 184, 406, 11);
  // A faint drawn map of dotted paths on the right panel.
  for (int i = 0; i < 40; ++i) {
    const int px = 620 + static_cast<int>(Hash(i, 1, 3) % 160), py = 140 + static_cast<int>(Hash(i, 2, 3) % 370);
    c.Put(px, py, 16);
    c.Put(px + 1, py, 16);
  }
  return WritePicture8(c);
}

// The logo: a compass rose beside a red cross that marks where treasure lies.
std::vector<uint8_t> PuzzleLogo() {
  IndexedCanvas c(190, 71, 26);
  c.palette = WindowPalette();
  for (int y = 0; y < 71; ++y)
    for (int x = 0; x < 190; ++x)
      if (Hash(x, y, 5) % 7 == 0) c.Put(x, y, 27);
  c.FrameRect(0, 0, 190, 71, 20, 2);
  const int cx = 60, cy = 35;
  for (int y = 0; y < 71; ++y)
    for (int x = 0; x < 190; ++x) {
      const double dx = x - cx, dy = y - cy;
      const bool star = (std::fabs(dx) < 5 - std::fabs(dy) * 0.18 && std::fabs(dy) < 28) ||
                        (std::fabs(dy) < 5 - std::fabs(dx) * 0.18 && std::fabs(dx) < 28);
      if (star) c.Put(x, y, static_cast<uint8_t>(dx * dy > 0 ? 33 : 36));
      if (std::fabs(std::hypot(dx, dy) - 14) < 1) c.Put(x, y, 22);
      // The cross.
      const double ex = x - 135, ey = y - 35;
      if (std::fabs(ex) < 16 && std::fabs(ey) < 16 && (std::fabs(ex - ey) < 3.5 || std::fabs(ex + ey) < 3.5))
        c.Put(x, y, 66);
    }
  return WritePicture8(c);
}

}  // namespace

std::vector<PuzzlePiecePicture> PuzzlePiecePictures(int type) {
  const std::vector<int> owner = CutPieces(type);
  auto at = [&owner](int x, int y) {
    return x < 0 || y < 0 || x >= PUZZLE_WIDTH || y >= PUZZLE_HEIGHT ? -1 : owner[static_cast<size_t>(y) * PUZZLE_WIDTH + x];
  };
  std::vector<PuzzlePiecePicture> pieces(PUZZLE_PIECES);
  std::array<int, PUZZLE_PIECES> right{}, bottom{};
  for (int y = 0; y < PUZZLE_HEIGHT; ++y)
    for (int x = 0; x < PUZZLE_WIDTH; ++x) {
      const int p = at(x, y);
      right[static_cast<size_t>(p)] = std::max(right[static_cast<size_t>(p)], x + 1);
      bottom[static_cast<size_t>(p)] = std::max(bottom[static_cast<size_t>(p)], y + 1);
    }
  const PaletteColours palette = CubePalette();
  for (int p = 0; p < PUZZLE_PIECES; ++p) {
    PuzzlePiecePicture& piece = pieces[static_cast<size_t>(p)];
    piece.x = PuzzlePiecePositions[type][p];
    piece.y = PuzzlePiecePositions[type][PUZZLE_PIECES + p];
    const int left = piece.x - PUZZLE_LEFT, top = piece.y - PUZZLE_TOP;
    piece.canvas = IndexedCanvas(std::max(1, right[static_cast<size_t>(p)] - left), std::max(1, bottom[static_cast<size_t>(p)] - top), 0);
    piece.canvas.palette = palette;
  }
  for (int y = 0; y < PUZZLE_HEIGHT; ++y)
    for (int x = 0; x < PUZZLE_WIDTH; ++x) {
      const int p = at(x, y);
      Colour c = Paint(type, x, y);
      // A light edge where the piece begins, a dark one where it ends.
      if (at(x - 1, y) != p || at(x, y - 1) != p) c = Mix(c, {255, 250, 230}, 0.45);
      else if (at(x + 1, y) != p || at(x, y + 1) != p) c = Scale(c, 0.45);
      else if (at(x + 2, y) != p || at(x, y + 2) != p) c = Scale(c, 0.75);
      PuzzlePiecePicture& piece = pieces[static_cast<size_t>(p)];
      piece.canvas.Put(x + PUZZLE_LEFT - piece.x, y + PUZZLE_TOP - piece.y, CubeIndex(c, x, y));
    }
  return pieces;
}

void AddPuzzleArt(DataSet& data) {
  data.AddBitmapEntry("puzzle.pcx", PuzzleScreen());
  data.AddBitmapEntry("puzzlogo.pcx", PuzzleLogo());
  for (int type = 0; type < NUM_PUZZLE_TYPES; ++type) {
    const std::vector<PuzzlePiecePicture> pieces = PuzzlePiecePictures(type);
    for (int p = 0; p < PUZZLE_PIECES; ++p) {
      char name[32];
      std::snprintf(name, sizeof name, "puz%s%02d.pcx", PUZZLE_PREFIXES[type], p);
      data.AddBitmapEntry(name, WritePicture8(pieces[static_cast<size_t>(p)].canvas));
    }
  }
}

// The adventure map's art, drawn by code: the border around the map, the route arrows, the
// radar's view frames and the view corners here; the ground in AdventureArt_Terrain.cpp and
// the figures in AdventureArt_Figures.cpp.
#include "AdventureArt.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "AdventureArtKit.h"
#include "DataSet.h"
#include "DisplayPictures.h"
#include "MapArtKit.h"
#include "SpriteWriter.h"
#include "adventure/screen/MapViewTables.h"

namespace {

using datagen::FramePicture;

using namespace datagen::advart;
using namespace datagen::mapart;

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

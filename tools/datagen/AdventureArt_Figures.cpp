// The figures on the adventure map: heroes, boats with their wakes, the hero and boat flags in
// the player colours (96 x 64 frames, the figure on the bottom-middle cell), and the
// attacked-monster marker.
#include "AdventureArtKit.h"

#include <algorithm>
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

namespace datagen::advart {

using namespace mapart;

namespace {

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

}  // namespace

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

}  // namespace datagen::advart

#include "TownArt.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "AdventureArtKit.h"
#include "CombatArtKit.h"
#include "DataSet.h"
#include "DisplayPictures.h"
#include "IconArtKit.h"
#include "MapArtKit.h"
#include "PictureWriter.h"
#include "RecruitArt.h"
#include "SpritesAndFonts.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/TownBuildingTable.h"

namespace {

using datagen::FramePicture;
using datagen::SpriteGroupDef;
using namespace datagen::mapart;

constexpr uint8_t OUTLINE_INDEX = 96;  // the outline pictures' colour
constexpr int PLAYER_RAMP = 224;       // 32 entries of the panel that the game recolours by player

// The look of a town type: walls, roofs, trim, and how its roofs end.
enum class RoofShape { Peaked, Round, Dome, Spiked, Spire, Flat, Thatch, Moss };
struct Look {
  Colour wall, roof, trim;
  RoofShape roofShape;
  Colour sky_top, sky_bottom, ground;
};

const Look LOOKS[TOWN_TYPE_COUNT] = {
    {{170, 170, 178}, {50, 80, 170}, {220, 200, 120}, RoofShape::Peaked, {90, 140, 220}, {200, 220, 240}, {90, 140, 60}},
    {{190, 150, 100}, {60, 130, 60}, {230, 220, 160}, RoofShape::Round, {110, 170, 220}, {220, 240, 220}, {70, 130, 50}},
    {{235, 235, 240}, {120, 170, 230}, {200, 170, 60}, RoofShape::Dome, {150, 190, 240}, {240, 240, 250}, {200, 200, 210}},
    {{120, 40, 30}, {40, 30, 30}, {250, 150, 40}, RoofShape::Spiked, {90, 20, 10}, {230, 110, 40}, {70, 40, 30}},
    {{160, 170, 150}, {90, 60, 120}, {200, 220, 180}, RoofShape::Spire, {50, 60, 70}, {130, 150, 140}, {70, 80, 70}},
    {{90, 70, 110}, {60, 60, 70}, {180, 120, 220}, RoofShape::Flat, {20, 10, 30}, {80, 60, 100}, {50, 45, 60}},
    {{160, 110, 60}, {210, 180, 90}, {200, 60, 40}, RoofShape::Thatch, {200, 150, 90}, {250, 220, 160}, {170, 130, 80}},
    {{110, 110, 60}, {70, 110, 50}, {180, 200, 90}, RoofShape::Moss, {110, 140, 110}, {200, 210, 170}, {80, 100, 50}}};

Colour Shade(Colour c, double f) { return {c.r * f, c.g * f, c.b * f}; }

// Fills a rectangle, darker towards the right so the walls look lit from the left.
// Courses of masonry show as darker joints: a line every six rows and staggered joints between.
void Wall(FramePicture& p, int x, int y, int w, int h, Colour c) {
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx) {
      const int row = (yy - y) % 6, course = (yy - y) / 6;
      const bool joint = row == 5 || (xx - x + 5 * (course % 2)) % 10 == 0;
      const double shade = 1.05 - 0.35 * (xx - x) / std::max(1, w) - (joint ? 0.18 : 0.0) + 0.08 * (Noise(xx, yy, 3) - 0.5);
      p.Set(xx, yy, Cube(Shade(c, shade)));
    }
}

void Roof(FramePicture& p, const Look& look, int x, int y, int w, int h) {
  uint16_t ink = Cube(look.roof), dark = Cube(Shade(look.roof, 0.6));
  double cx = x + w / 2.0, top = y, base = y + h;
  switch (look.roofShape) {
    case RoofShape::Peaked:
    case RoofShape::Thatch:
      FillPolygon(p, {{x - 3.0, base}, {cx, top}, {x + w + 3.0, base}}, ink);
      DrawLine(p, cx, top, x + w + 3.0, base, 2, dark);
      break;
    case RoofShape::Round:
    case RoofShape::Dome:
      FillEllipse(p, cx, base, w / 2.0 + 2, h, ink);
      if (look.roofShape == RoofShape::Dome) FillEllipse(p, cx, top + 2, 3, 3, Cube(look.trim));
      break;
    case RoofShape::Spiked:
      for (int k = 0; k < 3; ++k) {
        double sx = x + w * (k + 0.5) / 3;
        FillPolygon(p, {{sx - w / 6.0, base}, {sx, top + (k == 1 ? 0 : h / 3.0)}, {sx + w / 6.0, base}}, ink);
      }
      break;
    case RoofShape::Spire:
      FillPolygon(p, {{x + 0.0, base}, {cx, top - h / 2.0}, {x + w + 0.0, base}}, ink);
      break;
    case RoofShape::Flat:
    case RoofShape::Moss:
      p.FillRect(x - 2, y + h - 6, w + 4, 6, ink);
      for (int k = 0; k < w; k += 10) p.FillRect(x + k, y + h - 12, 6, 6, look.roofShape == RoofShape::Flat ? dark : ink);
      break;
  }
}

void Windows(FramePicture& p, int x, int y, int w, int rows, int columns, Colour light) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      int wx = x + (c + 1) * w / (columns + 1) - 3;
      p.FillRect(wx, y + r * 16, 6, 9, Cube(light));
    }
}

void Door(FramePicture& p, int cx, int base, int w, int h) { p.FillRect(cx - w / 2, base - h, w, h, Cube({40, 25, 15})); }

// A pennant on a pole at (x, y), its tip blown to one of six places by the phase.
void Flag(FramePicture& p, int x, int y, int phase, Colour colour) {
  DrawLine(p, x, y, x, y + 16, 1.5, Cube({60, 40, 20}));
  double wave = std::sin(phase * PI / 3) * 3;
  FillPolygon(p, {{x + 1.0, y + 0.0}, {x + 13.0, y + 4 + wave}, {x + 1.0, y + 9.0}}, Cube(colour));
}

// The sign of a dwelling: its creature's portrait over the town's colours. Each creature is
// drawn once and kept, since the town view, the hall and the tests all ask for the stills.
const FramePicture& DwellingSign(int type, int creature) {
  static std::mutex guard;
  static std::map<int, FramePicture> signs;
  std::lock_guard<std::mutex> lock(guard);
  auto it = signs.find(creature);
  if (it == signs.end()) {
    const datagen::combatart::LargeDrawing figure = datagen::combatart::DrawFigure(creature);
    it = signs.emplace(creature, datagen::combatart::Portrait(&figure, type, 30, 34, 30)).first;
  }
  return it->second;
}

// A dwelling by its creature's level: 0 a long barracks, 1 a house with a lookout tower, 2 a
// tall roost, 3 a hall of two storeys, 4 a temple front of columns, 5 a stable with a wide
// arched door, 6 a sanctum under a tall spire. The upgraded dwelling flies a pennant and shows
// the upgraded creature on its sign, which hangs from a post by the door.
template <class House>
void DrawDwelling(FramePicture& p, int type, int building, const Look& look, const House& house) {
  const int level = (building - 30) % 7, width = p.width, base = p.height - 1;
  const bool upgraded = building >= 37;
  const Colour dark = {40, 25, 15};
  switch (level) {
    case 0:
      house(2, width - 20, 30, 1);
      break;
    case 1:
      house(14, width - 32, 34, 1);
      Wall(p, 2, base - 62, 16, 62, look.wall);
      Roof(p, look, 1, base - 76, 18, 14);
      p.FillRect(8, base - 54, 4, 7, Cube(dark));
      break;
    case 2:
      Wall(p, 14, base - 78, 28, 78, look.wall);
      Roof(p, look, 12, base - 96, 32, 18);
      for (int k = 0; k < 3; ++k) p.FillRect(25, base - 70 + 20 * k, 6, 9, Cube(dark));
      DrawLine(p, 42, base - 58, 58, base - 58, 2, Cube({110, 80, 40}));  // the perch
      house(40, width - 52, 24, 0);
      break;
    case 3:
      house(2, width - 20, 58, 2);
      break;
    case 4:
      Wall(p, 6, base - 50, width - 24, 50, look.wall);
      for (int k = 0; k < 5; ++k) p.FillRect(10 + k * (width - 34) / 4, base - 46, 5, 46, Cube(Shade(look.trim, 1.1)));
      FillPolygon(p, {{2.0, base - 50.0}, {(width - 18) / 2.0 + 3, base - 78.0}, {width - 14.0, base - 50.0}}, Cube(look.roof));
      Door(p, (width - 18) / 2 + 3, base + 1, 12, 20);
      break;
    case 5:
      Wall(p, 2, base - 44, width - 20, 44, look.wall);
      Roof(p, look, 2, base - 62, width - 20, 18);
      FillEllipse(p, (width - 18) / 2.0, base - 22, 14, 14, Cube(dark));
      p.FillRect((width - 18) / 2 - 14, base - 22, 29, 23, Cube(dark));
      break;
    default:
      Wall(p, 12, base - 70, width - 40, 70, look.wall);
      FillPolygon(p, {{8.0, base - 70.0}, {(width - 16) / 2.0, 4.0 + 12}, {width - 24.0, base - 70.0}}, Cube(look.roof));
      Windows(p, 12, base - 60, width - 40, 2, 2, {250, 230, 140});
      Door(p, (width - 16) / 2, base + 1, 10, 16);
      break;
  }
  // The sign on its post at the front right.
  const FramePicture& sign = DwellingSign(type, GetTownCreatureType(type, level) + (upgraded ? 1 : 0));
  const int sx = width - 32, sy = base - 36 - sign.height / 3;
  DrawLine(p, width - 4, sy - 2, width - 4, base, 2, Cube({80, 55, 30}));
  DrawLine(p, sx, sy - 2, width - 3, sy - 2, 2, Cube({80, 55, 30}));
  for (int y = 0; y < sign.height; ++y)
    for (int x = 0; x < sign.width; ++x)
      if (sign.At(x, y) != CLEAR) p.Set(sx + x, sy + y, sign.At(x, y));
  if (upgraded) Flag(p, 16, 0, 0, look.trim);
}

// A tree: a trunk under a crown of three leafy clumps.
void Tree(FramePicture& p, int cx, int base, int h, Colour leaves) {
  p.FillRect(cx - 2, base - h / 2, 5, h / 2 + 1, Cube({90, 60, 30}));
  FillEllipse(p, cx, base - h * 0.65, h * 0.3, h * 0.28, Cube(Shade(leaves, 0.8)));
  FillEllipse(p, cx - h * 0.12, base - h * 0.75, h * 0.2, h * 0.2, Cube(leaves));
  FillEllipse(p, cx + h * 0.1, base - h * 0.85, h * 0.16, h * 0.14, Cube(Shade(leaves, 1.15)));
}

// A fence of posts and two rails from x0 to x1, its top at base - h.
void Fence(FramePicture& p, int x0, int x1, int base, int h) {
  const uint16_t wood = Cube({130, 90, 50});
  for (int x = x0; x <= x1; x += 6) p.FillRect(x, base - h, 2, h + 1, wood);
  p.FillRect(x0, base - h + 2, x1 - x0 + 2, 2, wood);
  p.FillRect(x0, base - h / 2, x1 - x0 + 2, 2, wood);
}

// A nest of twigs with a bird's head over its rim.
void Nest(FramePicture& p, int cx, int cy, Colour bird) {
  FillEllipse(p, cx, cy - 3, 4, 4, Cube(bird));
  FillPolygon(p, {{cx + 3.0, cy - 4.0}, {cx + 7.0, cy - 3.0}, {cx + 3.0, cy - 2.0}}, Cube({230, 180, 40}));
  FillEllipse(p, cx, cy + 1, 8, 3, Cube({110, 75, 35}));
}

// A figure of stone on a plinth: a cloaked body, a head, a spear at its side.
void Statue(FramePicture& p, int cx, int base, int h, Colour stone) {
  p.FillRect(cx - 7, base - 6, 15, 7, Cube(Shade(stone, 0.7)));
  FillPolygon(p, {{cx - 8.0, base - 6.0}, {cx - 6.0, base - h + 12.0}, {cx + 6.0, base - h + 12.0}, {cx + 8.0, base - 6.0}}, Cube(stone));
  FillEllipse(p, cx, base - h + 7, 4.5, 5, Cube(Shade(stone, 1.1)));
  DrawLine(p, cx + 9, base - 6, cx + 9, base - h, 1.5, Cube(Shade(stone, 0.6)));
  DrawLine(p, cx + 5, base - h + 16, cx + 9, base - h + 22, 2, Cube(Shade(stone, 0.9)));
  FillEllipse(p, cx - 6, base - h + 24, 4, 6, Cube(Shade(stone, 0.8)));  // the shield
}

// A skull of radius r: the crown, the jaw below it and two dark eyes.
void Skull(FramePicture& p, double cx, double cy, double r) {
  const uint16_t bone = Cube({240, 240, 215}), hollow = Cube({30, 25, 30});
  FillEllipse(p, cx, cy, r, r * 0.9, bone);
  p.FillRect(static_cast<int>(cx - r * 0.55), static_cast<int>(cy + r * 0.4), static_cast<int>(r * 1.1) + 1,
             static_cast<int>(r * 0.7) + 1, bone);
  FillEllipse(p, cx - r * 0.4, cy, r * 0.28, r * 0.3, hollow);
  FillEllipse(p, cx + r * 0.4, cy, r * 0.28, r * 0.3, hollow);
}

// A headstone standing on the ground at `base`: a slab with a rounded top and a carved cross.
void Headstone(FramePicture& p, int cx, int base, int h, Colour stone) {
  p.FillRect(cx - 5, base - h + 5, 11, h - 4, Cube(stone));
  FillEllipse(p, cx + 0.5, base - h + 5, 5.5, 5, Cube(stone));
  p.FillRect(cx, base - h + 4, 1, 7, Cube(Shade(stone, 0.55)));
  p.FillRect(cx - 2, base - h + 6, 5, 1, Cube(Shade(stone, 0.55)));
}

// An arc of the ellipse round (cx, cy) from angle a0 to a1 (radians, 0 to the right, growing
// clockwise on the screen).
void Arc(FramePicture& p, double cx, double cy, double rx, double ry, double a0, double a1, double w, uint16_t ink) {
  const int steps = 16;
  for (int k = 0; k < steps; ++k) {
    const double t0 = a0 + (a1 - a0) * k / steps, t1 = a0 + (a1 - a0) * (k + 1) / steps;
    DrawLine(p, cx + rx * std::cos(t0), cy + ry * std::sin(t0), cx + rx * std::cos(t1), cy + ry * std::sin(t1), w, ink);
  }
}

// A tent of hides on the ground at `base`, its door flap open and its poles crossing at the top.
void Tent(FramePicture& p, int cx, int base, int w, int h, Colour hide) {
  const uint16_t pole = Cube({90, 60, 30});
  DrawLine(p, cx - 4, base - h - 5, cx + 3, base - h + 4, 1.5, pole);
  DrawLine(p, cx + 4, base - h - 5, cx - 3, base - h + 4, 1.5, pole);
  FillPolygon(p, {{cx - w / 2.0, base + 0.0}, {cx + 0.0, base - h + 0.0}, {cx + w / 2.0, base + 0.0}}, Cube(hide));
  DrawLine(p, cx, base - h, cx + w / 2.0, base, 2, Cube(Shade(hide, 0.7)));
  FillPolygon(p, {{cx - 4.0, base + 0.0}, {cx + 0.0, base - h * 0.5}, {cx + 4.0, base + 0.0}}, Cube({40, 25, 15}));
}

// A hut of reeds on stilts over the water, its floor at `floor`.
void StiltHut(FramePicture& p, const Look& look, int cx, int base, int floor) {
  const uint16_t wood = Cube({100, 70, 40});
  for (int dx : {-10, -2, 9}) DrawLine(p, cx + dx, base, cx + dx, floor, 2, wood);
  p.FillRect(cx - 14, floor - 2, 29, 3, wood);
  Wall(p, cx - 12, floor - 16, 25, 14, {160, 140, 80});
  FillPolygon(p, {{cx - 16.0, floor - 15.0}, {cx + 0.5, floor - 30.0}, {cx + 17.0, floor - 15.0}}, Cube(look.roof));
  DrawLine(p, cx + 0.5, floor - 30, cx + 17, floor - 15, 1.5, Cube(Shade(look.roof, 0.6)));
  p.FillRect(cx - 3, floor - 12, 6, 10, Cube({40, 25, 15}));
}

// A stall under a striped awning on two posts, its counter at the front; `stripe` and `cloth`
// alternate along the awning.
void Stall(FramePicture& p, int x, int w, int base, Colour stripe, Colour cloth) {
  const uint16_t wood = Cube({110, 75, 40});
  DrawLine(p, x + 3, base, x + 3, base - 44, 2, wood);
  DrawLine(p, x + w - 3, base, x + w - 3, base - 44, 2, wood);
  for (int s = 0; s * 6 < w; ++s) {
    p.FillRect(x + 6 * s, base - 50, std::min(6, w - 6 * s), 10, Cube(s % 2 ? stripe : cloth));
    FillEllipse(p, x + 6 * s + 3, base - 40, 3, 2, Cube(s % 2 ? stripe : cloth));
  }
  Wall(p, x + 2, base - 18, w - 4, 18, {120, 85, 50});
}

// The buildings that belong to one town type alone (ids 17-29 but the boat and the grail's
// monument), each drawn so that it shows what it is; `dressed` is the second look of the mana
// well, once the guild's top level stands. An id the type does not draw is left clear.
template <class House>
void DrawOwnBuilding(FramePicture& p, int type, int building, bool dressed, const Look& look, const House& house) {
  const int width = p.width, base = p.height - 1;
  const uint16_t dark = Cube({40, 25, 15}), water = Cube({40, 90, 170}), lamp = Cube({255, 230, 120});
  const Colour stone = {150, 150, 140}, leaves = {60, 130, 50};
  switch (type * 64 + building) {
    case 0 * 64 + 17:  // lighthouse: a banded tower on a rock by the water, its lamp lit
      p.FillRect(0, base - 10, width, 11, water);
      FillPolygon(p, {{14.0, base - 8.0}, {24.0, base - 20.0}, {52.0, base - 22.0}, {62.0, base - 8.0}}, Cube(stone));
      FillPolygon(p, {{28.0, base - 20.0}, {32.0, 26.0}, {44.0, 26.0}, {48.0, base - 20.0}}, Cube(look.wall));
      for (int k = 0; k < 3; ++k) p.FillRect(29 + k, base - 36 - 18 * k, 18 - 2 * k, 7, Cube({190, 50, 40}));
      p.FillRect(30, 14, 16, 12, lamp);
      p.FillRect(34, 16, 2, 10, dark);
      p.FillRect(40, 16, 2, 10, dark);
      FillPolygon(p, {{28.0, 14.0}, {38.0, 3.0}, {48.0, 14.0}}, Cube(look.roof));
      FillPolygon(p, {{46.0, 18.0}, {width - 1.0, 10.0}, {width - 1.0, 28.0}}, Cube({255, 245, 190}));
      FillPolygon(p, {{30.0, 18.0}, {0.0, 10.0}, {0.0, 28.0}}, Cube({255, 245, 190}));
      return;
    case 0 * 64 + 18:  // roost: a timber tower of perches with nests; the grown roost has more
    case 0 * 64 + 19: {
      const bool grown = building == 19;
      DrawLine(p, 22, base, 30, 20, 3, Cube({110, 75, 35}));
      DrawLine(p, 54, base, 46, 20, 3, Cube({110, 75, 35}));
      for (int y : {base - 20, base - 40, 32}) DrawLine(p, 14, y, 62, y, 2.5, Cube({130, 90, 50}));
      Roof(p, look, 26, 8, 24, 12);
      Nest(p, 22, base - 44, {90, 60, 40});
      Nest(p, 54, 28, {90, 60, 40});
      if (grown) {
        Nest(p, 50, base - 24, {70, 70, 90});
        Nest(p, 18, 28, {70, 70, 90});
        Flag(p, 38, 0, 1, look.trim);
      }
      return;
    }
    case 0 * 64 + 21:  // stables: a barn with a horse looking out of its door, a paddock beside
      Wall(p, 2, base - 36, 50, 36, look.wall);
      Roof(p, look, 2, base - 52, 50, 16);
      p.FillRect(16, base - 26, 20, 27, dark);
      p.FillRect(16, base - 14, 20, 2, Cube({120, 80, 40}));
      FillEllipse(p, 26, base - 20, 5, 5, Cube({140, 90, 50}));
      FillEllipse(p, 29, base - 15, 3, 3, Cube({120, 75, 40}));
      FillPolygon(p, {{23.0, base - 25.0}, {24.0, base - 29.0}, {26.0, base - 25.0}}, Cube({140, 90, 50}));
      p.FillRect(6, base - 30, 7, 6, Cube({250, 230, 140}));
      Fence(p, 52, width - 3, base, 16);
      return;
    case 0 * 64 + 22:  // hall of brothers: a long hall, crossed swords and two shields on its front
      house(4, width - 8, 44, 0);
      DrawLine(p, 26, base - 40, 50, base - 20, 2, Cube({220, 220, 230}));
      DrawLine(p, 50, base - 40, 26, base - 20, 2, Cube({220, 220, 230}));
      for (int sx : {14, 62}) {
        FillPolygon(p, {{sx - 6.0, base - 38.0}, {sx + 6.0, base - 38.0}, {sx + 6.0, base - 30.0}, {sx + 0.0, base - 24.0},
                        {sx - 6.0, base - 30.0}},
                    Cube(look.roof));
        p.FillRect(sx - 1, base - 36, 3, 10, Cube(look.trim));
      }
      return;
    case 0 * 64 + 23:  // chapel: a nave with a round window and a belfry with its bell
      Wall(p, 4, base - 40, 46, 40, look.wall);
      Roof(p, look, 4, base - 56, 46, 16);
      FillEllipse(p, 27, base - 28, 6, 6, Cube({200, 80, 120}));
      FillEllipse(p, 27, base - 28, 3, 3, Cube({250, 220, 120}));
      Door(p, 27, base + 1, 10, 16);
      Wall(p, 50, base - 70, 20, 70, look.wall);
      p.FillRect(54, base - 62, 12, 12, dark);
      FillEllipse(p, 60, base - 54, 4, 5, Cube({220, 180, 60}));
      FillPolygon(p, {{48.0, base - 70.0}, {60.0, 2.0}, {72.0, base - 70.0}}, Cube(look.roof));
      return;
    case 1 * 64 + 17:  // pond: still water ringed by stones and reeds, a glimmer on it
      FillEllipse(p, width / 2.0, base - 12, 34, 11, Cube(stone));
      FillEllipse(p, width / 2.0, base - 12, 30, 8, water);
      FillEllipse(p, width / 2.0 - 6, base - 14, 8, 2, Cube({170, 220, 250}));
      for (int k = 0; k < 5; ++k) DrawLine(p, 6 + 3 * k, base - 8, 4 + 4 * k, base - 30 - 3 * (k % 2), 1.5, Cube({90, 140, 60}));
      Tree(p, width - 12, base - 12, 60, leaves);
      for (int k = 0; k < 4; ++k) FillEllipse(p, 30 + 9 * k, base - 36 - 6 * (k % 2), 1.5, 1.5, Cube({200, 240, 255}));
      return;
    case 1 * 64 + 18:  // quarry: a cut cliff, stacked blocks and a lifting crane; the deeper one more
    case 1 * 64 + 19: {
      FillPolygon(p, {{0.0, base + 0.0}, {6.0, base - 50.0}, {40.0, base - 58.0}, {48.0, base + 0.0}}, Cube(stone));
      for (int k = 0; k < 4; ++k) DrawLine(p, 8, base - 44 + 12 * k, 42, base - 46 + 12 * k, 1, Cube(Shade(stone, 0.6)));
      const int blocks = building == 19 ? 6 : 3;
      for (int k = 0; k < blocks; ++k) p.FillRect(48 + 9 * (k % 3), base - 8 - 9 * (k / 3), 8, 8, Cube(Shade(stone, 1.15)));
      DrawLine(p, 56, base - 20, 56, base - 62, 2, Cube({110, 75, 35}));
      DrawLine(p, 56, base - 62, 30, base - 52, 2, Cube({110, 75, 35}));
      DrawLine(p, 32, base - 52, 32, base - 40, 1, dark);
      p.FillRect(28, base - 40, 8, 6, Cube(Shade(stone, 1.15)));
      return;
    }
    case 1 * 64 + 21:  // fountain: a round basin, a jet of water and coins shining in it
      FillEllipse(p, width / 2.0, base - 8, 30, 8, Cube(stone));
      FillEllipse(p, width / 2.0, base - 10, 25, 5, water);
      p.FillRect(width / 2 - 3, base - 36, 6, 26, Cube(stone));
      FillEllipse(p, width / 2.0, base - 36, 10, 3, Cube(stone));
      for (int side : {-1, 1}) DrawLine(p, width / 2.0, base - 44, width / 2.0 + side * 16, base - 12, 2, Cube({150, 200, 250}));
      DrawLine(p, width / 2.0, base - 36, width / 2.0, base - 56, 2, Cube({150, 200, 250}));
      for (int k = 0; k < 3; ++k) FillEllipse(p, width / 2.0 - 12 + 12 * k, base - 10, 2, 1.5, Cube({250, 210, 60}));
      return;
    case 1 * 64 + 22:  // treetop lookout: a great tree with a hut in its crown and a ladder up
      Tree(p, width / 2, base, 84, leaves);
      Wall(p, width / 2 - 12, 22, 24, 14, look.wall);
      Roof(p, look, width / 2 - 12, 12, 24, 10);
      p.FillRect(width / 2 - 16, 36, 32, 3, Cube({110, 75, 35}));
      for (int y = 40; y < base; y += 5) p.FillRect(width / 2 + 4, y, 7, 1, Cube({130, 90, 50}));
      DrawLine(p, width / 2 + 4, 38, width / 2 + 4, base, 1, Cube({130, 90, 50}));
      DrawLine(p, width / 2 + 10, 38, width / 2 + 10, base, 1, Cube({130, 90, 50}));
      return;
    case 1 * 64 + 23:  // grove shrine: a ring of standing stones round a young tree
      Tree(p, width / 2, base - 4, 56, {90, 170, 70});
      for (int k = 0; k < 5; ++k) {
        const int sx = 6 + 16 * k, h = 22 + 6 * (k % 2);
        FillPolygon(p, {{sx - 5.0, base + 0.0}, {sx - 4.0, base - h + 0.0}, {sx + 4.0, base - h - 2.0}, {sx + 5.0, base + 0.0}},
                    Cube(Shade(stone, 0.9 + 0.05 * k)));
        p.FillRect(sx - 2, base - h + 6, 4, 2, Cube({120, 220, 140}));
      }
      return;
    case 1 * 64 + 24:  // thicket: a stand of oaks; the elder thicket a denser, taller one
    case 1 * 64 + 25:
      for (int k = 0; k < (building == 25 ? 4 : 3); ++k)
        Tree(p, 14 + 22 * k - (building == 25 ? 4 : 0), base, building == 25 ? 84 - 10 * (k % 2) : 64 - 8 * (k % 2),
             Shade(leaves, 0.8 + 0.1 * k));
      return;
    case 1 * 64 + 27:  // grove gate: two trees bent into an arch over the road
      Tree(p, 12, base, 80, leaves);
      Tree(p, width - 12, base, 80, leaves);
      DrawLine(p, 14, 20, width / 2.0, 8, 5, Cube({90, 60, 30}));
      DrawLine(p, width - 14, 20, width / 2.0, 8, 5, Cube({90, 60, 30}));
      FillEllipse(p, width / 2.0, 12, 16, 8, Cube(leaves));
      return;
    case 2 * 64 + 17:  // artisans' guild: a workshop under a great cogwheel
      house(4, width - 8, 40, 1);
      FillEllipse(p, width / 2.0, base - 60, 11, 11, Cube(look.trim));
      for (int k = 0; k < 8; ++k) {
        const double a = k * PI / 4;
        p.FillRect(width / 2 - 2 + static_cast<int>(12 * std::cos(a)), base - 62 + static_cast<int>(12 * std::sin(a)), 5, 5,
                   Cube(look.trim));
      }
      FillEllipse(p, width / 2.0, base - 60, 4, 4, Cube(look.wall));
      return;
    case 2 * 64 + 18:  // sentinel yard: a walled yard of stone guardians; the obsidian one darker and fuller
    case 2 * 64 + 19: {
      const Colour figure = building == 19 ? Colour{60, 55, 70} : stone;
      Wall(p, 0, base - 10, width, 10, look.wall);
      Statue(p, 18, base - 8, 50, figure);
      Statue(p, 54, base - 8, 50, figure);
      if (building == 19) Statue(p, 36, base - 14, 64, figure);
      return;
    }
    case 2 * 64 + 21:  // lookout tower: a slim tower, a gallery and a long glass at its top
      Wall(p, 26, 26, 24, base - 25, look.wall);
      Windows(p, 26, 40, 24, 3, 1, {250, 230, 140});
      p.FillRect(20, 24, 36, 4, Cube(look.trim));
      Roof(p, look, 26, 8, 24, 16);
      DrawLine(p, 48, 20, 68, 10, 3, Cube({170, 140, 60}));
      FillEllipse(p, 68, 10, 2.5, 2.5, Cube({200, 230, 255}));
      return;
    case 2 * 64 + 22:  // wall of knowledge: a long wall carved with rows of glowing signs
      Wall(p, 2, base - 50, width - 4, 50, look.wall);
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c) {
          const int gx = 8 + 11 * c, gy = base - 44 + 14 * r;
          if ((r + c) % 3 == 0) FillEllipse(p, gx + 3, gy + 4, 3, 3, Cube({120, 160, 255}));
          else if ((r + c) % 3 == 1) DrawLine(p, gx, gy, gx + 6, gy + 8, 1.5, Cube({120, 160, 255}));
          else p.FillRect(gx, gy + 2, 7, 3, Cube({120, 160, 255}));
        }
      p.FillRect(0, base - 54, width, 4, Cube(look.trim));
      return;
    case 2 * 64 + 23:  // library: a domed hall, shelves of coloured books behind its tall windows
      Wall(p, 6, base - 48, width - 12, 48, look.wall);
      Roof(p, look, 10, base - 72, width - 20, 24);
      for (int k = 0; k < 3; ++k) {
        const int wx = 12 + 19 * k;
        p.FillRect(wx, base - 40, 14, 24, Cube({70, 50, 30}));
        for (int s = 0; s < 3; ++s)
          for (int b = 0; b < 4; ++b)
            p.FillRect(wx + 1 + 3 * b, base - 39 + 8 * s, 2, 6, Cube(b % 2 ? Colour{180, 50, 40} : Colour{60, 90, 170}));
      }
      Door(p, width / 2, base + 1, 10, 12);
      return;
    case 3 * 64 + 18:  // den: a cave mouth in dark rock, fire glowing inside; the grown den a second mouth
    case 3 * 64 + 19:
      FillPolygon(p, {{0.0, base + 0.0}, {10.0, base - 44.0}, {40.0, base - 60.0}, {70.0, base - 40.0}, {width - 1.0, base + 0.0}},
                  Cube({70, 50, 45}));
      FillEllipse(p, 30, base - 4, 14, 20, dark);
      FillEllipse(p, 30, base - 2, 8, 10, Cube({250, 140, 30}));
      if (building == 19) {
        FillEllipse(p, 58, base - 2, 9, 13, dark);
        FillEllipse(p, 58, base - 1, 5, 6, Cube({250, 200, 60}));
      }
      return;
    case 3 * 64 + 21:  // order of fire: a tall tower with a burning brazier on its top
      Wall(p, 24, 30, 28, base - 29, look.wall);
      Windows(p, 24, 44, 28, 3, 1, {250, 150, 40});
      p.FillRect(18, 24, 40, 6, Cube(look.roof));
      FillPolygon(p, {{26.0, 24.0}, {30.0, 4.0}, {38.0, 14.0}, {44.0, 0.0}, {50.0, 24.0}}, Cube({250, 120, 30}));
      FillPolygon(p, {{32.0, 24.0}, {38.0, 10.0}, {44.0, 24.0}}, Cube({255, 220, 80}));
      return;
    case 3 * 64 + 22:  // forge cellar: a low vault half in the ground, a glowing stair down and a smoking stack
      FillEllipse(p, 34, base, 32, 30, Cube(look.wall));
      p.FillRect(24, base - 16, 20, 17, dark);
      for (int k = 0; k < 3; ++k) p.FillRect(26 + 2 * k, base - 4 - 4 * k, 16 - 4 * k, 2, Cube({250, 140, 30}));
      p.FillRect(56, base - 56, 10, 40, Cube({80, 70, 70}));
      for (int k = 0; k < 3; ++k) FillEllipse(p, 62 + 3 * k, base - 62 - 8 * k, 4 + k, 3 + k, Cube({120, 110, 110}));
      return;
    case 3 * 64 + 23:  // brimstone altar: a stepped altar under a yellow flame and its smoke
      for (int k = 0; k < 3; ++k) Wall(p, 8 + 10 * k, base - 12 - 12 * k, width - 16 - 20 * k, 12, look.wall);
      FillPolygon(p, {{26.0, base - 36.0}, {32.0, base - 62.0}, {38.0, base - 50.0}, {44.0, base - 70.0}, {50.0, base - 36.0}},
                  Cube({230, 220, 60}));
      for (int k = 0; k < 3; ++k) FillEllipse(p, 40 - 4 * k, 14 - 4 * k + 4, 6 + k, 4, Cube({150, 140, 90}));
      return;
    case 3 * 64 + 24:  // kennels: a low stone kennel with arched holes behind a fence; the grown one two
    case 3 * 64 + 25:
      for (int k = 0; k < (building == 25 ? 2 : 1); ++k) {
        const int ky = base - 26 * k;
        Wall(p, 4 + 10 * k, ky - 30, width - 8 - 20 * k, 30, look.wall);
        p.FillRect(2 + 10 * k, ky - 34, width - 4 - 20 * k, 4, Cube(look.roof));
        for (int d = 0; d < 3; ++d) FillEllipse(p, 16 + 10 * k + (20 - 7 * k) * d, ky, 7, 18, dark);
      }
      Fence(p, 2, width - 4, base, 7);
      return;
    case 1 * 64 + 28:  // bower: a trellis arch grown over with flowering vines above a bench, flower beds before it
      for (int side : {-1, 1}) DrawLine(p, 38 + 24 * side, base, 38 + 24 * side, base - 44, 3, Cube({110, 75, 35}));
      Arc(p, 38, base - 44, 24, 22, PI, 2 * PI, 3, Cube({110, 75, 35}));
      for (int k = 0; k <= 12; ++k) {
        const double a = PI + PI * k / 12;
        FillEllipse(p, 38 + 24 * std::cos(a), base - 44 + 22 * std::sin(a), 5, 4,
                    Cube(Shade(leaves, 0.9 + 0.1 * (k % 3))));
        if (k % 2 == 0)
          FillEllipse(p, 38 + 24 * std::cos(a), base - 46 + 22 * std::sin(a), 1.5, 1.5, Cube({240, 120, 170}));
      }
      for (int y = base - 40; y < base - 6; y += 7)
        for (int side : {-1, 1}) FillEllipse(p, 38 + 24 * side, y, 3.5, 3, Cube(leaves));
      p.FillRect(24, base - 16, 28, 3, Cube({150, 105, 55}));
      for (int x : {26, 48}) p.FillRect(x, base - 13, 2, 8, Cube({110, 75, 35}));
      for (int bed : {10, 66}) {
        FillEllipse(p, bed, base - 3, 9, 4, Cube({100, 70, 40}));
        for (int k = 0; k < 4; ++k)
          FillEllipse(p, bed - 6 + 4 * k, base - 6 - 2 * (k % 2), 1.8, 1.8,
                      Cube(k % 2 ? Colour{250, 220, 60} : Colour{230, 80, 90}));
      }
      return;
    case 1 * 64 + 29: {  // golden tree: a great tree in golden leaf inside a ring of old stones
      Tree(p, 38, base - 2, 84, {230, 190, 60});
      for (int k = 0; k < 9; ++k) FillEllipse(p, 18 + 5 * k, 14 + 7 * (k % 3), 1.5, 1.5, Cube({255, 250, 200}));
      FillEllipse(p, 38, base - 2, 30, 4, Cube(Shade(stone, 0.8)));
      for (int k = 0; k < 7; ++k) FillEllipse(p, 10 + 9.3 * k, base - 3, 4, 3, Cube(Shade(stone, 0.9 + 0.04 * k)));
      return;
    }
    case 4 * 64 + 17: {  // cover of darkness: a black spire with a violet eye breathing out a pall of dark cloud
      const uint16_t cloud = Cube({50, 40, 70}), dusk = Cube({20, 10, 30});
      for (int k = 0; k < 5; ++k)
        for (int side : {-1, 1}) {
          const double cx = 38 + side * (12 + 6 * k), cy = 30 + 9 * k;
          FillEllipse(p, cx, cy, 10 + k, 6 + k, cloud);
          FillEllipse(p, cx + side * 4, cy + 2, 4 + k, 3, dusk);
        }
      Wall(p, 30, 30, 16, base - 29, {110, 110, 120});
      FillPolygon(p, {{27.0, 30.0}, {38.0, 4.0}, {49.0, 30.0}}, Cube(look.roof));
      FillEllipse(p, 38, 38, 5, 4, Cube({180, 120, 255}));
      FillEllipse(p, 38, 38, 2, 3, Cube({30, 10, 40}));
      for (int k = 0; k < 3; ++k) FillEllipse(p, 38 + (k - 1) * 16, base - 18 + 6 * (k % 2), 20 - 3 * k, 4, cloud);
      return;
    }
    case 4 * 64 + 18:  // bone pit: an open grave ringed with stones, bones and a skull; the deep one fenced by stakes
    case 4 * 64 + 19: {
      const uint16_t bone = Cube({240, 240, 215});
      const bool deep = building == 19;
      if (deep)
        for (int x = 4; x < width - 2; x += 8)
          FillPolygon(p, {{x - 2.0, base - 8.0}, {x + 0.5, base - 34.0 - 4 * (x % 3)}, {x + 3.0, base - 8.0}}, bone);
      FillEllipse(p, 38, base - 10, 35, 11, Cube({100, 95, 85}));
      FillEllipse(p, 38, base - 10, deep ? 28 : 24, deep ? 8 : 6, dark);
      for (const auto& b : {std::array<int, 4>{22, base - 10, 14, base - 30},
                            {54, base - 10, 62, base - 28},
                            {30, base - 8, 40, base - 22}}) {
        DrawLine(p, b[0], b[1], b[2], b[3], 2.5, bone);
        FillEllipse(p, b[2], b[3], 2.5, 2.5, bone);
      }
      Skull(p, 48, base - 16, 5);
      if (deep) {
        Skull(p, 20, base - 14, 4);
        Flag(p, 4, 2, 2, look.trim);
      }
      return;
    }
    case 4 * 64 + 21: {  // bone amplifier: ribs of bone rising from a plinth to cradle a green orb
      const uint16_t bone = Cube({240, 240, 215});
      Wall(p, 20, base - 16, 36, 16, look.wall);
      for (int side : {-1, 1})
        for (double s : {1.0, 0.7}) {
          DrawLine(p, 38 + side * 15 * s, base - 16, 38 + side * 22 * s, base - 44, 2.5, bone);
          DrawLine(p, 38 + side * 22 * s, base - 44, 38 + side * 10 * s, base - 70, 2.5, bone);
          DrawLine(p, 38 + side * 10 * s, base - 70, 38 + side * 2, base - 76, 2, bone);
        }
      FillEllipse(p, 38, base - 44, 10, 10, Cube({90, 200, 110}));
      FillEllipse(p, 36, base - 46, 5, 5, Cube({200, 255, 210}));
      Skull(p, 38, base - 10, 4);
      return;
    }
    case 4 * 64 + 22:  // raising vault: a tomb of stone under a pediment, green light through its open door
      p.FillRect(22, base - 3, 32, 4, Cube(stone));
      Wall(p, 8, base - 46, 60, 43, look.wall);
      FillPolygon(p, {{4.0, base - 46.0}, {38.0, base - 68.0}, {72.0, base - 46.0}}, Cube(look.roof));
      for (int x : {12, 59}) p.FillRect(x, base - 44, 5, 41, Cube(look.trim));
      FillEllipse(p, 38, base - 24, 10, 10, dark);
      p.FillRect(28, base - 24, 21, 21, dark);
      FillEllipse(p, 38, base - 10, 6, 8, Cube({110, 240, 130}));
      Skull(p, 38, base - 54, 4);
      return;
    case 4 * 64 + 23:  // crypt chapel: a small chapel under a spire, headstones in its yard
      Wall(p, 24, base - 40, 32, 40, look.wall);
      Roof(p, look, 24, base - 56, 32, 16);
      FillEllipse(p, 40, base - 28, 4, 4, Cube({170, 120, 230}));
      Door(p, 40, base + 1, 8, 14);
      for (const auto& h : {std::pair{8, 20}, {17, 16}, {64, 22}}) Headstone(p, h.first, base, h.second, stone);
      return;
    case 4 * 64 + 27: {  // crypt gate: an arch of bones on two pillars, a skull for keystone, iron bars below
      const uint16_t bone = Cube({240, 240, 215});
      for (int x = 20; x <= 56; x += 6) DrawLine(p, x, base - 44, x, base, 1.5, Cube({50, 50, 60}));
      p.FillRect(18, base - 30, 40, 2, Cube({50, 50, 60}));
      Wall(p, 4, base - 56, 14, 56, look.wall);
      Wall(p, 58, base - 56, 14, 56, look.wall);
      Arc(p, 38, base - 56, 28, 24, PI, 2 * PI, 6, bone);
      for (int k = 1; k < 8; ++k) {
        const double a = PI + PI * k / 8;
        FillEllipse(p, 38 + 28 * std::cos(a), base - 56 + 24 * std::sin(a), 1.2, 1.2, dark);
      }
      Skull(p, 38, base - 80, 5);
      return;
    }
    case 4 * 64 + 28:  // graveyard: rows of headstones and a dead tree behind iron railings
      DrawLine(p, 62, base, 62, base - 64, 3, Cube({60, 50, 45}));
      DrawLine(p, 62, base - 40, 48, base - 56, 2, Cube({60, 50, 45}));
      DrawLine(p, 62, base - 50, 72, base - 70, 2, Cube({60, 50, 45}));
      for (const auto& h : {std::pair{10, 22}, {25, 28}, {40, 20}, {54, 24}})
        Headstone(p, h.first, base - 4, h.second, stone);
      for (int x = 2; x < width - 2; x += 5) {
        DrawLine(p, x, base, x, base - 16, 1.5, Cube({35, 35, 45}));
        FillPolygon(p, {{x - 1.5, base - 16.0}, {x + 0.0, base - 20.0}, {x + 1.5, base - 16.0}}, Cube({35, 35, 45}));
      }
      p.FillRect(1, base - 13, width - 2, 2, Cube({35, 35, 45}));
      p.FillRect(1, base - 4, width - 2, 2, Cube({35, 35, 45}));
      return;
    case 4 * 64 + 29:  // black obelisk: a tall obelisk carved with a skull, green fire in the braziers at its foot
      Wall(p, 18, base - 14, 40, 14, Shade(stone, 0.7));
      FillPolygon(p, {{28.0, base - 14.0}, {32.0, 10.0}, {44.0, 10.0}, {48.0, base - 14.0}}, Cube({60, 60, 70}));
      DrawLine(p, 44, 10, 48, base - 14, 2, Cube({35, 35, 45}));
      FillPolygon(p, {{32.0, 10.0}, {38.0, 0.0}, {44.0, 10.0}}, Cube(look.trim));
      Skull(p, 38, 30, 4.5);
      for (int k = 0; k < 3; ++k) p.FillRect(36, 44 + 8 * k, 5, 2, Cube({110, 240, 130}));
      for (int bx : {8, 68}) {
        DrawLine(p, bx - 4, base, bx, base - 18, 1.5, dark);
        DrawLine(p, bx + 4, base, bx, base - 18, 1.5, dark);
        FillEllipse(p, bx, base - 20, 6, 3, Cube({70, 70, 80}));
        FillPolygon(p,
                    {{bx - 5.0, base - 21.0},
                     {bx - 2.0, base - 34.0},
                     {bx + 0.0, base - 27.0},
                     {bx + 3.0, base - 38.0},
                     {bx + 5.0, base - 21.0}},
                    Cube({110, 240, 130}));
      }
      return;
    case 5 * 64 + 17:  // black market: a dark stall, a hooded dealer behind a counter of chests, gold and phials
      Stall(p, 2, width - 4, base, {60, 20, 70}, {20, 15, 25});
      FillEllipse(p, 40, base - 24, 8, 10, Cube({35, 30, 45}));
      FillEllipse(p, 40, base - 30, 5, 5, Cube({15, 10, 20}));
      FillEllipse(p, 38, base - 30, 0.8, 0.8, Cube({250, 220, 60}));
      FillEllipse(p, 42, base - 30, 0.8, 0.8, Cube({250, 220, 60}));
      p.FillRect(8, base - 26, 16, 9, Cube({100, 60, 30}));
      p.FillRect(8, base - 23, 16, 2, Cube({220, 180, 60}));
      for (int k = 0; k < 4; ++k) FillEllipse(p, 52 + 4 * k, base - 19 - (k % 2) * 2, 2.5, 2, Cube({250, 210, 60}));
      for (int k = 0; k < 3; ++k)
        p.FillRect(28 + 5 * k, base - 26, 3, 8,
                   Cube(k == 0   ? Colour{200, 60, 60}
                        : k == 1 ? Colour{60, 200, 90}
                                 : Colour{140, 90, 230}));
      DrawLine(p, 64, base - 40, 64, base - 34, 1, dark);
      p.FillRect(62, base - 34, 5, 6, lamp);
      return;
    case 5 * 64 + 18:  // warren: a rock hump full of burrows, mushrooms at its foot; the dug-out one more, with eyes
    case 5 * 64 + 19: {
      const bool dug = building == 19;
      FillPolygon(p,
                  {{0.0, base + 0.0},
                   {8.0, base - 30.0},
                   {26.0, base - 46.0},
                   {50.0, base - 42.0},
                   {70.0, base - 24.0},
                   {75.0, base + 0.0}},
                  Cube({85, 75, 95}));
      DrawLine(p, 26, base - 46, 50, base - 42, 2, Cube({130, 115, 145}));
      std::vector<std::array<double, 4>> holes = {
          {20, base - 8.0, 7, 8}, {48, base - 10.0, 8, 9}, {34, base - 30.0, 6, 6}};
      if (dug) holes.insert(holes.end(), {{62, base - 8.0, 6, 7}, {14, base - 26.0, 5, 5}, {52, base - 30.0, 5, 5}});
      for (const auto& h : holes) {
        FillEllipse(p, h[0], h[1], h[2], h[3], dark);
        if (dug) {
          p.Set(static_cast<int>(h[0]) - 2, static_cast<int>(h[1]), Cube({250, 230, 80}));
          p.Set(static_cast<int>(h[0]) + 2, static_cast<int>(h[1]), Cube({250, 230, 80}));
        }
      }
      for (int mx : {4, 70}) {
        p.FillRect(mx - 1, base - 6, 3, 7, Cube({220, 215, 200}));
        FillEllipse(p, mx, base - 7, 5, 3, Cube({200, 150, 220}));
      }
      return;
    }
    case 5 * 64 + 21:  // mana well: a stone well under a little roof, violet light rising from its water
      for (int side : {-1, 1})
        DrawLine(p, 38 + 20 * side, base - 18, 38 + 20 * side, base - 60, 2.5, Cube({70, 60, 60}));
      FillPolygon(p, {{10.0, base - 58.0}, {38.0, base - 74.0}, {66.0, base - 58.0}}, Cube(look.roof));
      FillPolygon(p, {{31.0, base - 22.0}, {45.0, base - 22.0}, {41.0, base - 58.0}, {35.0, base - 58.0}},
                  Cube(dressed ? Colour{240, 220, 255} : Colour{190, 160, 250}));
      Wall(p, 14, base - 20, 48, 20, {120, 110, 130});
      FillEllipse(p, 38, base - 20, 25, 6, Cube({150, 140, 160}));
      FillEllipse(p, 38, base - 20, 20, 4, Cube(dressed ? Colour{200, 170, 255} : Colour{140, 110, 240}));
      return;
    case 5 * 64 + 22:  // portal of summoning: a ring of carved stone on steps, a violet whirl inside it
      Wall(p, 8, base - 8, 60, 8, Shade(stone, 0.8));
      Wall(p, 16, base - 14, 44, 6, Shade(stone, 0.9));
      FillEllipse(p, 38, base - 44, 25, 31, Cube(look.wall));
      {
        const Colour whirl[4] = {{40, 10, 60}, {110, 50, 170}, {170, 100, 230}, {240, 200, 255}};
        for (int k = 0; k < 4; ++k) FillEllipse(p, 38 + k, base - 44 - k, 19 - 5 * k, 25 - 6 * k, Cube(whirl[k]));
      }
      for (int k = 0; k < 8; ++k) {
        const double a = k * PI / 4;
        FillEllipse(p, 38 + 22 * std::cos(a), base - 44 + 28 * std::sin(a), 1.8, 1.8, Cube(look.trim));
      }
      return;
    case 5 * 64 + 23:  // hall of echoes: a pillared hall cut into the rock, rings of sound spreading from its door
      FillPolygon(p,
                  {{0.0, base + 0.0},
                   {4.0, base - 52.0},
                   {20.0, base - 70.0},
                   {56.0, base - 72.0},
                   {72.0, base - 50.0},
                   {75.0, base + 0.0}},
                  Cube({75, 65, 85}));
      Wall(p, 12, base - 40, 52, 40, look.wall);
      for (int x : {14, 57}) p.FillRect(x, base - 40, 5, 40, Cube(look.trim));
      FillEllipse(p, 38, base - 16, 9, 9, dark);
      p.FillRect(29, base - 16, 19, 17, dark);
      for (int r = 0; r < 3; ++r)
        Arc(p, 38, base - 18, 14 + 6 * r, 12 + 6 * r, PI * 1.15, PI * 1.85, 1.5, Cube(look.trim));
      return;
    case 6 * 64 + 17: {  // escape tunnel: a timbered mouth in a mound of earth, rails going in, a pick by the spoil
      const uint16_t timber = Cube({110, 75, 35});
      FillEllipse(p, 38, base, 36, 30, Cube({130, 95, 60}));
      p.FillRect(22, base - 30, 32, 31, timber);
      p.FillRect(26, base - 26, 24, 27, dark);
      p.FillRect(18, base - 34, 40, 5, timber);
      DrawLine(p, 30, base, 35, base - 18, 1.5, Cube({150, 150, 160}));
      DrawLine(p, 46, base, 41, base - 18, 1.5, Cube({150, 150, 160}));
      for (int k = 0; k < 3; ++k) p.FillRect(30 + 2 * k, base - 2 - 6 * k, 17 - 4 * k, 2, timber);
      FillEllipse(p, 66, base - 5, 9, 6, Cube({100, 70, 45}));
      DrawLine(p, 6, base, 12, base - 24, 2, timber);
      DrawLine(p, 6, base - 25, 17, base - 21, 2, Cube({150, 150, 160}));
      return;
    }
    case 6 * 64 + 18:  // raiders' camp: hide tents round a fire; the marauders' a third, greater tent under a banner
    case 6 * 64 + 19: {
      const Colour hide = {175, 135, 85};
      if (building == 19) {
        Tent(p, 38, base - 6, 40, 58, Shade(hide, 0.9));
        Flag(p, 38, 2, 3, look.trim);
      }
      Tent(p, 16, base, 30, 36, hide);
      Tent(p, 60, base, 30, 32, Shade(hide, 1.1));
      for (int k = 0; k < 2; ++k) DrawLine(p, 32, base - 1 + k, 44, base - 3 + 2 * k, 2, Cube({90, 60, 30}));
      FillPolygon(
          p, {{33.0, base - 3.0}, {36.0, base - 14.0}, {38.0, base - 8.0}, {41.0, base - 16.0}, {43.0, base - 3.0}},
          Cube({250, 150, 40}));
      return;
    }
    case 6 * 64 + 21: {  // freelancers' market: a trader's stall with sacks beside a barred cage holding a tusked beast
      const uint16_t timber = Cube({110, 75, 35});
      Stall(p, 2, 42, base, look.trim, look.roof);
      FillEllipse(p, 14, base - 24, 5, 6, Cube({190, 160, 110}));
      FillEllipse(p, 26, base - 23, 5, 5, Cube({190, 160, 110}));
      p.FillRect(48, base - 34, 26, 34, Cube({55, 40, 25}));
      FillEllipse(p, 58, base - 10, 10, 8, Cube({120, 80, 50}));
      FillEllipse(p, 66, base - 14, 6, 5, Cube({130, 90, 55}));
      FillPolygon(p, {{70.0, base - 14.0}, {74.0, base - 20.0}, {71.0, base - 12.0}}, Cube({240, 240, 215}));
      FillEllipse(p, 67, base - 16, 1.3, 1.3, Cube({250, 200, 40}));
      for (int x = 48; x <= 72; x += 4) DrawLine(p, x, base - 34, x, base, 1.5, timber);
      p.FillRect(46, base - 37, 30, 4, timber);
      return;
    }
    case 6 * 64 + 22: {  // freelancers' guild: an engineers' workshop and a bolt thrower they have built
      const uint16_t timber = Cube({110, 75, 35});
      house(2, 42, 38, 1);
      DrawLine(p, 52, base - 18, 48, base, 2, timber);
      DrawLine(p, 62, base - 18, 66, base, 2, timber);
      DrawLine(p, 42, base - 20, 72, base - 20, 3, timber);
      DrawLine(p, 66, base - 38, 72, base - 20, 2.5, timber);
      DrawLine(p, 72, base - 20, 66, base - 2, 2.5, timber);
      DrawLine(p, 66, base - 38, 56, base - 20, 1, Cube({230, 230, 220}));
      DrawLine(p, 56, base - 20, 66, base - 2, 1, Cube({230, 230, 220}));
      DrawLine(p, 50, base - 23, 75, base - 23, 1.5, Cube({150, 150, 160}));
      FillPolygon(p, {{72.0, base - 26.0}, {75.0, base - 23.0}, {72.0, base - 20.0}}, Cube({150, 150, 160}));
      return;
    }
    case 6 * 64 + 23: {  // proving ring: a round palisade about a sandy floor, crossed axes on the post in the middle
      const uint16_t timber = Cube({110, 75, 35});
      FillEllipse(p, 38, base - 20, 36, 18, timber);
      for (int x = 4; x < width - 4; x += 5)
        FillPolygon(
            p,
            {{x + 0.0, base - 28.0}, {x + 2.0, base - 40.0 + 4 * std::abs(x - 38) / 38.0 * 6}, {x + 4.0, base - 28.0}},
            timber);
      FillEllipse(p, 38, base - 14, 30, 10, Cube({220, 190, 130}));
      DrawLine(p, 38, base - 12, 38, base - 52, 2.5, timber);
      DrawLine(p, 28, base - 54, 48, base - 34, 2, Cube({150, 150, 160}));
      DrawLine(p, 48, base - 54, 28, base - 34, 2, Cube({150, 150, 160}));
      FillPolygon(p, {{25.0, base - 58.0}, {32.0, base - 52.0}, {26.0, base - 48.0}}, Cube({190, 190, 200}));
      FillPolygon(p, {{51.0, base - 58.0}, {44.0, base - 52.0}, {50.0, base - 48.0}}, Cube({190, 190, 200}));
      for (int x = 2; x < width - 2; x += 4)
        FillPolygon(p,
                    {{x + 0.0, base + 0.0},
                     {x + 0.0, base - 8.0},
                     {x + 1.5, base - 11.0},
                     {x + 3.0, base - 8.0},
                     {x + 3.0, base + 0.0}},
                    Cube({130, 90, 45}));
      return;
    }
    case 6 * 64 + 27: {  // warcamp gate: two towers of sharpened logs and a plank gate under a horned skull
      const uint16_t timber = Cube({110, 75, 35});
      p.FillRect(20, base - 42, 36, 42, Cube({130, 90, 45}));
      for (int x = 22; x < 56; x += 6) DrawLine(p, x, base - 42, x, base, 1, timber);
      DrawLine(p, 21, base - 38, 55, base - 4, 2.5, timber);
      for (int tx : {2, 54})
        for (int k = 0; k < 5; ++k) {
          const int x = tx + 4 * k;
          p.FillRect(x, base - 64, 4, 65, Cube(Shade({140, 95, 50}, 0.85 + 0.08 * (k % 2))));
          FillPolygon(p, {{x + 0.0, base - 64.0}, {x + 2.0, base - 70.0}, {x + 4.0, base - 64.0}}, Cube({140, 95, 50}));
        }
      for (int tx : {0, 52}) p.FillRect(tx, base - 52, 24, 3, timber);
      Skull(p, 38, base - 50, 5);
      for (int side : {-1, 1})
        DrawLine(p, 38 + 4 * side, base - 53, 38 + 12 * side, base - 60, 2, Cube({240, 240, 215}));
      Flag(p, 12, 0, 1, look.trim);
      Flag(p, 64, 0, 4, look.trim);
      return;
    }
    case 7 * 64 + 17: {  // mud ramparts: a bank of mud crowned with wattle, a shield on a post for practice
      const uint16_t mud = Cube({110, 80, 50});
      for (int x = 12; x <= 62; x += 5) DrawLine(p, x, base - 30, x, base - 48, 2, Cube({120, 90, 45}));
      for (int k = 0; k < 3; ++k) p.FillRect(11, base - 44 + 5 * k, 53, 2, Cube({150, 120, 60}));
      FillPolygon(p, {{0.0, base + 0.0}, {10.0, base - 32.0}, {66.0, base - 36.0}, {75.0, base + 0.0}}, mud);
      for (int k = 0; k < 4; ++k) DrawLine(p, 12 + 14 * k, base - 30, 6 + 16 * k, base - 4, 1.5, Cube({80, 60, 35}));
      DrawLine(p, 68, base - 30, 68, base - 62, 2, Cube({100, 70, 35}));
      FillPolygon(
          p, {{61.0, base - 60.0}, {75.0, base - 60.0}, {75.0, base - 50.0}, {68.0, base - 42.0}, {61.0, base - 50.0}},
          Cube(look.trim));
      p.FillRect(67, base - 58, 3, 12, Cube(look.roof));
      FillEllipse(p, 22, base - 2, 12, 2.5, Cube({70, 90, 80}));
      return;
    }
    case 7 * 64 + 18:  // bogling huts: a reed hut on stilts over the bog; the warriors' two, standing higher
    case 7 * 64 + 19:
      p.FillRect(0, base - 5, width, 6, Cube({60, 90, 80}));
      if (building == 19) {
        StiltHut(p, look, 54, base, base - 40);
        StiltHut(p, look, 24, base, base - 26);
        DrawLine(p, 70, base, 66, base - 40, 1.5, Cube({130, 100, 60}));
        Flag(p, 54, base - 88, 0, look.trim);
      } else {
        StiltHut(p, look, 30, base, base - 20);
      }
      for (int k = 0; k < 4; ++k)
        DrawLine(p, 66 + 3 * k - (building == 19 ? 60 : 0), base, 64 + 4 * k - (building == 19 ? 60 : 0),
                 base - 16 - 3 * (k % 2), 1.2, Cube({100, 140, 60}));
      return;
    case 7 * 64 + 21:  // captain's quarters: a stout house on a stone footing, crossed spears and a banner on its front
      Wall(p, 4, base - 8, 68, 8, Shade(stone, 0.8));
      Wall(p, 8, base - 46, 60, 38, look.wall);
      Roof(p, look, 8, base - 58, 60, 12);
      Windows(p, 8, base - 38, 60, 1, 3, {250, 230, 140});
      Door(p, 38, base - 7, 10, 14);
      DrawLine(p, 26, base - 42, 50, base - 20, 1.5, Cube({120, 90, 50}));
      DrawLine(p, 50, base - 42, 26, base - 20, 1.5, Cube({120, 90, 50}));
      FillPolygon(p, {{24.0, base - 46.0}, {26.0, base - 40.0}, {29.0, base - 44.0}}, Cube({200, 200, 210}));
      FillPolygon(p, {{52.0, base - 46.0}, {50.0, base - 40.0}, {47.0, base - 44.0}}, Cube({200, 200, 210}));
      p.FillRect(12, base - 44, 9, 18, Cube({200, 60, 40}));
      FillPolygon(p, {{12.0, base - 26.0}, {16.5, base - 30.0}, {21.0, base - 26.0}}, Cube(look.wall));
      return;
    case 7 * 64 + 22: {  // glyphs of fear: three standing slabs carved with glaring faces that glow red
      const uint16_t glow = Cube({240, 70, 30});
      const int slabs[3][3] = {{14, 10, 46}, {38, 12, 64}, {62, 10, 50}};
      for (const auto& s : slabs) {
        const int cx = s[0], half = s[1], h = s[2];
        FillPolygon(p,
                    {{cx - half - 1.0, base + 0.0},
                     {cx - half + 1.0, base - h + 4.0},
                     {cx + 0.0, base - h + 0.0},
                     {cx + half - 1.0, base - h + 4.0},
                     {cx + half + 1.0, base + 0.0}},
                    Cube({95, 100, 85}));
        const int ey = base - h + 16;
        DrawLine(p, cx - 6, ey - 2, cx - 2, ey + 1, 1.5, glow);
        DrawLine(p, cx + 6, ey - 2, cx + 2, ey + 1, 1.5, glow);
        for (int k = 0; k < 4; ++k)
          DrawLine(p, cx - 6 + 3 * k, ey + 9 + 2 * (k % 2), cx - 3 + 3 * k, ey + 9 + 2 * ((k + 1) % 2), 1.2, glow);
        DrawLine(p, cx, ey + 16, cx, base - 6, 1, Cube({60, 65, 55}));
      }
      return;
    }
    case 7 * 64 + 23:  // blood obelisk: a red-stained obelisk in a dark pool among reeds, an eye carved at its top
      FillEllipse(p, 38, base - 4, 34, 5, Cube({110, 30, 30}));
      Wall(p, 24, base - 14, 28, 10, stone);
      FillPolygon(p, {{28.0, base - 14.0}, {32.0, 10.0}, {44.0, 10.0}, {48.0, base - 14.0}}, Cube({130, 50, 45}));
      FillPolygon(p, {{32.0, 10.0}, {38.0, 0.0}, {44.0, 10.0}}, Cube({200, 60, 50}));
      FillEllipse(p, 38, 22, 4, 2.5, Cube({240, 220, 120}));
      FillEllipse(p, 38, 22, 1.5, 2, dark);
      DrawLine(p, 35, 26, 34, base - 14, 1.5, Cube({190, 20, 20}));
      DrawLine(p, 41, 34, 42, base - 14, 1.5, Cube({190, 20, 20}));
      for (int k = 0; k < 4; ++k)
        for (int side : {-1, 1})
          DrawLine(p, 38 + side * (24 + 3 * k), base - 4, 38 + side * (22 + 4 * k), base - 22 - 4 * (k % 2), 1.2,
                   Cube({100, 140, 60}));
      return;
    default:
      return;
  }
}

// Where the grail's light shines on its monument in each town type, and in what colour.
struct GrailLight {
  int x, y;
  Colour colour;
};
const GrailLight GRAIL_LIGHTS[TOWN_TYPE_COUNT] = {
    {35, 12, {255, 250, 200}}, {35, 46, {255, 240, 150}}, {35, 6, {220, 240, 255}},  {35, 34, {255, 230, 120}},
    {35, 52, {150, 255, 170}}, {35, 42, {230, 190, 255}}, {50, 10, {255, 240, 200}}, {35, 21, {120, 255, 120}}};

// The monument raised where the grail was brought home, each type its own: a crown on a white
// column, a great tree with a light in its heart, a crystal spire, a flame that never dies on its
// altar, a cage of bone holding green souls, a cluster of violet crystal out of the rock, a
// warlord's statue with his axe raised, and a carved idol with burning eyes.
void GrailMonument(FramePicture& p, int type, const Look& look) {
  const int width = p.width, base = p.height - 1;
  const GrailLight& light = GRAIL_LIGHTS[type];
  const uint16_t gold = Cube({240, 200, 60}), glow = Cube(light.colour);
  const Colour stone = {150, 150, 140};
  switch (type) {
    case 0:
      Wall(p, 14, base - 14, 42, 14, stone);
      Wall(p, 27, 34, 16, base - 47, {230, 230, 225});
      p.FillRect(23, 30, 24, 5, Cube({230, 230, 225}));
      FillPolygon(p,
                  {{20.0, 30.0},
                   {20.0, 14.0},
                   {26.0, 22.0},
                   {30.0, 10.0},
                   {35.0, 20.0},
                   {40.0, 10.0},
                   {44.0, 22.0},
                   {50.0, 14.0},
                   {50.0, 30.0}},
                  gold);
      for (int x : {26, 35, 44}) FillEllipse(p, x, 26, 2, 2, Cube({200, 40, 50}));
      break;
    case 1:
      Tree(p, 35, base, 112, look.roof);
      p.FillRect(29, 40, 13, base - 39, Cube({100, 70, 35}));
      FillEllipse(p, 35, 46, 6, 7, Cube({255, 240, 150}));
      break;
    case 2:
      Wall(p, 18, base - 12, 34, 12, look.wall);
      FillPolygon(p, {{24.0, base - 12.0}, {35.0, 2.0}, {46.0, base - 12.0}}, Cube({160, 200, 240}));
      FillPolygon(p, {{35.0, 2.0}, {46.0, base - 12.0}, {38.0, base - 12.0}}, Cube({110, 150, 210}));
      for (int side : {-1, 1})
        FillPolygon(p,
                    {{35 + side * 10.0, base - 12.0}, {35 + side * 16.0, base - 50.0}, {35 + side * 20.0, base - 12.0}},
                    Cube({190, 220, 250}));
      break;
    case 3:
      for (int k = 0; k < 3; ++k) Wall(p, 8 + 8 * k, base - 14 - 14 * k, width - 16 - 16 * k, 14, look.wall);
      FillEllipse(p, 35, base - 44, 20, 6, Cube({60, 50, 50}));
      FillPolygon(p,
                  {{17.0, base - 46.0},
                   {22.0, 30.0},
                   {28.0, 46.0},
                   {35.0, 6.0},
                   {42.0, 46.0},
                   {48.0, 28.0},
                   {53.0, base - 46.0}},
                  Cube({240, 110, 30}));
      FillPolygon(p, {{25.0, base - 46.0}, {35.0, 24.0}, {45.0, base - 46.0}}, Cube({255, 220, 80}));
      break;
    case 4: {
      const uint16_t bone = Cube({240, 240, 215});
      Wall(p, 12, base - 12, 46, 12, look.wall);
      for (int k = 0; k < 6; ++k) {
        const double x = 16 + 7.6 * k;
        DrawLine(p, x, base - 12, x + (35 - x) * 0.25, 28, 2.5, bone);
        DrawLine(p, x + (35 - x) * 0.25, 28, 35, 10, 2, bone);
      }
      for (int k = 0; k < 4; ++k) {
        const double cx = 26 + 6 * k, cy = 52 + 14 * (k % 2);
        FillEllipse(p, cx, cy, 3, 4, glow);
        FillPolygon(p, {{cx - 3, cy}, {cx + 1, cy + 10}, {cx + 3, cy}}, glow);
      }
      Skull(p, 35, 8, 5);
      break;
    }
    case 5:
      FillPolygon(
          p, {{2.0, base + 0.0}, {10.0, base - 22.0}, {35.0, base - 30.0}, {60.0, base - 22.0}, {68.0, base + 0.0}},
          Cube({80, 70, 90}));
      for (const auto& c :
           {std::array<double, 4>{20, base - 20.0, 7, 50}, {50, base - 20.0, 7, 46}, {35, base - 26.0, 10, 80}}) {
        FillPolygon(p,
                    {{c[0] - c[2], c[1]},
                     {c[0] - c[2], c[1] - c[3] + c[2]},
                     {c[0], c[1] - c[3]},
                     {c[0] + c[2], c[1] - c[3] + c[2]},
                     {c[0] + c[2], c[1]}},
                    Cube({150, 90, 210}));
        FillPolygon(p, {{c[0], c[1]}, {c[0], c[1] - c[3]}, {c[0] + c[2], c[1] - c[3] + c[2]}, {c[0] + c[2], c[1]}},
                    Cube({100, 50, 160}));
      }
      break;
    case 6:
      Wall(p, 12, base - 16, 46, 16, stone);
      Statue(p, 35, base - 16, 80, {170, 130, 80});
      DrawLine(p, 44, base - 80, 44, 10, 2.5, Cube({110, 75, 35}));
      FillPolygon(p, {{44.0, 10.0}, {52.0, 2.0}, {58.0, 6.0}, {60.0, 14.0}, {58.0, 22.0}, {52.0, 26.0}, {44.0, 18.0}},
                  Cube({150, 150, 165}));
      DrawLine(p, 58, 6, 58, 22, 1.5, Cube({220, 220, 230}));
      break;
    default:
      Wall(p, 14, base - 10, 42, 10, stone);
      p.FillRect(20, 14, 30, base - 23, Cube({120, 90, 55}));
      for (int k = 0; k < 3; ++k) p.FillRect(18, 44 + 24 * k, 34, 3, Cube(look.roof));
      FillPolygon(p, {{16.0, 16.0}, {35.0, 0.0}, {54.0, 16.0}}, Cube(look.roof));
      for (int side : {-1, 1})
        FillPolygon(p, {{35 + side * 4.0, 28.0}, {35 + side * 12.0, 28.0}, {35 + side * 10.0, 35.0}},
                    Cube({255, 90, 40}));
      p.FillRect(27, 54, 16, 6, Cube({240, 240, 215}));
      for (int x = 28; x < 42; x += 3) p.FillRect(x, 54, 1, 6, Cube({60, 40, 25}));
      break;
  }
  FillEllipse(p, light.x, light.y, 3, 3, glow);
}

// The building itself, frame 0 (or the alternative still of a two-frame building).
FramePicture DrawBuilding(int type, int building, int width, int height, bool dressed) {
  const Look& look = LOOKS[type];
  FramePicture p(width, height, CLEAR);
  int base = height - 1;
  auto house = [&](int x, int w, int h, int windowRows) {
    Wall(p, x, base - h, w, h, look.wall);
    Roof(p, look, x, base - h - std::max(10, h / 3), w, std::max(10, h / 3));
    Windows(p, x, base - h + 8, w, windowRows, std::max(1, w / 18), {250, 230, 140});
    Door(p, x + w / 2, base + 1, std::max(6, w / 6), std::min(h - 4, 16));
  };
  if (building <= 4) {  // the guild: one storey more per level, a glowing orb on top
    int h = 36 + 18 * building;
    Wall(p, 12, base - h, 32, h, look.wall);
    for (int k = 0; k <= building; ++k) p.FillRect(25, base - 16 - 18 * k, 6, 10, Cube({120, 120, 255}));
    Roof(p, look, 10, base - h - 18, 36, 18);
    FillEllipse(p, 28, std::max(6, base - h - 22), 5, 5, Cube({160, 120, 255}));
  } else if (building >= 7 && building <= 9) {  // the fort: a wall, then towers, then a keep
    int level = building - 7;
    Wall(p, 10, base - 50, 180, 50, Shade(look.wall, 0.9));
    for (int k = 0; k < 18; ++k) p.FillRect(10 + 10 * k, base - 56, 6, 6, Cube(Shade(look.wall, 0.9)));
    Door(p, 100, base + 1, 26, 30);
    if (level >= 1)
      for (int tx : {4, 166}) {
        Wall(p, tx, base - 90, 30, 90, look.wall);
        Roof(p, look, tx, base - 110, 30, 20);
      }
    if (level >= 2) {
      Wall(p, 70, base - 120, 60, 70, look.wall);
      Roof(p, look, 68, base - 146, 64, 26);
      Windows(p, 70, base - 110, 60, 2, 3, {250, 230, 140});
    }
  } else if (building >= 10 && building <= 13) {  // the hall: columns, then wings, then domes
    int level = building - 10;
    Wall(p, 20, base - 56, 80, 56, look.wall);
    for (int k = 0; k < 5; ++k) p.FillRect(26 + 16 * k, base - 50, 5, 50, Cube(look.trim));
    FillPolygon(p, {{16.0, base - 56.0}, {60.0, base - 80.0}, {104.0, base - 56.0}}, Cube(look.roof));
    if (level >= 1) {
      Wall(p, 2, base - 40, 18, 40, look.wall);
      Wall(p, 100, base - 40, 18, 40, look.wall);
    }
    if (level >= 2) FillEllipse(p, 60, base - 84, 18, 14, Cube(look.roof));
    if (level >= 3) FillEllipse(p, 60, base - 92, 9, 12, Cube({250, 210, 60}));
  } else if (building == 5) {  // the tavern: a house with a hanging sign
    house(4, 64, 44, 1);
    DrawLine(p, 68, base - 36, 80, base - 36, 2, Cube({60, 40, 20}));
    p.FillRect(72, base - 34, 10, 12, Cube({200, 150, 60}));
  } else if (building == 6 || building == 20) {  // the dock, and the boat beside it
    p.FillRect(0, base - 14, width, 14, Cube({40, 80, 160}));
    p.FillRect(0, base - 22, width - 40, 8, Cube({120, 80, 40}));
    if (building == 20) {
      FillPolygon(p, {{50.0, base - 24.0}, {104.0, base - 24.0}, {94.0, base - 10.0}, {58.0, base - 10.0}}, Cube({110, 70, 30}));
      DrawLine(p, 77, base - 60, 77, base - 24, 2, Cube({80, 50, 20}));
      FillPolygon(p, {{79.0, base - 58.0}, {98.0, base - 30.0}, {79.0, base - 30.0}}, Cube({240, 240, 230}));
    }
    if (dressed)
      for (int k = 0; k < 4; ++k) Flag(p, 6 + 14 * k, 2 + (building == 20 ? 0 : 20), k, look.trim);
  } else if (building == 14) {  // the marketplace: stalls under striped awnings, wares on the counters
    const Colour wood{150, 110, 60};
    const Colour wares[4] = {{220, 60, 40}, {240, 200, 60}, {110, 170, 60}, {170, 120, 200}};
    for (int k = 0; k < 3; ++k) {
      const int x = 2 + 30 * k;
      const Colour stripe = k % 2 ? look.trim : Colour{220, 60, 50};
      p.FillRect(x + 2, base - 30, 22, 16, Cube({60, 42, 30}));  // the shade under the awning
      for (int post : {x + 1, x + 23}) p.FillRect(post, base - 38, 2, 38, Cube(Shade(wood, 0.7)));
      // The awning slopes out over the counter; its stripes run down it, its edge scalloped.
      for (int y = base - 42; y < base - 30; ++y)
        for (int xx = x - 2 + (base - 30 - y) / 3; xx < x + 28 - (base - 30 - y) / 3; ++xx)
          p.Set(xx, y, Cube(Shade((xx - x + 2) / 4 % 2 ? Colour{240, 240, 220} : stripe, 1.0 - 0.02 * (base - 30 - y))));
      for (int s = 0; s < 8; ++s) FillEllipse(p, x + 0.5 + 4 * s, base - 30, 2, 2, Cube(s % 2 ? Colour{240, 240, 220} : stripe));
      // The counter: planks with dark seams, the wares heaped on it.
      for (int y = base - 14; y <= base; ++y)
        for (int xx = x; xx < x + 26; ++xx)
          p.Set(xx, y, Cube(Shade(wood, (y - base + 14) % 5 == 0 ? 0.6 : 1.0 - 0.3 * (xx - x) / 26.0)));
      for (int w = 0; w < 4; ++w) FillEllipse(p, x + 4.5 + 6 * w, base - 16, 2.5, 2.5, Cube(wares[(w + k) % 4]));
    }
  } else if (building == 15) {  // the silo: a round store with a cone
    Wall(p, 8, base - 50, 40, 50, look.wall);
    FillPolygon(p, {{4.0, base - 50.0}, {28.0, base - 70.0}, {52.0, base - 50.0}}, Cube(look.roof));
    for (int k = 0; k < 3; ++k) p.FillRect(8, base - 40 + 14 * k, 40, 2, Cube(Shade(look.wall, 0.6)));
  } else if (building == 16) {  // the blacksmith: a low forge, its chimney and an anvil
    house(4, 52, 34, 0);
    p.FillRect(44, base - 66, 10, 28, Cube({90, 80, 80}));
    p.FillRect(60, base - 12, 14, 6, Cube({50, 50, 60}));
    p.FillRect(64, base - 6, 6, 6, Cube({50, 50, 60}));
  } else if (building == 26) {  // the grail's monument
    GrailMonument(p, type, look);
  } else if (building >= 30) {  // a dwelling: a house of its level's shape, its creature on the sign
    DrawDwelling(p, type, building, look, house);
  } else {
    DrawOwnBuilding(p, type, building, dressed, look, house);
  }
  // A dark edge round the whole building, so it stands out from the ground behind it.
  const FramePicture drawn = p;
  const uint16_t edge = Cube({30, 22, 16});
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (drawn.At(x, y) == CLEAR) continue;
      auto clear = [&](int xx, int yy) { return xx < 0 || yy < 0 || xx >= width || yy >= height || drawn.At(xx, yy) == CLEAR; };
      if (clear(x - 1, y) || clear(x + 1, y) || clear(x, y - 1) || clear(x, y + 1)) p.At(x, y) = edge;
    }
  return p;
}

// An overlay frame of an animation: the building's flag, sign or glow at one phase.
FramePicture AnimationOverlay(int type, int building, int width, int height, int phase) {
  const Look& look = LOOKS[type];
  FramePicture p(width, height, CLEAR);
  if (building == 26) {  // the grail's light pulsing
    const GrailLight& light = GRAIL_LIGHTS[type];
    FillEllipse(p, light.x, light.y, 3 + phase % 3 * 2, 3 + phase % 3 * 2, Cube(light.colour));
  } else if (building == 5) {
    p.FillRect(72 + (phase % 2 ? 1 : -1), height - 35, 10, 12, Cube({230, 180, 70}));
  } else if (type == 5 && building == 21) {  // the mana well's sparks rising out of its light
    for (int k = 0; k < 3; ++k) {
      const int y = height - 24 - (phase % 10 * 4 + k * 13) % 40;
      FillEllipse(p, width / 2.0 + (k - 1) * 7, y, 1.5, 1.5, Cube(phase >= 10 ? Colour{255, 235, 255} : look.trim));
    }
  } else {
    Flag(p, width / 2, 0, phase, look.trim);
  }
  return p;
}

std::vector<FramePicture> BuildingFrames(int type, int building, const TownBuildingEntry& e) {
  std::vector<FramePicture> frames;
  if (type == 5 && building == 21) {
    for (int f = 0; f < 20; ++f)
      frames.push_back(f % 10 == 0 ? DrawBuilding(type, building, e.width, e.height, f == 10)
                                   : AnimationOverlay(type, building, e.width, e.height, f));
    return frames;
  }
  frames.push_back(DrawBuilding(type, building, e.width, e.height, false));
  if (e.frameCount == 2) frames.push_back(DrawBuilding(type, building, e.width, e.height, true));
  for (int f = 1; f < e.frameCount && e.frameCount > 2; ++f) frames.push_back(AnimationOverlay(type, building, e.width, e.height, f));
  return frames;
}

// The outline (palette index 96 along the edge of what frame 0 draws) and the clickable mask
// (non-zero on every drawn pixel).
void AddOutlineAndMask(DataSet& data, const TownBuildingEntry& e, const FramePicture& still) {
  IndexedCanvas outline(e.width, e.height, 0), mask(e.width, e.height, 0);
  outline.palette = GeneralPalette();
  outline.palette[OUTLINE_INDEX] = {255, 240, 90};
  mask.palette = outline.palette;
  auto drawn = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < still.width && y < still.height && still.At(x, y) != CLEAR;
  };
  for (int y = 0; y < e.height; ++y)
    for (int x = 0; x < e.width; ++x) {
      if (!drawn(x, y)) continue;
      mask.Put(x, y, 1);
      if (!drawn(x - 1, y) || !drawn(x + 1, y) || !drawn(x, y - 1) || !drawn(x, y + 1)) outline.Put(x, y, OUTLINE_INDEX);
    }
  data.AddBitmapEntry(e.outlineName + ".pcx", WritePicture8(outline));
  data.AddBitmapEntry(TownBuildingMaskName(e.outlineName) + ".pcx", WritePicture8(mask));
}

void AddBuildings(DataSet& data) {
  Palette palette = TownArtPalette();
  for (int type = 0; type < TOWN_TYPE_COUNT; ++type)
    for (int8_t b : TownDrawingOrder(type)) {
      const TownBuildingEntry& e = GetTownBuildingEntry(type, b);
      std::vector<FramePicture> frames = BuildingFrames(type, b, e);
      if (!e.outlineName.empty()) AddOutlineAndMask(data, e, frames[0]);
      std::string stem = std::string("t") + TownTypeCode(type) + TownBuildingStem(b);
      datagen::advart::AddSprite(data, e.spriteName + ".def", datagen::advart::TYPE_INTERFACE, e.width, e.height, palette,
                                 {datagen::advart::Group(0, stem, 0, frames, 1)});
    }
}

Rgb ToRgb(Colour c) { return {Byte(c.r), Byte(c.g), Byte(c.b)}; }

// The town view: the town type's land painted as the battlefields are, a trodden street under
// each of the three rows of buildings, and water at the lower right where the dock goes.
void AddBackgrounds(DataSet& data) {
  constexpr int WIDTH = 800, HEIGHT = 374, HORIZON = 140;
  for (int type = 0; type < TOWN_TYPE_COUNT; ++type) {
    const Look& look = LOOKS[type];
    const IndexedCanvas land = datagen::combatart::DrawTownLand(type, WIDTH, HEIGHT, HORIZON);
    RgbCanvas c(WIDTH, HEIGHT, ToRgb(look.ground));
    for (int y = 0; y < HEIGHT; ++y)
      for (int x = 0; x < WIDTH; ++x) c.Put(x, y, land.palette[land.indices[y * WIDTH + x]]);
    // The streets: packed earth (flagstones in the cave), worn lighter along the middle, with
    // ragged edges where the ground's own texture takes over.
    const Colour earth = Mix(look.ground, type == 5 ? Colour{120, 115, 110} : Colour{150, 120, 85}, 0.6);
    for (int street : {166, 270, 372})
      for (int x = 0; x < WIDTH; ++x) {
        const int top = street - 9 + static_cast<int>(3 * Noise(x / 7, street, type)), bottom = std::min(HEIGHT, street + 4);
        for (int y = std::max(0, top); y < bottom; ++y) {
          const double across = (y - top) / double(std::max(1, bottom - top));
          double shade = 0.8 + 0.25 * std::sin(across * PI) + 0.12 * (Noise(x, y, type + 20) - 0.5);
          if (type == 5 && (x + 9 * (y / 6)) % 22 == 0) shade -= 0.25;  // the joints of the flags
          c.Put(x, y, ToRgb(Shade(earth, y == top ? 0.6 : shade)));
        }
      }
    // Water where a dock stands: deepening away from its shore, with glints of the sky.
    const TownBuildingEntry& dock = GetTownBuildingEntry(type, 6);
    if (dock.frameCount >= 0) {
      const int x0 = dock.x - 10, w = dock.width + 20, y0 = dock.y + dock.height - 16;
      for (int y = std::max(0, y0); y < std::min(HEIGHT, y0 + 16); ++y)
        for (int x = std::max(0, x0); x < std::min(WIDTH, x0 + w); ++x) {
          const bool shore = y == y0 || x == x0 || x == x0 + w - 1;
          const bool glint = std::sin(x * 0.21 + y * 1.7 + 4 * Noise(x / 11, y, 7)) > 0.93;
          const Colour water = glint ? Colour{170, 200, 230} : Mix({50, 100, 170}, {25, 55, 120}, (y - y0) / 16.0);
          c.Put(x, y, ToRgb(shore ? Colour{60, 50, 35} : water));
        }
    }
    data.AddBitmapEntry(TownBackgroundName(type) + ".pcx", WritePicture24(c));
  }
}

// The panel below the view: sunken places for the town's name and portrait, the icons, the
// creature panel, both army strips and the town list, in a frame of the player's colour.
void AddPanel(DataSet& data) {
  IndexedCanvas c(800, 226, 0);
  c.palette = GeneralPalette();
  PaintBoards(c, 0, 0, 800, 226);
  for (int t = 0; t < 4; ++t) c.FrameRect(t, t, 800 - 2 * t, 226 - 2 * t, static_cast<uint8_t>(PLAYER_RAMP + 8 + 6 * t));
  auto box = [&](int x, int y, int w, int h) {
    c.FillRect(x, y - 374, w, h, 34 + 36 + 6 + 1);
    c.FrameRect(x - 1, y - 375, w + 2, h + 2, static_cast<uint8_t>(PLAYER_RAMP + 20));
  };
  box(15, 387, 58, 64);
  box(85, 387, 147, 20);
  box(80, 413, 38, 38);
  box(122, 413, 38, 38);
  box(163, 434, 64, 18);
  const int slots[8][2] = {{22, 459}, {77, 459}, {132, 459}, {187, 459}, {22, 507}, {77, 507}, {132, 507}, {187, 507}};
  for (const auto& s : slots) box(s[0], s[1], 32, 52);
  for (int y : {387, 483}) {
    box(241, y, 58, 64);
    for (int k = 0; k < 7; ++k) box(305 + 62 * k, y, 58, 64);
  }
  box(744, 430, 48, 96);
  data.AddBitmapEntry("townscrn.pcx", WritePicture8(c));
}

void AddStatusBarAndButtons(DataSet& data) {
  IndexedCanvas bar(741, 19, 251);
  bar.palette = GeneralPalette();
  bar.FrameRect(0, 0, 741, 19, 250);
  bar.FrameRect(1, 1, 739, 17, 253);
  data.AddBitmapEntry("TStatBar.pcx", WritePicture8(bar));

  // Frames 0-3 split (normal, pressed, dimmed, lit), 4-5 exit (normal, pressed), 6 exit dimmed
  // (while a dialog over the town has the screen).
  std::vector<FramePicture> frames;
  auto button = [](int hue, bool pressed, const std::string& label) {
    FramePicture p(48, 30, InterfaceHue(hue, pressed ? 0 : 2));
    p.FrameRect(0, 0, 48, 30, InterfaceHue(hue, pressed ? 3 : 0));
    DrawInterfaceLabel(p, 24 + (pressed ? 1 : 0), 15 + (pressed ? 1 : 0), label, INK_WHITE);
    return p;
  };
  frames.push_back(button(5, false, "Split"));
  frames.push_back(button(5, true, "Split"));
  frames.push_back(button(12, false, "Split"));
  frames.push_back(button(6, false, "Split"));
  frames.push_back(button(0, false, "Exit"));
  frames.push_back(button(0, true, "Exit"));
  frames.push_back(button(12, false, "Exit"));
  AddInterfaceSprite(data, "tsbtns.def", frames, 1);
}

}  // namespace

datagen::FramePicture DrawTownBuildingStill(int type, int building) {
  if (type < 0 || type >= TOWN_TYPE_COUNT) return FramePicture(1, 1, CLEAR);
  const TownBuildingEntry& e = GetTownBuildingEntry(type, building);
  if (e.frameCount < 0 || e.width <= 0 || e.height <= 0) return FramePicture(1, 1, CLEAR);
  // Asked for again and again (the hall's cards, the guild's tower, the screen points of the
  // tests): drawn once and kept.
  static std::mutex guard;
  static std::map<int, FramePicture> stills;
  std::lock_guard<std::mutex> lock(guard);
  auto it = stills.find(type * 64 + building);
  if (it == stills.end()) it = stills.emplace(type * 64 + building, DrawBuilding(type, building, e.width, e.height, false)).first;
  return it->second;
}

std::array<uint8_t, 768> TownArtPalette() { return MapPalette({20, 20, 20}, {250, 250, 250}); }

TownLandColours TownLand(int type) {
  const Look& look = LOOKS[type >= 0 && type < TOWN_TYPE_COUNT ? type : 0];
  return {Cube(look.sky_top), Cube(look.sky_bottom), Cube(look.ground)};
}

void AddTownArt(DataSet& data) {
  AddPanel(data);
  AddBackgrounds(data);
  AddBuildings(data);
  AddStatusBarAndButtons(data);
}

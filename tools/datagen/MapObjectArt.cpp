#include "MapObjectArt.h"

#include <algorithm>
#include <cmath>

#include "MapArtKit.h"

namespace datagen {

namespace {

using namespace mapart;

// A picture being drawn, with the shapes the object routines use.
struct Pen {
  FramePicture p;
  Pen(int w, int h) : p(w, h) {}
  // Position and size are rounded separately, so the right edge can differ by a pixel from the
  // rounded sum: x = 10.4 and w = 3.4 give x = 10 and a width of 3, ending at 13, though 13.8
  // rounds to 14.
  void Rect(double x, double y, double w, double h, uint16_t v) {
    p.FillRect(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), static_cast<int>(std::lround(w)),
               static_cast<int>(std::lround(h)), v);
  }
  void Ellipse(double cx, double cy, double rx, double ry, uint16_t v) { FillEllipse(p, cx, cy, rx, ry, v); }
  void Line(double x0, double y0, double x1, double y1, double w, uint16_t v) { DrawLine(p, x0, y0, x1, y1, w, v); }
  void Poly(const std::vector<std::pair<double, double>>& points, uint16_t v) { FillPolygon(p, points, v); }
};

// The palette entry for a colour: greys come from the stone ramp, which has finer steps than
// the colour cube (whose greys turn pink or green when shaded).
uint16_t Ink(Colour c) {
  double hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  // A spread below 24 between the largest and the smallest channel counts as grey. STONE spreads
  // 20 and averages about 161.7, which gives 131.7 / 205 = 0.64 along the ramp. The argument is
  // not clamped here: BLACK averages 16 and gives about -0.07.
  if (hi - lo < 24) return Ramp(((c.r + c.g + c.b) / 3 - 30) / 205.0);
  return Cube(c);
}

// Scaling shrinks the spread too, so a colour can move from the cube to the stone ramp as it
// darkens: the fort's wall {150, 140, 120} spreads 30, but at k = 0.68 only 20.4.
uint16_t Shade(Colour c, double k) { return Ink({c.r * k, c.g * k, c.b * k}); }
uint16_t Lit(Colour c) { return Ink(Mix(c, {255, 255, 255}, 0.35)); }

const Colour BLACK{20, 16, 12}, STONE{170, 165, 150}, WOOD{150, 95, 45}, THATCH{205, 170, 90}, DOOR{80, 45, 15},
    GLOW{255, 230, 120}, WATER{60, 120, 230}, LEAF{40, 140, 40}, SKIN{255, 204, 153};

// The resource colours, as on the resource bar.
const Colour RESOURCE_COLOURS[7] = {{153, 102, 51}, {204, 51, 204}, {110, 110, 110}, {255, 255, 0},
                                    {255, 51, 51},  {51, 255, 153}, {255, 204, 0}};

// Eight well-separated hues, for town types and creature groups.
const Colour HUES[8] = {{40, 90, 220},  {40, 170, 60},  {210, 40, 40},  {150, 60, 200},
                        {70, 70, 80},   {240, 130, 20}, {30, 180, 190}, {200, 170, 40}};

}  // namespace

// Works in two passes over copies: the outline is read from p and written to out, then the shadow
// is read from out and written to shadowed. With a single picture the outline would spread from
// pixels it had just set.
FramePicture Finish(FramePicture p) {
  // Positions beyond the frame and pixels with the code bit are not solid, so they cause no
  // outline beside them. A shape cut off by the frame's edge has no outline along the cut.
  auto solid = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < p.width && y < p.height && !(p.At(x, y) & FramePicture::kCodeBit);
  };
  FramePicture out = p;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      if (p.At(x, y) != CLEAR) continue;
      if (solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1)) out.At(x, y) = Ink(BLACK);
    }
  FramePicture shadowed = out;
  // A clear pixel becomes shadow when the one 3 to the right and 2 up is drawn, so an outline
  // pixel at (10, 10) throws its shadow on (7, 12). Drawn pixels are not darkened, and shadow that
  // would fall beyond the frame is lost.
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (out.At(x, y) == CLEAR && y >= 2 && x + 3 < p.width && out.At(x + 3, y - 2) != CLEAR &&
          out.At(x + 3, y - 2) != DARK_SHADOW)
        shadowed.At(x, y) = DARK_SHADOW;
  return shadowed;
}

namespace {

// A banner on a pole whose cloth is drawn in the owner's colour; it waves by frame.
void Banner(Pen& d, double x, double top, int frame, uint16_t cloth = FLAG_PIXEL) {
  d.Line(x, top, x, top + 14, 1.2, Ink(BLACK));
  // The cloth is 8 pixels wide and 5 high. The wave is scaled by i / 8, from at most an eighth of
  // a pixel at the pole to a whole one at the loose end, and each frame moves its phase on by 3 *
  // 0.8 = 2.4 radians.
  for (int j = 0; j < 5; ++j)
    for (int i = 1; i < 9; ++i)
      d.p.Set(static_cast<int>(x) + i, static_cast<int>(top + j + std::sin((i + 3 * frame) * 0.8) * (i / 8.0)), cloth);
}

// A house: walls, a pitched roof, a door and a window. (x, base) is the bottom left.
void House(Pen& d, double x, double base, double w, double h, Colour wall, Colour roof) {
  // The light wall is painted over the full width and its right 35 percent is then covered with
  // the dark shade; the roof's right half is treated the same way, so the light seems to come from
  // the left.
  d.Rect(x, base - h, w, h, Lit(wall));
  d.Rect(x + w * 0.65, base - h, w * 0.35, h, Shade(wall, 0.68));
  // The ridge rises 0.45 * w above the walls, and callers have to leave room for it: with w = 20,
  // h = 12 and base = 29 it lies at 29 - 12 - 9 = 8.
  d.Poly({{x - 2, base - h + 1}, {x + w / 2, base - h - w * 0.45}, {x + w + 2, base - h + 1}}, Ink(roof));
  d.Poly({{x + w / 2, base - h - w * 0.45}, {x + w + 2, base - h + 1}, {x + w / 2, base - h + 1}}, Shade(roof, 0.7));
  d.Rect(x + w / 2 - w * 0.12, base - h * 0.55, w * 0.24, h * 0.55, Ink(DOOR));
  if (w >= 16) d.Rect(x + w * 0.15, base - h * 0.75, 3, 3, Ink(GLOW));
}

// A round tower with a conical roof.
void Tower(Pen& d, double cx, double base, double w, double h, Colour wall, Colour roof) {
  // A tower takes up h + 1.1 * w above its base, so one 12 wide with walls of 30 needs 43.2
  // pixels. The dark strip starts at cx + w / 6 and is w / 3 wide, which ends it at the wall's
  // right edge.
  d.Rect(cx - w / 2, base - h, w, h, Lit(wall));
  d.Rect(cx + w / 6, base - h, w / 3, h, Shade(wall, 0.68));
  d.Poly({{cx - w / 2 - 2, base - h}, {cx, base - h - w * 1.1}, {cx + w / 2 + 2, base - h}}, Ink(roof));
  d.Poly({{cx, base - h - w * 1.1}, {cx + w / 2 + 2, base - h}, {cx, base - h}}, Shade(roof, 0.7));
  d.Rect(cx - 1, base - h * 0.7, 2, 4, Ink(BLACK));
}

// A stone wall with battlements, from x0 to x1.
void Wall(Pen& d, double x0, double x1, double base, double h, Colour stone) {
  d.Rect(x0, base - h, x1 - x0, h, Ink(stone));
  d.Rect(x0, base - 3, x1 - x0, 3, Shade(stone, 0.7));
  // The limit x1 - 2 keeps a battlement three pixels wide from starting where it would stick out:
  // from 6 to 122 the last one starts at 114, as 120 is not below 120.
  for (double x = x0; x < x1 - 2; x += 6) d.Rect(x, base - h - 3, 3, 3, Ink(stone));
}

// An arched opening (a gate, a mine or a portal).
void Arch(Pen& d, double cx, double base, double w, double h, uint16_t v) {
  // The ellipse of radius w / 2 supplies the rounded top, so the whole opening is h high as long
  // as h is at least w / 2. With w = 16 and h = 20 the straight part is 12 high.
  d.Rect(cx - w / 2, base - h + w / 2, w, h - w / 2, v);
  d.Ellipse(cx, base - h + w / 2, w / 2, w / 2, v);
}

// ---- One routine per kind of picture ----

enum Kind {
  HOUSE, DWELLING, TEMPLE, TOWER, OBELISK, MINE, WINDMILL, CHEST, SIGN, POOL, PORTAL, TREE, MOUNTAIN, HOLE,
  BOAT, TENT, GRAVES, SPARKLE, GARRISON, FIGURE, CAGE, SCROLL, LOGS
};

// Carries the choice from LookOf to DrawObject: kind selects the drawing case, and colour tells
// apart the classes that share a kind.
struct Look {
  Kind kind;
  Colour colour;
  bool random = false;  // a stand-in the game replaces: marked with a question mark
};

// The picture of each object class the maps place; classes not listed are houses.
Look LookOf(int cls, int sub) {
  switch (cls) {
    case 6: case 12: case 82: case 101: case 105: return {CHEST, {230, 190, 40}};
    case 7: return {HOUSE, {230, 190, 40}};
    case 8: return {BOAT, WOOD};
    case 16: case 24: case 25: return {TEMPLE, {200, 190, 160}};
    case 84: case 85: return {TEMPLE, {130, 120, 110}};
    case 63: return {TEMPLE, {160, 90, 210}};
    // Class and subclass together pick the hue: class 17 with subclass 5 takes entry 22 % 8 = 6.
    // The sum must not be negative, because % would then give a negative index.
    case 17: case 18: case 19: case 20: return {DWELLING, HUES[(cls + sub) % 8]};
    case 22: case 108: return {GRAVES, {180, 180, 170}};
    case 26: return {SPARKLE, {120, 200, 255}};
    case 36: return {SPARKLE, GLOW};
    case 29: return {LOGS, WOOD};
    case 30: return {POOL, WATER};
    case 48: return {POOL, {120, 80, 255}};
    case 55: return {POOL, LEAF};
    case 33: return {GARRISON, STONE};
    case 34: case 86: return {FIGURE, HUES[0]};
    case 70: return {FIGURE, HUES[0], true};
    case 62: return {CAGE, HUES[2]};
    case 39: case 78: return {TENT, {200, 60, 40}};
    case 81: return {TENT, {120, 80, 220}};
    case 42: return {TOWER, {240, 240, 230}};
    case 32: case 47: return {TOWER, HUES[(cls / 3) % 8]};
    case 43: case 44: return {PORTAL, {60, 220, 255}};  // a one-way teleporter's two ends
    case 45: return {PORTAL, {255, 120, 40}};
    case 103: return {PORTAL, {40, 30, 25}};
    // Subclasses 0 to 6 index the resource colours; from 7 on the mine gets dark grey, which keeps
    // the index within the table.
    case 53: return {MINE, sub < 7 ? RESOURCE_COLOURS[sub] : Colour{90, 90, 90}};
    case 57: return {OBELISK, {120, 200, 255}};
    case 102: return {OBELISK, GLOW};
    case 59: case 91: return {SIGN, WOOD};
    case 88: return {TEMPLE, {100, 160, 255}};
    case 89: return {TEMPLE, {230, 120, 255}};
    case 90: return {TEMPLE, {255, 215, 60}};
    case 93: return {SCROLL, {230, 220, 180}};
    case 109: return {WINDMILL, RESOURCE_COLOURS[6]};
    case 112: return {WINDMILL, RESOURCE_COLOURS[2]};
    case 118: return {TREE, LEAF};
    case 119: return {MOUNTAIN, {120, 112, 100}};
    case 124: return {HOLE, BLACK};
    // 5 and 8 share no factor, so eight consecutive class numbers fall on eight different hues:
    // class 10 takes 50 % 8 = 2 and class 11 takes 55 % 8 = 7.
    default: return {HOUSE, HUES[(cls * 5) % 8]};
  }
}

void DrawFigure(Pen& d, double cx, double base, int shape, Colour body, int frame) {
  uint16_t main = Ink(body), dark = Shade(body, 0.6);
  // A figure has two poses, as bob is 0 in even frames and 1 in odd ones. All heights are measured
  // up from base, the line of the feet.
  double bob = frame % 2;
  switch (shape) {
    case 0:  // a warrior with a spear and a shield
      d.Line(cx - 3, base - 8, cx - 4, base, 2.5, dark);
      d.Line(cx + 3, base - 8, cx + 4, base, 2.5, dark);
      d.Ellipse(cx, base - 13, 5, 7, main);
      d.Ellipse(cx, base - 22 + bob, 3.5, 3.5, Ink(SKIN));
      d.Line(cx + 7, base - 2, cx + 7 + bob, base - 27, 1.5, Ink({200, 200, 200}));
      d.Ellipse(cx - 6, base - 13, 3.5, 5, Lit(body));
      break;
    case 1:  // a four-legged beast
      for (int leg = 0; leg < 4; ++leg) {
        // Neighbouring legs swing in opposite directions: in odd frames the feet of legs 0 and 2
        // move 1.5 to the left and those of legs 1 and 3 as far to the right, while their upper
        // ends stay put.
        double lx = cx - 8 + 5.5 * leg, swing = (leg % 2 ? 1 : -1) * bob * 1.5;
        d.Line(lx, base - 8, lx + swing, base, 2.5, dark);
      }
      d.Ellipse(cx, base - 10, 11, 5.5, main);
      d.Ellipse(cx + 10, base - 15 - bob, 4.5, 4, main);
      d.Line(cx - 10, base - 12, cx - 15, base - 16 + bob, 1.5, dark);
      d.p.Set(static_cast<int>(cx + 12), static_cast<int>(base - 16 - bob), Ink(GLOW));
      break;
    case 2: {  // a winged flyer; the wings beat
      // The wings join the body at base - 14, so the tips point up at base - 26 in even frames and
      // hang down to base - 8 in odd ones.
      double tip = bob ? base - 8 : base - 26;
      d.Poly({{cx - 3, base - 14}, {cx - 14, tip}, {cx - 8, base - 10}}, Lit(body));
      d.Poly({{cx + 3, base - 14}, {cx + 14, tip}, {cx + 8, base - 10}}, Lit(body));
      d.Ellipse(cx, base - 12, 4.5, 7, main);
      d.Ellipse(cx, base - 21, 3.5, 3, dark);
      d.Line(cx - 2, base - 5, cx - 2, base, 1.5, dark);
      d.Line(cx + 2, base - 5, cx + 2, base, 1.5, dark);
      break;
    }
    // Takes shape 3 and any other number without a case, so an unknown shape still draws a figure.
    default:  // a big brute with a club
      d.Line(cx - 4, base - 9, cx - 5, base, 3.5, dark);
      d.Line(cx + 4, base - 9, cx + 5, base, 3.5, dark);
      d.Ellipse(cx, base - 15, 8, 9, main);
      d.Ellipse(cx, base - 26, 4, 4, dark);
      d.Line(cx + 8, base - 16, cx + 12, base - 26 + 2 * bob, 3, Ink(WOOD));
      break;
  }
}

void DrawObject(Pen& d, const Look& look, int cls, int sub, int frame) {
  // The three rows below base belong to Finish. In a frame 32 high, base is 29: a wall's last row
  // is 28, its outline falls on 29 and the shadow of that outline on 31, the last row of the
  // frame.
  const double W = d.p.width, H = d.p.height, base = H - 3;
  const Colour c = look.colour;
  const bool big = W >= 64;
  switch (look.kind) {
    case HOUSE:
      if (W >= 64) {  // a wide building: a hall with a tower
        // The walls are lower in a frame one cell high because the roof grows with the width: at W
        // = 64 the hall is 34 wide and its ridge lies at 29 - 10 - 15.3 = 3.7, while walls of 18
        // would push it above the frame.
        House(d, 8, base, W - 30, H >= 64 ? 18 : 10, STONE, c);
        Tower(d, W - 12, base, H >= 64 ? 12 : 8, H >= 64 ? 30 : 14, STONE, c);
      } else {
        House(d, 6, base, 20, 12, {190, 160, 110}, c);
      }
      break;
    case DWELLING: {  // the doorway opens on the entrance cell, the anchor at the bottom right
      // At W = 64 the big house starts at 64 - 44 - 2 = 18, which puts the middle of the doorway
      // at x = 40, inside the right-hand cell (32 to 63). A small one is centred.
      double w = big ? 44 : 22, x = big ? W - w - 2 : (W - w) / 2;
      House(d, x, base, w, big ? 22 : 12, {190, 160, 120}, THATCH);
      // Has to follow House, whose own door it covers: on the small dwelling that door is 5.28
      // wide and the arch is 8.
      Arch(d, x + w / 2, base, big ? 14 : 8, big ? 15 : 9, Ink(BLACK));
      d.Rect(x + w * 0.1, base - (big ? 18 : 10), big ? 6 : 3, big ? 6 : 3, Ink(c));
      // Classes 17 and 20 leave the cloth in the owner-flag code; the other two dwelling classes
      // show the hue from LookOf.
      Banner(d, x + w - (big ? 2 : 1), base - (big ? 56 : 32), frame, cls == 17 || cls == 20 ? FLAG_PIXEL : Ink(c));
      break;
    }
    case TEMPLE: {
      double x0 = big ? 8 : 4, x1 = W - x0, top = base - (big ? 22 : 14);
      d.Rect(x0, base - 3, x1 - x0, 3, Shade(STONE, 0.8));
      for (double x = x0 + 2; x < x1 - 3; x += big ? 8 : 6) d.Rect(x, top, big ? 4 : 3, base - 3 - top, Ink(STONE));
      d.Poly({{x0 - 2, top}, {W / 2, top - (big ? 12 : 8)}, {x1 + 2, top}}, Ink(c));
      d.Ellipse(W / 2, top - (big ? 4 : 3), 2.5, 2, Ink(GLOW));
      // Painting with CLEAR cuts away roof and column already drawn, so this comes last. Finish
      // then outlines the broken edge like any other.
      if (cls == 84 || cls == 85) d.Rect(x1 - 12, top - 8, 14, 10, CLEAR);  // a broken corner
      break;
    }
    case TOWER: {
      double cx = W / 2, h = big ? 40 : 18, w = big ? 16 : 10;
      Tower(d, cx, base, w, h, c, {190, 60, 40});
      if (cls == 42) d.Ellipse(cx, base - h - 3, 3, 3, Ink(GLOW));
      if (cls == 42) Banner(d, cx + w / 2, base - h - 4, frame);
      break;
    }
    case OBELISK:
      d.Poly({{W / 2 - 5, base}, {W / 2 - 3, base - 22}, {W / 2, base - 27}, {W / 2 + 3, base - 22}, {W / 2 + 5, base}},
             Ink(STONE));
      d.Poly({{W / 2, base - 27}, {W / 2 + 3, base - 22}, {W / 2 + 5, base}, {W / 2, base}}, Shade(STONE, 0.7));
      d.Ellipse(W / 2, base - 16, 2, 3, Ink(c));
      break;
    case MINE: {  // a hillside, a timbered entrance on the entrance cell (the anchor) and a heap of what it yields
      // The middle of the last cell, since cells are 32 wide: in a frame 64 wide the entrance is
      // centred at x = 48.
      const double cx = W - 16;
      d.Ellipse(W / 2, base, W / 2 - 4, H * 0.55, Ink({120, 85, 40}));
      d.Ellipse(W / 2 - 6, base - 6, W / 2 - 14, H * 0.4, Ink({150, 120, 60}));
      Arch(d, cx, base, 16, 20, Ink(BLACK));
      d.Line(cx - 9, base, cx - 9, base - 20, 3, Ink(WOOD));
      d.Line(cx + 9, base, cx + 9, base - 20, 3, Ink(WOOD));
      d.Line(cx - 11, base - 20, cx + 11, base - 20, 3, Ink(WOOD));
      if (sub == 7) {  // abandoned: boarded up
        d.Line(cx - 8, base - 14, cx + 8, base - 6, 2, Ink(WOOD));
        d.Line(cx - 8, base - 6, cx + 8, base - 14, 2, Ink(WOOD));
      }
      d.Ellipse(14, base - 3, 9, 5, Shade(c, 0.7));
      d.Ellipse(13, base - 5, 6, 3.5, Ink(c));
      // The pole is 14 long and starts 4 above the top of the hill, so its lowest 10 pixels
      // overlap the hillside and the flag does not seem to float.
      Banner(d, W / 2, base - H * 0.55 - 4, frame);
      break;
    }
    case WINDMILL: {
      double cx = W / 2;
      d.Poly({{cx - 8, base}, {cx - 5, base - 18}, {cx + 5, base - 18}, {cx + 8, base}}, Ink({220, 210, 190}));
      d.Poly({{cx - 7, base - 18}, {cx, base - 25}, {cx + 7, base - 18}}, Ink({170, 60, 40}));
      d.Rect(cx - 2, base - 6, 4, 6, Ink(DOOR));
      for (int k = 0; k < 4; ++k) {
        double a = PI / 4 + k * PI / 2;
        d.Line(cx, base - 17, cx + 12 * std::cos(a), base - 17 + 12 * std::sin(a), 2.5, Ink({245, 240, 225}));
      }
      d.Ellipse(cx, base - 17, 2, 2, Ink(c));
      break;
    }
    case CHEST:
      d.Rect(W / 2 - 9, base - 10, 18, 10, Ink(WOOD));
      d.Ellipse(W / 2, base - 10, 9, 4, Lit(WOOD));
      d.Rect(W / 2 - 9, base - 10, 18, 2, Ink(c));
      d.Rect(W / 2 - 5, base - 12, 2, 12, Ink(c));
      d.Rect(W / 2 + 3, base - 12, 2, 12, Ink(c));
      d.Rect(W / 2 - 1, base - 7, 2, 3, Ink(BLACK));
      // Painted last so that the water covers the foot of the chest.
      if (cls == 82) d.Ellipse(W / 2, base, 13, 2.5, Ink(WATER));  // adrift
      break;
    case SIGN:
      d.Line(W / 2, base, W / 2, base - 20, 2.5, Ink(DOOR));
      d.Rect(W / 2 - 10, base - 22, 20, 10, Ink(c));
      d.Rect(W / 2 - 10, base - 13, 20, 1, Shade(c, 0.6));
      for (int k = 0; k < 3; ++k) d.Rect(W / 2 - 7, base - 20 + 3 * k, 14 - 4 * k, 1, Ink(BLACK));
      break;
    case POOL:
      d.Ellipse(W / 2, base - 6, 13, 7, Ink(STONE));
      d.Ellipse(W / 2, base - 6, 10, 5, Ink(c));
      d.Ellipse(W / 2 - 3, base - 8, 3, 1.5, Lit(c));
      if (cls == 30) {  // a well: posts and a little roof
        d.Line(W / 2 - 10, base - 6, W / 2 - 10, base - 22, 2, Ink(WOOD));
        d.Line(W / 2 + 10, base - 6, W / 2 + 10, base - 22, 2, Ink(WOOD));
        d.Poly({{W / 2 - 13, base - 21}, {W / 2, base - 28}, {W / 2 + 13, base - 21}}, Ink({170, 60, 40}));
      }
      break;
    case PORTAL:
      Arch(d, W / 2, base, 22, 26, Ink(STONE));
      Arch(d, W / 2, base, 14, 21, Ink(c));
      // The rings shrink from 6 x 8 to 4 x 5.5 and 2 x 3 in radius. The first and third have the
      // colour of the opening, so what shows is the light middle ring with a coloured centre.
      if (cls != 103)
        for (int k = 0; k < 3; ++k) d.Ellipse(W / 2, base - 10, 6 - 2 * k, 8 - 2.5 * k, k % 2 ? Lit(c) : Ink(c));
      break;
    case TREE:
      // The subclass modulo 3 is the variant, so subclass 4 is a fir and subclass 5 a broad-leaved
      // tree with a companion.
      if (sub % 3 == 1) {  // a fir
        d.Rect(W / 2 - 1.5, base - 6, 3, 6, Ink(DOOR));
        // The tiers are drawn from the bottom up, each 7 higher, 2 narrower on both sides and
        // lighter (0.7, 0.85, 1). A tier is 12 high, so each one overlaps the tip of the tier
        // below by 5.
        for (int k = 0; k < 3; ++k)
          d.Poly({{W / 2 - 12 + 2 * k, base - 5 - 7 * k}, {W / 2, base - 17 - 7 * k}, {W / 2 + 12 - 2 * k, base - 5 - 7 * k}},
                 Shade(c, 0.7 + 0.15 * k));
      } else {  // a broad-leaved tree; variant 2 has a smaller one beside it
        d.Line(W / 2, base, W / 2, base - 12, 4, Ink(DOOR));
        d.Ellipse(W / 2, base - 18, 11, 10, Shade(c, 0.8));
        d.Ellipse(W / 2 - 3, base - 21, 6, 5, Lit(c));
        if (sub % 3 == 2) {
          d.Line(W / 2 + 10, base, W / 2 + 10, base - 6, 2.5, Ink(DOOR));
          d.Ellipse(W / 2 + 10, base - 10, 5, 5, Ink(c));
        }
      }
      break;
    case MOUNTAIN: {
      // Each row holds a peak's middle, the y of its top and half its width, as shares of the
      // frame, so the range fits any object size. Later peaks stand in front of earlier ones.
      double peaks[3][3] = {{W * 0.28, H * 0.18, W * 0.25}, {W * 0.62, H * 0.05, W * 0.3}, {W * 0.85, H * 0.35, W * 0.16}};
      // Odd subclasses exchange the heights of the outer peaks, which makes the left one low (0.35
      // of H from the top) and the right one high (0.18).
      if (sub % 2) std::swap(peaks[0][1], peaks[2][1]);
      for (auto& [px, py, half] : peaks) {
        d.Poly({{px - half, base}, {px, py}, {px + half, base}}, Ink(c));
        d.Poly({{px, py}, {px + half, base}, {px, base}}, Shade(c, 0.7));
        // The snow cap takes the top 22 percent of the peak. Width and height are scaled by the
        // same 0.22, so its lower corners lie exactly on the slopes.
        d.Poly({{px - half * 0.22, py + (base - py) * 0.22}, {px, py}, {px + half * 0.22, py + (base - py) * 0.22}},
               Ink({245, 245, 250}));
      }
      break;
    }
    case HOLE: {  // its rim in the ground's colour: dirt, sand, grass, snow, swamp, rough, cave, lava
      const Colour rims[8] = {{110, 85, 55}, {210, 180, 110}, {70, 120, 40}, {230, 235, 245},
                              {80, 100, 60}, {150, 120, 80}, {100, 90, 80},  {160, 60, 30}};
      // The mask keeps the index within the eight rims: subclass 9 uses the same one as subclass
      // 1.
      d.Ellipse(W / 2, base - 6, 12, 6, Ink(rims[sub & 7]));
      d.Ellipse(W / 2, base - 6, 9, 4, Ink(c));
      break;
    }
    case BOAT:
      d.Poly({{W / 2 - 13, base - 8}, {W / 2 + 13, base - 8}, {W / 2 + 8, base - 2}, {W / 2 - 8, base - 2}}, Ink(c));
      d.Line(W / 2, base - 8, W / 2, base - 26, 1.5, Ink(DOOR));
      d.Poly({{W / 2 + 1, base - 25}, {W / 2 + 11, base - 11}, {W / 2 + 1, base - 11}}, Ink({245, 240, 220}));
      break;
    case TENT:
      d.Poly({{W / 2 - 13, base}, {W / 2, base - 20}, {W / 2 + 13, base}}, Ink(c));
      d.Poly({{W / 2, base - 20}, {W / 2 + 13, base}, {W / 2, base}}, Shade(c, 0.7));
      d.Poly({{W / 2 - 4, base}, {W / 2, base - 10}, {W / 2 + 4, base}}, Ink(BLACK));
      d.Line(W / 2, base - 20, W / 2, base - 25, 1, Ink(DOOR));
      if (cls == 78) Banner(d, W / 2 + 8, base - 28, frame, Ink(c));
      break;
    case GRAVES:
      for (int k = 0; k < 3; ++k) {
        // The stones start at x = 6, 15 and 24, and the middle one stands 2 pixels higher, as if
        // further back.
        double x = 6 + 9 * k, y = base - 2 * (k % 2);
        d.Rect(x, y - 12, 6, 12, Ink(c));
        d.Ellipse(x + 3, y - 12, 3, 2.5, Ink(c));
        d.Rect(x + 2, y - 10, 2, 5, Shade(c, 0.5));
      }
      break;
    case SPARKLE:
      d.Line(W / 2, base - 22, W / 2, base - 4, 1.5, Ink(c));
      d.Line(W / 2 - 9, base - 13, W / 2 + 9, base - 13, 1.5, Ink(c));
      d.Ellipse(W / 2, base - 13, 3, 3, Lit(c));
      break;
    case GARRISON:
      // Built from back to front: wall, end towers, gate, flag. The gate has to come after the
      // wall, or the stone would cover it.
      Wall(d, 2, W - 2, base, 16, c);
      Tower(d, 8, base, 10, 22, c, {60, 60, 70});
      Tower(d, W - 8, base, 10, 22, c, {60, 60, 70});
      Arch(d, W - 22, base, 12, 13, Ink(DOOR));  // the gate on the entrance cell, the anchor at the right
      Banner(d, W - 22, base - 33, frame);
      break;
    case FIGURE:
      DrawFigure(d, W / 2, base, 0, c, frame);
      break;
    case CAGE:
      DrawFigure(d, W / 2, base, 0, c, frame);
      d.Rect(W / 2 - 11, base - 30, 22, 3, Ink(BLACK));
      d.Rect(W / 2 - 11, base - 2, 22, 2, Ink(BLACK));
      // The bars follow the figure so that it appears behind them. In a frame 32 wide they stand
      // at x = 5, 10, 15, 20 and 25.
      for (double x = W / 2 - 11; x <= W / 2 + 10; x += 5) d.Rect(x, base - 29, 1.5, 28, Ink({90, 90, 100}));
      break;
    case SCROLL:
      d.Rect(W / 2 - 9, base - 14, 18, 10, Ink(c));
      d.Ellipse(W / 2 - 9, base - 9, 2.5, 5, Shade(c, 0.75));
      d.Ellipse(W / 2 + 9, base - 9, 2.5, 5, Shade(c, 0.75));
      d.Rect(W / 2 - 1, base - 14, 2, 10, Ink({200, 30, 30}));
      break;
    case LOGS:
      for (int k = 0; k < 3; ++k) {
        // Two logs lie at the bottom and the third rests between them: with W = 32 the middles are
        // at x = 9, 16 and 12.5, and the third is 5 pixels higher.
        double y = base - 3 - 5 * (k == 2), x = W / 2 - 7 + 7 * (k % 2) + 3.5 * (k == 2);
        d.Rect(x - 7, y - 2.5, 12, 5, Ink(c));
        d.Ellipse(x + 5, y, 2.5, 2.5, Lit(c));
      }
      break;
  }
}

// A question mark over a stand-in the game replaces on starting the map.
void QuestionMark(Pen& d) {
  double x = d.p.width - 8, y = 4;
  // The mark is cut from a white disc: the first CLEAR shape hollows it into a ring and the second
  // opens the ring at the lower left. Both also erase whatever the object had there, so the mark
  // needs the finished drawing beneath it.
  d.Ellipse(x, y + 4, 4.5, 4.5, Ink({255, 255, 255}));
  d.Ellipse(x, y + 4, 2, 2, CLEAR);
  d.Rect(x - 5, y + 4, 5, 3, CLEAR);
  d.Rect(x - 1, y + 8, 2.5, 3, Ink({255, 255, 255}));
  d.Rect(x - 1, y + 12, 2.5, 2, Ink({255, 255, 255}));
}

}  // namespace

// Ink's grey scale starts at 30 and spans 205, which ends at 235; these are the red values of the
// two colours here. Keep the two places in step.
std::array<uint8_t, 768> ObjectPalette() { return MapPalette({30, 28, 24}, {235, 230, 215}); }

FramePicture TownPicture(int kind, int townType, int frame) {
  Pen d(128, 96);
  // The mask limits the type to the eight hues, so types 8 apart share a roof colour.
  const Colour roof = HUES[townType & 7];
  const Colour wall = kind == 2 ? WOOD : kind == 1 ? Colour{150, 140, 120} : STONE;
  // The third cell covers x = 64 to 95, so 80 is its middle. base leaves the same three rows for
  // outline and shadow as in DrawObject.
  const double base = 93, gateX = 80;  // the gate opens on the entrance cell (third from the left)
  // The keep (a castle's is tall, a village has a hall) and the houses inside the walls.
  if (kind == 2) {
    // The houses stand 12 to 16 pixels above the base because the palisade, drawn later, takes up
    // the lowest 12 to 15. The hall comes last and stands in front of the other two.
    House(d, 14, base - 12, 24, 16, {190, 160, 110}, roof);
    House(d, 92, base - 14, 22, 14, {190, 160, 110}, roof);
    House(d, 40, base - 16, 30, 26, {200, 170, 120}, roof);
  } else {
    double keepH = kind == 0 ? 58 : 40;
    d.Rect(34, base - keepH, 30, keepH, Lit(wall));
    d.Rect(54, base - keepH, 10, keepH, Shade(wall, 0.68));
    for (double x = 34; x < 63; x += 6) d.Rect(x, base - keepH - 3, 3, 3, Lit(wall));
    d.Poly({{31, base - keepH}, {49, base - keepH - 22}, {67, base - keepH}}, Ink(roof));
    d.Poly({{49, base - keepH - 22}, {67, base - keepH}, {49, base - keepH}}, Shade(roof, 0.7));
    for (int w = 0; w < 3; ++w) d.Rect(38 + 8 * w, base - keepH + 10, 3, 5, Ink(BLACK));
    // The flagpole is 14 long and the roof's tip is at base - keepH - 22, so starting at 36 makes
    // the pole end on the tip: for the fort's keep of 40 it runs from y = 17 to 31.
    Banner(d, 49, base - keepH - 36, frame);
    if (kind == 0) Tower(d, 88, base - 12, 12, 38, wall, roof);
  }
  // x = 55 is the middle of the hall (40 + 30 / 2). Its ridge is at base - 55.5 and the pole
  // reaches down to base - 44, so the foot is set into the roof.
  if (kind == 2) Banner(d, 55, base - 58, frame);
  // The outer wall (a palisade for a village), corner towers, and the gate.
  if (kind == 2) {
    // Stakes 3 wide stand every 4 pixels, each with a point 3 high, which leaves narrow gaps
    // between them.
    for (double x = 4; x < 124; x += 4) d.Poly({{x, base}, {x, base - 12}, {x + 1.5, base - 15}, {x + 3, base - 12}, {x + 3, base}}, Ink(WOOD));
  } else {
    Wall(d, 6, 122, base, kind == 0 ? 22 : 16, wall);
    Tower(d, 10, base, 14, kind == 0 ? 34 : 26, wall, roof);
    Tower(d, 118, base, 14, kind == 0 ? 34 : 26, wall, roof);
  }
  // Drawn after the wall so that the gate cuts through it; the black strip that follows is the gap
  // between its two leaves.
  Arch(d, gateX, base, 16, kind == 2 ? 12 : 18, Ink(DOOR));
  d.Rect(gateX - 1, base - (kind == 2 ? 10 : 16), 2, kind == 2 ? 10 : 16, Ink(BLACK));
  if (kind != 2) {
    // The gate towers are 8 wide and centred 12 from the gate, so they cover 64 to 72 and 88 to 96
    // and stand flush with the opening from 72 to 88.
    Tower(d, gateX - 12, base, 8, 26, wall, roof);
    Tower(d, gateX + 12, base, 8, 26, wall, roof);
  }
  return Finish(d.p);
}

FramePicture StandInCreaturePicture(int creature, int frame) {
  Pen d(32, 32);
  // The remainder by 4 chooses the shape and each group of 15 numbers shares a hue: creature 37 is
  // shape 1, the four-legged beast, in hue 37 / 15 = 2.
  DrawFigure(d, 15, 29, creature % 4, HUES[(creature / 15) % 8], frame);
  return Finish(d.p);
}

FramePicture ResourcePicture(int resource) {
  Pen d(32, 32);
  const Colour c = RESOURCE_COLOURS[resource % 7];
  const double base = 28;
  switch (resource % 7) {
    case 0:  // wood: stacked logs
      // Reuses the log pile of the map object. Class, subclass and frame are 0 because the LOGS
      // case reads none of them.
      DrawObject(d, {LOGS, c}, 0, 0, 0);
      break;
    case 1:  // mercury: a flask
      d.Ellipse(16, base - 7, 8, 7, Ink({200, 220, 230}));
      d.Ellipse(16, base - 5, 6.5, 4.5, Ink(c));
      d.Rect(13, base - 20, 6, 8, Ink({200, 220, 230}));
      d.Rect(12, base - 22, 8, 2, Ink(WOOD));
      break;
    case 2:  // ore: a heap of rocks
    case 3:  // sulfur: a yellow mound
      for (int k = 0; k < 4; ++k)
        d.Ellipse(9 + 5 * k - 4 * (k == 3) + 6 * (k == 3), base - 4 - 6 * (k == 3), 6, 5, k % 2 ? Shade(c, 0.8) : Ink(c));
      break;
    case 4:  // crystal: shards
    case 5:  // gems: cut stones
      for (int k = 0; k < 3; ++k) {
        // The middle crystal is 5 taller, so the shards rise to 14, 19 and 14 pixels. The cut
        // stones do not use h.
        double x = 9 + 7 * k, h = 10 + 5 * (k == 1);
        Colour g = resource == 5 ? HUES[(2 * k + 1) % 8] : c;
        if (resource == 4) {
          d.Poly({{x - 4, base}, {x, base - h - 4}, {x + 4, base}}, Ink(g));
          d.Poly({{x, base - h - 4}, {x + 4, base}, {x, base}}, Shade(g, 0.7));
        } else {
          d.Poly({{x - 4, base - 5}, {x, base - 10}, {x + 4, base - 5}, {x, base}}, Ink(g));
          d.Poly({{x - 2, base - 6}, {x, base - 8}, {x + 2, base - 6}}, Lit(g));
        }
      }
      break;
    default:  // gold: a pile of coins
      for (int k = 0; k < 6; ++k) {
        // k / 4 is an integer division and gives the row: four coins at x = 8, 13, 18 and 23, then
        // two at 10.5 and 15.5, which are 4 higher and rest between those below.
        double x = 8 + 5 * (k % 4) + 2.5 * (k / 4), y = base - 2 - 4 * (k / 4);
        // The dark ellipse lies one pixel lower than the bright one and shows as the coin's edge.
        d.Ellipse(x + 2, y, 4, 2.5, Shade(c, 0.7));
        d.Ellipse(x + 2, y - 1, 4, 2.5, Ink(c));
      }
      break;
  }
  return Finish(d.p);
}

FramePicture StandInArtifactPicture(int artifact) {
  Pen d(32, 32);
  // The hue repeats after 8 numbers and the shape after 4, so artifacts 8 apart look alike.
  // Artifact 5 is a shield (5 % 4 = 1) with hue 15 % 8 = 7.
  const Colour gem = HUES[(artifact * 3) % 8], metal{210, 210, 220}, gold{240, 200, 60};
  d.Ellipse(16, 27, 11, 3, Ink({240, 230, 150}));  // a glint on the ground
  switch (artifact % 4) {
    case 0:  // a sword
      d.Line(9, 25, 23, 7, 3, Ink(metal));
      d.Line(9, 17, 16, 24, 2.5, Ink(gold));
      d.Line(7, 27, 11, 23, 2.5, Ink(DOOR));
      d.Ellipse(12.5, 20.5, 2, 2, Ink(gem));
      break;
    case 1:  // a shield
      d.Poly({{8, 8}, {24, 8}, {24, 16}, {16, 27}, {8, 16}}, Ink(gem));
      d.Poly({{14, 8}, {18, 8}, {18, 23}, {16, 26}, {14, 23}}, Ink(gold));
      break;
    case 2:  // an amulet on its chain
      d.Ellipse(16, 12, 7, 7, Ink(gold));
      // Hollows the gold disc into a chain. The pendant has to come afterwards, because the two
      // overlap.
      d.Ellipse(16, 12, 5.5, 5.5, CLEAR);
      d.Ellipse(16, 20, 5, 5, Ink(gold));
      d.Ellipse(16, 20, 3, 3, Ink(gem));
      break;
    default:  // a crown
      d.Poly({{7, 24}, {7, 12}, {11.5, 17}, {16, 9}, {20.5, 17}, {25, 12}, {25, 24}}, Ink(gold));
      for (int k = 0; k < 3; ++k) d.Ellipse(10 + 6 * k, 21, 1.8, 1.8, Ink(gem));
      break;
  }
  return Finish(d.p);
}

FramePicture ObjectPicture(int objectClass, int subclass, int width, int height, int frame) {
  // Sizes are counted in cells, so 2 x 1 makes a 64 x 32 frame. The artifact, creature and
  // resource branches put a 32 x 32 picture in its place, so the requested size matters only in
  // the default branch.
  Pen d(32 * width, 32 * height);
  Look look;
  switch (objectClass) {
    case 5: case 65: case 66: case 67: case 68: case 69: {
      FramePicture p = StandInArtifactPicture(subclass);
      if (objectClass == 5) return p;
      d.p = p;
      look = {SPARKLE, {}, true};
      break;
    }
    case 54: case 71: case 72: case 73: case 74: case 75: case 162: case 163: case 164:
      // A known creature is numbered by its subclass, a random one by its class: class 71 gives
      // shape 71 % 4 = 3 and hue 71 / 15 = 4.
      d.p = StandInCreaturePicture(objectClass == 54 ? subclass : objectClass, frame);
      if (objectClass == 54) return d.p;
      look = {FIGURE, {}, true};
      break;
    case 76: case 79:
      // Class 79 shows the resource of its subclass; class 76 shows the gold pile, with a question
      // mark added below.
      d.p = ResourcePicture(objectClass == 79 ? subclass : 6);
      if (objectClass == 79) return d.p;
      look = {CHEST, {}, true};
      break;
    default:
      look = LookOf(objectClass, subclass);
      DrawObject(d, look, objectClass, subclass, frame);
      // Set before Finish, so this mark gets an outline and a shadow of its own.
      if (look.random) QuestionMark(d);
      return Finish(d.p);
  }
  // These pictures have already been through Finish, so the mark is laid on top without an outline
  // and Finish is not called again.
  QuestionMark(d);
  return d.p;
}

}  // namespace datagen

// The hero trade screen's art: the background with two hero halves and the middle column, the
// turn arrows, the army slot's selection frame, the hand-over button, and the small pictures
// of primary skills, morale, luck, specialties and secondary skills. Pictures only: shapes and
// colours, no writing.
#include <cmath>
#include <cstdlib>

#include "AdventureWindowArt.h"
#include "DataSet.h"
#include "HeroScreenArt.h"
#include "PictureWriter.h"
#include "SpritesAndFonts.h"

namespace {

using datagen::FramePicture;

// Entries of WindowPalette.
enum : uint8_t { kBlack = 0, kWhite = 1, kStone = 10, kGold = 30, kGreen = 40 };

// --- Drawing on sprite frames ---------------------------------------------------------------

void Disc(FramePicture& p, double cx, double cy, double r, uint16_t ink) {
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= r * r) p.Set(x, y, ink);
}

void Line(FramePicture& p, double x0, double y0, double x1, double y1, double thickness, uint16_t ink) {
  const int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0)) * 2) + 1;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    Disc(p, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, thickness / 2, ink);
  }
}

// A filled polygon by the even-odd rule.
void Polygon(FramePicture& p, const std::vector<std::pair<double, double>>& points, uint16_t ink) {
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      bool inside = false;
      const double px = x + 0.5, py = y + 0.5;
      for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const auto [xi, yi] = points[i];
        const auto [xj, yj] = points[j];
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
      }
      if (inside) p.Set(x, y, ink);
    }
}

// A plate of one hue with a lighter rim.
FramePicture Plate(int w, int h, int hue) {
  FramePicture p(w, h, InterfaceHue(hue, 1));
  p.FrameRect(0, 0, w, h, InterfaceHue(hue, 3));
  p.FrameRect(1, 1, w - 2, h - 2, InterfaceHue(hue, 0));
  return p;
}

// The primary skills, then experience and spell points: a sword, a shield, a lightning bolt,
// an open book, rising chevrons and a drop of mana.
std::vector<FramePicture> PrimarySkillIcons() {
  std::vector<FramePicture> frames;
  const int hues[6] = {0, 11, 13, 8, 3, 10};
  for (int k = 0; k < 6; ++k) {
    FramePicture p = Plate(32, 32, hues[k]);
    switch (k) {
      case 0:
        Line(p, 8, 24, 24, 8, 3, INK_WHITE);
        Line(p, 8, 18, 14, 24, 3, INK_GOLD);
        break;
      case 1:
        Polygon(p, {{8, 7}, {24, 7}, {24, 17}, {16, 26}, {8, 17}}, INK_LIGHT);
        Line(p, 16, 9, 16, 22, 2, InterfaceHue(11, 0));
        break;
      case 2: Polygon(p, {{18, 5}, {9, 18}, {15, 18}, {12, 27}, {23, 13}, {17, 13}}, INK_GOLD); break;
      case 3:
        Polygon(p, {{5, 9}, {15, 11}, {15, 25}, {5, 23}}, INK_WHITE);
        Polygon(p, {{17, 11}, {27, 9}, {27, 23}, {17, 25}}, INK_WHITE);
        break;
      case 4:
        for (int i = 0; i < 3; ++i) {
          Line(p, 8, 14 + 6 * i, 16, 7 + 6 * i, 2, INK_GOLD);
          Line(p, 16, 7 + 6 * i, 24, 14 + 6 * i, 2, INK_GOLD);
        }
        break;
      default:
        Disc(p, 16, 19, 7, INK_WHITE);
        Polygon(p, {{16, 5}, {10, 17}, {22, 17}}, INK_WHITE);
        break;
    }
    frames.push_back(p);
  }
  return frames;
}

// Morale or luck -3 to +3 (frame value + 3): a face that frowns or smiles, or a clover, in red
// for bad, grey for none, green for good, with one pip per point.
std::vector<FramePicture> BonusIcons(bool luck) {
  std::vector<FramePicture> frames;
  for (int v = -3; v <= 3; ++v) {
    FramePicture p(30, 20, INK_DARK);
    p.FrameRect(0, 0, 30, 20, INK_GOLD);
    const uint16_t ink = v > 0 ? InterfaceHue(5, 3) : v < 0 ? InterfaceHue(0, 3) : static_cast<uint16_t>(INK_LIGHT);
    if (luck) {
      Disc(p, 9, 6, 3.5, ink);
      Disc(p, 5, 11, 3.5, ink);
      Disc(p, 13, 11, 3.5, ink);
      Line(p, 9, 11, 11, 18, 1.5, ink);
    } else {
      Disc(p, 9, 10, 7, ink);
      p.Set(7, 7, INK_BLACK);
      p.Set(11, 7, INK_BLACK);
      // The mouth: its middle lower than its corners for a smile, higher for a frown.
      for (int x = -3; x <= 3; ++x) p.Set(9 + x, 12 + v * (9 - x * x) / 12, INK_BLACK);
    }
    for (int i = 0; i < std::abs(v); ++i) Disc(p, 21 + 3 * (i % 3), 10, 1.2, ink);
    frames.push_back(p);
  }
  return frames;
}

// One emblem per number: a shape (disc, diamond, square, triangle, cross, ring, bar pair, star)
// on a plate of a hue.
void Emblem(FramePicture& p, int shape, uint16_t ink, double cx, double cy, double r) {
  switch (shape % 8) {
    case 0: Disc(p, cx, cy, r, ink); break;
    case 1: Polygon(p, {{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}}, ink); break;
    case 2: Polygon(p, {{cx - r * 0.8, cy - r * 0.8}, {cx + r * 0.8, cy - r * 0.8}, {cx + r * 0.8, cy + r * 0.8}, {cx - r * 0.8, cy + r * 0.8}}, ink); break;
    case 3: Polygon(p, {{cx, cy - r}, {cx + r, cy + r * 0.8}, {cx - r, cy + r * 0.8}}, ink); break;
    case 4:
      Line(p, cx - r, cy, cx + r, cy, r * 0.5, ink);
      Line(p, cx, cy - r, cx, cy + r, r * 0.5, ink);
      break;
    case 5:
      Disc(p, cx, cy, r, ink);
      Disc(p, cx, cy, r * 0.5, INK_DARK);
      break;
    case 6:
      Line(p, cx - r * 0.5, cy - r, cx - r * 0.5, cy + r, r * 0.5, ink);
      Line(p, cx + r * 0.5, cy - r, cx + r * 0.5, cy + r, r * 0.5, ink);
      break;
    default: {
      std::vector<std::pair<double, double>> star;
      for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * 0.45 : r;
        star.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
      }
      Polygon(p, star, ink);
      break;
    }
  }
}

std::vector<FramePicture> SpecialtyIcons() {
  std::vector<FramePicture> frames;
  for (int id = 0; id < 128; ++id) {
    FramePicture p = Plate(32, 32, id % 16);
    Emblem(p, id / 16, INK_WHITE, 16, 16, 10);
    frames.push_back(p);
  }
  return frames;
}

// Frame 3 x skill + level + 2: the skill's emblem with one to three gold pips for the level.
std::vector<FramePicture> SecondarySkillIcons() {
  std::vector<FramePicture> frames{Plate(32, 32, 15), Plate(32, 32, 15)};
  for (int skill = 0; skill < 28; ++skill)
    for (int level = 1; level <= 3; ++level) {
      FramePicture p = Plate(32, 32, (skill * 5) % 16);
      Emblem(p, skill / 4 + skill % 4, INK_WHITE, 16, 13, 8);
      for (int i = 0; i < level; ++i) Disc(p, 16 + (i - (level - 1) / 2.0) * 7, 26, 2.2, INK_GOLD);
      frames.push_back(p);
    }
  return frames;
}

// The hand-over button: two arrows that pass each other.
std::vector<FramePicture> HandOverButton() {
  std::vector<FramePicture> frames = ButtonSpriteFrames(98, 48, 5, "");
  for (size_t f = 0; f < frames.size(); ++f) {
    FramePicture& p = frames[f];
    const double d = f == 1 ? 1 : 0;  // the pressed face sits a pixel lower
    const uint16_t ink = f == 2 ? INK_GREY : INK_WHITE;
    Line(p, 24 + d, 17 + d, 68 + d, 17 + d, 4, ink);
    Polygon(p, {{66 + d, 9 + d}, {78 + d, 17 + d}, {66 + d, 25 + d}}, ink);
    Line(p, 30 + d, 31 + d, 74 + d, 31 + d, 4, ink);
    Polygon(p, {{32 + d, 23 + d}, {20 + d, 31 + d}, {32 + d, 39 + d}}, ink);
  }
  return frames;
}

// --- Pictures -------------------------------------------------------------------------------

// Wood with the player's colour round the edge; on each half the places of the portrait,
// values, skills, army, worn artifacts (a figure's outline) and backpack; in the middle the
// primary skills and the chat column.
std::vector<uint8_t> TradeBackground() {
  IndexedCanvas c = WoodPanel(800, 600);
  for (int side = 0; side < 2; ++side) {
    const int dx = side ? 432 : 0;
    FramedRecess(c, side ? 485 : 257, 13, 58, 64);  // portrait
    FramedRecess(c, side ? 555 : 44, 14, 200, 22);  // name line
    FramedRecess(c, side ? 555 : 64, 42, 181, 44);  // specialty, experience, spell points, morale, luck
    FramedRecess(c, side ? 481 : 27, 85, 292, 36);  // secondary skills
    FramedRecess(c, side ? 481 : 63, 127, 258, 46);  // army
    // The figure that wears the artifacts.
    const int fx = 160 + dx;
    c.FillRect(fx + 10, 230, 52, 120, kStone + 2);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x)
        if ((x - 20) * (x - 20) + (y - 20) * (y - 20) < 400) c.Put(fx + 16 + x, 186 + y, kStone + 2);
    c.FillRect(fx + 14, 350, 18, 100, kStone + 2);
    c.FillRect(fx + 40, 350, 18, 100, kStone + 2);
    c.FillRect(fx - 30, 240, 40, 16, kStone + 2);
    c.FillRect(fx + 62, 240, 40, 16, kStone + 2);
    FramedRecess(c, side ? 498 : 66, 513, 232, 48);  // backpack
  }
  FramedRecess(c, 325, 13, 150, 150);   // primary skills
  FramedRecess(c, 325, 248, 150, 310);  // chat column
  c.FillRect(4, 578, 724, 18, kBlack);
  return WritePicture8(c);
}

// An arrow 67x271 pointing left or right over the chat column.
std::vector<uint8_t> TurnArrow(bool right) {
  IndexedCanvas c(67, 271, kStone + 1);
  c.palette = WindowPalette();
  c.FrameRect(0, 0, 67, 271, kGold + 4);
  for (int y = 0; y < 271; ++y)
    for (int x = 0; x < 67; ++x) {
      const int ax = right ? x : 66 - x;
      const int shaft = y >= 115 && y < 156 && ax >= 8 && ax < 40;
      const int head = ax >= 36 && ax < 62 && std::abs(y - 135) < (62 - ax) * 1.6;
      if (shaft || head) c.Put(x, y, static_cast<uint8_t>(kGreen + 6 + (y % 3 == 0)));
    }
  return WritePicture8(c);
}

// The army slot's frame: a 36x36 ring whose inside (entry 0) lets the slot show through.
std::vector<uint8_t> SelectionFrame() {
  IndexedCanvas c(36, 36, kBlack);
  c.palette = WindowPalette();
  c.FrameRect(0, 0, 36, 36, kGold + 9);
  c.FrameRect(1, 1, 34, 34, kWhite);
  return WritePicture8(c);
}

}  // namespace

void AddTradeScreenArt(DataSet& data) {
  data.AddBitmapEntry("trade.pcx", TradeBackground());
  data.AddBitmapEntry("trarrowl.pcx", TurnArrow(false));
  data.AddBitmapEntry("trarrowr.pcx", TurnArrow(true));
  data.AddBitmapEntry("TradeSel.pcx", SelectionFrame());
  AddInterfaceSprite(data, "trrecb.def", HandOverButton(), 1);
  AddInterfaceSprite(data, "pskil32.def", PrimarySkillIcons(), 1);
  AddInterfaceSprite(data, "imrl30.def", BonusIcons(false), 1);
  AddInterfaceSprite(data, "ilck30.def", BonusIcons(true), 1);
  AddInterfaceSprite(data, "un32.def", SpecialtyIcons(), 1);
  AddInterfaceSprite(data, "secsk32.def", SecondarySkillIcons(), 1);
}

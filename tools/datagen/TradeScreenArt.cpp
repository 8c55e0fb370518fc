// The hero trade screen's art: the background with two hero halves (each with the figure that
// wears the artifacts) and the middle column, the turn arrows, the army slot's selection frame
// and the hand-over button. Pictures only: shapes and colours, no writing. The small pictures
// of skills, morale, luck and specialties are drawn with the other skill pictures.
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
// values, skills, army, worn artifacts (on the figure) and backpack; in the middle the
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
    // The figure that wears the artifacts, where the hero screen has it less (270, -158).
    PaintHeroDoll(c, 312 - 270 + dx, 16 + 158);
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
}

#include "CombatBarArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "AdventureWindowArt.h"
#include "DataSet.h"
#include "PictureWriter.h"
#include "SpritesAndFonts.h"

namespace {

using datagen::FramePicture;

// Entries of the window palette.
enum : uint8_t {
  kClear = 0,
  kStone = 10,   // 10-19 stone, dark to light
  kGold = 30,    // 30-39 gold, dark to light
  kPlayer = 224  // 224-255 player ramp, dark to light
};
constexpr uint8_t kBlack = kStone;

// A bar: dressed stone with a band in the player's colour along the top and the bottom, and
// recesses where the controls sit.
IndexedCanvas Bar(const std::vector<std::pair<int, int>>& recesses) {
  IndexedCanvas c(800, 44, kStone + 3);
  c.palette = WindowPalette();
  for (int y = 0; y < 44; ++y)
    for (int x = 0; x < 800; ++x) {
      const bool joint = y % 22 == 21 || (x + (y / 22) * 40) % 80 == 0;
      c.Put(x, y, static_cast<uint8_t>(joint ? kStone + 1 : kStone + 3 + ((x * 7 + y * 13) % 5 == 0)));
    }
  for (int i = 0; i < 3; ++i) {
    c.FillRect(0, i, 800, 1, static_cast<uint8_t>(kPlayer + 12 + 6 * i));
    c.FillRect(0, 43 - i, 800, 1, static_cast<uint8_t>(kPlayer + 12 + 6 * i));
  }
  c.FillRect(0, 3, 800, 1, kGold + 6);
  c.FillRect(0, 40, 800, 1, kGold + 4);
  for (auto [x, w] : recesses) {
    c.FillRect(x - 1, 4, w + 2, 38, kBlack);
    c.FillRect(x, 5, w, 36, kStone + 1);
  }
  return c;
}

// The log line's strip: dark, with a thin gold edge.
IndexedCanvas LogStrip() {
  IndexedCanvas c(400, 32, kStone);
  c.palette = WindowPalette();
  c.FrameRect(0, 0, 400, 32, kGold + 2);
  return c;
}

// The mouse-hex marker: a bright edge round the hex, clear inside.
bool InsideHex(double x, double y) {
  const double dx = std::abs(x - 22.0), dy = std::abs(y - 26.0);
  return dx <= 22.0 && dy <= 26.0 - dx * 11.0 / 22.0 + 0.001;
}

IndexedCanvas HexMarker() {
  IndexedCanvas c(45, 52, kClear);
  c.palette = WindowPalette();
  for (int y = 0; y < 52; ++y)
    for (int x = 0; x < 45; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      if (!InsideHex(px, py)) continue;
      const bool edge = !InsideHex(px - 2, py) || !InsideHex(px + 2, py) || !InsideHex(px, py - 2) || !InsideHex(px, py + 2);
      if (edge) c.Put(x, y, static_cast<uint8_t>(kGold + 9 - (x + y) % 2));
    }
  return c;
}

// The log's arrows, 18 x 17: up normal and pressed, down normal and pressed.
std::vector<FramePicture> LogArrows() {
  std::vector<FramePicture> frames;
  for (int f = 0; f < 4; ++f) {
    const bool down = f >= 2, pressed = f % 2 == 1;
    FramePicture p(18, 17, InterfaceHue(8, 1));
    p.FrameRect(0, 0, 18, 17, INK_BLACK);
    p.FrameRect(1, 1, 16, 15, pressed ? INK_DARK : INK_LIGHT);
    for (int row = 0; row < 6; ++row) {
      const int y = down ? 5 + row : 11 - row;
      const int half = 5 - row;
      p.FillRect(9 - half + (pressed ? 1 : 0), y + (pressed ? 1 : 0), 2 * half, 1, INK_GOLD);
    }
    frames.push_back(p);
  }
  return frames;
}

}  // namespace

void AddCombatBarArt(DataSet& data) {
  data.AddBitmapEntry("cbar.pcx", WritePicture8(Bar({{3, 48}, {54, 48}, {105, 48}, {156, 48}, {214, 400},
                                                     {624, 18}, {645, 48}, {696, 48}, {747, 48}})));
  data.AddBitmapEntry("CoPlacbr.pcx",
                      WritePicture8(Bar({{3, 48}, {54, 48}, {105, 48}, {156, 48}, {213, 198}, {419, 198},
                                         {645, 48}, {696, 48}, {747, 48}})));
  data.AddBitmapEntry("cRollovr.pcx", WritePicture8(LogStrip()));
  data.AddBitmapEntry("CCellMrk.pcx", WritePicture8(HexMarker()));
  // The bar's buttons: a short word each, in the hue of what it does.
  const struct {
    const char* name;
    int hue;
    const char* label;
  } buttons[] = {
      {"icm001.def", 2, "Yield"}, {"icm002.def", 0, "Flee"},  {"icm003.def", 11, "Opts"}, {"icm004.def", 8, "Auto"},
      {"icm005.def", 12, "Cast"}, {"icm006.def", 5, "Wait"},  {"icm007.def", 14, "Guard"},
  };
  for (const auto& b : buttons) AddButtonSprite(data, b.name, 48, 36, b.hue, b.label);
  AddButtonSprite(data, "ICM011.def", 198, 36, 8, "Next stack");
  AddButtonSprite(data, "ICM012.def", 198, 36, 5, "Start the battle");
  AddInterfaceSprite(data, "ComSlide.def", LogArrows(), 1);
}

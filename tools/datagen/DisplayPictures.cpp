#include "DisplayPictures.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The eight player colours at full strength: red, blue, tan, green, orange, purple, teal, pink.
constexpr Rgb PLAYER_BASE[8] = {{230, 40, 40},  {50, 80, 230},  {200, 170, 110}, {50, 170, 60},
                                {240, 140, 30}, {150, 60, 190}, {40, 170, 170},  {230, 120, 170}};

uint8_t Scale(int value, int numerator, int denominator) {
  return static_cast<uint8_t>(std::clamp(value * numerator / denominator, 0, 255));
}

Rgb Shade(Rgb c, int step, int steps) {
  // Dark at step 0, full colour at two thirds, toward white at the end.
  int full = steps * 2 / 3;
  if (step <= full) return {Scale(c.red, step + 4, full + 4), Scale(c.green, step + 4, full + 4), Scale(c.blue, step + 4, full + 4)};
  int t = step - full, span = steps - full;
  auto up = [&](uint8_t v) { return static_cast<uint8_t>(v + (255 - v) * t / (span + 2)); };
  return {up(c.red), up(c.green), up(c.blue)};
}

// Warning stripes and a label, for pictures that stand in for a missing one.
void DrawMissingRgb(RgbCanvas& c, const std::string& label) {
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      c.Put(x, y, ((x + y) / 40) % 2 ? Rgb{70, 20, 90} : Rgb{40, 10, 55});
  c.FrameRect(0, 0, c.width, c.height, {255, 210, 0}, 4);
  c.Text(24, 20, 28, label, {255, 210, 0}, true);
}

}  // namespace

RgbCanvas MenuNightSky() {
  RgbCanvas c(800, 600, {0, 0, 0});
  c.Gradient(0, 0, 800, 440, {10, 14, 48}, {90, 60, 110});
  for (int k = 0; k < 90; ++k) {
    const int x = (k * 137 + k * k * 7) % 800, y = (k * 71 + k * k * 3) % 330;
    c.Put(x, y, {230, 230, 255});
    if (k % 7 == 0) {  // the brighter stars twinkle as small crosses
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) c.Put(x + dx, y + dy, {150, 150, 200});
    }
  }
  // The moon, high over the middle.
  for (int y = -22; y <= 22; ++y)
    for (int x = -22; x <= 22; ++x)
      if (x * x + y * y <= 22 * 22) c.Put(470 + x, 70 + y, {245, 238, 205});
  // Two rows of rolling hills, the far ones bluer; a broad rise under the town at the left.
  for (int x = 0; x < 800; ++x) {
    const int far = 400 - static_cast<int>(22 * std::sin(x / 70.0) + 14 * std::sin(x / 23.0 + 1));
    c.FillRect(x, far, 1, 600 - far, {34, 48, 62});
    const double rise = std::clamp((300 - std::abs(x - 270)) / 90.0, 0.0, 1.0);
    const int near = 455 - static_cast<int>(20 * std::sin(x / 110.0 + 2) + 60 * rise * rise * (3 - 2 * rise));
    for (int y = near; y < 600; ++y) {
      const int shade = std::min(30, (y - near) / 4);
      c.Put(x, y, {static_cast<uint8_t>(30 - shade / 2), static_cast<uint8_t>(62 - shade), static_cast<uint8_t>(36 - shade / 2)});
    }
  }
  c.Text(60, 40, 64, "Tarnholt", {250, 220, 140}, true);
  return c;
}

PaletteColours GeneralPalette() {
  PaletteColours p{};
  // 0-9: interface colours kept out of colour adjustments.
  const Rgb fixed[10] = {{0, 0, 0},       {255, 255, 255}, {255, 0, 255}, {0, 255, 255}, {16, 16, 16},
                         {64, 64, 64},    {128, 128, 128}, {192, 192, 192}, {255, 255, 0}, {0, 0, 128}};
  std::copy(std::begin(fixed), std::end(fixed), p.begin());
  // 10-33: text colours in pairs of normal and highlight, then a glyph shade at 32.
  const Rgb text[24] = {{240, 220, 160}, {255, 255, 200}, {150, 140, 110}, {190, 180, 140}, {255, 255, 255},
                        {255, 255, 160}, {200, 40, 40},   {255, 90, 90},   {60, 200, 60},   {120, 255, 120},
                        {80, 120, 230},  {140, 170, 255}, {240, 200, 60},  {255, 240, 120}, {30, 30, 30},
                        {90, 90, 90},    {255, 200, 0},   {255, 240, 100}, {210, 170, 90},  {250, 220, 140},
                        {200, 200, 200}, {255, 255, 255}, {60, 40, 20},    {100, 80, 50}};
  std::copy(std::begin(text), std::end(text), p.begin() + 10);
  // 34-249: a 6x6x6 colour cube.
  int i = 34;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) p[i++] = {static_cast<uint8_t>(r * 51), static_cast<uint8_t>(g * 51), static_cast<uint8_t>(b * 51)};
  // 250-255: browns for frames.
  const Rgb browns[6] = {{60, 40, 20}, {90, 60, 30}, {120, 85, 45}, {150, 110, 60}, {180, 140, 80}, {210, 175, 110}};
  std::copy(std::begin(browns), std::end(browns), p.begin() + 250);
  return p;
}

PaletteColours PlayersPalette() {
  PaletteColours p{};
  for (int player = 0; player < 8; ++player)
    for (int s = 0; s < 32; ++s) p[player * 32 + s] = Shade(PLAYER_BASE[player], s, 31);
  return p;
}

void AddDisplayPictures(DataSet& data) {
  PaletteColours general = GeneralPalette();
  data.AddBitmapEntry("default.pal", WritePalette(general));
  // The game palette adds the map's owner colours: 63 no owner, 64-71 players 0-7.
  PaletteColours gamePalette = general;
  gamePalette[63] = {150, 150, 150};
  std::copy(std::begin(PLAYER_BASE), std::end(PLAYER_BASE), gamePalette.begin() + 64);
  data.AddBitmapEntry("game.pal", WritePalette(gamePalette));
  data.AddBitmapEntry("Players.pal", WritePalette(PlayersPalette()));

  // The fallbacks cover the whole screen, so that any picture control that falls back to them
  // still has pixels under its whole area.
  {
    IndexedCanvas c(800, 600, 0);
    c.palette = general;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) c.Put(x, y, ((x + y) / 40) % 2 ? 34 + 36 * 2 + 5 : 34 + 36 * 1 + 2);
    c.FrameRect(0, 0, c.width, c.height, 8, 4);
    c.Text(24, 20, 28, "Missing picture (8-bit)", 8, true);
    data.AddBitmapEntry("default.pcx", WritePicture8(c));
  }
  {
    RgbCanvas c(800, 600, {0, 0, 0});
    DrawMissingRgb(c, "Missing picture (24-bit)");
    data.AddBitmapEntry("dfault24.pcx", WritePicture24(c));
  }

  // The main menu backdrop (the menu art paints a town on its hill).
  data.AddBitmapEntry("credits.pcx", WritePicture24(MenuNightSky()));

  // The loading screen: a plain backdrop with a label.
  {
    RgbCanvas c(800, 600, {0, 0, 0});
    c.Gradient(0, 0, 800, 600, {40, 30, 20}, {10, 8, 5});
    c.FrameRect(20, 20, 760, 560, {180, 140, 80}, 3);
    c.Text(300, 270, 40, "Loading...", {240, 220, 160}, true);
    data.AddBitmapEntry("loadbar.pcx", WritePicture24(c));
  }

  // The background tile of framed windows: parchment with faint fibres.
  {
    IndexedCanvas c(256, 256, 255);
    c.palette = general;
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x)
        if ((x * 7 + y * 13) % 29 == 0 || (x * 3 + y * 5) % 31 == 0) c.Put(x, y, 254);
    data.AddBitmapEntry("diboxbck.pcx", WritePicture8(c));
  }

  // The frame behind each message-box button.
  {
    IndexedCanvas c(66, 32, 252);
    c.palette = general;
    c.FrameRect(0, 0, 66, 32, 250, 2);
    c.FrameRect(2, 2, 62, 28, 255, 1);
    data.AddBitmapEntry("Box64x30.pcx", WritePicture8(c));
  }

  // The combat results window: a parchment sheet (colours below the player range, so that
  // only the outer border takes the player's colour) with two portrait frames, the clip's
  // frame in the middle and the two casualty rows' bands.
  {
    constexpr uint8_t PARCHMENT = 10, SPECK = 29, BAND = 28, INK = 32, LINE = 33, PLAYER = 236;
    IndexedCanvas c(470, 561, PARCHMENT);
    c.palette = general;
    for (int y = 0; y < 561; ++y)
      for (int x = 0; x < 470; ++x)
        if ((x * 5 + y * 11) % 37 == 0) c.Put(x, y, SPECK);
    c.FrameRect(0, 0, 470, 561, PLAYER, 6);
    c.FrameRect(6, 6, 458, 549, INK, 2);
    c.FrameRect(19, 36, 62, 68, INK, 2);     // side 0's portrait
    c.FrameRect(390, 36, 62, 68, INK, 2);    // side 1's portrait
    c.FrameRect(105, 68, 260, 126, INK, 2);  // the clip
    c.FillRect(20, 340, 430, 66, BAND);      // the attacker's casualties
    c.FillRect(20, 437, 430, 66, BAND);      // the defender's casualties
    c.FrameRect(20, 340, 430, 66, LINE, 1);
    c.FrameRect(20, 437, 430, 66, LINE, 1);
    data.AddBitmapEntry("CPResult.pcx", WritePicture8(c));
  }
}

// The adventure screen's announcement of a new week, "NewWeek1.def" .. "NewWeek4.def" (175x166,
// played once and kept on the last frame): a gonfalon hanging from the crossbar of a pole
// unrolls, frame by frame, until its swallow tails show. The status panel picks the sprite by
// the week of the month, and a month runs from one new moon to the next, so each week's cloth
// shows the moon of that week: weeks 2-4 a night-blue cloth with the waxing half moon, the full
// moon and the waning half moon; week 1, which comes with a new month, the month's crimson
// banner with a crown over the young crescent. The top rows stay clear for the panel's caption.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "IconArtKit.h"
#include "InterfacePictures.h"
#include "StatusPanelArt.h"

namespace datagen::combatart {

namespace {

enum : int { NIGHT, SILVER, DIM_MOON, GOLD, CRIMSON, WHITE, DARK_GOLD, MARE };
const std::vector<Colour> BANNER_INKS = {{30, 50, 120},  {228, 230, 238}, {78, 88, 118},  {232, 186, 62},
                                         {165, 28, 40},  {245, 242, 230}, {150, 105, 30}, {178, 182, 198}};

constexpr int W = 175, H = 166;
constexpr int CLOTH_X = 51, CLOTH_Y = 43, CLOTH_W = 73, CLOTH_H = 104;
constexpr int POLE_X = 85, POLE_TOP = 34, GROUND = 158;
constexpr int BAR_Y = 39, BAR_LEFT = 45, BAR_RIGHT = 129;
const Colour WOOD = {125, 82, 45}, BRASS = {232, 186, 62}, STONE = {150, 146, 138};

// The moon of radius r at (x, y): its dark disc, and the lit part between the limb on the lit
// side (the right while it waxes) and the terminator, which stands `k` radii from the centre
// towards the lit limb (0 a half moon, -1 the full moon, above 0 a crescent).
void Moon(Painter& p, double x, double y, double r, double k, bool waxing) {
  const double side = waxing ? 1 : -1;
  std::vector<Point> disc, lit;
  for (int i = 0; i < 32; ++i) disc.push_back({x + r * std::cos(i * PI / 16), y + r * std::sin(i * PI / 16)});
  p.Shape(disc, DIM_MOON, 0.5);
  for (int i = 0; i <= 16; ++i) {
    const double a = -PI / 2 + i * PI / 16;
    lit.push_back({x + side * r * std::cos(a), y + r * std::sin(a)});
  }
  for (int i = 16; i >= 0; --i) {
    const double a = -PI / 2 + i * PI / 16;
    lit.push_back({x + side * k * r * std::cos(a), y + r * std::sin(a)});
  }
  p.Shape(lit, SILVER, 0.72);
  // Seas on the lit face: (across towards the lit limb, down, radius), in radii.
  const std::array<std::array<double, 3>, 5> seas = {
      {{0.35, -0.3, 0.2}, {0.55, 0.3, 0.15}, {0.15, 0.45, 0.12}, {-0.4, -0.2, 0.22}, {-0.2, 0.45, 0.14}}};
  for (const auto& [across, down, size] : seas)
    if (across - size > k * std::sqrt(1 - down * down)) {
      std::vector<Point> mare;
      for (int i = 0; i < 12; ++i) {
        const double a = i * PI / 6, wobble = 1 + 0.18 * std::sin(3 * a + across * 7);
        mare.push_back({x + (side * across + size * wobble * std::cos(a)) * r, y + (down + 0.75 * size * wobble * std::sin(a)) * r});
      }
      p.Shape(mare, MARE, 0.6);
    }
}

void Twinkle(Painter& p, double x, double y, double s, int material) {
  p.Shape({{x, y - 2 * s}, {x + 0.5 * s, y - 0.5 * s}, {x + 2 * s, y}, {x + 0.5 * s, y + 0.5 * s},
           {x, y + 2 * s}, {x - 0.5 * s, y + 0.5 * s}, {x - 2 * s, y}, {x - 0.5 * s, y - 0.5 * s}},
          material, 0.75);
}

// The cloth of the week (1-4): a gold-trimmed swallow-tailed gonfalon.
LargeDrawing Cloth(int week) {
  return DrawCentred(BANNER_INKS, 5, [week](Painter& p) {
    const int field = week == 1 ? CRIMSON : NIGHT;
    p.Shape({{-32, -46}, {32, -46}, {32, 34}, {16, 46}, {0, 33}, {-16, 46}, {-32, 34}}, GOLD, 0.5);
    p.Shape({{-28, -46}, {28, -46}, {28, 31}, {16, 40}, {0, 28}, {-16, 40}, {-28, 31}}, field, 0.5);
    if (week == 1) {
      // The crown of the month over the young crescent.
      p.Shape({{-14, -20}, {14, -20}, {16, -36}, {8, -28}, {0, -40}, {-8, -28}, {-16, -36}}, GOLD, 0.62);
      p.Shape({{-14, -20}, {14, -20}, {14, -16}, {-14, -16}}, DARK_GOLD, 0.5);
      for (double x : {-16.0, 0.0, 16.0}) p.Ball(x, x == 0 ? -41 : -37, 2.2, 2.2, WHITE);
      Moon(p, 0, 4, 15, 0.7, true);
      Twinkle(p, -19, 22, 2, GOLD);
      Twinkle(p, 19, 20, 2, GOLD);
    } else {
      Moon(p, 0, -8, 18, week == 3 ? -1 : 0, week == 2);
      Twinkle(p, -18, -36, 2, WHITE);
      Twinkle(p, 19, -33, 1.6, WHITE);
      Twinkle(p, -20, 20, 1.6, WHITE);
      Twinkle(p, 20, 22, 2, WHITE);
      Twinkle(p, 0, 24, 1.4, WHITE);
    }
  });
}

// A colour of a round rod lit from the upper left, `t` 0 (the lit side) to 1 across it.
Colour Rod(Colour base, double t) {
  const double light = 1 - std::abs(t - 0.3) / 0.7;
  return mapart::Mix(mapart::Mix(base, {0, 0, 0}, 0.45), mapart::Mix(base, {255, 255, 255}, 0.35), light);
}

void Knob(FramePicture& f, double cx, double cy, double r, Colour c) {
  for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
    for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      if (dx * dx + dy * dy > r * r) continue;
      f.Set(x, y, Dither(Rod(c, std::clamp((dx + dy) / (2.8 * r) + 0.5, 0.0, 1.0)), x, y));
    }
}

// The pole on its stone, its gilt knob, and the crossbar.
void Standard(FramePicture& f) {
  for (int y = POLE_TOP; y < GROUND; ++y)
    for (int x = 0; x < 4; ++x) f.Set(POLE_X + x, y, Dither(Rod(WOOD, x / 3.0), POLE_X + x, y));
  Knob(f, POLE_X + 2, POLE_TOP - 2, 3.5, BRASS);
  for (int y = GROUND - 7; y < GROUND + 1; ++y) {
    const int half = 7 + (y - (GROUND - 7)) / 2;
    for (int x = -half; x <= half; ++x)
      f.Set(POLE_X + 2 + x, y, Dither(Rod(STONE, (y - (GROUND - 7)) / 8.0), POLE_X + 2 + x, y));
  }
  for (int y = 0; y < 3; ++y)
    for (int x = BAR_LEFT; x <= BAR_RIGHT; ++x) f.Set(x, BAR_Y + y, Dither(Rod(WOOD, y / 2.0), x, BAR_Y + y));
  Knob(f, BAR_LEFT, BAR_Y + 1.5, 2.5, BRASS);
  Knob(f, BAR_RIGHT + 1, BAR_Y + 1.5, 2.5, BRASS);
}

std::vector<FramePicture> WeekFrames(int week) {
  const LargeDrawing drawing = Cloth(week);
  FramePicture cloth = Shrink(&drawing, {CLOTH_W, CLOTH_H, CLOTH_W, 1, false, 1}, nullptr);
  OutlinePicture(cloth);
  const Colour field = week == 1 ? BANNER_INKS[CRIMSON] : BANNER_INKS[NIGHT];
  std::vector<FramePicture> frames;
  for (int n = 0; n < NEW_DAY_FRAMES; ++n) {
    FramePicture f(W, H);
    Standard(f);
    const bool last = n == NEW_DAY_FRAMES - 1;
    const int shown = last ? CLOTH_H : n * (CLOTH_H - 20) / (NEW_DAY_FRAMES - 1);
    for (int y = 0; y < shown; ++y)
      for (int x = 0; x < CLOTH_W; ++x)
        if (cloth.At(x, y) != FramePicture::kTransparent) f.At(CLOTH_X + x, CLOTH_Y + y) = cloth.At(x, y);
    if (!last) {
      // The rest of the cloth, rolled up under what has come down; its gold edges at the ends.
      const int top = CLOTH_Y + std::max(0, shown - 2);
      for (int y = 0; y < 7; ++y)
        for (int x = CLOTH_X + 1; x < CLOTH_X + CLOTH_W - 1; ++x) {
          const bool edge = x < CLOTH_X + 4 || x >= CLOTH_X + CLOTH_W - 4;
          f.At(x, top + y) = y == 0 || y == 6 ? mapart::Cube({20, 15, 10}) : Dither(Rod(edge ? BRASS : field, (y - 1) / 4.0), x, top + y);
        }
    }
    frames.push_back(f);
  }
  return frames;
}

}  // namespace

void AddWeekBanners(DataSet& data) {
  for (int week = 1; week <= 4; ++week) {
    std::vector<FramePicture> frames = WeekFrames(week);
    for (FramePicture& f : frames) KeepOffPlayerEntries(f);
    AddPlainSprite(data, "NewWeek" + std::to_string(week) + ".def", ButtonPalette(), frames, 71, 1);
  }
}

}  // namespace datagen::combatart

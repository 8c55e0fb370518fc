// Creature portraits: "twcrport.def" (the army slots, 58x64 shown in a 64x64 frame) and
// "cprsmall.def" (32x32 lists). Frame n + 2 shows creature n: its battle figure, standing, drawn
// large once and shrunk with smoothing into the frame over a backdrop in its town's colours.
// Frame 0 of both is an empty backdrop; frame 1 of the large set is the gold mark drawn over a
// selected slot, clear inside. Colours go through the map palette's cube with an ordered dither.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CombatCreatureArt.h"
#include "world/tables/CreatureTraits.h"

namespace datagen::combatart {

namespace {

constexpr int WORK_W = 640, WORK_H = 480;     // the scratch frame a figure is drawn on
constexpr double WORK_X = 320, WORK_Y = 400;  // where its feet stand
constexpr double WORK_SCALE = 2.4;            // drawn this much larger than in battle

// A creature drawn large: its pixels, the palette of its inks and the box the figure fills.
struct Figure {
  FramePicture picture{WORK_W, WORK_H};
  mapart::Palette rgb{};
  int left = WORK_W, top = WORK_H, right = 0, bottom = 0;  // right and bottom exclusive
};

Figure DrawFigure(int id) {
  Figure f;
  Look look = CreatureLook(id);
  std::vector<Colour> materials(std::begin(look.colours), std::end(look.colours));
  Inks inks(materials, 24);
  Painter p(f.picture, inks);
  p.tf = {WORK_X, WORK_Y, look.size * WORK_SCALE, 1, 0};
  DrawCreature(p, look, Pose{});
  p.GroundShadow(WORK_X + 4, WORK_Y + 2, 18 * look.size * WORK_SCALE, 4 * look.size * WORK_SCALE);
  p.Finish(true, false);
  f.rgb = inks.Palette();
  for (int y = 0; y < WORK_H; ++y)
    for (int x = 0; x < WORK_W; ++x) {
      if (f.picture.At(x, y) & FramePicture::kCodeBit) continue;
      f.left = std::min(f.left, x);
      f.top = std::min(f.top, y);
      f.right = std::max(f.right, x + 1);
      f.bottom = std::max(f.bottom, y + 1);
    }
  return f;
}

// The backdrop's colour by town (0-7) and for creatures of no town.
Colour TownTint(int town) {
  static const Colour tints[9] = {
      {120, 110, 100},  // no town: dusk grey
      {70, 110, 200},   // Bastion: blue sky
      {70, 150, 70},    // Grove: green
      {120, 180, 210},  // Spire: pale sky
      {200, 70, 40},    // Furnace: fire
      {90, 80, 120},    // Barrow: violet gloom
      {150, 100, 60},   // Warren: cave brown
      {190, 150, 80},   // Hold: dry steppe
      {80, 120, 90},    // Mire: marsh green
  };
  return tints[std::clamp(town + 1, 0, 8)];
}

// The backdrop at (x, y) of a w x h portrait: a sky lightening toward a glow behind the figure,
// and ground below the horizon.
Colour Backdrop(int town, double x, double y, int w, int h) {
  const Colour tint = TownTint(town), white{250, 245, 230}, black{12, 10, 8};
  const double horizon = h * 0.72;
  double dx = (x - w / 2.0) / w, dy = (y - horizon) / h;
  double glow = std::max(0.0, 1 - std::sqrt(dx * dx + dy * dy) * 2.2);
  if (y < horizon) return mapart::Mix(mapart::Mix(tint, black, 0.35 - 0.3 * y / horizon), white, 0.45 * glow);
  Colour ground = mapart::Mix(tint, {110, 85, 55}, 0.6);
  return mapart::Mix(ground, black, 0.15 + 0.35 * (y - horizon) / (h - horizon));
}

// Ordered dither into the palette's colour cube.
uint16_t Dither(Colour c, int x, int y) {
  static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  double t = (bayer[y & 3][x & 3] + 0.5) / 16.0;
  auto q = [t](double v) { return std::clamp(static_cast<int>(v / 51.0 + t), 0, 5); };
  return static_cast<uint16_t>(mapart::CUBE + 36 * q(c.r) + 6 * q(c.g) + q(c.b));
}

// A w x h portrait whose picture is `inner` wide (the rest clear), of `figure` or, without
// one, the empty backdrop.
FramePicture Portrait(const Figure* figure, int town, int w, int h, int inner) {
  FramePicture out(w, h);
  const int margin = std::max(2, inner / 16);
  double scale = 1, cx = 0, feet = 0;
  if (figure && figure->right > figure->left) {
    double bw = figure->right - figure->left, bh = figure->bottom - figure->top;
    // Long, low creatures may reach past the sides rather than shrink to a sliver.
    scale = std::min(1.4 * (inner - 2.0 * margin) / bw, (h - 2.0 * margin) / bh);
    cx = (figure->left + figure->right) / 2.0;
    feet = figure->bottom;
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < inner; ++x) {
      Colour c = Backdrop(town, x + 0.5, y + 0.5, inner, h);
      if (figure && figure->right > figure->left) {
        // The scratch pixels this portrait pixel covers, averaged.
        auto from = [&](double v, double centre, double anchor) { return centre + (v - anchor) / scale; };
        int x0 = static_cast<int>(std::floor(from(x, cx, inner / 2.0))), x1 = static_cast<int>(std::ceil(from(x + 1, cx, inner / 2.0)));
        int y0 = static_cast<int>(std::floor(from(y, feet, h - margin))), y1 = static_cast<int>(std::ceil(from(y + 1, feet, h - margin)));
        double r = 0, g = 0, b = 0, inked = 0, shade = 0, all = 0;
        for (int sy = std::max(0, y0); sy < std::min(WORK_H, y1); ++sy)
          for (int sx = std::max(0, x0); sx < std::min(WORK_W, x1); ++sx) {
            uint16_t v = figure->picture.At(sx, sy);
            all += 1;
            if (v == SHADOW || v == OUTLINE_SHADOW) shade += 1;
            if (v & FramePicture::kCodeBit) continue;
            r += figure->rgb[3 * v];
            g += figure->rgb[3 * v + 1];
            b += figure->rgb[3 * v + 2];
            inked += 1;
          }
        if (all > 0) {
          double k = 1 - 0.5 * shade / all, cover = inked / all;
          c = {c.r * k * (1 - cover) + r / all, c.g * k * (1 - cover) + g / all, c.b * k * (1 - cover) + b / all};
        }
      }
      out.At(x, y) = Dither(c, x, y);
    }
  // A dark edge with a light bevel inside it.
  const uint16_t dark = mapart::Cube({20, 15, 10}), light = mapart::Cube(mapart::Mix(TownTint(town), {255, 255, 255}, 0.5));
  out.FrameRect(0, 0, inner, h, dark);
  if (inner >= 48) {
    out.FillRect(1, 1, inner - 2, 1, light);
    out.FillRect(1, 1, 1, h - 2, light);
  }
  return out;
}

// The gold mark over a selected slot: a double ring, clear inside.
FramePicture SelectionMark(int w, int h, int inner) {
  FramePicture out(w, h);
  out.FrameRect(0, 0, inner, h, mapart::Cube({255, 230, 90}));
  out.FrameRect(1, 1, inner - 2, h - 2, mapart::Cube({200, 150, 40}));
  out.FrameRect(2, 2, inner - 4, h - 4, mapart::Cube({255, 230, 90}));
  return out;
}

}  // namespace

void AddCreaturePortraits(DataSet& data) {
  std::vector<FramePicture> large = {Portrait(nullptr, -1, 64, 64, 58), SelectionMark(64, 64, 58)};
  std::vector<FramePicture> small = {Portrait(nullptr, -1, 32, 32, 32), Portrait(nullptr, -1, 32, 32, 32)};
  for (int id = 0; id < NUM_CREATURES; ++id) {
    Figure figure = DrawFigure(id);
    int town = creatureTraits[id].town;
    large.push_back(Portrait(&figure, town, 64, 64, 58));
    small.push_back(Portrait(&figure, town, 32, 32, 32));
  }
  const mapart::Palette palette = mapart::MapPalette({20, 20, 20}, {250, 250, 250});
  AddPlainSprite(data, "twcrport.def", palette, large, 71, 3);
  AddPlainSprite(data, "cprsmall.def", palette, small, 71, 1);
}

}  // namespace datagen::combatart

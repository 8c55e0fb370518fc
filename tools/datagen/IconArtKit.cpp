/*
 * Turns drawings made once on a large scratch frame into small pictures. The drawing step records
 * the ink palette and the box the inked pixels fill; the shrinking step fits that box into a
 * placement and averages the scratch pixels under each small one. Results go either through the
 * dither into the shared cube palette or, undithered, to a caller's own sink. Outlining works on a
 * finished frame, and painting into a panel expects a frame already in the shared palette.
 */
#include "IconArtKit.h"

#include <algorithm>
#include <cmath>

#include "PictureWriter.h"

namespace datagen::combatart {

LargeDrawing DrawLarge(const std::vector<Colour>& materials, double scale, const std::function<void(Painter&)>& draw) {
  LargeDrawing d;
  Inks inks(materials, 24);
  Painter p(d.picture, inks);
  p.tf = {LargeDrawing::W / 2.0, LargeDrawing::H - 80.0, scale, 1, 0};
  draw(p);
  p.Finish(true, false);
  d.rgb = inks.Palette();
  for (int y = 0; y < LargeDrawing::H; ++y)
    for (int x = 0; x < LargeDrawing::W; ++x) {
      // Coded pixels are no ink and stay outside the box. If nothing is inked, right stays 0 and
      // left stays W, which is how Empty() tells.
      if (d.picture.At(x, y) & FramePicture::kCodeBit) continue;
      d.left = std::min(d.left, x);
      d.top = std::min(d.top, y);
      d.right = std::max(d.right, x + 1);
      d.bottom = std::max(d.bottom, y + 1);
    }
  return d;
}

LargeDrawing DrawCentred(const std::vector<Colour>& materials, double scale, const std::function<void(Painter&)>& draw) {
  return DrawLarge(materials, scale, [&draw](Painter& p) {
    // Runs after DrawLarge has set the transform, so only the height of the origin changes; x and
    // scale are kept.
    p.tf.y = LargeDrawing::H / 2.0;
    draw(p);
  });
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
  // The shift by one lets -1 pick the first tint; numbers out of range take the nearest end.
  return tints[std::clamp(town + 1, 0, 8)];
}

const mapart::Palette& IconPalette() {
  static const mapart::Palette palette = mapart::MapPalette({20, 20, 20}, {250, 250, 250});
  return palette;
}

uint16_t Dither(Colour c, int x, int y) {
  static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // The threshold lies strictly between 0 and 1. A channel of 128 is 2.51 cube steps, so 8 of
  // every 16 cells round up to 3 and the others fall to 2, averaging 2.5.
  double t = (bayer[y & 3][x & 3] + 0.5) / 16.0;
  auto q = [t](double v) { return std::clamp(static_cast<int>(v / 51.0 + t), 0, 5); };
  return static_cast<uint16_t>(mapart::CUBE + 36 * q(c.r) + 6 * q(c.g) + q(c.b));
}

FramePicture Shrink(const LargeDrawing* drawing, const Placement& at, const Backdrop& backdrop) {
  FramePicture out(at.width, at.height);
  ShrinkColours(drawing, at, backdrop, [&out](int x, int y, Colour c) { out.At(x, y) = Dither(c, x, y); });
  return out;
}

void ShrinkColours(const LargeDrawing* drawing, const Placement& at, const Backdrop& backdrop,
                   const std::function<void(int x, int y, Colour c)>& put) {
  const bool drawn = drawing && !drawing->Empty();
  double scale = 1, cx = 0, anchor = 0, anchorAt = 0;
  if (drawn) {
    double bw = drawing->right - drawing->left, bh = drawing->bottom - drawing->top;
    // The tighter direction decides: a 200 x 300 box in a 58 x 64 placement with margin 2 gives
    // min(0.27, 0.2) = 0.2.
    scale = std::min(at.widen * (at.inner - 2.0 * at.margin) / bw, (at.height - 2.0 * at.margin) / bh);
    cx = (drawing->left + drawing->right) / 2.0;
    anchor = at.onFeet ? drawing->bottom : (drawing->top + drawing->bottom) / 2.0;
    anchorAt = at.onFeet ? at.height - at.margin : at.height / 2.0;
  }
  for (int y = 0; y < at.height; ++y)
    for (int x = 0; x < at.inner; ++x) {
      Colour c = backdrop ? backdrop(x + 0.5, y + 0.5) : Colour{0, 0, 0};
      bool keep = static_cast<bool>(backdrop);
      if (drawn) {
        // The scratch pixels this pixel covers, averaged; shadow darkens what is behind.
        auto from = [&](double v, double centre, double place) { return centre + (v - place) / scale; };
        // Rounding outwards makes the footprint at least one scratch pixel, even when enlarging.
        int x0 = static_cast<int>(std::floor(from(x, cx, at.inner / 2.0)));
        int x1 = static_cast<int>(std::ceil(from(x + 1, cx, at.inner / 2.0)));
        int y0 = static_cast<int>(std::floor(from(y, anchor, anchorAt)));
        int y1 = static_cast<int>(std::ceil(from(y + 1, anchor, anchorAt)));
        double r = 0, g = 0, b = 0, inked = 0, shade = 0, all = 0;
        for (int sy = std::max(0, y0); sy < std::min(LargeDrawing::H, y1); ++sy)
          for (int sx = std::max(0, x0); sx < std::min(LargeDrawing::W, x1); ++sx) {
            uint16_t v = drawing->picture.At(sx, sy);
            all += 1;
            if (v == SHADOW || v == OUTLINE_SHADOW) shade += 1;
            if (v & FramePicture::kCodeBit) continue;
            r += drawing->rgb[3 * v];
            g += drawing->rgb[3 * v + 1];
            b += drawing->rgb[3 * v + 2];
            inked += 1;
          }
        if (all > 0 && backdrop) {
          // The backdrop shows through where there is no ink, dimmed by up to half under shadow:
          // of 25 pixels, 10 inked and 5 shaded leave 0.9 * 0.6 = 0.54 of it.
          double k = (1 - 0.5 * shade / all) * (1 - inked / all);
          c = {c.r * k + r / all, c.g * k + g / all, c.b * k + b / all};
        } else if (inked * 2 >= all && inked > 0) {
          c = {r / inked, g / inked, b / inked};
          keep = true;
        }
      }
      if (keep) put(x, y, c);
    }
}

void OutlinePicture(FramePicture& f) {
  // Neighbours are tested on a copy, otherwise fresh outline pixels would count as solid and the
  // line would spread.
  const FramePicture in = f;
  auto solid = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < f.width && y < f.height && in.At(x, y) != FramePicture::kTransparent;
  };
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x)
      if (!solid(x, y) && (solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1)))
        f.At(x, y) = mapart::Cube({20, 15, 10});
}

void PaintIntoPanel(IndexedCanvas& c, const FramePicture& f, int x0, int y0) {
  const mapart::Palette& icon = IconPalette();
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      const uint16_t v = f.At(x, y);
      if (v & FramePicture::kCodeBit) continue;
      const double red = icon[3 * v], green = icon[3 * v + 1], blue = icon[3 * v + 2];
      int best = 10;
      double bestDistance = 1e9;
      for (int e = 10; e < 256; ++e) {
        // These entries get recoloured later, so a match with their present colour would not last.
        if (e >= 224 && e < 250) continue;  // the player's colours
        const Rgb& p = c.palette[static_cast<size_t>(e)];
        const double d = (p.red - red) * (p.red - red) + (p.green - green) * (p.green - green) + (p.blue - blue) * (p.blue - blue);
        if (d < bestDistance) {
          bestDistance = d;
          best = e;
        }
      }
      c.Put(x0 + x, y0 + y, static_cast<uint8_t>(best));
    }
}

}  // namespace datagen::combatart

// The clip picture and the pieces of scenery several clips share.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "VideoScene.h"

namespace datagen::clipart {

// Turns scenery laid out in units into the palette-indexed frames of a clip. The shape painters
// scale unit coordinates to pixels and write straight into one pixel array in call order, so a
// scene has to be painted from back to front. The shared pieces (hills, castle, riders, fire,
// smoke) are built from those painters and move only through the phase, sway or time their caller
// passes in. RenderClip runs a scene once per frame and stores the indices, which mean the right
// colours only together with the cube palette. AddTune cuts its sound by the frames already in the
// clip, so it comes after RenderClip.
void ClipPicture::Rect(double x0, double y0, double x1, double y1, Colour c) {
  x0 = PixelX(x0), y0 *= scale, x1 = PixelX(x1), y1 *= scale;
  for (int y = std::max(0, static_cast<int>(y0)); y < std::min(height, static_cast<int>(y1)); ++y)
    for (int x = std::max(0, static_cast<int>(x0)); x < std::min(width, static_cast<int>(x1)); ++x) At(x, y) = c;
}

void ClipPicture::Gradient(double top0, double bottom0, Colour top, Colour bottom) {
  // Both edges are rounded, so bands that share a boundary value meet without a gap or an overlap.
  const int y0 = static_cast<int>(std::lround(top0 * scale)), y1 = static_cast<int>(std::lround(bottom0 * scale));
  for (int y = std::max(0, y0); y < std::min(height, y1); ++y) {
    // The last row gets exactly `bottom`: over rows 0 to 95 the divisor is 95, not 96. A band of
    // one row would divide by zero, so it takes `top`. Rows cut off above the picture still count
    // in the shading.
    const Colour c = Mix(top, bottom, y1 - 1 > y0 ? static_cast<double>(y - y0) / (y1 - 1 - y0) : 0);
    for (int x = 0; x < width; ++x) At(x, y) = c;
  }
}

void ClipPicture::Glow(double cx, double cy, double radius, double amount, Colour light) {
  cx = PixelX(cx), cy *= scale, radius *= scale;
  for (int y = std::max(0, static_cast<int>(cy - radius)); y < std::min(height, static_cast<int>(cy + radius) + 1); ++y)
    for (int x = std::max(0, static_cast<int>(cx - radius)); x < std::min(width, static_cast<int>(cx + radius) + 1); ++x) {
      const double d = std::hypot(x - cx, y - cy) / radius;
      if (d >= 1) continue;
      Colour& p = At(x, y);
      // The falloff is squared: halfway out, a quarter of `amount` is left. The sum is not capped
      // here; Indices clamps channels that run past 255.
      const double k = amount * (1 - d) * (1 - d);
      p = {p.r + light.r * k, p.g + light.g * k, p.b + light.b * k};
    }
}

void ClipPicture::Haze(double cx, double cy, double rx, double ry, Colour c, double amount) {
  cx = PixelX(cx), cy *= scale, rx *= scale, ry *= scale;
  for (int y = std::max(0, static_cast<int>(cy - ry)); y < std::min(height, static_cast<int>(cy + ry) + 1); ++y)
    for (int x = std::max(0, static_cast<int>(cx - rx)); x < std::min(width, static_cast<int>(cx + rx) + 1); ++x) {
      // `d` is the squared distance, 1 on the rim, so the blend falls slowly near the middle:
      // halfway to the rim `d` is 0.25 and three quarters of `amount` still apply.
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry, d = dx * dx + dy * dy;
      if (d < 1) At(x, y) = Mix(At(x, y), c, amount * (1 - d));
    }
}

void ClipPicture::Polygon(const std::vector<Point>& points, Colour c) {
  // Only the rows and columns the points span are tested: a large picture has many pixels.
  if (points.empty()) return;
  std::vector<Point> at;
  // The bounds start inside out, so the first point sets them; the loops below then clip them to
  // the picture.
  double left = width, right = 0, top = height, bottom = 0;
  for (const Point& q : points) {
    at.push_back({PixelX(q.first), q.second * scale});
    left = std::min(left, at.back().first), right = std::max(right, at.back().first);
    top = std::min(top, at.back().second), bottom = std::max(bottom, at.back().second);
  }
  // The extra row and column on each side make up for the casts cutting off fractions.
  for (int y = std::max(0, static_cast<int>(top) - 1); y < std::min(height, static_cast<int>(bottom) + 2); ++y)
    for (int x = std::max(0, static_cast<int>(left) - 1); x < std::min(width, static_cast<int>(right) + 2); ++x) {
      const double px = x + 0.5, py = y + 0.5;
      bool inside = false;
      for (size_t i = 0, j = at.size() - 1; i < at.size(); j = i++) {
        auto [xi, yi] = at[i];
        auto [xj, yj] = at[j];
        // Even-odd test at the pixel's centre: each edge crossed to the right flips `inside`. The
        // first condition holds only when yi and yj differ, so the division never meets zero, and
        // level edges are skipped.
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
      }
      if (inside) At(x, y) = c;
    }
}

void ClipPicture::Dot(double x, double y, double size, Colour c, double amount) {
  const int side = std::max(1, static_cast<int>(std::lround(size * scale)));
  // (x, y) is the dot's top left corner, not its middle.
  const int x0 = static_cast<int>(PixelX(x)), y0 = static_cast<int>(y * scale);
  for (int row = y0; row < y0 + side; ++row)
    for (int col = x0; col < x0 + side; ++col)
      if (col >= 0 && row >= 0 && col < width && row < height) At(col, row) = Mix(At(col, row), c, amount);
}

// Works on what is painted so far; anything drawn afterwards keeps its full colour.
void ClipPicture::FadeTo(Colour c, double amount) {
  for (Colour& p : pixels_) p = Mix(p, c, amount);
}

std::vector<uint8_t> ClipPicture::Indices() const {
  static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  std::vector<uint8_t> out(pixels_.size());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Colour c = At(x, y);
      // A threshold between 1/32 and 31/32, fixed by position, so an unchanged area gives the same
      // indices in every frame.
      const double t = (bayer[y & 3][x & 3] + 0.5) / 16.0;
      // Six levels, 51 apart. A value of 127.5 is level 2.5, so half the pixels of a 4x4 block get
      // 2 and half get 3, while 102 gives 2 everywhere. The clamp catches what glows and grain
      // push out of range.
      auto q = [t](double v) { return std::clamp(static_cast<int>(v / 51.0 + t), 0, 5); };
      out[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(16 + 36 * q(c.r) + 6 * q(c.g) + q(c.b));
    }
  return out;
}

void UseCubePalette(SmackerClip& clip) {
  // The same order as in Indices: red counts 36, green 6, blue 1. Index 100 is levels 2, 4, 4. A
  // level becomes 0, 12, 25, 37, 50 or 63, and entries outside 16 to 231 are left alone.
  for (int i = 0; i < 216; ++i) {
    clip.palette[16 + i][0] = static_cast<uint8_t>((i / 36) * 63 / 5);
    clip.palette[16 + i][1] = static_cast<uint8_t>((i / 6 % 6) * 63 / 5);
    clip.palette[16 + i][2] = static_cast<uint8_t>((i % 6) * 63 / 5);
  }
}

SmackerClip RenderClip(int width, int height, int frames, int frameMs,
                       const std::function<void(ClipPicture&, int)>& draw, double unit, double originX) {
  SmackerClip clip;
  clip.width = width;
  clip.height = height;
  clip.frameMs = frameMs;
  UseCubePalette(clip);
  for (int f = 0; f < frames; ++f) {
    // A new black picture for each frame: nothing carries over, so `draw` must paint the whole
    // scene from the frame number.
    ClipPicture p(width, height, unit, originX);
    draw(p, f);
    clip.frames.push_back(p.Indices());
  }
  return clip;
}

double RidgeHeight(double x, double baseY, double amplitude, int seed) {
  const double s = seed * 1.37;
  // The three weights add up to 1, which keeps the ridge within `amplitude` of `baseY`. With the
  // same arguments as Hills, a caller can stand things on the drawn ridge.
  return baseY - amplitude * (0.5 * std::sin(x * 0.045 + s) + 0.3 * std::sin(x * 0.11 + s * 1.7) +
                              0.2 * std::sin(x * 0.27 + s * 2.3));
}

void Hills(ClipPicture& p, double baseY, double amplitude, int seed, Colour colour) {
  // Worked in pixels; the ridge and the grain follow the units, so a larger picture shows the
  // same hills with the same coarse grain.
  const Colour foot = Mix(colour, {0, 0, 0}, 0.45);
  const double s = p.scale;
  for (int x = 0; x < p.width; ++x) {
    const double top = RidgeHeight(x / s - p.originX, baseY, amplitude, seed) * s;
    for (int y = std::max(0, static_cast<int>(std::ceil(top))); y < p.height; ++y) {
      const double grain = (mapart::Noise(static_cast<int>(std::floor(x / s - p.originX)), static_cast<int>(y / s), seed) - 0.5) * 14;
      // Full darkness is reached 40 units below the ridge, whatever the scale.
      const Colour c = Mix(colour, foot, std::clamp((y - top) / (40.0 * s), 0.0, 1.0));
      p.At(x, y) = {c.r + grain, c.g + grain, c.b + grain};
    }
  }
}

void Castle(ClipPicture& p, double x, double groundY, double scale, Colour wall, Colour roof, bool lit,
            std::vector<Point>* towerTops) {
  const double s = scale;
  const Colour dark = Mix(wall, {0, 0, 0}, 0.5), shade = Mix(wall, {0, 0, 0}, 0.2);
  const Colour window = lit ? Colour{255, 210, 110} : Mix(wall, {0, 0, 0}, 0.7);
  // The keep, its battlements and its gate.
  p.Rect(x - 12 * s, groundY - 22 * s, x + 12 * s, groundY, wall);
  p.Rect(x + 4 * s, groundY - 22 * s, x + 12 * s, groundY, shade);
  for (int k = 0; k < 6; ++k) p.Rect(x - 12 * s + k * 4.4 * s, groundY - 25 * s, x - 12 * s + k * 4.4 * s + 2.4 * s, groundY - 22 * s, wall);
  // The round top of the gate; the rectangle that follows squares off its lower half.
  p.Ellipse(x, groundY - 7 * s, 3.5 * s, 3.5 * s, dark);
  p.Rect(x - 3.5 * s, groundY - 7 * s, x + 3.5 * s, groundY, dark);
  p.Rect(x - 7 * s, groundY - 17 * s, x - 5 * s, groundY - 13 * s, window);
  p.Rect(x + 5 * s, groundY - 17 * s, x + 7 * s, groundY - 13 * s, window);
  // The two towers with pointed roofs.
  for (int side : {-1, 1}) {
    // The towers reach in to 11.5 units and the keep out to 12, so drawing them after the keep
    // covers the seam.
    const double tx = x + side * 16 * s, top = groundY - 32 * s;
    p.Rect(tx - 4.5 * s, top, tx + 4.5 * s, groundY, wall);
    p.Rect(tx + 1.5 * s, top, tx + 4.5 * s, groundY, shade);
    p.Polygon({{tx - 6 * s, top + 0.5}, {tx, top - 11 * s}, {tx + 6 * s, top + 0.5}}, roof);
    p.Polygon({{tx, top - 11 * s}, {tx + 6 * s, top + 0.5}, {tx + 1.5 * s, top + 0.5}}, Mix(roof, {0, 0, 0}, 0.3));
    p.Rect(tx - 1 * s, top + 6 * s, tx + 1 * s, top + 10 * s, window);
    // Appended left tower first, without clearing what the list already holds.
    if (towerTops) towerTops->push_back({tx, top - 11 * s});
  }
  if (lit) {
    // Painted last, so the light falls on the finished walls; the centres are those of the keep's
    // two windows.
    p.Glow(x - 6 * s, groundY - 15 * s, 5 * s, 0.5, {120, 90, 30});
    p.Glow(x + 6 * s, groundY - 15 * s, 5 * s, 0.5, {120, 90, 30});
  }
}

void Banner(ClipPicture& p, double x, double bottomY, double height, double w, double h, Colour cloth, double phase) {
  const double top = bottomY - height;
  p.Line(x, bottomY, x, top - 1, 1.2, {60, 40, 25});
  for (int i = 0; i <= static_cast<int>(w); ++i) {
    // The factor i / w holds the cloth still at the pole and gives the free end the full swing.
    // Light and wave share one angle, so the shading travels with the folds.
    const double wave = std::sin(phase - i * 0.55) * h * 0.18 * (i / w);
    const double light = 0.85 + 0.2 * std::cos(phase - i * 0.55);
    const Colour c = {cloth.r * light, cloth.g * light, cloth.b * light};
    p.Rect(x + 1 + i, top + wave, x + 2 + i, top + h + wave - (i / w) * h * 0.15, c);
  }
}

void Rider(ClipPicture& p, double x, double groundY, double scale, Colour coat, Colour horse, double phase,
           bool facingRight) {
  const double s = scale, d = facingRight ? 1 : -1;
  // Mirrors by turning local x alone; every x below must go through it, or that part would face
  // the wrong way.
  auto X = [x, s, d](double local) { return x + d * local * s; };
  const double bob = std::sin(phase * 2) * 0.6 * s, g = groundY;
  const Colour hoof = Mix(horse, {0, 0, 0}, 0.5), skin = {225, 180, 140};
  // Legs: the pairs swing against each other.
  for (int k = 0; k < 4; ++k) {
    // Legs 0 and 1 are the front pair, 2 and 3 the hind pair. Within a pair they are half a turn
    // apart, and the front pair runs 0.6 radians ahead. Hips bob with the body while hooves keep
    // their height.
    const double hip = k < 2 ? 4.5 : -4.5, swing = std::sin(phase + (k % 2) * mapart::PI + (k < 2 ? 0.6 : 0)) * 3.5;
    p.Line(X(hip), g - 8 * s + bob, X(hip + swing), g - 0.8 * s, 1.6 * s, k % 2 ? horse : hoof);
  }
  p.Line(X(-7), g - 10 * s + bob, X(-10.5), g - 5.5 * s + std::sin(phase) * s, 1.5 * s, hoof);  // the tail
  // Drawn over the legs to hide their upper ends.
  p.Ellipse(X(0), g - 9.5 * s + bob, 7.5 * s, 3.6 * s, horse);
  p.Line(X(5), g - 10 * s + bob, X(8), g - 15 * s + bob, 3.2 * s, horse);  // neck and head
  p.Ellipse(X(9.6), g - 15 * s + bob, 2.6 * s, 1.6 * s, horse);
  // The rider: body, head and a lance with its pennant.
  p.Line(X(0), g - 12 * s + bob, X(0.8), g - 18 * s + bob, 3 * s, coat);
  p.Ellipse(X(1), g - 20.3 * s + bob, 1.6 * s, 1.7 * s, skin);
  p.Ellipse(X(1), g - 21.2 * s + bob, 1.7 * s, 1 * s, {150, 150, 160});
  p.Line(X(2.5), g - 12 * s + bob, X(6), g - 27 * s + bob, 0.9 * s, {90, 64, 40});
  p.Polygon({{X(5.7), g - 26 * s + bob}, {X(5.7 - 5), g - 25 * s + bob + std::sin(phase * 2)}, {X(5.1), g - 23.5 * s + bob}}, coat);
}

void Marcher(ClipPicture& p, double x, double groundY, double scale, Colour coat, Colour shield, double phase) {
  // The absolute value lifts the body twice per turn of `phase`, once for each step.
  const double s = scale, g = groundY, bob = std::abs(std::sin(phase)) * 0.5 * s;
  const Colour legs = Mix(coat, {0, 0, 0}, 0.55);
  p.Line(x, g - 5 * s - bob, x + std::sin(phase) * 2.5 * s, g - 0.5, 1.4 * s, legs);
  p.Line(x, g - 5 * s - bob, x - std::sin(phase) * 2.5 * s, g - 0.5, 1.4 * s, legs);
  p.Line(x, g - 5 * s - bob, x, g - 10 * s - bob, 2.6 * s, coat);
  p.Ellipse(x, g - 11.8 * s - bob, 1.4 * s, 1.5 * s, {225, 180, 140});
  p.Ellipse(x, g - 12.5 * s - bob, 1.5 * s, 0.9 * s, {150, 150, 165});
  p.Line(x + 2 * s, g - 3 * s - bob, x + 2 * s, g - 17 * s - bob, 0.8 * s, {90, 64, 40});
  p.Polygon({{x + 1.2 * s, g - 17 * s - bob}, {x + 2 * s, g - 19.5 * s - bob}, {x + 2.8 * s, g - 17 * s - bob}}, {200, 200, 210});
  // Drawn last, so the shield lies in front of the body and the spear.
  p.Ellipse(x + 1.4 * s, g - 7.2 * s - bob, 1.7 * s, 2.6 * s, shield);
}

void Flame(ClipPicture& p, double x, double baseY, double height, double width, double sway) {
  const Colour layers[3] = {{200, 40, 20}, {245, 130, 30}, {255, 230, 110}};
  for (int l = 0; l < 3; ++l) {
    // Each layer is narrower and lower than the one before (width 1, 0.7, 0.4; height 1, 0.75,
    // 0.5) and painted over it, all on the same base.
    const double w = width * (1 - 0.3 * l), top = baseY - height * (1 - 0.25 * l);
    const double row = 1 / p.scale;  // one pixel's row at a time
    for (int k = static_cast<int>(top * p.scale); k < static_cast<int>(baseY * p.scale); ++k) {
      // `t` runs from 0 at the tip to 1 at the base, and `width` is half the base. The cast can
      // start a row just above `top`, where `t` is negative and its root would not be a number.
      const double y = k * row, t = (y - top) / (baseY - top), half = w * std::sqrt(std::max(t, 0.0));
      // Only the tip takes the full `sway`; the base stays put.
      p.Rect(x + sway * (1 - t) - half, y, x + sway * (1 - t) + half + 1, y + row, layers[l]);
    }
  }
}

void Smoke(ClipPicture& p, double x, double y, double t, Colour colour, double amount) {
  for (int k = 0; k < 5; ++k) {
    double age = t + k / 5.0;
    // Keeps the fraction only: at `t` 0.5 puff 3 has age 1.1, so it starts again at 0.1. Ages at
    // `t` 0 and 1 are equal, so the smoke loops without a jump.
    age -= std::floor(age);
    const double r = 2.5 + age * 8;
    p.Haze(x + age * 8 + std::sin(age * 5 + k) * 2, y - age * 34, r, r * 0.8, colour, amount * (1 - age * 0.8));
  }
}

void Stars(ClipPicture& p, int count, double horizon, int seed, double phase) {
  for (int i = 0; i < count; ++i) {
    // The place depends on the star's number and the seed, not on `phase`, so stars twinkle
    // without moving. The lower limit of 1 prevents a remainder by zero.
    const int x = static_cast<int>(mapart::Hash(i, 0, seed) % static_cast<uint32_t>(std::max(1.0, p.UnitsWide()))) + static_cast<int>(p.Left());
    const int y = static_cast<int>(mapart::Hash(i, 1, seed) % static_cast<uint32_t>(std::max(1.0, horizon)));
    const double light = 0.55 + 0.45 * std::sin(phase + i * 1.7);
    p.Dot(x, y, 0.5, {255, 250, 220}, light);
  }
}

void Bird(ClipPicture& p, double x, double y, double size, double phase, Colour colour) {
  // Only the wing tips move; the middle stays at (x, y).
  const double lift = std::sin(phase) * size * 0.6;
  p.Line(x - size, y - lift, x, y, 1, colour);
  p.Line(x, y, x + size, y - lift, 1, colour);
}

void AddTune(SmackerClip& clip, const std::vector<double>& notes) {
  constexpr int RATE = 22050;
  if (notes.empty()) return;
  clip.audioRate = RATE;
  // Whole samples per frame: 100 ms gives 2205.
  const int perFrame = RATE * clip.frameMs / 1000;
  const size_t total = clip.frames.size() * static_cast<size_t>(perFrame);
  const size_t noteLength = std::max<size_t>(1, total / std::max<size_t>(1, notes.size()));
  std::vector<int16_t> pcm(total, 0);
  for (size_t i = 0; i < total; ++i) {
    // Samples left over from the division go to the last note instead of running past the list.
    const size_t n = std::min(i / noteLength, notes.size() - 1);
    const double t = static_cast<double>(i - n * noteLength) / RATE, pitch = notes[n];
    // A plucked note over a soft drone of the first note an octave down; both die away at the end.
    const double pluck = std::min(1.0, t * 200) * std::exp(-t * 5);
    // Fades out the last 0.05 seconds so that the sound does not end in a click.
    const double tail = std::min(1.0, static_cast<double>(total - i) / (RATE * 0.05));
    double v = 0;
    if (pitch > 0) v += pluck * (std::sin(TAU * pitch * t) + 0.3 * std::sin(TAU * 2 * pitch * t));
    const double u = static_cast<double>(i) / RATE;
    // Timed from the clip's start, not the note's, so the drone runs on unbroken under the notes
    // and through rests.
    v += 0.25 * std::sin(TAU * notes.front() / 2 * u) * std::min(1.0, u * 8);
    pcm[i] = static_cast<int16_t>(std::clamp(v * tail * 7000.0, -32000.0, 32000.0));
  }
  clip.audio.clear();
  // `total` is a whole number of frames, so the last slice ends exactly at the end of `pcm`.
  for (size_t f = 0; f < clip.frames.size(); ++f)
    clip.audio.emplace_back(pcm.begin() + static_cast<std::ptrdiff_t>(f * perFrame),
                            pcm.begin() + static_cast<std::ptrdiff_t>((f + 1) * perFrame));
}

}  // namespace datagen::clipart

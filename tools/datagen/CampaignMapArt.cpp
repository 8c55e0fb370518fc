#include "CampaignMapArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "IconArtKit.h"

namespace datagen {

namespace {

using combatart::LargeDrawing;
using mapart::Colour;
using mapart::Mix;

constexpr int W = 800, H = 600;
constexpr int REGION_W = 96, REGION_H = 72;  // a region picture, its place at its middle

Colour ToColour(Rgb c) { return {static_cast<double>(c.red), static_cast<double>(c.green), static_cast<double>(c.blue)}; }
Rgb ToRgb(Colour c) { return {mapart::Byte(c.r), mapart::Byte(c.g), mapart::Byte(c.b)}; }

// The lands' height, 0 deep sea .. 1 high peaks: rolling waves of land, raised round every
// scenario's place and levelled under it so that each stands on a meadow, sinking into the sea
// at the map's edges.
struct Lands {
  int seed;
  std::vector<std::pair<double, double>> places;

  double Height(double x, double y) const {
    const double s = seed * 1.37;
    double h = 0.46 + 0.16 * std::sin(x * 0.011 + s) * std::cos(y * 0.013 + 1.7 * s) +
               0.10 * std::sin((x + y) * 0.023 + 2.1 * s) + 0.07 * std::sin(x * 0.041 - y * 0.037 + s) +
               0.14 * (combatart::SmoothNoise(x, y, 46, seed) - 0.5) + 0.06 * (combatart::SmoothNoise(x, y, 13, seed + 5) - 0.5);
    double flat = 0;
    for (auto [px, py] : places) {
      const double d2 = (x - px) * (x - px) + (y - py) * (y - py);
      h += 0.12 * std::exp(-d2 / (2 * 80.0 * 80.0));
      flat = std::max(flat, std::exp(-d2 / (2 * 26.0 * 26.0)));
    }
    const double edge = std::min({x + 40, y, H - 1.0 - y});
    h -= 0.35 * std::max(0.0, 1 - edge / 110);
    return h + (0.52 - h) * flat;  // each place on open meadow
  }
  // Woods grow where this is high, on the lower ground.
  double Woods(double x, double y) const { return combatart::SmoothNoise(x, y, 38, seed + 11); }
};

constexpr double SEA = 0.40, SAND = 0.425, HILLS = 0.66, PEAKS = 0.76;

// The ground of a point by height; winter lands lie under snow.
Colour Ground(double h, double woods, bool winter) {
  if (h < SEA) return Mix({20, 50, 110}, {70, 130, 185}, std::clamp((h - 0.15) / (SEA - 0.15), 0.0, 1.0));
  if (h < SAND) return winter ? Colour{205, 210, 215} : Colour{214, 196, 140};
  const double t = std::clamp((h - SAND) / (HILLS - SAND), 0.0, 1.0);
  Colour low = winter ? Mix({225, 230, 238}, {190, 200, 214}, t) : Mix({110, 160, 70}, {140, 150, 80}, t);
  if (!winter && woods > 0.55) low = Mix(low, {60, 110, 50}, std::min(1.0, (woods - 0.55) * 4));
  if (h < HILLS) return low;
  const Colour hill = winter ? Colour{170, 175, 190} : Colour{150, 125, 85};
  if (h < PEAKS) return Mix(low, hill, std::min(1.0, (h - HILLS) / 0.03));
  return Mix({130, 125, 120}, {245, 245, 250}, std::clamp((h - PEAKS - 0.05) / 0.06, 0.0, 1.0));
}

void Disc(RgbCanvas& c, double cx, double cy, double r, Colour colour, double amount = 1) {
  for (int y = std::max(0, static_cast<int>(cy - r)); y <= std::min(H - 1, static_cast<int>(cy + r)); ++y)
    for (int x = std::max(0, static_cast<int>(cx - r)); x <= std::min(W - 1, static_cast<int>(cx + r)); ++x)
      if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= r * r)
        c.Put(x, y, ToRgb(Mix(ToColour(c.At(x, y)), colour, amount)));
}

void Triangle(RgbCanvas& c, double cx, double base, double w, double h, Colour lit, Colour shade, Colour cap) {
  for (int y = static_cast<int>(base - h); y <= static_cast<int>(base); ++y) {
    if (y < 0 || y >= H) continue;
    const double half = w / 2 * (y - (base - h)) / h;
    for (int x = static_cast<int>(cx - half); x <= static_cast<int>(cx + half); ++x) {
      if (x < 0 || x >= W) continue;
      Colour v = x < cx ? lit : shade;
      if (y < base - h * 0.62) v = x < cx ? cap : Mix(cap, shade, 0.35);
      c.Put(x, y, ToRgb(v));
    }
  }
}

// A road from one place to the next, bending to one side: a dark verge and light beaten earth.
void Road(RgbCanvas& c, std::pair<double, double> a, std::pair<double, double> b, double bend) {
  const double mx = (a.first + b.first) / 2, my = (a.second + b.second) / 2;
  const double dx = b.first - a.first, dy = b.second - a.second;
  const double qx = mx - dy * bend, qy = my + dx * bend;
  const int steps = static_cast<int>(std::hypot(dx, dy) / 1.5) + 2;
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps, u = 1 - t;
      const double x = u * u * a.first + 2 * u * t * qx + t * t * b.first;
      const double y = u * u * a.second + 2 * u * t * qy + t * t * b.second;
      if (pass == 0) Disc(c, x, y, 4, {70, 50, 30}, 0.8);
      else if ((i / 6) % 3 != 2) Disc(c, x, y, 2.2, {225, 200, 150});
    }
}

// The compass rose in a corner of the sea.
void Compass(RgbCanvas& c, double cx, double cy, double r) {
  Disc(c, cx, cy, r * 0.72, {235, 220, 180}, 0.5);
  for (int k = 0; k < 8; ++k) {
    const double a = k * mapart::PI / 4, len = k % 2 ? r * 0.55 : r;
    for (double t = 0; t < len; t += 0.7) {
      const double width = (1 - t / len) * (k % 2 ? 2.2 : 3.5);
      Disc(c, cx + std::sin(a) * t, cy - std::cos(a) * t, width, k == 0 ? Colour{170, 40, 30} : Colour{60, 45, 30});
    }
  }
  Disc(c, cx, cy, 3, {230, 190, 80});
}

}  // namespace

void PaintCampaignMap(RgbCanvas& c, const CampaignLayout& l, int layout, int scenarios, Rgb mood) {
  Lands lands{layout * 7 + 3, {}};
  std::vector<std::pair<double, double>> places;
  for (int r = 0; r < scenarios; ++r) {
    const CampaignRegion& region = l.regions[static_cast<size_t>(r)];
    places.push_back({region.x + REGION_W / 2.0, region.y + REGION_H / 2.0});
  }
  lands.places = places;
  const bool winter = layout == 3;  // the long winter's lands
  const Colour tint = ToColour(mood);

  // The ground, lit from the upper left by the slope of the land.
  std::vector<double> height(static_cast<size_t>(W) * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) height[static_cast<size_t>(y) * W + x] = lands.Height(x, y);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const double h = height[static_cast<size_t>(y) * W + x];
      const double slope = h - height[static_cast<size_t>(std::max(0, y - 2)) * W + std::max(0, x - 2)];
      Colour v = Ground(h, lands.Woods(x, y), winter);
      if (h >= SEA) v = Mix(v, slope > 0 ? Colour{255, 250, 230} : Colour{0, 0, 0}, std::min(0.45, std::abs(slope) * 18));
      else if (h > SEA - 0.015) v = Mix(v, {230, 240, 250}, 0.5);  // the surf
      // The old map's paper shows through, in the campaign's own mood.
      v = Mix(v, {200, 180, 140}, 0.18);
      v = Mix(v, Mix(tint, {255, 255, 255}, 0.3), 0.12);
      c.Put(x, y, ToRgb(v));
    }

  // Woods as clusters of trees, hills and mountains as peaks, drawn from the back.
  for (int gy = 4; gy < H; gy += 9)
    for (int gx = 4 + (gy / 9 % 2) * 4; gx < W; gx += 9) {
      const double x = gx + (mapart::Noise(gx, gy, lands.seed) - 0.5) * 6, y = gy + (mapart::Noise(gy, gx, lands.seed) - 0.5) * 6;
      const double h = lands.Height(x, y);
      if (h < SAND + 0.01 || h > HILLS || lands.Woods(x, y) < 0.6) continue;
      const Colour leaf = winter ? Colour{60, 90, 80} : Colour{40, 85, 40};
      Disc(c, x + 1.5, y + 2, 3.6, {20, 30, 15}, 0.5);
      Disc(c, x, y, 3.6, leaf);
      Disc(c, x - 1, y - 1.2, 1.8, winter ? Colour{230, 235, 240} : Colour{90, 140, 70});
    }
  for (int gy = 8; gy < H; gy += 16)
    for (int gx = 8 + (gy / 16 % 2) * 9; gx < W; gx += 18) {
      const double x = gx + (mapart::Noise(gx, gy, lands.seed + 3) - 0.5) * 8, y = gy + (mapart::Noise(gy, gx, lands.seed + 3) - 0.5) * 6;
      const double h = lands.Height(x, y);
      if (h < HILLS + 0.02) continue;
      const double size = h > PEAKS ? 16 : 9;
      Triangle(c, x, y + size * 0.4, size * 1.5, size, {170, 155, 135}, {95, 80, 65},
               h > PEAKS ? Colour{245, 245, 250} : Colour{160, 140, 110});
    }

  // The roads, in the order the scenarios are played, then each scenario's place: its
  // stronghold on a ring of trodden ground, to be covered by the region's own picture once it
  // may be chosen or is won.
  for (size_t r = 1; r < places.size(); ++r) Road(c, places[r - 1], places[r], r % 2 ? 0.18 : -0.18);
  for (size_t r = 0; r < places.size(); ++r) {
    const auto [px, py] = places[r];
    Disc(c, px, py + 10, 22, {60, 45, 30}, 0.35);
    Disc(c, px, py + 10, 18, {200, 180, 130}, 0.5);
    const LargeDrawing fort = combatart::DrawFortPicture(static_cast<int>(r % 3));
    const int fw = 44, fh = 40, left = static_cast<int>(px) - fw / 2, top = static_cast<int>(py) - fh / 2;
    combatart::ShrinkColours(&fort, {fw, fh, fw, 1, true, 1}, nullptr, [&](int x, int y, Colour v) {
      if (left + x >= 0 && left + x < W && top + y >= 0 && top + y < H) c.Put(left + x, top + y, ToRgb(Mix(v, {120, 110, 95}, 0.25)));
    });
  }

  Compass(c, 40, 48, 26);
  // The paper's worn edge, darker toward the frame.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const double edge = std::min({x, y, W - 1 - x, H - 1 - y}) / 26.0;
      if (edge < 1) c.Put(x, y, ToRgb(Mix(ToColour(c.At(x, y)), {60, 40, 20}, 0.55 * (1 - edge))));
    }
}

}  // namespace datagen

// Drawing helpers shared by the code-drawn map art (terrain, figures, map objects): the map
// palette (a 6x6x6 colour cube and a ramp between two colours), the special pixel codes the
// object blitters know, and filled lines, ellipses and polygons on a frame.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "SpriteWriter.h"

namespace datagen::mapart {

constexpr uint16_t CLEAR = FramePicture::kTransparent;
constexpr uint16_t LIGHT_SHADOW = FramePicture::Code(1);
constexpr uint16_t DARK_SHADOW = FramePicture::Code(4);
constexpr uint16_t FLAG_PIXEL = FramePicture::Code(5);  // drawn in the owner's colour
constexpr double PI = 3.14159265358979;

// Deterministic noise: a well-mixed hash of a position and a seed, and its value 0..1.
inline uint32_t Hash(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
inline double Noise(int x, int y, int seed) { return (Hash(x, y, seed) & 0xFFFF) / 65535.0; }

struct Colour {
  double r, g, b;
};

// ---- The map palette: 0-7 codes, 8 and 9 radar colours, 10-225 a 6x6x6 cube, 226-255 a ramp ----

constexpr int CUBE = 10, RAMP = 226, RAMP_SIZE = 30;

using Palette = std::array<uint8_t, 768>;

inline uint8_t Byte(double v) { return static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround(v)), 0, 255)); }

inline void SetEntry(Palette& p, int i, Colour c) {
  p[3 * i] = Byte(c.r);
  p[3 * i + 1] = Byte(c.g);
  p[3 * i + 2] = Byte(c.b);
}

inline Colour Mix(Colour a, Colour b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

inline Palette MapPalette(Colour dark, Colour light) {
  Palette p{};
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) SetEntry(p, CUBE + 36 * r + 6 * g + b, {r * 51.0, g * 51.0, b * 51.0});
  for (int i = 0; i < RAMP_SIZE; ++i) SetEntry(p, RAMP + i, Mix(dark, light, i / double(RAMP_SIZE - 1)));
  return p;
}

// The nearest cube entry (each channel in six steps).
inline uint16_t Cube(Colour c) {
  auto q = [](double v) { return std::clamp(static_cast<int>(std::lround(v / 51.0)), 0, 5); };
  return static_cast<uint16_t>(CUBE + 36 * q(c.r) + 6 * q(c.g) + q(c.b));
}

// Ramp entry by shade 0 (dark) .. 1 (light).
inline uint16_t Ramp(double t) {
  return static_cast<uint16_t>(RAMP + std::clamp(static_cast<int>(std::lround(t * (RAMP_SIZE - 1))), 0, RAMP_SIZE - 1));
}

// The shapes below draw on any picture with `width`, `height` and `At(x, y)`: a sprite frame of
// palette indices, or a clip's picture of colours.

// A line of the given width with round ends.
template <class Picture, class Value>
void DrawLine(Picture& p, double x0, double y0, double x1, double y1, double width, Value v) {
  int left = std::max(0, static_cast<int>(std::min(x0, x1) - width)), right = std::min(p.width, static_cast<int>(std::max(x0, x1) + width) + 1);
  int top = std::max(0, static_cast<int>(std::min(y0, y1) - width)), bottom = std::min(p.height, static_cast<int>(std::max(y0, y1) + width) + 1);
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      double px = x + 0.5, py = y + 0.5, dx = x1 - x0, dy = y1 - y0;
      double t = std::clamp(((px - x0) * dx + (py - y0) * dy) / std::max(1e-9, dx * dx + dy * dy), 0.0, 1.0);
      if (std::hypot(px - (x0 + t * dx), py - (y0 + t * dy)) <= width / 2) p.At(x, y) = v;
    }
}

template <class Picture, class Value>
void FillEllipse(Picture& p, double cx, double cy, double rx, double ry, Value v) {
  for (int y = std::max(0, static_cast<int>(cy - ry)); y < std::min(p.height, static_cast<int>(cy + ry) + 1); ++y)
    for (int x = std::max(0, static_cast<int>(cx - rx)); x < std::min(p.width, static_cast<int>(cx + rx) + 1); ++x) {
      double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1) p.At(x, y) = v;
    }
}

// A filled polygon (even-odd rule, sampled at pixel centres).
template <class Picture, class Value>
void FillPolygon(Picture& p, const std::vector<std::pair<double, double>>& points, Value v) {
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      double px = x + 0.5, py = y + 0.5;
      bool inside = false;
      for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        auto [xi, yi] = points[i];
        auto [xj, yj] = points[j];
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
      }
      if (inside) p.At(x, y) = v;
    }
}

}  // namespace datagen::mapart

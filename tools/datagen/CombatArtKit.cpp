/*
 * Draws shaded figures into palette-indexed frames and packs frames into sprite entries. Inks
 * splits the palette into a ramp of shades per material; Painter places balls, limbs and polygons
 * through its current transform, turns the surface's direction or height into a shade and stores
 * the matching ramp index. The drawing calls also widen one shared touched rectangle, which Finish
 * scans to darken edges and lay the outline, so Finish belongs after the last of them.
 * AddPlainSprite then wraps frames as a single-group sprite.
 */
#include "CombatArtKit.h"

#include <algorithm>
#include <cmath>

namespace datagen::combatart {

namespace {

// The light: from the upper left and the front of the picture.
constexpr double LX = -0.5, LY = -0.62, LZ = 0.6;

// Entries kept out of the material ramps because Inks fills them with the two outline cycles; a
// ramp colour placed here would be overwritten.
bool Reserved(int entry) { return (entry >= 96 && entry <= 103) || (entry >= 112 && entry <= 119); }

}  // namespace

double SmoothNoise(double x, double y, double cell, int seed) {
  double gx = x / cell, gy = y / cell;
  // Floor, not truncation, keeps the lattice continuous below zero: x = -5 with cell 10 gives ix =
  // -1 and fx = 0.5, where truncation would give 0 and -0.5.
  int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
  double fx = gx - ix, fy = gy - iy;
  // Easing the fractions flattens the slope at lattice lines, so neighbouring cells join without a
  // visible crease; 0.25 becomes 0.156.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  double a = Noise(ix, iy, seed), b = Noise(ix + 1, iy, seed), c = Noise(ix, iy + 1, seed),
         d = Noise(ix + 1, iy + 1, seed);
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

Inks::Inks(const std::vector<Colour>& materials, int shades) {
  slotOf_.fill(-1);
  for (int e = 10; e < 256; ++e)
    if (!Reserved(e)) slots_.push_back(static_cast<uint8_t>(e));
  // At least one, so that the division below and the clamp in Ink hold for an empty material list.
  materials_ = std::max<int>(1, static_cast<int>(materials.size()));
  // The 230 free entries are shared out evenly, so a large request is cut down: 12 materials
  // asking for 24 shades get 230 / 12 = 19 each.
  shades_ = std::clamp(shades, 2, static_cast<int>(slots_.size()) / materials_);
  for (size_t i = 0; i < slots_.size(); ++i) slotOf_[slots_[i]] = static_cast<int16_t>(i);
  for (int m = 0; m < static_cast<int>(materials.size()); ++m) {
    Colour base = materials[m];
    Colour dark = {base.r * 0.16 + 4, base.g * 0.16 + 4, base.b * 0.2 + 8};
    Colour light = mapart::Mix(base, {255, 250, 235}, 0.6);
    for (int s = 0; s < shades_; ++s) {
      double t = s / double(shades_ - 1);
      // The material's own colour sits at 0.62 of its ramp, leaving the longer part for shadow and
      // the rest for highlights.
      Colour c = t < 0.62 ? mapart::Mix(dark, base, t / 0.62) : mapart::Mix(base, light, (t - 0.62) / 0.38);
      mapart::SetEntry(rgb_, slots_[m * shades_ + s], c);
    }
  }
  // The outline cycles: blue 96-103 and gold 112-119, each a wave of light and dark.
  for (int k = 0; k < 8; ++k) {
    // The wave runs from 1.0 at k = 0 down to 0.3 at k = 4 and back, so the eight entries join end
    // to start when cycled.
    double w = 0.65 + 0.35 * std::cos(k * PI / 4);
    mapart::SetEntry(rgb_, 96 + k, {60 * w, 160 * w, 255 * w});
    mapart::SetEntry(rgb_, 112 + k, {255 * w, 220 * w, 60 * w});
  }
}

uint16_t Inks::Ink(int material, double shade) const {
  int m = std::clamp(material, 0, materials_ - 1);
  int s = std::clamp(static_cast<int>(std::lround(shade * (shades_ - 1))), 0, shades_ - 1);
  return slots_[m * shades_ + s];
}

uint16_t Inks::Darker(uint16_t index, double factor) const {
  // The code bit is tested first because such a value is not a palette index and must not reach
  // the table. Codes and entries outside the ramps come back unchanged.
  if (index & FramePicture::kCodeBit || slotOf_[index] < 0) return index;
  int slot = slotOf_[index];
  int m = slot / shades_, s = slot % shades_;
  if (m >= materials_) return index;
  // Scales the shade within its own ramp, so the material stays the same: shade 12 at factor 0.45
  // becomes 5.
  return slots_[m * shades_ + static_cast<int>(s * factor)];
}

Point Transform::Apply(double px, double py) const {
  // Squash narrows the figure along its own x axis, so it must come before the turn; the move to
  // x, y comes last.
  double sx = px * scale * squash, sy = py * scale;
  double c = std::cos(angle), s = std::sin(angle);
  return {x + sx * c - sy * s, y + sx * s + sy * c};
}

void Painter::Touch(int x0, int y0, int x1, int y1) {
  left_ = std::min(left_, x0);
  top_ = std::min(top_, y0);
  right_ = std::max(right_, x1);
  bottom_ = std::max(bottom_, y1);
}

// Clips a box to the picture and records it as touched. False means nothing is visible, and the
// outputs must not be used. The recorded box may exceed the pixels really painted, which merely
// gives Finish more to scan.
bool Painter::Box(double left, double top, double right, double bottom, int& x0, int& y0, int& x1, int& y1) {
  x0 = std::max(0, static_cast<int>(left));
  y0 = std::max(0, static_cast<int>(top));
  x1 = std::min(pic_.width - 1, static_cast<int>(right));
  y1 = std::min(pic_.height - 1, static_cast<int>(bottom));
  if (x0 > x1 || y0 > y1) return false;
  Touch(x0, y0, x1, y1);
  return true;
}

void Painter::Plot(int x, int y, double nx, double ny, double nz, int material) {
  double lambert = std::max(0.0, nx * LX + ny * LY + nz * LZ);
  double spec = lambert > 0.9 ? (lambert - 0.9) * 2.5 : 0;
  // With no bias, a surface facing the viewer (nz = 1) has lambert 0.6 and gets 0.08 + 0.432 +
  // 0.12 = 0.632, about the material's own colour. The highlight term starts above 0.9.
  double t = 0.08 + 0.72 * lambert + spec + bias + 0.12 * nz;
  pic_.At(x, y) = inks_.Ink(material, std::clamp(t, 0.0, 1.0));
}

void Painter::Ball(double x, double y, double rx, double ry, int material, double turn) {
  auto [cx, cy] = tf.Apply(x, y);
  double ax = std::max(0.5, rx * tf.scale * std::abs(tf.squash)), ay = std::max(0.5, ry * tf.scale);
  double ang = turn + tf.angle, c = std::cos(ang), s = std::sin(ang);
  // The larger radius on both axes covers the ellipse at whatever angle it is turned.
  double reach = std::max(ax, ay) + 1;
  int x0, y0, x1, y1;
  if (!Box(cx - reach, cy - reach, cx + reach, cy + reach, x0, y0, x1, y1)) return;
  for (int py = y0; py <= y1; ++py)
    for (int px = x0; px <= x1; ++px) {
      double dx = px + 0.5 - cx, dy = py + 0.5 - cy;
      double u = (dx * c + dy * s) / ax, v = (-dx * s + dy * c) / ay;
      double r2 = u * u + v * v;
      if (r2 > 1) continue;
      // The offset in the ball's own axes is turned back to picture axes, so the light stays fixed
      // while the ball rotates.
      Plot(px, py, u * c - v * s, u * s + v * c, std::sqrt(1 - r2), material);
    }
}

void Painter::Limb(double lx0, double ly0, double lx1, double ly1, double lr0, double lr1, int material) {
  auto [x0, y0] = tf.Apply(lx0, ly0);
  auto [x1, y1] = tf.Apply(lx1, ly1);
  // A limb has one radius for both axes, so squash counts by half: 0.5 thins it to 0.75.
  double k = tf.scale * (0.5 + 0.5 * std::abs(tf.squash));
  double r0 = std::max(0.6, lr0 * k), r1 = std::max(0.6, lr1 * k);
  double reach = std::max(r0, r1) + 1;
  int bx0, by0, bx1, by1;
  if (!Box(std::min(x0, x1) - reach, std::min(y0, y1) - reach, std::max(x0, x1) + reach, std::max(y0, y1) + reach, bx0, by0,
           bx1, by1))
    return;
  // The floor on the squared length lets a limb whose ends coincide draw as a disc of radius r0
  // instead of dividing by zero.
  double dx = x1 - x0, dy = y1 - y0, len2 = std::max(1e-9, dx * dx + dy * dy);
  for (int py = by0; py <= by1; ++py)
    for (int px = bx0; px <= bx1; ++px) {
      double qx = px + 0.5 - x0, qy = py + 0.5 - y0;
      double t = std::clamp((qx * dx + qy * dy) / len2, 0.0, 1.0);
      double ex = qx - t * dx, ey = qy - t * dy;
      double r = r0 + (r1 - r0) * t;
      double d2 = ex * ex + ey * ey;
      if (d2 > r * r) continue;
      Plot(px, py, ex / r, ey / r, std::sqrt(std::max(0.0, 1 - d2 / (r * r))), material);
    }
}

namespace {

// Calls span(y, xFrom, xTo) for every row of a polygon (even-odd rule, pixel centres).
template <class F>
void ScanPolygon(const std::vector<Point>& pts, int width, int height, F span) {
  if (pts.size() < 3) return;
  double top = 1e9, bottom = -1e9;
  for (auto [x, y] : pts) {
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  int y0 = std::max(0, static_cast<int>(std::floor(top))), y1 = std::min(height - 1, static_cast<int>(std::ceil(bottom)));
  std::vector<double> xs;
  for (int y = y0; y <= y1; ++y) {
    double py = y + 0.5;
    xs.clear();
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      auto [xi, yi] = pts[i];
      auto [xj, yj] = pts[j];
      // The strict test on both ends counts a shared corner once and skips level edges, so
      // crossings pair up and the division never meets zero.
      if ((yi > py) != (yj > py)) xs.push_back(xi + (py - yi) * (xj - xi) / (yj - yi));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      // A pixel belongs to the span when its centre does: crossings at 2.3 and 5.1 give pixels 2
      // to 4.
      int a = std::max(0, static_cast<int>(std::ceil(xs[k] - 0.5)));
      int b = std::min(width - 1, static_cast<int>(std::floor(xs[k + 1] - 0.5)));
      if (a <= b) span(y, a, b, top, bottom);
    }
  }
}

}  // namespace

void Painter::Shape(const std::vector<Point>& points, int material, double shade) {
  std::vector<Point> pts;
  for (auto [x, y] : points) pts.push_back(tf.Apply(x, y));
  ScanPolygon(pts, pic_.width, pic_.height, [&](int y, int a, int b, double top, double bottom) {
    Touch(a, y, b, y);
    // The shade falls from about +0.09 at the polygon's top to -0.09 at its bottom, measured on
    // its unclipped height.
    double t = shade + bias + 0.18 * (0.5 - (y - top) / std::max(1.0, bottom - top));
    uint16_t ink = inks_.Ink(material, std::clamp(t, 0.0, 1.0));
    for (int x = a; x <= b; ++x) pic_.At(x, y) = ink;
  });
}

// Takes picture coordinates, not the transform's. It fills clear pixels alone, so it may be drawn
// after the figure without covering it.
void Painter::GroundShadow(double cx, double cy, double rx, double ry) {
  int x0, y0, x1, y1;
  if (!Box(cx - rx, cy - ry, cx + rx, cy + ry, x0, y0, x1, y1)) return;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1 && pic_.At(x, y) == CLEAR) pic_.At(x, y) = SHADOW;
    }
}

void Painter::Finish(bool edge, bool ring) {
  if (right_ < 0) return;
  int x0 = std::max(0, left_ - 1), x1 = std::min(pic_.width - 1, right_ + 1);
  int y0 = std::max(0, top_ - 1), y1 = std::min(pic_.height - 1, bottom_ + 1);
  auto solid = [&](int x, int y) {
    // Outside the picture counts as not solid, so a figure cut by the border gets a dark edge
    // there too.
    return x >= 0 && y >= 0 && x < pic_.width && y < pic_.height && !(pic_.At(x, y) & FramePicture::kCodeBit);
  };
  // Both lists are gathered before anything is written, so each test sees the figure as drawn. A
  // second call would darken the edges again.
  std::vector<std::pair<int, int>> edges, rings;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      bool here = solid(x, y);
      bool open = !solid(x - 1, y) || !solid(x + 1, y) || !solid(x, y - 1) || !solid(x, y + 1);
      bool near = solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1);
      if (here && open) edges.push_back({x, y});
      if (!here && near) rings.push_back({x, y});
    }
  if (edge)
    for (auto [x, y] : edges) pic_.At(x, y) = inks_.Darker(pic_.At(x, y), 0.45);
  // A ring pixel lying on the shadow takes the combined code, so the shadow is not lost beneath
  // the outline.
  if (ring)
    for (auto [x, y] : rings) pic_.At(x, y) = pic_.At(x, y) == SHADOW ? OUTLINE_SHADOW : OUTLINE;
  Touch(x0, y0, x1, y1);
}

void AddPlainSprite(DataSet& data, const std::string& name, const mapart::Palette& palette,
                    const std::vector<FramePicture>& frames, int type, int format) {
  SpriteDef def;
  def.type = type;
  def.palette = palette;
  SpriteGroupDef group{0, {}};
  for (size_t i = 0; i < frames.size(); ++i) {
    // The sprite takes the largest width and height among its frames, which may differ in size.
    def.width = std::max(def.width, frames[i].width);
    def.height = std::max(def.height, frames[i].height);
    group.frames.push_back({Stem(name) + "_" + std::to_string(i), frames[i], format});
  }
  def.groups.push_back(std::move(group));
  data.AddSpriteEntry(name, WriteSprite(def));
}

std::string Stem(const std::string& spriteName) {
  std::string stem = spriteName.substr(0, spriteName.find('.'));
  // The unsigned char parameter matters: tolower is undefined for negative char values. A name
  // such as "Abc.def" yields "abc", and its frames "abc_0", "abc_1".
  std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return std::tolower(c); });
  return stem;
}

}  // namespace datagen::combatart

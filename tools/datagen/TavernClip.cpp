// The tavern's clip, played in the tavern window's sunken box: a taproom of plank walls, a fire
// burning in a stone hearth, shelves of bottles and mugs, a lantern swinging from the beam and
// the keeper behind his counter polishing a mug. Sixteen frames that run round to the first.
#include <algorithm>
#include <cmath>

#include "MediaData.h"

namespace {

constexpr int WIDTH = 252, HEIGHT = 124, FRAMES = 16;
constexpr double TAU = 6.283185307179586;

struct Rgb3 {
  double r, g, b;
};

Rgb3 Mix(Rgb3 a, Rgb3 b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

class Scene {
 public:
  Scene() : pixels_(static_cast<size_t>(WIDTH) * HEIGHT, Rgb3{0, 0, 0}) {}
  void Put(int x, int y, Rgb3 c) {
    if (x >= 0 && y >= 0 && x < WIDTH && y < HEIGHT) pixels_[static_cast<size_t>(y) * WIDTH + x] = c;
  }
  Rgb3& At(int x, int y) { return pixels_[static_cast<size_t>(y) * WIDTH + x]; }
  void Rect(double x0, double y0, double x1, double y1, Rgb3 c) {
    for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
      for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) Put(x, y, c);
  }
  void Ellipse(double cx, double cy, double rx, double ry, Rgb3 c) {
    for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry); ++y)
      for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx); ++x) {
        const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
        if (dx * dx + dy * dy <= 1) Put(x, y, c);
      }
  }
  void Line(double x0, double y0, double x1, double y1, double width, Rgb3 c) {
    const int steps = static_cast<int>(std::hypot(x1 - x0, y1 - y0)) * 2 + 1;
    for (int i = 0; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      Ellipse(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, width / 2, c);
    }
  }
  // Brightens everything within `radius` of (cx, cy) by up to `amount`, warm.
  void Glow(double cx, double cy, double radius, double amount) {
    for (int y = 0; y < HEIGHT; ++y)
      for (int x = 0; x < WIDTH; ++x) {
        const double d = std::hypot(x - cx, y - cy) / radius;
        if (d >= 1) continue;
        Rgb3& p = At(x, y);
        const double k = amount * (1 - d) * (1 - d);
        p = {p.r + 90 * k, p.g + 50 * k, p.b + 10 * k};
      }
  }
  // The picture in the clip's colour cube, dithered by position.
  std::vector<uint8_t> Indices() const {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    std::vector<uint8_t> out(pixels_.size());
    for (int y = 0; y < HEIGHT; ++y)
      for (int x = 0; x < WIDTH; ++x) {
        const Rgb3 c = pixels_[static_cast<size_t>(y) * WIDTH + x];
        const double t = (bayer[y & 3][x & 3] + 0.5) / 16.0;
        auto q = [t](double v) { return std::clamp(static_cast<int>(v / 51.0 + t), 0, 5); };
        out[static_cast<size_t>(y) * WIDTH + x] = static_cast<uint8_t>(16 + 36 * q(c.r) + 6 * q(c.g) + q(c.b));
      }
    return out;
  }

 private:
  std::vector<Rgb3> pixels_;
};

const Rgb3 PLANK = {110, 72, 40}, PLANK_DARK = {70, 44, 24}, STONE = {120, 112, 104}, STONE_DARK = {70, 64, 60};
const Rgb3 SOOT = {25, 18, 14}, COUNTER = {96, 58, 30}, COUNTER_TOP = {150, 100, 56}, SKIN = {226, 180, 140};
const Rgb3 HAIR = {90, 50, 25}, SHIRT = {160, 60, 40}, APRON = {225, 218, 200}, PEWTER = {176, 180, 190};
const Rgb3 FOAM = {250, 246, 232}, ALE = {200, 130, 30}, BRASS = {220, 170, 60};

void Walls(Scene& s) {
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x) {
      const int board = x / 14;
      const double grain = 0.5 + 0.25 * std::sin(y * 0.35 + board * 2.1 + std::sin(x * 0.5) * 0.6);
      Rgb3 c = Mix(PLANK_DARK, PLANK, grain + (board % 2) * 0.1);
      if (x % 14 == 0) c = PLANK_DARK;
      s.Put(x, y, c);
    }
  s.Rect(0, 0, WIDTH, 7, PLANK_DARK);  // the ceiling beam
  s.Rect(0, 7, WIDTH, 8, SOOT);
}

void Hearth(Scene& s, int frame) {
  s.Rect(8, 26, 84, 94, STONE);
  for (int row = 0; row < 7; ++row)
    for (int k = 0; k < 6; ++k) {
      const int x = 8 + k * 13 + (row % 2) * 6, y = 26 + row * 10;
      s.Rect(x, y, x + 1, y + 10, STONE_DARK);
      s.Rect(8, y, 84, y + 1, STONE_DARK);
    }
  s.Rect(4, 22, 88, 28, STONE_DARK);  // the mantel
  s.Ellipse(46, 58, 26, 20, SOOT);
  s.Rect(20, 58, 72, 94, SOOT);
  s.Line(26, 90, 66, 86, 5, PLANK_DARK);  // the logs
  s.Line(28, 86, 64, 91, 5, HAIR);
  // Flames: tongues rising and falling out of step, yellow inside orange inside red.
  for (int k = 0; k < 5; ++k) {
    const double x = 30 + k * 8, phase = TAU * (frame / static_cast<double>(FRAMES) * (k % 2 ? 2 : 3) + k * 0.37);
    const double h = 20 + 8 * std::sin(phase) + (k == 2 ? 8 : 0), sway = 2 * std::sin(phase * 0.5);
    const Rgb3 layers[3] = {{200, 40, 20}, {245, 130, 30}, {255, 230, 110}};
    for (int l = 0; l < 3; ++l) {
      const double w = 6 - 1.8 * l, top = 88 - h * (1 - 0.25 * l);
      for (int y = static_cast<int>(top); y < 88; ++y) {
        const double t = (y - top) / (88 - top), half = w * std::sqrt(t);
        s.Rect(x + sway * (1 - t) - half, y, x + sway * (1 - t) + half + 1, y + 1, layers[l]);
      }
    }
  }
}

void Shelves(Scene& s) {
  const Rgb3 bottles[5] = {{40, 110, 50}, {120, 30, 40}, {60, 70, 140}, {150, 110, 40}, {40, 90, 80}};
  for (int shelf = 0; shelf < 2; ++shelf) {
    const int y = 34 + shelf * 24;
    s.Rect(150, y, 248, y + 3, PLANK_DARK);
    for (int k = 0; k < 6; ++k) {
      const int x = 156 + k * 15;
      if (shelf == 0) {
        const Rgb3 c = bottles[(k * 3) % 5];
        s.Rect(x, y - 14, x + 7, y, c);
        s.Rect(x + 2, y - 19, x + 5, y - 14, c);
        s.Rect(x + 1, y - 12, x + 2, y - 4, Mix(c, FOAM, 0.5));  // a highlight on the glass
      } else {
        s.Rect(x, y - 10, x + 8, y, PEWTER);
        s.Rect(x + 8, y - 8, x + 10, y - 3, PEWTER);
        s.Rect(x + 1, y - 9, x + 2, y - 1, FOAM);
      }
    }
  }
}

void Keeper(Scene& s, int frame) {
  const double cx = 160, bob = std::sin(TAU * frame / FRAMES * 2) * 0.7;
  s.Ellipse(cx, 84, 22, 26, SHIRT);           // shoulders and body
  s.Rect(cx - 14, 64 + bob, cx + 14, 92, APRON);
  s.Ellipse(cx, 46 + bob, 11, 13, SKIN);       // head
  s.Ellipse(cx, 36 + bob, 11, 6, HAIR);
  s.Ellipse(cx, 56 + bob, 8, 6, HAIR);         // beard
  s.Rect(cx - 5, 44 + bob, cx - 3, 46 + bob, SOOT);
  s.Rect(cx + 3, 44 + bob, cx + 5, 46 + bob, SOOT);
  // The polishing arm goes round and round over the mug held in the other hand.
  const double a = TAU * frame / FRAMES * 2;
  const double hx = cx + 24 + 5 * std::cos(a), hy = 74 + 3 * std::sin(a);
  s.Rect(cx + 18, 66, cx + 30, 84, PEWTER);    // the mug
  s.Rect(cx + 30, 70, cx + 33, 78, PEWTER);
  s.Line(cx - 14, 70, cx + 16, 80, 6, SHIRT);  // the holding arm
  s.Line(cx + 14, 66, hx, hy, 6, SHIRT);       // the polishing arm
  s.Ellipse(hx, hy, 6, 4, APRON);              // the cloth
}

void Counter(Scene& s) {
  s.Rect(96, 90, WIDTH, HEIGHT, COUNTER);
  for (int x = 96; x < WIDTH; x += 26) s.Rect(x, 94, x + 1, HEIGHT, PLANK_DARK);
  s.Rect(92, 86, WIDTH, 91, COUNTER_TOP);
  s.Rect(0, 94, 96, HEIGHT, PLANK_DARK);  // the floor by the hearth
  for (int x : {112, 222}) {              // two mugs of ale on the counter
    s.Rect(x, 72, x + 11, 87, PEWTER);
    s.Rect(x + 11, 75, x + 14, 83, PEWTER);
    s.Ellipse(x + 5.5, 72, 7, 3, FOAM);
    s.Rect(x + 2, 74, x + 3, 86, ALE);
  }
}

void Lantern(Scene& s, int frame) {
  const double swing = 0.18 * std::sin(TAU * frame / FRAMES), len = 26;
  const double x = 118 + len * std::sin(swing), y = 7 + len * std::cos(swing);
  s.Line(118, 7, x, y, 1.2, SOOT);
  s.Rect(x - 5, y, x + 6, y + 13, BRASS);
  s.Rect(x - 3, y + 2, x + 4, y + 11, {255, 225, 130});
  s.Glow(x, y + 6, 40, 0.35);
}

}  // namespace

SmackerClip DrawTavernClip() {
  SmackerClip clip;
  clip.width = WIDTH;
  clip.height = HEIGHT;
  clip.frameMs = 100;
  for (int i = 0; i < 216; ++i) {
    clip.palette[16 + i][0] = static_cast<uint8_t>((i / 36) * 63 / 5);
    clip.palette[16 + i][1] = static_cast<uint8_t>((i / 6 % 6) * 63 / 5);
    clip.palette[16 + i][2] = static_cast<uint8_t>((i % 6) * 63 / 5);
  }
  for (int f = 0; f < FRAMES; ++f) {
    Scene s;
    Walls(s);
    Shelves(s);
    Hearth(s, f);
    s.Glow(46, 80, 70 + 6 * std::sin(TAU * f / FRAMES * 3), 0.45);  // the fire's flickering light
    Keeper(s, f);
    Counter(s);
    Lantern(s, f);
    clip.frames.push_back(s.Indices());
  }
  return clip;
}

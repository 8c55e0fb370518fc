// The campaign clips: the land a campaign crosses, in its mood. Good campaigns have bright
// skies, green land and blue banners; neutral ones grey skies and brown land; evil ones a red
// sky, dark land and black towers; the secret one a violet night with mist. The clip's own
// letter (or number) picks what it shows: an army marching, towers on the hills, a rider
// passing a castle, or an army before a tower. The scene is laid out 96 units high and as wide as
// the picture's shape allows, each unit as many pixels as the size asks: a wider picture shows
// more land, more soldiers and the towers spread along it. Large areas stay still (sky, hills);
// clouds, banners, soldiers and riders move, so that most of a later frame repeats the last.
#include <algorithm>
#include <cmath>

#include "VideoScene.h"

namespace datagen::clipart {

namespace {

constexpr double UNITS_HIGH = 96, BASE_WIDE = 128;  // the scene's layout, for a 4:3 picture
constexpr int FRAMES = 12;

struct Mood {
  Colour skyTop, skyLow, far, near, coat, shield, banner, wall, roof, sun;
  bool night, evil;
};

Mood MoodOf(const std::string& name) {
  const char c = static_cast<char>(name[0] == 'c' ? name[1] : name[0] | 0x20);  // "cgood1" or "Good1A"
  if (c == 'e')
    return {{40, 10, 20},  {200, 60, 40},   {70, 30, 40},  {45, 35, 35},   {90, 20, 30},
            {40, 40, 45},  {20, 20, 25},    {60, 55, 65},  {35, 30, 40},   {255, 120, 60}, false, true};
  if (c == 'n')
    return {{110, 120, 135}, {200, 195, 180}, {110, 110, 100}, {120, 100, 60}, {120, 90, 50},
            {150, 130, 90},  {200, 170, 80},  {150, 140, 120}, {110, 80, 50},  {250, 240, 200}, false, false};
  if (c == 's')
    return {{20, 10, 50},  {90, 50, 130},  {50, 40, 90},  {30, 50, 60},   {60, 140, 150},
            {180, 180, 200}, {90, 200, 200}, {110, 100, 140}, {60, 40, 100}, {220, 230, 255}, true, false};
  return {{70, 130, 220}, {200, 225, 245}, {110, 150, 140}, {80, 150, 60},  {40, 70, 170},
          {210, 180, 60}, {40, 80, 190},   {215, 205, 190}, {50, 70, 160}, {255, 240, 170}, false, false};
}

// `wide` stretches places across (the scene's width over the 4:3 layout's); sizes stay in units.
void Sky(ClipPicture& p, const Mood& m, int f, int seed, double wide) {
  const double phase = TAU * f / FRAMES, across = BASE_WIDE * wide;
  p.Gradient(0, 70, m.skyTop, m.skyLow);
  if (m.night) {
    Stars(p, static_cast<int>(35 * wide), 50, seed, phase);
    p.Ellipse((24 + seed % 60) * wide, 16, 5, 5, m.sun);
  } else {
    p.Glow((20 + seed % 80) * wide, 22, 26, 0.45, {m.sun.r * 0.5, m.sun.g * 0.4, m.sun.b * 0.2});
    p.Ellipse((20 + seed % 80) * wide, 22, 6, 6, m.sun);
  }
  // Two like clouds drifting across: each run moves one into the other's place, so a loop clip
  // runs round without a jump.
  for (int k = 0; k < 2; ++k) {
    const double x = std::fmod(seed % 50 * wide + (k + f / static_cast<double>(FRAMES)) * across / 2, across) - 12;
    for (int b = 0; b < 3; ++b)
      p.Haze(x + b * 7, 14 - (b == 1) * 3, 9, 4, Mix(m.skyLow, {255, 255, 255}, m.evil ? 0 : 0.6), m.evil ? 0.5 : 0.7);
  }
  if (m.evil && f % 6 == 3) {  // lightning now and then
    double x = (30 + seed % 70) * wide, y = 0;
    for (int k = 0; k < 5; ++k) {
      const double nx = x + ((seed >> k) % 9) - 4.0, ny = y + 9;
      p.Line(x, y, nx, ny, 1, {255, 240, 230});
      x = nx, y = ny;
    }
    p.Glow(x, 20, 40, 0.3, {120, 100, 120});
  }
}

// A tall tower with a pointed roof and a lit window, standing on `groundY`.
void Tower(ClipPicture& p, const Mood& m, double x, double groundY, double h, double phase) {
  p.Rect(x - 5, groundY - h, x + 5, groundY, m.wall);
  p.Rect(x + 2, groundY - h, x + 5, groundY, Mix(m.wall, {0, 0, 0}, 0.3));
  p.Polygon({{x - 7, groundY - h + 1}, {x, groundY - h - 12}, {x + 7, groundY - h + 1}}, m.roof);
  p.Rect(x - 1, groundY - h + 6, x + 1, groundY - h + 10, m.evil ? Colour{255, 80, 40} : Colour{255, 220, 120});
  Banner(p, x, groundY - h - 11, 7, 7, 5, m.banner, phase);
}

void Marching(ClipPicture& p, const Mood& m, int f, double y, int count, double spacing) {
  const double step = f * 16.0 / FRAMES;  // one spacing every other run round: the column loops
  for (int k = 0; k < count; ++k) {
    const double x = std::fmod(k * spacing + step, count * spacing) - spacing;
    Marcher(p, x, y, 1.2, m.coat, m.shield, TAU * f / FRAMES * 2 + k * 0.4);
  }
  Banner(p, std::fmod(2.5 * spacing + step, count * spacing) - spacing + 3, y - 8, 18, 10, 7, m.banner,
         TAU * f / FRAMES * 2);
}

}  // namespace

SmackerClip DrawCampaignClip(const std::string& name, int width, int height) {
  const Mood m = MoodOf(name);
  uint32_t hash = 2166136261u;  // the whole name: every clip its own hills, sun and towers
  for (char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  const int seed = static_cast<int>(hash % 997);
  const char part = name.back();
  const int kind = part >= 'A' && part <= 'D' ? part - 'A' : (part >= '1' && part <= '3' ? part - '1' : 3);
  // Units of the 96-high layout; a picture wider than 4:3 keeps its height and shows more land.
  const double unit = std::min(width / BASE_WIDE, height / UNITS_HIGH);
  const double wide = width / unit / BASE_WIDE;
  auto X = [wide](double x) { return x * wide; };
  return RenderClip(width, height, FRAMES, 100, [&](ClipPicture& p, int f) {
    const double phase = TAU * f / FRAMES;
    Sky(p, m, f, seed, wide);
    Hills(p, 58, 7, seed, m.far);
    if (m.night) p.Haze(X(64), 62, X(90), 10, Mix(m.skyLow, {255, 255, 255}, 0.3), 0.5);
    switch (kind) {
      case 0: {  // an army on the march along the valley, the column as long as the scene is wide
        Hills(p, 74, 4, seed + 3, m.near);
        const int count = std::max(1, static_cast<int>(std::lround(8 * wide)));
        Marching(p, m, f, 90, count, X(BASE_WIDE) / count);
        break;
      }
      case 1: {  // towers on the hills, their banners flying
        const double left = X(30 + seed % 20), right = X(96 - seed % 16);
        Tower(p, m, left, RidgeHeight(left, 58, 7, seed) + 3, 30, phase * 2);
        Tower(p, m, right, RidgeHeight(right, 58, 7, seed) + 3, 22, phase * 2 + 1);
        Hills(p, 78, 5, seed + 3, m.near);
        Bird(p, X(62) + 18 * std::cos(phase), 30 + 4 * std::sin(phase), 3, phase * 3, Mix(m.skyTop, {0, 0, 0}, 0.6));
        break;
      }
      case 2: {  // a rider passes a castle on its hill
        std::vector<Point> tops;
        Castle(p, X(84), RidgeHeight(X(84), 58, 7, seed) + 3, 0.9, m.wall, m.roof, m.night || m.evil, &tops);
        for (const Point& top : tops) Banner(p, top.first, top.second + 1, 7, 7, 5, m.banner, phase * 2 + top.first);
        Hills(p, 80, 4, seed + 3, m.near);
        Rider(p, X(10 + f * 9), 92, 1, m.coat, {110, 70, 40}, phase * 2);
        break;
      }
      default: {  // an army drawn up before a tower
        Tower(p, m, X(100), RidgeHeight(X(100), 58, 7, seed) + 4, 34, phase * 2);
        Hills(p, 76, 3, seed + 3, m.near);
        const int count = std::max(1, static_cast<int>(std::lround(7 * wide)));
        for (int k = 0; k < count; ++k)
          Marcher(p, 8 + k * 12, 88 + k % 2 * 4, 1.2, m.coat, m.shield, k % 2 ? 0.3 * std::sin(phase + k) : 0);
        Banner(p, X(40), 84, 22, 11, 8, m.banner, phase * 2);
        break;
      }
    }
  }, unit);
}

}  // namespace datagen::clipart

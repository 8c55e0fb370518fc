// The clips around the menus: the two start-up emblems, the opening sunrise, the first-run speed
// test's windmill, the credits' writing desk, the high scores' cup and the closing camp fire.
#include <cmath>

#include "VideoScene.h"

namespace datagen::clipart {

namespace {

constexpr int W = 128, H = 96;
const Colour BLACK = {0, 0, 0}, GOLD = {235, 185, 60}, SKIN = {225, 180, 140};

// A heater shield's outline, centred on (cx, cy), `s` 1 about 40 x 50 pixels.
std::vector<Point> ShieldShape(double cx, double cy, double s) {
  std::vector<Point> points = {{cx - 20 * s, cy - 24 * s}, {cx + 20 * s, cy - 24 * s}};
  for (int i = 0; i <= 8; ++i) {
    const double a = mapart::PI / 2 * i / 8;
    points.push_back({cx + 20 * s * std::cos(a), cy + 2 * s + 24 * s * std::sin(a)});
  }
  for (int i = 8; i >= 0; --i) {
    const double a = mapart::PI / 2 * i / 8;
    points.push_back({cx - 20 * s * std::cos(a), cy + 2 * s + 24 * s * std::sin(a)});
  }
  return points;
}

// Rays turning slowly behind an emblem.
void Rays(ClipPicture& p, double cx, double cy, double turn, Colour c) {
  for (int k = 0; k < 12; ++k) {
    const double a = turn + TAU * k / 12;
    p.Polygon({{cx, cy}, {cx + 90 * std::cos(a - 0.1), cy + 90 * std::sin(a - 0.1)}, {cx + 90 * std::cos(a + 0.1), cy + 90 * std::sin(a + 0.1)}}, c);
  }
}

// A four-pointed glint.
void Glint(ClipPicture& p, double x, double y, double size) {
  p.Line(x - size, y, x + size, y, 1, {255, 255, 240});
  p.Line(x, y - size, x, y + size, 1, {255, 255, 240});
  p.Glow(x, y, size * 1.5, 0.8, {120, 120, 100});
}

}  // namespace

// The first emblem: a gold-rimmed blue shield bearing a gold tower; the second: a silver
// medallion on green bearing an eight-pointed star. Each grows out of the dark, the rays come
// up behind it and a glint runs over its rim.
SmackerClip DrawLogoClip(bool second) {
  constexpr int FRAMES = 14;
  const Colour ground = second ? Colour{10, 40, 28} : Colour{16, 20, 52};
  const Colour rim = second ? Colour{200, 205, 215} : GOLD, field = second ? Colour{30, 110, 70} : Colour{35, 60, 150};
  SmackerClip clip = RenderClip(W, H, FRAMES, 100, [&](ClipPicture& p, int f) {
    const double grow = std::min(1.0, 0.35 + f / 7.0), shine = std::max(0.0, (f - 5) / 8.0);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const double d = std::hypot(x - W / 2.0, (y - H / 2.0) * 1.3) / 80;
        p.At(x, y) = Mix(Mix(ground, BLACK, 0.2), Mix(ground, BLACK, 0.85), std::min(1.0, d));
      }
    if (shine > 0) Rays(p, W / 2.0, H / 2.0, f * 0.05, Mix(ground, rim, 0.18 * shine));
    const double cx = W / 2.0, cy = H / 2.0 + 2;
    if (!second) {
      p.Polygon(ShieldShape(cx, cy, grow * 1.3), rim);
      p.Polygon(ShieldShape(cx, cy, grow * 1.17), field);
      const double s = grow * 1.17;
      p.Rect(cx - 7 * s, cy - 10 * s, cx + 7 * s, cy + 14 * s, GOLD);  // the tower and its battlements
      for (int k = 0; k < 3; ++k) p.Rect(cx - 9 * s + k * 7 * s, cy - 15 * s, cx - 5 * s + k * 7 * s, cy - 9 * s, GOLD);
      p.Rect(cx - 9 * s, cy - 10 * s, cx + 9 * s, cy - 8 * s, GOLD);
      p.Ellipse(cx, cy + 8 * s, 3 * s, 3 * s, field);
      p.Rect(cx - 3 * s, cy + 8 * s, cx + 3 * s, cy + 14 * s, field);
      p.Rect(cx - 1.2 * s, cy - 4 * s, cx + 1.2 * s, cy + 1 * s, field);
    } else {
      const double r = 38 * grow;
      p.Ellipse(cx, cy - 2, r, r, rim);
      p.Ellipse(cx, cy - 2, r * 0.86, r * 0.86, field);
      p.Ellipse(cx, cy - 2, r * 0.8, r * 0.8, Mix(field, rim, 0.15));
      std::vector<Point> star;
      for (int k = 0; k < 16; ++k) {
        const double a = TAU * k / 16 - mapart::PI / 2, rr = k % 2 ? r * 0.3 : r * 0.68;
        star.push_back({cx + rr * std::cos(a), cy - 2 + rr * std::sin(a)});
      }
      p.Polygon(star, rim);
      p.Ellipse(cx, cy - 2, r * 0.14, r * 0.14, field);
    }
    if (shine > 0 && shine < 1) {  // the glint runs along the rim
      const double a = -mapart::PI * 0.9 + shine * mapart::PI * 0.8;
      Glint(p, cx + 34 * std::cos(a), cy - 6 + 34 * std::sin(a), 5);
    }
    if (f < 4) p.FadeTo(BLACK, 0.6 - f * 0.15);
  });
  AddTune(clip, second ? std::vector<double>{261.63, 329.63, 392.0, 523.25}
                       : std::vector<double>{392.0, 493.88, 587.33, 783.99});
  return clip;
}

// Night gives way to dawn: the sky lightens, the stars go out and the sun climbs behind the
// hills while a castle stands on the nearer ridge and three riders cross the meadow below.
SmackerClip DrawIntroClip() {
  constexpr int FRAMES = 16;
  SmackerClip clip = RenderClip(W, H, FRAMES, 100, [](ClipPicture& p, int f) {
    const double t = f / (FRAMES - 1.0);
    p.Gradient(0, 68, Mix({12, 14, 48}, {70, 120, 200}, t), Mix({70, 40, 90}, {250, 170, 90}, t));
    Stars(p, 30, 45, 7, f * 0.8);
    p.FadeTo({70, 110, 190}, t * 0.5);  // the stars fade with the night
    const double sunY = 70 - 28 * t;
    p.Glow(92, sunY, 50, 0.4 + 0.4 * t, {140, 90, 30});
    p.Ellipse(92, sunY, 8, 8, {255, 225, 140});
    Hills(p, 58, 6, 3, Mix({40, 40, 70}, {90, 100, 130}, t));
    Hills(p, 70, 8, 11, Mix({20, 40, 30}, {60, 120, 50}, t));
    Castle(p, 36, RidgeHeight(36, 70, 8, 11) + 2, 0.6, Mix({70, 70, 80}, {170, 160, 150}, t), {120, 40, 40}, t < 0.6);
    p.Rect(0, 82, W, H, Mix({25, 50, 25}, {80, 140, 60}, t));  // the meadow
    for (int x = 0; x < W; x += 3) p.Line(x, 82, x + 1, 79 + (x * 7) % 3, 1, Mix({20, 40, 20}, {60, 110, 40}, t));
    const Colour coats[3] = {{170, 40, 40}, {40, 70, 160}, {200, 160, 50}};
    for (int k = 0; k < 3; ++k)
      Rider(p, -20 + f * 6 + k * 22, 93 - k % 2 * 3, 0.75, coats[k], {110.0 - k * 25, 70.0 - k * 15, 40}, f * 1.3 + k);
    Bird(p, 70 + f * 2, 24 + std::sin(f * 0.6) * 2, 3, f * 1.6, {30, 30, 40});
    Bird(p, 80 + f * 2, 28, 2.5, f * 1.6 + 1, {30, 30, 40});
  });
  AddTune(clip, {293.66, 369.99, 440.0, 493.88, 587.33, 493.88, 587.33, 739.99});
  return clip;
}

// A camp at night, played over the whole screen as the game closes: under the moon and the
// stars, a castle's lit windows on the far hill, dark pines, the tent with its banner, a horse
// tethered beside it, the fire with its sparks and smoke, and the guard sitting by it with his
// spear. Twelve frames that run round to the first, as the clip starts over until the player
// leaves. Laid out in the small clips' units, drawn at the screen's size.
SmackerClip DrawCampClip() {
  constexpr int FRAMES = 12, SCREEN_W = 800, SCREEN_H = 600;
  const Colour night = {6, 8, 30}, dusk = {30, 30, 70};
  return RenderClip(SCREEN_W, SCREEN_H, FRAMES, 100, [&](ClipPicture& p, int f) {
    const double phase = TAU * f / FRAMES;
    p.Gradient(0, 70, night, dusk);
    Stars(p, 70, 60, 21, phase);
    p.Haze(64, 30, 70, 6, {60, 60, 110}, 0.25);  // a band of thin cloud
    p.Glow(100, 16, 16, 0.25, {60, 60, 80});
    p.Ellipse(100, 16, 6, 6, {230, 230, 210});  // the moon
    p.Ellipse(103, 14, 6, 6, Mix(night, dusk, 0.2));
    Hills(p, 56, 5, 9, {18, 22, 40});
    std::vector<Point> towers;
    Castle(p, 22, RidgeHeight(22, 56, 5, 9) + 1, 0.35, {40, 40, 55}, {50, 30, 40}, true, &towers);
    Hills(p, 64, 6, 5, {25, 30, 45});
    p.Rect(0, 76, W, H, {30, 40, 30});
    for (int x = 0; x < W; x += 2) p.Line(x, 77, x + 0.6, 75 + (x * 7) % 3, 0.5, {22, 32, 24});
    // Pines at the right, their tops against the sky.
    for (int k = 0; k < 5; ++k) {
      const double x = 108 + k * 5 - (k % 2) * 2, foot = 80 + (k % 3), height = 20 + (k * 7) % 9;
      p.Rect(x - 0.6, foot - 3, x + 0.6, foot, {30, 20, 15});
      for (int tier = 0; tier < 3; ++tier) {
        const double top = foot - height + tier * height * 0.25, w = 3 + tier * 1.6;
        p.Polygon({{x, top}, {x + w, top + height * 0.4}, {x - w, top + height * 0.4}}, {14, 30, 22});
      }
    }
    // The tent and its banner.
    p.Polygon({{14, 86}, {34, 56}, {54, 86}}, {120, 100, 70});
    p.Polygon({{34, 56}, {54, 86}, {44, 86}}, {95, 78, 55});
    p.Polygon({{30, 86}, {34, 66}, {38, 86}}, {40, 30, 20});
    Banner(p, 34, 56, 8, 6, 4, {160, 30, 30}, phase);
    // The horse by the tent, looking toward the fire, its tail swishing.
    const Colour bay = {80, 50, 32}, mane = {35, 24, 18};
    const double swish = 0.8 * std::sin(phase);
    for (double lx : {1.8, 3.2, 8.2, 9.6}) p.Line(lx, 81, lx + 0.2, 88, 0.8, Mix(bay, {0, 0, 0}, 0.3));
    p.Ellipse(5.8, 80, 5, 2.5, bay);
    p.Polygon({{9, 78.6}, {10.8, 78.4}, {12.8, 73.6}, {11.2, 73}}, bay);  // the neck
    p.Polygon({{11.2, 73}, {12.8, 73.4}, {15.2, 75.8}, {14.6, 76.8}, {12.2, 75.4}}, bay);  // the head
    p.Polygon({{11.4, 73.2}, {11.6, 71.8}, {12.3, 73.1}}, bay);  // an ear
    p.Line(10.8, 78.6, 11.6, 73.2, 0.6, mane);
    p.Line(0.9, 78.6, -0.2 + swish, 85, 0.9, mane);  // the tail
    // The fire, its sparks and smoke.
    Smoke(p, 78, 70, f / static_cast<double>(FRAMES), {80, 80, 90}, 0.4);
    p.Ellipse(78, 88, 10, 2.2, {40, 38, 36});  // the ring of stones
    p.Line(70, 88, 86, 84, 3, {70, 44, 24});
    p.Line(71, 84, 85, 88, 3, {90, 50, 25});
    for (int k = 0; k < 3; ++k)
      Flame(p, 74 + k * 4, 87, 10 + 4 * std::sin(phase * (k + 1) + k), 3, 1.5 * std::sin(phase * 2 + k));
    for (int k = 0; k < 6; ++k) {
      const double rise = std::fmod(f / static_cast<double>(FRAMES) + k / 6.0, 1.0);
      p.Dot(76 + 4 * std::sin(k * 2.3 + rise * 5), 80 - rise * 26, 0.5, {255, 200, 90}, 1 - rise * 0.8);
    }
    p.Glow(78, 82, 46, 0.55 + 0.1 * std::sin(phase * 3));
    // The guard, sitting on a log by the fire in his cloak and helm, his spear upright.
    p.Ellipse(98.5, 87.5, 5, 1.4, {60, 42, 28});
    p.Polygon({{95.6, 75.4}, {100, 75.4}, {101.8, 86.6}, {94, 86.6}}, {50, 70, 120});
    p.Line(100, 85.5, 102.6, 86.8, 1.2, {45, 45, 55});  // the legs, to the fire
    p.Line(102.6, 86.8, 102.8, 89, 1, {45, 35, 25});
    p.Ellipse(97.8, 73.4, 1.8, 2, SKIN);
    p.Ellipse(97.8, 72.4, 2.1, 1.3, {150, 150, 165});  // the helm
    p.Line(95.7, 72.6, 99.9, 72.6, 0.5, {110, 110, 125});
    p.Line(102, 90, 104, 60, 1, {90, 64, 40});
    p.Polygon({{104, 57.5}, {104.9, 61.5}, {103.3, 61.5}}, {190, 190, 200});
    p.Line(99.4, 77, 102.8, 78.6, 1.2, {50, 70, 120});  // the arm that holds it
    p.Ellipse(103, 78.6, 0.8, 0.8, SKIN);
    p.Glow(96, 78, 10, 0.25);
  }, SCREEN_W / static_cast<double>(W));
}

// A windmill turning over striped fields under drifting clouds: plenty of movement for the
// first run's speed test.
SmackerClip DrawWindmillClip() {
  constexpr int FRAMES = 12;
  return RenderClip(W, H, FRAMES, 100, [](ClipPicture& p, int f) {
    p.Gradient(0, 66, {80, 130, 210}, {180, 210, 240});
    for (int k = 0; k < 3; ++k) {  // clouds drifting across and round
      const double x = std::fmod(k * 50 + f * 128.0 / FRAMES, 170) - 20;
      for (int b = 0; b < 3; ++b) p.Haze(x + b * 7, 14 + k * 9 - (b == 1) * 3, 9, 4.5, {250, 250, 255}, 0.9);
    }
    Hills(p, 58, 4, 2, {90, 140, 80});
    for (int y = 64; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const bool band = static_cast<int>((x - 64) * 0.12 * (y - 50) / 20.0 + 100) % 2;
        p.At(x, y) = band ? Colour{200, 170, 60} : Colour{110, 150, 60};
      }
    p.Polygon({{40, 70}, {46, 34}, {56, 34}, {62, 70}}, {220, 210, 190});  // the mill
    p.Polygon({{44, 36}, {51, 26}, {58, 36}}, {150, 60, 40});
    p.Rect(48, 58, 54, 70, {90, 60, 40});
    const double turn = mapart::PI / 2 * f / FRAMES;
    for (int k = 0; k < 4; ++k) {
      const double a = turn + k * mapart::PI / 2, c = std::cos(a), s = std::sin(a);
      const double ex = 51 + 30 * c, ey = 32 + 30 * s;
      p.Line(51, 32, ex, ey, 1.5, {90, 64, 40});
      p.Polygon({{51 + 8 * c - 3 * s, 32 + 8 * s + 3 * c}, {ex - 3 * s, ey + 3 * c}, {ex, ey}, {51 + 8 * c, 32 + 8 * s}},
                {235, 230, 215});
    }
    p.Ellipse(51, 32, 2, 2, {60, 40, 25});
    Bird(p, 90 - f * 2, 30, 2.5, f * 1.7, {40, 40, 50});
  });
}

// The writing desk: a parchment on which a quill lays down lines of ink by a candle's light.
SmackerClip DrawScribeClip() {
  constexpr int FRAMES = 12;
  return RenderClip(W, H, FRAMES, 100, [](ClipPicture& p, int f) {
    const double phase = TAU * f / FRAMES;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const double grain = 0.5 + 0.25 * std::sin(y * 0.9 + std::sin(x * 0.08) * 2);
        p.At(x, y) = Mix({60, 34, 18}, {120, 74, 40}, grain);
      }
    p.Polygon({{22, 10}, {96, 6}, {102, 88}, {26, 92}}, {230, 214, 170});  // the parchment
    const Colour ink = {40, 30, 40};
    double penX = 34, penY = 20;
    const int strokes = 3 + f / 2;  // the lines written so far; the last one grows
    for (int line = 0; line < strokes && line < 9; ++line) {
      const double y = 20 + line * 7.5, length = line + 1 == strokes ? 10 + (f % 2) * 24 : 54;
      for (double x = 34; x < 34 + length; x += 0.5) {
        const double wave = std::sin(x * 1.3 + line) * 1.3 + std::sin(x * 0.4 + line * 2) * 0.6;
        p.Put(static_cast<int>(x), static_cast<int>(y + wave), ink);
        penX = x, penY = y + wave;
      }
    }
    p.Line(penX, penY, penX + 14, penY - 26, 1.2, {200, 190, 170});  // the quill
    p.Polygon({{penX + 6, penY - 10}, {penX + 18, penY - 34}, {penX + 16, penY - 24}}, {245, 245, 240});
    p.Rect(104, 60, 116, 92, {235, 225, 200});  // the candle
    p.Line(110, 60, 110, 56, 1, BLACK);
    Flame(p, 110, 57, 9 + std::sin(phase * 2), 2.2, std::sin(phase));
    p.Glow(110, 52, 60, 0.35 + 0.05 * std::sin(phase * 3));
  });
}

// A golden cup on a stone plinth in a dark hall between two torches. The opening clip raises a
// beam of light onto it; the loop lets it glitter.
SmackerClip DrawTrophyClip(bool loop) {
  constexpr int FRAMES = 10;
  return RenderClip(W, H, FRAMES, 100, [loop](ClipPicture& p, int f) {
    const double phase = TAU * f / FRAMES, light = loop ? 1.0 : f / (FRAMES - 1.0);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const bool joint = y % 12 == 0 || (x + (y / 12) * 9) % 18 == 0;
        const double stone = 52 + 14 * mapart::Noise((x + (y / 12) * 9) / 18, y / 12, 5) + 6 * mapart::Noise(x, y, 6);
        p.At(x, y) = joint ? Colour{30, 28, 34} : Colour{stone, stone * 0.93, stone * 1.07};
      }
    p.Rect(0, 80, W, H, {40, 34, 30});
    p.Polygon({{48, 0}, {80, 0}, {92, 96}, {36, 96}}, Mix({58, 54, 62}, {150, 140, 110}, 0.35 * light));
    p.Rect(46, 66, 82, 84, {120, 114, 106});  // the plinth
    p.Rect(42, 62, 86, 67, {150, 144, 136});
    const Colour gold = GOLD, deep = {170, 120, 30};
    p.Polygon({{50, 24}, {78, 24}, {74, 40}, {54, 40}}, gold);  // bowl, handles, stem and foot
    p.Ellipse(64, 40, 10, 6, gold);
    p.Ellipse(64, 24, 14, 3, deep);
    p.Line(50, 28, 45, 32, 2.5, deep);
    p.Line(45, 32, 54, 40, 2.5, deep);
    p.Line(78, 28, 83, 32, 2.5, deep);
    p.Line(83, 32, 74, 40, 2.5, deep);
    p.Rect(62, 45, 66, 55, deep);
    p.Polygon({{56, 62}, {58, 55}, {70, 55}, {72, 62}}, gold);
    p.Rect(56, 28, 58, 38, {255, 240, 170});
    for (int side : {-1, 1}) {  // the torches
      const double x = 64 + side * 46;
      p.Polygon({{x - 3, 40}, {x + 3, 40}, {x + 1.5, 56}, {x - 1.5, 56}}, {80, 60, 40});
      Flame(p, x, 41, 12 + 2 * std::sin(phase * 2 + side), 3, 1.5 * std::sin(phase + side));
      p.Glow(x, 36, 34, 0.5);
    }
    p.Glow(64, 36, 30, 0.5 * light, {110, 100, 60});
    const double glintA = phase + (loop ? 0 : 1);
    Glint(p, 64 + 12 * std::cos(glintA), 32 + 6 * std::sin(glintA * 2), 2 + 2 * light);
  });
}

}  // namespace datagen::clipart

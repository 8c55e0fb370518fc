// The spells' effect animations. Each entry of the battle's effect table that a spell plays
// gets a drawing: a kind of effect (a dome, a ward ring, rising sparkles, falling gloom, fire,
// frost, a ripple, a storm over the whole field...) in its own colours. The frame's size and
// where its drawing sits follow the entry's placement in the table: at the feet (bottom middle),
// on the creature or beside it (centre), above it (bottom middle), at a hex's left edge (the
// hex's middle 22 pixels in) or over the whole field (the field's corner).
#include "SpellEffectArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CombatArtKit.h"
#include "combat/CombatEffectTable.h"
#include "combat/ObstacleTables.h"

const char* const ARCANE_BOLT_PICTURES[SPELL_PROJECTILE_PICTURES] = {"ArcBolt0.def", "ArcBolt1.def", "ArcBolt2.def",
                                                                      "ArcBolt3.def", "ArcBolt4.def"};
const char* const FROST_LANCE_PICTURES[SPELL_PROJECTILE_PICTURES] = {"FrLance0.def", "FrLance1.def", "FrLance2.def",
                                                                      "FrLance3.def", "FrLance4.def"};

namespace datagen::combatart {

namespace {

enum Material { MAIN, SECOND, DARK, LIGHT };

double Rand(int a, int b, int seed) { return Noise(a, b, seed); }

// A four-pointed glint.
void Glint(Painter& p, double x, double y, double size, int material) {
  p.Shape({{x - size, y}, {x, y - size * 0.28}, {x + size, y}, {x, y + size * 0.28}}, material, 0.85);
  p.Shape({{x, y - size}, {x + size * 0.28, y}, {x, y + size}, {x - size * 0.28, y}}, material, 0.95);
}

// A glowing ball: a soft body with a bright core.
void Glow(Painter& p, double x, double y, double r, int body, int core) {
  const double keep = p.bias;
  p.bias = keep + 0.25;
  p.Ball(x, y, r, r, body);
  p.bias = keep + 0.5;
  p.Ball(x - r * 0.15, y - r * 0.15, r * 0.45, r * 0.45, core);
  p.bias = keep;
}

// Part of an ellipse's rim from angle a0 to a1 (radians, 0 to the right, growing downward).
void Arc(Painter& p, double cx, double cy, double rx, double ry, double a0, double a1, double thick, int material) {
  // Segments of about two pixels, so that the rim reads as one line.
  const int steps = std::max(4, static_cast<int>(std::abs(a1 - a0) * std::max(rx, ry) / 2));
  for (int k = 0; k < steps; ++k) {
    const double u0 = a0 + (a1 - a0) * k / steps, u1 = a0 + (a1 - a0) * (k + 1) / steps;
    p.Limb(cx + std::cos(u0) * rx, cy + std::sin(u0) * ry, cx + std::cos(u1) * rx, cy + std::sin(u1) * ry, thick, thick,
           material);
  }
}

// A forked line of lightning from (x0, y0) to (x1, y1).
void Jag(Painter& p, double x0, double y0, double x1, double y1, int segments, int seed, double width, double wander) {
  double px = x0, py = y0;
  for (int k = 1; k <= segments; ++k) {
    const double t = k / double(segments);
    const double nx = x0 + (x1 - x0) * t + (k < segments ? (Rand(k, 1, seed) - 0.5) * wander : 0);
    const double ny = y0 + (y1 - y0) * t + (k < segments ? (Rand(k, 2, seed) - 0.5) * wander * 0.4 : 0);
    p.Limb(px, py, nx, ny, width * 1.8, width * 1.8, MAIN);
    p.Limb(px, py, nx, ny, width * 0.8, width * 0.8, LIGHT);
    px = nx;
    py = ny;
  }
}

// A tongue of flame standing on (x, y), `h` tall, swaying with the frame.
void Flame(Painter& p, double x, double y, double w, double h, double sway) {
  p.Shape({{x - w, y}, {x - w * 0.6, y - h * 0.45}, {x + sway, y - h}, {x + w * 0.7, y - h * 0.4}, {x + w, y}}, MAIN, 0.6);
  p.Shape({{x - w * 0.55, y}, {x + sway * 0.6, y - h * 0.62}, {x + w * 0.55, y}}, SECOND, 0.8);
  p.Shape({{x - w * 0.25, y}, {x + sway * 0.3, y - h * 0.3}, {x + w * 0.25, y}}, LIGHT, 0.95);
}

// A row of flames across `width` on the line y, each its own height in every frame.
void FlameRow(Painter& p, double y, double width, double height, int count, int f, int seed) {
  for (int k = 0; k < count; ++k) {
    const double x = -width / 2 + width * (k + 0.5) / count;
    const double h = height * (0.55 + 0.45 * Rand(k, f, seed));
    Flame(p, x, y, width / count * 0.75, h, (Rand(k, f + 31, seed) - 0.5) * 10);
  }
}

// A puff of smoke or dust: overlapping balls spreading and darkening as they rise.
void Puff(Painter& p, double x, double y, double t, double size, int seed, int material) {
  const double keep = p.bias;
  for (int k = 0; k < 9; ++k) {
    const double a = Rand(k, 0, seed) * 2 * PI, r = size * (0.2 + 0.8 * t) * (0.5 + 0.5 * Rand(k, 1, seed));
    p.bias = keep - 0.35 * t;
    const double s = size * (0.35 + 0.25 * Rand(k, 2, seed)) * (0.6 + 0.6 * t);
    p.Ball(x + std::cos(a) * r, y + std::sin(a) * r * 0.6 - size * 0.6 * t, s, s * 0.8, material);
  }
  p.bias = keep;
}

struct Look {
  Colour main, second, dark, light;
};

// Draws frame f of n; t = (f + 1) / n runs up to 1 in the last frame.
using Drawing = std::function<void(Painter&, double t, int f)>;

struct SpellEffect {
  int entry;  // in the effect table
  int frames, width, height;
  Look look;
  Drawing draw;
};

// How strongly an effect shows in its frame: up quickly, held, and out in the last frames.
double Swell(double t) { return std::min({1.0, t * 3.0, (1.08 - t) * 4.0}); }

// ---- Kinds of effect ----

// A bubble closing round the creature: a rim drawn from the ground up, then shimmering bands.
Drawing Dome(double rx, double ry, int bands) {
  return [=](Painter& p, double t, int f) {
    const double grow = std::min(1.0, t * 2.2), s = Swell(t);
    Arc(p, 0, 0, rx * grow, ry * grow, PI, 2 * PI, 2.6 * s + 0.6, MAIN);
    Arc(p, 0, ry * 0.55 * grow, rx * grow, ry * 0.22 * grow, 0, PI, 2.0 * s + 0.5, SECOND);
    for (int k = 0; k < bands; ++k) {
      const double lean = std::sin(f * 0.7 + k * 2.1) * 0.5;
      Arc(p, 0, 0, rx * grow * (0.35 + 0.2 * k) * (1 + lean * 0.2), ry * grow, PI * 1.05, PI * 1.95, 1.1 * s + 0.3, LIGHT);
    }
    for (int k = 0; k < 5; ++k) {
      const double a = PI + Rand(k, f, 77) * PI;
      Glint(p, std::cos(a) * rx * grow * 0.9, std::sin(a) * ry * grow * 0.9, 3 + 3 * s, LIGHT);
    }
  };
}

// A glowing ring on the ground with runes, and a column of light rising from it.
Drawing WardRing(int runes) {
  return [=](Painter& p, double t, int f) {
    const double s = Swell(t), rise = 70 * std::min(1.0, t * 1.5);
    Arc(p, 0, -12, 34, 11, 0, 2 * PI, 2.2 * s + 0.5, MAIN);
    for (int k = 0; k < runes; ++k) {
      const double a = k * 2 * PI / runes + t * 1.5, x = std::cos(a) * 28, y = -12 + std::sin(a) * 8;
      p.Limb(x - 2.5, y - 3, x + 2.5, y + 3, 0.9, 0.9, SECOND);
      p.Limb(x + 2.5, y - 3, x - 2.5, y + 3, 0.9, 0.9, SECOND);
    }
    for (int k = 0; k < 6; ++k) {
      const double x = -26 + k * 10.4, top = -12 - rise * (0.6 + 0.4 * Rand(k, f, 23));
      p.Limb(x, -12, x, top, 1.6 * s + 0.3, 0.3, k % 2 ? LIGHT : MAIN);
    }
    Glint(p, (Rand(f, 1, 24) - 0.5) * 50, -20 - rise * Rand(f, 2, 24), 5 * s + 1, LIGHT);
  };
}

// Sparkles rising round the creature from below (blessings, cures, good fortune).
Drawing RisingSparkles(int count, double spread, int seed, bool withCross) {
  return [=](Painter& p, double t, int f) {
    const double s = Swell(t);
    for (int k = 0; k < count; ++k) {
      const double phase = std::fmod(Rand(k, 0, seed) + t * 1.3, 1.0);
      const double x = (Rand(k, 1, seed) - 0.5) * spread + std::sin(phase * 6 + k) * 4;
      const double y = 40 - phase * 90;
      Glint(p, x, y, (3 + 5 * Rand(k, 2, seed)) * s * (1 - 0.4 * phase) + 1.2, k % 3 ? SECOND : LIGHT);
    }
    if (withCross) {
      const double keep = p.bias;
      p.bias = keep + 0.3 * s;
      p.Limb(0, -22, 0, 10, 3.5 * s + 0.5, 3.5 * s + 0.5, MAIN);
      p.Limb(-12, -8, 12, -8, 3.5 * s + 0.5, 3.5 * s + 0.5, MAIN);
      p.bias = keep;
    }
    Glow(p, 0, 20 - 30 * t, 6 * s + 1, MAIN, LIGHT);
    (void)f;
  };
}

// Gloom settling on the creature from above: dark motes falling and a shadow closing in.
Drawing FallingGloom(int seed, bool broken) {
  return [=](Painter& p, double t, int f) {
    const double s = Swell(t);
    const double keep = p.bias;
    p.bias = keep - 0.2;
    for (int k = 0; k < 5; ++k) p.Ball(-30 + k * 15, -36 + 6 * std::sin(k * 1.7 + t * 3), 11 * s + 2, 6 * s + 1, DARK);
    p.bias = keep;
    for (int k = 0; k < 14; ++k) {
      const double phase = std::fmod(Rand(k, 0, seed) + t * 1.2, 1.0);
      const double x = (Rand(k, 1, seed) - 0.5) * 64, y = -44 + phase * 90;
      p.Limb(x, y, x + 1, y + 6 + 4 * Rand(k, 2, seed), 1.8 * s + 0.4, 0.4, k % 2 ? MAIN : SECOND);
    }
    if (broken) {  // a leaf of luck falling apart
      const double y = -20 + 40 * t;
      for (int k = 0; k < 3; ++k) {
        const double a = k * 2 * PI / 3 + t * 2, d = 4 + 14 * t;
        p.Ball(std::cos(a) * (5 + d), y + std::sin(a) * (5 + d), 5, 5, SECOND);
      }
    }
    (void)f;
  };
}

// Air whirling round the creature in pale streaks.
Drawing Whirl(double rx, double ry, int streaks, double turns) {
  return [=](Painter& p, double t, int f) {
    const double s = Swell(t);
    for (int k = 0; k < streaks; ++k) {
      const double y = -ry + 2 * ry * (k + 0.5) / streaks, a = t * turns * 2 * PI + k * 1.3;
      const double r = rx * (0.7 + 0.3 * std::sin(k * 2.3));
      Arc(p, 0, y, r, r * 0.3, a, a + 1.6, 1.6 * s + 0.4, k % 2 ? MAIN : LIGHT);
    }
    Glint(p, std::cos(t * 9) * rx, ry * (Rand(f, 3, 5) - 0.5), 4 * s + 1, LIGHT);
  };
}

// Facets of a mirror closing round the creature, flashing in turn.
Drawing Mirror() {
  return [](Painter& p, double t, int f) {
    const double s = Swell(t);
    for (int k = 0; k < 6; ++k) {
      const double a = k * PI / 3 + t * 0.8, x = std::cos(a) * 34, y = std::sin(a) * 30;
      const double w = 10 * s + 2, h = 15 * s + 2;
      p.Shape({{x - w, y}, {x - w * 0.5, y - h}, {x + w * 0.5, y - h}, {x + w, y}, {x + w * 0.5, y + h}, {x - w * 0.5, y + h}},
              k == f % 6 ? LIGHT : (k % 2 ? MAIN : SECOND), k == f % 6 ? 0.95 : 0.6);
    }
    Glint(p, 0, 0, 10 * s, LIGHT);
  };
}

// A mist rising from the ground with pale motes in it (the dead stirring).
Drawing RisingMist(int seed) {
  return [=](Painter& p, double t, int f) {
    const double s = Swell(t);
    const double keep = p.bias;
    for (int k = 0; k < 8; ++k) {
      const double x = (Rand(k, 0, seed) - 0.5) * 60, y = 40 - 70 * t * (0.5 + 0.5 * Rand(k, 1, seed));
      p.bias = keep - 0.3 * t;
      p.Ball(x, y, 12 * s + 2, 7 * s + 1, k % 3 ? MAIN : DARK);
    }
    p.bias = keep;
    for (int k = 0; k < 8; ++k)
      Glint(p, (Rand(k, 4, seed) - 0.5) * 50, 30 - 80 * std::fmod(t + Rand(k, 5, seed), 1.0), 3 * s + 1, LIGHT);
    (void)f;
  };
}

// Two blades crossing and flashing where they meet.
Drawing Blades(bool pair) {
  return [=](Painter& p, double t, int f) {
    const double s = Swell(t), close = std::min(1.0, t * 2.5);
    for (int side = 0; side < (pair ? 2 : 1); ++side) {
      const double dir = side ? -1 : 1, a = dir * (0.9 - 0.55 * close) + (pair ? 0 : 0.7);
      const double x0 = -std::sin(a) * 34, y0 = std::cos(a) * 34, x1 = std::sin(a) * 34, y1 = -std::cos(a) * 34;
      p.Limb(x0, y0, x1, y1, 2.6, 0.6, MAIN);
      p.Limb(x0 * 0.7, y0 * 0.7, x0 * 0.7 + std::cos(a) * 8, y0 * 0.7 + std::sin(a) * 8, 1.6, 1.6, SECOND);
      p.Limb(x0 * 0.7, y0 * 0.7, x0 * 0.7 - std::cos(a) * 8, y0 * 0.7 - std::sin(a) * 8, 1.6, 1.6, SECOND);
    }
    if (close >= 1.0) Glint(p, 0, -4, 16 * s, LIGHT);
    (void)f;
  };
}

// Rings of darkness rippling out from the creature.
Drawing Ripple(int rings) {
  return [=](Painter& p, double t, int f) {
    for (int k = 0; k < rings; ++k) {
      const double u = std::fmod(t + k / double(rings), 1.0), fade = 1 - u;
      Arc(p, 0, 8, 8 + 46 * u, 4 + 18 * u, 0, 2 * PI, 2.6 * fade + 0.4, k % 2 ? MAIN : DARK);
    }
    const double s = Swell(t);
    Glow(p, 0, -10, 7 * s + 1, DARK, MAIN);
    (void)f;
  };
}

// Everything drawn into a vortex at the feet: motes spiralling inward and a dark pit.
Drawing Implode(int seed) {
  return [=](Painter& p, double t, int f) {
    const double s = Swell(t);
    p.Ball(0, -10, 30 * s + 2, 9 * s + 1, DARK);
    for (int k = 0; k < 16; ++k) {
      const double u = std::fmod(Rand(k, 0, seed) + t, 1.0), a = k * 0.9 + u * 5;
      const double r = 40 * (1 - u) + 3;
      p.Ball(std::cos(a) * r, -10 - 24 * (1 - u) * Rand(k, 1, seed) + std::sin(a) * r * 0.3, 2.5, 2.0, k % 2 ? MAIN : SECOND);
    }
    (void)f;
  };
}

// A spiral turning before the creature's eyes.
Drawing Spiral(double turns, int arms) {
  return [=](Painter& p, double t, int f) {
    const double s = Swell(t);
    for (int arm = 0; arm < arms; ++arm) {
      double px = 0, py = -6;
      for (int k = 1; k <= 40; ++k) {
        const double u = k / 40.0, a = u * turns * 2 * PI + t * 6 + arm * 2 * PI / arms, r = 2 + 36 * u * s;
        const double x = std::cos(a) * r, y = -6 + std::sin(a) * r * 0.75;
        p.Limb(px, py, x, y, 0.6 + 2.0 * u, 0.6 + 2.0 * u, arm % 2 ? SECOND : MAIN);
        px = x;
        py = y;
      }
    }
    Glint(p, 0, -6, 7 * s + 1, LIGHT);
    (void)f;
  };
}

// A ring of crosshairs closing on the creature.
Drawing Reticle() {
  return [](Painter& p, double t, int f) {
    const double s = Swell(t), r = 44 - 22 * std::min(1.0, t * 1.8);
    Arc(p, 0, 0, r, r, 0, 2 * PI, 1.6 * s + 0.4, MAIN);
    Arc(p, 0, 0, r * 0.45, r * 0.45, 0, 2 * PI, 1.0 * s + 0.3, SECOND);
    for (int k = 0; k < 4; ++k) {
      const double a = k * PI / 2;
      p.Limb(std::cos(a) * r * 1.25, std::sin(a) * r * 1.25, std::cos(a) * r * 0.6, std::sin(a) * r * 0.6, 1.8, 0.6, MAIN);
    }
    Glint(p, 0, 0, 6 * s + 1, LIGHT);
    (void)f;
  };
}

// Light bursting out in rays.
Drawing Radiance(int rays, double reach, int seed) {
  return [=](Painter& p, double t, int f) {
    const double s = Swell(t), len = reach * std::min(1.0, t * 1.8);
    for (int k = 0; k < rays; ++k) {
      const double a = k * 2 * PI / rays + Rand(k, 0, seed) * 0.3 + t * 0.3;
      const double l = len * (0.6 + 0.4 * Rand(k, f, seed));
      p.Limb(std::cos(a) * 8, std::sin(a) * 8, std::cos(a) * l, std::sin(a) * l, 3.2 * s + 0.5, 0.3, k % 2 ? MAIN : SECOND);
    }
    Glow(p, 0, 0, 12 * s + 2, SECOND, LIGHT);
  };
}

// Flames wrapping the creature.
Drawing FlameAura(int seed) {
  return [=](Painter& p, double t, int f) {
    const double s = Swell(t);
    Transform keep = p.tf;
    p.tf.y += 40;
    FlameRow(p, 0, 70, 80 * s + 8, 7, f, seed);
    p.tf = keep;
    for (int k = 0; k < 6; ++k)
      Glint(p, (Rand(k, f, seed + 1) - 0.5) * 70, 20 - 70 * Rand(k, f + 9, seed + 1), 3 * s + 1, LIGHT);
  };
}

// Mud spreading under the feet with bubbles and reaching weeds.
Drawing Mire() {
  return [](Painter& p, double t, int f) {
    const double s = Swell(t), spread = std::min(1.0, t * 2);
    p.Ball(0, -8, 42 * spread + 4, 12 * spread + 2, DARK);
    p.Ball(-4, -10, 30 * spread + 2, 8 * spread + 1, MAIN);
    for (int k = 0; k < 5; ++k) {
      const double x = -30 + k * 15, h = 26 * s * (0.5 + 0.5 * Rand(k, f, 19));
      p.Limb(x, -8, x + std::sin(f + k) * 6, -8 - h, 2.2, 0.6, SECOND);
    }
    for (int k = 0; k < 4; ++k) p.Ball(-20 + Rand(k, f, 20) * 40, -10, 3 * s + 0.5, 2 * s + 0.5, LIGHT);
  };
}

// Streaks of wind rushing past the feet.
Drawing SpeedLines() {
  return [](Painter& p, double t, int f) {
    const double s = Swell(t);
    for (int k = 0; k < 9; ++k) {
      const double y = -6 - k * 7, x = -60 + std::fmod(t * 160 + Rand(k, 0, 31) * 120, 120), len = 18 + 22 * Rand(k, 1, 31);
      p.Limb(x, y, x + len, y, 0.4, 1.8 * s + 0.4, k % 2 ? MAIN : LIGHT);
    }
    Arc(p, 0, -8, 36, 10, 0, 2 * PI, 1.2 * s + 0.3, SECOND);
    (void)f;
  };
}

// A pane of shimmering force rising from the ground over `cells` hexes, leaning as the hexes do.
Drawing ForceWall(int cells) {
  return [=](Painter& p, double t, int f) {
    const double rise = std::min(1.0, t * 1.6), s = Swell(t), height = (60 + 42 * (cells - 1)) * rise;
    for (int k = 0; k < 5; ++k) {
      const double x = -20 + k * 10 + 11 * (cells - 1);
      p.Limb(x - 11 * (cells - 1), -4, x, -4 - height, 4.2 * s + 0.5, 2.0 * s + 0.4, k % 2 ? MAIN : SECOND);
    }
    for (int k = 0; k < 8; ++k)
      Glint(p, -22 + Rand(k, f, 33) * 44 + 11 * (cells - 1) * Rand(k, 3, 33), -4 - height * Rand(k, f + 1, 33), 4 * s + 1,
            LIGHT);
  };
}

// Sparkles whirling down into the ground where something vanishes.
Drawing Vanish(int seed) {
  return [=](Painter& p, double t, int f) {
    const double s = Swell(t);
    for (int k = 0; k < 14; ++k) {
      const double u = std::fmod(Rand(k, 0, seed) + t, 1.0), a = k * 1.1 + u * 6;
      Glint(p, std::cos(a) * 30 * (1 - u * 0.6), -60 * (1 - u) - 6, 3 * s + 1, k % 2 ? MAIN : LIGHT);
    }
    Arc(p, 0, -8, 30 * s + 2, 9 * s + 1, 0, 2 * PI, 1.6, SECOND);
    (void)f;
  };
}

// A grey fog about the creature's head.
Drawing Fog(int seed) {
  return [=](Painter& p, double t, int f) {
    const double s = Swell(t);
    const double keep = p.bias;
    for (int k = 0; k < 10; ++k) {
      const double a = k * 0.63 + t * 2, r = 24 + 6 * Rand(k, 0, seed);
      p.bias = keep - 0.1 * (k % 3);
      p.Ball(std::cos(a) * r, -20 + std::sin(a) * r * 0.35, 10 * s + 2, 7 * s + 1, k % 2 ? MAIN : SECOND);
    }
    p.bias = keep;
    (void)f;
  };
}

// A column of fire on one hex: leaping up, burning, and (when `dies`) sinking to smoke.
Drawing FlameColumn(double height, bool dies, int seed) {
  return [=](Painter& p, double t, int f) {
    const double life = dies ? 1 - t : std::min(1.0, t * 1.8);
    FlameRow(p, 4, 40, height * life + 6, 4, f, seed);
    if (dies) Puff(p, 0, -10 - height * 0.3, t, 14, seed, DARK);
    for (int k = 0; k < 4; ++k) Glint(p, (Rand(k, f, seed) - 0.5) * 40, -height * life * Rand(k, f + 5, seed), 2.5, LIGHT);
  };
}

// Shards of ice bursting from the creature.
Drawing IceBurst() {
  return [](Painter& p, double t, int f) {
    const double s = Swell(t), r = 14 + 34 * std::min(1.0, t * 1.5);
    for (int k = 0; k < 10; ++k) {
      const double a = k * PI / 5 + 0.3, l = r * (0.7 + 0.3 * Rand(k, 0, 46));
      p.Shape({{std::cos(a) * l, std::sin(a) * l},
               {std::cos(a + 0.14) * l * 0.45, std::sin(a + 0.14) * l * 0.45},
               {std::cos(a - 0.14) * l * 0.45, std::sin(a - 0.14) * l * 0.45}},
              k % 2 ? MAIN : SECOND, 0.75);
    }
    Glow(p, 0, 0, 12 * s + 2, MAIN, LIGHT);
    for (int k = 0; k < 5; ++k) Glint(p, (Rand(k, f, 47) - 0.5) * r * 2, (Rand(k, f + 1, 47) - 0.5) * r * 2, 3, LIGHT);
  };
}

// A spark sinking into the ground where a trap is laid.
Drawing SinkingSpark(bool flame) {
  return [=](Painter& p, double t, int f) {
    const double s = Swell(t), y = -44 + 40 * std::min(1.0, t * 1.4);
    Glow(p, 0, y, 6 * s + 2, MAIN, LIGHT);
    p.Limb(0, y - 4, 0, y - 30 * s, 3 * s + 0.5, 0.3, SECOND);
    if (t > 0.7) {
      Arc(p, 0, -4, 10 + 40 * (t - 0.7), 4 + 12 * (t - 0.7), 0, 2 * PI, 1.6, flame ? SECOND : MAIN);
      if (flame) FlameRow(p, -2, 24, 16 * s, 3, f, 47);
    }
  };
}

// Chips of stone flying in and closing into a skin.
Drawing StoneSkin() {
  return [](Painter& p, double t, int f) {
    const double close = std::min(1.0, t * 1.6), s = Swell(t);
    for (int k = 0; k < 16; ++k) {
      const double a = Rand(k, 0, 54) * 2 * PI, r0 = 24 + 8 * Rand(k, 1, 54), r = r0 * (1 - close) + 18 + 10 * Rand(k, 2, 54);
      const double x = std::cos(a) * r * 0.8, y = std::sin(a) * r;
      p.Shape({{x - 4, y - 2}, {x, y - 5}, {x + 4, y - 1}, {x + 2, y + 4}, {x - 3, y + 3}}, k % 3 ? MAIN : SECOND, 0.55);
    }
    if (close >= 1.0) Arc(p, 0, 0, 30, 36, 0, 2 * PI, 1.6 * s, DARK);
    (void)f;
  };
}

// Sand turning round a hole in the ground; `opening` pours it in, else it fills up again.
Drawing SandSwirl(bool opening) {
  return [=](Painter& p, double t, int f) {
    const double depth = opening ? std::min(1.0, t * 1.4) : 1 - t;
    p.Ball(0, 0, 20, 10, MAIN);
    p.Ball(0, 1, 15 * depth + 1, 7 * depth + 1, DARK);
    for (int k = 0; k < 12; ++k) {
      const double a = k * PI / 6 + t * 4, r = 8 + 12 * std::fmod(Rand(k, 0, 55) + t, 1.0);
      p.Ball(std::cos(a) * r, std::sin(a) * r * 0.45, 2, 1.2, SECOND);
    }
    if (!opening) Puff(p, 0, -4, t, 10, 58, LIGHT);
    (void)f;
  };
}

// A pane of force cracking and falling apart in shards.
Drawing WallBreak(int cells) {
  return [=](Painter& p, double t, int f) {
    const double fall = t * t;
    for (int k = 0; k < 8 + 4 * cells; ++k) {
      const double x0 = -16 + 32 * Rand(k, 0, 60) + 22 * (cells - 1) * Rand(k, 3, 60);
      const double y0 = -10 - (50 + 42 * (cells - 1)) * Rand(k, 1, 60);
      const double x = x0 + (x0 - 11 * (cells - 1)) * 0.4 * t, y = std::min(-2.0, y0 + 90 * fall);
      p.Shape({{x - 5, y}, {x, y - 8}, {x + 5, y - 2}}, k % 2 ? MAIN : SECOND, 0.8 - 0.4 * t);
    }
    (void)f;
  };
}

// A star of raw force bursting on the creature.
Drawing StarBurst() {
  return [](Painter& p, double t, int f) {
    const double s = Swell(t), r = 10 + 36 * std::min(1.0, t * 1.6);
    for (int k = 0; k < 8; ++k) {
      const double a = k * PI / 4 + (k % 2 ? 0.2 : 0), l = r * (k % 2 ? 0.6 : 1.0);
      p.Limb(0, 0, std::cos(a) * l, std::sin(a) * l, 3.4 * s + 0.5, 0.3, k % 2 ? SECOND : MAIN);
    }
    Arc(p, 0, 0, r * 0.8, r * 0.8, 0, 2 * PI, 1.4 * (1 - t) + 0.3, LIGHT);
    Glow(p, 0, 0, 9 * s + 1, MAIN, LIGHT);
    (void)f;
  };
}

// Motes of spell power flying in to the middle (gathering) or out from it (drawn away).
Drawing Motes(bool inward, int seed) {
  return [=](Painter& p, double t, int f) {
    const double s = Swell(t);
    for (int k = 0; k < 18; ++k) {
      const double u = std::fmod(Rand(k, 0, seed) + t, 1.0), d = inward ? 1 - u : u;
      const double a = Rand(k, 1, seed) * 2 * PI, r = 6 + 44 * d;
      Glint(p, std::cos(a) * r, std::sin(a) * r * 0.8, 2 + 3 * (1 - d), k % 2 ? MAIN : LIGHT);
    }
    Glow(p, 0, 0, (inward ? 4 + 8 * t : 12 - 8 * t) * s + 1, SECOND, LIGHT);
    (void)f;
  };
}

// A spell glancing off: a bright arc and splinters of light flying away.
Drawing Deflect() {
  return [](Painter& p, double t, int f) {
    const double s = Swell(t);
    Arc(p, 0, 0, 14 + 10 * t, 30 + 6 * t, -1.1, 1.1, 3 * s + 0.5, MAIN);
    Arc(p, 2, 0, 12 + 10 * t, 26 + 6 * t, -0.9, 0.9, 1.2 * s + 0.3, LIGHT);
    for (int k = 0; k < 6; ++k) {
      const double a = -0.9 + k * 0.36, r = 16 + 20 * t;
      p.Limb(std::cos(a) * r, std::sin(a) * r, std::cos(a) * (r + 8), std::sin(a) * (r + 8), 1.4 * (1 - t) + 0.3, 0.3,
             SECOND);
    }
    (void)f;
  };
}

// A pillar of light falling on the creature, with motes climbing it from the ground at `base`.
Drawing Pillar(double width, double base, int seed) {
  return [=](Painter& p, double t, int f) {
    const double s = Swell(t);
    const double keep = p.bias;
    p.bias = keep + 0.2;
    for (int k = 0; k < 5; ++k) {
      const double x = -width / 2 + width * k / 4.0;
      p.Limb(x, base, x * 0.7, base - 144, (3 + 2 * (k % 2)) * s + 0.4, 0.6, k % 2 ? SECOND : MAIN);
    }
    p.bias = keep;
    Arc(p, 0, base, width * 0.8, width * 0.25, 0, 2 * PI, 2 * s + 0.4, LIGHT);
    for (int k = 0; k < 10; ++k)
      Glint(p, (Rand(k, 0, seed) - 0.5) * width, base - 140 * std::fmod(Rand(k, 1, seed) + t, 1.0), 3 * s + 1, LIGHT);
    (void)f;
  };
}

// ---- The whole field ----

// Fire raining over the field, bursting where it lands.
Drawing FieldFire() {
  return [](Painter& p, double t, int f) {
    for (int k = 0; k < 40; ++k) {
      const double start = Rand(k, 0, 12) * 0.6, u = std::clamp((t - start) / 0.4, 0.0, 1.0);
      const double x = 70 + Rand(k, 1, 12) * 660, ground = 140 + Rand(k, 2, 12) * 390;
      if (u <= 0) continue;
      if (u < 1) {
        const double y = ground - 260 * (1 - u);
        Glow(p, x + 60 * (1 - u), y, 6, MAIN, LIGHT);
        p.Limb(x + 60 * (1 - u), y, x + 60 * (1 - u) + 18, y - 40, 4, 0.5, SECOND);
      } else {
        Transform keep = p.tf;
        p.tf.x += x;
        p.tf.y += ground;
        FlameRow(p, 0, 30, 34 * (1.2 - std::min(1.0, (t - start - 0.4) * 2)), 3, f + k, 13);
        p.tf = keep;
      }
    }
  };
}

// A storm over the field: wind-torn streaks and lightning striking here and there.
Drawing FieldStorm() {
  return [](Painter& p, double t, int f) {
    for (int k = 0; k < 30; ++k) {
      const double y = 100 + Rand(k, 0, 13) * 430, x = std::fmod(Rand(k, 1, 13) * 800 + t * 600, 800);
      p.Limb(x, y, x + 60, y + 8, 0.4, 1.8, k % 2 ? MAIN : SECOND);
    }
    if (f % 2 == 0) {
      const double x = 120 + Rand(f, 2, 13) * 560;
      Jag(p, x, 0, x + (Rand(f, 3, 13) - 0.5) * 80, 200 + Rand(f, 4, 13) * 300, 9, f + 13, 2.0, 40);
    }
  };
}

Colour C(int r, int g, int b) { return Colour{static_cast<double>(r), static_cast<double>(g), static_cast<double>(b)}; }

std::vector<SpellEffect> SpellEffects() {
  const Colour white = C(255, 255, 245), black = C(25, 20, 30);
  const Look gold{C(255, 200, 70), C(255, 240, 170), C(140, 90, 20), white};
  const Look holy{C(255, 240, 190), C(255, 220, 120), C(160, 120, 40), white};
  const Look frost{C(150, 210, 255), C(220, 240, 255), C(40, 80, 150), white};
  const Look fire{C(255, 110, 30), C(255, 200, 70), C(110, 30, 10), C(255, 250, 200)};
  const Look air{C(190, 225, 255), C(150, 190, 235), C(70, 100, 140), white};
  const Look water{C(70, 130, 230), C(130, 190, 255), C(20, 40, 110), white};
  const Look earth{C(160, 120, 70), C(110, 160, 70), C(60, 45, 30), C(230, 220, 170)};
  const Look arcane{C(160, 110, 240), C(210, 180, 255), C(50, 30, 90), white};
  const Look shadow{C(90, 60, 120), C(140, 90, 170), black, C(200, 170, 230)};
  const Look blood{C(200, 40, 40), C(255, 110, 80), C(70, 0, 10), C(255, 220, 200)};
  const Look steel{C(150, 170, 200), C(200, 215, 235), C(50, 60, 80), white};
  const Look life{C(90, 210, 150), C(170, 255, 200), C(20, 80, 50), white};
  const Look grave{C(140, 170, 130), C(90, 110, 90), C(30, 40, 30), C(220, 240, 210)};
  const Look stone{C(140, 132, 120), C(176, 168, 150), C(60, 56, 52), C(230, 225, 210)};
  const Look sand{C(210, 180, 120), C(170, 140, 90), C(90, 65, 35), C(245, 230, 190)};
  const Look mud{C(100, 80, 50), C(90, 140, 60), C(45, 35, 20), C(200, 200, 150)};
  const Look smoke{C(150, 150, 155), C(190, 190, 195), C(70, 70, 75), white};
  const Look mana{C(80, 140, 255), C(140, 200, 255), C(20, 30, 100), white};
  const Look embers{C(255, 110, 30), C(255, 200, 70), C(80, 76, 72), C(255, 250, 200)};
  const Look glass{C(170, 200, 240), C(230, 240, 255), C(60, 70, 110), white};
  return {
      {0, 12, 110, 170, holy, Pillar(60, -6, 0)},
      {2, 10, 110, 110, air, Whirl(40, 40, 7, 1.2)},
      {3, 10, 110, 110, glass, Mirror()},
      {4, 10, 100, 110, grave, RisingMist(4)},
      {5, 10, 110, 110, arcane, Dome(44, 44, 3)},
      {7, 8, 100, 100, steel, Blades(true)},
      {8, 10, 120, 90, shadow, Ripple(3)},
      {10, 10, 110, 90, Look{C(110, 120, 60), C(150, 130, 80), C(30, 30, 15), C(220, 220, 170)}, Implode(10)},
      {12, 10, 800, 556, fire, FieldFire()},
      {13, 8, 800, 556, Look{C(170, 200, 255), C(210, 225, 245), C(50, 60, 110), white}, FieldStorm()},
      {14, 10, 110, 110, steel, Radiance(9, 48, 14)},
      {17, 10, 100, 120, blood, FlameAura(17)},
      {19, 10, 110, 70, mud, Mire()},
      {21, 12, 100, 100, Look{C(220, 90, 220), C(150, 80, 255), C(60, 10, 70), white}, Spiral(2.5, 2)},
      {22, 10, 100, 100, air, WardRing(6)},
      {23, 10, 100, 100, water, WardRing(6)},
      {24, 10, 100, 100, fire, WardRing(6)},
      {25, 10, 110, 110, Look{C(230, 60, 50), C(255, 200, 90), C(90, 20, 10), white}, Reticle()},
      {26, 10, 100, 100, earth, WardRing(6)},
      {27, 10, 110, 110, steel, Dome(42, 46, 2)},
      {28, 8, 100, 100, gold, Blades(false)},
      {29, 10, 120, 120, holy, Radiance(12, 55, 29)},
      {31, 8, 120, 80, air, SpeedLines()},
      {32, 10, 90, 150, arcane, ForceWall(2)},
      {33, 10, 110, 200, arcane, ForceWall(3)},
      {34, 10, 100, 100, arcane, Vanish(34)},
      {35, 10, 100, 100, blood, Spiral(1.5, 3)},
      {36, 10, 100, 120, gold, RisingSparkles(16, 60, 36, false)},
      {39, 10, 100, 120, life, RisingSparkles(14, 56, 39, true)},
      {40, 10, 100, 110, shadow, FallingGloom(40, false)},
      {42, 10, 100, 100, smoke, Fog(42)},
      {43, 10, 60, 110, fire, FlameColumn(70, false, 43)},
      {44, 10, 60, 140, fire, FlameColumn(100, false, 44)},
      {46, 8, 110, 110, frost, IceBurst()},
      {47, 8, 60, 90, fire, SinkingSpark(true)},
      {48, 10, 100, 110, Look{C(120, 60, 60), C(90, 110, 60), C(40, 10, 10), C(220, 200, 180)}, FallingGloom(48, true)},
      {50, 12, 110, 170, gold, Pillar(54, 70, 50)},
      {51, 10, 100, 120, fire, FlameAura(51)},
      {52, 10, 120, 120, blood, Radiance(10, 52, 52)},
      {54, 10, 100, 110, stone, StoneSkin()},
      {55, 10, 60, 80, sand, SandSwirl(true)},
      {58, 10, 60, 80, sand, SandSwirl(false)},
      {59, 8, 60, 80, smoke, SinkingSpark(false)},
      {60, 10, 90, 150, arcane, WallBreak(2)},
      {61, 10, 110, 200, arcane, WallBreak(3)},
      {62, 10, 60, 110, embers, FlameColumn(70, true, 62)},
      {63, 10, 60, 140, embers, FlameColumn(100, true, 63)},
      {64, 8, 110, 110, Look{C(120, 160, 255), C(200, 220, 255), C(30, 40, 120), white}, StarBurst()},
      {65, 10, 60, 120, fire, FlameColumn(80, false, 65)},
      {66, 10, 60, 120, embers, FlameColumn(80, true, 66)},
      {75, 10, 110, 110, mana, Motes(true, 75)},
      {76, 10, 110, 110, mana, Motes(false, 76)},
      {78, 8, 90, 90, Look{C(210, 230, 255), C(255, 255, 255), C(80, 100, 140), white}, Deflect()},
      {81, 8, 90, 80, smoke, [](Painter& p, double t, int) { Puff(p, 0, -20, t, 24, 81, MAIN); }},
  };
}

void AddSpellEffect(DataSet& data, const SpellEffect& e) {
  const CombatEffectAnimation* entry = GetCombatEffectAnimation(e.entry);
  if (!entry) return;
  const int placement = entry->placement & EFFECT_PLACEMENT_MASK;
  Inks inks({e.look.main, e.look.second, e.look.dark, e.look.light}, 40);
  std::vector<FramePicture> frames;
  for (int f = 0; f < e.frames; ++f) {
    FramePicture pic(e.width, e.height);
    Painter p(pic, inks);
    switch (placement) {
      case EFFECT_AT_FEET: p.tf = {e.width / 2.0, e.height - 14.0, 1, 1, 0}; break;
      case EFFECT_ABOVE: p.tf = {e.width / 2.0, e.height - 2.0, 1, 1, 0}; break;
      case 4: p.tf = {22.0, e.height - 26.0, 1, 1, 0}; break;  // at a hex's left edge: its middle
      case 0xF: p.tf = {0, 0, 1, 1, 0}; break;                 // the whole field
      default: p.tf = {e.width / 2.0, e.height / 2.0, 1, 1, 0}; break;
    }
    e.draw(p, (f + 1.0) / e.frames, f);
    p.Finish(false, false);
    frames.push_back(pic);
  }
  AddPlainSprite(data, entry->sprite, inks.Palette(), frames);
}

// ---- The obstacles spells lay ----

constexpr int COLUMNS = 17;
constexpr int HEX_RISE = 16;  // from a hex's reference point up to its middle
constexpr int OBSTACLE_FRAMES = 4;

// The middles of an obstacle's cells in its picture, counted from an anchor in an even row.
std::vector<Point> CellMiddles(const std::vector<int>& offsets) {
  const int anchor = 6 * COLUMNS + 6;
  auto point = [](int hex) {
    const int row = hex / COLUMNS, column = hex % COLUMNS;
    return Point{44.0 * column + 58 - 22 * (row % 2), 42.0 * row + 128};
  };
  const Point origin = point(anchor);
  std::vector<Point> cells;
  for (int offset : offsets) {
    const Point p = point(ObstacleCellHex(anchor, offset));
    cells.push_back({OBSTACLE_ORIGIN_X + p.first - origin.first, OBSTACLE_ORIGIN_Y + p.second - origin.second - HEX_RISE});
  }
  return cells;
}

using CellDrawing = std::function<void(Painter&, Point cell, int index, int frame)>;

void AddSpellObstacle(DataSet& data, const ObstacleKind& kind, const Look& look, const CellDrawing& draw) {
  Inks inks({look.main, look.second, look.dark, look.light}, 40);
  std::vector<Point> cells = CellMiddles({kind.offsets.begin(), kind.offsets.begin() + kind.cellCount});
  // Back rows first, so that the nearer cells cover them.
  std::sort(cells.begin(), cells.end(), [](Point a, Point b) { return a.second < b.second; });
  std::vector<FramePicture> frames;
  for (int f = 0; f < OBSTACLE_FRAMES; ++f) {
    FramePicture pic(OBSTACLE_FRAME_WIDTH, OBSTACLE_FRAME_HEIGHT);
    Painter p(pic, inks);
    for (size_t i = 0; i < cells.size(); ++i) draw(p, cells[i], static_cast<int>(i), f);
    p.Finish(false, false);
    frames.push_back(pic);
  }
  AddPlainSprite(data, kind.sprite, inks.Palette(), frames);
}

// A pool of sinking sand turning slowly.
void Quicksand(Painter& p, Point c, int, int f) {
  auto [x, y] = c;
  p.Ball(x, y + 2, 24, 13, DARK);
  p.Ball(x, y + 1, 22, 11, MAIN);
  p.Ball(x, y + 2, 8, 4, DARK);
  for (int k = 0; k < 3; ++k) {
    const double a = k * 2 * PI / 3 + f * PI / 6;
    Arc(p, x, y + 2, 14, 6.5, a, a + 1.6, 1.1, SECOND);
  }
  for (int k = 0; k < 5; ++k) p.Ball(x - 14 + 7 * k, y - 4 + 8 * Rand(k, f, 10), 1.4, 0.9, LIGHT);
}

// A pane of humming force over one cell: bars of light between a glowing foot and crest.
void ForceFieldCell(Painter& p, Point c, int index, int f) {
  auto [x, y] = c;
  const double height = 74;
  p.Ball(x, y + 4, 20, 6, DARK);
  for (int k = 0; k < 5; ++k) {
    const double bx = x - 16 + 8 * k, sway = std::sin(f * PI / 2 + k + index) * 2;
    p.Limb(bx, y + 4, bx + sway, y + 4 - height, 3.2, 2.2, k % 2 ? MAIN : SECOND);
  }
  Arc(p, x, y + 4 - height, 18, 5, PI, 2 * PI, 2.2, LIGHT);
  Arc(p, x, y + 4, 18, 5, 0, PI, 2.0, SECOND);
  for (int k = 0; k < 3; ++k) Glint(p, x - 14 + 28 * Rand(k, f + 4 * index, 15), y - height * Rand(k, f + 1, 15), 3.5, LIGHT);
}

// One hex of a wall of fire, its flames leaping in turn.
void FireWallCell(Painter& p, Point c, int, int f) {
  auto [x, y] = c;
  p.Ball(x, y + 6, 20, 6, DARK);
  Transform keep = p.tf;
  p.tf.x += x;
  p.tf.y += y + 8;
  FlameRow(p, 0, 40, 62, 4, f, 61);
  p.tf = keep;
}

// ---- The flights of the bolt and the lance ----

constexpr int FLIGHT_FRAMES = 4;
constexpr int FLIGHT_SIZE = 64;

// Picture k of a set: the head in the middle, its trail behind it along the flight. A trail
// straight down (rising) or up (falling), or lying level on both sides, reads the same in
// either direction, as the flight shows it unmirrored.
void AddFlightSet(DataSet& data, const char* const* names, const Look& look, bool lance) {
  Inks inks({look.main, look.second, look.dark, look.light}, 40);
  for (int k = 0; k < SPELL_PROJECTILE_PICTURES; ++k) {
    const double angle = SPELL_PROJECTILE_ANGLES[k] * PI / 180;
    const double up = std::sin(angle), level = std::cos(angle);
    std::vector<FramePicture> frames;
    for (int f = 0; f < FLIGHT_FRAMES; ++f) {
      FramePicture pic(FLIGHT_SIZE, FLIGHT_SIZE);
      Painter p(pic, inks);
      p.tf = {FLIGHT_SIZE / 2.0, FLIGHT_SIZE / 2.0, 1, 1, 0};
      // The trail: behind the head vertically, and to both sides when the flight is level.
      const double tx = 20 * level, ty = 22 * up;
      p.Limb(0, 0, 0, ty, lance ? 4 : 5, 0.5, SECOND);
      p.Limb(0, 0, tx, ty * 0.3, level * 4 + 0.3, 0.4, SECOND);
      p.Limb(0, 0, -tx, ty * 0.3, level * 4 + 0.3, 0.4, SECOND);
      if (lance) {
        // A lance of ice: a long crystal along the flight, glittering.
        // Level it lies along the flight; rising or falling it stands upright, its point ahead.
        const bool flat = std::abs(up) < 0.1;
        const double hx = flat ? 12.0 : 0.0, hy = flat ? 0.0 : (up > 0 ? -14.0 : 14.0);
        const double wx = hy != 0 ? 3.5 : 0.0, wy = hx != 0 ? 3.5 : 0.0;
        p.Shape({{hx, hy}, {wx, wy}, {-hx * 0.5, -hy * 0.5}, {-wx, -wy}}, MAIN, 0.75);
        p.Shape({{-hx * 0.5, -hy * 0.5}, {wx * 0.6, wy * 0.6}, {hx * 0.3, hy * 0.3}, {-wx * 0.6, -wy * 0.6}}, SECOND, 0.9);
        Glow(p, 0, 0, 5, MAIN, LIGHT);
      } else {
        Glow(p, 0, 0, 7 + (f % 2), MAIN, LIGHT);
      }
      for (int g = 0; g < 3; ++g)
        Glint(p, (Rand(g, f, lance ? 16 : 15) - 0.5) * 30, (Rand(g, f + 7, lance ? 16 : 15) - 0.5) * 30, 3, LIGHT);
      p.Finish(false, false);
      frames.push_back(pic);
    }
    AddPlainSprite(data, names[k], inks.Palette(), frames);
  }
}

}  // namespace

}  // namespace datagen::combatart

void AddSpellEffectArt(DataSet& data) {
  using namespace datagen::combatart;
  for (const SpellEffect& e : SpellEffects()) AddSpellEffect(data, e);
  const Colour white = C(255, 255, 245);
  AddSpellObstacle(data, QUICKSAND_KIND, {C(200, 170, 110), C(230, 205, 150), C(90, 66, 36), C(250, 236, 200)},
                   Quicksand);
  const Look force{C(150, 120, 240), C(190, 170, 255), C(50, 30, 100), white};
  for (const ObstacleKind& kind : FORCE_FIELD_KINDS) AddSpellObstacle(data, kind, force, ForceFieldCell);
  AddSpellObstacle(data, FIRE_WALL_KIND, {C(255, 110, 30), C(255, 200, 70), C(90, 30, 10), C(255, 250, 200)},
                   FireWallCell);
  AddFlightSet(data, ARCANE_BOLT_PICTURES, {C(120, 160, 255), C(190, 210, 255), C(30, 40, 120), white}, false);
  AddFlightSet(data, FROST_LANCE_PICTURES, {C(160, 215, 255), C(220, 240, 255), C(40, 80, 150), white}, true);
}

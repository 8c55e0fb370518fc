// What flies and flashes over the battlefield: the shooters' missiles, each with 12 frames
// turned from straight up (frame 0) through level (between frames 5 and 6) to straight down
// (frame 11), drawn pointing right and centred in the frame; and the effect animations the
// battle plays on stacks (luck, morale, the creatures' abilities and the spells those cast),
// each placed as its entry of the effect table says: at the feet, centred, above, or over the
// whole field.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CombatArtKit.h"

namespace datagen::combatart {

namespace {

// ---- Missiles ----

constexpr int MISSILE_FRAMES = 12;
// The origin sits 24 pixels from each edge, so a shape that stays within 24 of it fits at any
// angle. The far fletch corner of SMBalx.def, (-22, 5), is about 22.6 away, which leaves little
// room for anything longer.
constexpr int MISSILE_SIZE = 48;

// The order must match the colour list AddMissile hands to Inks, because a material is an index
// into that list.
enum MissileMaterial { SHAFT, HEAD, FLETCH, GLOW };

// Draws a missile pointing right with its middle at the origin; `frame` turns spinning ones.
using MissileDraw = std::function<void(Painter&, int frame)>;

// Proportions hang on length and shaftR, with the middle near the origin. For length 30 the shaft
// runs from -16.5 to 9 and the head from 8.4 to 15, so the head overlaps the shaft slightly and no
// gap opens between them.
void Arrow(Painter& p, double length, double shaftR) {
  p.Limb(-length * 0.55, 0, length * 0.3, 0, shaftR, shaftR, SHAFT);
  p.Shape({{length * 0.28, -shaftR * 2.6}, {length * 0.5, 0}, {length * 0.28, shaftR * 2.6}}, HEAD, 0.65);
  p.Shape({{-length * 0.55, 0}, {-length * 0.4, 0}, {-length * 0.5, -shaftR * 3.5}, {-length * 0.62, -shaftR * 3.5}}, FLETCH, 0.55);
  p.Shape({{-length * 0.55, 0}, {-length * 0.4, 0}, {-length * 0.5, shaftR * 3.5}, {-length * 0.62, shaftR * 3.5}}, FLETCH, 0.4);
}

// Draws a glowing ball with a tail to its left, for a missile flying right. The trail goes from
// the farthest ball to the nearest so the larger, nearer ones lie on top. With r 5 and tail 14,
// the last ball sits at x -14 with a horizontal radius of 1.6, and the nearest at -3.5 with 4.15.
void Orb(Painter& p, double r, double tail, int core) {
  double keep = p.bias;
  for (int k = 4; k >= 1; --k) {  // the trail, fading behind
    p.bias = keep - 0.1 * k;
    p.Ball(-tail * k / 4.0, 0, r * (1 - 0.17 * k), r * (1 - 0.2 * k), FLETCH);
  }
  // Each bias is set from the saved value, not added to the last one, so the steps don't pile up.
  // The small off-centre highlight must come after the core or it would be covered.
  p.bias = keep + 0.15;
  p.Ball(0, 0, r, r, core);
  p.bias = keep + 0.45;
  p.Ball(r * 0.15, -r * 0.1, r * 0.45, r * 0.45, GLOW);
  p.bias = keep;
}

// The four colours are slots rather than fixed parts: a draw function decides what each one
// paints. Orb, for example, uses fletch for its trail and glow for its highlight.
struct MissileDef {
  const char* name;
  Colour shaft, head, fletch, glow;
  MissileDraw draw;
};

// The frame passed to draw is the same index that sets the flight direction, so a spin or flicker
// step is tied to the angle of the shot. Missiles that look alike at any moment ignore it.
std::vector<MissileDef> Missiles() {
  return {
      {"plcbowx.def", {140, 100, 60}, {180, 185, 195}, {200, 50, 40}, {255, 255, 255}, [](Painter& p, int) { Arrow(p, 30, 0.8); }},
      {"cprzeax.def", {255, 220, 120}, {255, 240, 170}, {255, 200, 80}, {255, 255, 240},
       [](Painter& p, int) { Orb(p, 5, 14, HEAD); }},
      {"pelfx.def", {160, 140, 80}, {200, 230, 210}, {70, 170, 70}, {210, 255, 210}, [](Painter& p, int) {
         Arrow(p, 32, 0.75);
         double keep = p.bias;
         p.bias = keep + 0.3;
         p.Limb(-22, 0, -10, 0, 0.3, 1.2, GLOW);
         p.bias = keep;
       }},
      {"cprgre.def", {90, 90, 100}, {150, 150, 165}, {120, 220, 240}, {240, 250, 255}, [](Painter& p, int f) {
         p.Ball(0, 0, 4.5, 4.5, HEAD);
         for (int k = 0; k < 3; ++k) {
           // The three spokes stand 2.1 radians apart, about a third of a turn, and the whole set
           // advances 0.9 radians per frame.
           double a = f * 0.9 + k * 2.1;
           p.Limb(std::cos(a) * 5, std::sin(a) * 5, std::cos(a) * 9, std::sin(a) * 9, 0.8, 0.3, FLETCH);
         }
       }},
      {"pmagex.def", {90, 120, 255}, {160, 190, 255}, {80, 110, 230}, {240, 245, 255}, [](Painter& p, int f) {
         Orb(p, 4.5, 16, HEAD);
         for (int k = 0; k < 4; ++k) {
           double a = f * 0.5 + k * PI / 2;
           p.Limb(0, 0, std::cos(a) * 8, std::sin(a) * 8, 1.0, 0.2, GLOW);
         }
       }},
      {"cprgtix.def", {150, 200, 255}, {210, 235, 255}, {90, 140, 255}, {255, 255, 255}, [](Painter& p, int f) {
         // y carries the end of one segment into the start of the next, which keeps the zigzag
         // joined. The parity of k + f swaps the peaks between frames: frame 0 goes 0, -4, 4, -4,
         // 4, -4 and frame 1 mirrors it.
         double y = 0;
         for (int k = 0; k < 5; ++k) {
           double x0 = -18 + k * 8, y1 = ((k + f) % 2 ? 4.0 : -4.0);
           p.Limb(x0, y, x0 + 8, y1, 1.6, 1.6, FLETCH);
           p.Limb(x0, y, x0 + 8, y1, 0.7, 0.7, GLOW);
           y = y1;
         }
       }},
      {"cprgogx.def", {255, 120, 30}, {255, 190, 60}, {220, 60, 20}, {255, 250, 200}, [](Painter& p, int f) {
         double keep = p.bias;
         for (int k = 0; k < 5; ++k) {
           p.bias = keep + 0.1 - 0.08 * k;
           // The remainder less 1 gives -1, 0 or 1, so the puffs shift sideways by up to 1.5
           // pixels and change places from frame to frame, while shrinking from 5.5 to 1.9 along
           // the tail.
           p.Ball(-4 - k * 3.5, ((k + f) % 3 - 1) * 1.5, 5.5 - k * 0.9, 4.5 - k * 0.7, FLETCH);
         }
         p.bias = keep;
         Orb(p, 5.5, 4, HEAD);
       }},
      {"PLICH.def", {50, 70, 50}, {110, 200, 110}, {40, 90, 50}, {210, 255, 200}, [](Painter& p, int) {
         Orb(p, 6, 14, HEAD);
         double keep = p.bias;
         // The two spots are drawn after Orb, with a much lower bias, so that they stand out dark
         // on the bright core.
         p.bias = keep - 0.6;
         p.Ball(1.5, -1.5, 1.3, 1.3, SHAFT);
         p.Ball(1.5, 1.8, 1.3, 1.3, SHAFT);
         p.bias = keep;
       }},
      {"pmedusx.def", {60, 50, 45}, {170, 175, 160}, {120, 60, 150}, {220, 255, 220}, [](Painter& p, int) { Arrow(p, 28, 0.85); }},
      {"porchx.def", {120, 80, 45}, {190, 195, 205}, {110, 70, 40}, {255, 255, 255}, [](Painter& p, int f) {
         Transform keep = p.tf;
         // Added to the flight angle already in the transform, not put in its place. At 60 degrees
         // a frame the spin repeats every six frames. The handle runs from -9 to 9, so it turns
         // about its own middle.
         p.tf.angle += f * PI / 3;  // an axe turns over in flight
         p.Limb(-9, 0, 9, 0, 1.1, 1.1, SHAFT);
         p.Shape({{3, 0}, {2, -8}, {10, -9}, {9, 0}}, HEAD, 0.6);
         p.tf = keep;
       }},
      {"PCYCLBX.def", {120, 110, 100}, {150, 140, 125}, {100, 92, 85}, {200, 195, 185}, [](Painter& p, int f) {
         p.Ball(0, 0, 9, 8, HEAD, f * 0.7);
         double keep = p.bias;
         p.bias = keep - 0.3;
         // The remainders move the two spots by a pixel or two between frames, so the ball seems
         // to roll.
         p.Ball(-3 + (f % 3), 2, 2, 1.5, SHAFT);
         p.Ball(3, -3 + (f % 2), 1.5, 1.2, SHAFT);
         p.bias = keep;
       }},
      {"pplizax.def", {110, 170, 60}, {160, 220, 90}, {90, 150, 50}, {230, 255, 200}, [](Painter& p, int) {
         Orb(p, 3.5, 10, HEAD);
         p.Ball(-13, 2, 1.4, 1.4, FLETCH);
         p.Ball(-17, -1, 1.0, 1.0, FLETCH);
       }},
      {"SMCatx.def", {100, 95, 90}, {140, 132, 120}, {90, 85, 80}, {190, 185, 175}, [](Painter& p, int f) {
         p.Ball(0, 0, 11, 10, HEAD, f * 0.5);
         double keep = p.bias;
         p.bias = keep - 0.3;
         p.Ball(-4, 3, 2.5, 2, SHAFT);
         p.Ball(4, -4, 2, 1.6, SHAFT);
         p.bias = keep;
       }},
      {"SMBalx.def", {130, 90, 55}, {170, 178, 192}, {150, 110, 70}, {255, 255, 255}, [](Painter& p, int) {
         p.Limb(-20, 0, 12, 0, 1.6, 1.6, SHAFT);
         p.Shape({{11, -4}, {22, 0}, {11, 4}}, HEAD, 0.6);
         p.Shape({{-20, 0}, {-12, 0}, {-16, -5}, {-22, -5}}, FLETCH, 0.5);
         p.Shape({{-20, 0}, {-12, 0}, {-16, 5}, {-22, 5}}, FLETCH, 0.35);
       }},
  };
}

// Builds one sprite from a table row. The frames share a single Inks, hence a single palette, and
// differ only in the transform and the frame number given to draw.
void AddMissile(DataSet& data, const MissileDef& m) {
  Inks inks({m.shaft, m.head, m.fletch, m.glow}, 24);
  std::vector<FramePicture> frames;
  for (int f = 0; f < MISSILE_FRAMES; ++f) {
    // The 12 frames span 180 degrees in 11 steps of about 16.4. Frame 0 gives 90, frame 5 about
    // 8.2, frame 6 about -8.2 and frame 11 gives -90, so no frame is exactly level.
    double degrees = 90 - f * 180.0 / (MISSILE_FRAMES - 1);
    FramePicture pic(MISSILE_SIZE, MISSILE_SIZE);
    Painter p(pic, inks);
    // The angle is negated because y grows downwards in the picture: a missile pointing up needs a
    // turn of minus a quarter circle.
    p.tf = {MISSILE_SIZE / 2.0, MISSILE_SIZE / 2.0, 1, 1, -degrees * PI / 180};
    m.draw(p, f);
    p.Finish(true, false);
    frames.push_back(pic);
  }
  AddPlainSprite(data, m.name, inks.Palette(), frames);
}

// ---- Effect animations ----

// Placement of an effect frame on its stack: at the feet (the frame's bottom middle on the
// stack's feet), centred on the creature, above it, or over the whole field.
enum Place { FEET, CENTRE, ABOVE, FIELD };

// As with the missiles, the order must match the colour list, here the one AddEffect hands to
// Inks.
enum EffectMaterial { E_MAIN, E_SECOND, E_DARK, E_LIGHT };

// One row per animation. Rows are filled by position, so reordering the members means reordering
// the values in Effects(). The draw functions get f from 0 to n - 1, and most turn it into t = (f
// + 1) / n, which starts above zero and reaches exactly 1 in the last frame.
struct EffectDef {
  int entry;  // in the effect table
  const char* name;
  Place place;
  int frames, width, height;
  Colour main, second, dark, light;
  // Draws frame f of n; the origin is the frame's bottom middle (FEET) or its centre.
  std::function<void(Painter&, int f, int n)> draw;
};

// Callers treat the result as a fraction from 0 to 1 and count on equal arguments giving equal
// values. Leaving the frame out of the arguments keeps a particle on one path through the
// animation; putting it in makes the shape jump from frame to frame.
double Rand(int a, int b, int seed) { return Noise(a, b, seed); }

// Sparks rising and spreading from the origin.
void Sparks(Painter& p, int f, int n, int count, double spread, double rise, int seed, int material) {
  // Progress drives both the spread and the lift. With a rise of 50, sparks in the last frame have
  // been lifted between 25 and 75 pixels, since the random part scales the rise by 0.5 to 1.5.
  double t = (f + 1.0) / n;
  for (int k = 0; k < count; ++k) {
    double a = Rand(k, 0, seed) * 2 * PI, r = spread * (0.3 + 0.7 * Rand(k, 1, seed)) * t;
    double x = std::cos(a) * r, y = std::sin(a) * r * 0.5 - rise * t * (0.5 + Rand(k, 2, seed));
    double s = 2.2 * (1 - 0.7 * t) + Rand(k, 3, seed);
    double keep = p.bias;
    p.bias = keep + 0.3;
    // Two thin diamonds, one lying and one standing, cross to make a four-pointed star.
    p.Shape({{x - s, y}, {x, y - s * 0.35}, {x + s, y}, {x, y + s * 0.35}}, material, 0.7);
    p.Shape({{x, y - s}, {x + s * 0.35, y}, {x, y + s}, {x - s * 0.35, y}}, material, 0.8);
    p.bias = keep;
  }
}

// Draws a jagged line from the first point to the second, each piece as a wide stroke with a
// narrow light one on top. The same seed gives the same jags, so callers mix the frame number into
// it to make the bolt flicker. With zero segments nothing is drawn.
void Bolt(Painter& p, double x0, double y0, double x1, double y1, int segments, int seed, double width) {
  double px = x0, py = y0;
  for (int k = 1; k <= segments; ++k) {
    double t = k / double(segments);
    // Inner joints are pushed up to 9 pixels sideways, but the last one is left alone so the bolt
    // ends exactly on its target.
    double nx = x0 + (x1 - x0) * t + (k < segments ? (Rand(k, 0, seed) - 0.5) * 18 : 0), ny = y0 + (y1 - y0) * t;
    p.Limb(px, py, nx, ny, width * 2, width * 2, E_MAIN);
    p.Limb(px, py, nx, ny, width, width, E_LIGHT);
    px = nx;
    py = ny;
  }
}

// An ellipse made of 24 straight pieces of 15 degrees; the last one ends where the first began, so
// it closes. y moves the centre up or down.
void Ring(Painter& p, double rx, double ry, double thick, int material, double y = 0) {
  for (int k = 0; k < 24; ++k) {
    double a0 = k * PI / 12, a1 = (k + 1) * PI / 12;
    p.Limb(std::cos(a0) * rx, y + std::sin(a0) * ry, std::cos(a1) * rx, y + std::sin(a1) * ry, thick, thick, material);
  }
}

// Seven tongues stand on the line y = 0, spread evenly across the width. The frame goes into the
// random height, so they leap instead of growing smoothly.
void Flames(Painter& p, int f, double width, double height, int seed) {
  for (int k = 0; k < 7; ++k) {
    double x = -width / 2 + width * k / 6.0, h = height * (0.5 + 0.5 * Rand(k, f, seed));
    // The offset of 9 keeps the sway from echoing the height: over the 8 frames of the effect that
    // uses this, heights draw on 0-7 and sways on 9-16.
    double sway = (Rand(k, f + 9, seed) - 0.5) * 6;
    p.Shape({{x - 5, 0}, {x + sway, -h}, {x + 5, 0}}, E_MAIN, 0.6);
    // Height and sway are both scaled by 0.6, which puts the inner tip on the outer flame's own
    // centre line, so the light core stays inside.
    p.Shape({{x - 2.5, 0}, {x + sway * 0.6, -h * 0.6}, {x + 2.5, 0}}, E_LIGHT, 0.8);
  }
}

// Most seeds repeat the row's entry number, which gives the effects different random patterns.
// When copying a row, change its seeds too or the new effect will scatter its particles just like
// the old one.
std::vector<EffectDef> Effects() {
  const Colour gold{255, 200, 60}, white{255, 255, 245}, red{220, 40, 40}, green{80, 200, 70}, blue{70, 130, 255},
      purple{150, 70, 200}, grey{120, 120, 130}, black{25, 20, 30}, fire{255, 120, 30};
  return {
      {1, "C11spA0.def", ABOVE, 6, 60, 200, {140, 190, 255}, {255, 255, 255}, black, white, [](Painter& p, int f, int) {
         if (f % 3 == 2) return;  // the flash flickers
         // The bolt starts 200 above the origin, which lies 2 pixels over the bottom of a
         // 200-pixel frame, so it comes in from the top edge. Its start drifts from x -6 to 6, and
         // frame 0 is the thickest at 2.4 against 1.6.
         Bolt(p, (f - 2) * 3.0, -200, 0, 0, 8, f, 1.6 + (f == 0 ? 0.8 : 0));
       }},
      {6, "C02spF0.def", CENTRE, 8, 90, 90, white, {255, 250, 200}, grey, white, [](Painter& p, int f, int n) {
         double t = (f + 1.0) / n;
         for (int k = 0; k < 8; ++k) {
           double a = k * PI / 4 + t;
           p.Limb(std::cos(a) * 8 * t, std::sin(a) * 8 * t, std::cos(a) * 40 * t, std::sin(a) * 40 * t, 2.5 * (1 - t) + 0.6, 0.5, E_LIGHT);
         }
         p.Ball(0, 0, 10 * (1 - t) + 2, 10 * (1 - t) + 2, E_SECOND);
       }},
      {11, "C05spF0.def", CENTRE, 8, 100, 100, fire, {255, 220, 80}, {120, 30, 10}, {255, 250, 200}, [](Painter& p, int f, int n) {
         double t = (f + 1.0) / n;
         Transform keep = p.tf;
         // The origin is the frame's centre, but Flames builds upwards from y = 0, so the base is
         // lowered by 30 to put the fire at the bottom of the creature.
         p.tf.y += 30;
         Flames(p, f, 70 * (0.6 + 0.4 * t), 50 * (1 - 0.5 * std::abs(t - 0.5)), 11);
         p.tf = keep;
       }},
      {18, "C09spA0.def", CENTRE, 10, 100, 110, gold, {255, 240, 160}, {150, 90, 20}, white, [](Painter& p, int f, int n) {
         Sparks(p, f, n, 16, 40, 50, 18, E_MAIN);
         double t = (f + 1.0) / n;
         // A four-leafed clover rising.
         for (int k = 0; k < 4; ++k)
           p.Ball(std::cos(k * PI / 2) * 5, 10 - 40 * t + std::sin(k * PI / 2) * 5, 5, 5, E_SECOND);
       }},
      {20, "C09spW0.def", CENTRE, 10, 100, 110, gold, {255, 250, 200}, {160, 100, 20}, white, [](Painter& p, int f, int n) {
         // Golden rays fanning up from the feet, and sparkles rising with them.
         double t = (f + 1.0) / n, reach = 70 * std::min(1.0, t * 1.6), fade = t > 0.7 ? (1 - t) / 0.3 : 1;
         // The rays start 40 below the centre and fan out 0.6 radians to either side. They are at
         // full reach from t = 0.7 on; after that fade thins them, from 1 at 0.7 to about 0.67 at
         // 0.8 and 0 at the end, where 0.4 keeps a faint line.
         for (int k = 0; k < 7; ++k) {
           double a = -0.6 + k * 0.2;
           p.Limb(0, 40, std::sin(a) * reach, 40 - std::cos(a) * reach, 3.2 * fade + 0.4, 0.4, k % 2 ? E_MAIN : E_SECOND);
         }
         Sparks(p, f, n, 10, 30, 60, 20, E_LIGHT);
       }},
      {30, "C14spE0.def", CENTRE, 10, 100, 110, grey, {150, 160, 190}, black, {200, 205, 220}, [](Painter& p, int f, int n) {
         double t = (f + 1.0) / n;
         for (int k = 0; k < 5; ++k) p.Ball(-24 + k * 12, -40 + (k % 2) * 4, 12, 8, E_DARK);
         for (int k = 0; k < 10; ++k) {
           // fmod sends a drop that passes the bottom back to the top. The fall over the animation
           // equals the wrap length of 80, so a drop ends where it began: an offset of 50 at t =
           // 0.5 becomes 90, wraps to 10 and gives y = -20.
           double x = -30 + Rand(k, 1, 30) * 60, y = -30 + std::fmod(Rand(k, 2, 30) * 60 + t * 80, 80);
           p.Limb(x, y, x - 1, y + 6, 0.9, 0.6, E_SECOND);
         }
       }},
      {41, "C05spW0.def", CENTRE, 8, 110, 110, {140, 200, 255}, white, {40, 60, 120}, white, [](Painter& p, int f, int n) {
         double t = (f + 1.0) / n;
         Ring(p, 50 * t, 22 * t, 2.2 * (1 - t) + 0.6, E_MAIN, 10);
         Ring(p, 30 * t, 40 * t, 1.2, E_LIGHT);
         Sparks(p, f, n, 10, 45, 10, 41, E_SECOND);
       }},
      {49, "C11spA1.def", FEET, 6, 100, 70, {140, 190, 255}, white, black, white, [](Painter& p, int f, int n) {
         double t = (f + 1.0) / n;
         for (int k = 0; k < 6; ++k) {
           // The angles run from PI to 2 PI, where the sine is zero or negative, so the arms
           // spread level or upwards and stay off the ground. The seed f * 7 + k differs for each
           // arm and frame because k stays below 7.
           double a = PI + k * PI / 5;
           Bolt(p, 0, -4, std::cos(a) * 40 * t, -4 + std::sin(a) * 40 * t, 3, f * 7 + k, 0.8);
         }
         p.Ball(0, -4, 10 * (1 - t) + 2, 5 * (1 - t) + 2, E_LIGHT);
       }},
      {53, "C13spF.def", CENTRE, 10, 130, 130, fire, {255, 220, 80}, {90, 30, 10}, white, [](Painter& p, int f, int n) {
         double t = (f + 1.0) / n, r = 12 + 50 * t;
         double keep = p.bias;
         // The bias falls as the ball grows, so the fire cools while it spreads. The dark ring
         // joins only past the halfway point, which keeps its thickness, 3 * (t - 0.4), positive.
         p.bias = keep + 0.2 - 0.5 * t;
         p.Ball(0, 0, r, r * 0.85, E_MAIN);
         p.bias = keep + 0.4 - 0.6 * t;
         p.Ball(-r * 0.15, -r * 0.15, r * 0.55, r * 0.5, E_SECOND);
         p.bias = keep;
         if (t > 0.5) Ring(p, r * 1.05, r * 0.9, 3 * (t - 0.4), E_DARK);
       }},
      {56, "C17spW0.def", CENTRE, 10, 100, 110, purple, {200, 150, 255}, black, {240, 220, 255}, [](Painter& p, int f, int n) {
         double t = (f + 1.0) / n;
         for (int k = 0; k < 14; ++k) {
           // Successive beads step 0.9 radians round and 5 pixels down on a shrinking radius,
           // forming a funnel that narrows towards the bottom while it turns and sinks 20 pixels.
           double a = k * 0.9 + t * 6, r = 30 * (1 - k / 16.0);
           double y = -40 + k * 5 + 20 * t;
           p.Ball(std::cos(a) * r, y + std::sin(a) * r * 0.3, 2.6, 2.6, k % 2 ? E_MAIN : E_SECOND);
         }
       }},
      {57, "C09spF3.def", FEET, 8, 110, 100, fire, {255, 220, 100}, {70, 50, 40}, white, [](Painter& p, int f, int n) {
         double t = (f + 1.0) / n, r = 10 + 40 * t;
         double keep = p.bias;
         p.bias = keep + 0.3 - 0.6 * t;
         p.Ball(0, -r * 0.6, r * 0.9, r * 0.7, E_MAIN);
         p.Ball(0, -r * 0.6, r * 0.5, r * 0.4, E_SECOND);
         p.bias = keep;
         for (int k = 0; k < 9; ++k) {  // clods of earth thrown out
           double a = PI + Rand(k, 0, 57) * PI;
           // The 30 * t * t term acts as gravity. A clod thrown straight up is at about -40
           // halfway and -50 at the end; without it, the heights would be -48 and -80.
           p.Ball(std::cos(a) * r * 1.2, -r * 0.5 + std::sin(a) * r * 1.1 + 30 * t * t, 2.2, 1.8, E_DARK);
         }
       }},
      // The chained bolt: it falls from above onto its first stack, then flashes over every stack it struck.
      {37, "C03spA0.def", ABOVE, 6, 70, 220, {150, 200, 255}, {255, 255, 255}, black, white, [](Painter& p, int f, int n) {
         if (f == n - 1) return;  // the last frame is the flash fading out
         Bolt(p, (f % 2 ? 6.0 : -6.0), -220, 0, 0, 10, f + 37, 2.2 - f * 0.2);
         // From the third frame a thinner fork leaves at half height, towards the side opposite
         // the main bolt's start. Its seed is offset by 74 instead of 37, so its jags don't copy
         // the main bolt's.
         if (f > 1) Bolt(p, 0, -110, (f % 2 ? -24.0 : 24.0), -60, 4, f + 74, 0.9);
       }},
      {38, "C03spA1.def", CENTRE, 6, 90, 90, {150, 200, 255}, white, black, white, [](Painter& p, int f, int n) {
         double t = (f + 1.0) / n;
         for (int k = 0; k < 5; ++k) {
           double a = k * 2 * PI / 5 + f;
           Bolt(p, 0, 0, std::cos(a) * 36 * t, std::sin(a) * 30 * t, 3, f * 5 + k, 1.1);
         }
         p.Ball(0, 0, 8 * (1 - t) + 2, 8 * (1 - t) + 2, E_LIGHT);
       }},
      // The area spells, drawn over the whole area around their centre hex.
      {45, "C07spW0.def", CENTRE, 8, 170, 130, {150, 210, 255}, white, {40, 80, 140}, white, [](Painter& p, int f, int n) {
         double t = (f + 1.0) / n;
         Ring(p, 30 + 45 * t, 22 + 33 * t, 5 * (1 - t) + 1, E_MAIN);
         for (int k = 0; k < 12; ++k) {  // shards of ice thrown outward
           double a = k * PI / 6 + 0.2, r = 25 + 50 * t;
           // The point lies at radius r and the two base corners 12 pixels nearer the centre, 0.08
           // radians to either side, so each shard points outwards. The 0.7 flattens the circle to
           // suit the field's perspective.
           p.Shape({{std::cos(a) * r, std::sin(a) * r * 0.7}, {std::cos(a + 0.08) * (r - 12), std::sin(a + 0.08) * (r - 12) * 0.7},
                    {std::cos(a - 0.08) * (r - 12), std::sin(a - 0.08) * (r - 12) * 0.7}},
                   k % 2 ? E_LIGHT : E_SECOND, 0.7);
         }
       }},
      {9, "C04spF0.def", CENTRE, 10, 240, 180, fire, {255, 230, 120}, {110, 30, 10}, white, [](Painter& p, int f, int n) {
         double t = (f + 1.0) / n, r = 20 + 90 * t;
         double keep = p.bias;
         p.bias = keep + 0.3 - 0.7 * t;
         p.Ball(0, 0, r, r * 0.65, E_MAIN);
         p.Ball(0, -r * 0.1, r * 0.6, r * 0.4, E_SECOND);
         // Restored before Sparks, which adds its own step to the current bias and would otherwise
         // come out darker in the late frames.
         p.bias = keep;
         Sparks(p, f, n, 14, 100, 30, 9, E_LIGHT);
       }},
      {16, "C08spE0.def", CENTRE, 10, 170, 170, {150, 120, 90}, fire, {60, 40, 30}, {255, 220, 150}, [](Painter& p, int f, int n) {
         double t = (f + 1.0) / n;
         for (int k = 0; k < 3; ++k) {  // rocks falling in turn, each bursting where it lands
           // Rocks start at 0, 0.25 and 0.5, fall for 0.45 and burst over the next 0.3. The clamp
           // holds a waiting rock at y = -80 and later keeps a finished burst at full size. The
           // third lands at 0.95, so only the last frame shows its burst, at a sixth of its
           // growth.
           double start = k * 0.25, u = std::clamp((t - start) / 0.45, 0.0, 1.0);
           double x = -40 + k * 40, y = -80 + 100 * u;
           if (u < 1.0) {
             p.Ball(x, y, 9, 8, E_MAIN);
             p.Limb(x, y, x - 6, y - 22, 5, 1, E_SECOND);
           } else {
             double b = std::clamp((t - start - 0.45) / 0.3, 0.0, 1.0);
             p.Ball(x, 20, 10 + 22 * b, 6 + 12 * b, E_SECOND);
             p.Ball(x, 20, 4 + 12 * b, 3 + 7 * b, E_DARK);
           }
         }
       }},
      {67, "sp11_.def", CENTRE, 10, 90, 110, green, {170, 255, 120}, {30, 70, 20}, {230, 255, 210}, [](Painter& p, int f, int n) {
         double t = (f + 1.0) / n;
         for (int k = 0; k < 12; ++k) {
           // The bubbles climb 90 pixels over the animation and wrap over the same 90, from y = 40
           // up to -50, so the last frame matches the starting heights and a repeat runs on
           // smoothly.
           double x = -28 + Rand(k, 0, 67) * 56, y = 40 - std::fmod(Rand(k, 1, 67) * 70 + t * 90, 90);
           double r = 2 + 3 * Rand(k, 2, 67);
           p.Ball(x, y, r, r, E_MAIN);
           p.Ball(x - r * 0.3, y - r * 0.3, r * 0.35, r * 0.35, E_LIGHT);
         }
       }},
      {68, "sp02_.def", FEET, 8, 110, 90, {110, 80, 45}, {90, 150, 50}, {50, 35, 20}, {200, 230, 140}, [](Painter& p, int f, int n) {
         double t = (f + 1.0) / n;
         for (int k = 0; k < 6; ++k) {
           double x = -40 + k * 16, h = 50 * t * (0.6 + 0.4 * Rand(k, 0, 68));
           double px = x, py = 0;
           for (int s = 1; s <= 5; ++s) {
             double nx = x + std::sin(s * 1.3 + k) * 6, ny = -h * s / 5;
             // Each piece begins where the last ended and is thinner. The fifth still has 1.0 and
             // 0.6; with these steps a seventh would fall below zero, so more pieces need a
             // gentler taper.
             p.Limb(px, py, nx, ny, 3.0 - s * 0.4, 2.6 - s * 0.4, E_MAIN);
             if (s == 3) p.Ball(nx + 3, ny, 2.5, 1.5, E_SECOND);
             px = nx;
             py = ny;
           }
         }
       }},
      {69, "sp05_.def", CENTRE, 10, 100, 110, {170, 190, 60}, {120, 140, 40}, {50, 60, 20}, {230, 240, 160}, [](Painter& p, int f, int n) {
         double t = (f + 1.0) / n;
         for (int k = 0; k < 9; ++k) {
           double a = Rand(k, 0, 69) * 2 * PI, r = 10 + 25 * t;
           double keep = p.bias;
           p.bias = keep - 0.3 * t;
           p.Ball(std::cos(a) * r, std::sin(a) * r * 0.6 - 20 * t, 8 - 3 * t, 6 - 2 * t, k % 2 ? E_MAIN : E_SECOND);
           p.bias = keep;
         }
       }},
      {70, "sp10_.def", FEET, 8, 100, 100, {170, 210, 240}, {230, 245, 255}, {60, 90, 130}, white, [](Painter& p, int f, int n) {
         double t = (f + 1.0) / n;
         for (int k = 0; k < 7; ++k) {
           // The random height leaves out the frame, so each spike grows steadily to its own
           // height of 30 to 60, unlike the tongues in Flames.
           double x = -36 + k * 12, h = (30 + 30 * Rand(k, 0, 70)) * t;
           p.Shape({{x - 5, 0}, {x + (Rand(k, 1, 70) - 0.5) * 8, -h}, {x + 5, 0}}, k % 2 ? E_MAIN : E_SECOND, 0.6);
         }
       }},
      {71, "sp01_.def", CENTRE, 10, 100, 110, {170, 165, 150}, {210, 200, 180}, {70, 65, 60}, white, [](Painter& p, int f, int n) {
         double t = (f + 1.0) / n;
         for (int k = 0; k < 16; ++k) {
           double a = k * 0.8 - t * 5, r = 34 - k * 1.5;
           p.Ball(std::cos(a) * r, -35 + k * 5 + std::sin(a) * 6, 2.2, 2.2, k % 3 ? E_MAIN : E_SECOND);
         }
       }},
      {72, "sp04_.def", FIELD, 8, 800, 556, {70, 90, 70}, {120, 150, 110}, black, {190, 220, 180}, [](Painter& p, int f, int n) {
         // Wisps of a foul cloud drifting over the field.
         double t = (f + 1.0) / n;
         for (int k = 0; k < 26; ++k) {
           // These are pixels of the whole 800 x 556 field, measured from its top-left corner. The
           // ranges leave room for the drift and for the wisp's final radius of 21.6: the
           // rightmost one ends near 792.
           double x = 60 + Rand(k, 0, 72) * 680 + 30 * t, y = 110 + Rand(k, 1, 72) * 420 - 12 * t;
           double keep = p.bias;
           p.bias = keep - 0.2 * t;
           p.Ball(x, y, 18 * (0.6 + t * 0.6), 9 * (0.6 + t * 0.6), k % 2 ? E_MAIN : E_SECOND);
           p.bias = keep;
         }
       }},
      {73, "sp03_.def", CENTRE, 8, 100, 100, red, {255, 120, 100}, {80, 10, 10}, white, [](Painter& p, int f, int n) {
         double t = (f + 1.0) / n;
         for (int k = 0; k < 3; ++k) {
           double y = -20 + k * 14, reach = 40 * std::min(1.0, t * 2);
           // The factor 1.2 - t, rather than 1 - t, leaves the slash about 0.5 thick in the last
           // frame. Its full reach comes at the halfway point.
           p.Limb(-reach, y - reach * 0.4, reach, y + reach * 0.4, 2.6 * (1.2 - t), 0.6, E_MAIN);
           p.Limb(-reach * 0.8, y - reach * 0.3, reach * 0.8, y + reach * 0.3, 1.0, 0.3, E_LIGHT);
         }
       }},
      {74, "sp06_.def", CENTRE, 10, 110, 110, red, {255, 90, 110}, {70, 0, 10}, {255, 220, 220}, [](Painter& p, int f, int n) {
         double t = (f + 1.0) / n;
         for (int k = 0; k < 12; ++k) {  // drops spiralling in
           // The 4 * (k % 3) term stops the drops from all meeting in one point: at the end they
           // rest at radii of 0, 4 and 8.
           double a = k * PI / 6 + t * 4, r = 45 * (1 - t) + 4 * (k % 3);
           p.Ball(std::cos(a) * r, std::sin(a) * r * 0.7, 2.8, 3.4, k % 2 ? E_MAIN : E_SECOND);
         }
       }},
      {77, "sp08_.def", FEET, 10, 100, 120, blue, {140, 200, 255}, {20, 30, 90}, white, [](Painter& p, int f, int n) {
         double t = (f + 1.0) / n;
         for (int k = 0; k < 14; ++k) {
           double a = k * 0.9 + t * 7, r = 26 * (1 - k / 18.0);
           // The spacing between beads stretches from 3 to 8.4 pixels as the spiral rises. The top
           // bead ends near y = -113, just inside the 120-pixel frame, so a taller spiral needs a
           // taller frame.
           p.Ball(std::cos(a) * r, -4 - k * 6 * (0.4 + t), 2.4, 2.4, k % 2 ? E_MAIN : E_SECOND);
         }
         Ring(p, 30 * (1 - t) + 6, 8 * (1 - t) + 2, 1.4, E_LIGHT, -3);
       }},
      {79, "sp12_.def", CENTRE, 10, 100, 110, green, {200, 255, 160}, {20, 80, 20}, white, [](Painter& p, int f, int n) {
         double t = (f + 1.0) / n;
         for (int k = 0; k < 7; ++k) {  // crosses rising
           double x = -30 + k * 10, y = 35 - 70 * t - Rand(k, 0, 79) * 20, s = 3.5;
           p.Limb(x - s, y, x + s, y, 1.2, 1.2, E_MAIN);
           p.Limb(x, y - s, x, y + s, 1.2, 1.2, E_MAIN);
         }
         Sparks(p, f, n, 8, 35, 30, 79, E_SECOND);
       }},
      {80, "c07spe0.def", CENTRE, 10, 100, 100, {40, 30, 50}, {160, 40, 200}, black, {255, 120, 255}, [](Painter& p, int f, int n) {
         // The sine opens the eye to its widest at the middle frame and closes it again by the
         // last. The constants added to the radii below keep a thin line showing when open is 0.
         double t = (f + 1.0) / n, open = std::sin(t * PI);
         // A dark eye opening over the victim, with tendrils reaching down.
         p.Ball(0, -15, 28, 12 * open + 1, E_MAIN);
         p.Ball(0, -15, 9 * open + 1, 9 * open + 1, E_SECOND);
         p.Ball(0, -15, 3 * open + 0.5, 7 * open + 0.5, E_DARK);
         for (int k = 0; k < 5; ++k) p.Limb(-20 + k * 10, -8, -22 + k * 10 + 4 * std::sin(t * 6 + k), 10 + 20 * t, 1.6, 0.4, E_MAIN);
       }},
  };
}

void AddEffect(DataSet& data, const EffectDef& e) {
  Inks inks({e.main, e.second, e.dark, e.light}, 24);
  std::vector<FramePicture> frames;
  for (int f = 0; f < e.frames; ++f) {
    FramePicture pic(e.width, e.height);
    Painter p(pic, inks);
    // FEET and ABOVE share an origin 2 pixels above the bottom edge, so their drawings use
    // negative y to go up. CENTRE takes the middle, and FIELD is then moved to the top-left corner
    // so its drawing can use field coordinates directly.
    double y = e.place == FEET || e.place == ABOVE ? e.height - 2.0 : e.height / 2.0;
    p.tf = {e.width / 2.0, e.place == FIELD ? 0.0 : y, 1, 1, 0};
    if (e.place == FIELD) p.tf.x = 0;
    e.draw(p, f, e.frames);
    p.Finish(false, false);
    frames.push_back(pic);
  }
  AddPlainSprite(data, e.name, inks.Palette(), frames);
}

}  // namespace

// The table is built afresh here and lives until the loop ends, so the references to its rows stay
// valid. A new missile needs only a new row in Missiles().
void AddMissiles(DataSet& data) {
  for (const MissileDef& m : Missiles()) AddMissile(data, m);
}

void AddEffectAnimations(DataSet& data) {
  for (const EffectDef& e : Effects()) AddEffect(data, e);
}

}  // namespace datagen::combatart

// The battlefield backgrounds (800 x 556, the battlefield view): a sky or a cave roof, distant
// scenery (mountains, woods, dead trees, dunes, the sea, a town's towers), and the ground the
// hexes lie on, textured by terrain with patches, stones and tufts; one for each terrain and
// variant, each special ground, the ships and the beach, and a siege ground for each town type.
// Then the battlefield's small pictures: the hex outline and the shaded hex (45 x 52) and the
// box behind the stack counts.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "CombatArtKit.h"
#include "PictureWriter.h"
#include "combat/SiegeLayout.h"

namespace datagen::combatart {

namespace {

// The default canvas size only. The drawing functions below hide these with a local W and H taken
// from the canvas, so the same code also paints the other sizes that DrawTownLand asks for.
constexpr int W = 800, H = 556;  // a battlefield

enum Scenery { NONE, MOUNTAINS, TREES, DEAD_TREES, DUNES, CAVE, SEA, DECK, BOATS, TOWN };
enum Patches { PLAIN, GRASS_TUFTS, DRIFTS, POOLS, ROCKS, CRACKS, RUNES, BONES, PLANKS, SAND_RIPPLES };

// Filled by position in the tables below, so a new field belongs at the end, with a default, or
// every row shifts.
struct Scene {
  const char* name;
  Colour skyTop, skyBottom, ground, groundAlt, scenery;
  Scenery kind;
  Patches patches;
  // White applies only when a row stops before this field; an explicit {} gives a default Colour
  // instead. A scene that paints with the accent ramp (SEA, BOATS, DECK, TOWN, CRACKS, RUNES,
  // POOLS) therefore has to name its accent.
  Colour accent = {255, 255, 255};
  int seed = 1;
  // Any value from 0 up also turns on the paving in DrawGround and keeps details away from the
  // wall in DrawDetails.
  int town = -1;  // siege: the town type whose towers stand behind
  int horizon = 0;  // where the ground meets the sky; 0: the battlefield's own
};

// The palette: ramps of 40 shades for sky, ground, second ground, scenery and details, 24 for
// the accent, and 0-15 left to fixed colours.
struct Ramps {
  PaletteColours rgb{};
  // First entries of the ramps. They must not overlap: SKY fills 16-55, GROUND 56-95, ALT 96-135,
  // SCENERY 136-175, DETAIL 176-215 and ACCENT 216-239. None reaches 0, which DrawGround relies on
  // to tell painted pixels from empty ones.
  static constexpr int SKY = 16, GROUND = 56, ALT = 96, SCENERY = 136, DETAIL = 176, ACCENT = 216, N = 40, NA = 24;
  // Two straight blends that meet at `mid` halfway up the ramp. `count` must be at least 2,
  // because the step divides by count - 1.
  void Set(int first, int count, Colour dark, Colour mid, Colour light) {
    for (int i = 0; i < count; ++i) {
      double t = i / double(count - 1);
      Colour c = t < 0.5 ? mapart::Mix(dark, mid, t * 2) : mapart::Mix(mid, light, (t - 0.5) * 2);
      rgb[first + i] = {mapart::Byte(c.r), mapart::Byte(c.g), mapart::Byte(c.b)};
    }
  }
};

// Bayer 4 x 4 threshold, for dithering between two shades.
double Dither(int x, int y) {
  static const int M[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // Thresholds run from 0.03 to 0.97. Masking with 3 also keeps negative coordinates inside the
  // table, and those do occur, since the callers clip in `put` only after the shade is picked.
  return (M[y & 3][x & 3] + 0.5) / 16.0;
}

uint8_t Pick(int first, int count, double v, int x, int y) {
  double s = std::clamp(v, 0.0, 1.0) * (count - 1);
  int i = static_cast<int>(s);
  if (s - i > Dither(x, y)) ++i;
  return static_cast<uint8_t>(first + std::clamp(i, 0, count - 1));
}

Colour Scale(Colour c, double f) { return {c.r * f, c.g * f, c.b * f}; }

// The line where the ground meets the sky or scenery.
int Horizon(const Scene& s) {
  // A scene's own horizon wins; 0 or less falls back to the battlefield rows, which differ by kind
  // of scenery.
  if (s.horizon > 0) return s.horizon;
  return s.kind == CAVE ? 120 : s.kind == DECK || s.kind == BOATS ? 95 : 105; }

// A ridge line 0..1 along x (for mountains, dunes, tree rows).
double Ridge(double x, double cell, int seed) {
  // Three layers of noise, each with a third of the cell size of the one before. The weights add
  // up to 1, so the sum stays within 0..1, and the callers turn it straight into pixel heights.
  return 0.6 * SmoothNoise(x, 0, cell, seed) + 0.3 * SmoothNoise(x, 7, cell / 3, seed + 1) +
         0.1 * SmoothNoise(x, 3, cell / 9, seed + 2);
}

void DrawSky(IndexedCanvas& c, const Scene& s, int horizon) {
  const int W = c.width, H = c.height;
  // The gradient is stretched 40 rows past the horizon, so the sky stops short of its lightest
  // shade where it meets the land: with the horizon at 105, row 104 has t = 0.72. DrawBackground
  // clears the extra rows afterwards.
  for (int y = 0; y < std::min(horizon + 40, H); ++y)
    for (int x = 0; x < W; ++x) {
      double t = y / double(horizon + 40);
      // Scaling x and y differently flattens the noise: clouds come out about 80 pixels wide and
      // 20 high. Subtracting 0.45 leaves clear sky between them, while the cave keeps the full
      // noise as mottled rock.
      double cloud = s.kind == CAVE ? 0.25 * SmoothNoise(x, y * 2.5, 30, s.seed + 9)
                                    : 0.18 * std::max(0.0, SmoothNoise(x * 0.5, y * 2.0, 40, s.seed + 9) - 0.45);
      c.indices[y * W + x] = Pick(Ramps::SKY, Ramps::N, 0.15 + 0.75 * t + cloud, x, y);
    }
}

// Paints the scenery over the sky and a little way below the horizon. DrawGround keeps those
// pixels for 12 rows, so shapes seem to stand on the land instead of being cut off at a straight
// line.
void DrawScenery(IndexedCanvas& c, const Scene& s, int horizon) {
  const int W = c.width, H = c.height;
  auto put = [&](int x, int y, uint8_t v) {
    if (x >= 0 && y >= 0 && x < W && y < H) c.indices[y * W + x] = v;
  };
  switch (s.kind) {
    case MOUNTAINS:
      for (int layer = 0; layer < 2; ++layer)
        for (int x = 0; x < W; ++x) {
          // Sampling the second layer 300 pixels further on, with another seed, keeps the two
          // ranges from having the same outline.
          double r = Ridge(x + layer * 300, 150 - layer * 40, s.seed + layer * 5);
          // Layer 1 is lower and is drawn second, so it stands in front. With r = 0.5 and the
          // horizon at 105, the far ridge peaks at row 52 and the near one at row 73.
          int top = horizon - static_cast<int>(18 + (70 - layer * 25) * r) + layer * 8;
          // The height difference two pixels to the right stands in for the slope: where the ridge
          // climbs to the right the face looks left, towards the light, and gets a lighter shade.
          double slope = Ridge(x + 2 + layer * 300, 150 - layer * 40, s.seed + layer * 5) - r;
          for (int y = top; y < horizon + 6; ++y) {
            double v = 0.35 + layer * 0.12 + slope * 30 + 0.1 * (y - top) / 60.0;
            // Snow 10 to 16 rows deep, its lower edge made ragged by noise. It borrows the light
            // end of the sky ramp, as the scenery ramp has no white.
            bool cap = s.patches == DRIFTS && y < top + 10 + 6 * SmoothNoise(x, 0, 12, s.seed);
            put(x, y, cap ? Pick(Ramps::SKY, Ramps::N, 0.95, x, y) : Pick(Ramps::SCENERY, Ramps::N, v, x, y));
          }
        }
      break;
    case TREES:
    case DEAD_TREES:
      for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 34; ++k) {
          // 34 trees set 25 pixels apart span 850 pixels, enough for the 800 of a battlefield. The
          // second row is shifted by 11 so that its trees fall into the gaps of the first.
          double x0 = k * 25 + 12 * Noise(k, row, s.seed) + row * 11;
          double h = 26 + 22 * Noise(k, row + 5, s.seed) - row * 6;
          double base = horizon + 8 + row * 6;
          if (s.kind == TREES) {
            for (int y = static_cast<int>(base - h - 14); y < base; ++y)
              for (int x = static_cast<int>(x0 - 16); x < x0 + 16; ++x) {
                // Distance from the crown's centre in units of its radii (14 across, 16 down), so
                // d <= 1 is inside. The dx and dy terms in the shade lighten the upper left.
                double dx = (x - x0) / 14.0, dy = (y - (base - h)) / 16.0;
                double d = dx * dx + dy * dy;
                if (d > 1) continue;
                double v = 0.3 + row * 0.15 + 0.35 * (1 - d) - 0.25 * dx - 0.2 * dy;
                put(x, y, Pick(Ramps::SCENERY, Ramps::N, v, x, y));
              }
            for (int y = static_cast<int>(base - h + 12); y < base + 2; ++y)
              for (int x = static_cast<int>(x0 - 2); x < x0 + 2; ++x) put(x, y, Pick(Ramps::DETAIL, Ramps::N, 0.2, x, y));
          } else {
            // Bare trunks and branches.
            auto branch = [&](double xa, double ya, double xb, double yb, double w) {
              // At least one step, so the division by n below is valid even for a branch of no
              // length. Steps are shorter than a pixel, so the discs along the line leave no gaps.
              int n = static_cast<int>(std::hypot(xb - xa, yb - ya)) + 1;
              for (int i = 0; i <= n; ++i) {
                double t = i / double(n), px = xa + (xb - xa) * t, py = ya + (yb - ya) * t, r = w * (1 - 0.6 * t);
                for (int y = static_cast<int>(py - r); y <= py + r; ++y)
                  for (int x = static_cast<int>(px - r); x <= px + r; ++x)
                    if (std::hypot(x - px, y - py) <= r) put(x, y, Pick(Ramps::SCENERY, Ramps::N, 0.25 + 0.1 * row, x, y));
              }
            };
            // Leaves out part of the trees, so that the dead wood stands thin and uneven.
            if (Noise(k, row, s.seed + 3) < 0.55) continue;
            branch(x0, base, x0 + 2, base - h, 2.5);
            for (int b = 0; b < 3; ++b) {
              // Branches leave the trunk at 0.45, 0.63 and 0.81 of its height, to the left, right
              // and left, reaching 8, 12 and 16 pixels out.
              double by = base - h * (0.45 + 0.18 * b), side = b % 2 ? 1 : -1;
              branch(x0 + 1, by, x0 + side * (8 + 4 * b), by - 10, 1.4);
            }
          }
        }
      break;
    case DUNES:
      for (int x = 0; x < W; ++x) {
        double r = Ridge(x, 220, s.seed);
        int top = horizon - static_cast<int>(8 + 30 * r);
        for (int y = top; y < horizon + 4; ++y)
          put(x, y, Pick(Ramps::SCENERY, Ramps::N, 0.45 + 0.3 * (Ridge(x + 3, 220, s.seed) - r) * 20 + 0.004 * (y - top), x, y));
      }
      break;
    case CAVE:
      // The roof: hanging rock with stalactites.
      for (int x = 0; x < W; ++x) {
        double r = Ridge(x, 60, s.seed);
        // Stalactites are nine pixels wide: x / 9 gives the whole group one noise value, and x % 9
        // shapes the point, 25 pixels long in the middle column and under 3 at the sides.
        int bottom = static_cast<int>(30 + 45 * r + (Noise(x / 9, 0, s.seed) > 0.8 ? 25 * (1 - std::abs((x % 9) - 4) / 4.5) : 0));
        for (int y = 0; y < bottom; ++y) put(x, y, Pick(Ramps::SCENERY, Ramps::N, 0.15 + 0.3 * y / bottom + 0.1 * SmoothNoise(x, y, 8, s.seed), x, y));
        int wall = horizon - static_cast<int>(10 + 25 * Ridge(x + 400, 90, s.seed + 3));
        for (int y = wall; y < horizon + 6; ++y) put(x, y, Pick(Ramps::SCENERY, Ramps::N, 0.3 + 0.15 * SmoothNoise(x, y, 10, s.seed + 4), x, y));
      }
      break;
    case SEA:
    case BOATS:
    case DECK:
      // The water runs to ten rows below the horizon and DrawGround leaves it alone there, so the
      // sand or planks really begin at horizon + 10.
      for (int y = horizon - 40; y < horizon + 10; ++y)
        for (int x = 0; x < W; ++x) {
          double wave = 0.5 + 0.25 * std::sin(x * 0.09 + y * 0.8 + 3 * SmoothNoise(x, y, 30, s.seed));
          put(x, y, Pick(Ramps::ACCENT, Ramps::NA, 0.25 + 0.4 * (y - horizon + 40) / 50.0 + 0.25 * (wave - 0.5), x, y));
        }
      if (s.kind == DECK) {  // the rail along the far side of the deck
        for (int x = 0; x < W; ++x)
          for (int y = horizon - 6; y < horizon + 10; ++y) {
            // The handrail takes five rows without a break; below it only the posts are drawn, 6
            // pixels in every 40, and the sea painted before shows between them.
            bool post = x % 40 < 6;
            bool rail = y < horizon - 1;
            if (rail || post) put(x, y, Pick(Ramps::DETAIL, Ramps::N, rail ? 0.65 - 0.05 * (y - horizon + 6) : 0.45, x, y));
          }
      }
      break;
    case TOWN: {
      // Towers and roofs of the besieged town beyond the walls, on the right.
      Colour roof = s.accent;
      (void)roof;
      for (int k = 0; k < 7; ++k) {
        double x0 = 470 + k * 48 + 14 * Noise(k, 1, s.seed), w = 20 + 10 * Noise(k, 2, s.seed), h = 50 + 50 * Noise(k, 3, s.seed);
        // The feet reach below the rows that DrawGround spares, so the ground covers the last two
        // rows and the towers look set into it.
        double base = horizon + 14;
        for (int y = static_cast<int>(base - h); y < base; ++y)
          for (int x = static_cast<int>(x0 - w / 2); x < x0 + w / 2; ++x) {
            // Slits one pixel wide, every 8 columns counted from the tower's middle and on rows 6
            // to 9 of each 14.
            bool window = (x - static_cast<int>(x0)) % 8 == 0 && (y - static_cast<int>(base - h)) % 14 > 5 && (y - static_cast<int>(base - h)) % 14 < 10;
            put(x, y, window ? Pick(Ramps::DETAIL, Ramps::N, 0.1, x, y)
                             : Pick(Ramps::SCENERY, Ramps::N, 0.45 + 0.25 * (x0 - x) / w + 0.05 * Noise(x / 4, y / 6, s.seed), x, y));
          }
        // A pointed roof in the town's colour.
        double top = base - h;
        for (int y = static_cast<int>(top - 26); y < top; ++y) {
          // The half width grows from nothing at the tip to the tower's half width plus 3, which
          // leaves small eaves.
          double half = (y - (top - 26)) / 26.0 * (w / 2 + 3);
          for (int x = static_cast<int>(x0 - half); x < x0 + half; ++x)
            put(x, y, Pick(Ramps::ACCENT, Ramps::NA, 0.35 + 0.45 * (x0 - x) / (w + 6) + 0.3 * (y - top + 26) / 26.0, x, y));
        }
      }
      break;
    }
    default:
      break;
  }
}

// Fills everything from the horizon down. Each pixel gets a base tone, then the overlays replace
// it in turn, so a later test wins over an earlier one and the siege paving covers them all.
void DrawGround(IndexedCanvas& c, const Scene& s, int horizon) {
  const int W = c.width, H = c.height;
  for (int y = horizon; y < H; ++y) {
    double depth = (y - horizon) / double(H - horizon);  // 0 far, 1 near
    double light = 0.32 + 0.38 * depth;
    for (int x = 0; x < W; ++x) {
      // Index 0 means empty here: DrawBackground cleared these rows and no ramp contains 0. Any
      // other value is scenery. From 12 rows below the horizon on, the ground covers whatever is
      // there.
      if (c.indices[y * W + x] != 0 && y < horizon + 12) continue;  // scenery standing on the horizon
      double v = light + 0.22 * (SmoothNoise(x, y * 1.5, 46, s.seed) - 0.5) + 0.18 * (SmoothNoise(x, y * 1.4, 13, s.seed + 1) - 0.5);
      double patch = SmoothNoise(x, y * 1.7, 80, s.seed + 3);
      uint8_t out;
      // Fine noise moves the limit between 0.58 and 0.62, which frays the edge of a patch.
      bool alt = patch > 0.6 + 0.04 * (SmoothNoise(x, y, 8, s.seed + 4) - 0.5);
      if (s.patches == PLANKS) {
        // Planks are 24 rows high with a two-row gap, and their butt joints come every 160 pixels.
        // Each course shifts them by 97, so the first has joints at x = 0 and 160, the second at x
        // = 63 and 223.
        bool seam = (y - horizon) % 24 < 2 || (x + ((y - horizon) / 24) * 97) % 160 < 2;
        // Between two boats, columns 320 to 480 are open water.
        bool deck = s.kind != BOATS || x < 320 || x > 480;
        if (!deck) {
          double wave = 0.5 + 0.3 * std::sin(x * 0.07 + y * 0.3 + 3 * SmoothNoise(x, y, 30, s.seed));
          out = Pick(Ramps::ACCENT, Ramps::NA, 0.25 + 0.35 * depth + 0.3 * (wave - 0.5), x, y);
        } else {
          out = Pick(Ramps::GROUND, Ramps::N, seam ? light - 0.25 : v + 0.1 * SmoothNoise(x * 0.2, y, 6, s.seed + 5), x, y);
        }
      } else if (alt) {
        out = Pick(Ramps::ALT, Ramps::N, v + 0.05, x, y);
      } else {
        out = Pick(Ramps::GROUND, Ramps::N, v, x, y);
      }
      if (s.patches == CRACKS || s.patches == RUNES) {
        // Noise close to 0.5 follows a contour line, which makes thin winding cracks. The core is
        // brightest in the middle (0.95, falling to 0.59) and the rim from 0.018 to 0.03 is dark.
        double crack = std::abs(SmoothNoise(x, y * 1.3, 36, s.seed + 7) - 0.5);
        if (crack < 0.018) out = Pick(Ramps::ACCENT, Ramps::NA, 0.95 - crack * 20, x, y);
        else if (crack < 0.03) out = Pick(Ramps::ACCENT, Ramps::NA, 0.35, x, y);
      }
      if (s.patches == SAND_RIPPLES && std::sin(x * 0.05 + y * 0.35 + 4 * SmoothNoise(x, y, 60, s.seed)) > 0.85)
        out = Pick(Ramps::GROUND, Ramps::N, v + 0.12, x, y);
      // The limit lies above that of the second ground (at most 0.62), so each pool has a bank of
      // that ground round it.
      if (s.patches == POOLS && patch > 0.68) out = Pick(Ramps::ACCENT, Ramps::NA, 0.35 + 0.4 * (patch - 0.68) * 3 + 0.1 * depth, x, y);
      if (s.patches == DRIFTS && alt) out = Pick(Ramps::ALT, Ramps::N, 0.7 + 0.25 * depth, x, y);
      // The border comes from the siege layout instead of fixed numbers, so the paving follows the
      // slanting wall if the layout is changed.
      if (s.town >= 0 && x > siege::WallFootX(y + siege::WALL_LIFT) + siege::WALL_HALF_THICKNESS - 4) {  // the paving inside the walls
        bool seam = (y % 18 < 2) || ((x + (y / 18) * 13) % 30 < 2);
        out = Pick(Ramps::DETAIL, Ramps::N, seam ? 0.25 : 0.5 + 0.2 * depth + 0.1 * (Noise(x / 30, y / 18, s.seed) - 0.5), x, y);
      }
      c.indices[y * W + x] = out;
    }
  }
}

// Small things on the ground: stones, tufts, bones, rune circles.
void DrawDetails(IndexedCanvas& c, const Scene& s, int horizon) {
  const int W = c.width, H = c.height;
  auto put = [&](int x, int y, uint8_t v) {
    // Limiting y to the horizon keeps tall tufts and large stones off the sky and scenery.
    if (x >= 0 && y >= horizon && x < W && y < H) c.indices[y * W + x] = v;
  };
  // One cell of 36 x 30 pixels holds at most one thing, moved about inside it by noise. This
  // spreads details evenly without a visible grid, and the same seed always gives the same
  // picture.
  for (int gy = horizon / 30; gy < H / 30 + 1; ++gy)
    for (int gx = 0; gx < W / 36 + 1; ++gx) {
      // One number picks the kind: below 0.28 a stone on any ground, then up to 0.5 a tuft or up
      // to 0.36 a bone, and above 0.97 a rune circle, where the scene's patches allow them. The
      // other cells stay empty.
      double chance = Noise(gx, gy, s.seed + 11);
      double cx = gx * 36 + 30 * Noise(gx, gy, s.seed + 12), cy = gy * 30 + 26 * Noise(gx, gy, s.seed + 13);
      if (cy < horizon + 6 || s.patches == PLANKS) continue;
      if (s.town >= 0 && cx > siege::WallFootX(cy) - 70) continue;  // none in the moat or the town
      // Things grow from 0.6 at the horizon to 1.2 at the bottom edge, for perspective.
      double depth = (cy - horizon) / double(H - horizon), size = 0.6 + 0.6 * depth;
      if (chance < 0.28) {  // a stone with its shadow
        double rx = (2 + 4 * Noise(gx, gy, s.seed + 14)) * size * (s.patches == ROCKS ? 1.8 : 1), ry = rx * 0.6;
        for (int y = static_cast<int>(cy - ry - 1); y <= cy + ry + 2; ++y)
          for (int x = static_cast<int>(cx - rx - 1); x <= cx + rx + 2; ++x) {
            double dx = (x - cx) / rx, dy = (y - cy) / ry;
            double d = dx * dx + dy * dy;
            if (d <= 1) put(x, y, Pick(Ramps::DETAIL, Ramps::N, 0.55 - 0.3 * dx - 0.3 * dy + 0.1 * (1 - d), x, y));
            else if ((x - cx - 2) * (x - cx - 2) / (rx * rx) + (y - cy - 1.5) * (y - cy - 1.5) / (ry * ry) <= 1)
              put(x, y, Pick(Ramps::GROUND, Ramps::N, 0.12, x, y));
          }
      } else if (chance < 0.5 && (s.patches == GRASS_TUFTS || s.patches == POOLS)) {
        // Seven blades rooted 1.5 pixels apart, leaning outwards and getting lighter towards the
        // tip. Their height is 3 pixels far off and up to 7 near the front.
        for (int blade = -3; blade <= 3; ++blade)
          for (int k = 0; k < static_cast<int>(6 * size); ++k)
            put(static_cast<int>(cx + blade * 1.5 + blade * k * 0.2), static_cast<int>(cy - k), Pick(Ramps::ALT, Ramps::N, 0.25 + 0.08 * k, static_cast<int>(cx), k));
      } else if (chance < 0.36 && s.patches == BONES) {
        // The fixed position 0, 0 gives every pixel the same dither threshold, so a shape this
        // thin has one even shade instead of a speckle.
        for (int k = -6; k <= 6; ++k) put(static_cast<int>(cx + k), static_cast<int>(cy + k * 0.3), Pick(Ramps::DETAIL, Ramps::N, 0.85, 0, 0));
        for (int e : {-7, 7})
          for (int dy = -1; dy <= 1; ++dy) put(static_cast<int>(cx + e), static_cast<int>(cy + e * 0.3 + dy), Pick(Ramps::DETAIL, Ramps::N, 0.9, 0, 0));
      } else if (chance > 0.97 && s.patches == RUNES) {
        // Halving the vertical radius lays the circle flat on the ground. At the largest radius,
        // 16.8, a step of two degrees is about 0.6 pixels, so the ring has no holes.
        double r = 14 * size;
        for (int a = 0; a < 360; a += 2) {
          double t = a * PI / 180;
          put(static_cast<int>(cx + r * std::cos(t)), static_cast<int>(cy + 0.5 * r * std::sin(t)), Pick(Ramps::ACCENT, Ramps::NA, 0.95, 0, 0));
        }
      }
    }
}

// Gives one scene per background file, with the terrains first and then the eight sieges. Each row
// has its own seed, so that scenes with the same colours and scenery still differ.
std::vector<Scene> Scenes() {
  const Colour day{90, 140, 215}, haze{200, 215, 230};
  std::vector<Scene> t = {
      {"CmBkDrDd.pcx", day, haze, {140, 110, 70}, {120, 120, 70}, {90, 80, 70}, DEAD_TREES, PLAIN, {}, 11},
      {"CmBkDrMt.pcx", day, haze, {140, 110, 70}, {120, 120, 70}, {110, 100, 100}, MOUNTAINS, ROCKS, {}, 12},
      {"CmBkDrTr.pcx", day, haze, {140, 110, 70}, {110, 125, 65}, {50, 95, 45}, TREES, GRASS_TUFTS, {}, 13},
      {"CmBkDes.pcx", {120, 170, 225}, {240, 225, 200}, {220, 190, 120}, {200, 165, 100}, {205, 170, 110}, DUNES, SAND_RIPPLES, {}, 14},
      {"CmBkGrTr.pcx", day, haze, {90, 150, 60}, {120, 170, 70}, {40, 100, 45}, TREES, GRASS_TUFTS, {}, 15},
      {"CmBkGrMt.pcx", day, haze, {90, 150, 60}, {130, 150, 80}, {100, 110, 120}, MOUNTAINS, GRASS_TUFTS, {}, 16},
      {"CmBkSnTr.pcx", {150, 170, 200}, {235, 240, 245}, {215, 222, 232}, {240, 244, 250}, {60, 90, 80}, TREES, DRIFTS, {}, 17},
      {"CmBkSnMt.pcx", {150, 170, 200}, {235, 240, 245}, {215, 222, 232}, {240, 244, 250}, {120, 125, 145}, MOUNTAINS, DRIFTS, {}, 18},
      {"CmBkSwmp.pcx", {110, 140, 130}, {190, 200, 180}, {90, 100, 60}, {70, 95, 55}, {50, 75, 50}, DEAD_TREES, POOLS, {60, 90, 80}, 19},
      {"CmBkRgh.pcx", {140, 160, 190}, {220, 210, 190}, {150, 125, 95}, {135, 110, 85}, {130, 110, 95}, MOUNTAINS, ROCKS, {}, 20},
      {"CmBkSub.pcx", {25, 20, 30}, {70, 60, 70}, {105, 95, 90}, {85, 80, 85}, {75, 65, 70}, CAVE, ROCKS, {}, 21},
      {"CmBkLava.pcx", {60, 20, 15}, {170, 80, 40}, {70, 55, 50}, {55, 45, 45}, {60, 40, 35}, MOUNTAINS, CRACKS, {255, 150, 40}, 22},
      {"CmBkMag.pcx", {70, 60, 140}, {200, 170, 230}, {110, 95, 140}, {90, 120, 150}, {90, 70, 130}, MOUNTAINS, RUNES, {170, 220, 255}, 23},
      {"CmBkCur.pcx", {60, 60, 70}, {130, 120, 120}, {90, 85, 80}, {70, 70, 65}, {50, 45, 45}, DEAD_TREES, BONES, {}, 24},
      {"CmBkBoat.pcx", day, haze, {150, 105, 60}, {140, 100, 60}, {60, 70, 80}, BOATS, PLANKS, {40, 110, 160}, 25},
      {"CmBkDeck.pcx", day, haze, {160, 115, 65}, {150, 110, 65}, {60, 70, 80}, DECK, PLANKS, {40, 110, 160}, 26},
      {"CmBkBch.pcx", day, haze, {225, 200, 140}, {205, 180, 120}, {60, 70, 80}, SEA, SAND_RIPPLES, {40, 120, 170}, 27},
  };
  // Sieges, by town type: the native ground of the town, its towers beyond.
  struct Town {
    const char* name;
    Colour ground, alt, roof;
    Patches patches;
  };
  const Town towns[8] = {
      {"SgCsBack.pcx", {90, 150, 60}, {120, 170, 70}, {60, 90, 190}, GRASS_TUFTS},
      {"SgRmBack.pcx", {90, 150, 60}, {110, 160, 60}, {60, 150, 60}, GRASS_TUFTS},
      {"SgTwBack.pcx", {215, 222, 232}, {240, 244, 250}, {150, 90, 190}, DRIFTS},
      {"SgInBack.pcx", {70, 55, 50}, {55, 45, 45}, {190, 40, 30}, CRACKS},
      {"SgNcBack.pcx", {140, 110, 70}, {120, 110, 80}, {70, 110, 80}, BONES},
      {"SgDnBack.pcx", {105, 95, 90}, {85, 80, 85}, {120, 60, 150}, ROCKS},
      {"SgStBack.pcx", {150, 125, 95}, {135, 110, 85}, {200, 120, 40}, ROCKS},
      {"SgFrBack.pcx", {90, 100, 60}, {70, 95, 55}, {40, 140, 130}, POOLS},
  };
  for (int k = 0; k < 8; ++k) {
    // The roof colour goes in as the accent, and that one ramp also paints cracks and pools:
    // changing a town's roofs recolours the lava or water on its siege ground too.
    Scene s{towns[k].name, day, haze, towns[k].ground, towns[k].alt, {150, 145, 140}, TOWN, towns[k].patches, towns[k].roof, 40 + k, k};
    if (k == 3) s.accent = {190, 40, 30};
    t.push_back(s);
  }
  return t;
}

// Builds the palette from the scene's colours, then paints from back to front. The order matters:
// the ground pass reads what the scenery pass left near the horizon, and the details lie on the
// finished ground. The horizon must not be greater than the height, as the clearing below starts
// at that row.
IndexedCanvas DrawBackground(const Scene& s, int width = W, int height = H) {
  IndexedCanvas c(width, height, 0);
  Ramps r;
  r.rgb[0] = {0, 0, 0};
  r.Set(Ramps::SKY, Ramps::N, Scale(s.skyTop, 0.7), s.skyTop, s.skyBottom);
  r.Set(Ramps::GROUND, Ramps::N, Scale(s.ground, 0.35), s.ground, mapart::Mix(s.ground, {255, 250, 235}, 0.45));
  r.Set(Ramps::ALT, Ramps::N, Scale(s.groundAlt, 0.35), s.groundAlt, mapart::Mix(s.groundAlt, {255, 250, 235}, 0.45));
  // The light end leans towards the lower sky colour, which makes distant shapes look hazy.
  r.Set(Ramps::SCENERY, Ramps::N, Scale(s.scenery, 0.4), s.scenery, mapart::Mix(s.scenery, s.skyBottom, 0.55));
  // Stones take on some of the ground's colour. Sieges mix in more grey, because the same ramp
  // paints the town's paving.
  Colour stone = s.patches == BONES ? Colour{215, 210, 190} : mapart::Mix(s.ground, {128, 125, 122}, s.town >= 0 ? 0.85 : 0.6);
  r.Set(Ramps::DETAIL, Ramps::N, Scale(stone, 0.3), stone, mapart::Mix(stone, {255, 255, 255}, 0.5));
  Colour accent = s.accent;
  r.Set(Ramps::ACCENT, Ramps::NA, Scale(accent, 0.3), accent, mapart::Mix(accent, {255, 255, 230}, 0.7));
  c.palette = r.rgb;
  int horizon = Horizon(s);
  DrawSky(c, s, horizon);
  // Removes the sky below the horizon, so that DrawGround finds only scenery there. It has to come
  // before DrawScenery, which also paints below that line.
  std::fill(c.indices.begin() + horizon * width, c.indices.end(), 0);
  DrawScenery(c, s, horizon);
  DrawGround(c, s, horizon);
  DrawDetails(c, s, horizon);
  return c;
}

// The hex of the battlefield grid, 45 x 52: true inside or on the edge; `edge` only on it.
bool InHex(int x, int y, bool edge) {
  auto inside = [](double px, double py) {
    double dy = std::abs(py - 26), dx = std::abs(px - 22);
    // The hex stands on a point: its half height is 26 in the middle and drops by half a pixel per
    // column to 15 at the sides.
    return dx <= 22 && dy <= 26 - std::max(0.0, dx - 0) * 11.0 / 22.0 + 0.001 && dy <= 26;
  };
  // Testing pixel centres keeps the shape symmetric: the top row holds columns 21 and 22, and the
  // left side runs from row 11 to 40. Column 44 has its centre 22.5 from the middle, so it stays
  // clear.
  double px = x + 0.5, py = y + 0.5;
  if (!inside(px, py)) return false;
  if (!edge) return true;
  // An inside pixel is on the edge when one of its four direct neighbours is outside; diagonal
  // neighbours don't count, which keeps the line thin.
  return !inside(px - 1, py) || !inside(px + 1, py) || !inside(px, py - 1) || !inside(px, py + 1);
}

void AddCellPictures(DataSet& data) {
  // The grid: the hex's outline in a dark, earthy line; index 0 is clear.
  IndexedCanvas grid(45, 52, 0);
  // The two tones alternate from pixel to pixel, so the line stays visible on light and on dark
  // ground.
  grid.palette[1] = {24, 30, 18};
  grid.palette[2] = {70, 78, 52};
  for (int y = 0; y < 52; ++y)
    for (int x = 0; x < 45; ++x)
      if (InHex(x, y, true)) grid.Put(x, y, (x + y) % 2 ? 1 : 2);
  data.AddBitmapEntry("ccellgrd.pcx", WritePicture8(grid));
  // The shade: every other pixel of the hex dark, so the ground shows through by half.
  IndexedCanvas shade(45, 52, 0);
  // Inside, only pixels with an even x + y are set, but the edge is set throughout, which gives
  // the shaded hex a closed outline.
  shade.palette[1] = {8, 12, 20};
  for (int y = 0; y < 52; ++y)
    for (int x = 0; x < 45; ++x)
      if (InHex(x, y, false) && ((x + y) % 2 == 0 || InHex(x, y, true))) shade.Put(x, y, 1);
  data.AddBitmapEntry("ccellshd.pcx", WritePicture8(shade));
  // The count box: a gold frame round a field the battle tints by the stack's effects.
  IndexedCanvas box(30, 11, 2);
  box.palette[1] = {120, 90, 30};
  box.palette[2] = {110, 80, 160};
  box.palette[3] = {240, 205, 100};
  box.FrameRect(0, 0, 30, 11, 1);
  // Drawn after the frame, so the top edge between the corners turns a lighter gold, as if lit
  // from above.
  for (int x = 1; x < 29; ++x) box.Put(x, 0, 3);
  data.AddBitmapEntry("CmNumWin.pcx", WritePicture8(box));
}

}  // namespace

IndexedCanvas DrawTownLand(int townType, int width, int height, int horizon) {
  // Each town type's own land, as its dwellers know it: meadows under a blue sky, a forest
  // glade, snowy heights, lava under a burning sky, grey dead land, a cave vault, a dry rocky
  // plain, a swamp.
  const Colour day{90, 140, 215}, haze{200, 215, 230};
  // Indexed by town type, in the same order as the siege table. `town` keeps its default of -1, so
  // the ground gets no paving and details may lie anywhere on it.
  const Scene lands[8] = {
      {"", day, haze, {90, 150, 60}, {120, 170, 70}, {95, 120, 150}, MOUNTAINS, GRASS_TUFTS, {}, 60},
      {"", {100, 160, 215}, {215, 235, 220}, {80, 140, 55}, {110, 160, 60}, {35, 95, 45}, TREES, GRASS_TUFTS, {}, 61},
      {"", {150, 170, 200}, {235, 240, 245}, {215, 222, 232}, {240, 244, 250}, {120, 125, 145}, MOUNTAINS, DRIFTS, {}, 62},
      {"", {60, 20, 15}, {200, 80, 40}, {70, 55, 50}, {55, 45, 45}, {60, 40, 35}, MOUNTAINS, CRACKS, {255, 140, 40}, 63},
      {"", {60, 60, 70}, {130, 120, 120}, {90, 85, 80}, {70, 70, 65}, {50, 45, 45}, DEAD_TREES, BONES, {}, 64},
      {"", {25, 20, 30}, {70, 60, 70}, {105, 95, 90}, {85, 80, 85}, {75, 65, 70}, CAVE, ROCKS, {}, 65},
      {"", {140, 160, 190}, {235, 215, 180}, {170, 135, 90}, {150, 120, 80}, {165, 110, 80}, MOUNTAINS, ROCKS, {}, 66},
      {"", {110, 140, 130}, {190, 200, 180}, {90, 100, 60}, {70, 95, 55}, {50, 75, 50}, TREES, POOLS, {60, 90, 80}, 67},
  };
  // A type outside 0..7 gets the nearest land instead of reading past the table.
  Scene s = lands[std::clamp(townType, 0, 7)];
  // A horizon of 0 or less counts as not set, and the land then uses the battlefield's own row.
  s.horizon = horizon;
  return DrawBackground(s, width, height);
}

void AddBackgrounds(DataSet& data) {
  for (const Scene& s : Scenes()) data.AddBitmapEntry(s.name, WritePicture8(DrawBackground(s)));
  AddCellPictures(data);
}

}  // namespace datagen::combatart

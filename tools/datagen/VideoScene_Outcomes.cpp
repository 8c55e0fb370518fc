// The clips of an ending: a battle won, lost, fled or given up, a town held or taken, the whole
// game won or lost. Each main clip tells its moment; its loop clip (where the table names one)
// keeps the scene alive in frames that run round to the first. Each scene is laid out 128 x 96
// units; a wider picture centres it, the land, the road and the wall running on to its sides.
#include <algorithm>
#include <cmath>

#include "VideoScene.h"

namespace datagen::clipart {

namespace {

constexpr int W = 128, H = 96, FRAMES = 10;  // the layout, in units
const Colour OURS = {40, 70, 170}, THEIRS = {150, 30, 30}, GRASS = {70, 120, 50}, STONE = {150, 140, 130};
const Colour ROOF = {120, 40, 40}, WOOD = {90, 64, 40};

double Phase(int f) { return TAU * f / FRAMES; }

// A field under a sky: day, dusk or night by `light` (1 bright day .. 0 dark).
void Field(ClipPicture& p, double light, Colour dusk, int seed) {
  p.Gradient(0, 72, Mix({30, 25, 45}, {90, 140, 215}, light), Mix(dusk, {190, 215, 240}, light));
  Hills(p, 60, 5, seed, Mix({50, 45, 60}, {100, 130, 120}, light));
  Hills(p, 76, 4, seed + 5, Mix({35, 45, 30}, GRASS, light));
}

// A won battle: soldiers stand on the field while their banner is raised and unfurls.
void Victory(ClipPicture& p, int f) {
  Field(p, 1, {250, 200, 140}, 2);
  const double rise = std::min(1.0, f / 5.0), pole = 14 + 30 * rise;
  Banner(p, 64, 86, pole, 18 * (0.4 + 0.6 * rise), 12, OURS, Phase(f) * 2);
  for (int k = 0; k < 5; ++k) {
    const double x = 18 + k * 22 + (k > 1) * 14;
    Marcher(p, x, 90 + k % 2 * 3, 1.3, OURS, {200, 170, 60}, k == 2 ? 0 : std::sin(Phase(f) + k) * 0.3);
  }
}

// A lost battle at dusk: the banner topples onto a field of broken spears while smoke rises;
// the loop keeps the smoke rising and the crows circling.
void Defeat(ClipPicture& p, int f, bool loop) {
  Field(p, 0.3, {160, 70, 50}, 4);
  for (int k = 0; k < 6; ++k) {
    const double x = 10 + k * 21, lean = (k % 3 - 1) * 5.0;
    p.Line(x, 90, x + lean, 76, 1, WOOD);
  }
  const double fall = loop ? 1.0 : std::min(1.0, f / 6.0), a = fall * 1.35;
  const double tx = 64 + 34 * std::sin(a), ty = 88 - 34 * std::cos(a);
  p.Line(64, 88, tx, ty, 1.5, WOOD);
  p.Polygon({{tx, ty}, {tx + 12 * std::cos(a), ty + 12 * std::sin(a)},
             {tx + 12 * std::cos(a) - 8 * std::sin(a), ty + 12 * std::sin(a) + 8 * std::cos(a)},
             {tx - 8 * std::sin(a), ty + 8 * std::cos(a)}},
            Mix(OURS, {0, 0, 0}, 0.3));
  Smoke(p, 30, 74, f / static_cast<double>(FRAMES), {70, 65, 70}, 0.6);
  Smoke(p, 98, 78, f / static_cast<double>(FRAMES) + 0.5, {70, 65, 70}, 0.5);
  for (int k = 0; k < 3; ++k) {
    const double a2 = Phase(f) + k * TAU / 3;
    Bird(p, 64 + 28 * std::cos(a2), 20 + 6 * std::sin(a2), 3, Phase(f) * 2 + k, {15, 10, 15});
  }
}

// A retreat: the riders gallop away to the left across the meadow, dust behind them; the loop
// follows the last rider at the gallop while the ground runs past.
void Retreat(ClipPicture& p, int f, bool loop) {
  Field(p, 0.7, {230, 150, 90}, 6);
  const double run = loop ? 0 : f * 7.0;
  p.Rect(p.Left(), 84, p.Right(), H, {110, 100, 60});  // the road
  const int stones = std::max(8, static_cast<int>(std::ceil((p.Right() - p.Left()) / 16)));
  for (int k = 0; k < stones; ++k) {  // stones on the road running past, one every 16 units
    const double x = p.Left() + std::fmod(k * 16 + (loop ? f * 16.0 * 8 / FRAMES : 0) + 512, stones * 16.0);
    p.Ellipse(x, 88 + k % 3 * 3, 1.5, 1, {80, 70, 45});
  }
  const int riders = loop ? 1 : 3;
  for (int k = 0; k < riders; ++k) {
    const double x = loop ? 70 : 90 + k * 18 - run;
    p.Haze(x + 14, 88, 8, 4, {180, 160, 120}, 0.7);
    Rider(p, x, 92 - k % 2 * 3, 1, OURS, {110.0 - k * 20, 70, 40}, Phase(f) * 2 + k, false);
  }
}

// A surrender: a white flag goes up over the wall while the swords are laid down before it.
void Surrender(ClipPicture& p, int f) {
  Field(p, 0.55, {170, 150, 150}, 8);
  const double left = std::floor(p.Left() / 12) * 12;  // the wall's courses keep their places
  p.Rect(p.Left(), 62, p.Right(), 86, STONE);
  for (double x = left; x < p.Right(); x += 12) p.Rect(x, 56, x + 7, 62, STONE);
  for (int y = 66; y < 86; y += 6)
    for (double x = left + (y / 6) % 2 * 6; x < p.Right(); x += 12) p.Rect(x, y, x + 1, y + 6, Mix(STONE, {0, 0, 0}, 0.3));
  p.Rect(p.Left(), 86, p.Right(), H, {60, 80, 45});
  const double up = std::min(1.0, f / 5.0);
  Banner(p, 64, 62, 8 + 26 * up, 16, 11, {240, 240, 235}, Phase(f) * 2);
  for (int k = 0; k < 3; ++k) p.Line(40 + k * 20, 92, 52 + k * 20, 90 - k % 2, 1.5, {190, 190, 200});
}

// A town held: the defenders' heads over the battlements while their banners go up on both
// towers; the loop keeps the banners flying.
void Defended(ClipPicture& p, int f, bool loop) {
  Field(p, 0.9, {240, 200, 150}, 10);
  constexpr double s = 1.6, g = 92;
  std::vector<Point> tops;
  Castle(p, 64, g, s, STONE, ROOF, false, &tops);
  const double up = loop ? 1.0 : std::min(1.0, f / 6.0);
  for (const Point& top : tops) Banner(p, top.first, top.second + 1, 4 + 8 * up, 11, 7, OURS, Phase(f) * 2 + top.first);
  for (int k = 0; k < 5; ++k) {  // a defender in each gap of the battlements
    const double x = 64 - 12 * s + k * 4.4 * s + 3.4 * s, y = g - 23.5 * s + std::sin(Phase(f) + k * 1.3) * 0.8;
    p.Ellipse(x, y, 1.8, 2, {225, 180, 140});
    p.Ellipse(x, y - 1, 2, 1.1, {150, 150, 165});
    p.Line(x + 2, y + 3, x + 2, y - 9, 0.8, WOOD);
  }
}

// A town taken: the enemy's banner over the keep while a tower breaks and falls in dust; the
// loop shows the ruin burning.
void Fallen(ClipPicture& p, int f, bool loop) {
  Field(p, 0.35, {180, 80, 40}, 12);
  const double s = 1.9;
  p.Rect(64 - 12 * s, 90 - 22 * s, 64 + 12 * s, 90, Mix(STONE, {0, 0, 0}, 0.3));
  for (int k = 0; k < 6; k += 2) p.Rect(64 - 12 * s + k * 4.4 * s, 90 - 25 * s, 64 - 12 * s + k * 4.4 * s + 2.4 * s, 90 - 22 * s, Mix(STONE, {0, 0, 0}, 0.3));
  p.Ellipse(64, 90 - 7 * s, 3.5 * s, 3.5 * s, {20, 15, 15});
  p.Rect(64 - 3.5 * s, 90 - 7 * s, 64 + 3.5 * s, 90, {20, 15, 15});
  // The left tower stands; the right one sinks and leans, leaving a stump.
  p.Rect(64 - 16 * s - 4.5 * s, 90 - 32 * s, 64 - 16 * s + 4.5 * s, 90, Mix(STONE, {0, 0, 0}, 0.25));
  const double fall = loop ? 1.0 : std::min(1.0, f / 7.0), lean = fall * 0.9, sink = fall * 14;
  // The broken top turns outward about the break's outer corner as it sinks.
  const double px = 64 + 20.5 * s, py = 90 - 12 * s + sink, h = 20 * s;
  auto turned = [&](double lx, double ly) -> Point {
    return {px + lx * std::cos(lean) - ly * std::sin(lean), py + lx * std::sin(lean) + ly * std::cos(lean)};
  };
  if (fall < 1) p.Polygon({turned(-9 * s, 0), turned(0, 0), turned(0, -h), turned(-9 * s, -h)}, Mix(STONE, {0, 0, 0}, 0.25));
  const double bx = 64 + 16 * s;
  p.Rect(bx - 4.5 * s, 90 - 12 * s, bx + 4.5 * s, 90, Mix(STONE, {0, 0, 0}, 0.35));
  p.Haze(bx + 4, 84, 22 * fall + 4, 10, {120, 100, 80}, 0.6);
  Banner(p, 64, 90 - 25 * s, 16, 12, 8, THEIRS, Phase(f) * 2);
  for (int k = 0; k < 3; ++k)
    Flame(p, 40 + k * 22, 90 - 22 * s + 4 + k % 2 * 20, 8 + 3 * std::sin(Phase(f) * 2 + k), 3, 1.5 * std::sin(Phase(f) + k));
  p.Glow(64, 60, 50, 0.35 + 0.05 * std::sin(Phase(f) * 3));
  Smoke(p, 80, 50, f / static_cast<double>(FRAMES), {60, 55, 60}, 0.55);
}

// The game lost: the sun goes down behind a ruined castle on the hill and the land darkens.
void GameLost(ClipPicture& p, int f) {
  const double t = f / (FRAMES - 1.0);
  p.Gradient(0, 72, Mix({70, 50, 90}, {15, 12, 30}, t), Mix({230, 110, 60}, {90, 40, 50}, t));
  p.Ellipse(84, 56 + t * 14, 9, 9, Mix({250, 170, 90}, {200, 70, 40}, t));
  Hills(p, 62, 8, 14, Mix({45, 35, 45}, {20, 15, 25}, t));
  const Colour ruin = Mix({60, 50, 55}, {25, 20, 28}, t);
  const double g = RidgeHeight(44, 62, 8, 14) + 2;
  p.Rect(30, g - 20, 58, g, ruin);
  p.Polygon({{28, g - 20}, {34, g - 32}, {40, g - 24}, {46, g - 36}, {52, g - 22}, {60, g - 20}}, ruin);
  p.Rect(41, g - 10, 46, g, Mix(ruin, {0, 0, 0}, 0.5));
  Bird(p, 90 - f * 3, 30, 3, f * 1.8, {10, 8, 12});
  p.Rect(p.Left(), 86, p.Right(), H, Mix({30, 30, 25}, {12, 12, 10}, t));
}

// The game won: the castle on its hill with banners on both towers under a golden sky; the
// sun's rays turn slowly behind it and birds cross.
void GameWon(ClipPicture& p, int f) {
  p.Gradient(0, 70, {120, 160, 230}, {255, 215, 140});
  for (int k = 0; k < 10; ++k) {
    const double a = Phase(f) * 0.1 + TAU * k / 10;
    p.Polygon({{64, 40}, {64 + 100 * std::cos(a - 0.12), 40 + 100 * std::sin(a - 0.12)},
               {64 + 100 * std::cos(a + 0.12), 40 + 100 * std::sin(a + 0.12)}},
              Mix({190, 190, 200}, {255, 230, 160}, 0.5));
  }
  p.Glow(64, 40, 40, 0.6, {140, 120, 60});
  Hills(p, 72, 6, 16, {80, 140, 60});
  std::vector<Point> tops;
  Castle(p, 64, 74, 1.3, {210, 200, 185}, {60, 80, 170}, false, &tops);
  for (const Point& top : tops) Banner(p, top.first, top.second + 1, 10, 10, 6, OURS, Phase(f) * 2 + top.first);
  Banner(p, 64, 74 - 25 * 1.3, 14, 12, 8, {220, 180, 50}, Phase(f) * 2 + 1);
  for (int k = 0; k < 3; ++k) Bird(p, 20 + f * 5 + k * 9, 20 + k * 4, 2.5, Phase(f) * 3 + k, {50, 40, 40});
}

}  // namespace

SmackerClip DrawOutcomeClip(const std::string& name, int width, int height) {
  const double unit = std::min(width / static_cast<double>(W), height / static_cast<double>(H));
  const double originX = (width / unit - W) / 2;
  return RenderClip(width, height, FRAMES, 100, [&name](ClipPicture& p, int f) {
    if (name == "Win3") Victory(p, f);
    else if (name == "lbstart" || name == "lbloop") Defeat(p, f, name == "lbloop");
    else if (name == "rtstart" || name == "rtloop") Retreat(p, f, name == "rtloop");
    else if (name == "Surrender") Surrender(p, f);
    else if (name == "Defendall" || name == "defendloop") Defended(p, f, name == "defendloop");
    else if (name == "LoseCstl" || name == "LoseCslp") Fallen(p, f, name == "LoseCslp");
    else if (name == "LoseGame") GameLost(p, f);
    else GameWon(p, f);
  }, unit, originX);
}

}  // namespace datagen::clipart

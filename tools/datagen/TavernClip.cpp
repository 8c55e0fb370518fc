// The tavern's clip, played in the tavern window's sunken box: a taproom of plank walls, a fire
// burning in a stone hearth, shelves of bottles and mugs, a lantern swinging from the beam and
// the keeper behind his counter polishing a mug. Sixteen frames that run round to the first.
#include <algorithm>
#include <cmath>

#include "MediaData.h"
#include "VideoScene.h"

namespace {

using datagen::clipart::ClipPicture;
using datagen::clipart::Colour;
using datagen::clipart::Flame;
using datagen::clipart::Mix;
using datagen::clipart::TAU;

constexpr int WIDTH = 252, HEIGHT = 124, FRAMES = 16;

const Colour PLANK = {110, 72, 40}, PLANK_DARK = {70, 44, 24}, STONE = {120, 112, 104}, STONE_DARK = {70, 64, 60};
const Colour SOOT = {25, 18, 14}, COUNTER = {96, 58, 30}, COUNTER_TOP = {150, 100, 56}, SKIN = {226, 180, 140};
const Colour HAIR = {90, 50, 25}, SHIRT = {160, 60, 40}, APRON = {225, 218, 200}, PEWTER = {176, 180, 190};
const Colour FOAM = {250, 246, 232}, ALE = {200, 130, 30}, BRASS = {220, 170, 60};

void Walls(ClipPicture& s) {
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x) {
      const int board = x / 14;
      const double grain = 0.5 + 0.25 * std::sin(y * 0.35 + board * 2.1 + std::sin(x * 0.5) * 0.6);
      Colour c = Mix(PLANK_DARK, PLANK, grain + (board % 2) * 0.1);
      if (x % 14 == 0) c = PLANK_DARK;
      s.Put(x, y, c);
    }
  s.Rect(0, 0, WIDTH, 7, PLANK_DARK);  // the ceiling beam
  s.Rect(0, 7, WIDTH, 8, SOOT);
}

void Hearth(ClipPicture& s, int frame) {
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
    Flame(s, x, 88, h, 6, sway);
  }
}

void Shelves(ClipPicture& s) {
  const Colour bottles[5] = {{40, 110, 50}, {120, 30, 40}, {60, 70, 140}, {150, 110, 40}, {40, 90, 80}};
  for (int shelf = 0; shelf < 2; ++shelf) {
    const int y = 34 + shelf * 24;
    s.Rect(150, y, 248, y + 3, PLANK_DARK);
    for (int k = 0; k < 6; ++k) {
      const int x = 156 + k * 15;
      if (shelf == 0) {
        const Colour c = bottles[(k * 3) % 5];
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

void Keeper(ClipPicture& s, int frame) {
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

void Counter(ClipPicture& s) {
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

void Lantern(ClipPicture& s, int frame) {
  const double swing = 0.18 * std::sin(TAU * frame / FRAMES), len = 26;
  const double x = 118 + len * std::sin(swing), y = 7 + len * std::cos(swing);
  s.Line(118, 7, x, y, 1.2, SOOT);
  s.Rect(x - 5, y, x + 6, y + 13, BRASS);
  s.Rect(x - 3, y + 2, x + 4, y + 11, {255, 225, 130});
  s.Glow(x, y + 6, 40, 0.35);
}

}  // namespace

SmackerClip DrawTavernClip() {
  return datagen::clipart::RenderClip(WIDTH, HEIGHT, FRAMES, 100, [](ClipPicture& s, int f) {
    Walls(s);
    Shelves(s);
    Hearth(s, f);
    s.Glow(46, 80, 70 + 6 * std::sin(TAU * f / FRAMES * 3), 0.45);  // the fire's flickering light
    Keeper(s, f);
    Counter(s);
    Lantern(s, f);
  });
}

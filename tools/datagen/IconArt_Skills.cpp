// The pictures of a hero's skills, morale and luck and of the spells, drawn with the battle
// painter:
// - "pskill.def" (82x93, message boxes; attack, defense, power, knowledge, experience, spell
//   points) and "pskil42.def" (42x42, hero screen; attack, defense, power, spell points,
//   experience, knowledge): a sword, a shield, a staff, an open book, a gold star on ribbons
//   and a drop of mana, each over a ground of its own colour;
// - morale and luck for a value v of -3..+3: "imrl42.def"/"ilck42.def" and "imrlb.def"/
//   "ilckb.def" (42x38, frame v + 3) and "imrl82.def"/"ilck82.def" (82x93, frame v + 3 for
//   v of -3..+1; the message boxes show +1, 0 and -1). Morale shows |v| smiling or frowning
//   faces (one plain face for none), luck |v| four-leaf clovers or upturned horseshoes (a
//   plain three-leaf clover for none);
// - "pskil32.def" (32x32, trade screen and kingdom overview) the same in the message boxes'
//   order; "imrl30.def"/"ilck30.def" (30x20, trade screen) morale and luck, frame v + 3;
// - "secsk82.def" (82x93), "secskill.def" (44x44) and "secsk32.def" (32x32): frame
//   3 x (skill + 1) + level - 1 shows the skill's emblem inside a border of bronze, silver or
//   gold for basic, advanced and expert; frames 0-2 are the empty borders;
// - "spellint.def" (48x36, frame s + 1, frame 0 an empty plate): the spell's emblem on a plate of
//   its school's colour; "spells.def" (78x65, the spell book, frame s) the same emblem on a round
//   seal of the school's colour, clear round it;
// - the hero's status panel "AdStatHr.pcx", with the sword, shield, staff, book and drop of mana
//   over the boxes of the primary skills and the spell points, and the hero quick view's
//   background "heroqvbk.pcx" with the same over its values.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "AdventureWindowArt.h"
#include "IconArtKit.h"
#include "StatusPanelArt.h"
#include "WorldTablesKit.h"
#include "world/tables/SpellTraits.h"
#include "world/tables/TableRows.h"

namespace datagen::combatart {

namespace {

constexpr int SECONDARY_SKILLS = 28;

// Materials of the emblems.
enum : int { METAL, GOLD, WOOD, RED, BLUE, GREEN, WHITE, DARK };
const std::vector<Colour> EMBLEM_INKS = {{185, 190, 205}, {232, 186, 62}, {125, 82, 45}, {205, 45, 40},
                                         {60, 105, 220},  {60, 165, 70},  {240, 236, 220}, {45, 40, 40}};

std::vector<Point> Star(double cx, double cy, double outer, double inner, int points) {
  std::vector<Point> star;
  for (int i = 0; i < 2 * points; ++i) {
    const double a = -PI / 2 + i * PI / points, r = i % 2 ? inner : outer;
    star.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return star;
}

void Sword(Painter& p, double x, double y, double s) {
  p.Limb(x - 8 * s, y + 10 * s, x + 18 * s, y - 26 * s, 4.5 * s, 1 * s, METAL);
  p.Limb(x - 17 * s, y + 3 * s, x - 1 * s, y + 15 * s, 2.6 * s, 2.6 * s, GOLD);
  p.Limb(x - 9 * s, y + 10 * s, x - 15 * s, y + 18 * s, 2.2 * s, 2.2 * s, WOOD);
  p.Ball(x - 16.5 * s, y + 20 * s, 3.5 * s, 3.5 * s, GOLD);
}

void Shield(Painter& p, double x, double y, double s, int field) {
  auto at = [&](std::vector<Point> pts) {
    for (auto& [px, py] : pts) px = x + px * s, py = y + py * s;
    return pts;
  };
  p.Shape(at({{-18, -22}, {18, -22}, {18, -2}, {0, 24}, {-18, -2}}), METAL, 0.5);
  p.Shape(at({{-14, -18}, {14, -18}, {14, -3}, {0, 18}, {-14, -3}}), field, 0.5);
  p.Shape(at({{-2.5, -18}, {2.5, -18}, {2.5, 17}, {-2.5, 17}}), GOLD, 0.65);
  p.Shape(at({{-14, -8}, {14, -8}, {14, -3}, {-14, -3}}), GOLD, 0.65);
  p.Ball(x, y - 5.5 * s, 4 * s, 4 * s, GOLD);
}

void Staff(Painter& p) {
  p.Limb(-12, 26, 8, -16, 2.2, 2.8, WOOD);
  p.Limb(8, -16, 2, -30, 1.5, 1, GOLD);
  p.Limb(8, -16, 18, -26, 1.5, 1, GOLD);
  p.Ball(10, -26, 6.5, 6.5, RED);
  for (auto [sx, sy] : {Point{-4, -34}, Point{22, -36}, Point{24, -16}, Point{-2, -20}}) p.Ball(sx, sy, 1.8, 1.8, GOLD);
}

void OpenBook(Painter& p, double x, double y, double s, int cover) {
  auto at = [&](std::vector<Point> pts) {
    for (auto& [px, py] : pts) px = x + px * s, py = y + py * s;
    return pts;
  };
  p.Shape(at({{-27, -10}, {0, -6}, {27, -10}, {27, 18}, {0, 22}, {-27, 18}}), cover, 0.4);
  p.Shape(at({{-24, -14}, {-1, -8}, {-1, 18}, {-24, 14}}), WHITE, 0.75);
  p.Shape(at({{1, -8}, {24, -14}, {24, 14}, {1, 18}}), WHITE, 0.6);
  for (int k = 0; k < 4; ++k) {
    const double ly = -6 + 6 * k;
    p.Limb(x - 20 * s, y + (ly - 3) * s, x - 5 * s, y + (ly + 1) * s, 0.7 * s, 0.7 * s, DARK);
    p.Limb(x + 5 * s, y + (ly + 1) * s, x + 20 * s, y + (ly - 3) * s, 0.7 * s, 0.7 * s, DARK);
  }
}

void Medal(Painter& p) {
  p.Shape({{-12, 0}, {-2, 0}, {-8, 30}, {-13, 24}, {-18, 28}}, RED, 0.5);
  p.Shape({{12, 0}, {2, 0}, {8, 30}, {13, 24}, {18, 28}}, BLUE, 0.5);
  p.Shape(Star(0, -8, 26, 11, 5), GOLD, 0.55);
  p.Shape(Star(0, -8, 14, 6, 5), GOLD, 0.85);
}

void ManaDrop(Painter& p) {
  p.Shape({{0, -32}, {-13, -2}, {13, -2}}, BLUE, 0.7);
  p.Ball(0, 6, 15, 15, BLUE);
  p.Ball(-5, 0, 3.5, 5, WHITE, 0.3);
  for (auto [sx, sy] : {Point{-18, -20}, Point{18, -14}, Point{16, 22}}) p.Ball(sx, sy, 2, 2, WHITE);
}

// A face: its mouth smiles for a mood above zero, frowns below it, is straight at zero.
void Face(Painter& p, double x, double y, double r, int mood) {
  p.Ball(x, y, r, r, mood > 0 ? GOLD : mood < 0 ? RED : METAL);
  for (int side : {-1, 1}) {
    p.Ball(x + side * r * 0.36, y - r * 0.22, r * 0.11, r * 0.17, DARK);
    if (mood < 0) p.Limb(x + side * r * 0.55, y - r * 0.55, x + side * r * 0.15, y - r * 0.42, r * 0.06, r * 0.06, DARK);
  }
  for (int k = -6; k <= 6; ++k) {
    const double t = k / 6.0;
    p.Ball(x + t * r * 0.5, y + r * 0.34 + mood * r * 0.2 * (1 - t * t), r * 0.08, r * 0.08, DARK);
  }
}

void Clover(Painter& p, double x, double y, double s, int leaves, int material) {
  p.Limb(x, y, x + 6 * s, y + 20 * s, 1.6 * s, 1.2 * s, material);
  for (int k = 0; k < leaves; ++k) {
    const double a = -PI / 2 + 2 * PI * k / leaves + (leaves == 4 ? PI / 4 : 0);
    p.Ball(x + 7 * s * std::cos(a), y + 7 * s * std::sin(a), 7.5 * s, 5.5 * s, material, a);
  }
}

// A horseshoe turned over, its opening down: luck running out.
void Horseshoe(Painter& p, double x, double y, double s) {
  for (int k = 0; k <= 16; ++k) {
    const double a = PI * (-0.12 + 1.24 * k / 16);
    const double r = (k == 0 || k == 16) ? 4 : 3.4;
    p.Ball(x + 12 * s * std::cos(a), y - 12 * s * std::sin(a), r * s, r * s, WOOD);
  }
  for (int k = 1; k <= 15; k += 2) {
    const double a = PI * (-0.12 + 1.24 * k / 16);
    if (k != 7 && k != 9) p.Ball(x + 12 * s * std::cos(a), y - 12 * s * std::sin(a), 0.9 * s, 0.9 * s, DARK);
  }
}

// Where |v| faces or charms stand, back ones first.
std::vector<Point> Row(int n) {
  if (n <= 1) return {{0, 0}};
  if (n == 2) return {{-13, 0}, {13, 0}};
  return {{-22, 3}, {22, 3}, {0, -3}};
}

LargeDrawing DrawBonus(bool luck, int v) {
  std::vector<Colour> inks = EMBLEM_INKS;
  inks[GOLD] = {245, 205, 70};
  inks[RED] = {200, 95, 80};
  inks[METAL] = {185, 180, 165};
  inks[WOOD] = luck ? Colour{165, 165, 178} : Colour{150, 80, 45};  // a horseshoe's iron
  inks[GREEN] = v > 0 ? Colour{50, 175, 60} : Colour{150, 165, 120};
  return DrawLarge(inks, 5, [luck, v](Painter& p) {
    const int n = std::max(1, std::abs(v));
    for (auto [x, y] : Row(n)) {
      if (!luck) Face(p, x, y, 15, v > 0 ? 1 : v < 0 ? -1 : 0);
      else if (v < 0) Horseshoe(p, x, y, 0.95);
      else Clover(p, x, y - 4, 0.9, v > 0 ? 4 : 3, GREEN);
    }
  });
}

// The eight points of the compass rose on a ring: the winding roads a pathfinder reads.
void Compass(Painter& p) {
  p.Ball(0, 0, 20, 20, WOOD);
  p.Ball(0, 0, 16, 16, WHITE);
  p.Shape({{0, -22}, {4, 0}, {0, 22}, {-4, 0}}, RED, 0.6);
  p.Shape({{-22, 0}, {0, -4}, {22, 0}, {0, 4}}, DARK, 0.5);
  p.Ball(0, 0, 2.5, 2.5, GOLD);
}

void Bow(Painter& p) {
  for (int k = 0; k < 12; ++k) {
    const double a0 = PI * (0.6 + 0.8 * k / 12), a1 = PI * (0.6 + 0.8 * (k + 1) / 12);
    p.Limb(24 + 30 * std::cos(a0), -30 * std::sin(a0) + 0, 24 + 30 * std::cos(a1), -30 * std::sin(a1), 2.2, 2.2, WOOD);
  }
  p.Limb(24 + 30 * std::cos(PI * 0.6), -30 * std::sin(PI * 0.6), 24 + 30 * std::cos(PI * 1.4), -30 * std::sin(PI * 1.4), 0.5, 0.5, WHITE);
  p.Limb(-16, 0, 24, 0, 1, 1, WOOD);
  p.Shape({{-22, 0}, {-14, -4}, {-14, 4}}, METAL, 0.6);
  p.Shape({{18, 0}, {26, -5}, {28, 0}, {26, 5}}, RED, 0.6);
}

void Wheel(Painter& p) {
  for (int k = 0; k < 6; ++k) {
    const double a = PI * k / 3;
    p.Limb(0, 0, 17 * std::cos(a), 17 * std::sin(a), 1.6, 1.6, WOOD);
  }
  for (int k = 0; k < 24; ++k) {
    const double a = 2 * PI * k / 24;
    p.Ball(19 * std::cos(a), 19 * std::sin(a), 3.2, 3.2, WOOD);
  }
  p.Ball(0, 0, 4.5, 4.5, METAL);
}

void Spyglass(Painter& p) {
  p.Limb(-22, 14, 2, 0, 3.5, 3.5, GOLD);
  p.Limb(2, 0, 22, -12, 5, 6, WOOD);
  p.Ball(22, -12, 3.5, 6, BLUE, -0.5);
  p.Limb(-6, 5, -3, 3, 4.2, 4.2, METAL);
}

// A sealed scroll of agreement.
void SealedScroll(Painter& p) {
  p.Shape({{-16, -16}, {16, -16}, {16, 16}, {-16, 16}}, WHITE, 0.65);
  p.Limb(-19, -17, 19, -17, 4.5, 4.5, WHITE);
  p.Limb(-19, 17, 19, 17, 4.5, 4.5, WHITE);
  for (int k = 0; k < 3; ++k) p.Limb(-10, -8 + 6 * k, 10 - 4 * (k % 2), -8 + 6 * k, 0.8, 0.8, DARK);
  p.Limb(4, 17, 8, 30, 1.8, 1.5, BLUE);
  p.Ball(4, 16, 6, 6, RED);
}

void Anchor(Painter& p) {
  p.Limb(0, -22, 0, 20, 2.8, 2.8, METAL);
  p.Limb(-10, -14, 10, -14, 2.2, 2.2, METAL);
  p.Ball(0, -26, 4.5, 4.5, METAL);
  p.Ball(0, -26, 2, 2, DARK);
  for (int k = 0; k < 10; ++k) {
    const double a0 = PI * (0.1 + 0.8 * k / 10), a1 = PI * (0.1 + 0.8 * (k + 1) / 10);
    p.Limb(18 * std::cos(a0), 4 + 18 * std::sin(a0), 18 * std::cos(a1), 4 + 18 * std::sin(a1), 2.6, 2.6, METAL);
  }
  p.Shape({{-21, 4}, {-13, 6}, {-19, 12}}, METAL, 0.6);
  p.Shape({{21, 4}, {13, 6}, {19, 12}}, METAL, 0.6);
}

void Banner(Painter& p, int cloth) {
  p.Limb(-14, 30, -14, -28, 1.8, 1.8, WOOD);
  p.Ball(-14, -30, 3, 3, GOLD);
  p.Shape({{-12, -26}, {20, -22}, {12, -10}, {20, 2}, {-12, -2}}, cloth, 0.55);
  p.Shape(Star(2, -13, 6, 2.5, 5), GOLD, 0.8);
}

void Candle(Painter& p) {
  p.Ball(0, 22, 18, 5, GOLD);
  p.Shape({{-6, 20}, {6, 20}, {6, -8}, {-6, -8}}, WHITE, 0.6);
  p.Limb(0, -8, 0, -12, 0.7, 0.7, DARK);
  p.Shape({{0, -28}, {-5, -14}, {0, -10}, {5, -14}}, GOLD, 0.9);
  p.Ball(0, -14, 2.2, 3, WHITE);
}

void CrystalBall(Painter& p) {
  p.Shape({{-12, 24}, {12, 24}, {7, 12}, {-7, 12}}, GOLD, 0.5);
  p.Ball(0, -4, 17, 17, BLUE);
  p.Ball(-6, -10, 4, 6, WHITE, 0.5);
  p.Shape(Star(4, 0, 5, 2, 4), WHITE, 0.9);
}

void Boulder(Painter& p) {
  for (int k = 0; k < 3; ++k) p.Limb(-26 + 6 * k, 18 - 4 * k, -6, -2 + 2 * k, 1.2, 0.6, WHITE);
  p.Ball(8, -12, 15, 14, METAL);
  p.Ball(4, -16, 4, 3, WHITE);
  p.Shape({{-24, 30}, {26, 30}, {26, 22}, {-24, 22}}, WOOD, 0.4);
}

void Eye(Painter& p) {
  p.Shape({{-26, 0}, {-12, -12}, {12, -12}, {26, 0}, {12, 12}, {-12, 12}}, WHITE, 0.75);
  p.Ball(0, 0, 10, 10, GOLD);
  p.Ball(0, 0, 5, 5, DARK);
  p.Ball(-3, -4, 2, 2, WHITE);
  p.Limb(-24, -8, 0, -18, 1.2, 1.8, DARK);
  p.Limb(0, -18, 24, -8, 1.8, 1.2, DARK);
}

void Skull(Painter& p) {
  p.Ball(0, -6, 18, 17, WHITE);
  p.Shape({{-10, 6}, {10, 6}, {8, 20}, {-8, 20}}, WHITE, 0.6);
  for (int side : {-1, 1}) p.Ball(side * 7, -4, 5, 5.5, DARK);
  p.Shape({{0, 2}, {-3, 8}, {3, 8}}, DARK, 0.2);
  for (int k = -2; k <= 2; ++k) p.Limb(k * 3.5, 14, k * 3.5, 19, 0.6, 0.6, DARK);
}

void House(Painter& p) {
  p.Shape({{-20, 24}, {20, 24}, {20, -4}, {-20, -4}}, WHITE, 0.55);
  p.Shape({{-26, -2}, {0, -26}, {26, -2}}, RED, 0.5);
  p.Shape({{-5, 24}, {5, 24}, {5, 8}, {-5, 8}}, WOOD, 0.4);
  p.Shape({{9, 2}, {16, 2}, {16, 10}, {9, 10}}, BLUE, 0.7);
  p.Ball(0, 30, 28, 4, GREEN);
  p.Ball(-22, 26, 4, 4, GOLD);  // a sack of the harvest's gold
}

void Flame(Painter& p) {
  p.Shape({{0, -32}, {14, -6}, {16, 12}, {0, 24}, {-16, 12}, {-14, -10}, {-6, -4}}, RED, 0.55);
  p.Shape({{2, -18}, {10, 2}, {8, 14}, {0, 20}, {-8, 14}, {-8, 0}}, GOLD, 0.75);
  p.Ball(0, 12, 5, 7, WHITE);
}

void Cloud(Painter& p) {
  p.Ball(-10, 0, 12, 10, WHITE);
  p.Ball(8, -4, 14, 12, WHITE);
  p.Ball(0, 6, 18, 8, METAL);
  p.Shape({{4, 10}, {-4, 22}, {2, 22}, {-6, 34}, {8, 18}, {2, 18}, {10, 10}}, GOLD, 0.9);
}

void Waves(Painter& p) {
  p.Shape({{0, -30}, {-11, -6}, {11, -6}}, BLUE, 0.7);
  p.Ball(0, 0, 12, 12, BLUE);
  p.Ball(-4, -4, 2.5, 4, WHITE);
  for (int row = 0; row < 2; ++row)
    for (int k = 0; k < 16; ++k) {
      const double x0 = -24 + 3 * k, x1 = x0 + 3;
      p.Limb(x0, 20 + 7 * row + 2.5 * std::sin(k * 0.9), x1, 20 + 7 * row + 2.5 * std::sin((k + 1) * 0.9), 1.6, 1.6, BLUE);
    }
}

void Mountain(Painter& p) {
  p.Shape({{-28, 24}, {-8, -18}, {4, 0}, {12, -10}, {28, 24}}, WOOD, 0.45);
  p.Shape({{-8, -18}, {-14, -6}, {-4, -8}, {0, -8}}, WHITE, 0.8);
  p.Ball(0, 26, 30, 5, GREEN);
  p.Ball(-18, 20, 5, 4, METAL);
}

void Quill(Painter& p) {
  p.Ball(-8, 18, 10, 8, DARK);
  p.Shape({{-16, 18}, {0, 18}, {0, 28}, {-16, 28}}, DARK, 0.4);
  p.Limb(-6, 12, 20, -26, 0.8, 0.8, DARK);
  p.Shape({{-2, 6}, {12, -26}, {22, -30}, {18, -16}, {4, 4}}, WHITE, 0.8);
}

void Rook(Painter& p) {
  p.Ball(0, 24, 18, 5, DARK);
  p.Shape({{-12, 22}, {12, 22}, {8, -8}, {-8, -8}}, METAL, 0.5);
  p.Shape({{-13, -8}, {13, -8}, {13, -22}, {7, -22}, {7, -16}, {2, -16}, {2, -22}, {-2, -22}, {-2, -16}, {-7, -16},
           {-7, -22}, {-13, -22}},
          METAL, 0.6);
  p.Limb(-14, 8, 14, 8, 1.2, 1.2, RED);
}

void Cannon(Painter& p) {
  p.Limb(-20, 6, 22, -14, 7, 5, METAL);
  p.Ball(22, -14, 2.5, 4.5, DARK, -0.45);
  p.Ball(-22, 8, 4, 4, METAL);
  p.Ball(-4, 14, 11, 11, WOOD);
  p.Ball(-4, 14, 3, 3, GOLD);
  p.Ball(20, 24, 5, 5, DARK);
}

void Books(Painter& p) {
  const int covers[3] = {RED, BLUE, GREEN};
  for (int k = 0; k < 3; ++k) {
    const double y = 18 - 12 * k, x = k == 1 ? 4 : -2;
    p.Shape({{x - 20, y - 5}, {x + 20, y - 5}, {x + 20, y + 5}, {x - 20, y + 5}}, covers[k], 0.45);
    p.Shape({{x - 16, y - 3}, {x + 20, y - 3}, {x + 20, y + 3}, {x - 16, y + 3}}, WHITE, 0.75);
  }
  p.Shape({{-2, -22}, {2, -22}, {2, -10}, {0, -13}, {-2, -10}}, GOLD, 0.7);
}

void Axe(Painter& p) {
  p.Limb(-16, 24, 12, -20, 2.4, 2.4, WOOD);
  p.Shape({{4, -22}, {10, -30}, {26, -22}, {24, -2}, {14, -6}, {8, -10}}, METAL, 0.6);
  p.Ball(-16, 24, 3, 3, GOLD);
}

void Breastplate(Painter& p) {
  p.Shape({{-16, -18}, {16, -18}, {20, -8}, {15, 6}, {14, 22}, {-14, 22}, {-15, 6}, {-20, -8}}, METAL, 0.5);
  p.Shape({{-7, -18}, {7, -18}, {0, -9}}, DARK, 0.3);
  p.Limb(0, -8, 0, 20, 0.9, 0.9, DARK);
  p.Limb(-14, 12, 14, 12, 2.2, 2.2, WOOD);
  p.Ball(0, 12, 3, 2.5, GOLD);
  for (int side : {-1, 1}) p.Ball(side * 18, -14, 7, 6, METAL);
}

void Gem(Painter& p) {
  p.Shape({{-20, -6}, {-12, -18}, {12, -18}, {20, -6}, {0, 24}}, BLUE, 0.55);
  p.Shape({{-12, -18}, {12, -18}, {7, -6}, {-7, -6}}, BLUE, 0.9);
  p.Shape({{-20, -6}, {20, -6}, {0, 24}}, BLUE, 0.35);
  for (auto [sx, sy] : {Point{-22, -24}, Point{22, -20}, Point{20, 16}}) p.Shape(Star(sx, sy, 5, 1.5, 4), WHITE, 0.9);
}

void Wand(Painter& p) {
  p.Limb(-18, 24, 8, -8, 1.8, 1.4, DARK);
  p.Limb(-18, 24, -12, 16, 2.2, 2.2, GOLD);
  p.Shape(Star(12, -14, 15, 6, 5), GOLD, 0.8);
  for (auto [sx, sy] : {Point{-6, -22}, Point{26, 4}, Point{28, -28}}) p.Ball(sx, sy, 2, 2, WHITE);
}

void Warded(Painter& p) {
  p.Shape({{-4, -32}, {-14, -10}, {-6, -10}, {-16, 10}, {4, -14}, {-4, -14}, {6, -32}}, GOLD, 0.9);
  for (int k = 0; k < 12; ++k) {
    const double a0 = PI * (1.1 + 0.8 * k / 12), a1 = PI * (1.1 + 0.8 * (k + 1) / 12);
    p.Limb(24 * std::cos(a0), 18 + 24 * std::sin(a0), 24 * std::cos(a1), 18 + 24 * std::sin(a1), 1.5, 1.5, WHITE);
  }
  p.Ball(0, 18, 15, 15, BLUE);
  p.Ball(0, 18, 11, 11, METAL);
  p.Ball(0, 18, 4, 4, GOLD);
}

void Remedy(Painter& p) {
  p.Shape({{-20, -14}, {20, -14}, {20, 20}, {-20, 20}}, WHITE, 0.6);
  p.Limb(-8, -14, -8, -20, 1.2, 1.2, WOOD);
  p.Limb(8, -14, 8, -20, 1.2, 1.2, WOOD);
  p.Limb(-8, -21, 8, -21, 1.2, 1.2, WOOD);
  p.Shape({{-4, -8}, {4, -8}, {4, -1}, {11, -1}, {11, 7}, {4, 7}, {4, 14}, {-4, 14}, {-4, 7}, {-11, 7}, {-11, -1},
           {-4, -1}},
          RED, 0.55);
}

void Bolt(Painter& p) {
  p.Shape({{6, -32}, {-12, 0}, {-2, 0}, {-10, 30}, {14, -6}, {4, -6}, {14, -32}}, GOLD, 0.85);
}

void Snowflake(Painter& p) {
  for (int k = 0; k < 3; ++k) {
    const double a = PI / 6 + PI * k / 3, c = std::cos(a), s = std::sin(a);
    p.Limb(-24 * c, -24 * s, 24 * c, 24 * s, 2, 2, WHITE);
    for (int side : {-1, 1})
      for (double along : {-14.0, 14.0}) {
        const double bx = along * c, by = along * s, b = a + side * PI / 4 + (along < 0 ? PI : 0);
        p.Limb(bx, by, bx + 8 * std::cos(b), by + 8 * std::sin(b), 1.4, 1, WHITE);
      }
  }
  p.Ball(0, 0, 4, 4, BLUE);
}

void Boot(Painter& p) {
  p.Limb(-4, -24, -2, 10, 8, 8, WOOD);
  p.Ball(8, 14, 17, 8, WOOD);
  p.Shape({{-10, 20}, {24, 20}, {24, 24}, {-10, 24}}, DARK, 0.4);  // the sole
  p.Limb(-13, -24, 5, -24, 2.8, 2.8, GOLD);
  p.Limb(-14, -14, -26, -22, 2.5, 0.6, WHITE);  // a wing at the heel
  p.Limb(-14, -8, -24, -12, 2, 0.5, WHITE);
}

void Heart(Painter& p) {
  p.Ball(-10, -6, 12, 12, RED);
  p.Ball(10, -6, 12, 12, RED);
  p.Shape({{-21, -1}, {21, -1}, {0, 26}}, RED, 0.5);
  p.Ball(-12, -10, 3, 4, WHITE, 0.5);
}

void Ship(Painter& p) {
  for (int k = 0; k < 12; ++k)
    p.Limb(-30 + 5 * k, 24 + 2 * std::sin(k * 1.3), -25 + 5 * k, 24 + 2 * std::sin((k + 1) * 1.3), 1.6, 1.6, BLUE);
  p.Shape({{-28, 6}, {28, 4}, {20, 20}, {-20, 20}}, WOOD, 0.45);
  p.Limb(-24, 9, 24, 8, 0.8, 0.8, GOLD);
  p.Limb(0, 6, 0, -30, 1.6, 1.1, WOOD);
  p.Shape({{2, -27}, {22, 0}, {2, 1}}, WHITE, 0.75);
  p.Shape({{-2, -24}, {-19, 1}, {-2, 1}}, WHITE, 0.6);
  p.Shape({{0, -32}, {12, -29}, {0, -26}}, RED, 0.6);
}

// A pit of sand that swallows whatever steps in.
void Pit(Painter& p) {
  p.Ball(0, 8, 30, 14, GOLD);
  p.Ball(0, 9, 22, 10, WOOD);
  p.Ball(0, 10, 14, 6, DARK);
  for (int k = 0; k < 24; ++k) {
    const double a0 = k * 0.45, a1 = (k + 1) * 0.45, r0 = 26 - k, r1 = 25 - k;
    p.Limb(r0 * std::cos(a0), 8 + 0.45 * r0 * std::sin(a0), r1 * std::cos(a1), 8 + 0.45 * r1 * std::sin(a1), 0.9, 0.9, GOLD);
  }
  p.Limb(-6, -24, -2, 6, 1.4, 1, WOOD);  // a spear sinking
  p.Shape({{-8, -30}, {-3, -24}, {-9, -22}}, METAL, 0.6);
}

void Wall(Painter& p) {
  for (int row = 0; row < 5; ++row)
    for (int i = -1; i < 4; ++i) {
      const double x = -27 + i * 18 + (row % 2) * 9, y = 18 - row * 10;
      const double left = std::max(-27.0, x), right = std::min(27.0, x + 16);
      if (right - left < 3) continue;
      p.Shape({{left, y - 8}, {right, y - 8}, {right, y}, {left, y}}, METAL, 0.42 + 0.08 * ((i + row + 2) % 3));
    }
}

void Arrow(Painter& p) {
  p.Limb(-24, 22, 18, -18, 1.2, 1.2, WOOD);
  p.Shape({{26, -26}, {12, -20}, {20, -12}}, METAL, 0.7);
  p.Shape({{-24, 22}, {-30, 16}, {-22, 12}, {-18, 16}}, RED, 0.55);
  p.Shape({{-24, 22}, {-20, 28}, {-14, 20}, {-18, 16}}, RED, 0.4);
}

void Burst(Painter& p) {
  p.Shape(Star(0, 0, 32, 13, 9), RED, 0.55);
  p.Shape(Star(0, 0, 21, 9, 9), GOLD, 0.75);
  p.Ball(0, 0, 8, 8, WHITE);
  for (auto [sx, sy] : {Point{-26, -24}, Point{28, 18}, Point{-22, 26}, Point{24, -26}}) p.Ball(sx, sy, 2.5, 2.5, GOLD);
}

void Mirror(Painter& p) {
  p.Limb(0, 12, 0, 32, 3, 2.4, WOOD);
  p.Ball(0, 33, 3.5, 3.5, GOLD);
  p.Ball(0, -8, 19, 23, GOLD);
  p.Ball(0, -8, 15, 19, BLUE);
  p.Ball(-6, -16, 4, 7, WHITE, 0.4);
  p.Limb(4, 0, 10, -10, 1, 1, WHITE);
}

// A spirit rising: a glowing figure whose body ends in a wisp.
void Spirit(Painter& p) {
  p.Shape({{-12, -12}, {12, -12}, {16, 6}, {6, 18}, {10, 30}, {-2, 20}, {-12, 10}}, WHITE, 0.55);
  p.Limb(-10, -10, -24, -22, 3, 2, WHITE);
  p.Limb(10, -10, 24, -22, 3, 2, WHITE);
  p.Ball(0, -20, 9, 10, WHITE);
  for (int side : {-1, 1}) p.Ball(side * 3.5, -21, 1.8, 2.4, BLUE);
  for (auto [sx, sy] : {Point{-20, 6}, Point{20, 2}, Point{-16, 24}}) p.Ball(sx, sy, 2, 2, GOLD);
}

void Spiral(Painter& p) {
  for (int k = 0; k < 60; ++k) {
    const double a0 = k * 0.22, a1 = (k + 1) * 0.22, r0 = 2 + k * 0.45, r1 = 2 + (k + 1) * 0.45;
    p.Limb(r0 * std::cos(a0), r0 * std::sin(a0), r1 * std::cos(a1), r1 * std::sin(a1), 2.2, 2.2, k % 12 < 6 ? RED : GOLD);
  }
}

void DrawMotif(Painter& p, int m) {
  switch (m) {
    case 0: return Compass(p);
    case 1: return Bow(p);
    case 2: return Wheel(p);
    case 3: return Spyglass(p);
    case 4: return SealedScroll(p);
    case 5: return Anchor(p);
    case 6: return Banner(p, RED);
    case 7: return Candle(p);
    case 8: return CrystalBall(p);
    case 9: return Clover(p, 0, -4, 1.3, 4, GREEN);
    case 10: return Boulder(p);
    case 11: return Eye(p);
    case 12: return Skull(p);
    case 13: return House(p);
    case 14: return Flame(p);
    case 15: return Cloud(p);
    case 16: return Waves(p);
    case 17: return Mountain(p);
    case 18: return Quill(p);
    case 19: return Rook(p);
    case 20: return Cannon(p);
    case 21: return Books(p);
    case 22: return Axe(p);
    case 23: return Breastplate(p);
    case 24: return Gem(p);
    case 25: return Wand(p);
    case 26: return Warded(p);
    case 27: return Remedy(p);
    case SWORD: return Sword(p, 0, 0, 1.2);
    case SHIELD: return Shield(p, 0, 0, 1, BLUE);
    case STAFF: return Staff(p);
    case BOOK: return OpenBook(p, 0, 0, 1, RED);
    case STAR: return Medal(p);
    case MANA: return ManaDrop(p);
    case GLAD: return Face(p, 0, 0, 22, 1);
    case GRIM: return Face(p, 0, 0, 22, -1);
    case HORSESHOE: return Horseshoe(p, 0, 0, 1.6);
    case BOLT: return Bolt(p);
    case SNOWFLAKE: return Snowflake(p);
    case BOOT: return Boot(p);
    case HEART: return Heart(p);
    case SHIP: return Ship(p);
    case PIT: return Pit(p);
    case WALL: return Wall(p);
    case ARROW: return Arrow(p);
    case BURST: return Burst(p);
    case MIRROR: return Mirror(p);
    case SPIRIT: return Spirit(p);
    default: return Spiral(p);
  }
}

}  // namespace

LargeDrawing DrawMotifLarge(int m) {
  return DrawLarge(EMBLEM_INKS, 5, [m](Painter& p) { DrawMotif(p, m); });
}

namespace {

// Each spell's picture: its motif, drawn once, twice (a pair side by side), crossed with its
// mirror image or tilted, and the small sign on a seal at its lower right (-1 none) that tells
// what the spell does with it. No two spells share a picture.
enum Form : int { ONCE, PAIR, CROSSED, TILTED };
struct SpellPicture {
  int motif;
  int sign = -1;
  int form = ONCE;
};
constexpr int NONE = -1;
constexpr int COMPASS = 0, BOW = 1, SPYGLASS = 3, SCROLL = 4, ANCHOR = 5, BANNER = 6, CANDLE = 7, CRYSTAL = 8,
              CLOVER = 9, BOULDER = 10, EYE = 11, SKULL = 12, HOUSE = 13, FLAME = 14, CLOUD = 15, WAVES = 16,
              MOUNTAIN = 17, ROOK = 19, AXE = 22, ARMOUR = 23, GEM = 24, WAND = 25, WARDED = 26, REMEDY = 27;
const SpellPicture SPELL_PICTURES[80] = {
    {SHIP, ANCHOR},        {SHIP, SKULL, TILTED},  {EYE, SWORD},         {MOUNTAIN, GEM},      {GLAD, GRIM},      // 0-4
    {CRYSTAL, CLOUD},      {CLOUD, BOOT},          {BOOT, WAVES},        {BOOT, BOLT},         {HOUSE, BOOT},     // 5-9
    {PIT},                 {PIT, FLAME},           {WALL},               {WALL, FLAME},        {ROOK, BOULDER, TILTED},
    {WAND, BOLT},          {ARROW, SNOWFLAKE},     {BOLT},               {CLOVER, SKULL},      {BOLT, NONE, PAIR},  // 15-19
    {SNOWFLAKE},           {FLAME},                {BURST},              {BOULDER},            {HEART, BOLT},     // 20-24
    {SKULL, CLOUD},        {CLOUD, FLAME},         {SHIELD, SWORD},      {SHIELD, ARROW},      {SHIELD, FLAME},   // 25-29
    {WARDED, CLOUD},       {WARDED, FLAME},        {WARDED, WAVES},      {WARDED, MOUNTAIN},   {WARDED, WAND},    // 30-34
    {WAND, WAVES},         {MIRROR, BOLT},         {REMEDY},             {CANDLE, HEART},      {SKULL, STAFF},    // 35-39
    {HEART, NONE, PAIR},   {SWORD, STAR},          {SWORD, GRIM},        {AXE},                {BOW, EYE},        // 40-44
    {AXE, GRIM},           {ARMOUR},               {ARMOUR, BOLT},       {BANNER, SWORD},      {GLAD},            // 45-49
    {GRIM},                {CLOVER},               {HORSESHOE},          {BOOT},               {PIT, BOOT},       // 50-54
    {SWORD, MOUNTAIN},     {AXE, FLAME},           {GRIM, SKULL},        {SWORD, NONE, CROSSED}, {SPIRAL},        // 55-59
    {EYE, HEART},          {BOW, GRIM},            {EYE, CLOUD},         {WAND, BOOT},         {MOUNTAIN, WAND},  // 60-64
    {MIRROR},              {SPIRIT, CLOUD},        {SPIRIT, MOUNTAIN},   {SPIRIT, FLAME},      {SPIRIT, WAVES},   // 65-69
    {GRIM, BOLT},          {SKULL, MANA},          {CLOVER, NONE, PAIR}, {REMEDY, SKULL},      {EYE, BOULDER},    // 70-74
    {CANDLE, SKULL},       {SKULL, SNOWFLAKE},     {AXE, BOLT},          {REMEDY, WAND},       {SWORD, SKULL}};   // 75-79

LargeDrawing DrawSecondarySkill(int skill) { return DrawMotifLarge(skill); }

// The primary pictures in the message boxes' order: attack, defense, power, knowledge,
// experience, spell points.
LargeDrawing DrawPrimary(int k) {
  return DrawLarge(EMBLEM_INKS, 5, [k](Painter& p) {
    switch (k) {
      case 0: return Sword(p, 0, 0, 1.2);
      case 1: return Shield(p, 0, 0, 1, BLUE);
      case 2: return Staff(p);
      case 3: return OpenBook(p, 0, 0, 1, RED);
      case 4: return Medal(p);
      default: return ManaDrop(p);
    }
  });
}

// A ground fading from a colour at the top to a darker one, for pictures on plates.
Backdrop Ground(Colour top, Colour bottom, double height) {
  return [=](double, double y) { return mapart::Mix(top, bottom, y / height); };
}

// A dark edge, a rim of `rim` pixels and a dark line inside it.
void Border(FramePicture& f, Colour rim, int width) {
  f.FrameRect(0, 0, f.width, f.height, mapart::Cube({20, 15, 10}));
  for (int i = 1; i <= width; ++i) f.FrameRect(i, i, f.width - 2 * i, f.height - 2 * i, Dither(mapart::Mix(rim, {255, 255, 255}, i == 1 ? 0.25 : 0), i, i));
  f.FrameRect(width + 1, width + 1, f.width - 2 * width - 2, f.height - 2 * width - 2, mapart::Cube({30, 25, 20}));
}

FramePicture Clear(const LargeDrawing* d, int w, int h, int margin) {
  FramePicture f = Shrink(d, {w, h, w, margin, false, 1}, nullptr);
  OutlinePicture(f);
  return f;
}

const Colour FRAME_GOLD = {204, 160, 60};

}  // namespace

// The plate colour of a school mask (8 earth, 4 water, 2 fire, 1 air; all four for arcane, none
// for a creature's own ability).
Colour SchoolColour(int schools) {
  switch (schools) {
    case 1: return {120, 170, 220};
    case 2: return {200, 70, 35};
    case 4: return {40, 90, 190};
    case 8: return {120, 100, 50};
    case 0: return {95, 95, 100};
    default: return {130, 70, 160};
  }
}

FramePicture OnPlate(const LargeDrawing* d, int w, int h, Colour ground, Colour rim, int rimWidth, int margin) {
  FramePicture f = Shrink(d, {w, h, w, margin, false, 1}, Ground(mapart::Mix(ground, {255, 255, 255}, 0.15), mapart::Mix(ground, {0, 0, 0}, 0.55), h));
  Border(f, rim, rimWidth);
  return f;
}

LargeDrawing DrawSpellEmblem(int spell) {
  const SpellPicture s = SPELL_PICTURES[std::clamp(spell, 0, 79)];
  return DrawLarge(EMBLEM_INKS, 5, [s](Painter& p) {
    p.tf.y = LargeDrawing::H / 2.0;  // room round the middle for the pair and the seal
    const Transform base = p.tf;
    auto place = [&](double dx, double dy, double size, double squash, double angle) {
      p.tf = base;
      p.tf.x += dx * base.scale;
      p.tf.y += dy * base.scale;
      p.tf.scale = base.scale * size;
      p.tf.squash = squash;
      p.tf.angle = angle;
    };
    switch (s.form) {
      case PAIR:
        place(-12, -8, 0.7, 1, 0);
        DrawMotif(p, s.motif);
        place(12, 8, 0.7, 1, 0);
        break;
      case CROSSED:
        place(0, 0, 1, -1, 0);
        DrawMotif(p, s.motif);
        place(0, 0, 1, 1, 0);
        break;
      case TILTED: place(0, 0, 1, 1, 0.45); break;
      default: place(0, 0, 1, 1, 0); break;
    }
    DrawMotif(p, s.motif);
    if (s.sign < 0) return;
    place(20, 20, 0.5, 1, 0);
    p.Ball(0, 0, 31, 31, GOLD);
    p.Ball(0, 0, 27, 27, DARK);
    DrawMotif(p, s.sign);
  });
}

std::vector<int> SpellSchools() {
  // The schools as the game reads them from its spell table; the loaded table is put back.
  const auto loaded = spellTraits;
  if (!ParseSpellTraits(table::Split(worldtables::MakeSpellTraits()))) spellTraits = {};
  std::vector<int> schools(NUM_SPELLS);
  for (int id = 0; id < NUM_SPELLS; ++id) schools[static_cast<size_t>(id)] = spellTraits[static_cast<size_t>(id)].schools;
  spellTraits = loaded;
  return schools;
}

void AddSkillPictures(DataSet& data) {
  // Primary skills, in the message boxes' order.
  const Colour grounds[6] = {{150, 50, 40}, {50, 80, 150}, {110, 60, 140}, {50, 120, 100}, {150, 110, 40}, {40, 60, 120}};
  std::vector<FramePicture> large, small(6, FramePicture(42, 42)), smallest;
  const int smallFrame[6] = {0, 1, 2, 5, 4, 3};  // the hero screen's order
  for (int k = 0; k < 6; ++k) {
    LargeDrawing d = DrawPrimary(k);
    large.push_back(OnPlate(&d, 82, 93, grounds[k], FRAME_GOLD, 2, 12));
    small[static_cast<size_t>(smallFrame[k])] = OnPlate(&d, 42, 42, grounds[k], FRAME_GOLD, 1, 4);
    smallest.push_back(OnPlate(&d, 32, 32, grounds[k], FRAME_GOLD, 1, 3));
  }
  AddPlainSprite(data, "pskill.def", IconPalette(), large, 71, 1);
  AddPlainSprite(data, "pskil42.def", IconPalette(), small, 71, 1);
  // The trade screen and the kingdom overview: the message boxes' order.
  AddPlainSprite(data, "pskil32.def", IconPalette(), smallest, 71, 1);

  // The hero's status panel: the attack, defense, power, knowledge and spell point pictures over
  // their boxes, on the panel's own ground.
  const PanelPicture primary = [](IndexedCanvas& c, int what, int x, int y, int w, int h) {
    const LargeDrawing d = DrawPrimary(what < 4 ? what : 5);
    FramePicture f = Shrink(&d, {w, h, w, 1, true, 1}, nullptr);
    OutlinePicture(f);
    PaintIntoPanel(c, f, x, y);
  };
  AddHeroPanel(data, primary);
  // The hero's quick view shows the same values, its summary 9, 11 inside its frame.
  IndexedCanvas view = PopupCanvas(194, 186);
  PaintHeroSummaryPictures(view, 9, 11, primary);
  data.AddBitmapEntry("heroqvbk.pcx", WritePicture8(view));

  // Morale and luck, frame v + 3.
  for (bool luck : {false, true}) {
    std::vector<FramePicture> boxes, plates, strips;
    for (int v = -3; v <= 3; ++v) {
      LargeDrawing d = DrawBonus(luck, v);
      if (v <= 1) boxes.push_back(Clear(&d, 82, 93, 8));
      const Colour ground = v > 0 ? Colour{60, 120, 60} : v < 0 ? Colour{130, 50, 45} : Colour{90, 90, 95};
      plates.push_back(OnPlate(&d, 42, 38, ground, FRAME_GOLD, 1, 3));
      strips.push_back(OnPlate(&d, 30, 20, ground, FRAME_GOLD, 1, 2));  // the trade screen's
    }
    AddPlainSprite(data, luck ? "ilck82.def" : "imrl82.def", IconPalette(), boxes, 71, 1);
    AddPlainSprite(data, luck ? "ilck42.def" : "imrl42.def", IconPalette(), plates, 71, 1);
    AddPlainSprite(data, luck ? "ilckb.def" : "imrlb.def", IconPalette(), plates, 71, 1);
    AddPlainSprite(data, luck ? "ilck30.def" : "imrl30.def", IconPalette(), strips, 71, 1);
  }

  // Secondary skills: the empty borders, then each skill at its three levels.
  const Colour levels[3] = {{176, 110, 56}, {196, 202, 214}, {240, 198, 60}};
  const Colour ground = {60, 70, 90};
  std::vector<FramePicture> boxes, icons, least;
  for (int skill = -1; skill < SECONDARY_SKILLS; ++skill) {
    LargeDrawing d;
    if (skill >= 0) d = DrawSecondarySkill(skill);
    for (const Colour& rim : levels) {
      boxes.push_back(OnPlate(skill >= 0 ? &d : nullptr, 82, 93, ground, rim, 3, 14));
      icons.push_back(OnPlate(skill >= 0 ? &d : nullptr, 44, 44, ground, rim, 2, 5));
      least.push_back(OnPlate(skill >= 0 ? &d : nullptr, 32, 32, ground, rim, 2, 4));
    }
  }
  AddPlainSprite(data, "secsk82.def", IconPalette(), boxes, 71, 1);
  AddPlainSprite(data, "secskill.def", IconPalette(), icons, 71, 1);
  // The trade screen's and the kingdom overview's, in the same frames.
  AddPlainSprite(data, "secsk32.def", IconPalette(), least, 71, 1);
}

void AddSpellPictures(DataSet& data) {
  const std::vector<int> schools = SpellSchools();
  std::vector<FramePicture> icons;
  icons.push_back(OnPlate(nullptr, 48, 36, SchoolColour(0), FRAME_GOLD, 1, 3));  // frame 0: no spell
  for (int id = 0; id < NUM_SPELLS; ++id) {
    const Colour school = SchoolColour(schools[static_cast<size_t>(id)]);
    LargeDrawing d = DrawSpellEmblem(id);
    icons.push_back(OnPlate(&d, 48, 36, school, mapart::Mix(school, {255, 255, 255}, 0.4), 1, 3));
  }
  AddPlainSprite(data, "spellint.def", IconPalette(), icons, 71, 1);

  // The spell book's pictures, frame = spell: the emblem on a round seal of the school's colour,
  // lit from the upper left, clear round the seal so the page shows through.
  constexpr int W = 78, H = 65;
  constexpr double CX = W / 2.0, CY = H / 2.0, R = 29;
  std::vector<FramePicture> seals;
  for (int id = 0; id < NUM_SPELLS; ++id) {
    const Colour school = SchoolColour(schools[static_cast<size_t>(id)]);
    const LargeDrawing d = DrawSpellEmblem(id);
    const Backdrop seal = [school](double x, double y) {
      const double light = std::clamp(1 - std::hypot(x - CX + 9, y - CY + 9) / (2 * R), 0.0, 1.0);
      return mapart::Mix(mapart::Mix(school, {0, 0, 0}, 0.45), mapart::Mix(school, {255, 255, 255}, 0.35), light);
    };
    FramePicture f = Shrink(&d, {W, H, W, 10, false, 1}, seal);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const double r = std::hypot(x + 0.5 - CX, y + 0.5 - CY);
        if (r > R) f.At(x, y) = CLEAR;
        else if (r > R - 1.6) f.At(x, y) = mapart::Cube({25, 20, 15});
        else if (r > R - 3.2) f.At(x, y) = Dither(mapart::Mix(FRAME_GOLD, {255, 255, 255}, x + y < W ? 0.3 : 0), x, y);
      }
    seals.push_back(f);
  }
  AddPlainSprite(data, "spells.def", IconPalette(), seals, 71, 1);
}

}  // namespace datagen::combatart

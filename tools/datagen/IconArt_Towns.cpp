// The towns' pictures in the panels and the players' crests, drawn with the battle painter:
// - "itmtl.def" (38x38) and "itmtls.def" (34x34): the town's hall, frame 0 a village's timber
//   hall, 1 a town hall of stone, 2 a city hall with a clock tower, 3 a capitol under a gold dome;
// - "itmcl.def" (38x38) and "itmcls.def" (34x34): frame 0 a fort's palisade, 1 a citadel's
//   stone wall and keep, 2 a castle of three towers, 3 no fort (the bare ground staked out);
// - "itpt.def" (58x64): frame 2 x type + built today + 16 without a fort (frames 32-35 repeat
//   0-3): a small view of the town, its houses in its type's own build under its own sky, walled
//   when it has a fort, a builder's crane beside it once it has built today; "itpa.def" (48x32),
//   the town lists' rows, the same views after an empty row and the selection's frame;
// - "crest58.def" (58x64): frames 0-7 the players' shields, each in its colour with a gold
//   device of its own, frame 8 the plain grey shield of nobody;
// - the scenario options' colour buttons "AOFLGB?.DEF" (42x50): the colour's flag on its pole.
#include <cmath>
#include <string>
#include <vector>

#include "IconArtKit.h"
#include "InterfacePictures.h"

namespace datagen::combatart {

namespace {

// Materials of the town drawings.
enum : int { WALL, ROOF, TRIM, DARK, WOOD, GROUND, GREEN, STONE };

enum class Build { Peaked, Round, Dome, Spiked, Spire, Flat, Thatch, Moss };

// How a town type builds, and its land and sky.
struct TownLook {
  Colour wall, roof, trim, ground, green;
  Build build;
  Colour skyTop, skyLow;
};

const TownLook TOWN_LOOKS[8] = {
    {{176, 176, 184}, {55, 85, 175}, {225, 200, 110}, {90, 140, 60}, {60, 120, 50}, Build::Peaked, {80, 130, 215}, {205, 225, 245}},
    {{190, 150, 100}, {60, 135, 60}, {230, 215, 150}, {75, 130, 50}, {40, 110, 40}, Build::Round, {100, 165, 220}, {220, 240, 215}},
    {{236, 236, 242}, {110, 165, 230}, {215, 180, 60}, {215, 220, 230}, {150, 170, 190}, Build::Dome, {140, 185, 240}, {240, 242, 252}},
    {{125, 42, 32}, {45, 32, 32}, {250, 150, 40}, {80, 40, 28}, {240, 110, 20}, Build::Spiked, {90, 22, 12}, {235, 115, 40}},
    {{150, 160, 142}, {90, 60, 120}, {200, 220, 180}, {72, 82, 70}, {110, 105, 95}, Build::Spire, {45, 55, 65}, {135, 150, 140}},
    {{125, 100, 150}, {72, 68, 84}, {200, 130, 240}, {60, 52, 70}, {190, 110, 240}, Build::Flat, {24, 14, 40}, {105, 80, 130}},
    {{165, 112, 62}, {212, 182, 92}, {205, 62, 40}, {180, 140, 85}, {120, 95, 50}, Build::Thatch, {205, 150, 85}, {252, 222, 160}},
    {{112, 112, 62}, {72, 112, 52}, {185, 205, 92}, {70, 92, 48}, {60, 110, 90}, Build::Moss, {105, 140, 110}, {200, 212, 172}}};

std::vector<Colour> TownInks(const TownLook& look) {
  // The fort's stone takes on the walls' colour.
  const Colour stone = mapart::Mix(look.wall, {140, 136, 130}, 0.55);
  return {look.wall, look.roof, look.trim, {38, 30, 28}, {120, 82, 45}, look.ground, look.green, {stone.r * 0.9, stone.g * 0.9, stone.b * 0.9}};
}

// A wall of width w and height h standing on (x, base), with a door and a window.
void Block(Painter& p, double x, double base, double w, double h, int material) {
  p.Shape({{x - w / 2, base}, {x + w / 2, base}, {x + w / 2, base - h}, {x - w / 2, base - h}}, material, 0.55);
  if (h > 10) p.Shape({{x - 2, base}, {x + 2, base}, {x + 2, base - 5}, {x - 2, base - 5}}, DARK, 0.3);
  if (h > 16) p.Shape({{x - 2, base - h + 4}, {x + 2, base - h + 4}, {x + 2, base - h + 8}, {x - 2, base - h + 8}}, DARK, 0.3);
}

// The roof of the town's build on a wall w wide whose top is at `top`.
void RoofOf(Painter& p, Build build, double x, double top, double w, double tall) {
  const double half = w / 2 + 1.5;
  switch (build) {
    case Build::Peaked:
      p.Shape({{x - half, top}, {x, top - tall}, {x + half, top}}, ROOF, 0.5);
      break;
    case Build::Thatch:
      p.Shape({{x - half - 2, top + 1}, {x, top - tall * 1.1}, {x + half + 2, top + 1}}, ROOF, 0.6);
      break;
    case Build::Round:
      p.Ball(x, top - 1, half + 1, tall * 0.7, ROOF);
      break;
    case Build::Dome:
      p.Ball(x, top, half, tall * 0.75, ROOF);
      p.Limb(x, top - tall * 0.7, x, top - tall * 1.05, 0.9, 0.6, TRIM);
      p.Ball(x, top - tall * 1.1, 1.4, 1.4, TRIM);
      break;
    case Build::Spiked:
      for (int k = -1; k <= 1; ++k)
        p.Shape({{x + k * w / 3 - w / 6 - 1, top}, {x + k * w / 3, top - tall * (k == 0 ? 1.2 : 0.7)}, {x + k * w / 3 + w / 6 + 1, top}}, ROOF, 0.45);
      break;
    case Build::Spire:
      p.Shape({{x - half, top}, {x, top - tall * 1.8}, {x + half, top}}, ROOF, 0.5);
      break;
    case Build::Flat:
      p.Shape({{x - half, top}, {x + half, top}, {x + half, top - 2}, {x - half, top - 2}}, ROOF, 0.5);
      for (double k = -half; k < half - 1; k += 4)
        p.Shape({{x + k, top - 2}, {x + k + 2, top - 2}, {x + k + 2, top - 4}, {x + k, top - 4}}, ROOF, 0.5);
      p.Ball(x, top + 4, 1.6, 1.6, GREEN);  // a glowing window
      break;
    case Build::Moss:
      p.Ball(x, top, half + 1, tall * 0.45, ROOF);
      p.Ball(x - half * 0.5, top - tall * 0.2, half * 0.5, tall * 0.3, GREEN);
      break;
  }
}

void Building(Painter& p, const TownLook& look, double x, double base, double w, double h, double roof) {
  if (look.build == Build::Round || look.build == Build::Dome || look.build == Build::Moss) {
    RoofOf(p, look.build, x, base - h, w, roof);  // the rounded roofs sit behind the wall's top
    Block(p, x, base, w, h, WALL);
  } else {
    Block(p, x, base, w, h, WALL);
    RoofOf(p, look.build, x, base - h, w, roof);
  }
}

// What each type has besides its houses: trees, lava, graves, reeds.
void Surroundings(Painter& p, int type) {
  switch (type) {
    case 1:
      for (double x : {-44.0, 40.0}) {
        p.Limb(x, 0, x, -22, 2.5, 1.8, WOOD);
        p.Ball(x, -28, 11, 10, GREEN);
      }
      break;
    case 3:
      p.Shape({{-50, 2}, {-20, 1}, {-30, 5}}, GREEN, 0.8);  // a stream of lava
      p.Shape({{20, 2}, {50, 3}, {44, 6}}, GREEN, 0.8);
      break;
    case 4:
      for (double x : {-46.0, -38.0, 38.0, 46.0}) {
        p.Shape({{x - 2.5, 1}, {x + 2.5, 1}, {x + 2.5, -5}, {x - 2.5, -5}}, STONE, 0.5);
        p.Ball(x, -5, 2.5, 2, STONE);
      }
      break;
    case 6:
      p.Ball(-46, -3, 6, 4, GREEN);  // sun-dried scrub
      p.Ball(46, -2, 5, 3, GREEN);
      break;
    case 7:
      p.Shape({{-56, 4}, {56, 4}, {56, 9}, {-56, 9}}, GREEN, 0.6);  // dark water
      for (double x : {-48.0, -44.0, 44.0, 49.0}) p.Limb(x, 4, x + 1, -8, 0.8, 0.5, STONE);
      break;
    default:
      break;
  }
}

// The front wall of a fort: crenellated, two towers and a gate.
void FortWall(Painter& p, const TownLook& look, int type) {
  const int wall = type == 6 ? WOOD : STONE;
  p.Shape({{-50, 8}, {50, 8}, {50, -8}, {-50, -8}}, wall, 0.5);
  for (double x = -50; x < 50; x += 6) p.Shape({{x, -8}, {x + 3.5, -8}, {x + 3.5, -11}, {x, -11}}, wall, 0.55);
  p.Shape({{-6, 8}, {6, 8}, {6, -2}, {0, -6}, {-6, -2}}, DARK, 0.2);
  for (double x : {-44.0, 44.0}) {
    p.Shape({{x - 7, 8}, {x + 7, 8}, {x + 7, -22}, {x - 7, -22}}, wall, 0.45);
    RoofOf(p, look.build == Build::Flat || look.build == Build::Moss ? Build::Peaked : look.build, x, -22, 14, 10);
  }
}

// A builder's crane: a mast, its arm and a hanging stone.
void Crane(Painter& p) {
  p.Limb(30, 6, 30, -48, 1.3, 1.1, WOOD);
  p.Limb(30, -46, 12, -40, 1, 0.9, WOOD);
  p.Limb(30, -46, 38, -44, 1, 0.9, WOOD);
  p.Limb(13, -40, 13, -30, 0.35, 0.35, DARK);
  p.Shape({{10, -30}, {16, -30}, {16, -26}, {10, -26}}, STONE, 0.6);
}

LargeDrawing DrawTown(int type, bool fort, bool builtToday) {
  const TownLook& look = TOWN_LOOKS[type];
  return DrawLarge(TownInks(look), 4, [&](Painter& p) {
    p.Shape({{-56, 0}, {56, 0}, {56, 12}, {-56, 12}}, GROUND, 0.55);
    Surroundings(p, type);
    // The keep at the back, the houses round it.
    Building(p, look, 0, -4, 16, 36, 16);
    Building(p, look, -20, 0, 14, 20, 10);
    Building(p, look, 20, 0, 14, 22, 10);
    Building(p, look, -32, 4, 10, 12, 7);
    Building(p, look, 32, 4, 10, 12, 7);
    if (type == 0 || type == 2) {  // a banner on the keep
      p.Limb(0, -56, 0, -68, 0.6, 0.6, DARK);
      p.Shape({{0, -68}, {9, -65}, {0, -62}}, TRIM, 0.6);
    }
    if (fort) FortWall(p, look, type);
    if (builtToday) Crane(p);
  });
}

Colour Sky(const TownLook& look, double y, double height) {
  return mapart::Mix(look.skyTop, look.skyLow, std::clamp(y / (height * 0.75), 0.0, 1.0));
}

void DarkFrame(FramePicture& f) {
  f.FrameRect(0, 0, f.width, f.height, mapart::Cube({20, 15, 10}));
  f.FrameRect(1, 1, f.width - 2, f.height - 2, mapart::Cube({200, 160, 70}));
}

FramePicture TownPortrait(const LargeDrawing& d, int type, int w, int h) {
  const TownLook& look = TOWN_LOOKS[type];
  // The town a little wider than the picture, its outer houses cut by the frame.
  FramePicture f = Shrink(&d, {w, h, w, 2, true, 1.3}, [&](double, double y) { return Sky(look, y, h); });
  DarkFrame(f);
  return f;
}

// ---- Halls and forts ----

const std::vector<Colour> HALL_INKS = {{186, 178, 160}, {150, 60, 45}, {232, 190, 70}, {38, 30, 28},
                                       {128, 86, 48},   {90, 140, 60}, {60, 110, 50}, {150, 145, 135}};

void Hall(Painter& p, int level) {
  p.Shape({{-34, 0}, {34, 0}, {34, 6}, {-34, 6}}, GROUND, 0.55);
  switch (level) {
    case 0:  // a timber hall under thatch
      p.Shape({{-16, 0}, {16, 0}, {16, -14}, {-16, -14}}, WOOD, 0.55);
      p.Shape({{-20, -13}, {0, -30}, {20, -13}}, TRIM, 0.6);
      p.Shape({{-3, 0}, {3, 0}, {3, -8}, {-3, -8}}, DARK, 0.3);
      break;
    case 1:  // a stone hall with a small tower
      Block(p, 0, 0, 30, 18, WALL);
      p.Shape({{-17, -18}, {0, -30}, {17, -18}}, ROOF, 0.5);
      Block(p, 18, 0, 8, 30, WALL);
      p.Shape({{13, -30}, {18, -40}, {23, -30}}, ROOF, 0.5);
      break;
    case 2:  // a city hall with columns and a clock tower
      Block(p, 0, 0, 44, 20, WALL);
      for (double x = -18; x <= 18; x += 6) p.Limb(x, -1, x, -17, 1.3, 1.3, STONE);
      p.Shape({{-24, -20}, {24, -20}, {0, -30}}, ROOF, 0.5);
      Block(p, 0, -28, 10, 14, WALL);
      p.Ball(0, -36, 3, 3, TRIM);
      p.Shape({{-6, -42}, {0, -52}, {6, -42}}, ROOF, 0.5);
      break;
    default:  // a capitol under a gold dome, with flags
      Block(p, 0, 0, 56, 20, WALL);
      for (double x = -24; x <= 24; x += 6) p.Limb(x, -1, x, -17, 1.3, 1.3, STONE);
      Block(p, 0, -20, 24, 10, WALL);
      p.Ball(0, -30, 10, 9, TRIM);
      p.Limb(0, -38, 0, -46, 0.9, 0.6, TRIM);
      for (double x : {-26.0, 26.0}) {
        p.Limb(x, -20, x, -34, 0.6, 0.6, DARK);
        p.Shape({{x, -34}, {x + 8, -31}, {x, -28}}, ROOF, 0.6);
      }
      break;
  }
}

void Fort(Painter& p, int level) {
  p.Shape({{-34, 0}, {34, 0}, {34, 6}, {-34, 6}}, GROUND, 0.55);
  switch (level) {
    case 0:  // a palisade of stakes with a gate
      for (double x = -26; x <= 26; x += 4) p.Shape({{x - 2, 0}, {x + 2, 0}, {x + 2, -16}, {x, -20}, {x - 2, -16}}, WOOD, 0.55);
      p.Shape({{-5, 0}, {5, 0}, {5, -10}, {-5, -10}}, DARK, 0.3);
      break;
    case 1:  // a stone wall before a square keep
      Block(p, 0, -6, 18, 28, STONE);
      for (double x = -9; x < 9; x += 5) p.Shape({{x, -34}, {x + 3, -34}, {x + 3, -37}, {x, -37}}, STONE, 0.55);
      p.Shape({{-28, 0}, {28, 0}, {28, -12}, {-28, -12}}, STONE, 0.45);
      for (double x = -28; x < 28; x += 6) p.Shape({{x, -12}, {x + 3.5, -12}, {x + 3.5, -15}, {x, -15}}, STONE, 0.5);
      p.Shape({{-5, 0}, {5, 0}, {5, -7}, {0, -10}, {-5, -7}}, DARK, 0.2);
      break;
    case 2:  // a castle of three towers with flags
      for (double x : {-22.0, 0.0, 22.0}) {
        const double h = x == 0 ? 40 : 30;
        p.Shape({{x - 7, 0}, {x + 7, 0}, {x + 7, -h}, {x - 7, -h}}, STONE, 0.5);
        p.Shape({{x - 8, -h}, {x, -h - 12}, {x + 8, -h}}, ROOF, 0.5);
        p.Limb(x, -h - 12, x, -h - 18, 0.5, 0.5, DARK);
        p.Shape({{x, -h - 18}, {x + 6, -h - 16}, {x, -h - 14}}, TRIM, 0.6);
      }
      p.Shape({{-22, 0}, {22, 0}, {22, -16}, {-22, -16}}, STONE, 0.45);
      p.Shape({{-5, 0}, {5, 0}, {5, -8}, {0, -12}, {-5, -8}}, DARK, 0.2);
      break;
    default:  // no fort yet: the ground staked out with a cord, a few stones waiting
      for (double x : {-20.0, 20.0}) p.Limb(x, 2, x, -16, 1.4, 1, WOOD);
      p.Limb(-20, -13, 20, -13, 0.5, 0.5, TRIM);
      for (double x : {-10.0, 0.0, 10.0}) p.Shape({{x - 4, 2}, {x + 4, 2}, {x + 4, -4}, {x - 4, -4}}, STONE, 0.55);
      p.Shape({{-5, -4}, {5, -4}, {5, -10}, {-5, -10}}, STONE, 0.6);
      break;
  }
}

FramePicture OnField(const LargeDrawing& d, int size) {
  FramePicture f = Shrink(&d, {size, size, size, 3, true, 1.2}, [size](double, double y) {
    const double horizon = size * 0.72;
    if (y < horizon) return mapart::Mix(Colour{90, 135, 195}, Colour{205, 222, 240}, y / horizon);
    return mapart::Mix(Colour{70, 112, 50}, Colour{34, 54, 26}, (y - horizon) / (size - horizon));
  });
  DarkFrame(f);
  return f;
}

// ---- Crests ----

const Colour PLAYER_COLOURS[9] = {{205, 35, 30},  {45, 75, 205},  {200, 165, 110}, {45, 150, 55}, {232, 130, 30},
                                  {135, 55, 175}, {40, 160, 160}, {232, 130, 170}, {130, 130, 135}};

enum : int { FIELD, RIM, DEVICE, DEVICE_DARK };

void Device(Painter& p, int player) {
  switch (player) {
    case 0:  // a crown
      p.Shape({{-14, 6}, {14, 6}, {16, -10}, {8, -2}, {0, -14}, {-8, -2}, {-16, -10}}, DEVICE, 0.6);
      p.Shape({{-14, 6}, {14, 6}, {14, 10}, {-14, 10}}, DEVICE, 0.4);
      p.Ball(0, 2, 2.5, 2.5, DEVICE_DARK);
      break;
    case 1:  // a tower
      p.Shape({{-8, 14}, {8, 14}, {8, -8}, {-8, -8}}, DEVICE, 0.55);
      for (double x : {-8.0, -2.0, 4.0}) p.Shape({{x, -8}, {x + 4, -8}, {x + 4, -13}, {x, -13}}, DEVICE, 0.6);
      p.Shape({{-3, 14}, {3, 14}, {3, 6}, {0, 3}, {-3, 6}}, DEVICE_DARK, 0.3);
      break;
    case 2: {  // a star
      std::vector<Point> star;
      for (int i = 0; i < 10; ++i) {
        const double a = -PI / 2 + i * PI / 5, r = i % 2 ? 6.5 : 16;
        star.push_back({r * std::cos(a), r * std::sin(a)});
      }
      p.Shape(star, DEVICE, 0.6);
      break;
    }
    case 3:  // a tree
      p.Limb(0, 16, 0, -2, 3, 2, DEVICE_DARK);
      p.Ball(0, -6, 13, 11, DEVICE);
      break;
    case 4:  // a sun
      for (int k = 0; k < 12; ++k) {
        const double a = k * PI / 6;
        p.Limb(7 * std::cos(a), 7 * std::sin(a), 16 * std::cos(a), 16 * std::sin(a), 2, 0.5, DEVICE);
      }
      p.Ball(0, 0, 9, 9, DEVICE);
      break;
    case 5:  // a crescent moon
      for (int k = 0; k <= 20; ++k) {
        const double a = PI * 0.25 + k * PI * 1.5 / 20;
        p.Ball(-3 + 13 * std::cos(a + PI / 2), 13 * std::sin(a + PI / 2) * -1, 4 * std::sin(k * PI / 20) + 1, 4 * std::sin(k * PI / 20) + 1, DEVICE);
      }
      break;
    case 6:  // three waves
      for (int row = 0; row < 3; ++row)
        for (int k = 0; k < 12; ++k) {
          const double x0 = -15 + 2.7 * k, x1 = x0 + 2.7, y = -9 + 9 * row;
          p.Limb(x0, y + 3 * std::sin(x0 * 0.45), x1, y + 3 * std::sin(x1 * 0.45), 1.8, 1.8, DEVICE);
        }
      break;
    case 7:  // a rose
      p.Limb(0, 16, 0, 2, 1.2, 1.2, DEVICE_DARK);
      for (int k = 0; k < 5; ++k) {
        const double a = -PI / 2 + k * 2 * PI / 5;
        p.Ball(6 * std::cos(a), -4 + 6 * std::sin(a), 6, 6, DEVICE);
      }
      p.Ball(0, -4, 4, 4, DEVICE_DARK);
      break;
    default:
      break;
  }
}

LargeDrawing DrawCrest(int player) {
  const Colour field = PLAYER_COLOURS[player];
  const Colour rim = player < 8 ? Colour{226, 186, 72} : Colour{175, 180, 190};
  return DrawCentred({field, rim, {240, 205, 90}, {120, 85, 30}}, 5, [player](Painter& p) {
    p.Shape({{-24, -30}, {24, -30}, {24, 2}, {0, 32}, {-24, 2}}, RIM, 0.55);
    p.Shape({{-20, -26}, {20, -26}, {20, 1}, {0, 26}, {-20, 1}}, FIELD, 0.6);
    Device(p, player);
  });
}

FramePicture Crest(int player) {
  LargeDrawing d = DrawCrest(player);
  FramePicture f = Shrink(&d, {58, 64, 58, 5, false, 1}, [](double, double y) {
    return mapart::Mix(Colour{70, 50, 34}, Colour{34, 24, 16}, y / 64);
  });
  DarkFrame(f);
  return f;
}

}  // namespace

Colour PlayerColour(int player) { return PLAYER_COLOURS[player]; }

LargeDrawing DrawColourFlag(int player) {
  return DrawCentred({PLAYER_COLOURS[player], {125, 82, 45}, {226, 186, 72}}, 5, [](Painter& p) {
    p.Limb(-14, 30, -14, -30, 1.6, 1.4, 1);
    p.Ball(-14, -31, 2.5, 2.5, 2);
    p.Shape({{-13, -28}, {4, -32}, {18, -24}, {20, -10}, {4, -4}, {-13, -8}}, 0, 0.6);
  });
}

LargeDrawing DrawTownLarge(int type, bool fort) { return DrawTown(type, fort, false); }
LargeDrawing DrawHallPicture(int level) { return DrawLarge(HALL_INKS, 4, [level](Painter& p) { Hall(p, level); }); }
LargeDrawing DrawFortPicture(int level) { return DrawLarge(HALL_INKS, 4, [level](Painter& p) { Fort(p, level); }); }

void AddTownPictures(DataSet& data) {
  for (int size : {38, 34}) {
    std::vector<FramePicture> halls, forts;
    for (int level = 0; level < 4; ++level) {
      halls.push_back(OnField(DrawHallPicture(level), size));
      forts.push_back(OnField(DrawFortPicture(level), size));
    }
    AddPlainSprite(data, size == 38 ? "itmtl.def" : "itmtls.def", IconPalette(), halls, 71, 1);
    AddPlainSprite(data, size == 38 ? "itmcl.def" : "itmcls.def", IconPalette(), forts, 71, 1);
  }

  // The town lists' rows: frame 0 an empty row, 1 the selection's gold frame (clear inside),
  // then the towns as in "itpt.def" without its repeated frames.
  std::vector<FramePicture> portraits, rows(2, FramePicture(48, 32));
  rows[0].FillRect(0, 0, 48, 32, mapart::Cube({70, 70, 75}));
  DarkFrame(rows[0]);
  rows[1].FrameRect(0, 0, 48, 32, mapart::Cube({250, 210, 80}));
  rows[1].FrameRect(1, 1, 46, 30, mapart::Cube({250, 210, 80}));
  rows[1].FrameRect(2, 2, 44, 28, mapart::Cube({160, 110, 30}));
  for (int f = 0; f < 32; ++f) {
    const int type = (f % 16) / 2;
    const LargeDrawing town = DrawTown(type, f < 16, f % 2 == 1);
    portraits.push_back(TownPortrait(town, type, 58, 64));
    rows.push_back(TownPortrait(town, type, 48, 32));
  }
  for (int f = 32; f < 36; ++f) portraits.push_back(portraits[static_cast<size_t>(f - 32)]);
  AddPlainSprite(data, "itpt.def", IconPalette(), portraits, 71, 1);
  AddPlainSprite(data, "itpa.def", IconPalette(), rows, 71, 1);

  std::vector<FramePicture> crests;
  for (int player = 0; player < 9; ++player) crests.push_back(Crest(player));
  AddPlainSprite(data, "crest58.def", IconPalette(), crests, 71, 1);

  // The scenario options' colour buttons: the colour's flag flying from its pole.
  const char letters[] = "RBYGOPTS";
  for (int player = 0; player < 8; ++player)
    AddPictureButton(data, std::string("AOFLGB") + letters[player] + ".DEF", DrawColourFlag(player), 42, 50, {70, 76, 90}, false);
}

}  // namespace datagen::combatart

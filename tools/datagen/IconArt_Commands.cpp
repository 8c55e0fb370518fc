// Command buttons with a picture on the face instead of a word, in the four frames every push
// button has (normal, pressed, disabled, highlighted):
// - the adventure screen's commands (32x32): the kingdom's crown, the surface under the sun and
//   the cave below ground (the level shown), the quest log's quill, sleep (the moon and stars)
//   and wake (the rising sun), the hero's boot to move on, the spell book, the compass of the
//   adventure options and the cog of the system options; the list scroll buttons (64x16, 48x16)
//   as arrows. Their rims are in entries 226-255, which the screen recolours for the player;
// - the adventure options (49x51): an eye over the world, a puzzle piece, a spade, the sealed
//   scroll of the scenario's information and an hourglass to replay the last turn;
// - the creature window's upgrade (a gold arrow up) and dismiss (a red cross) buttons (32x32);
// - the hero screen's dismiss (52x36) and quest log (the quill), the backpack's arrows (22x46),
//   the tactics banner, the army's spread and grouped formations and the split of a stack
//   (54x32); the scenario options' arrows (11x24);
// - the town screen's split (the forking arrow) and exit (a doorway) (48x30);
// - the system options' speeds (46x32): one to four chevrons, and a closed eye for the
//   computer's hidden moves;
// - the battle's command bar (48x36): a flag of truce, the winged boot, the cog, crossed
//   swords, the spell book, the hourglass and the shield.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "IconArtKit.h"
#include "InterfacePictures.h"

namespace datagen::combatart {

namespace {

enum : int { GOLD, RED, METAL, WOOD, DARK, WHITE, BLUE, GREEN };
const std::vector<Colour> COMMAND_INKS = {{232, 186, 62}, {205, 45, 40}, {185, 190, 205}, {125, 82, 45},
                                          {45, 40, 40},   {240, 236, 220}, {60, 105, 220}, {60, 150, 60}};

LargeDrawing Draw(const std::function<void(Painter&)>& draw) { return DrawCentred(COMMAND_INKS, 5, draw); }

void Triangle(Painter& p, double angle) {
  auto at = [angle](double x, double y) {
    return Point{x * std::cos(angle) - y * std::sin(angle), x * std::sin(angle) + y * std::cos(angle)};
  };
  p.Shape({at(0, -14), at(16, 10), at(-16, 10)}, GOLD, 0.6);
}

void Crown(Painter& p) {
  p.Shape({{-20, 12}, {20, 12}, {22, -12}, {11, -1}, {0, -18}, {-11, -1}, {-22, -12}}, GOLD, 0.6);
  p.Shape({{-20, 12}, {20, 12}, {20, 18}, {-20, 18}}, GOLD, 0.4);
  for (double x : {-22.0, 0.0, 22.0}) p.Ball(x, x == 0 ? -19 : -13, 3, 3, RED);
  p.Ball(0, 6, 3.5, 3.5, BLUE);
}

void Sun(Painter& p, double x, double y, double r) {
  for (int k = 0; k < 12; ++k) {
    const double a = k * PI / 6;
    p.Limb(x + (r + 2) * std::cos(a), y + (r + 2) * std::sin(a), x + (r + 8) * std::cos(a), y + (r + 8) * std::sin(a), 1.6, 0.5, GOLD);
  }
  p.Ball(x, y, r, r, GOLD);
}

void Surface(Painter& p) {
  Sun(p, 8, -14, 8);
  p.Ball(-12, 16, 20, 12, GREEN);
  p.Ball(14, 20, 18, 10, GREEN);
  p.Shape({{-30, 18}, {30, 18}, {30, 26}, {-30, 26}}, GREEN, 0.4);
}

void Cave(Painter& p) {
  p.Shape({{-28, 24}, {28, 24}, {24, -8}, {8, -22}, {-10, -22}, {-24, -8}}, METAL, 0.35);
  p.Shape({{-16, 24}, {16, 24}, {14, 0}, {0, -10}, {-14, 0}}, DARK, 0.3);
  for (double x : {-8.0, 2.0, 9.0}) p.Shape({{x - 2.5, -4}, {x + 2.5, -4}, {x, 6 - std::abs(x) * 0.3}}, METAL, 0.8);
  p.Ball(0, 18, 4, 2, GOLD);  // a glint of ore
}

void Moon(Painter& p) {
  for (int k = 0; k <= 24; ++k) {
    const double a = PI * 0.6 + k * PI * 1.3 / 24, r = 3 + 5 * std::sin(k * PI / 24);
    p.Ball(-4 + 16 * std::cos(a), 2 + 16 * std::sin(a), r, r, GOLD);
  }
  for (auto [x, y, r] : {std::array<double, 3>{14, -14, 3}, {20, 4, 2.2}, {6, -22, 2}}) {
    p.Shape({{x, y - 2 * r}, {x + r * 0.5, y - r * 0.5}, {x + 2 * r, y}, {x + r * 0.5, y + r * 0.5},
             {x, y + 2 * r}, {x - r * 0.5, y + r * 0.5}, {x - 2 * r, y}, {x - r * 0.5, y - r * 0.5}},
            WHITE, 0.7);
  }
}

void Sunrise(Painter& p) {
  Sun(p, 0, 8, 12);
  p.Shape({{-30, 8}, {30, 8}, {30, 24}, {-30, 24}}, GREEN, 0.4);
}

void Cog(Painter& p) {
  std::vector<Point> teeth;
  for (int k = 0; k < 32; ++k) {
    const double a = k * PI / 16, r = (k / 2) % 2 ? 17 : 23;
    teeth.push_back({r * std::cos(a), r * std::sin(a)});
  }
  p.Shape(teeth, METAL, 0.55);
  p.Ball(0, 0, 9, 9, DARK);
  p.Ball(0, 0, 5, 5, METAL);
}

// A flat round shape.
void Disc(Painter& p, double cx, double cy, double r, int material, double shade) {
  std::vector<Point> points;
  for (int k = 0; k < 20; ++k) points.push_back({cx + r * std::cos(k * PI / 10), cy + r * std::sin(k * PI / 10)});
  p.Shape(points, material, shade);
}

void Puzzle(Painter& p) {
  Disc(p, 0, -19, 7, GOLD, 0.55);  // the knob on top
  Disc(p, 20, 2, 7, GOLD, 0.55);   // the knob on the right
  p.Shape({{-18, -16}, {18, -16}, {18, 20}, {-18, 20}}, GOLD, 0.55);
  p.Limb(-12, 10, -2, 2, 1.2, 1.2, RED);  // a stretch of road painted on it
  p.Limb(-2, 2, 10, 6, 1.2, 1.2, RED);
}

void Spade(Painter& p) {
  p.Limb(14, -26, -2, 4, 2.2, 2.2, WOOD);
  p.Limb(10, -30, 20, -24, 2, 2, WOOD);
  p.Shape({{-2, 0}, {6, 6}, {-6, 24}, {-16, 22}, {-18, 10}, {-10, -4}}, METAL, 0.55);
  p.Ball(10, 24, 12, 4, WOOD);  // the heap of earth
}

void Hourglass(Painter& p) {
  p.Shape({{-16, -24}, {16, -24}, {16, -20}, {-16, -20}}, WOOD, 0.5);
  p.Shape({{-16, 24}, {16, 24}, {16, 20}, {-16, 20}}, WOOD, 0.5);
  p.Shape({{-12, -20}, {12, -20}, {2, 0}, {12, 20}, {-12, 20}, {-2, 0}}, WHITE, 0.75);
  p.Shape({{-6, -8}, {6, -8}, {1, 0}, {-1, 0}}, GOLD, 0.6);
  p.Shape({{-9, 20}, {9, 20}, {0, 10}}, GOLD, 0.6);
  for (double x : {-14.0, 14.0}) p.Limb(x, -20, x, 20, 1.3, 1.3, WOOD);
}

void UpArrow(Painter& p) {
  p.Shape({{0, -24}, {20, 0}, {8, 0}, {8, 22}, {-8, 22}, {-8, 0}, {-20, 0}}, GOLD, 0.6);
}

// A flag of truce on its staff.
void WhiteFlag(Painter& p) {
  p.Limb(-20, 30, -20, -28, 2.4, 2.2, WOOD);
  p.Ball(-20, -30, 3.4, 3.4, GOLD);
  std::vector<Point> cloth;
  for (int k = 0; k <= 8; ++k) cloth.push_back({-18 + 5 * k, -27 + 3 * std::sin(k * 0.9)});
  for (int k = 8; k >= 0; --k) cloth.push_back({-18 + 5 * k, -1 + 3 * std::sin(k * 0.9 + 0.6)});
  p.Shape(cloth, WHITE, 0.62);
  for (int k = 1; k < 4; ++k) p.Limb(-18 + 10 * k, -24, -18 + 10 * k, -4, 0.8, 0.8, METAL);  // its folds
}

// Soldiers on a strip of ground, wide apart or in a close block; the strip is as wide in both,
// so the two pictures keep one size.
void Formation(Painter& p, bool spread) {
  p.Shape({{-46, 16}, {46, 16}, {46, 22}, {-46, 22}}, GREEN, 0.45);
  std::vector<Point> places;
  if (spread)
    places = {{-36, -4}, {-12, -4}, {12, -4}, {36, -4}, {-24, 12}, {0, 12}, {24, 12}};
  else
    places = {{-12, -4}, {-4, -4}, {4, -4}, {12, -4}, {-8, 12}, {0, 12}, {8, 12}};
  for (auto [x, y] : places) {
    p.Shape({{x - 5, y + 6}, {x + 5, y + 6}, {x + 3.5, y - 4}, {x - 3.5, y - 4}}, BLUE, 0.5);
    p.Ball(x, y - 8, 3.8, 3.8, METAL);
  }
}

// One arrow forking into two: a stack parted in two.
void Fork(Painter& p) {
  p.Limb(-30, 0, -6, 0, 3, 3, GOLD);
  for (double side : {-1.0, 1.0}) {
    p.Limb(-8, 0, 14, 16 * side, 3, 3, GOLD);
    p.Shape({{26, 24 * side}, {8, 22 * side}, {20, 6 * side}}, GOLD, 0.6);
  }
}

// A doorway under a stone arch, its door swung open: leaving the town.
void Door(Painter& p) {
  auto arch = [](double half, double bottom) {
    std::vector<Point> points = {{-half, bottom}};
    for (int k = 0; k <= 12; ++k) points.push_back({-half * std::cos(k * PI / 12), -8 - half * std::sin(k * PI / 12)});
    points.push_back({half, bottom});
    return points;
  };
  p.Shape(arch(20, 28), METAL, 0.5);
  p.Shape(arch(14, 28), DARK, 0.3);
  p.Shape({{-14, -12}, {-3, -6}, {-3, 30}, {-14, 28}}, WOOD, 0.55);
  for (double y : {-2.0, 16.0}) p.Limb(-13, y, -4, y + 3, 1, 1, METAL);
  p.Ball(-6, 10, 1.5, 1.5, GOLD);
}

// A speed of 1-4: as many chevrons over a track, the track as long at every speed so the
// chevrons keep one size.
void Speed(Painter& p, int chevrons) {
  p.Shape({{-42, 16}, {42, 16}, {42, 20}, {-42, 20}}, DARK, 0.5);
  for (int k = 0; k < chevrons; ++k) {
    const double x = (k - (chevrons - 1) / 2.0) * 18;
    p.Shape({{x - 8, -12}, {x, -12}, {x + 10, 0}, {x, 12}, {x - 8, 12}, {x + 2, 0}}, GOLD, 0.6);
  }
}

// A closed eye: the computer's moves are not shown.
void ClosedEye(Painter& p) {
  for (int k = 0; k < 12; ++k) {
    const double a = PI * k / 12, b = PI * (k + 1) / 12;
    p.Limb(-24 * std::cos(a), 10 * std::sin(a) - 4, -24 * std::cos(b), 10 * std::sin(b) - 4, 2, 2, WHITE);
  }
  for (double x : {-14.0, -5.0, 5.0, 14.0}) p.Limb(x, 6 - std::abs(x) * 0.2, x * 1.3, 14 - std::abs(x) * 0.2, 1.2, 0.8, WHITE);
}

void Cross(Painter& p) {
  p.Limb(-18, -18, 18, 18, 5, 5, RED);
  p.Limb(18, -18, -18, 18, 5, 5, RED);
}

// A button's face: a ground lighter at the top.
Backdrop Face(Colour face, int h) {
  return [=](double, double y) {
    return mapart::Mix(mapart::Mix(face, {255, 255, 255}, 0.18), mapart::Mix(face, {0, 0, 0}, 0.35), y / h);
  };
}

Colour PaletteColour(uint16_t v) {
  const auto& pal = ButtonPalette();
  return {static_cast<double>(pal[3 * v]), static_cast<double>(pal[3 * v + 1]), static_cast<double>(pal[3 * v + 2])};
}

void Rim(FramePicture& f, bool pressed, bool playerRim) {
  const uint16_t light = playerRim ? mapart::Ramp(0.85) : mapart::Cube({205, 200, 185});
  const uint16_t dark = playerRim ? mapart::Ramp(0.2) : mapart::Cube({60, 52, 45});
  const uint16_t top = pressed ? dark : light, bottom = pressed ? light : dark;
  f.FrameRect(0, 0, f.width, f.height, mapart::Cube({15, 12, 10}));
  for (int i = 1; i <= 2; ++i) {
    f.FillRect(i, i, f.width - 2 * i, 1, top);
    f.FillRect(i, i, 1, f.height - 2 * i, top);
    f.FillRect(i, f.height - 1 - i, f.width - 2 * i, 1, bottom);
    f.FillRect(f.width - 1 - i, i, 1, f.height - 2 * i, bottom);
  }
}

}  // namespace

LargeDrawing DrawHourglass() { return Draw(Hourglass); }

void KeepOffPlayerEntries(FramePicture& f) {
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      uint16_t& v = f.At(x, y);
      if (v == 224) v = 9;
      else if (v == 225) v = 8;
    }
}


const mapart::Palette& ButtonPalette() {
  static const mapart::Palette palette = [] {
    mapart::Palette p = IconPalette();
    mapart::SetEntry(p, 8, {255, 255, 255});
    mapart::SetEntry(p, 9, {255, 255, 204});
    return p;
  }();
  return palette;
}

std::vector<FramePicture> PictureButton(const LargeDrawing& d, int w, int h, Colour face, bool playerRim) {
  const int margin = std::max(3, std::min(w, h) / 7);
  const FramePicture flat = Shrink(&d, {w, h, w, margin, false, 1}, Face(face, h));
  FramePicture normal = flat, pressed(w, h), disabled = flat;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      pressed.At(x, y) = flat.At(std::max(0, x - 1), std::max(0, y - 1));
      const Colour c = PaletteColour(flat.At(x, y));
      const double grey = (c.r * 0.3 + c.g * 0.55 + c.b * 0.15) * 0.8 + 20;
      disabled.At(x, y) = Dither({grey, grey, grey}, x, y);
    }
  Rim(normal, false, playerRim);
  Rim(pressed, true, playerRim);
  Rim(disabled, false, playerRim);
  FramePicture lit = normal;
  lit.FrameRect(3, 3, w - 6, h - 6, mapart::Cube({250, 210, 80}));
  std::vector<FramePicture> frames = {normal, pressed, disabled, lit};
  for (FramePicture& f : frames) KeepOffPlayerEntries(f);
  return frames;
}

void AddPictureButton(DataSet& data, const std::string& name, const LargeDrawing& d, int w, int h, Colour face,
                      bool playerRim) {
  AddPlainSprite(data, name, ButtonPalette(), PictureButton(d, w, h, face, playerRim), 71, 1);
}

void AddCommandButtons(DataSet& data) {
  const Colour stone = {92, 88, 96}, wood = {110, 74, 44}, night = {40, 46, 90}, sky = {80, 130, 200};
  struct Command {
    const char* name;
    LargeDrawing picture;
    Colour face;
  };
  const Command commands[] = {
      {"iam002.def", Draw(Crown), stone},
      {"iam010.def", Draw(Surface), sky},
      {"iam003.def", Draw(Cave), {70, 60, 55}},
      {"iam004.def", DrawMotifLarge(18), wood},
      {"iam005.def", Draw(Moon), night},
      {"iam011.def", Draw(Sunrise), {200, 120, 90}},
      {"iam006.def", DrawMotifLarge(BOOT), stone},
      {"iam007.def", DrawMotifLarge(BOOK), wood},
      {"iam008.def", DrawMotifLarge(0), wood},
      {"iam009.def", Draw(Cog), stone},
  };
  for (const Command& c : commands) AddPictureButton(data, c.name, c.picture, 32, 32, c.face, true);
  const LargeDrawing up = Draw([](Painter& p) { Triangle(p, 0); });
  const LargeDrawing down = Draw([](Painter& p) { Triangle(p, PI); });
  AddPictureButton(data, "iam012.def", up, 64, 16, stone, true);
  AddPictureButton(data, "iam013.def", down, 64, 16, stone, true);
  AddPictureButton(data, "iam014.def", up, 48, 16, stone, true);
  AddPictureButton(data, "iam015.def", down, 48, 16, stone, true);

  AddPictureButton(data, "AdvView.def", DrawMotifLarge(11), 49, 51, sky, false);
  AddPictureButton(data, "AdvPuz.def", Draw(Puzzle), 49, 51, wood, false);
  AddPictureButton(data, "AdvDig.def", Draw(Spade), 49, 51, {90, 120, 60}, false);
  AddPictureButton(data, "AdvInfo.def", DrawMotifLarge(4), 49, 51, wood, false);
  AddPictureButton(data, "AdvTurn.def", Draw(Hourglass), 49, 51, night, false);

  const LargeDrawing upgrade = Draw(UpArrow), dismiss = Draw(Cross);
  AddPictureButton(data, "iViewCr.def", upgrade, 32, 32, {60, 110, 70}, false);
  AddPictureButton(data, "iViewCr2.def", dismiss, 32, 32, stone, false);
  AddPictureButton(data, "hsbtns2.def", dismiss, 52, 36, stone, false);
  const LargeDrawing left = Draw([](Painter& p) { Triangle(p, -PI / 2); }), right = Draw([](Painter& p) { Triangle(p, PI / 2); });
  AddPictureButton(data, "hsbtns3.def", left, 22, 46, stone, false);
  AddPictureButton(data, "hsbtns5.def", right, 22, 46, stone, false);
  AddPictureButton(data, "hsbtns8.def", DrawMotifLarge(6), 54, 32, stone, false);
  // The hero screen's quest log (the quill, as on the adventure screen), the army's spread and
  // grouped formations and the split of a stack.
  AddPictureButton(data, "hsbtns4.def", DrawMotifLarge(18), 52, 36, wood, false);
  AddPictureButton(data, "hsbtns6.def", Draw([](Painter& p) { Formation(p, true); }), 54, 32, stone, false);
  AddPictureButton(data, "hsbtns7.def", Draw([](Painter& p) { Formation(p, false); }), 54, 32, stone, false);
  AddPictureButton(data, "hsbtns9.def", Draw(Fork), 54, 32, stone, false);
  // The battle's command bar: a flag of truce to surrender, the winged boot to retreat, the cog
  // of the options, crossed swords to let the battle fight itself, the spell book, the
  // hourglass to wait and the shield to defend.
  const Command battle[] = {
      {"icm001.def", Draw(WhiteFlag), stone},        {"icm002.def", DrawMotifLarge(BOOT), stone},
      {"icm003.def", Draw(Cog), stone},              {"icm004.def", DrawCrossedSwords(), {120, 50, 45}},
      {"icm005.def", DrawMotifLarge(BOOK), wood},    {"icm006.def", Draw(Hourglass), night},
      {"icm007.def", DrawMotifLarge(SHIELD), stone},
  };
  for (const Command& c : battle) AddPictureButton(data, c.name, c.picture, 48, 36, c.face, false);
  // The town screen's split (the forking arrow) and exit (the doorway) in one sprite: frames 0-3
  // the split's normal, pressed, dimmed and lit looks, 4-6 the exit's normal, pressed and dimmed.
  std::vector<FramePicture> town = PictureButton(Draw(Fork), 48, 30, {90, 50, 120}, false);
  const std::vector<FramePicture> leave = PictureButton(Draw(Door), 48, 30, {130, 40, 40}, false);
  town.insert(town.end(), leave.begin(), leave.begin() + 3);
  AddPlainSprite(data, "tsbtns.def", ButtonPalette(), town, 71, 1);
  // The system options' speeds of the hero's walk (1-4) and of the computer's moves (1-3, and
  // hidden): option buttons, whose selected look (frame 2) is the highlighted one.
  for (int i = 0; i < 8; ++i) {
    const LargeDrawing d = i == 7 ? Draw(ClosedEye) : Draw([i](Painter& p) { Speed(p, i % 4 + 1); });
    std::vector<FramePicture> option = PictureButton(d, 46, 32, i < 4 ? Colour{50, 90, 110} : Colour{80, 50, 110}, false);
    option[2] = option[3];
    AddPlainSprite(data, "sysopb" + std::to_string(1 + i) + ".def", ButtonPalette(), option, 71, 1);
  }
  // The scenario options' arrows; the right one's window shows frame 1 at rest and frame 0
  // pressed.
  AddPictureButton(data, "adoplfa.def", left, 11, 24, stone, false);
  std::vector<FramePicture> rightArrow = PictureButton(right, 11, 24, stone, false);
  std::swap(rightArrow[0], rightArrow[1]);
  AddPlainSprite(data, "adoprta.def", ButtonPalette(), rightArrow, 71, 1);
}

}  // namespace datagen::combatart

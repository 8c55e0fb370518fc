// The kingdom overview's pictures of holdings: "FlagPort.def" (50x50), whose frames 0-55 show a
// dwelling by the creature it raises (creature 2 x frame, over its town's colours) and 56-61 a
// lighthouse, two garrisons, an abandoned mine, a dwelling of the four special creatures and a
// shipyard; and "OvMines.def" (68x54), a mine of each resource: its resource heaped before a
// dark entrance in the rock.
#include <algorithm>
#include <cmath>
#include <vector>

#include "IconArtKit.h"
#include "OverviewArt.h"
#include "world/tables/CreatureTraits.h"

namespace datagen::combatart {

namespace {

enum : int { MAIN, SECOND, DARK_PART, LIGHT_PART };

constexpr int ICON = 50;
constexpr int DWELLING_ICONS = 56;

// A tower of stone with a lamp at its top.
void Lighthouse(Painter& p) {
  p.Shape({{-14, 30}, {14, 30}, {8, -20}, {-8, -20}}, MAIN, 0.5);
  for (int band = 0; band < 3; ++band)
    p.Shape({{-13 + 2 * band, 22 - 16 * band}, {13 - 2 * band, 22 - 16 * band}, {12 - 2 * band, 16 - 16 * band},
             {-12 + 2 * band, 16 - 16 * band}},
            SECOND, 0.6);
  p.Shape({{-10, -20}, {10, -20}, {10, -30}, {-10, -30}}, DARK_PART, 0.4);
  p.Ball(0, -26, 6, 5, LIGHT_PART);
  p.Shape({{-12, -30}, {12, -30}, {0, -40}}, SECOND, 0.5);
}

// A wall with two towers and a gate; the second kind has a banner.
void GarrisonWall(Painter& p, bool banner) {
  p.Shape({{-30, 28}, {30, 28}, {30, -6}, {-30, -6}}, MAIN, 0.55);
  for (double x : {-26.0, 26.0}) {
    p.Shape({{x - 8, 28}, {x + 8, 28}, {x + 8, -20}, {x - 8, -20}}, MAIN, 0.45);
    p.Shape({{x - 9, -20}, {x + 9, -20}, {x, -32}}, SECOND, 0.5);
  }
  p.Shape({{-8, 28}, {8, 28}, {8, 8}, {0, 2}, {-8, 8}}, DARK_PART, 0.3);
  if (banner) {
    p.Limb(0, -6, 0, -36, 1.2, 1.2, DARK_PART);
    p.Shape({{0, -36}, {16, -31}, {0, -26}}, LIGHT_PART, 0.6);
  }
}

// The black mouth of a mine with broken props.
void AbandonedMine(Painter& p) {
  p.Shape({{-32, 30}, {32, 30}, {24, -16}, {0, -28}, {-24, -16}}, MAIN, 0.45);
  p.Shape({{-14, 30}, {14, 30}, {14, 4}, {0, -8}, {-14, 4}}, DARK_PART, 0.1);
  p.Limb(-16, 30, -14, 2, 2.5, 2.5, SECOND);
  p.Limb(16, 30, 10, 6, 2.5, 2.5, SECOND);
  p.Limb(-16, 2, 6, -4, 2, 2, SECOND);
  p.Ball(22, 24, 6, 4, LIGHT_PART);  // a spilled cart's wheel
}

// A shrine of four orbs: air, earth, fire, water.
void SpecialDwelling(Painter& p) {
  p.Shape({{-26, 30}, {26, 30}, {20, 10}, {-20, 10}}, MAIN, 0.5);
  const double orbs[4][2] = {{-14, -2}, {14, -2}, {-14, -24}, {14, -24}};
  const int materials[4] = {LIGHT_PART, SECOND, DARK_PART, MAIN};
  for (int k = 0; k < 4; ++k) p.Ball(orbs[k][0], orbs[k][1], 9, 9, materials[k]);
}

// A ship on its slip by the quay.
void Shipyard(Painter& p) {
  p.Shape({{-34, 18}, {34, 18}, {24, 30}, {-24, 30}}, MAIN, 0.5);
  p.Limb(0, 18, 0, -34, 2, 1.5, DARK_PART);
  p.Shape({{2, -32}, {26, 8}, {2, 8}}, LIGHT_PART, 0.7);
  p.Shape({{-2, -24}, {-22, 8}, {-2, 8}}, LIGHT_PART, 0.6);
  p.Shape({{-36, 30}, {36, 30}, {36, 34}, {-36, 34}}, SECOND, 0.5);
}

LargeDrawing DrawHolding(int icon) {
  static const std::vector<Colour> stone = {{150, 140, 125}, {190, 60, 50}, {50, 45, 40}, {255, 230, 120}};
  static const std::vector<Colour> orbs = {{90, 150, 60}, {220, 90, 30}, {60, 90, 200}, {220, 230, 255}};
  static const std::vector<Colour> wood = {{120, 80, 45}, {90, 60, 35}, {40, 30, 25}, {235, 230, 215}};
  const std::vector<Colour>& colours = icon == 60 ? orbs : icon == 61 ? wood : stone;
  return DrawLarge(colours, 4, [icon](Painter& p) {
    switch (icon) {
      case 56: return Lighthouse(p);
      case 57: return GarrisonWall(p, false);
      case 58: return GarrisonWall(p, true);
      case 59: return AbandonedMine(p);
      case 60: return SpecialDwelling(p);
      default: return Shipyard(p);
    }
  });
}

// A sky over green land, behind the pictures of holdings without a creature.
Colour HoldingBackdrop(double x, double y) {
  (void)x;
  const double horizon = ICON * 0.7;
  if (y < horizon) return mapart::Mix(Colour{90, 130, 190}, Colour{200, 220, 240}, y / horizon);
  return mapart::Mix(Colour{70, 110, 50}, Colour{30, 50, 25}, (y - horizon) / (ICON - horizon));
}

// Grey rock round a dark arched entrance.
Colour MineBackdrop(double x, double y) {
  const double dx = (x - 34) / 18, dy = (y - 40) / 26;
  if (dy < 1 && dx * dx + std::min(dy, 0.0) * std::min(dy, 0.0) < 1) return {20, 16, 14};
  const double grain = 0.5 + 0.5 * std::sin(x * 0.7 + std::sin(y * 0.5) * 2);
  return mapart::Mix(Colour{95, 90, 85}, Colour{140, 132, 120}, grain);
}

void Frame(FramePicture& f, int w, int h) {
  f.FrameRect(0, 0, w, h, mapart::Cube({20, 15, 10}));
  f.FrameRect(1, 1, w - 2, h - 2, mapart::Cube({200, 160, 70}));
}

}  // namespace

void AddHoldingIcons(DataSet& data) {
  std::vector<FramePicture> icons;
  for (int code = 0; code < DWELLING_ICONS; ++code) {
    LargeDrawing figure = DrawFigure(2 * code);
    icons.push_back(Portrait(&figure, creatureTraits[static_cast<size_t>(2 * code)].town, ICON, ICON, ICON));
  }
  for (int icon = DWELLING_ICONS; icon <= 61; ++icon) {
    LargeDrawing d = DrawHolding(icon);
    FramePicture f = Shrink(&d, {ICON, ICON, ICON, 3, true, 1.2}, HoldingBackdrop);
    Frame(f, ICON, ICON);
    icons.push_back(f);
  }
  AddPlainSprite(data, "FlagPort.def", IconPalette(), icons, 71, 1);

  std::vector<FramePicture> mines;
  for (int r = 0; r < 7; ++r) {
    LargeDrawing d = DrawResource(r);
    FramePicture f = Shrink(&d, {68, 54, 68, 10, true, 1.4}, MineBackdrop);
    Frame(f, 68, 54);
    mines.push_back(f);
  }
  AddPlainSprite(data, "OvMines.def", IconPalette(), mines, 71, 1);
}

}  // namespace datagen::combatart

// The resource pictures in three sizes: "resour82.def" (82x93, message boxes; frames 0-6 the
// resources, the further frames a chest of treasure), "resource.def" (32x32) and "smalres.def"
// (20x18): wood logs, a mercury flask, a heap of ore, sulfur, red crystal, cut gems and gold
// coins. Each is drawn once and shrunk into every size, and into the boxes of the resource bars.
#include <cmath>
#include <vector>

#include "IconArtKit.h"
#include "StatusPanelArt.h"

namespace datagen::combatart {

namespace {

enum : int { MAIN, SECOND, DARK_PART, LIGHT_PART };

void Logs(Painter& p) {
  const double rows[][2] = {{-12, 8}, {12, 8}, {0, -8}};
  for (auto [x, y] : rows) {
    p.Limb(x - 16, y, x + 12, y, 9, 9, MAIN);
    p.Ball(x + 13, y, 4, 9, LIGHT_PART);  // the cut end
    p.Ball(x + 13, y, 1.5, 3.5, DARK_PART);
  }
}

void Flask(Painter& p) {
  p.Ball(0, 6, 18, 16, LIGHT_PART);  // the glass
  p.Ball(0, 10, 14, 10, MAIN);       // the quicksilver
  p.Limb(0, -8, 0, -22, 6, 5, LIGHT_PART);
  p.Limb(0, -22, 0, -28, 5, 5, DARK_PART);  // the cork
}

void Heap(Painter& p, bool sulfur) {
  const double stones[][3] = {{-16, 10, 9}, {0, 12, 10}, {16, 10, 9}, {-8, -2, 9}, {9, -2, 9}, {0, -13, 8}};
  int k = 0;
  for (auto [x, y, r] : stones) {
    if (sulfur) p.Ball(x, y, r * 1.1, r * 0.9, k % 2 ? SECOND : MAIN);
    else p.Shape({{x - r, y + r * 0.6}, {x - r * 0.6, y - r * 0.8}, {x + r * 0.5, y - r}, {x + r, y + r * 0.5}}, k % 2 ? SECOND : MAIN, 0.55);
    ++k;
  }
  if (!sulfur) p.Ball(2, 4, 3, 2, LIGHT_PART);  // a glint of metal
}

void Crystal(Painter& p) {
  const double shards[][3] = {{-12, 14, 26}, {0, 14, 38}, {12, 14, 28}};
  for (auto [x, y, h] : shards) {
    p.Shape({{x - 6, y}, {x - 5, y - h + 8}, {x, y - h}, {x + 5, y - h + 8}, {x + 6, y}}, MAIN, 0.5);
    p.Shape({{x, y - h}, {x + 5, y - h + 8}, {x + 6, y}, {x, y}}, SECOND, 0.35);
  }
  p.Ball(0, 16, 20, 4, DARK_PART);
}

void Gems(Painter& p) {
  const double stones[][2] = {{-12, 8}, {12, 8}, {0, -6}};
  int k = 0;
  for (auto [x, y] : stones) {
    int m = k == 0 ? MAIN : k == 1 ? SECOND : LIGHT_PART;
    p.Shape({{x - 10, y}, {x - 6, y - 8}, {x + 6, y - 8}, {x + 10, y}, {x, y + 12}}, m, 0.45);
    p.Shape({{x - 6, y - 8}, {x + 6, y - 8}, {x + 3, y - 2}, {x - 3, y - 2}}, m, 0.85);
    ++k;
  }
}

void Coins(Painter& p) {
  for (int k = 0; k < 7; ++k) p.Ball(-10, 16 - 4 * k, 9, 3.5, k % 2 ? MAIN : SECOND);
  for (int k = 0; k < 4; ++k) p.Ball(10, 16 - 4 * k, 9, 3.5, k % 2 ? MAIN : SECOND);
  p.Ball(2, 20, 18, 4, MAIN);
  p.Ball(14, -2, 7, 7, SECOND);  // a coin on its edge
  p.Ball(14, -2, 4, 4, MAIN);
}

void Chest(Painter& p) {
  p.Shape({{-20, -4}, {20, -4}, {20, 16}, {-20, 16}}, MAIN, 0.45);
  p.Ball(0, -4, 20, 10, MAIN);
  p.Shape({{-20, -4}, {20, -4}, {20, -1}, {-20, -1}}, DARK_PART, 0.6);
  for (double x : {-14.0, 14.0}) p.Shape({{x - 2, -14}, {x + 2, -14}, {x + 2, 16}, {x - 2, 16}}, SECOND, 0.6);
  p.Shape({{-3, -3}, {3, -3}, {3, 5}, {-3, 5}}, SECOND, 0.8);
  p.Ball(-6, -12, 4, 3, LIGHT_PART);  // coins spilling from the lid
  p.Ball(4, -13, 4, 3, LIGHT_PART);
}

}  // namespace

LargeDrawing DrawResource(int r) {
  static const std::vector<Colour> colours[8] = {
      {{150, 98, 50}, {150, 98, 50}, {90, 55, 25}, {220, 180, 120}},    // wood
      {{200, 205, 220}, {200, 205, 220}, {120, 80, 40}, {170, 210, 230}},  // mercury
      {{110, 110, 118}, {84, 80, 84}, {50, 50, 50}, {230, 200, 120}},    // ore
      {{240, 220, 40}, {210, 180, 20}, {120, 100, 20}, {255, 250, 160}}, // sulfur
      {{230, 50, 60}, {150, 20, 40}, {90, 70, 70}, {255, 160, 160}},     // crystal
      {{40, 200, 90}, {60, 110, 240}, {60, 60, 60}, {200, 60, 210}},     // gems
      {{240, 200, 60}, {200, 150, 40}, {120, 80, 20}, {255, 240, 150}},  // gold
      {{140, 90, 45}, {200, 160, 60}, {70, 45, 20}, {250, 215, 80}},     // a chest
  };
  return DrawLarge(colours[std::min(r, 7)], 4, [r](Painter& p) {
    switch (r) {
      case 0: return Logs(p);
      case 1: return Flask(p);
      case 2: return Heap(p, false);
      case 3: return Heap(p, true);
      case 4: return Crystal(p);
      case 5: return Gems(p);
      case 6: return Coins(p);
      default: return Chest(p);
    }
  });
}

void AddResourcePictures(DataSet& data) {
  std::vector<FramePicture> large, medium, small;
  for (int r = 0; r < 8; ++r) {
    LargeDrawing d = DrawResource(r);
    large.push_back(Shrink(&d, {82, 93, 82, 14, false, 1}, nullptr));
    if (r < 7) {
      medium.push_back(Shrink(&d, {32, 32, 32, 2, false, 1}, nullptr));
      small.push_back(Shrink(&d, {20, 18, 20, 1, false, 1}, nullptr));
    }
  }
  // Frames 7-19 of the large set show the chest.
  for (int f = 8; f < 20; ++f) large.push_back(large[7]);
  for (auto* set : {&large, &medium, &small})
    for (FramePicture& f : *set) OutlinePicture(f);
  AddPlainSprite(data, "resour82.def", IconPalette(), large, 71, 1);
  AddPlainSprite(data, "resource.def", IconPalette(), medium, 71, 3);
  AddPlainSprite(data, "smalres.def", IconPalette(), small, 71, 1);

  // The resource bars: each resource's picture on a dark ground.
  std::vector<LargeDrawing> drawings;
  for (int r = 0; r < 7; ++r) drawings.push_back(DrawResource(r));
  AddResourceBars(data, [&drawings](IndexedCanvas& c, int r, int x0, int y0, int w, int h) {
    const FramePicture f = Shrink(&drawings[static_cast<size_t>(r)], {w, h, w, 1, false, 1.2}, [h](double, double y) {
      return mapart::Mix(Colour{70, 52, 36}, Colour{36, 26, 18}, y / h);
    });
    PaintIntoPanel(c, f, x0, y0);
  });
}

}  // namespace datagen::combatart

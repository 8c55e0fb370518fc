// Creature portraits: "twcrport.def" (the army slots, 58x64 shown in a 64x64 frame) and
// "cprsmall.def" (32x32 lists). Frame n + 2 shows creature n: its battle figure, standing,
// shrunk into the frame over a backdrop in its town's colours. Frame 0 of both is an empty
// backdrop; frame 1 of the large set is the gold mark drawn over a selected slot, clear inside.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CombatCreatureArt.h"
#include "IconArtKit.h"
#include "world/tables/CreatureTraits.h"

namespace datagen::combatart {

namespace {

constexpr double LARGE = 2.4;  // drawn this much larger than in battle

}  // namespace

LargeDrawing DrawFigure(int id) {
  Look look = CreatureLook(id);
  std::vector<Colour> materials(std::begin(look.colours), std::end(look.colours));
  return DrawLarge(materials, look.size * LARGE, [&](Painter& p) {
    DrawCreature(p, look, Pose{});
    p.GroundShadow(p.tf.x + 4, p.tf.y + 2, 18 * p.tf.scale, 4 * p.tf.scale);
  });
}

namespace {

// A sky lightening toward a glow behind the figure, and ground below the horizon.
Backdrop TownBackdrop(int town, int w, int h) {
  return [town, w, h](double x, double y) {
    const Colour tint = TownTint(town), white{250, 245, 230}, black{12, 10, 8};
    const double horizon = h * 0.72;
    double dx = (x - w / 2.0) / w, dy = (y - horizon) / h;
    double glow = std::max(0.0, 1 - std::sqrt(dx * dx + dy * dy) * 2.2);
    if (y < horizon) return mapart::Mix(mapart::Mix(tint, black, 0.35 - 0.3 * y / horizon), white, 0.45 * glow);
    Colour ground = mapart::Mix(tint, {110, 85, 55}, 0.6);
    return mapart::Mix(ground, black, 0.15 + 0.35 * (y - horizon) / (h - horizon));
  };
}

}  // namespace

FramePicture Portrait(const LargeDrawing* figure, int town, int w, int h, int inner) {
  // Long, low creatures may reach past the sides rather than shrink to a sliver.
  Placement at{w, h, inner, std::max(2, inner / 16), true, 1.4};
  FramePicture out = Shrink(figure, at, TownBackdrop(town, inner, h));
  const uint16_t dark = mapart::Cube({20, 15, 10}), light = mapart::Cube(mapart::Mix(TownTint(town), {255, 255, 255}, 0.5));
  out.FrameRect(0, 0, inner, h, dark);
  if (inner >= 48) {
    out.FillRect(1, 1, inner - 2, 1, light);
    out.FillRect(1, 1, 1, h - 2, light);
  }
  return out;
}

namespace {

// The gold mark over a selected slot: a double ring, clear inside.
FramePicture SelectionMark(int w, int h, int inner) {
  FramePicture out(w, h);
  out.FrameRect(0, 0, inner, h, mapart::Cube({255, 230, 90}));
  out.FrameRect(1, 1, inner - 2, h - 2, mapart::Cube({200, 150, 40}));
  out.FrameRect(2, 2, inner - 4, h - 4, mapart::Cube({255, 230, 90}));
  return out;
}

}  // namespace

void AddCreaturePortraits(DataSet& data) {
  std::vector<FramePicture> large = {Portrait(nullptr, -1, 64, 64, 58), SelectionMark(64, 64, 58)};
  std::vector<FramePicture> small = {Portrait(nullptr, -1, 32, 32, 32), Portrait(nullptr, -1, 32, 32, 32)};
  for (int id = 0; id < NUM_CREATURES; ++id) {
    LargeDrawing figure = DrawFigure(id);
    int town = creatureTraits[id].town;
    large.push_back(Portrait(&figure, town, 64, 64, 58));
    small.push_back(Portrait(&figure, town, 32, 32, 32));
  }
  AddPlainSprite(data, "twcrport.def", IconPalette(), large, 71, 3);
  AddPlainSprite(data, "cprsmall.def", IconPalette(), small, 71, 1);
}

}  // namespace datagen::combatart

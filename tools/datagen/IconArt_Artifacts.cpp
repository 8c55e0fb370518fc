// The artifact pictures, "artifact.def" (44x44; frame n is artifact n, also the cursor that
// carries it; frame 127 marks a worn slot that can take the carried artifact). Each artifact is
// drawn by the body slot the artifact table gives it — helm, cloak, necklace, weapon, shield,
// armour, ring, boots or a pocket trinket — with the book, scroll, grail and war machines of
// their own; its id picks the metal, the gem, the cloth and one of a few shapes, so that
// neighbours differ.
#include <algorithm>
#include <cmath>
#include <vector>

#include "CombatCreatureArt.h"
#include "IconArtKit.h"
#include "WorldTablesKit.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/TableRows.h"

namespace datagen::combatart {

namespace {

enum : int { METAL, GEM, CLOTH, WOOD, TRIM, PAPER };

const Colour METALS[] = {{175, 182, 196}, {226, 184, 72}, {184, 120, 62}, {90, 92, 106}, {210, 214, 226}};
const Colour GEMS[] = {{220, 40, 50}, {40, 110, 230}, {40, 190, 80}, {170, 60, 210}, {240, 210, 60}, {60, 210, 220}, {250, 250, 250}};
const Colour CLOTHS[] = {{150, 40, 40}, {50, 70, 150}, {50, 120, 60}, {110, 70, 130}, {120, 80, 45}, {200, 190, 170}};

// The body slot each artifact is worn on (the lowest the artifact table marks), or -1 for
// none: read from the table the game reads, as its loader reads it (row id + 2; column 2 + k
// marks slot 17 - k).
std::vector<int> WornSlots() {
  const TableRows rows = table::Split(worldtables::MakeArtifactTraits());
  std::vector<int> slots(NUM_ARTIFACTS, -1);
  for (int id = 0; id < NUM_ARTIFACTS && id + 2 < static_cast<int>(rows.size()); ++id)
    for (int s = 0; s < NUM_BODY_SLOTS && slots[id] < 0; ++s)
      if (table::IsMark(rows[id + 2], 2 + (17 - s))) slots[id] = s;
  return slots;
}

void Helm(Painter& p, int v) {
  p.Ball(0, 0, 15, 14, METAL);
  p.Shape({{-16, 0}, {16, 0}, {16, 8}, {-16, 8}}, METAL, 0.45);
  p.Shape({{-3, 0}, {3, 0}, {2, 14}, {-2, 14}}, METAL, 0.6);  // nose guard
  p.Ball(0, -6, 3, 3, GEM);
  if (v == 0) p.Limb(0, -13, -12, -24, 4, 2, CLOTH);  // a plume
  if (v == 1) {
    p.Limb(-12, -4, -22, -18, 4, 1, TRIM);  // horns
    p.Limb(12, -4, 22, -18, 4, 1, TRIM);
  }
  if (v == 2) p.Shape({{-8, -12}, {-4, -22}, {0, -14}, {4, -22}, {8, -12}}, TRIM, 0.7);  // a crest
}

void Cloak(Painter& p, int v) {
  if (v == 1) {  // pauldrons
    p.Ball(-12, 0, 11, 8, METAL);
    p.Ball(12, 0, 11, 8, METAL);
    p.Limb(-12, 0, 12, 0, 3, 3, TRIM);
    p.Ball(0, 0, 4, 4, GEM);
    return;
  }
  p.Shape({{-9, -16}, {9, -16}, {20, 18}, {8, 14}, {0, 20}, {-8, 14}, {-20, 18}}, CLOTH, 0.5);
  p.Shape({{-9, -16}, {9, -16}, {6, -10}, {-6, -10}}, TRIM, 0.6);  // collar
  p.Ball(0, -12, 4, 4, v == 2 ? GEM : TRIM);
}

void Necklace(Painter& p, int v) {
  for (int k = 0; k <= 12; ++k) {
    double a = PI * k / 12;
    p.Ball(-15 * std::cos(a), -16 + 14 * std::sin(a), 2, 2, TRIM);
  }
  if (v == 1) {
    p.Shape({{0, -4}, {9, 6}, {0, 18}, {-9, 6}}, TRIM, 0.6);
    p.Ball(0, 6, 5, 7, GEM);
  } else {
    p.Ball(0, 6, 9, 9, TRIM);
    p.Ball(0, 6, 6, 6, GEM);
  }
}

void Weapon(Painter& p, int v) {
  if (v == 1) {  // an axe
    p.Limb(-10, 18, 8, -16, 2.5, 2.5, WOOD);
    p.Shape({{4, -20}, {16, -26}, {20, -12}, {10, -6}}, METAL, 0.6);
    p.Ball(-10, 18, 3, 3, TRIM);
    return;
  }
  if (v == 2) {  // a mace
    p.Limb(-10, 18, 5, -8, 2.5, 2.5, WOOD);
    p.Ball(8, -12, 8, 8, METAL);
    for (int k = 0; k < 6; ++k) {
      double a = 2 * PI * k / 6;
      p.Limb(8 + 7 * std::cos(a), -12 + 7 * std::sin(a), 8 + 12 * std::cos(a), -12 + 12 * std::sin(a), 2, 0.5, METAL);
    }
    return;
  }
  p.Limb(-8, 14, 14, -20, 3.5, 1, METAL);  // the blade
  p.Limb(-14, 6, -2, 16, 2.2, 2.2, TRIM);  // the guard
  p.Limb(-8, 14, -14, 22, 2, 2, CLOTH);    // the grip
  p.Ball(-15, 23, 3, 3, GEM);
}

void ShieldPicture(Painter& p, int v) {
  if (v == 1) {  // round
    p.Ball(0, 0, 18, 18, WOOD);
    p.Ball(0, 0, 14, 14, CLOTH);
    p.Ball(0, 0, 6, 6, METAL);
    return;
  }
  p.Shape({{-17, -18}, {17, -18}, {17, 2}, {0, 22}, {-17, 2}}, METAL, 0.5);
  p.Shape({{-13, -14}, {13, -14}, {13, 1}, {0, 17}, {-13, 1}}, CLOTH, 0.5);
  if (v == 2) p.Shape({{-2, -14}, {2, -14}, {2, 15}, {-2, 15}}, TRIM, 0.7);
  else p.Ball(0, -2, 5, 5, GEM);
}

void Armour(Painter& p, int v) {
  p.Shape({{-14, -16}, {14, -16}, {18, -8}, {13, 4}, {12, 18}, {-12, 18}, {-13, 4}, {-18, -8}}, v == 1 ? CLOTH : METAL, 0.5);
  p.Shape({{-6, -16}, {6, -16}, {0, -8}}, TRIM, 0.3);  // the neck
  p.Limb(-12, 10, 12, 10, 2, 2, WOOD);                // the belt
  p.Ball(0, 10, 3, 2.5, TRIM);
  if (v == 2) p.Ball(0, -2, 4, 4, GEM);
  p.Ball(-16, -12, 6, 5, METAL);
  p.Ball(16, -12, 6, 5, METAL);
}

void Ring(Painter& p, int v) {
  for (int k = 0; k < 20; ++k) {
    double a = 2 * PI * k / 20;
    p.Ball(12 * std::cos(a), 4 + 9 * std::sin(a), 3.5, 3.5, TRIM);
  }
  p.Ball(0, -6, v == 1 ? 5 : 7, v == 1 ? 5 : 6, GEM);
  if (v == 2) {
    p.Ball(-6, -4, 3, 3, GEM);
    p.Ball(6, -4, 3, 3, GEM);
  }
}

void Boots(Painter& p, int v) {
  for (int side = 0; side < 2; ++side) {
    double x = side ? 6 : -10;
    p.Limb(x, -16, x, 8, 5, 5, CLOTH);
    p.Ball(x + 5, 12, 9, 5, CLOTH);
    p.Limb(x - 5, -16, x + 5, -16, 2.5, 2.5, v == 1 ? GEM : TRIM);
    if (v == 2) p.Limb(x - 6, -10, x - 12, -14, 2.5, 0.5, METAL);  // a wing on the heel
  }
}

void Trinket(Painter& p, int v) {
  switch (v) {
    case 0:  // an orb on a stand
      p.Shape({{-10, 20}, {10, 20}, {5, 8}, {-5, 8}}, TRIM, 0.5);
      p.Ball(0, -4, 13, 13, GEM);
      break;
    case 1:  // a horn
      p.Limb(-16, 10, -4, 0, 3, 5, TRIM);
      p.Limb(-4, 0, 8, -6, 5, 7, TRIM);
      p.Limb(8, -6, 16, -16, 7, 10, TRIM);
      p.Limb(-8, 6, 10, -10, 1.5, 1.5, CLOTH);
      break;
    case 2:  // a clover
      for (int k = 0; k < 4; ++k) p.Ball(7 * std::cos(PI / 2 * k), -4 + 7 * std::sin(PI / 2 * k), 7, 7, GEM);
      p.Limb(2, 4, 8, 20, 1.5, 1, GEM);
      break;
    default:  // a purse with its tie
      p.Ball(0, 6, 14, 13, CLOTH);
      p.Limb(-6, -8, 6, -8, 2, 2, TRIM);
      p.Shape({{-6, -8}, {6, -8}, {9, -16}, {-9, -16}}, CLOTH, 0.6);
      p.Ball(0, 8, 4, 4, GEM);
      break;
  }
}

void SpellBook(Painter& p) {
  p.Shape({{-18, -14}, {18, -14}, {18, 16}, {-18, 16}}, CLOTH, 0.4);
  p.Shape({{-16, 10}, {16, 10}, {16, 14}, {-16, 14}}, PAPER, 0.7);
  p.Shape({{-10, -8}, {10, -8}, {10, 4}, {-10, 4}}, TRIM, 0.6);
  p.Ball(0, -2, 4, 4, GEM);
  for (double x : {-16.0, 16.0})
    for (double y : {-12.0, 8.0}) p.Ball(x, y, 2.5, 2.5, TRIM);
}

void Scroll(Painter& p) {
  p.Shape({{-12, -14}, {12, -14}, {12, 14}, {-12, 14}}, PAPER, 0.6);
  p.Limb(-15, -15, 15, -15, 4, 4, PAPER);
  p.Limb(-15, 15, 15, 15, 4, 4, PAPER);
  for (int k = 0; k < 4; ++k) p.Limb(-8, -7 + 5 * k, 8 - 3 * (k % 2), -7 + 5 * k, 0.8, 0.8, WOOD);
  p.Ball(0, 15, 4, 4, CLOTH);  // the seal
}

void Grail(Painter& p) {
  p.Shape({{-16, -18}, {16, -18}, {10, -2}, {-10, -2}}, TRIM, 0.6);
  p.Ball(0, -4, 10, 5, TRIM);
  p.Limb(0, -2, 0, 14, 3, 3, TRIM);
  p.Ball(0, 16, 11, 4, TRIM);
  for (int k = 0; k < 3; ++k) p.Ball(-8 + 8 * k, -12, 2.5, 2.5, GEM);
}

LargeDrawing DrawArtifact(int id, int slot) {
  const uint32_t h = mapart::Hash(id, 7, 31);
  std::vector<Colour> materials = {METALS[id % 5], GEMS[(id * 3) % 7], CLOTHS[(id / 10 + id) % 6], {120, 82, 48},
                                   METALS[1 + (h % 2)], {236, 226, 196}};
  const int v = static_cast<int>((id / 10) % 3);
  if (id >= 3 && id <= 6) {
    // The war machines as the battle shows them.
    static const int machine[] = {0, 1, 3, 2};
    Look look = CreatureLook(NUM_CREATURES - 4 + machine[id - 3]);
    std::vector<Colour> own(std::begin(look.colours), std::end(look.colours));
    return DrawLarge(own, 2.4, [&](Painter& p) { DrawCreature(p, look, Pose{}); });
  }
  return DrawLarge(materials, 6, [&](Painter& p) {
    if (id == 0) return SpellBook(p);
    if (id == 1) return Scroll(p);
    if (id == 2) return Grail(p);
    switch (slot) {
      case 0: return Helm(p, v);
      case 1: return Cloak(p, v);
      case 2: return Necklace(p, v);
      case 3: return Weapon(p, v);
      case 4: return ShieldPicture(p, v);
      case 5: return Armour(p, v);
      case 6: case 7: return Ring(p, v);
      case 8: return Boots(p, v);
      default: return Trinket(p, static_cast<int>((id / 10 + id) % 4));
    }
  });
}

}  // namespace

LargeDrawing DrawArtifactPicture(int id) { return DrawArtifact(id, WornSlots()[static_cast<size_t>(id)]); }

int ArtifactWornOn(int slot) {
  const std::vector<int> slots = WornSlots();
  for (int id = 7; id < NUM_ARTIFACTS; ++id)
    if (slots[static_cast<size_t>(id)] == slot) return id;
  return 7;
}

void AddArtifactPictures(DataSet& data) {
  const std::vector<int> slots = WornSlots();
  std::vector<FramePicture> frames;
  const Placement at{44, 44, 44, 4, false, 1};
  for (int id = 0; id < NUM_ARTIFACTS; ++id) {
    LargeDrawing d = DrawArtifact(id, slots[id]);
    frames.push_back(Shrink(&d, at, nullptr));
    OutlinePicture(frames.back());
  }
  FramePicture mark(44, 44);
  for (int i = 0; i < 3; ++i) mark.FrameRect(i, i, 44 - 2 * i, 44 - 2 * i, mapart::Cube(i == 1 ? Colour{250, 250, 250} : Colour{204, 155, 21}));
  frames.push_back(mark);
  frames.emplace_back(44, 44);  // unused, clear
  AddPlainSprite(data, "artifact.def", IconPalette(), frames, 71, 1);
}

}  // namespace datagen::combatart

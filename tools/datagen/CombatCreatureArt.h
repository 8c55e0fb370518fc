// How the battle sprites of the creatures are drawn: each creature has a look (a body plan,
// head, weapon, extras, size and colours) and each frame a pose (walking, striking, shooting,
// flinching, guarding, falling, turning). CombatArt_Bodies.cpp draws a look in a pose;
// CombatArt_Creatures.cpp holds the looks and assembles the sprites. Private to the generator.
#pragma once

#include <cstdint>

#include "CombatArtKit.h"

namespace datagen::combatart {

enum class Plan { Humanoid, Rider, Beast, Bird, Insect, Dragon, Naga, Spirit, Eye, Machine };

// Heads of figures with a face.
enum Head : uint8_t {
  H_BARE, H_HELM, H_PLUME, H_HOOD, H_CROWN, H_HAT, H_HORNS, H_SKULL, H_BULL, H_LIZARD, H_DOG,
  H_BEARD, H_BARK, H_EYE, H_BLOCK, H_FLAME, H_HALO, H_SNAKES, H_BEAK, H_EARS
};
// What a figure holds.
enum Gear : uint8_t {
  G_NONE, G_SPEAR, G_HALBERD, G_SWORD, G_AXE, G_CLUB, G_HAMMER, G_STAFF, G_BOW, G_SCYTHE, G_FLAIL,
  G_ORB, G_TRIDENT, G_THROW  // G_THROW: a stone or axe thrown by hand
};
// The four-legged kinds (beasts and mounts).
enum Beast : uint8_t { B_HORSE, B_DOG, B_CAT, B_BULL, B_LIZARD, B_DEER, B_BEHEMOTH };
// Extras, as bits.
enum Extra : uint32_t {
  X_SHIELD = 1u << 0, X_CAPE = 1u << 1, X_ROBE = 1u << 2, X_FEATHERS = 1u << 3, X_BAT_WINGS = 1u << 4,
  X_TAIL = 1u << 5, X_STINGER = 1u << 6, X_HORNS = 1u << 7, X_ANTLERS = 1u << 8, X_MANE = 1u << 9,
  X_TWO_HEADS = 1u << 10, X_TORSO = 1u << 11, X_SPIKES = 1u << 12, X_GLOW = 1u << 13, X_BONY = 1u << 14,
  X_TUSKS = 1u << 15, X_TWO_LEGS = 1u << 16, X_SMALL_WINGS = 1u << 17, X_LONG_HAIR = 1u << 18
};

// Materials of a creature's palette.
enum Material : int { M_SKIN, M_CLOTH, M_METAL, M_TRIM, M_DARK, M_HIDE, MATERIALS };

struct Look {
  Plan plan = Plan::Humanoid;
  uint8_t head = H_BARE;
  uint8_t gear = G_NONE;
  uint8_t beast = B_HORSE;
  uint32_t extras = 0;
  double size = 1;    // 1: a man about 56 pixels tall
  double girth = 1;   // body width
  double legs = 1;    // leg length
  int heads = 1;      // necks of a many-headed creature
  int machine = 0;    // war machines: 0 catapult, 1 bolt thrower, 2 tent, 3 wagon
  Colour colours[MATERIALS] = {{220, 170, 130}, {70, 90, 160}, {170, 178, 192}, {200, 40, 40}, {70, 50, 35},
                               {140, 95, 55}};
  bool Has(uint32_t x) const { return (extras & x) != 0; }
};

struct Pose {
  bool moving = false;
  double walk = 0;     // step cycle 0..1 while moving
  double breathe = 0;  // 0..1 while standing
  double strike = 0;   // melee: 0 rest, 0.5 drawn back, 1 the blow, 0.75 following through
  double shot = 0;     // ranged: 0 rest, 0.5 aiming, 1 drawn, 0.8 loosed
  int aim = 0;         // -1 upward, 0 level, 1 downward
  double recoil = 0;   // flinching from a blow
  double guard = 0;    // defending
  double fall = 0;     // dying, 1 lying dead
  double squash = 1;   // turning: the figure seen narrower
};

// Draws one figure facing right with its feet on the painter's transform origin.
void DrawCreature(Painter& p, const Look& look, const Pose& pose);
// The look of creature `id` (0..121), as its battle sprite shows it.
Look CreatureLook(int id);

}  // namespace datagen::combatart

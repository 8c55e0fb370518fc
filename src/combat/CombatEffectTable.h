// The effect animations a battle plays over stacks and hexes (spell effects, morale, luck,
// regeneration and the like): each entry's sprite and where its frames are placed. A static
// table, read only.
#pragma once

constexpr int NUM_COMBAT_EFFECT_ANIMATIONS = 82;

// Low 4 bits of the placement: where a frame goes. Over a stack (CombatStack::Draw), 0-3 place
// it as named below and any other value puts the frame's corner at the point (placement,
// placement). At a hex (CombatManager::PlayAnimationAtHex), 0 and 1 place it as below, 4 from the
// hex's left edge, and the other kinds (2, 3, 15) at the battlefield's top-left corner.
enum EffectPlacement : int {
  EFFECT_AT_FEET = 0,        // centred, its bottom on the hex's reference point
  EFFECT_ON_CREATURE = 1,    // centred on the creature (at a hex: on its centre, 37 pixels up)
  EFFECT_ABOVE = 2,          // centred above the creature
  EFFECT_BESIDE = 3,         // beside the creature's standing frame, on the side it faces
  EFFECT_FROM_HEX_LEFT = 4,  // at a hex: its left edge on the hex's left, its bottom on the hex's foot
  EFFECT_PLACEMENT_MASK = 0xF,
  // Bit 8: at a hex the frames are drawn mirrored; over a stack (mirrored there when the stack
  // faces left) the bit goes to the frame drawing as its see-through flag.
  EFFECT_SEE_THROUGH = 0x100,
};

struct CombatEffectAnimation {
  const char* sprite;
  int placement;  // EffectPlacement bits
};

// The entry of an effect 0-81; null for any other number.
const CombatEffectAnimation* GetCombatEffectAnimation(int effect);

// The effect animations a battle plays over stacks and hexes (spell effects, morale, luck,
// regeneration and the like): each entry's sprite and where its frames are placed. A static
// table, read only.
#pragma once

constexpr int NUM_COMBAT_EFFECT_ANIMATIONS = 82;

// Low 4 bits of the placement: where a frame goes on a stack.
enum EffectPlacement : int {
  EFFECT_AT_FEET = 0,       // centred, its bottom on the hex's reference point
  EFFECT_ON_CREATURE = 1,   // centred on the creature
  EFFECT_ABOVE = 2,         // centred above the creature
  EFFECT_BESIDE = 3,        // beside the creature's standing frame, on the side it faces
  EFFECT_PLACEMENT_MASK = 0xF,
  EFFECT_SEE_THROUGH = 0x100,  // drawn blended with what lies under it
};

struct CombatEffectAnimation {
  const char* sprite;
  int placement;  // EffectPlacement bits
};

// The entry of an effect 0-81; null for any other number.
const CombatEffectAnimation* GetCombatEffectAnimation(int effect);

// SpellCastCandidate: one spell a computer hero weighs casting, with where it would land and
// what it is worth. The battle simulation uses the stack indexes of its sides as targets.
#pragma once

#include <cstdint>

struct SpellCastCandidate {
  int32_t spell = -1;         // spell id, -1 none
  int32_t schoolLevel = 0;    // 0-3, the level it would be cast at
  int32_t power = 0;          // the caster's spell power
  int32_t duration = 0;       // rounds its effect would last
  bool weighByChance = true;  // values are multiplied by the chance the spell takes hold
  int32_t target = -1;        // first target, -1 none
  int32_t secondTarget = -1;  // second target (a destination or another stack), -1 none
  int32_t value = 0;          // the best value found, 0 none
  bool castNow = false;       // worth casting this round

  SpellCastCandidate() = default;
  SpellCastCandidate(int32_t spell, int32_t schoolLevel, int32_t power, int32_t duration)
      : spell(spell), schoolLevel(schoolLevel), power(power), duration(duration) {}

  // The spell's effect value at the candidate's school level (0 for no spell).
  int32_t GetBaseDamage() const;
};

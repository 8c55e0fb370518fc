// The spells' art: the effect animations of the battle's table that the spells play (shields,
// curses, blessings, fire, frost, the field-wide storms, the traps being laid and cleared), the
// pictures of the obstacles spells lay (quicksand, the force field in its two widths, the fire
// wall), and the two sets of pictures that fly from a casting hero to the stack it strikes.
// Drawn after the plain obstacles, whose pictures of the spells' obstacles they replace.
#pragma once

#include <string>

#include "DataSet.h"

// Sets of flight pictures: picture k shows the projectile flying at the k-th angle of
// SPELL_PROJECTILE_ANGLES (degrees above level, the first straight up), the same whether it
// flies left or right; each picture's frames cycle in flight.
constexpr int SPELL_PROJECTILE_PICTURES = 5;
constexpr float SPELL_PROJECTILE_ANGLES[SPELL_PROJECTILE_PICTURES] = {90, 45, 0, -45, -90};
// The bolt of raw force and the lance of ice.
extern const char* const ARCANE_BOLT_PICTURES[SPELL_PROJECTILE_PICTURES];
extern const char* const FROST_LANCE_PICTURES[SPELL_PROJECTILE_PICTURES];

void AddSpellEffectArt(DataSet& data);

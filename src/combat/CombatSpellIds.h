// The ids of the battle spells the casting code gives a meaning to, by the spell table's
// numbering (10-69 heroes' battle spells, 70-79 the creatures' own).
#pragma once

namespace combat_spell {

enum : int {
  SPELL_QUICKSAND = 10,
  SPELL_LAND_MINES = 11,
  SPELL_FORCE_FIELD = 12,
  SPELL_FIRE_WALL = 13,
  SPELL_EARTHQUAKE = 14,
  SPELL_ARCANE_BOLT = 15,
  SPELL_FROST_LANCE = 16,
  SPELL_LIGHTNING = 17,
  SPELL_DECAY = 18,
  SPELL_CHAIN = 19,
  SPELL_FIRST_AREA = 20,
  SPELL_LAST_AREA = 23,
  SPELL_DEATH_WAVE = 24,
  SPELL_UNDEAD_BANE = 25,
  SPELL_FIRESTORM = 26,
  SPELL_DISPEL = 35,
  SPELL_MEND = 38,
  SPELL_RAISE = 39,
  SPELL_SACRIFICE = 40,
  SPELL_GLOW = 43,
  SPELL_DEFENCE_SPLIT = 47,
  SPELL_BERSERK = 59,
  SPELL_TELEPORT = 63,
  SPELL_REMOVE_OBSTACLE = 64,
  SPELL_CLONE = 65,
  SPELL_FIRST_SUMMON = 66,
  SPELL_LAST_SUMMON = 69,
  SPELL_STONE = 70,
  SPELL_POISON = 71,
  SPELL_BIND = 72,
  SPELL_AGING = 75,
  SPELL_CREATURE_DISPEL = 78,
};

}  // namespace combat_spell

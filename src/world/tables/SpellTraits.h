// SpellTraits: the 80 spells (0-9 adventure spells, 10-69 combat spells, 70-79 creature
// abilities). Kind, sample, battle animation and flags are built in; names, level, schools,
// costs, effects, guild weights, AI values and descriptions come from "sptraits.txt".
// Filled once by LoadSpellTraits at start-up and only read afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "world/tables/TableRows.h"

constexpr int NUM_SPELLS = 80;
constexpr int NUM_CASTABLE_SPELLS = 70;  // spells a hero can learn (0-69)

// School bits of `schools`.
enum SpellSchool : int32_t { SCHOOL_AIR = 1, SCHOOL_FIRE = 2, SCHOOL_WATER = 4, SCHOOL_EARTH = 8 };

struct SpellTraits {
  int32_t kind = 0;                       // built in: -1 hostile, 0 neutral, 1 friendly
  const char* sound = nullptr;            // built in: the sample, none for some spells
  int32_t animation = -1;                 // built in: battle animation id, -1 none
  int32_t flags = 0;                      // built in
  std::string name;                       // column 0
  std::string shortName;                  // column 1
  int32_t level = 1;                      // column 2: 1-5
  int32_t schools = 0;                    // columns 3-6 marks: 8 Earth, 4 Water, 2 Fire, 1 Air
  std::array<int32_t, 4> cost{};          // columns 7-10: spell points per school level 0-3
  int32_t power = 0;                      // column 11
  std::array<int32_t, 4> effect{};        // columns 12-15: effect per school level
  std::array<int32_t, 8> guildChance{};   // columns 16-23: mage guild weight per town type
  std::array<int32_t, 4> aiValue{};       // columns 24-27
  std::array<std::string, 4> description; // columns 28-31
};

extern std::array<SpellTraits, NUM_SPELLS> spellTraits;

int SpellTableRow(int id);
constexpr int SPELL_TABLE_MIN_ROWS = 91;

// One record from one row; false (record unchanged) when the level is outside 1-5 or a cost,
// effect or weight is negative.
bool ParseSpellTraitsRow(int id, const TableRow& row);
bool ParseSpellTraits(const TableRows& rows);
bool LoadSpellTraits();

// Whether the player picks a target for the spell at this school level.
bool SpellNeedsTargetAtLevel(int spell, int schoolLevel);

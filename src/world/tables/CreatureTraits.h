// CreatureTraits: the 122 creature types. Part of each record is built into the program (town,
// level, sample prefix, battle sprite, ability flags); the rest is read at start-up from
// "crtraits.txt". The table is filled once by LoadCreatureTraits and only read afterwards.
//
// Ids: 0-111 town creatures (14 per town type, base form even, upgraded form id + 1),
// 112-117 neutral creatures, 118-121 war machines.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "world/tables/TableRows.h"

constexpr int NUM_CREATURES = 122;
constexpr int NUM_TOWN_CREATURES = 112;
constexpr int NUM_MAP_CREATURES = 118;  // creatures that can appear on the map (no war machines)
constexpr int MAX_CREATURE_SPEED = 20;   // speeds index the land movement table

// Ability flag bits that the world rules read; the battle rules read the others.
enum CreatureFlag : int32_t {
  CREATURE_RANGED = 0x4,
  CREATURE_SPELL71_TARGET = 0x10,
  CREATURE_WAR_MACHINE = 0x40,
  CREATURE_IMMUNE_0X400 = 0x400,
  CREATURE_IMMUNE_SCHOOL2 = 0x4000,
  CREATURE_DOUBLE_RANGED_ESTIMATE = 0x8000,
  CREATURE_NOT_ALIVE = 0x20000,
  CREATURE_UNDEAD = 0x40000,
};

struct CreatureTraits {
  int32_t town = -1;                 // town type 0-7, -1 neutral (built in)
  int32_t level = 0;                 // dwelling level 0-6 (built in)
  const char* soundPrefix = "";      // prefix of the battle samples (built in)
  const char* combatSprite = "";     // battle sprite .def (built in)
  int32_t flags = 0;                 // CreatureFlag bits (built in)
  std::string nameSingular;          // column 0
  std::string namePlural;            // column 1
  std::string abilityText;           // column 22
  std::array<int16_t, 7> cost{};     // columns 2-8: wood, mercury, ore, sulfur, crystal, gems, gold
  int16_t fightValue = 0;            // column 9
  int16_t aiValue = 1;               // column 10: value of one creature, at least 1
  int32_t growth = 0;                // column 11: weekly dwelling growth
  int16_t column12 = 0;              // column 12: kept, unused by the world rules
  int32_t hitPoints = 1;             // column 13
  int32_t speed = 0;                 // column 14: 0-20
  int32_t attack = 0;                // column 15
  int32_t defence = 0;               // column 16
  int32_t damageMin = 0;             // column 17
  int32_t damageMax = 0;             // column 18: 0 makes the creature immune to some spells
  int32_t shots = 0;                 // column 19: shots or ability charges
  int32_t monsterCountMin = 0;       // column 20: wandering group size when the map gives 0
  int32_t monsterCountMax = 0;       // column 21
};

// The table, indexed by creature id. Holds the built-in part from the start.
extern std::array<CreatureTraits, NUM_CREATURES> creatureTraits;

// The row of "crtraits.txt" (and "cranim.txt") that holds creature `id`.
int CreatureTableRow(int id);
constexpr int CREATURE_TABLE_MIN_ROWS = 151;

// Fills one record's table part from a row. False (record unchanged) when a number is out of
// its range: speed 0-20, AI value and hit points at least 1, growth, costs and damage not
// negative, group sizes 0 <= min <= max with 2 x max <= 4095.
bool ParseCreatureTraitsRow(int id, const TableRow& row);
// Parses every row into a copy and takes it over only when all rows are good.
bool ParseCreatureTraits(const TableRows& rows);
// Start-up loader of "crtraits.txt".
bool LoadCreatureTraits();

// 14t + 2l for every town type (type 7 included), 0 outside levels 0-6.
int GetTownCreatureType(int townType, int level);
bool IsUpgradableCreature(int id);
int GetUpgradedCreature(int id);
bool IsWarMachine(int id);
// The seven costs (wood, mercury, ore, sulfur, crystal, gems, gold) of one creature of `type`;
// all 0 for an id outside the table.
void GetCreatureCost(int type, std::array<int32_t, 7>& costs);
// The price of turning `count` creatures of `type` into type + 1, its upgraded form: per
// resource, the difference of the two creatures' costs times the count. All 0 when either id
// is outside the table.
void GetCreatureUpgradeCost(int type, int count, std::array<int32_t, 7>& costs);
// Safe accessors: true/false for an id outside the table.
bool CreatureHasFlag(int id, int32_t flag);
bool IsUndeadCreature(int id);

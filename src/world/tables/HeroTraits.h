// The hero tables: HeroTraits and HeroSpecialty (128 heroes), HeroClassTraits (16 classes,
// two per town type) and SecondarySkillTraits (28 skills). Skills, spell book, first spell,
// starting creature types and specialty kinds are built in; names, starting stack sizes,
// class values and texts come from "hotraits.txt", "HeroSpec.txt", "hctraits.txt" and
// "sstraits.txt". Filled once at start-up and only read afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "world/tables/TableRows.h"

constexpr int NUM_HEROES = 128;
constexpr int NUM_HERO_CLASSES = 16;
constexpr int NUM_SECONDARY_SKILLS = 28;
constexpr int NUM_TOWN_TYPES = 8;

// Secondary skill ids.
enum SecondarySkill : int32_t {
  SKILL_PATHFINDING, SKILL_ARCHERY, SKILL_LOGISTICS, SKILL_SCOUTING, SKILL_DIPLOMACY, SKILL_NAVIGATION,
  SKILL_LEADERSHIP, SKILL_WISDOM, SKILL_MYSTICISM, SKILL_LUCK, SKILL_BALLISTICS, SKILL_EAGLE_EYE,
  SKILL_NECROMANCY, SKILL_ESTATES, SKILL_FIRE_MAGIC, SKILL_AIR_MAGIC, SKILL_WATER_MAGIC, SKILL_EARTH_MAGIC,
  SKILL_SCHOLAR, SKILL_TACTICS, SKILL_ARTILLERY, SKILL_LEARNING, SKILL_OFFENSE, SKILL_ARMORER,
  SKILL_INTELLIGENCE, SKILL_SORCERY, SKILL_RESISTANCE, SKILL_FIRST_AID,
};

struct HeroTraits {
  int32_t battleVariant = 0;             // built in: 0 or 1
  int32_t heroClass = 0;                 // built in: id / 8
  int32_t skill1 = -1, skill1Level = 0;  // built in: first secondary skill and level
  int32_t skill2 = -1, skill2Level = 0;  // built in: second secondary skill (-1 none)
  int32_t hasSpellBook = 0;              // built in
  int32_t startSpell = -1;               // built in: -1 none
  std::array<int32_t, 3> armyTypes{};    // built in: creature types of the starting stacks
  std::string smallPortrait;             // built in: "HPS%03d%s.PCX"
  std::string largePortrait;             // built in: "HPL%03d%s.PCX"
  std::string name;                      // column 0
  std::array<int32_t, 3> armyMin{};      // columns 1, 4, 7
  std::array<int32_t, 3> armyMax{};      // columns 2, 5, 8
};

// Specialty kinds.
enum SpecialtyKind : int32_t { SPECIALTY_SKILL = 0, SPECIALTY_CREATURE = 1, SPECIALTY_RESOURCE = 2, SPECIALTY_SPELL = 3 };

struct HeroSpecialty {
  int32_t kind = 0;                      // built in: SpecialtyKind
  int32_t subject = 0;                   // built in: the skill, creature, resource or spell id
  std::array<std::string, 3> texts;      // columns 0-2 of "HeroSpec.txt"; column 0 is shown
};

struct HeroClassTraits {
  int32_t townType = 0;                      // built in: class / 2
  std::string name;                          // column 0
  float aggression = 1.0f;                   // column 1
  std::array<uint8_t, 4> primaryStart{};     // columns 2-5: attack, defense, power, knowledge
  std::array<uint8_t, 4> primaryChanceLow{}; // columns 6-9: level-up chances at levels 2-9 (sum 100)
  std::array<uint8_t, 4> primaryChanceHigh{};// columns 10-13: from level 10 (sum 100)
  std::array<uint8_t, NUM_SECONDARY_SKILLS> skillChance{};  // columns 14-41
  std::array<uint8_t, NUM_TOWN_TYPES> tavernChance{};       // columns 42-49
};

struct SecondarySkillTraits {
  std::string name;                      // column 0
  std::array<std::string, 3> levelText;  // columns 1-3: basic, advanced, expert
};

extern std::array<HeroTraits, NUM_HEROES> heroTraits;
extern std::array<HeroSpecialty, NUM_HEROES> heroSpecialties;
extern std::array<HeroClassTraits, NUM_HERO_CLASSES> heroClassTraits;
extern std::array<SecondarySkillTraits, NUM_SECONDARY_SKILLS> secondarySkillTraits;

// The two letters of each class in portrait names (the data generator names the portraits with
// them too).
inline constexpr const char* HERO_CLASS_LETTERS[NUM_HERO_CLASSES] = {"Kn", "Cl", "Rn", "Dr", "Al", "Wz", "Hr", "Dm",
                                                                     "Dk", "Nc", "Ov", "Wl", "Br", "Bm", "Bs", "Wh"};

constexpr int HERO_TABLE_MIN_ROWS = 130;
constexpr int CLASS_TABLE_MIN_ROWS = 18;
constexpr int SKILL_TABLE_MIN_ROWS = 30;

// Each parser checks the row count first and fills a copy; false changes nothing.
bool ParseHeroTraits(const TableRows& rows);        // stack sizes 0 <= min <= max
bool ParseHeroSpecialties(const TableRows& rows);
bool ParseHeroClassTraits(const TableRows& rows);   // byte fields 0-255, primary chances summing to 100
bool ParseSecondarySkillTraits(const TableRows& rows);
bool LoadHeroTraits();
bool LoadHeroSpecialties();
bool LoadHeroClassTraits();
bool LoadSecondarySkillTraits();

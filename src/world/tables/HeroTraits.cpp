/*
 * Builds the hero, specialty, class and secondary skill tables in two stages. Static
 * initialisation fills the first three from compiled-in rows and index arithmetic, and four
 * loaders then each fetch a text table and add its columns. The loaders do not depend on one
 * another, so they can run in any order. The hero and class parsers can reject a row midway and
 * therefore work on a scratch copy; the specialty and skill parsers can fail on the row count
 * alone and write straight to the live tables.
 */
#include "world/tables/HeroTraits.h"

#include <cstdio>

namespace {

struct BuiltInHero {
  int32_t battleVariant;
  int32_t skill1, skill1Level, skill2, skill2Level;
  int32_t hasSpellBook, startSpell;
  std::array<int32_t, 3> armyTypes;
  // The kind decides how the subject is read: the same number may be a skill, creature, resource
  // or spell id.
  int32_t specialtyKind, specialtySubject;
};

// The position is the hero id, and each run of eight rows forms one class, so moving a row changes
// a hero's class and portrait names as well as its identity. The first row reads: variant 0,
// skills 6 and 1 both at level 1, no spell book, no spell, stacks of creatures 0, 2 and 4, and a
// specialty in skill 1. A missing spell has to be -1 because 0 is a real spell id, which hero 27
// starts with. Types 119 and 120 in the middle stack are war machine ids.
constexpr BuiltInHero BUILT_IN[NUM_HEROES] = {
    {0, 6, 1, 1, 1, 0, -1, {0,2,4}, 0, 1},
    {1, 6, 1, 1, 1, 0, -1, {2,2,2}, 1, 2},
    {0, 6, 1, 23, 1, 0, -1, {0,4,4}, 1, 4},
    {1, 6, 1, 5, 1, 0, -1, {0,2,4}, 0, 5},
    {0, 6, 1, 13, 1, 0, -1, {0,2,4}, 0, 13},
    {1, 6, 1, 22, 1, 0, -1, {0,2,4}, 1, 6},
    {0, 6, 1, 20, 1, 0, -1, {0,119,4}, 1, 119},
    {1, 6, 1, 19, 1, 0, -1, {0,2,4}, 1, 10},
    {0, 7, 1, 27, 1, 1, 46, {0,120,4}, 0, 27},
    {1, 7, 1, 4, 1, 1, 41, {0,2,4}, 3, 41},
    {0, 7, 1, 13, 1, 1, 45, {0,2,4}, 3, 45},
    {1, 7, 2, -1, 0, 1, 20, {0,2,4}, 3, 20},
    {0, 7, 1, 8, 1, 1, 42, {0,2,4}, 1, 8},
    {1, 7, 1, 11, 1, 1, 35, {0,2,4}, 0, 11},
    {0, 7, 1, 21, 1, 1, 48, {0,2,4}, 3, 48},
    {1, 7, 1, 24, 1, 1, 37, {0,2,4}, 2, 6},
    {1, 6, 1, 23, 1, 0, -1, {14,16,18}, 0, 23},
    {0, 26, 1, 9, 1, 0, -1, {16,16,16}, 1, 16},
    {0, 1, 2, -1, 0, 0, -1, {14,16,18}, 2, 6},
    {0, 6, 1, 4, 1, 0, -1, {14,16,18}, 1, 22},
    {0, 26, 2, -1, 0, 0, -1, {14,16,18}, 0, 26},
    {0, 1, 1, 22, 1, 0, -1, {14,18,18}, 1, 18},
    {0, 26, 1, 0, 1, 0, -1, {14,16,18}, 1, 24},
    {1, 1, 1, 2, 1, 0, -1, {14,16,18}, 0, 2},
    {0, 7, 1, 18, 1, 1, 55, {14,16,18}, 3, 55},
    {0, 7, 2, 10, 1, 1, 37, {14,16,18}, 3, 37},
    {0, 7, 1, 24, 1, 1, 42, {14,16,18}, 0, 24},
    {1, 7, 1, 27, 1, 1, 0, {14,120,18}, 0, 27},
    {0, 7, 1, 11, 1, 1, 15, {14,16,18}, 0, 11},
    {1, 7, 1, 9, 1, 1, 51, {14,16,18}, 3, 51},
    {0, 7, 1, 25, 1, 1, 16, {14,16,18}, 3, 16},
    {0, 7, 1, 3, 1, 1, 30, {14,16,18}, 1, 20},
    {0, 8, 1, 3, 1, 1, 27, {30,30,30}, 1, 30},
    {0, 18, 2, -1, 0, 1, 15, {28,30,32}, 1, 36},
    {1, 8, 1, 25, 1, 1, 53, {28,32,32}, 1, 32},
    {1, 18, 1, 23, 1, 1, 27, {28,30,32}, 0, 23},
    {0, 8, 1, 19, 1, 1, 15, {28,119,32}, 1, 119},
    {0, 18, 1, 26, 1, 1, 53, {28,30,32}, 1, 38},
    {1, 8, 1, 22, 1, 1, 15, {28,30,32}, 2, 1},
    {1, 18, 1, 24, 1, 1, 15, {28,30,32}, 1, 36},
    {0, 7, 2, -1, 0, 1, 60, {28,30,32}, 3, 60},
    {0, 7, 1, 8, 1, 1, 46, {28,30,32}, 0, 8},
    {1, 7, 1, 11, 1, 1, 35, {28,30,32}, 0, 11},
    {1, 7, 1, 24, 1, 1, 51, {28,30,32}, 3, 51},
    {0, 7, 1, 10, 1, 1, 27, {28,30,32}, 1, 34},
    {0, 7, 1, 25, 1, 1, 19, {28,30,32}, 3, 19},
    {1, 7, 1, 4, 1, 1, 53, {28,30,32}, 3, 53},
    {1, 7, 1, 18, 1, 1, 42, {28,30,32}, 2, 6},
    {1, 3, 2, -1, 0, 0, -1, {42,46,46}, 1, 46},
    {0, 18, 1, 7, 1, 0, -1, {42,44,46}, 1, 52},
    {1, 23, 2, -1, 0, 0, -1, {42,44,46}, 1, 48},
    {0, 19, 1, 26, 1, 0, -1, {42,42,42}, 1, 42},
    {1, 18, 1, 22, 1, 0, -1, {42,44,46}, 2, 6},
    {0, 1, 1, 3, 1, 0, -1, {44,44,44}, 1, 44},
    {1, 2, 1, 20, 1, 0, -1, {42,119,46}, 1, 119},
    {1, 22, 2, -1, 0, 0, -1, {42,44,46}, 1, 50},
    {0, 7, 1, 24, 1, 1, 3, {42,44,46}, 0, 24},
    {0, 7, 1, 18, 1, 1, 22, {42,44,46}, 3, 22},
    {0, 7, 1, 8, 1, 1, 30, {42,44,46}, 0, 8},
    {1, 7, 1, 10, 1, 1, 45, {42,44,46}, 3, 45},
    {1, 7, 1, 21, 1, 1, 53, {42,44,46}, 2, 3},
    {1, 7, 1, 11, 1, 1, 43, {42,44,46}, 3, 43},
    {0, 7, 1, 25, 1, 1, 46, {42,44,46}, 0, 25},
    {0, 7, 1, 6, 1, 1, 21, {42,44,46}, 3, 21},
    {0, 12, 1, 26, 1, 1, 53, {58,58,58}, 1, 58},
    {0, 12, 1, 20, 1, 1, 46, {56,58,60}, 1, 62},
    {0, 12, 1, 21, 1, 1, 54, {56,58,60}, 1, 64},
    {1, 12, 1, 19, 1, 1, 15, {56,60,60}, 1, 60},
    {1, 12, 1, 22, 1, 1, 15, {56,58,60}, 1, 66},
    {1, 12, 2, -1, 0, 1, 15, {56,58,60}, 0, 12},
    {0, 12, 1, 22, 1, 1, 15, {56,58,60}, 2, 6},
    {0, 12, 1, 23, 1, 1, 27, {56,56,56}, 1, 56},
    {1, 12, 1, 18, 1, 1, 24, {56,58,60}, 3, 24},
    {1, 12, 1, 7, 1, 1, 23, {56,58,60}, 3, 23},
    {0, 12, 1, 25, 1, 1, 54, {56,58,60}, 0, 25},
    {0, 12, 1, 11, 1, 1, 27, {56,58,60}, 0, 11},
    {0, 12, 1, 8, 1, 1, 39, {56,58,60}, 3, 39},
    {1, 12, 1, 21, 1, 1, 46, {56,58,60}, 3, 46},
    {1, 12, 2, -1, 0, 1, 42, {56,58,60}, 0, 12},
    {0, 12, 1, 24, 1, 1, 30, {56,58,60}, 2, 6},
    {1, 6, 1, 3, 1, 0, -1, {72,72,72}, 1, 72},
    {0, 22, 1, 20, 1, 0, -1, {70,119,74}, 1, 119},
    {0, 19, 1, 22, 1, 0, -1, {70,72,74}, 1, 78},
    {0, 6, 1, 26, 1, 0, -1, {70,74,74}, 1, 74},
    {0, 22, 2, -1, 0, 0, -1, {70,72,74}, 2, 6},
    {0, 19, 1, 2, 1, 0, -1, {70,72,74}, 0, 2},
    {1, 6, 1, 18, 1, 0, -1, {70,72,74}, 1, 80},
    {0, 22, 1, 19, 1, 0, -1, {70,70,70}, 1, 70},
    {0, 7, 1, 18, 1, 1, 38, {70,72,74}, 3, 38},
    {0, 7, 1, 8, 1, 1, 27, {70,72,74}, 0, 8},
    {0, 7, 1, 25, 1, 1, 43, {70,72,74}, 0, 25},
    {0, 7, 2, -1, 0, 1, 38, {70,72,74}, 3, 38},
    {0, 7, 1, 11, 1, 1, 54, {70,72,74}, 0, 11},
    {0, 7, 1, 3, 2, 1, 23, {70,72,74}, 3, 23},
    {1, 7, 1, 24, 1, 1, 30, {70,72,74}, 2, 4},
    {0, 7, 1, 21, 1, 1, 46, {70,72,74}, 3, 46},
    {0, 22, 1, 10, 1, 0, -1, {84,86,88}, 1, 94},
    {0, 22, 1, 20, 1, 0, -1, {84,119,88}, 1, 119},
    {0, 22, 1, 1, 1, 0, -1, {84,88,88}, 1, 88},
    {1, 22, 1, 3, 1, 0, -1, {84,86,88}, 1, 92},
    {1, 22, 1, 0, 1, 0, -1, {84,84,84}, 1, 84},
    {1, 22, 1, 26, 1, 0, -1, {84,86,88}, 1, 90},
    {0, 22, 2, -1, 0, 0, -1, {84,86,88}, 0, 22},
    {0, 22, 1, 19, 1, 0, -1, {86,86,86}, 1, 86},
    {1, 7, 1, 25, 1, 1, 43, {84,86,88}, 0, 25},
    {0, 7, 1, 6, 1, 1, 15, {84,86,88}, 1, 90},
    {0, 7, 1, 2, 1, 1, 46, {84,86,88}, 0, 2},
    {0, 7, 1, 19, 1, 1, 53, {84,86,88}, 3, 53},
    {0, 7, 1, 20, 1, 1, 44, {84,86,88}, 3, 44},
    {1, 7, 1, 22, 1, 1, 54, {84,86,88}, 0, 22},
    {1, 7, 1, 11, 1, 1, 30, {84,86,88}, 0, 11},
    {0, 7, 1, 26, 1, 1, 43, {84,86,88}, 2, 5},
    {0, 23, 1, 26, 1, 0, -1, {98,106,104}, 1, 106},
    {0, 23, 1, 6, 1, 0, -1, {98,98,98}, 1, 98},
    {0, 23, 1, 1, 1, 0, -1, {100,100,100}, 1, 100},
    {0, 23, 2, -1, 0, 0, -1, {98,100,104}, 0, 23},
    {0, 23, 1, 22, 1, 0, -1, {98,100,104}, 1, 102},
    {0, 23, 1, 0, 1, 0, -1, {98,104,104}, 1, 104},
    {0, 23, 1, 20, 1, 0, -1, {98,119,104}, 1, 119},
    {0, 23, 1, 3, 1, 0, -1, {98,100,104}, 1, 108},
    {1, 7, 2, -1, 0, 1, 45, {98,100,104}, 3, 45},
    {1, 7, 1, 8, 1, 1, 15, {98,100,104}, 0, 8},
    {1, 7, 1, 5, 1, 1, 54, {98,100,104}, 0, 5},
    {1, 7, 1, 27, 1, 1, 31, {98,120,104}, 0, 27},
    {1, 7, 1, 21, 1, 1, 46, {98,100,104}, 3, 46},
    {1, 7, 1, 25, 1, 1, 27, {98,100,104}, 0, 25},
    {1, 7, 1, 24, 1, 1, 35, {98,100,104}, 0, 24},
    {1, 7, 1, 11, 1, 1, 46, {98,100,104}, 0, 11},
};

// Fills everything that needs no text table. Name and stack sizes keep their defaults until
// ParseHeroTraits supplies them.
std::array<HeroTraits, NUM_HEROES> MakeHeroTraits() {
  std::array<HeroTraits, NUM_HEROES> t{};
  for (int i = 0; i < NUM_HEROES; ++i) {
    const BuiltInHero& b = BUILT_IN[i];
    HeroTraits& h = t[i];
    h.battleVariant = b.battleVariant;
    // With 128 heroes the quotient runs from 0 to 15, which also keeps the index into
    // HERO_CLASS_LETTERS within its 16 entries.
    h.heroClass = i / 8;
    h.skill1 = b.skill1;
    h.skill1Level = b.skill1Level;
    h.skill2 = b.skill2;
    h.skill2Level = b.skill2Level;
    h.hasSpellBook = b.hasSpellBook;
    h.startSpell = b.startSpell;
    h.armyTypes = b.armyTypes;
    char name[32];
    // Hero 27 belongs to class 27 / 8 = 3, letters "Dr", and gets "HPS027Dr.PCX". The name has 12
    // characters plus the terminator, well within the buffer.
    std::snprintf(name, sizeof name, "HPS%03d%s.PCX", i, HERO_CLASS_LETTERS[i / 8]);
    h.smallPortrait = name;
    std::snprintf(name, sizeof name, "HPL%03d%s.PCX", i, HERO_CLASS_LETTERS[i / 8]);
    h.largePortrait = name;
  }
  return t;
}

// Takes the last two fields of the same built-in rows, so heroSpecialties and heroTraits share the
// hero id as index. The texts stay empty until ParseHeroSpecialties runs.
std::array<HeroSpecialty, NUM_HEROES> MakeSpecialties() {
  std::array<HeroSpecialty, NUM_HEROES> t{};
  for (int i = 0; i < NUM_HEROES; ++i) {
    t[i].kind = BUILT_IN[i].specialtyKind;
    t[i].subject = BUILT_IN[i].specialtySubject;
  }
  return t;
}

std::array<HeroClassTraits, NUM_HERO_CLASSES> MakeClasses() {
  std::array<HeroClassTraits, NUM_HERO_CLASSES> t{};
  // Consecutive classes share a town: 0 and 1 belong to town 0, 14 and 15 to town 7. The other
  // fields keep their defaults, including an aggression of 1.0.
  for (int i = 0; i < NUM_HERO_CLASSES; ++i) t[i].townType = i / 2;
  return t;
}

// A byte field of the class table; false when outside 0-255.
bool ByteField(const TableRow& row, size_t column, uint8_t& out) {
  int v = table::Int(row, column);
  // Tested before narrowing, since the cast would turn 256 into 0. On failure out keeps its
  // previous value.
  if (v < 0 || v > 255) return false;
  out = static_cast<uint8_t>(v);
  return true;
}

}  // namespace

// The three initialisers read compile-time constants and not each other's results, so their order
// does not matter. The skill table has no built-in part and starts out empty.
std::array<HeroTraits, NUM_HEROES> heroTraits = MakeHeroTraits();
std::array<HeroSpecialty, NUM_HEROES> heroSpecialties = MakeSpecialties();
std::array<HeroClassTraits, NUM_HERO_CLASSES> heroClassTraits = MakeClasses();
std::array<SecondarySkillTraits, NUM_SECONDARY_SKILLS> secondarySkillTraits;

bool ParseHeroTraits(const TableRows& rows) {
  if (rows.size() < HERO_TABLE_MIN_ROWS) return false;
  // Copying the live table keeps the built-in skills, spells, army types and portraits, which this
  // parser does not touch.
  auto scratch = heroTraits;
  for (int i = 0; i < NUM_HEROES; ++i) {
    // Hero 0 is in row 2, as the first two rows are skipped; hero 127 is in row 129, hence the
    // minimum of 130 rows.
    const TableRow& row = rows[i + 2];
    HeroTraits& h = scratch[i];
    h.name = table::Text(row, 0);
    for (int s = 0; s < 3; ++s) {
      // The stride of 3 places the stacks at columns 1-2, 4-5 and 7-8. Columns 3 and 6 lie between
      // the pairs and are not read.
      h.armyMin[s] = table::Int(row, 1 + 3 * s);
      h.armyMax[s] = table::Int(row, 2 + 3 * s);
      // Equal bounds are accepted and describe a fixed stack size; one bad pair rejects the whole
      // table.
      if (h.armyMin[s] < 0 || h.armyMax[s] < h.armyMin[s]) return false;
    }
  }
  heroTraits = std::move(scratch);
  return true;
}

bool ParseHeroSpecialties(const TableRows& rows) {
  // The sole condition for failure, tested before the first write, so filling heroSpecialties in
  // place cannot leave it half updated by a rejected row.
  if (rows.size() < HERO_TABLE_MIN_ROWS) return false;
  for (int i = 0; i < NUM_HEROES; ++i)
    for (int c = 0; c < 3; ++c) heroSpecialties[i].texts[c] = table::Text(rows[i + 2], c);
  return true;
}

bool ParseHeroClassTraits(const TableRows& rows) {
  if (rows.size() < CLASS_TABLE_MIN_ROWS) return false;
  // The copy preserves townType, which has no column, and absorbs the partial writes made before a
  // bad field is found.
  auto scratch = heroClassTraits;
  for (int n = 0; n < NUM_HERO_CLASSES; ++n) {
    const TableRow& row = rows[n + 2];
    HeroClassTraits& c = scratch[n];
    c.name = table::Text(row, 0);
    c.aggression = table::Float(row, 1);
    // The sums restart for every class, because each class must reach 100 by itself in both level
    // ranges.
    int low = 0, high = 0;
    for (int i = 0; i < 4; ++i) {
      // One pass reads entry i of three four-column groups: for i = 1 these are columns 3, 7 and
      // 11.
      if (!ByteField(row, 2 + i, c.primaryStart[i]) || !ByteField(row, 6 + i, c.primaryChanceLow[i]) ||
          !ByteField(row, 10 + i, c.primaryChanceHigh[i]))
        return false;
      low += c.primaryChanceLow[i];
      high += c.primaryChanceHigh[i];
    }
    // Chances of 35, 45, 10 and 10 add up to 100 and pass; with a last value of 9 the sum is 99
    // and the table is refused.
    if (low != 100 || high != 100) return false;
    // The skill columns run from 14 to 14 + 27 = 41 and the town columns follow from 42 to 49, so
    // a change in either count shifts this layout. Neither group has to reach a particular sum.
    for (int s = 0; s < NUM_SECONDARY_SKILLS; ++s)
      if (!ByteField(row, 14 + s, c.skillChance[s])) return false;
    for (int t = 0; t < NUM_TOWN_TYPES; ++t)
      if (!ByteField(row, 42 + t, c.tavernChance[t])) return false;
  }
  heroClassTraits = std::move(scratch);
  return true;
}

bool ParseSecondarySkillTraits(const TableRows& rows) {
  // Twenty-eight skills after two skipped rows make 30. As with the specialties, nothing after
  // this check can reject the table, so no copy is needed.
  if (rows.size() < SKILL_TABLE_MIN_ROWS) return false;
  for (int k = 0; k < NUM_SECONDARY_SKILLS; ++k) {
    secondarySkillTraits[k].name = table::Text(rows[k + 2], 0);
    // Column 0 is the name, so levelText[0] comes from column 1 and levelText[2] from column 3.
    for (int l = 0; l < 3; ++l) secondarySkillTraits[k].levelText[l] = table::Text(rows[k + 2], 1 + l);
  }
  return true;
}

bool LoadHeroTraits() {
  auto rows = FetchTable("hotraits.txt");
  // The && stops at a failed fetch, so the result is not dereferenced and heroTraits keeps its
  // built-in values. The three loaders below follow the same pattern.
  return rows && ParseHeroTraits(*rows);
}
bool LoadHeroSpecialties() {
  auto rows = FetchTable("HeroSpec.txt");
  return rows && ParseHeroSpecialties(*rows);
}
bool LoadHeroClassTraits() {
  auto rows = FetchTable("hctraits.txt");
  return rows && ParseHeroClassTraits(*rows);
}
// False can mean that the fetch failed or that the table was too short; in both cases the skill
// texts stay as they were.
bool LoadSecondarySkillTraits() {
  auto rows = FetchTable("sstraits.txt");
  return rows && ParseSecondarySkillTraits(*rows);
}

// The computer players' common unit of worth and the conversions into it: the value of a
// morale or luck change, the owner factors, the per-player economic plan records, what a
// point of experience is worth, and a small model of a hero's combat spellcasting that prices
// his spells, spell power, knowledge and spell points in creature value.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ai/PlayerPlan.h"

struct Army;
struct Hero;

// The computer players' kinds of spell, by the category bits of a spell's flags.
enum SpellCategory : int32_t {
  SPELL_CATEGORY_DAMAGE = 0x4000,              // one enemy stack (some splash)
  SPELL_CATEGORY_FIRST_ROUND_DAMAGE = 0x8000,  // a chain or a wide blast: worth casting once
  SPELL_CATEGORY_MASS_DAMAGE = 0x10000,        // every stack on the field
  SPELL_CATEGORY_EFFECT = 0x20000,             // a timed effect on stacks
  SPELL_CATEGORY_RAISE = 0x40000,              // creatures brought back or called
  SPELL_CATEGORY_BATTLEFIELD = 0x80000,        // the field itself: walls, quakes
  SPELL_CATEGORY_ALL = 0xfc000,
};

// A double truncated toward zero into a worth; out-of-range values saturate and NaN gives 0.
int32_t TruncateWorth(double value);
// A 64-bit sum of worths held within int32.
int32_t ClampWorth(int64_t value);

// The worth of moving a morale or luck level from `level` by `change`: gainPerPoint a point
// above zero, -lossPerPoint (lossPerPoint is negative) a point below; levels stop at -3..+3
// on the side the change moves towards.
double LevelChangeValue(int level, int change, double gainPerPoint, double lossPerPoint);
double MoraleChangeValue(int level, int change);
double LuckChangeValue(int level, int change);


// How eagerly the computer players take what belongs to a computer or a human player; set by
// the difficulty at each computer turn, 0.5 each until then.
extern float aggressionVsComputer;
extern float aggressionVsHuman;
// 0 for no owner (a negative index), else the factor of the owner's kind.
float AggressionFactor(int player);
// The two factors for a difficulty 0-4.
void SetAggressionForDifficulty(int difficulty);

// The worth of one point of experience to a hero with this army.
double ExperienceWeight(const Hero& hero, const Army& army);

// The spell-effect curve: per row {casts factor K, threshold T, slope S, intercept I}.
struct SpellCurveRow {
  double k, t, s, i;
};
extern const std::array<SpellCurveRow, 14> spellEffectCurve;

// A model of the hero's combat spellcasting, built for one estimate. Without a spell book,
// or with the Orb of Inhibition worn, every number is 0 and the stack list is empty.
struct HeroSpellModel {
  struct Stack {
    int32_t type;
    int32_t value;  // creature value x count
    int32_t count;
  };

  explicit HeroSpellModel(const Hero& hero);

  const Hero& hero;
  int32_t armyValue = 0;
  int32_t power = 0;
  int32_t duration = 0;
  int32_t spellPoints = 0;
  std::vector<Stack> stacks;  // the occupied slots, most valuable first

  int32_t SpellValue(int spell) const;
  // The best SpellValue over the spells in the book whose flags meet `mask`; 0 without power.
  int32_t BestSpellValue(int32_t mask) const;

  // The parts of SpellValue by spell category (army value `a`; school level l; n casts).
  int32_t DamageSpellValue(int spell, int level, int casts, int32_t armyWorth) const;
  int32_t ArmySpellValue(int spell, int level, int casts) const;
  int32_t StackSpellValue(int spell, int level, int casts) const;
};

// What learning the spell adds to the hero: its worth, less what his best spell of the same
// damage kind already gives (at least 1 then).
int32_t HeroSpellGain(const Hero& hero, int spell);

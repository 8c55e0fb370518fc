/*
 * Prices morale and luck changes, experience and combat spells in creature value, saturating the
 * integer results to int32. HeroSpellModel takes a snapshot of the hero's army worth, power,
 * duration, spell points and sorted stacks when built. SpellValue then chooses a formula by the
 * spell's category bits, handing damage and timed effects to its helpers. BestSpellValue takes the
 * maximum over the book, and HeroSpellGain sets a new spell against it. The two aggression factors
 * are shared globals that SetAggressionForDifficulty replaces and AggressionFactor reads.
 */
#include "ai/HeroValue.h"

#include <algorithm>
#include <cmath>

#include "world/Game.h"
#include "world/Hero.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/SpellTraits.h"

namespace {

constexpr int SPELL_BOOK = 0;
constexpr int ORB_OF_INHIBITION = 126;
constexpr int RECANTERS_CLOAK = 83;
constexpr int SPECIAL_GROUND_MAGIC = 46;

bool IsSpell(int spell) { return spell >= 0 && spell < NUM_CASTABLE_SPELLS; }

}  // namespace

int32_t TruncateWorth(double value) {
  // NaN passes through std::clamp unchanged, and converting it to an integer is undefined, so it
  // is caught first.
  if (std::isnan(value)) return 0;
  return static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

int32_t ClampWorth(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The change is first cut to the steps left before the limit, then split at zero. From -1 by +3 in
// morale, end is 2: two gains of 0.0173 plus one recovered loss of 0.0833 give 0.1179.
double LevelChangeValue(int a, int b, double c, double d) {
  if (b > 0) {
    if (a >= 3) return 0.0;
    int end = std::min(a + b, 3);
    b = end - a;
    if (a >= 0) return b * c;
    if (end <= 0) return b * -d;
    return end * c + a * d;
  }
  if (a <= -3) return 0.0;
  int end = std::max(a + b, -3);
  b = end - a;
  if (a <= 0) return -(b * d);
  if (end >= 0) return b * c;
  // Crossing zero downward loses the gains above it and adds the losses below: from 1 by -3 in
  // morale, -0.0173 - 2 * 0.0833 = -0.1839.
  return -(a * c) - end * d;
}

double MoraleChangeValue(int level, int change) { return LevelChangeValue(level, change, 0.0173, -0.0833); }

double LuckChangeValue(int level, int change) {
  return LevelChangeValue(level, change, static_cast<double>(0.0173f), static_cast<double>(-0.0122f));
}

std::array<AIPlayerPlan, 8> aiPlayerPlans;
float aggressionVsComputer = 0.5f;
float aggressionVsHuman = 0.5f;

float AggressionFactor(int player) {
  if (player < 0) return 0.0f;
  return game && game->IsHumanPlayer(player) ? aggressionVsHuman : aggressionVsComputer;
}

void SetAggressionForDifficulty(int d) {
  // From 1 upward the two factors sum to 1 and shift towards humans: 0.5 and 0.5 at 1, -0.25 and
  // 1.25 at 4. A negative factor makes a target less attractive.
  if (d <= 0) {
    aggressionVsComputer = 1.0f;
    aggressionVsHuman = -0.4f;
  } else {
    aggressionVsComputer = 0.75f - 0.25f * static_cast<float>(d);
    aggressionVsHuman = 0.25f * static_cast<float>(d + 1);
  }
}

double ExperienceWeight(const Hero& hero, const Army& army) {
  double next = static_cast<double>(std::max<int64_t>(1, ExperienceToNextLevel(hero.heroLevel)));
  return (army.GetTotalValue() + 2500.0) / (40.0 * next);
}

// One table with two indexes: k is looked up by the number of casts, while t, s and i are looked
// up by relative damage. Thresholds must keep falling, because DamageSpellValue stops at the first
// one not above its ratio.
const std::array<SpellCurveRow, 14> spellEffectCurve{{
    {0.0, 4.8, 0.0, 4.0},
    {0.83, 1.557, 0.5, 1.6},
    {1.53, 0.752, 0.987, 0.842},
    {2.11, 0.433, 1.452, 0.492},
    {2.59, 0.275, 1.888, 0.303},
    {2.99, 0.186, 2.291, 0.192},
    {3.33, 0.131, 2.657, 0.124},
    {3.6, 0.095, 2.986, 0.081},
    {3.84, 0.071, 3.277, 0.053},
    {4.03, 0.054, 3.353, 0.035},
    {4.19, 0.041, 3.755, 0.023},
    {4.33, 0.032, 3.947, 0.016},
    {4.44, 0.025, 4.112, 0.01},
    {4.53, 0.0, 4.53, 0.0},
}};

HeroSpellModel::HeroSpellModel(const Hero& h) : hero(h) {
  // Returning here leaves zero spell points and power, so SpellValue and HeroSpellGain both give
  // 0.
  if (!h.HasArtifact(SPELL_BOOK) || h.HasArtifact(ORB_OF_INHIBITION)) return;
  armyValue = h.army.GetTotalValue();
  power = h.GetPrimary(2);
  duration = h.GetSpellDurationBonus() + power;
  spellPoints = static_cast<int32_t>(h.GetIntelligenceFactor() * static_cast<float>(h.GetPrimary(3)) * 10.0f);
  for (int slot = 0; slot < 7; ++slot) {
    int type = h.army.types[slot];
    if (type < 0 || type >= NUM_CREATURES || h.army.counts[slot] <= 0) continue;
    int64_t value = static_cast<int64_t>(creatureTraits[type].aiValue) * h.army.counts[slot];
    stacks.push_back({type, TruncateWorth(static_cast<double>(value)), h.army.counts[slot]});
  }
  // StackSpellValue covers stacks from the front, so the order decides which ones count; equal
  // values keep their slot order.
  std::stable_sort(stacks.begin(), stacks.end(), [](const Stack& a, const Stack& b) { return a.value > b.value; });
}

int32_t HeroSpellModel::SpellValue(int s) const {
  if (!IsSpell(s)) return 0;
  const SpellTraits& t = spellTraits[s];
  bool forced = hero.GetSpecialGround() == SPECIAL_GROUND_MAGIC;
  int l = std::clamp(hero.GetSchoolLevel(t.schools, forced), 0, 3);
  int cost = hero.GetSpellCost(s, nullptr, forced);
  // A cost of 0 or less must stop here, since the next line divides by it.
  if (cost <= 0 || cost > spellPoints) return 0;
  int n = spellPoints / cost;
  double effect = t.effect[l];
  // The masked bits must equal exactly one category; a spell with none or several falls to the
  // default of 1.
  switch (t.flags & SPELL_CATEGORY_ALL) {
    case SPELL_CATEGORY_DAMAGE:
      return DamageSpellValue(s, l, n, armyValue);
    case SPELL_CATEGORY_FIRST_ROUND_DAMAGE:
      return DamageSpellValue(s, l, 1, armyValue);
    case SPELL_CATEGORY_MASS_DAMAGE:
      return ArmySpellValue(s, l, n);
    case SPELL_CATEGORY_EFFECT:
      return StackSpellValue(s, l, n);
    case SPELL_CATEGORY_RAISE: {
      if (armyValue <= 0) return 0;  // an empty army gains nothing (and nothing divides by 0)
      // With power 5, level 1, effect 50 and an army of 10000, q is 0.3; two casts scale it by
      // 1.53, giving about 4590.
      double q = std::min(0.9, 10.0 * (power + l) * effect / armyValue);
      double k = std::min(3.9, q * spellEffectCurve[std::min(n, 13)].k);
      return TruncateWorth(armyValue * k);
    }
    case SPELL_CATEGORY_BATTLEFIELD:
      return TruncateWorth((0.001 * std::sqrt(static_cast<double>(n)) + 0.009) * effect * armyValue);
    default:
      return 1;
  }
}

int32_t HeroSpellModel::DamageSpellValue(int s, int l, int n, int32_t a) const {
  if (a <= 0) return 0;  // no army to weigh the damage against: worth nothing, no division
  int64_t base = static_cast<int64_t>(power + l) * spellTraits[s].effect[l];
  int d = hero.ApplySpellDamageBonuses(s, static_cast<int>(std::min<int64_t>(base, 1000000000)), 0);
  // For damage 500 against 10000, r is 0.5. Row 3 gives e = 0.5 * 1.452 + 0.492 = 1.218, but one
  // cast gives t = 0.5 * 0.83 = 0.415, so the result is about 4150.
  double r = 10.0 * d / a;
  size_t row = 0;
  while (row < 13 && spellEffectCurve[row].t > r) ++row;
  double e = r * spellEffectCurve[row].s + spellEffectCurve[row].i;
  double t = r * spellEffectCurve[std::clamp(n, 0, 13)].k;
  return TruncateWorth(a * std::min(e, t));
}

int32_t HeroSpellModel::ArmySpellValue(int s, int l, int n) const {
  int32_t d = 0;
  for (int slot = 0; slot < 7; ++slot) {
    int k = hero.army.types[slot];
    if (k < 0 || k >= NUM_CREATURES || hero.army.counts[slot] <= 0) continue;
    double hit = 1.0 - SpellEffectivenessOnCreature(s, k, &hero, &hero);
    d = TruncateWorth(static_cast<double>(creatureTraits[k].aiValue) * hero.army.counts[slot] * hit + d);
  }
  if (d == 0) return 0;
  // d is the part of the hero's own army that the spell leaves alone, so subtracting armyValue
  // charges him for the rest. With d 5000, damage worth 7000 and an army of 10000, 2000 remains.
  return std::max<int32_t>(0, TruncateWorth(static_cast<double>(d) + DamageSpellValue(s, l, n, d) - armyValue));
}

int32_t HeroSpellModel::StackSpellValue(int s, int l, int n) const {
  // Stack-rounds bought by all casts. For a targeted spell, 3 casts of duration 5 make 15, which
  // is 2 stacks for 7 rounds.
  int64_t b = static_cast<int64_t>(n) * duration;
  int64_t covered, rounds;
  if (SpellNeedsTargetAtLevel(s, l)) {
    if (b < 7) {
      covered = 1;
      rounds = b;
    } else {
      covered = std::min<int64_t>(b / 7, duration);
      rounds = 7;
    }
  } else {
    covered = static_cast<int64_t>(stacks.size());
    rounds = std::min<int64_t>(b, 7);
  }
  bool beneficial = spellTraits[s].kind > 0;
  double sum = 0.0;
  for (const Stack& stack : stacks) {
    if (covered <= 0) break;
    --covered;
    // A stack that the spell cannot affect still uses up one covered place.
    if (beneficial && SpellEffectivenessOnCreature(s, stack.type, &hero, &hero) == 0.0f) continue;
    sum += static_cast<double>(spellTraits[s].effect[l]) * stack.value * rounds;
  }
  // Seven rounds at an effect of 100 equal the full stack value: effect 20 on a stack worth 5000
  // for 7 rounds gives 1000.
  return TruncateWorth(std::trunc(sum) / 700.0);
}

int32_t HeroSpellModel::BestSpellValue(int32_t mask) const {
  if (power == 0) return 0;
  bool lowOnly = hero.HasArtifact(RECANTERS_CLOAK);
  int32_t best = 0;
  for (int s = 0; s < NUM_CASTABLE_SPELLS; ++s) {
    if (!hero.inBook[s] || !(spellTraits[s].flags & mask)) continue;
    if (lowOnly && spellTraits[s].level > 2) continue;
    best = std::max(best, SpellValue(s));
  }
  return best;
}

int32_t HeroSpellGain(const Hero& hero, int s) {
  if (!IsSpell(s)) return 0;
  HeroSpellModel model(hero);
  if (model.power <= 0) return 0;
  int32_t r = model.SpellValue(s);
  constexpr int32_t DAMAGE_KINDS = SPELL_CATEGORY_DAMAGE | SPELL_CATEGORY_FIRST_ROUND_DAMAGE | SPELL_CATEGORY_MASS_DAMAGE;
  int32_t category = spellTraits[s].flags & SPELL_CATEGORY_ALL;
  if (category == SPELL_CATEGORY_DAMAGE || category == SPELL_CATEGORY_FIRST_ROUND_DAMAGE ||
      category == SPELL_CATEGORY_MASS_DAMAGE) {
    // Only damage spells compete with the book. A spell worth 3000 beside a best of 1800 adds
    // 1200; one that is no better still gives 1.
    int32_t a = model.BestSpellValue(spellTraits[s].flags & DAMAGE_KINDS);
    return a >= r ? 1 : r - a;
  }
  return r;
}

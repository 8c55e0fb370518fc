// The spells of the battle simulation: each round a hero may cast one combat spell before the
// exchange. Spells work in strength units like everything else in the simulation: damage is
// converted from hit points by the stack's strength per hit point and taken as a loss; an effect
// spell is priced as a share of the stack's strength and added to or taken from it (the count
// stays); a raising spell gives back creatures the stack lost.
//
// The side's total only follows losses (damage and mass damage); effects and raising change the
// stacks alone, so they shift who deals how much but not who counts as standing.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ai/BattleSim.h"
#include "ai/HeroValue.h"
#include "world/Army.h"
#include "world/Hero.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/SpellTraits.h"

namespace {

constexpr int FIRST_COMBAT_SPELL = 10;
constexpr int RECANTERS_CLOAK = 83;  // no spell above level 2 in a battle with its wearer
constexpr int MANA_RETURNING_CREATURE = 43;
constexpr int CHAIN_LIGHTNING = 19;
constexpr int FIREBALL_WIDE = 22;  // splashes two neighbours
constexpr int DISPEL = 35;
constexpr int CHAIN_JUMPS = 3;

// The hit points a candidate's spell deals or heals: its value at the school level plus the
// power factor per point of power.
int32_t SpellBase(const SpellCastCandidate& c) {
  const SpellTraits& t = spellTraits[c.spell];
  return TruncateWorth(static_cast<double>(c.GetBaseDamage()) + static_cast<double>(t.power) * c.power);
}

int SplashCount(int spell) {
  switch (spell) {
    case FIREBALL_WIDE: return 2;
    case 20: case 21: case 23: return 1;
    default: return 0;
  }
}

bool EnemyCannotCastIgnores(int spell) { return spell >= 30 && spell <= 37; }

}  // namespace

int32_t SpellCastCandidate::GetBaseDamage() const {
  if (spell < 0 || spell >= NUM_SPELLS) return 0;
  return spellTraits[spell].effect[std::clamp(schoolLevel, 0, 3)];
}

int32_t BattleSimStack::DamageFromSpell(int spell, const Hero& caster, const Hero* targetHero, int32_t base) const {
  if (totalStrength <= 0) return 0;
  int32_t d = TruncateWorth(static_cast<double>(SpellEffectivenessOnCreature(spell, creature, &caster, targetHero)) * base);
  if (d <= 0) return 0;
  d = AdjustSpellDamageForCreature(d, spell, creature);
  if (d <= 0) return 0;
  d = caster.ApplySpellDamageBonuses(spell, d, -1);
  if (d <= 0) return 0;
  return std::min(totalStrength, TruncateWorth(d * strengthPerHitPoint));
}

int32_t BattleSimStack::ValueOfEffect(const SpellCastCandidate& c, const Hero& caster, const Hero* targetHero) const {
  if (totalStrength <= 0) return 0;
  double worth = static_cast<double>(std::min(c.duration, 5)) * spellTraits[c.spell].aiValue[std::clamp(c.schoolLevel, 0, 3)] *
                 totalStrength;
  return TruncateWorth(static_cast<double>(SpellEffectivenessOnCreature(c.spell, creature, &caster, targetHero)) * worth *
                       0.002);
}

int32_t BattleSimStack::ValueOfRaise(const SpellCastCandidate& c, const Hero& hero) const {
  if (count >= startCount || SpellEffectivenessOnCreature(c.spell, creature, &hero, &hero) == 0.0f) return 0;
  int32_t heal = SpellBase(c);
  heal += hero.GetSpecialtySpellBonus(c.spell, creatureTraits[creature].level, heal);
  int64_t raised = TruncateWorth(heal * strengthPerHitPoint) / std::max(1, unitStrength);
  return TruncateWorth(static_cast<double>(std::min<int64_t>(startCount - count, raised)) * unitStrength);
}

void BattleSimStack::ApplyRaise(int32_t value) {
  int32_t n = value / std::max(1, unitStrength);
  if (n <= 0) return;
  count += n;
  totalStrength = TruncateWorth(static_cast<double>(totalStrength) + static_cast<double>(n) * unitStrength);
}

int BattleSimSide::FindNextChainTarget(const std::vector<bool>& hit, const BattleSimSide& enemy, int index,
                                       int32_t base) const {
  if (base <= 0) return -1;
  auto fits = [&](int i) {
    const BattleSimStack& s = enemy.stacks[i];
    return !hit[i] && s.totalStrength > 0 && s.DamageFromSpell(CHAIN_LIGHTNING, *hero, enemy.hero, base) > 0;
  };
  for (int i = index - 1; i >= 0; --i)
    if (fits(i)) return i;
  for (int i = index + 1; i < static_cast<int>(enemy.stacks.size()); ++i)
    if (fits(i)) return i;
  return -1;
}

std::vector<BattleSimSide::SpellHit> BattleSimSide::PlanDamageSpell(const SpellCastCandidate& c,
                                                                     const BattleSimSide& enemy) const {
  std::vector<SpellHit> hits;
  const int32_t base = SpellBase(c);
  SpellHit best{-1, 0};
  for (int i = static_cast<int>(enemy.stacks.size()) - 1; i >= 0; --i) {
    int32_t d = enemy.stacks[i].DamageFromSpell(c.spell, *hero, enemy.hero, base);
    if (d > best.damage) best = {i, d};
  }
  if (best.damage <= 0) return hits;
  hits.push_back(best);
  if (c.spell == CHAIN_LIGHTNING) {
    std::vector<bool> hit(enemy.stacks.size(), false);
    hit[best.index] = true;
    int32_t jumpBase = base;
    int at = best.index;
    for (int jump = 0; jump < CHAIN_JUMPS; ++jump) {
      jumpBase /= 2;
      at = FindNextChainTarget(hit, enemy, at, jumpBase);
      if (at < 0) break;
      hit[at] = true;
      hits.push_back({at, enemy.stacks[at].DamageFromSpell(CHAIN_LIGHTNING, *hero, enemy.hero, jumpBase)});
    }
    return hits;
  }
  // A splash reaches the stacks beside the target in the army (one slot either way).
  const int splashes = SplashCount(c.spell);
  const int targetSlot = enemy.stacks[best.index].slot;
  for (int i = 0; i < static_cast<int>(enemy.stacks.size()) && static_cast<int>(hits.size()) <= splashes; ++i) {
    if (i == best.index || std::abs(enemy.stacks[i].slot - targetSlot) != 1) continue;
    int32_t d = enemy.stacks[i].DamageFromSpell(c.spell, *hero, enemy.hero, base);
    if (d > 0) hits.push_back({i, d});
  }
  return hits;
}

void BattleSimSide::EvaluateDamageSpell(SpellCastCandidate& c, const BattleSimSide& enemy) const {
  std::vector<SpellHit> hits = PlanDamageSpell(c, enemy);
  c.target = hits.empty() ? -1 : hits.front().index;
  int64_t sum = 0;
  for (const SpellHit& h : hits) sum += h.damage;
  c.value = TruncateWorth(static_cast<double>(sum));
}

void BattleSimSide::ApplyDamageSpell(const SpellCastCandidate& c, BattleSimSide& enemy) {
  for (const SpellHit& h : PlanDamageSpell(c, enemy)) {
    int32_t lost = enemy.stacks[h.index].TakeLoss(h.damage);
    enemy.totalStrength = std::max(0, enemy.totalStrength - lost);
  }
}

int32_t BattleSimSide::ValueOfMassDamage(const SpellCastCandidate& c, const BattleSimSide& enemy) const {
  const int32_t base = SpellBase(c);
  int64_t sum = 0;
  for (const BattleSimStack& s : enemy.stacks) sum += s.DamageFromSpell(c.spell, *hero, enemy.hero, base);
  return TruncateWorth(static_cast<double>(sum));
}

void BattleSimSide::EvaluateEffectSpell(SpellCastCandidate& c, const BattleSimSide& enemy) const {
  c.value = 0;
  c.target = c.secondTarget = -1;
  if (!enemy.canCast && EnemyCannotCastIgnores(c.spell)) return;
  const bool single = SpellNeedsTargetAtLevel(c.spell, c.schoolLevel);
  // The best stack (visited from the last) or the sum over a side; true when it raised the value.
  auto weigh = [&](const BattleSimSide& side, int& target) {
    bool raised = false;
    for (int i = static_cast<int>(side.stacks.size()) - 1; i >= 0; --i) {
      int32_t v = side.stacks[i].ValueOfEffect(c, *hero, side.hero);
      if (!single) {
        c.value = TruncateWorth(static_cast<double>(c.value) + v);
      } else if (v > c.value) {
        c.value = v;
        target = i;
        raised = true;
      }
    }
    return raised;
  };
  if (c.spell == DISPEL) {
    weigh(*this, c.target);
    if (c.schoolLevel >= 2) {
      int enemyTarget = -1;
      // At advanced school a single dispel may rather strip an enemy stack: the second target.
      if (weigh(enemy, enemyTarget) && c.schoolLevel == 2) {
        c.secondTarget = enemyTarget;
        c.target = -1;
      }
    }
    return;
  }
  if (spellTraits[c.spell].kind > 0)
    weigh(*this, c.target);
  else
    weigh(enemy, c.target);
}

void BattleSimSide::ApplyEffect(BattleSimSide& side, const SpellCastCandidate& c, const Hero& caster, bool gain) {
  const bool single = SpellNeedsTargetAtLevel(c.spell, c.schoolLevel);
  for (int i = 0; i < static_cast<int>(side.stacks.size()); ++i) {
    if (single && i != c.target) continue;
    BattleSimStack& s = side.stacks[i];
    if (s.totalStrength <= 0) continue;
    int32_t b = s.ValueOfEffect(c, caster, side.hero);
    if (!single && b <= 0) continue;
    const int64_t oldTotal = s.totalStrength;
    const int64_t delta = static_cast<int64_t>(s.unitStrength) * b / oldTotal;
    const int64_t total = gain ? oldTotal + b : oldTotal - b;
    const int64_t unit = gain ? s.unitStrength + delta : s.unitStrength - delta;
    // An effect never drives a stack below nothing: at 0 it is dead, and a creature keeps a
    // strength of at least 1.
    s.totalStrength = static_cast<int32_t>(std::clamp<int64_t>(total, 0, INT32_MAX));
    s.unitStrength = static_cast<int32_t>(std::clamp<int64_t>(unit, 1, INT32_MAX));
    s.strengthPerHitPoint = s.strengthPerHitPoint * static_cast<double>(s.totalStrength) / static_cast<double>(oldTotal);
    if (s.totalStrength == 0) s.count = 0;
  }
}

void BattleSimSide::ApplyEffectSpell(const SpellCastCandidate& c, BattleSimSide& enemy) {
  if (c.spell == DISPEL) {
    if (c.schoolLevel >= 3) {
      ApplyEffect(*this, c, *hero, true);
      ApplyEffect(enemy, c, *hero, false);
    } else if (c.target >= 0) {
      ApplyEffect(*this, c, *hero, true);
    } else if (c.secondTarget >= 0) {
      SpellCastCandidate onEnemy = c;
      onEnemy.target = c.secondTarget;
      ApplyEffect(enemy, onEnemy, *hero, false);
    }
    return;
  }
  if (spellTraits[c.spell].kind > 0)
    ApplyEffect(*this, c, *hero, true);
  else
    ApplyEffect(enemy, c, *hero, false);
}

void BattleSimSide::CastSpell(BattleSimSide& enemy, int round) {
  if (!hero || totalStrength <= 0 || spellPoints <= 0 || !canCast) return;
  const bool restricted = hero->HasArtifact(RECANTERS_CLOAK) || (enemy.hero && enemy.hero->HasArtifact(RECANTERS_CLOAK));
  const int power = hero->GetPrimary(2);  // 1-99
  const int duration = power + hero->GetSpellDurationBonus();
  SpellCastCandidate best;
  int bestCost = 0;
  for (int spell = FIRST_COMBAT_SPELL; spell < NUM_CASTABLE_SPELLS; ++spell) {
    if (!hero->inBook[spell]) continue;
    const SpellTraits& t = spellTraits[spell];
    if (restricted && t.level > 2) continue;
    const int level = hero->GetSpellSchoolLevel(spell, expertMagic);
    const int cost = hero->GetSpellCost(spell, enemy.army, expertMagic);
    if (cost > spellPoints) continue;
    SpellCastCandidate c(spell, level, power, duration);
    switch (t.flags & SPELL_CATEGORY_ALL) {
      case SPELL_CATEGORY_FIRST_ROUND_DAMAGE:
        if (round != 1) continue;
        [[fallthrough]];
      case SPELL_CATEGORY_DAMAGE:
        EvaluateDamageSpell(c, enemy);
        break;
      case SPELL_CATEGORY_MASS_DAMAGE: {
        const int32_t base = SpellBase(c);
        int64_t own = 0;
        for (const BattleSimStack& s : stacks) own += s.DamageFromSpell(spell, *hero, hero, base);
        const int64_t theirs = ValueOfMassDamage(c, enemy);
        c.value = own < totalStrength && own < theirs ? TruncateWorth(static_cast<double>(theirs - own)) : 0;
        break;
      }
      case SPELL_CATEGORY_EFFECT:
        EvaluateEffectSpell(c, enemy);
        break;
      case SPELL_CATEGORY_RAISE:
        if (spell != 38 && spell != 39) continue;
        for (int i = static_cast<int>(stacks.size()) - 1; i >= 0; --i) {
          int32_t v = stacks[i].ValueOfRaise(c, *hero);
          if (v > c.value) {
            c.value = v;
            c.target = i;
          }
        }
        break;
      default:
        continue;
    }
    if (c.value > best.value) {
      best = c;
      bestCost = cost;
    }
  }
  if (best.value <= 0) return;
  spellPoints -= bestCost;
  // A stack of the mana-returning creature gives its hero a fifth of what an enemy spell cost.
  if (enemy.hero && std::any_of(enemy.stacks.begin(), enemy.stacks.end(), [](const BattleSimStack& s) {
        return s.count > 0 && s.creature == MANA_RETURNING_CREATURE;
      }))
    enemy.spellPoints += bestCost / 5;
  switch (spellTraits[best.spell].flags & SPELL_CATEGORY_ALL) {
    case SPELL_CATEGORY_DAMAGE:
    case SPELL_CATEGORY_FIRST_ROUND_DAMAGE:
      ApplyDamageSpell(best, enemy);
      break;
    case SPELL_CATEGORY_MASS_DAMAGE: {
      const int32_t base = SpellBase(best);
      for (BattleSimSide* side : {this, &enemy})
        for (BattleSimStack& s : side->stacks) {
          int32_t lost = s.TakeLoss(s.DamageFromSpell(best.spell, *hero, side->hero, base));
          side->totalStrength = std::max(0, side->totalStrength - lost);
        }
      break;
    }
    case SPELL_CATEGORY_EFFECT:
      ApplyEffectSpell(best, enemy);
      break;
    case SPELL_CATEGORY_RAISE:
      if (best.target >= 0) stacks[best.target].ApplyRaise(best.value);
      break;
  }
}

// The combat AI's spell choice: before a computer stack acts, its hero weighs every combat
// spell it can pay for, values it on its best target, scales the value by how often the hero
// could afford it and by a draw of 75-100 %, and casts the best one when it is worth casting now.
//
// The battle casts a hero's spell only once its casting rules are in place; the spells whose
// rules are not (AiSpellServices::IsCastable) are never weighed. The values rest on the
// battle's spell services (chance, damage, who a spell affects), reached through the same
// interface so that tests can stand in for them.
#include "ai/CombatAI_Spells.h"

#include <algorithm>
#include <cmath>

#include "combat/CombatActionMsg.h"
#include "combat/CombatManager.h"
#include "ai/HeroValue.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/ui/AutoPlay.h"
#include "world/Army.h"
#include "world/Game.h"
#include "world/Hero.h"

namespace {

constexpr int SPELL_BOOK = 0;
constexpr int ORB_OF_INHIBITION = 126;
constexpr int ORB_OF_RESTRAINT = 83;  // either side's wearer limits spells to levels 1 and 2
constexpr int FLAG_COMBAT_SPELL = 0x1;
constexpr int FLAG_DAMAGE_SPELL = 0x200;
constexpr int FLAG_AIMED = 0x10 | 0x20 | 0x40;
constexpr int FLAG_CAST_AT_ONCE = 0x2000;
constexpr int FLAG_WAR_MACHINE = STACK_WAR_MACHINE;
constexpr int HERO_SPELLS = 70;
constexpr int CASTS_FOR_FULL_BONUS = 7;

bool Wears(const CombatManager& cm, int artifact) {
  for (const Hero* h : cm.heroes)
    if (h && h->HasArtifact(artifact)) return true;
  return false;
}

int SpellDamage(const SpellCastCandidate& c) {
  if (c.spell < 0 || c.spell >= NUM_SPELLS) return 0;
  return c.power * spellTraits[c.spell].power + c.GetBaseDamage();
}

constexpr int EVERY_LEVEL = 5;
constexpr int ALL_SCHOOLS = 15;
constexpr int FLAG_NO_REFLECTION = 0x4000;  // a creature whose blows no shield returns
constexpr int SHIELDED_CREATURE = 53;       // its own shield already returns 20 % of blows
constexpr int LUCK_STEPS = 24;

bool InSlots(const CombatStack& s) { return s.slot >= 0 && s.slot < AI_STACK_SLOTS; }

// A raised attack: a melee stack's (spell 43 and the third part of 48), a shooter's (44), or any
// stack's against the kinds of creature the spell's level names (55).
int AttackGain(const CombatAI& ai, const CombatStack& s, const SpellCastCandidate& c, double share, int raise = -1) {
  if (raise < 0) raise = c.GetBaseDamage();
  const CombatStack* t = AiTargetThisTurn(s);
  if (!t) return 0;
  const bool shoots = s.CanShoot(nullptr);
  switch (c.spell) {
    case 43:
      if (shoots || ai.enemyDefeated) return 0;
      break;
    case 44:
      if (!shoots) return 0;
      break;
    case 55:
      if (!(t->HasFlag(STACK_KIND_1) || (c.schoolLevel >= 2 && t->HasFlag(STACK_KIND_2)) ||
            (c.schoolLevel >= 3 && t->HasFlag(STACK_KIND_3))))
        return 0;
      break;
    default:
      break;
  }
  return DamageGain(ai, s, AttackFactor(s, *t, raise, 0), share);
}

// A raised defence against the stack's worst attacker.
int DefenceGain(CombatAI& ai, const CombatStack& s, const SpellCastCandidate& c) {
  if (s.GetControllingSide() != ai.side || !InSlots(s)) return 0;
  const CombatStack* a = ai.threats[s.slot].attacker;
  if (!a) return 0;
  const double raised = AttackFactor(*a, s, 0, c.GetBaseDamage());
  if (!(raised > 0.0)) return 0;
  return DamageReductionValue(ai, s, *a, c.duration, 1.0 / raised);
}

// Better luck by `raise` steps on the 24 a lucky blow is counted in: below zero the steps that
// lift bad luck save half blows, above zero the steps of good luck double whole blows.
int LuckGain(const CombatAI& ai, const CombatStack& s, int raise, double share) {
  const CombatStack* t = AiTargetThisTurn(s);
  if (!t) return 0;
  const int luck = s.luck;
  if (luck >= 3 || luck + raise < -2) return 0;
  if (luck + raise > 3) raise = 3 - luck;
  const int blow = s.EstimateDamage(t, s.CanShoot(nullptr), s.count, false, 0);
  int below = 0, above = 0;
  if (luck < 0) {
    const int steps = luck + raise < 1 ? raise : -luck;
    below = steps * DamageGainOn(ai, s, *t, blow / 2, 2.0, share) / LUCK_STEPS;
  }
  if (luck + raise > 0) {
    const int steps = luck < 0 ? luck + raise : raise;
    above = steps * DamageGainOn(ai, s, *t, blow, 2.0, share) / LUCK_STEPS;
  }
  return below + above;
}

}  // namespace

// --- The services -------------------------------------------------------------------------------

AiSpellServices* aiSpellServices = nullptr;

AiSpellServices& SpellServices() {
  static AiSpellServices battle;
  return aiSpellServices ? *aiSpellServices : battle;
}

// Spells 20-23 strike and are valued over every centre; the chain (19) strikes too but has no
// valuation yet.
bool AiSpellServices::IsCastable(int spell) const { return spell >= 20 && spell <= 23; }

double AiSpellServices::EffectChance(const CombatManager& cm, int spell, int side, const CombatStack& target) const {
  return cm.GetSpellEffectChance(spell, side, &target, false, true);
}

int AiSpellServices::ModifiedDamage(CombatManager& cm, int base, int spell, const Hero* caster,
                                    const Hero* targetHero, const CombatStack& target) const {
  return cm.GetModifiedSpellDamage(base, spell, caster, targetHero, &target, false);
}

bool AiSpellServices::CanAffect(const CombatManager& cm, int spell, int side, const CombatStack& target) const {
  return cm.CanSpellAffect(spell, side, &target, true);
}

// --- Entry --------------------------------------------------------------------------------------

bool AiTryHeroSpell(CombatManager& cm) {
  cm.currentAction.kind = 0;
  const int side = cm.actingSide & 1;
  const CombatStack* acting = cm.GetStack(cm.actingStackSide, cm.actingStackSlot);
  const Hero* hero = cm.heroes[side];
  if (cm.heroHasCast[side] || cm.tacticsPhase || !acting || acting->HasFlag(FLAG_WAR_MACHINE)) return false;
  if (!hero || !CanSideCastSpells(cm, side, true)) return false;
  if (AiIsHumanSide(cm, side) && !cm.IsHidden() &&
      !((cm.autoCombat || autoPlayFlag) && settings.combatAutoSpells))
    return false;
  CombatAI ai(cm, side);
  const bool mustCast = AiShouldRetreat(cm);
  if (ChooseHeroSpell(ai, mustCast)) return true;
  cm.currentAction.kind = 0;
  return false;
}

bool ChooseHeroSpell(CombatAI& ai, bool mustCast) {
  CombatManager& cm = ai.cm;
  const Hero* hero = ai.ownHero;
  if (!hero) return false;
  const bool restricted = Wears(cm, ORB_OF_RESTRAINT);
  bool lastStand = ai.enemyDefeated;
  for (const CombatStack& s : cm.stacks[ai.side])
    if (s.IsAlive() && s.pendingDamage + s.damageTaken >= AiHitPointsPerCreature(s)) lastStand = false;
  if (mustCast) ai.force.outmatched = true;
  const bool forced = cm.magicGround != 0;
  const Army* enemyArmy = cm.armies[ai.enemySide];
  const int power = cm.heroSpellPower[ai.side];
  const int duration = power + hero->GetSpellDurationBonus();

  SpellCastCandidate best;
  int bestWorth = 0;
  for (int spell = 0; spell < HERO_SPELLS; ++spell) {
    if (!hero->inBook[spell] || !SpellServices().IsCastable(spell)) continue;
    const SpellTraits& traits = spellTraits[spell];
    if (!(traits.flags & FLAG_COMBAT_SPELL)) continue;
    if (mustCast && !(traits.flags & FLAG_DAMAGE_SPELL)) continue;
    if (restricted && traits.level > 2) continue;
    const int level = std::clamp(hero->GetSpellSchoolLevel(spell, forced), 0, 3);
    const int cost = hero->GetSpellCost(spell, enemyArmy, forced);
    if (cost > hero->spellPoints) continue;
    if (lastStand && spell != 38 && spell != 39) continue;
    SpellCastCandidate candidate(spell, level, power, duration);
    EvaluateCandidate(ai, candidate);
    if (candidate.value <= 0) continue;
    int64_t worth = ScaleSpellWorth(candidate.value, hero->spellPoints, cost);
    worth = worth * RandomInRange(75, 100) / 100;
    if (worth > 0 && worth > bestWorth) {
      bestWorth = static_cast<int>(std::min<int64_t>(worth, INT32_MAX));
      best = candidate;
    }
  }
  if (best.spell < 0 || (!best.castNow && !mustCast)) return false;
  cm.currentAction = {ACTION_CAST_SPELL, best.spell, best.target, best.secondTarget};
  return true;
}

int64_t ScaleSpellWorth(int64_t worth, int spellPoints, int cost) {
  const int price = std::max(1, cost);
  if (spellPoints >= CASTS_FOR_FULL_BONUS * price) return worth * 5 / 2;
  return static_cast<int64_t>(std::sqrt(static_cast<double>(spellPoints / price)) * static_cast<double>(worth));
}

// --- Valuing a candidate ------------------------------------------------------------------------

void EvaluateCandidate(CombatAI& ai, SpellCastCandidate& c) {
  c.value = 0;
  c.target = c.secondTarget = -1;
  c.castNow = false;
  const int spell = c.spell;
  if (spell < 0 || spell >= NUM_SPELLS) return;
  CombatManager& cm = ai.cm;
  if (spell >= 20 && spell <= 23) {
    for (int hex = 0; hex < NUM_COMBAT_HEXES; ++hex) {
      const int column = hex % COMBAT_COLUMNS;
      if (column == 0 || column == COMBAT_COLUMNS - 1) continue;
      const int value = AreaDamageValue(ai, spell, SpellDamage(c), c.schoolLevel, hex);
      if (value > c.value) {
        c.value = value;
        c.target = hex;
      }
    }
    c.castNow = true;
    return;
  }
  if (spell >= 24 && spell <= 26) {
    int enemyLoss = 0, ownLoss = 0;
    for (const CombatStack& s : cm.stacks[ai.enemySide]) enemyLoss += SpellDamageValue(ai, spell, SpellDamage(c), ai.enemyHero, s);
    for (const CombatStack& s : cm.stacks[ai.side]) ownLoss += SpellDamageValue(ai, spell, SpellDamage(c), ai.ownHero, s);
    c.value = NetGain(ai, enemyLoss, ownLoss);
    c.castNow = true;
    return;
  }
  const int flags = spellTraits[spell].flags;
  if (!(flags & FLAG_AIMED)) return;
  const int disposition = spellTraits[spell].kind;
  if (disposition >= 0) EvaluateOnSide(ai, c, ai.side);
  if (disposition <= 0) {
    SpellCastCandidate enemy = c;
    EvaluateOnSide(ai, enemy, ai.enemySide);
    if (enemy.value > c.value) c = enemy;
  }
}

// --- Single targets and whole sides -------------------------------------------------------------

int EvaluateSpellOn(CombatAI& ai, const CombatStack& s, const SpellCastCandidate& c) {
  const int v = c.GetBaseDamage();
  const double fv = s.GetFightValue(ai.force.minAttackBonus, ai.force.minDefenceBonus);
  const double share = DurationShare(ai, s, c.duration);
  // Whether the stack is the deciding side's, and (an enemy) threatens an own stack this turn.
  const bool own = s.GetControllingSide() == ai.side;
  const bool threatening = !own && s.slot >= 0 && s.slot < AI_STACK_SLOTS &&
                           (ai.threateningEnemies & (1u << s.slot)) != 0;
  double value = 0.0;
  switch (c.spell) {
    case 15: case 16: case 17: case 18:
      return SpellDamageValue(ai, c.spell, SpellDamage(c), ai.enemyHero, s);
    case 27:
    case 28: {
      if (s.slot < 0 || s.slot >= AI_STACK_SLOTS) return 0;
      const double melee = ai.meleeThreats[s.slot].totalDamage, ranged = ai.rangedThreats[s.slot].totalDamage;
      const bool wardsMelee = c.spell == 27;
      const CombatStack* attacker = wardsMelee ? ai.meleeThreats[s.slot].attacker : ai.rangedThreats[s.slot].attacker;
      const double kept = (wardsMelee ? melee : ranged) * v / 100.0;
      const double below = (wardsMelee ? ranged : melee) + kept;
      // Nothing to ward off, or a ward that keeps nothing out: worth nothing (never a division by 0).
      if (!attacker || below <= 0.0) return 0;
      value = DamageReductionValue(ai, s, *attacker, c.duration, (melee + ranged) / below);
      break;
    }
    case 29: {
      // A shield that returns part of every melee blow to the striker: the strike of the stack
      // on its worst melee attacker counts as much more as the shield returns.
      if (!own || ai.enemyDefeated || !InSlots(s)) return 0;
      const ThreatEntry& melee = ai.meleeThreats[s.slot];
      const CombatStack* a = melee.attacker;
      if (!a || a->HasFlag(FLAG_NO_REFLECTION)) return 0;
      const int percent = v - (s.creatureId == SHIELDED_CREATURE ? 20 : 0);
      const int64_t blow = a->EstimateDamage(&s, false, a->count, false, 0);
      const int reflected = static_cast<int>(std::min<int64_t>(s.GetTotalHitPoints(false), percent * blow / 100));
      const int strike = s.EstimateDamage(a, false, s.count, true, 0);
      if (strike <= 0) return 0;
      const double factor = (strike + static_cast<double>(melee.attackerCount) * reflected) / strike;
      value = DamageGainOn(ai, s, *a, strike, factor, share);
      break;
    }
    case 30: case 31: case 32: case 33:
      value = SpellProtectionValue(ai, s, 1 << (c.spell - 30), EVERY_LEVEL, c.duration, v);
      break;
    case 36:
      value = SpellProtectionValue(ai, s, ALL_SCHOOLS, EVERY_LEVEL, c.duration, (50 - v) * 2);
      break;
    case 41: {
      const double average = s.GetAverageDamage();
      if (!(average > 0.0)) return 0;
      value = DamageGain(ai, s, (v + s.traits.damageMax) / average, share);
      break;
    }
    case 42: {
      const double average = s.GetAverageDamage();
      if (!threatening || ai.force.outmatched || ai.enemyDefeated || !(average > 0.0)) return 0;
      const double least = std::max(1.0, static_cast<double>(s.traits.damageMin - v));
      value = std::trunc(fv - fv * std::sqrt(least / average)) * share;
      break;
    }
    case 43: case 44: case 55:
      value = AttackGain(ai, s, c, share);
      break;
    case 46:
      value = DefenceGain(ai, s, c);
      break;
    case 48:
      value = DefenceGain(ai, s, c) + SpeedGainValue(ai, s, v, c.duration) +
              AttackGain(ai, s, SpellCastCandidate(43, c.schoolLevel, c.power, c.duration), share, v);
      break;
    case 51:
      value = LuckGain(ai, s, v, share);
      break;
    case 53:
      value = SpeedGainValue(ai, s, v, c.duration);
      break;
    case 56: {
      // A second strike this round, by the creatures the first exchange leaves.
      const CombatStack* t = AiTargetThisTurn(s);
      if (!t) return 0;
      const bool ranged = s.CanShoot(nullptr);
      const int first = s.EstimateDamage(t, ranged, s.count, true, 0);
      if (first <= 0) return 0;
      int hpS = s.GetTotalHitPoints(false), hpT = t->GetTotalHitPoints(false);
      ai.force.SimulateStrike(s, hpS, *t, hpT, true, 0);
      int second = EstimateDamageForHitPoints(s, hpS, t, ranged, 0);
      if (ranged && s.HasFlag(STACK_STRIKES_TWICE)) second /= 2;
      value = DamageGainOn(ai, s, *t, first, static_cast<double>(first + second) / first, share);
      break;
    }
    case 59:
      value = AverageMutualLossValue(ai, s);
      break;
    case 65: {
      // Another turn at once: the blow on the target it strikes this turn.
      const CombatStack* t = AiTargetThisTurn(s);
      if (ai.enemyDefeated || s.HasFlag(STACK_HAS_ACTED) || !t) return 0;
      const int d = s.EstimateDamage(t, s.CanShoot(nullptr), s.count, true, 0);
      value = ai.force.LossValue(*t, t->CanShoot(nullptr), d, ai.force.outmatched);
      break;
    }
    case 45:
      if (!threatening || ai.force.outmatched) return 0;
      value = std::trunc((fv - fv * std::sqrt(std::max(0.0, 1.0 - 0.05 * v))) * c.duration);
      break;
    case 47: {
      bool someoneAims = false;
      for (const CombatStack& own : ai.cm.stacks[ai.side]) someoneAims = someoneAims || own.aiBestTarget == &s;
      if (!someoneAims || ai.force.outmatched) return 0;
      value = fv - fv * std::sqrt(std::max(0.0, 1.0 - 0.05 * v));
      break;
    }
    case 49:
      if (s.HasFlag(STACK_NO_MORALE)) return 0;
      value = std::trunc(fv * share * MoraleChangeValue(std::clamp(s.morale, -3, 3), v));
      break;
    case 50:
      if (!threatening || ai.force.outmatched || ai.enemyDefeated || s.HasFlag(STACK_NO_MORALE)) return 0;
      value = std::trunc(fv * share * -MoraleChangeValue(s.morale, -v));
      break;
    case 52:
      if (!threatening || ai.force.outmatched) return 0;
      value = std::trunc(fv * share * -LuckChangeValue(s.luck, -v));
      break;
    case 61: {
      if (own || ai.force.outmatched || ai.enemyDefeated || !s.CanShoot(nullptr) || s.HasFlag(STACK_COPY)) return 0;
      const double gain = s.GetUnitFightValue(ai.force.minAttackBonus, ai.force.minDefenceBonus, true) -
                          s.GetUnitFightValue(ai.force.minAttackBonus, ai.force.minDefenceBonus, false);
      value = std::trunc(s.GetTotalHitPoints(false) * gain / AiHitPointsPerCreature(s)) * share;
      break;
    }
    case 62:
    case 74: {
      if (!threatening || ai.enemyDefeated) return 0;
      const double w = spellTraits[62].effect[std::clamp(c.schoolLevel, 0, 3)];
      value = fv < ai.force.enemyActive ? std::trunc(fv * share)
                                        : std::trunc((0.5 - std::sqrt(std::max(0.0, w * 0.0025))) * fv);
      if (c.weighByChance) value *= SpellServices().EffectChance(ai.cm, 62, ai.side, s);
      return AiTrunc(value);
    }
    case 71:
      if (ai.enemyDefeated) return 0;
      return ai.force.LossValue(s, s.CanShoot(nullptr), (AiHitPointsPerCreature(s) - s.damageTaken) / 2,
                                ai.force.outmatched);
    case 73:
      if (!threatening || ai.force.outmatched) return 0;
      value = std::trunc((fv - 0.9 * fv) * c.duration);
      break;
    case 75:
      return ai.enemyDefeated ? 0 : AiTrunc(fv) / 3;
    default:
      return 0;
  }
  if (c.weighByChance) value *= SpellServices().EffectChance(ai.cm, c.spell, ai.side, s);
  return AiTrunc(value);
}

double DurationShare(const CombatAI& ai, const CombatStack& s, int duration) {
  const double rounds = std::max(1, ai.force.expectedRounds);
  double share = std::min(1.0, duration / rounds);
  if (s.HasFlag(STACK_HAS_ACTED)) share -= 1.0 / rounds;
  return std::max(0.0, share);
}

void EvaluateOnSide(CombatAI& ai, SpellCastCandidate& c, int side) {
  CombatManager& cm = ai.cm;
  auto eligible = [&](const CombatStack& s) {
    return s.IsAlive() && !AiIsDisabled(s) && !AiIsNonCombatant(s) && !s.HasEffect(c.spell) &&
           SpellServices().CanAffect(cm, c.spell, ai.side, s);
  };
  if (!SpellNeedsTargetAtLevel(c.spell, c.schoolLevel)) {
    // The mass form: every stack of the side it can take hold on.
    c.value = 0;
    for (const CombatStack& s : cm.stacks[side & 1])
      if (eligible(s)) c.value += EvaluateSpellOn(ai, s, c);
    c.castNow = true;
    return;
  }
  const CombatStack* target = nullptr;
  int best = c.value;
  for (const CombatStack& s : cm.stacks[side & 1]) {
    if (!eligible(s)) continue;
    int b = EvaluateSpellOn(ai, s, c);
    if (s.GetControllingSide() != ai.side && s.HasEffect(EFFECT_REDIRECT) && b > 0 && c.spell != 35)
      b = static_cast<int>(static_cast<int64_t>(50 - s.params.redirectChance) * b * 2 / 100);
    if (b > best) {
      best = b;
      target = &s;
    }
  }
  if (!target) return;
  c.value = best;
  c.target = target->hex;
  if ((side & 1) != ai.side) {
    c.castNow = CastNowAgainst(ai, *target);
  } else {
    const CombatStack* acting = cm.GetStack(cm.actingStackSide, cm.actingStackSlot);
    bool othersToAct = false;
    for (const CombatStack& s : cm.stacks[ai.side])
      if (&s != acting && s.IsAlive() && !s.IsWarMachine() && !AiIsDisabled(s) && !s.HasFlag(STACK_HAS_ACTED))
        othersToAct = true;
    c.castNow = target == acting || !othersToAct || (spellTraits[c.spell].flags & FLAG_CAST_AT_ONCE);
  }
  if (c.spell == EFFECT_HASTE) c.castNow = true;
}

int DamageReductionValue(CombatAI& ai, const CombatStack& s, const CombatStack& attacker, int duration, double factor) {
  if (factor <= 0.0) return 0;
  const int b = attacker.EstimateDamage(&s, attacker.CanShoot(nullptr), attacker.count, false, 0);
  const int c = s.GetTotalHitPoints(false);
  // A blow too weak to be cut by the factor still counts as 1 hit point: nothing divides by 0.
  const int k = std::max(1, static_cast<int>(b / factor));
  if (k >= std::min(c, b)) return 0;
  const double effective = c < b ? static_cast<double>(c) / k : factor;
  const int hp = AiHitPointsPerCreature(s);
  if (ai.enemyDefeated && s.pendingDamage + s.damageTaken < hp) return 0;
  const int rounds = std::max(1, ai.force.expectedRounds);
  if (s.slot >= 0 && s.slot < AI_STACK_SLOTS) {
    const int64_t threatened = static_cast<int64_t>(rounds) *
                               (ai.meleeThreats[s.slot].totalDamage + ai.rangedThreats[s.slot].totalDamage);
    if (s.damageTaken + threatened < hp) return 0;
  }
  const double fv = s.GetFightValue(ai.force.minAttackBonus, ai.force.minDefenceBonus);
  const double share = std::min(1.0, static_cast<double>(duration) / rounds);
  return AiTrunc(fv * (std::sqrt(effective) - 1.0) * share);
}

int SpellDamageValue(CombatAI& ai, int spell, int damage, const Hero* targetHero, const CombatStack& s) {
  if (!s.IsAlive()) return 0;
  const int d = SpellServices().ModifiedDamage(ai.cm, damage, spell, ai.ownHero, targetHero, s);
  const double chance = SpellServices().EffectChance(ai.cm, spell, ai.side, s);
  int f = AiTrunc(chance * d);
  if (f <= 0) return 0;
  f = std::min(f, s.GetTotalHitPoints(false));
  int r = ai.force.LossValue(s, s.CanShoot(nullptr), f, ai.force.outmatched);
  if (AiIsDisabled(s) || AiIsNonCombatant(s)) {
    const int whole = s.GetFightValue(ai.force.minAttackBonus, ai.force.minDefenceBonus);
    if (r < whole) r = 2 * r - whole;
  }
  return r;
}

int NetGain(const CombatAI& ai, int enemyLoss, int ownLoss) {
  if (enemyLoss <= 0) return 0;
  ownLoss = std::max(0, ownLoss);
  if (ownLoss >= enemyLoss || ownLoss >= ai.force.ownTotal) return 0;
  // Without an army on either side the shares cannot be compared: nothing is gained.
  if (ai.force.ownTotal <= 0 || ai.force.enemyTotal <= 0) return 0;
  if (static_cast<double>(ownLoss) / ai.force.ownTotal >= static_cast<double>(enemyLoss) / ai.force.enemyTotal)
    return 0;
  return enemyLoss - ownLoss;
}

int AreaDamageValue(CombatAI& ai, int spell, int damage, int level, int hex) {
  CombatManager& cm = ai.cm;
  if (!IsFieldHex(hex)) return 0;
  std::vector<CombatStack*> hit;
  cm.CollectStacksHitBySpell(spell, hex, level, hit);
  int ownLoss = 0, enemyLoss = 0;
  for (const CombatStack* x : hit) {
    if (x->GetControllingSide() == ai.side)
      ownLoss += SpellDamageValue(ai, spell, damage, ai.ownHero, *x);
    else
      enemyLoss += SpellDamageValue(ai, spell, damage, ai.enemyHero, *x);
  }
  return NetGain(ai, enemyLoss, ownLoss);
}

bool CastNowAgainst(const CombatAI& ai, const CombatStack& t) {
  if (ai.force.outmatched) return true;
  const CombatManager& cm = ai.cm;
  const CombatStack* acting = cm.GetStack(cm.actingStackSide, cm.actingStackSlot);
  bool othersToAct = false;
  for (const CombatStack& s : cm.stacks[ai.side])
    if (&s != acting && s.IsAlive() && !s.IsWarMachine() && !AiIsDisabled(s) && !s.HasFlag(STACK_HAS_ACTED))
      othersToAct = true;
  if (!othersToAct) return true;
  if (acting && acting->GetControllingSide() == ai.side && acting->aiBestTarget == &t && t.slot >= 0 &&
      t.slot < AI_STACK_SLOTS && (acting->aiReachableMask & (1u << t.slot)) && !acting->CanShoot(nullptr) &&
      !acting->HasFlag(STACK_NO_RETALIATION))
    return true;
  if (t.slot < 0 || t.slot >= AI_STACK_SLOTS || !(ai.threateningEnemies & (1u << t.slot))) return false;
  for (const CombatStack& s : cm.stacks[ai.side]) {
    if (&s == acting || !s.IsAlive() || AiIsDisabled(s) || s.HasFlag(STACK_HAS_ACTED)) continue;
    if (s.aiTurnKey > t.aiTurnKey) return false;
  }
  return true;
}

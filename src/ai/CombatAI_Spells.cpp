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
#include "combat/SiegeLayout.h"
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

// Whether `p` is the stack `s` stands for: the stack itself, or the battle's stack a valuation
// copy was taken of.
bool IsStack(const CombatStack* p, const CombatStack& s) { return p && p->side == s.side && p->slot == s.slot; }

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

// What curing the damage on the top creature is worth (spell 37's heal): the hit points it gives
// back, when the battle is still open or the top creature is about to be lost.
int HealValue(const CombatAI& ai, const CombatStack& s, const SpellCastCandidate& c) {
  const int hp = AiHitPointsPerCreature(s);
  const int heal = std::min(s.damageTaken, c.GetBaseDamage() + c.power * spellTraits[c.spell].power);
  if (heal <= 0 || (ai.enemyDefeated && s.pendingDamage + s.damageTaken < hp)) return 0;
  const double unit = s.GetUnitFightValue(ai.force.minAttackBonus, ai.force.minDefenceBonus, s.CanShoot(nullptr));
  return AiTrunc(unit * heal / hp);
}

// A slowed enemy: own stacks that now strike it first, and the rounds it loses on its way to
// its target.
double SlowValue(const CombatAI& ai, const CombatStack& s, const SpellCastCandidate& c, double fv) {
  if (s.GetControllingSide() == ai.side || !s.aiBestTarget || ai.enemyDefeated) return 0.0;
  const int rounds = std::max(1, ai.force.expectedRounds);
  const int turns = s.GetTurnsToReach(s.GetSpeed());
  if (rounds < turns) return 0.0;
  const int n = c.duration - (s.HasFlag(STACK_HAS_ACTED) ? 1 : 0);
  if (n <= 0) return 0.0;
  const int speed = s.GetSpeed();
  const int slowed = std::max(1, speed * c.GetBaseDamage() / 100);
  double value = 0.0;
  if (turns == 1) {
    int best = 0;
    for (const CombatStack& p : ai.cm.stacks[ai.side]) {
      if (!IsStack(p.aiBestTarget, s) || !p.IsAlive() || AiIsDisabled(p) || AiIsNonCombatant(p)) continue;
      if (p.GetSpeed() > speed || p.GetSpeed() <= slowed) continue;
      best = std::max(best, ai.force.MutualExchangeValue(p, s, 0) + ai.force.MutualExchangeValue(s, p, 0));
    }
    value = best;
  }
  if (!s.CanShoot(nullptr)) {
    const int u = std::min(n, s.GetTurnsToReach(slowed) - turns);
    if (u > 0) {
      const int whole = AiTrunc(fv);
      value += (rounds - turns + 1) * whole / rounds - whole * (rounds - std::min(rounds + 1, turns + u) + 1) / rounds;
    }
  }
  return value;
}

// More retaliations: each melee attacker beyond those the stack already answers gets the blow
// of the creatures its worst attacker leaves.
double ExtraRetaliationValue(const CombatAI& ai, const CombatStack& s, const SpellCastCandidate& c, double share) {
  constexpr int UNLIMITED_RETALIATOR = 5, DOUBLE_RETALIATOR = 4;
  if (ai.enemyDefeated || s.creatureId == UNLIMITED_RETALIATOR || !InSlots(s)) return 0.0;
  const int retaliations = s.creatureId == DOUBLE_RETALIATOR ? 2 : 1;
  const ThreatEntry& melee = ai.meleeThreats[s.slot];
  const int extra = std::min(c.GetBaseDamage(), melee.attackerCount - retaliations);
  const CombatStack* a = melee.attacker;
  if (extra < 1 || !a) return 0.0;
  const int blow = a->EstimateDamage(&s, false, a->count, false, 0);
  const int left = std::max(0, s.GetTotalHitPoints(false) - blow);
  const int r = EstimateDamageForHitPoints(s, left, a, false, 0);
  const int strike = s.EstimateDamage(a, false, s.count, true, 0);
  int64_t base = strike + static_cast<int64_t>(retaliations) * r;
  if (s.HasFlag(STACK_STRIKES_TWICE) && !s.CanShoot(nullptr)) base += r;
  if (base <= 0) return 0.0;
  const double factor = static_cast<double>(base + static_cast<int64_t>(extra) * r) / static_cast<double>(base);
  return DamageGainOn(ai, s, *a, strike, factor, share);
}

// An enemy stack turned to the deciding side's control for a few rounds: the worst exchange it
// can have with a stack of its own side within its reach.
int ControlValue(CombatAI& ai, const CombatStack& s, const SpellCastCandidate& c) {
  constexpr int ROUNDS_BY_LEVEL[4] = {1, 1, 2, 3};
  if (ai.enemyDefeated || !s.IsAlive() || AiIsDisabled(s) || s.IsWarMachine()) return 0;
  const int rounds = std::min(std::max(1, ai.force.expectedRounds), ROUNDS_BY_LEVEL[std::clamp(c.schoolLevel, 0, 3)]) -
                     (s.HasFlag(STACK_HAS_ACTED) ? 1 : 0);
  if (rounds <= 0) return 0;
  AiReach reach;
  reach.Mark(ai.cm, s, ai.side, rounds * s.traits.speed, false, -1);
  int best = 0;
  for (const CombatStack& p : ai.cm.stacks[s.side & 1]) {
    if (IsStack(&p, s) || !p.IsAlive() || p.GetControllingSide() == ai.side || reach.AttackDistance(s, p) < 0)
      continue;
    best = std::max(best, MutualLossValue(ai, s, p));
  }
  return best;
}

// Spell 35 on the own side; from school level 2 on the enemy side too: the better single
// target, or in the mass form both sides' sums together.
void EvaluateDispel(CombatAI& ai, SpellCastCandidate& c) {
  EvaluateOnSide(ai, c, ai.side);
  if (c.schoolLevel < 2) return;
  SpellCastCandidate enemy = c;
  enemy.value = 0;
  enemy.target = -1;
  EvaluateOnSide(ai, enemy, ai.enemySide);
  if (!SpellNeedsTargetAtLevel(c.spell, c.schoolLevel)) {
    c.value = AiTrunc(static_cast<double>(c.value) + enemy.value);
    c.castNow = true;
  } else if (enemy.value > c.value) {
    c = enemy;
  }
}

}  // namespace

// --- The services -------------------------------------------------------------------------------

AiSpellServices* aiSpellServices = nullptr;

AiSpellServices& SpellServices() {
  static AiSpellServices battle;
  return aiSpellServices ? *aiSpellServices : battle;
}

// The spells the battle strikes with: the chain (19) and the area spells (20-23).
bool AiSpellServices::IsCastable(int spell) const { return spell >= 19 && spell <= 23; }

double AiSpellServices::EffectChance(const CombatManager& cm, int spell, int side, const CombatStack& target) const {
  return cm.GetSpellEffectChance(spell, side, &target, false, true);
}

int AiSpellServices::ModifiedDamage(CombatManager& cm, int base, int spell, const Hero* caster,
                                    const Hero* targetHero, const CombatStack& target) const {
  return cm.GetModifiedSpellDamage(base, spell, caster, targetHero, &target, false);
}

bool AiSpellServices::CanAffect(const CombatManager& cm, int spell, int side, const CombatStack& target,
                                bool strict) const {
  return cm.CanSpellAffect(spell, side, &target, strict);
}

const CombatStack* AiSpellServices::StackToRaise(CombatManager& cm, int spell, int side, int hex) const {
  return spell == 39 ? cm.FindStackToReanimate(side, hex) : cm.FindStackToResurrect(side, hex);
}

bool AiSpellServices::CanSideSummon(const CombatManager& cm, int spell, int side) const {
  return cm.CanSideSummon(spell, side);
}

int AiSpellServices::SummonedCreature(int spell) const { return CombatManager::SummonedCreatureOfSpell(spell); }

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
  switch (spell) {
    case 14:
      EvaluateQuake(ai, c);
      return;
    case 19:
      EvaluateChain(ai, c);
      return;
    case 35:
      EvaluateDispel(ai, c);
      return;
    case 38:
    case 39:
      EvaluateResurrect(ai, c);
      return;
    case 40:
      EvaluateSacrifice(ai, c);
      return;
    case 63:
      EvaluateTeleport(ai, c);
      return;
    case 66: case 67: case 68: case 69:
      EvaluateSummon(ai, c);
      return;
    default:
      break;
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
      for (const CombatStack& own : ai.cm.stacks[ai.side]) someoneAims = someoneAims || IsStack(own.aiBestTarget, s);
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
    case 34:
      return AiTrunc(static_cast<double>(DispelValue(ai, s, false)) +
                     SpellProtectionValue(ai, s, ALL_SCHOOLS, v, c.duration, 0));
    case 35:
      return DispelValue(ai, s, false);
    case 37:
      return AiTrunc(static_cast<double>(DispelValue(ai, s, true)) + HealValue(ai, s, c));
    case 54:
      value = SlowValue(ai, s, c, fv);
      break;
    case 58:
      value = ExtraRetaliationValue(ai, s, c, share);
      break;
    case 60:
      return ControlValue(ai, s, c);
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

namespace {

// The stacks of a side a spell is weighed on: alive and free to act, fighters, not under the
// spell already, and affected by it.
bool SpellEligible(CombatAI& ai, const SpellCastCandidate& c, const CombatStack& s) {
  return s.IsAlive() && !AiIsDisabled(s) && !AiIsNonCombatant(s) && !s.HasEffect(c.spell) &&
         SpellServices().CanAffect(ai.cm, c.spell, ai.side, s, true);
}

}  // namespace

void EvaluateOnSide(CombatAI& ai, SpellCastCandidate& c, int side) {
  if (SpellNeedsTargetAtLevel(c.spell, c.schoolLevel)) {
    BestSingleTarget(ai, c, side);
    return;
  }
  // The mass form: every stack of the side it can take hold on.
  c.value = 0;
  for (const CombatStack& s : ai.cm.stacks[side & 1])
    if (SpellEligible(ai, c, s)) c.value += EvaluateSpellOn(ai, s, c);
  c.castNow = true;
}

void BestSingleTarget(CombatAI& ai, SpellCastCandidate& c, int side) {
  const CombatStack* target = nullptr;
  int best = c.value;
  for (const CombatStack& s : ai.cm.stacks[side & 1]) {
    if (!SpellEligible(ai, c, s)) continue;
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
    c.castNow = CastNowOnOwn(ai, *target) || (spellTraits[c.spell].flags & FLAG_CAST_AT_ONCE);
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

namespace {

// Whether an own stack other than the acting one can still act this round.
bool OthersToAct(const CombatAI& ai) {
  const CombatManager& cm = ai.cm;
  const CombatStack* acting = cm.GetStack(cm.actingStackSide, cm.actingStackSlot);
  for (const CombatStack& s : cm.stacks[ai.side])
    if (&s != acting && s.IsAlive() && !s.IsWarMachine() && !AiIsDisabled(s) && !s.HasFlag(STACK_HAS_ACTED))
      return true;
  return false;
}

}  // namespace

bool CastNowOnOwn(const CombatAI& ai, const CombatStack& target) {
  return &target == ai.cm.GetStack(ai.cm.actingStackSide, ai.cm.actingStackSlot) || !OthersToAct(ai);
}

bool CastNowAgainst(const CombatAI& ai, const CombatStack& t) {
  if (ai.force.outmatched) return true;
  const CombatManager& cm = ai.cm;
  const CombatStack* acting = cm.GetStack(cm.actingStackSide, cm.actingStackSlot);
  if (!OthersToAct(ai)) return true;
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

int ChainValue(CombatAI& ai, int power, int level, const CombatStack& first) {
  constexpr int CHAIN_SPELL = 19;
  constexpr int JUMPS[4] = {4, 4, 5, 5};
  CombatManager& cm = ai.cm;
  int damage = power * spellTraits[CHAIN_SPELL].power + spellTraits[CHAIN_SPELL].effect[std::clamp(level, 0, 3)];
  // The bolt jumps as the battle's own chain does: to the nearest stack it can affect that it has
  // not struck yet, by the battle's marks. The marks are the battle's, so they are kept aside
  // and put back once the valuation is done.
  const auto savedMarks = cm.stackMarks;
  cm.ClearStackMarks();
  int ownLoss = 0, enemyLoss = 0;
  const CombatStack* s = &first;
  for (int jump = 0; jump < JUMPS[std::clamp(level, 0, 3)] && s; ++jump) {
    if (s->GetControllingSide() == ai.side)
      ownLoss += SpellDamageValue(ai, CHAIN_SPELL, damage, ai.ownHero, *s);
    else
      enemyLoss += SpellDamageValue(ai, CHAIN_SPELL, damage, ai.enemyHero, *s);
    if (s->side < 0 || s->side >= COMBAT_SIDES || s->slot < 0 || s->slot >= MAX_STACKS_PER_SIDE) break;
    cm.stackMarks[static_cast<size_t>(s->side)][static_cast<size_t>(s->slot)] = 1;
    const int next = cm.FindNearestChainTarget(*s, false);
    s = next >= 0 ? cm.GetStackOnHex(next) : nullptr;
    damage /= 2;
  }
  cm.stackMarks = savedMarks;
  return NetGain(ai, enemyLoss, ownLoss);
}

void EvaluateChain(CombatAI& ai, SpellCastCandidate& c) {
  for (const CombatStack& s : ai.cm.stacks[ai.enemySide]) {
    if (!s.IsAlive() || !SpellServices().CanAffect(ai.cm, c.spell, ai.side, s, true)) continue;
    const int value = ChainValue(ai, c.power, c.schoolLevel, s);
    if (value > c.value) {
      c.value = value;
      c.target = s.hex;
    }
  }
  c.castNow = true;
}

void EvaluateQuake(CombatAI& ai, SpellCastCandidate& c) {
  CombatManager& cm = ai.cm;
  if (ai.side != 0 || cm.siegeLevel <= 0 || ai.enemyDefeated) return;
  // The walls a quake shakes are the parts the catapult aims at, as far as they are built.
  int64_t total = 0;
  int weakest = INT32_MAX;
  for (const siege::Target& t : siege::TARGET_TABLE) {
    if (cm.siegeLevel < t.minLevel) continue;
    const int hp = std::max(0, cm.wallHitPoints[t.piece]);
    total += hp;
    weakest = std::min(weakest, hp);
  }
  if (total <= 0) return;
  bool defenderBehind = false;
  for (const CombatStack& d : cm.stacks[1])
    defenderBehind = defenderBehind || (d.IsAlive() && IsFieldHex(d.hex) && cm.IsAtOrBeyondWallLine(d.hex));
  if (!defenderBehind) return;
  const int64_t cap = std::min<int64_t>(total, c.GetBaseDamage());
  int64_t value = 0;
  for (const CombatStack& s : cm.stacks[ai.side]) {
    if (!s.IsAlive() || AiIsDisabled(s) || AiIsNonCombatant(s)) continue;
    const int64_t fv = s.GetFightValue(ai.force.minAttackBonus, ai.force.minDefenceBonus);
    if (!s.aiBestTarget) {
      if (weakest > 0) value += fv;
    } else if (s.CanShoot(nullptr) && cm.IsShotThroughWall(ai.side, s.hex, s.aiBestTarget->hex)) {
      value += fv * cap / (3 * total);
    }
  }
  c.value = static_cast<int>(std::clamp<int64_t>(value, 0, INT32_MAX));
  c.castNow = true;
}

void EvaluateTeleport(CombatAI& ai, SpellCastCandidate& c) {
  CombatManager& cm = ai.cm;
  bool examined = false;
  CombatStack* chosen = nullptr;
  for (CombatStack& p : cm.stacks[ai.side]) {
    if (!p.IsAlive() || p.HasFlag(STACK_HAS_ACTED) || p.CanShoot(nullptr) ||
        !SpellServices().CanAffect(cm, c.spell, ai.side, p, true))
      continue;
    examined = true;
    const int walking = AiMeleeOrMove(cm, p, false, false, ai.side);
    const int teleported = AiMeleeOrMove(cm, p, true, false, ai.side);
    const CombatAction& a = cm.currentAction;
    if (a.kind != ACTION_MOVE_AND_ATTACK || a.param1 == -1 || a.param1 == p.hex) continue;
    const int64_t gain = static_cast<int64_t>(teleported) - walking;
    if (gain > c.value) {
      c.value = static_cast<int>(std::min<int64_t>(gain, INT32_MAX));
      c.target = p.hex;
      c.secondTarget = a.param1;
      chosen = &p;
    }
  }
  if (chosen) c.castNow = AiIsDisabled(*chosen) || CastNowOnOwn(ai, *chosen);
  if (examined) {
    // The melee choices above changed the stacks' preferred targets: choose them again.
    AiFindStackTargets(cm, 0, nullptr, false, ai.force);
    AiFindStackTargets(cm, 1, nullptr, false, ai.force);
  }
}

namespace {

constexpr int CREATURE_SPELL_POWER = 6;
constexpr int ABILITY_SPELL = 43;
constexpr int FIRST_CREATURE_SPELL = 10;
constexpr int LAST_CREATURE_SPELL = 69;

SpellCastCandidate CreatureSpellCandidate(const CombatAI& ai, int spell) {
  return SpellCastCandidate(spell, ai.cm.magicGround != 0 ? 3 : 2, CREATURE_SPELL_POWER, CREATURE_SPELL_POWER);
}

// The spell's worth cast by a creature: on the stack alone, or on the whole own side in its
// mass form.
int CreatureSpellValue(CombatAI& ai, const CombatStack& s, SpellCastCandidate c) {
  if (SpellNeedsTargetAtLevel(c.spell, c.schoolLevel)) return EvaluateSpellOn(ai, s, c);
  EvaluateOnSide(ai, c, ai.side);
  return c.value;
}

}  // namespace

int SpellAbilityValue(CombatAI& ai, const CombatStack& s) {
  if (s.HasEffect(ABILITY_SPELL)) return 0;
  return CreatureSpellValue(ai, s, CreatureSpellCandidate(ai, ABILITY_SPELL));
}

int AverageCreatureSpellValue(CombatAI& ai, const CombatStack& s) {
  int64_t sum = 0;
  int spells = 0;
  for (int spell = FIRST_CREATURE_SPELL; spell <= LAST_CREATURE_SPELL; ++spell) {
    if (!IsCreatureSpellUseful(spell, s)) continue;
    sum += CreatureSpellValue(ai, s, CreatureSpellCandidate(ai, spell));
    ++spells;
  }
  return spells > 0 ? static_cast<int>(sum / spells) : 0;
}

// The combat AI's shared valuations of spells that change how hard, how fast or how safely a
// stack fights: the gain of a stronger strike on the enemy it means to hit, the gain of reaching
// that enemy sooner, the worth of warding off the enemy hero's damage spells, and the losses a
// stack suffers and deals when it is turned against the stacks around it; what taking effects
// off a stack is worth; and the spells that raise, give up or call creatures.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ai/CombatAI_Spells.h"
#include "combat/CombatManager.h"
#include "world/Army.h"
#include "world/Hero.h"

namespace {

constexpr int FLAG_COMBAT_SPELL = 0x1;
constexpr int FLAG_DAMAGE_SPELL = 0x200;
constexpr int HERO_SPELLS = 70;
constexpr int FIRST_EFFECT = 10;
constexpr int SPELL_SACRIFICE = 40;
constexpr int SPELL_RESURRECT = 38;
constexpr int OUTMATCHED_CREATURE_WORTH = 1000;

// Takes the effect off a detached copy. Losing control would link the stack into its
// neighbours' auras; the copy has none, so only the effect's rounds go.
void TakeEffectOffCopy(CombatStack& copy, int id) {
  if (id != EFFECT_CONTROL) {
    copy.RemoveSpellEffect(id);
    return;
  }
  if (copy.effectRounds[id] <= 0) return;
  copy.effectRounds[id] = 0;
  --copy.activeEffects;
  if (auto it = std::find(copy.effectOrder.begin(), copy.effectOrder.end(), id); it != copy.effectOrder.end())
    copy.effectOrder.erase(it);
}

// The own stack the raising spell finds at one of its hexes.
// Whether creatures brought back to the stack count: enough of them to make up the raise, or
// most of the stack lost, or the battle already won.
bool WorthRaising(const CombatAI& ai, const CombatStack& s, int raised) {
  const int lost = s.startCount - s.count;
  return lost >= raised || lost * 4 >= s.startCount * 3 || ai.enemyDefeated;
}

// Creatures brought back are worth double when the side is ahead and the battle ends this round.
int RaisedWorth(const CombatAI& ai, int worth) {
  if (worth > 0 && ai.force.ownActive > ai.force.enemyActive && ai.force.expectedRounds <= 1) worth *= 2;
  return worth;
}

}  // namespace

int AiRaiseHex(CombatManager& cm, int spell, int side, const CombatStack& s) {
  if (s.creatureId < 0 || !IsFieldHex(s.hex)) return -1;
  if (SpellServices().StackToRaise(cm, spell, side, s.hex) == &s) return s.hex;
  if (s.IsTwoHex() && SpellServices().StackToRaise(cm, spell, side, s.GetSecondHex()) == &s) return s.GetSecondHex();
  return -1;
}

const CombatStack* AiTargetThisTurn(const CombatStack& s) {
  if (!s.aiBestTarget || !s.aiBestTarget->IsAlive()) return nullptr;
  return s.GetTurnsToReach(s.GetSpeed()) <= 1 ? s.aiBestTarget : nullptr;
}

int DamageGainOn(const CombatAI& ai, const CombatStack& s, const CombatStack& t, int d, double factor, double share) {
  if (d <= 0 || !(factor > 0.0)) return 0;
  const int e = t.GetTotalHitPoints(false);
  const double g = std::trunc(d * factor);
  // A blow that already takes all the target has, or that the factor does not make larger,
  // gains nothing.
  if (d >= std::min<double>(e, g)) return 0;
  const double effective = e < g ? static_cast<double>(e) / d : factor;
  const double fv = s.GetFightValue(ai.force.minAttackBonus, ai.force.minDefenceBonus);
  return AiTrunc(share * fv * (std::sqrt(effective) - 1.0));
}

int DamageGain(const CombatAI& ai, const CombatStack& s, double factor, double share) {
  const CombatStack* t = AiTargetThisTurn(s);
  if (!t) return 0;
  const int d = s.EstimateDamage(t, s.CanShoot(nullptr), s.count, true, 0);
  return DamageGainOn(ai, s, *t, d, factor, share);
}

double AttackFactor(const CombatStack& s, const CombatStack& t, int attackRaise, int defenceRaise) {
  const bool ranged = s.CanShoot(nullptr);
  const int attack = s.GetAttack(&t, ranged);
  const int defence = t.GetDefence(&s, false);
  const double now = ReturnOneReal(attack, defence);
  if (!(now > 0.0)) return 1.0;
  return ReturnOneReal(attack + attackRaise, defence + defenceRaise) / now;
}

int SpeedGainValue(const CombatAI& ai, const CombatStack& s, int bonus, int duration) {
  const CombatStack* t = s.aiBestTarget;
  if (!t || ai.enemyDefeated) return 0;
  const int b = duration - (s.HasFlag(STACK_HAS_ACTED) ? 1 : 0);
  if (b <= 0) return 0;
  const int rounds = std::max(1, ai.force.expectedRounds);
  const int boosted = s.startSpeed + bonus;
  const int now = s.GetTurnsToReach(s.GetSpeed());
  const int then = s.GetTurnsToReach(boosted);
  if (rounds < then) return 0;
  int value = 0;
  // Reaching first a target that would otherwise strike first.
  if (then == 1 && t->GetSpeed() >= s.GetSpeed() && t->GetSpeed() < boosted)
    value = std::max(0, ai.force.MutualExchangeValue(s, *t, 0) + ai.force.MutualExchangeValue(*t, s, 0));
  if (then < now) {
    const int fv = s.GetFightValue(ai.force.minAttackBonus, ai.force.minDefenceBonus);
    value += (rounds - then + 1) * fv / rounds - (rounds - std::min(rounds + 1, now) + 1) * fv / rounds;
  }
  return value;
}

int MutualLossValue(const CombatAI& ai, const CombatStack& s, const CombatStack& p) {
  if (p.GetControllingSide() == ai.side) return 0;
  int hpS = s.GetTotalHitPoints(false), hpP = p.GetTotalHitPoints(false);
  const int startS = hpS, startP = hpP;
  const bool ranged = s.CanShoot(nullptr);
  ai.force.SimulateStrike(s, hpS, p, hpP, ranged, 0);
  return ai.force.LossValue(s, ranged, startS - hpS, ai.force.outmatched) +
         ai.force.LossValue(p, p.CanShoot(nullptr), startP - hpP, ai.force.outmatched);
}

int SpellProtectionValue(const CombatAI& ai, const CombatStack& s, int schoolMask, int highestLevel, int duration,
                         int keptPercent) {
  CombatManager& cm = ai.cm;
  const Hero* caster = ai.enemyHero;
  if (!caster || ai.enemyDefeated || s.HasFlag(STACK_COPY) || !CanSideCastSpells(cm, ai.enemySide, true)) return 0;
  const bool forced = cm.magicGround != 0;
  const Army* targetArmy = cm.armies[ai.side];
  const int power = cm.heroSpellPower[ai.enemySide];
  const int hitPoints = s.GetTotalHitPoints(false);
  int best = 0;
  for (int spell = 0; spell < HERO_SPELLS; ++spell) {
    const SpellTraits& traits = spellTraits[spell];
    if ((traits.flags & (FLAG_COMBAT_SPELL | FLAG_DAMAGE_SPELL)) != (FLAG_COMBAT_SPELL | FLAG_DAMAGE_SPELL)) continue;
    if (!(traits.schools & schoolMask) || traits.level > highestLevel || !caster->inBook[spell]) continue;
    if (caster->GetSpellCost(spell, targetArmy, forced) > caster->spellPoints) continue;
    const int level = std::clamp(caster->GetSpellSchoolLevel(spell, forced), 0, 3);
    const int u = SpellServices().ModifiedDamage(cm, power * traits.power + traits.effect[level], spell, ai.ownHero,
                                                 caster, s);
    if (u == 0) continue;
    const int kept = static_cast<int>(static_cast<int64_t>(keptPercent) * u / 100);
    const int taken = std::min(hitPoints, u);
    if (kept >= taken) continue;
    const double chance = SpellServices().EffectChance(cm, spell, ai.enemySide, s);
    best = std::max(best, ai.force.LossValue(s, s.CanShoot(nullptr), AiTrunc(chance * (taken - kept)),
                                             ai.force.outmatched));
  }
  return AiTrunc(best * DurationShare(ai, s, duration));
}

int AverageMutualLossValue(const CombatAI& ai, const CombatStack& s) {
  if (ai.enemyDefeated) return 0;
  std::vector<CombatStack*> nearest;
  s.ListEnemiesByDistance(nearest);
  if (nearest.empty()) return 0;
  int64_t sum = 0;
  for (const CombatStack* p : nearest)
    if (p) sum += MutualLossValue(ai, s, *p);
  return static_cast<int>(sum / static_cast<int64_t>(nearest.size()));
}

int DispelValue(CombatAI& ai, const CombatStack& s, bool harmfulOnly) {
  if (s.activeEffects <= 0) return 0;
  // A detached copy: no links to the battle's stacks, so removing its effects changes nothing
  // there.
  CombatStack copy = s;
  copy.binds.clear();
  copy.boundBy.clear();
  copy.auraCovers.clear();
  copy.auraSources.clear();
  const bool own = s.GetControllingSide() == ai.side;
  int64_t value = 0;
  for (int id = FIRST_EFFECT; id < NUM_STACK_EFFECTS; ++id) {
    const int rounds = s.effectRounds[id];
    if (rounds <= 0) continue;
    const int kind = spellTraits[id].kind;
    if (harmfulOnly ? kind >= 0 : id == EFFECT_POISON) continue;
    TakeEffectOffCopy(copy, id);
    SpellCastCandidate c(id, std::clamp(static_cast<int>(s.effectLevel[id]), 0, 3), rounds, rounds);
    c.weighByChance = false;
    const bool servesOwner = (kind >= 0) == own;
    if (servesOwner)
      value -= EvaluateSpellOn(ai, copy, c);
    else if (ai.mirror)
      value += EvaluateSpellOn(*ai.mirror, copy, c);
  }
  return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void EvaluateResurrect(CombatAI& ai, SpellCastCandidate& c) {
  c.value = 0;
  c.target = -1;
  if (c.spell == SPELL_RESURRECT && c.schoolLevel <= 1 && ai.enemyDefeated) return;
  const int amount = c.power * spellTraits[c.spell].power + c.GetBaseDamage();
  const CombatStack* best = nullptr;
  for (const CombatStack& s : ai.cm.stacks[ai.side]) {
    if (s.IsAlive() && !SpellServices().CanAffect(ai.cm, c.spell, ai.side, s, true)) continue;
    const int hex = AiRaiseHex(ai.cm, c.spell, ai.side, s);
    if (hex < 0) continue;
    const int n = amount / AiHitPointsPerCreature(s);
    if (!WorthRaising(ai, s, n)) continue;
    const int raised = std::min(s.startCount - s.count, n);
    if (raised <= 0) continue;
    const double unit = s.GetUnitFightValue(ai.force.minAttackBonus, ai.force.minDefenceBonus, s.CanShoot(nullptr));
    const int worth = RaisedWorth(ai, AiTrunc(unit * raised));
    if (worth > c.value) {
      c.value = worth;
      c.target = hex;
      best = &s;
    }
  }
  if (!best) return;
  c.castNow = CastNowOnOwn(ai, *best) || ai.enemyDefeated;
}

void EvaluateSacrifice(CombatAI& ai, SpellCastCandidate& c) {
  c.value = 0;
  c.target = c.secondTarget = -1;
  const int v = c.GetBaseDamage();
  const CombatStack* bestTarget = nullptr;
  for (const CombatStack& x : ai.cm.stacks[ai.side]) {
    const int hex = AiRaiseHex(ai.cm, SPELL_SACRIFICE, ai.side, x);
    if (hex < 0) continue;
    const double unit = x.GetUnitFightValue(ai.force.minAttackBonus, ai.force.minDefenceBonus, x.CanShoot(nullptr));
    for (const CombatStack& p : ai.cm.stacks[ai.side]) {
      if (&p == &x || !p.IsAlive() || AiIsNonCombatant(p) || p.IsWarMachine()) continue;
      // Only a stack the battle lets the side give up (its own, not of the kind that cannot be).
      if (!SpellServices().CanAffect(ai.cm, SPELL_SACRIFICE, ai.side, p, false)) continue;
      const int64_t pool = static_cast<int64_t>(v + p.traits.hitPoints + c.power) * p.count;
      const int raised = static_cast<int>(std::min<int64_t>(pool / AiHitPointsPerCreature(x), INT32_MAX));
      if (!WorthRaising(ai, x, raised)) continue;
      const int gained = std::min(x.startCount - x.count, raised);
      if (gained <= 0) continue;
      const int worth = RaisedWorth(
          ai, AiTrunc(unit * gained) - p.GetFightValue(ai.force.minAttackBonus, ai.force.minDefenceBonus));
      if (worth > c.value) {
        c.value = worth;
        c.target = hex;
        c.secondTarget = p.hex;
        bestTarget = &x;
      }
    }
  }
  if (bestTarget) c.castNow = CastNowOnOwn(ai, *bestTarget) || ai.enemyDefeated;
}

void EvaluateSummon(CombatAI& ai, SpellCastCandidate& c) {
  c.value = 0;
  c.target = -1;
  if (ai.enemyDefeated || !SpellServices().CanSideSummon(ai.cm, c.spell, ai.side)) return;
  const int creature = SpellServices().SummonedCreature(c.spell);
  if (creature < 0 || creature >= NUM_CREATURES) return;
  const int64_t e = static_cast<int64_t>(c.GetBaseDamage()) * c.power;
  const int64_t each = ai.force.outmatched ? OUTMATCHED_CREATURE_WORTH : creatureTraits[creature].aiValue;
  c.value = static_cast<int>(std::clamp<int64_t>(e * each, 0, INT32_MAX));
  c.castNow = true;
}

// The combat AI's shared valuations of spells that change how hard, how fast or how safely a
// stack fights: the gain of a stronger strike on the enemy it means to hit, the gain of reaching
// that enemy sooner, the worth of warding off the enemy hero's damage spells, and the losses a
// stack suffers and deals when it is turned against the stacks around it.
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

}  // namespace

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

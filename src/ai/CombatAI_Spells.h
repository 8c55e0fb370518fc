// The combat AI's spell choice for a computer hero (see CombatAI_Spells.cpp).
#pragma once

#include <cstdint>

#include "ai/CombatAI.h"
#include "ai/SpellCastCandidate.h"

// The battle's spell services as the spell choice reads them. The installed one (tests), or the
// battle's own: which spells the battle can cast for a hero, the chance a spell takes hold, its
// damage after the heroes' and the target's modifiers, and whether it affects a stack.
class AiSpellServices {
 public:
  virtual ~AiSpellServices() = default;
  virtual bool IsCastable(int spell) const;
  virtual double EffectChance(const CombatManager& cm, int spell, int side, const CombatStack& target) const;
  virtual int ModifiedDamage(CombatManager& cm, int base, int spell, const Hero* caster, const Hero* targetHero,
                             const CombatStack& target) const;
  virtual bool CanAffect(const CombatManager& cm, int spell, int side, const CombatStack& target) const;
};

extern AiSpellServices* aiSpellServices;
AiSpellServices& SpellServices();

bool ChooseHeroSpell(CombatAI& ai, bool mustCast);
// A spell's worth scaled by how often the hero can pay for it: x 5 / 2 at seven casts or more,
// else x the square root of the whole casts.
int64_t ScaleSpellWorth(int64_t worth, int spellPoints, int cost);
void EvaluateCandidate(CombatAI& ai, SpellCastCandidate& candidate);
// The value of the spell cast on one stack (the evaluator of its spell; 0 for a spell valued
// elsewhere or not at all).
int EvaluateSpellOn(CombatAI& ai, const CombatStack& s, const SpellCastCandidate& candidate);
// The share of the expected battle that an effect of `duration` rounds covers on the stack: at
// most 1, a round less when it has already acted, never below 0.
double DurationShare(const CombatAI& ai, const CombatStack& s, int duration);
// The spell on its best target of the side, or on the whole side in its mass form.
void EvaluateOnSide(CombatAI& ai, SpellCastCandidate& candidate, int side);
// What cutting the attacker's damage to the stack by `factor` for `duration` rounds is worth.
int DamageReductionValue(CombatAI& ai, const CombatStack& s, const CombatStack& attacker, int duration, double factor);
int SpellDamageValue(CombatAI& ai, int spell, int damage, const Hero* targetHero, const CombatStack& s);
int NetGain(const CombatAI& ai, int enemyLoss, int ownLoss);
int AreaDamageValue(CombatAI& ai, int spell, int damage, int level, int hex);
bool CastNowAgainst(const CombatAI& ai, const CombatStack& target);

// --- Shared valuations (CombatAI_SpellGains.cpp) ---
// The stack's preferred target when it strikes it this turn; null otherwise.
const CombatStack* AiTargetThisTurn(const CombatStack& s);
// What multiplying the stack's blow of `d` hit points on `t` by `factor` is worth over `share`
// of the battle: nothing once the blow already takes all the target has.
int DamageGainOn(const CombatAI& ai, const CombatStack& s, const CombatStack& t, int d, double factor, double share);
// The same for the stack's whole blow on the target it strikes this turn (0 without one).
int DamageGain(const CombatAI& ai, const CombatStack& s, double factor, double share);
// How much harder the stack strikes `t` with its attack (or t's defence) raised by the given
// points.
double AttackFactor(const CombatStack& s, const CombatStack& t, int attackRaise, int defenceRaise);
// What reaching its target sooner, with `bonus` on the speed it started the battle with for
// `duration` rounds, is worth to the stack.
int SpeedGainValue(const CombatAI& ai, const CombatStack& s, int bonus, int duration);
// The losses of both when the stack strikes `p`; 0 when p is a stack of the deciding side.
int MutualLossValue(const CombatAI& ai, const CombatStack& s, const CombatStack& p);
// The worst blow of the enemy hero's damage spells of the schools in `schoolMask` and of levels
// up to `highestLevel`, less the `keptPercent` a ward keeps out, as the stack's fight value over
// the ward's share of the battle; 0 when the enemy hero cannot cast.
int SpellProtectionValue(const CombatAI& ai, const CombatStack& s, int schoolMask, int highestLevel, int duration,
                         int keptPercent);
// The mean of MutualLossValue over the stacks nearest to the stack (0 once the enemy is doomed).
int AverageMutualLossValue(const CombatAI& ai, const CombatStack& s);

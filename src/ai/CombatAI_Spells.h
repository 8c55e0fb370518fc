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
  virtual int ModifiedDamage(const CombatManager& cm, int base, int spell, const Hero* caster, const Hero* targetHero,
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

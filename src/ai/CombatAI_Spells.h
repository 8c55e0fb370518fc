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
  // `strict`: the stack is the cast's own target; false for the stack that spell 40 gives up.
  virtual bool CanAffect(const CombatManager& cm, int spell, int side, const CombatStack& target, bool strict) const;
  // The side's stack a raising spell brings creatures back to at the hex (a standing stack with
  // losses, or a fallen one under its corpse): the living for 38 and 40, the undead for 39.
  virtual const CombatStack* StackToRaise(CombatManager& cm, int spell, int side, int hex) const;
  // Whether the side may summon the spell's creature now, and which creature that is (-1 none).
  virtual bool CanSideSummon(const CombatManager& cm, int spell, int side) const;
  virtual int SummonedCreature(int spell) const;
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
// The side's stack the spell is worth most on (above the candidate's value so far), and whether
// to cast it now.
void BestSingleTarget(CombatAI& ai, SpellCastCandidate& candidate, int side);
// What cutting the attacker's damage to the stack by `factor` for `duration` rounds is worth.
int DamageReductionValue(CombatAI& ai, const CombatStack& s, const CombatStack& attacker, int duration, double factor);
int SpellDamageValue(CombatAI& ai, int spell, int damage, const Hero* targetHero, const CombatStack& s);
int NetGain(const CombatAI& ai, int enemyLoss, int ownLoss);
int AreaDamageValue(CombatAI& ai, int spell, int damage, int level, int hex);
bool CastNowAgainst(const CombatAI& ai, const CombatStack& target);
// The lightning that jumps on from the first stack as the battle's chain jumps (the nearest stack
// it can affect and has not struck), its damage halving at each jump: the net gain of the losses
// on both sides. The battle's stack marks are as they were afterwards.
int ChainValue(CombatAI& ai, int power, int level, const CombatStack& first);
void EvaluateChain(CombatAI& ai, SpellCastCandidate& candidate);
// Spell 14, for the attacker of a siege: what shaking the walls down is worth to the stacks
// the walls keep from the defenders.
void EvaluateQuake(CombatAI& ai, SpellCastCandidate& candidate);
// The spells creatures cast on their own side, cast at level 2 (3 where the field forces the
// top level) with power and duration 6: spell 43 on the stack (0 when it already has it), and
// the mean worth of the spells the caster could usefully cast on the stack.
int SpellAbilityValue(CombatAI& ai, const CombatStack& s);
int AverageCreatureSpellValue(CombatAI& ai, const CombatStack& s);
// Spell 63: the own stack that gains most by being put beside its target at once.
void EvaluateTeleport(CombatAI& ai, SpellCastCandidate& candidate);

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

// --- Effects already on a stack and the spells that call or raise (CombatAI_SpellGains.cpp) ---
// What taking the effects off the stack is worth to the deciding side: each effect that serves
// the stack's side counts against, each that harms it counts for (valued by the other side's
// view). Only the harmful ones when `harmfulOnly`, else every one but poison. Works on a copy of
// the stack: the battle's stacks and their links are never touched.
int DispelValue(CombatAI& ai, const CombatStack& s, bool harmfulOnly);
// The hex at which the battle finds the side's stack `s` to bring creatures back to (by the
// spell's rule: the living for 38 and 40 and the creature raisers, the undead for 39): its own
// hex, else a two-hex stack's second hex; -1 at neither.
int AiRaiseHex(CombatManager& cm, int spell, int side, const CombatStack& s);
// Spells 38 and 39: the best own stack to bring creatures back to.
void EvaluateResurrect(CombatAI& ai, SpellCastCandidate& candidate);
// Spell 40: the best pair of an own stack with losses and another own stack given up for it.
void EvaluateSacrifice(CombatAI& ai, SpellCastCandidate& candidate);
// Spells 66-69: the summoned creatures' worth (0 when the side cannot summon them).
void EvaluateSummon(CombatAI& ai, SpellCastCandidate& candidate);
// Whether a spell on the own stack is worth casting now: it is the acting stack, or no other own
// stack can still act this round.
bool CastNowOnOwn(const CombatAI& ai, const CombatStack& target);

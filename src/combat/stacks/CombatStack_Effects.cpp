// Spell effects on a stack: how each starts, what it changes, how it is renewed and how it
// ends, and the cure that ends the harmful ones at once.
//
// Renewing an active effect only lengthens it and raises its level: the values of the first
// cast stay. Every change an effect makes to the statistics is kept in the stack's effect
// parameters as it was applied, and its end takes back exactly that amount.
#include <algorithm>
#include <cmath>

#include "combat/CombatManager.h"
#include "combat/stacks/CombatStack.h"
#include "world/Hero.h"

namespace {

// The round count given to effects that ignore the duration passed in.
constexpr int LASTING_ROUNDS = 255;
constexpr int SPELL_FLAG_UNDISPELLABLE = 8;
constexpr int POISON_ANIMATION = 67;
// Cure hands each of these to RemoveSpellEffect, which skips the ones that are not active.
constexpr int CURED_EFFECTS[] = {EFFECT_DAMAGE_CUT, EFFECT_ATTACK_CUT, EFFECT_MORALE_CUT, EFFECT_LUCK_CUT,
                                 EFFECT_SLOW,       EFFECT_BERSERK,    EFFECT_CONTROL,    EFFECT_SHOT_RESTRICTION,
                                 EFFECT_BLIND,      EFFECT_STONE,      EFFECT_POISON,     EFFECT_DISEASE,
                                 EFFECT_PARALYSIS,  EFFECT_AGING};

// Levels outside 0 to 3 use the nearest entry, so level 5 reads entry 3. The spell index itself is
// not checked and must be valid.
int SpellValue(int spell, int level) { return spellTraits[spell].effect[std::clamp(level, 0, 3)]; }

}  // namespace

// Derives the current hit points from maxHitPoints each time, so repeated calls do not add up.
// Adding 0.95 before truncating rounds a fraction up: 15 hit points under aging give 7.5, then
// 8.45, then 8. Damage is capped one below the result, so a drop in hit points alone cannot use up
// the top creature.
void CombatStack::RecomputeHitPoints() {
  const double aging = HasEffect(EFFECT_AGING) ? 0.5 : 1.0;
  traits.hitPoints = static_cast<int>(maxHitPoints * static_cast<double>(params.hitPointFactor) * aging + 0.95);
  damageTaken = std::max(0, std::min(damageTaken, traits.hitPoints - 1));
}

// Each step takes a tenth off the factor, from 1.0 down to a floor of 0.5. ApplySpellEffect passes
// false for the step made at casting, which therefore shows no hit.
void CombatStack::ApplyPoisonStep(bool newRound) {
  // The factor moves in tenths; rounding keeps it on them however often it is lowered.
  params.hitPointFactor = std::max(0.5f, std::round(params.hitPointFactor * 10.0f - 1.0f) / 10.0f);
  const int before = traits.hitPoints;
  RecomputeHitPoints();
  // A step may leave the rounded hit points as they were: 4 at a factor of 0.9 gives 3.6, then
  // 4.55, then 4. In that case nothing is marked or played.
  if (!newRound || traits.hitPoints >= before) return;
  effectMarker = 1;
  wasHit = 1;
  if (IsBattleHidden()) return;
  combatManager->PlayCombatSound("Poison.wav");
  combatManager->PlayEffectAnimation(POISON_ANIMATION, this);
}

// Returns 0 when nothing starts, the resulting level when an active effect is renewed, and
// otherwise the length of effectOrder with the new effect at its end.
int CombatStack::ApplySpellEffect(int id, int rounds, int level, const Hero* caster) {
  if (id < 0 || id >= NUM_STACK_EFFECTS) return 0;
  if (id == EFFECT_LASTING || id == EFFECT_BERSERK || id == EFFECT_BOUND) rounds = LASTING_ROUNDS;
  if (id == EFFECT_FRENZY) {
    // Frenzy ignores the duration passed in: it gets one round on the stack that is acting now and
    // two on any other.
    const CombatStack* acting =
        combatManager ? combatManager->GetStack(combatManager->actingStackSide, combatManager->actingStackSlot) : nullptr;
    rounds = acting == this ? 1 : 2;
  }
  // Taking the larger value means a weaker or shorter cast never reduces the effect: with 3 rounds
  // left, a cast for 2 keeps 3. Returning here also keeps the switch from applying the statistic
  // changes a second time.
  if (effectRounds[id] > 0) {
    effectRounds[id] = std::max(effectRounds[id], rounds);
    effectLevel[id] = std::max(effectLevel[id], level);
    return effectLevel[id];
  }
  if (rounds <= 0) return 0;  // nothing to start

  ++activeEffects;
  // A round count above zero is what marks an effect as active, so it is set before the switch
  // does its work.
  effectRounds[id] = rounds;
  effectLevel[id] = level;
  const int v = SpellValue(id, level);
  // The table value read as a percentage: 50 becomes 0.5.
  const float f = static_cast<float>(v * 0.01);
  // The caster's specialty raise for the effects that have one.
  auto withSpecialty = [&](int value) {
    return caster ? value + caster->GetSpecialtySpellBonus(id, traits.level, value) : value;
  };
  const bool warMachine = IsWarMachine();

  switch (id) {
    case EFFECT_MELEE_WARD: params.meleeFactor = f; break;
    case EFFECT_MISSILE_WARD: params.rangedFactor = f; break;
    case EFFECT_REFLECT: params.reflectFactor = f; break;
    case 30: case 31: case 32: case 33: params.schoolFactor[id - EFFECT_SCHOOL_WARD_FIRST] = f; break;
    case EFFECT_DISPEL:
      params.dispelLevel = v;
      // The value serves as a level limit: with 4, an effect of spell level 3 can end while one of
      // level 4 stays. The loop walks ids, not effectOrder, because RemoveSpellEffect erases from
      // that list.
      for (int other = 0; other < NUM_STACK_EFFECTS; ++other) {
        const SpellTraits& s = spellTraits[other];
        if (effectRounds[other] > 0 && s.level < v && s.kind < 0 && !(s.flags & SPELL_FLAG_UNDISPELLABLE))
          RemoveSpellEffect(other);
      }
      break;
    case EFFECT_REDIRECT: params.redirectChance = v; break;
    case EFFECT_DAMAGE_RAISE:
      RemoveSpellEffect(EFFECT_DAMAGE_CUT);
      params.damageRaise = v;
      break;
    case EFFECT_DAMAGE_CUT:
      RemoveSpellEffect(EFFECT_DAMAGE_RAISE);
      params.damageCut = v;
      break;
    case EFFECT_MELEE_ATTACK: params.meleeAttackBonus = withSpecialty(v); break;
    case EFFECT_RANGED_ATTACK: params.rangedAttackBonus = withSpecialty(v); break;
    case EFFECT_ATTACK_CUT:
      // The cut is limited to the attack there is, and the limited amount is stored. Attack 3 with
      // a cut of 5 stores 3 and drops to 0, and the end of the effect brings back 3, not 5.
      params.attackCut = std::clamp(withSpecialty(v), 0, std::max(0, traits.attack));
      traits.attack -= params.attackCut;
      break;
    case EFFECT_DEFENCE_BONUS:
      params.defenceBonus = withSpecialty(v);
      traits.defence += params.defenceBonus;
      break;
    case EFFECT_ALL_ROUND:
      params.allRoundBonus = withSpecialty(v);
      // War machines gain no speed, so the speed share is stored apart from the bonus for
      // RemoveSpellEffect to subtract.
      params.allRoundSpeed = warMachine ? 0 : params.allRoundBonus;
      traits.attack += params.allRoundBonus;
      traits.defence += params.allRoundBonus;
      traits.speed += params.allRoundSpeed;
      break;
    case EFFECT_MORALE_BONUS: params.moraleBonus = v; break;
    case EFFECT_MORALE_CUT: params.moraleCut = v; break;
    case EFFECT_LUCK_BONUS: params.luckBonus = withSpecialty(v); break;
    case EFFECT_LUCK_CUT: params.luckCut = v; break;
    case EFFECT_HASTE:
      // A war machine still gets the effect recorded with its rounds, but its speed and move time
      // stay unchanged.
      if (warMachine) break;
      // Slow has to end first: its removal resets animTime0 to baseMoveTime and would otherwise
      // wipe out the shorter time set below.
      RemoveSpellEffect(EFFECT_SLOW);
      params.speedBonus = withSpecialty(v);
      traits.speed += params.speedBonus;
      animTraits.animTime0 = static_cast<int>(baseMoveTime * 0.65);
      break;
    case EFFECT_SLOW:
      if (warMachine) break;
      RemoveSpellEffect(EFFECT_HASTE);
      // Unlike haste, slow leaves traits.speed alone and only stores a factor.
      params.speedFactor = f;
      animTraits.animTime0 = static_cast<int>(baseMoveTime * 1.5);
      break;
    case EFFECT_KIND_ATTACK: params.kindAttackLevel = level; break;
    case EFFECT_FRENZY: params.frenzyFactor = f; break;
    case EFFECT_EXTRA_RETALIATIONS:
      params.extraRetaliations = v;
      retaliations += v;
      break;
    case EFFECT_BERSERK: RemoveSpellEffect(EFFECT_CONTROL); break;
    case EFFECT_CONTROL:
      RemoveSpellEffect(EFFECT_BERSERK);
      // The aura links are dropped and rebuilt once control counts as active; RemoveSpellEffect
      // does the same when it ends.
      UnlinkAura();
      LinkAura();
      break;
    case EFFECT_SHOT_RESTRICTION: params.shotRestriction = level; break;
    case EFFECT_BLIND: params.blindFactor = f; break;
    case EFFECT_POISON: ApplyPoisonStep(false); break;
    case EFFECT_DISEASE:
      // Each statistic loses at most 2 and never falls below zero through this: a defence of 1
      // loses 1.
      params.diseaseDefenceCut = std::clamp(traits.defence, 0, 2);
      params.diseaseAttackCut = std::clamp(traits.attack, 0, 2);
      traits.defence -= params.diseaseDefenceCut;
      traits.attack -= params.diseaseAttackCut;
      break;
    case EFFECT_AGING: RecomputeHitPoints(); break;
    default: break;
  }
  // Added after the switch, so opposing effects ended there have already left the list.
  effectOrder.push_back(id);
  return static_cast<int>(effectOrder.size());
}

// Inactive effects are ignored, so callers need not test first. EFFECT_LASTING cannot be ended
// this way.
void CombatStack::RemoveSpellEffect(int id) {
  if (id < 0 || id >= NUM_STACK_EFFECTS || effectRounds[id] <= 0 || id == EFFECT_LASTING) return;
  --activeEffects;
  // Cleared before the switch because the aging case recomputes the hit points and must find the
  // effect gone.
  effectRounds[id] = 0;
  switch (id) {
    case EFFECT_ATTACK_CUT:
      traits.attack += params.attackCut;
      params.attackCut = 0;
      break;
    case EFFECT_DEFENCE_BONUS:
      traits.defence -= params.defenceBonus;
      params.defenceBonus = 0;
      break;
    case EFFECT_ALL_ROUND:
      traits.attack -= params.allRoundBonus;
      traits.defence -= params.allRoundBonus;
      traits.speed -= params.allRoundSpeed;
      params.allRoundBonus = params.allRoundSpeed = 0;
      break;
    case EFFECT_HASTE:
      traits.speed -= params.speedBonus;
      params.speedBonus = 0;
      animTraits.animTime0 = baseMoveTime;
      break;
    case EFFECT_SLOW: animTraits.animTime0 = baseMoveTime; break;
    case EFFECT_CONTROL:
      UnlinkAura();
      LinkAura();
      break;
    case EFFECT_BOUND:
      // The link is held on both sides, so this stack is taken out of each binder's list before
      // its own list is emptied.
      for (CombatStack* binder : boundBy) RemoveStackFromList(binder->binds, this);
      boundBy.clear();
      break;
    case EFFECT_DISEASE:
      traits.attack += params.diseaseAttackCut;
      traits.defence += params.diseaseDefenceCut;
      params.diseaseAttackCut = params.diseaseDefenceCut = 0;
      break;
    case EFFECT_AGING: RecomputeHitPoints(); break;
    default: break;
  }
  if (auto it = std::find(effectOrder.begin(), effectOrder.end(), id); it != effectOrder.end()) effectOrder.erase(it);
}

void CombatStack::Cure(int level, int power, const Hero* caster) {
  // Ending poison through RemoveSpellEffect leaves the factor alone, so the lost hit points are
  // given back here.
  params.hitPointFactor = 1.0f;
  RecomputeHitPoints();
  for (int id : CURED_EFFECTS) RemoveSpellEffect(id);
  const SpellTraits& cure = spellTraits[SPELL_CURE];
  // With a power of 4, a cure.power of 5 and a level value of 10, the heal is 30 before the
  // specialty bonus.
  int heal = power * cure.power + SpellValue(SPELL_CURE, level);
  if (caster) heal += caster->GetSpecialtySpellBonus(SPELL_CURE, traits.level, heal);
  // Healing stops at zero damage and does not touch count, so no fallen creature returns.
  damageTaken = std::max(0, damageTaken - heal);
}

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

}  // namespace

// --- The services -------------------------------------------------------------------------------

AiSpellServices* aiSpellServices = nullptr;

AiSpellServices& SpellServices() {
  static AiSpellServices battle;
  return aiSpellServices ? *aiSpellServices : battle;
}

bool AiSpellServices::IsCastable(int) const { return false; }

double AiSpellServices::EffectChance(const CombatManager& cm, int spell, int side, const CombatStack& target) const {
  return cm.GetSpellEffectChance(spell, side, &target);
}

int AiSpellServices::ModifiedDamage(const CombatManager& cm, int base, int spell, const Hero* caster,
                                    const Hero* targetHero, const CombatStack& target) const {
  return cm.GetModifiedSpellDamage(base, spell, caster, targetHero, &target);
}

bool AiSpellServices::CanAffect(const CombatManager&, int spell, int, const CombatStack& target) const {
  return target.IsAlive() && spell >= 0 && spell < NUM_SPELLS;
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
  if (spell >= 15 && spell <= 18) {
    // One enemy stack struck by a bolt: the best target on the enemy side.
    int bestValue = 0;
    const CombatStack* target = nullptr;
    for (const CombatStack& s : cm.stacks[ai.enemySide]) {
      if (!s.IsAlive() || AiIsDisabled(s) || AiIsNonCombatant(s) || !SpellServices().CanAffect(cm, spell, ai.side, s))
        continue;
      int b = SpellDamageValue(ai, spell, SpellDamage(c), ai.enemyHero, s);
      if (s.HasEffect(EFFECT_REDIRECT) && b > 0)
        b = static_cast<int>(static_cast<int64_t>(50 - s.params.redirectChance) * b * 2 / 100);
      if (b > bestValue) {
        bestValue = b;
        target = &s;
      }
    }
    if (!target) return;
    c.value = bestValue;
    c.target = target->hex;
    c.castNow = CastNowAgainst(ai, *target);
    return;
  }
  // The other spells are weighed only once the battle casts them.
}

int SpellDamageValue(CombatAI& ai, int spell, int damage, const Hero* targetHero, const CombatStack& s) {
  if (!s.IsAlive()) return 0;
  const int d = SpellServices().ModifiedDamage(ai.cm, damage, spell, ai.ownHero, targetHero, s);
  const double chance = SpellServices().EffectChance(ai.cm, spell, ai.side, s);
  int f = static_cast<int>(chance * d);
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
  // The area is the hex and its six neighbours.
  std::vector<const CombatStack*> hit;
  auto collect = [&](int h) {
    const CombatStack* x = IsFieldHex(h) ? cm.GetStackOnHex(h) : nullptr;
    if (x && x->IsAlive() && std::find(hit.begin(), hit.end(), x) == hit.end()) hit.push_back(x);
  };
  collect(hex);
  for (int d = 0; d < HEX_DIRECTIONS; ++d) collect(cm.neighbours[hex][d]);
  (void)level;
  int ownLoss = 0, enemyLoss = 0;
  for (const CombatStack* x : hit) {
    if (!SpellServices().CanAffect(cm, spell, ai.side, *x)) continue;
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

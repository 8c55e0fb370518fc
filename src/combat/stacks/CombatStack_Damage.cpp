// The combat rules of one stack striking another: current attack and defence, the base damage
// roll, the bonuses in their fixed order, the damage factor, the final damage, how damage turns
// into dead creatures and what a dead stack leaves behind, and the combat AI's estimates.
//
// Draws from the shared generator come in the order the rules give, also for chances of 0, so
// that two machines (and a replay) stay on the same sequence.
//
// Factors of 0.05 per point are worked in whole numbers (a point is 1/20 of the base) so that a
// result the rule makes whole stays whole; the other factors are real numbers as the rules give.
#include <algorithm>
#include <climits>
#include <cmath>

#include "combat/CombatManager.h"
#include "combat/stacks/CombatStack.h"
#include "engine/core/Random.h"
#include "world/Hero.h"
#include "world/tables/HeroTraits.h"

namespace {

constexpr int MAX_ADVANTAGE_POINTS = 60;   // 60 x 0.05: the attack advantage adds at most 3 x base
constexpr int LUCKY_STRIKE_DICE = 24;
constexpr int MAX_DAMAGE_DICE = 10;

// Saturates at the int limits instead of wrapping. Counts, damage and hit points are multiplied in
// 64 bits, so every such result passes through here before it is stored as an int.
int ClampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

bool IsElementalOpposite(int attacker, int target) {
  return (attacker == 113 && target == 112) || (attacker == 112 && target == 113) ||
         (attacker == 115 && target == 114) || (attacker == 114 && target == 115);
}

// True for id a and the next one up: InPair(id, 12) accepts 12 and 13.
bool InPair(int id, int a) { return id == a || id == a + 1; }

bool IsHatredPair(int attacker, int target) {
  return (InPair(attacker, 12) && InPair(target, 54)) || (InPair(attacker, 54) && InPair(target, 12)) ||
         (InPair(attacker, 36) && InPair(target, 52)) || (InPair(attacker, 52) && InPair(target, 36)) ||
         (attacker == 41 && target == 83) || (attacker == 83 && target == 41);
}

}  // namespace

// --- Attack and defence -----------------------------------------------------------------------

int CombatStack::GetAttack(const CombatStack* target, bool ranged) const {
  int a = traits.attack;
  if (ranged && HasEffect(EFFECT_RANGED_ATTACK)) a += params.rangedAttackBonus;
  if (!ranged && HasEffect(EFFECT_MELEE_ATTACK)) a += params.meleeAttackBonus;
  // The bonus depends on the target's kind: the first kind counts at any level, the second from
  // level 2, the third from level 3. With a null target nothing is added, so
  // GetAttackBonus(nullptr, ...) leaves this effect out.
  if (HasEffect(EFFECT_KIND_ATTACK) && target) {
    const int level = params.kindAttackLevel;
    if (target->HasFlag(STACK_KIND_1) || (target->HasFlag(STACK_KIND_2) && level >= 2) ||
        (target->HasFlag(STACK_KIND_3) && level >= 3)) {
      a += 8;
      if (const Hero* hero = GetControllingHero()) a += hero->GetSpecialtySpellBonus(EFFECT_KIND_ATTACK, traits.level, 8);
    }
  }
  // Passing false makes GetDefence return the real defence; with true it would answer 0 for a
  // frenzied stack and there would be nothing to convert. With attack 10, defence 8 and factor 1.5
  // the result is 8 x 1.5 + 10 = 22.
  if (HasEffect(EFFECT_FRENZY))
    a = static_cast<int>(GetDefence(target, false) * static_cast<double>(params.frenzyFactor) + a);
  return a;
}

// The part of the attack that comes from outside the creature table. A negative creature id has no
// table row, so the whole attack counts as bonus.
int CombatStack::GetAttackBonus(const CombatStack* target, bool ranged) const {
  return GetAttack(target, ranged) - (creatureId >= 0 ? creatureTraits[creatureId].attack : 0);
}

// With ignoreFrenzy true a frenzied stack has defence 0, which is how the damage rules see a
// target. That return comes first, so neither the percentages nor the moat change the 0.
int CombatStack::GetDefence(const CombatStack* attacker, bool ignoreFrenzy) const {
  if (ignoreFrenzy && HasEffect(EFFECT_FRENZY)) return 0;
  int d = traits.defence;
  // Multiplying before dividing keeps the rounding to one step: defence 7 becomes 42 / 10 = 4
  // here, and 14 / 10 = 1 for creature 97.
  if (attacker && attacker->creatureId == 96) d = d * 6 / 10;  // ignores 40 per cent
  if (attacker && attacker->creatureId == 97) d = d * 2 / 10;  // ignores 80 per cent
  // The moat takes 3 points once, even with both hexes in it, and after the percentages. The
  // result may be negative: 2 becomes -1, which raises the attacker's advantage.
  if (combatManager && combatManager->hasMoat &&
      (combatManager->IsMoatHex(hex) || (IsTwoHex() && combatManager->IsMoatHex(GetSecondHex()))))
    d -= 3;
  return d;
}

int CombatStack::GetDefenceBonus() const {
  return GetDefence(nullptr, true) - (creatureId >= 0 ? creatureTraits[creatureId].defence : 0);
}

// --- Damage -----------------------------------------------------------------------------------

int CombatStack::RollDamage(bool average) const {
  int64_t n = count;
  // Half the creatures count, rounded down but at least one: 5 strike as 2, and 1 still strikes as
  // 1.
  if (HasEffect(EFFECT_SHOT_RESTRICTION) && HasFlag(STACK_SHOOTER)) n = std::max(1, count / 2);
  int64_t lo = traits.damageMin;
  int64_t hi = traits.damageMax;
  // The hero's primary skill 0 multiplies both ends of the range: 2 to 3 with a skill of 5 becomes
  // 12 to 18. Without a hero the range stays as it is.
  if (creatureId == 119) {
    const Hero* hero = GetControllingHero();
    const int a = hero ? hero->GetPrimary(0) : 0;
    lo *= a + 1;
    hi *= a + 1;
  }
  // A fixed maximum or minimum needs no roll, so neither of these cases draws from the generator.
  // When both effects are present the raise wins; GetAverageDamage must keep the same precedence.
  if (HasEffect(EFFECT_DAMAGE_RAISE)) return ClampToInt(n * (hi + params.damageRaise));
  if (HasEffect(EFFECT_DAMAGE_CUT)) return ClampToInt(n * std::max<int64_t>(1, lo - params.damageCut));
  // The whole stack's sum is halved, not one creature's: 3 creatures of 1 to 2 give 9 / 2 = 4,
  // while halving first would give 3.
  if (average) return ClampToInt(n * (lo + hi) / 2);
  const int rollLo = ClampToInt(lo), rollHi = ClampToInt(hi);
  int64_t sum = 0;
  if (n <= MAX_DAMAGE_DICE) {
    for (int64_t i = 0; i < n; ++i) sum += RandomInRange(rollLo, rollHi);
    return ClampToInt(sum);
  }
  // Larger stacks roll ten dice and scale the sum, which bounds the number of draws. 25 creatures
  // whose ten dice total 30 do 30 x 25 / 10 = 75.
  for (int i = 0; i < MAX_DAMAGE_DICE; ++i) sum += RandomInRange(rollLo, rollHi);
  return ClampToInt(sum * n / MAX_DAMAGE_DICE);
}

// Must run before the damage is computed, because GetDamageBonus reads luckyStrike. The flag is
// reset first, so an earlier strike's luck does not carry over; without a hero or positive luck no
// draw is taken.
void CombatStack::RollLuckyStrike() {
  luckyStrike = 0;
  if (!GetControllingHero() || luck <= 0) return;
  const int r = RandomInRange(1, LUCKY_STRIKE_DICE);
  // Luck counts up to 3, so the chance is 1 in 24 at luck 1 and 3 in 24 at luck 3 or more.
  if (std::min(luck, 3) < r) return;
  luckyStrike = 1;
  // The result is already stored here: a hidden battle skips only the sound, log line and
  // animation.
  if (IsBattleHidden()) return;
  combatManager->PlayCombatSound("goodluck.82m");
  combatManager->AddLogLine(46, GetCreatureName(creatureId, count));
  combatManager->PlayEffectAnimation(18, this);
}

// Returns only the extra damage; ComputeDamage adds the base. The percentage bonuses are taken
// from the base and summed, so they do not compound: base 100 with a lucky strike and 10 points of
// advantage gives 100 + 50 = 150 extra.
int CombatStack::GetDamageBonus(int base, bool ranged, const CombatStack* target, bool quiet, int hexesMoved) const {
  const int64_t b = base;
  int64_t e = 0;
  if ((creatureId == 10 || creatureId == 11) && target && target->creatureId != 0 && target->creatureId != 1)
    e = b * hexesMoved / 20;  // 5 per cent per hex moved
  if (luckyStrike) e += b;
  if (target) {
    const int a = GetAttack(target, ranged);
    const int d = target->GetDefence(this, true);
    // Base 40 with 7 points of advantage adds 280 / 20 = 14. A lower attack adds nothing here;
    // GetDamageFactor handles that case, so at most one of the two applies.
    if (a >= d) e += b * std::min(a - d, MAX_ADVANTAGE_POINTS) / 20;
  }
  const Hero* hero = GetControllingHero();
  // A quiet call is an estimate and must not draw, or the shared sequence would shift. The roll is
  // 1 to 100, so chance 0 cannot succeed and chance 100 cannot fail.
  if (creatureId == 119 && !quiet) {
    static constexpr int CHANCE[4] = {0, 50, 75, 100};
    const int s = hero ? std::clamp(hero->GetSkillLevel(SKILL_ARTILLERY), 0, 3) : 0;
    if (RandomInRange(1, 100) <= CHANCE[s]) {
      e += b;
      if (!IsBattleHidden()) combatManager->AddLogLine(366, GetCreatureName(creatureId, count));
    }
  }
  // The order of the conditions matters: the draw comes last, so other creatures and quiet
  // estimates do not take one.
  if (creatureId == 67 && !quiet && RandomInRange(1, 100) <= 20) {
    e += b;
    if (!IsBattleHidden()) {
      combatManager->AddLogLine(count == 1 ? 366 : 367, GetCreatureName(creatureId, count));
      combatManager->PlayCombatSound("Deathblo.wav");
      combatManager->PlayEffectAnimation(73, target);
    }
  }
  if (target) {
    if (IsElementalOpposite(creatureId, target->creatureId)) e += b;
    if (IsHatredPair(creatureId, target->creatureId)) {
      e += b / 2;
      if (!quiet && !IsBattleHidden())
        combatManager->AddLogLine(count == 1 ? 369 : 370, GetCreatureName(target->creatureId, target->count),
                                  GetCreatureName(creatureId, count));
    }
  }
  if (!hero) return ClampToInt(e);
  const double h = ranged ? hero->GetArcheryBonus() : hero->GetOffenseBonus();
  // The hero's share is added before the cut to a whole number, so the fraction is lost once: 0.25
  // x 50 + 10 = 22.5 becomes 22.
  e = static_cast<int64_t>(h * static_cast<double>(b) + static_cast<double>(e));
  if (HasEffect(EFFECT_DAMAGE_RAISE)) e += hero->GetSpecialtySpellBonus(EFFECT_DAMAGE_RAISE, traits.level, base);
  return ClampToInt(e);
}

double CombatStack::GetDamageFactor(const CombatStack* target, bool ranged) const {
  if (!target) return 1.0;
  double f = 1.0;
  const int a = GetAttack(target, ranged);
  // Twelve points of missing attack give (1000 - 300) / 1000 = 0.7; the floor of 0.3 is reached at
  // 28 points.
  const int d = target->GetDefence(this, true);
  // 2.5 per cent less per point of defence above the attack, down to 30 per cent.
  if (d > a) f = std::max(0.3, (1000.0 - 25.0 * (static_cast<double>(d) - a)) / 1000.0);
  if (ranged && combatManager) {
    const int own = GetControllingSide();
    // Creatures 34 and 35 escape only the wall penalty, not the distance one. For others the two
    // multiply, leaving a quarter of the damage.
    if (creatureId != 34 && creatureId != 35 && combatManager->IsShotThroughWall(own, hex, target->hex)) f *= 0.5;
    if (combatManager->IsLongShot(own, hex, target->hex)) f *= 0.5;
  }
  if (!ranged && HasFlag(STACK_SHOOTER) && !HasFlag(STACK_NO_MELEE_PENALTY)) f *= 0.5;
  const bool blind = params.retaliatingBlind != 0, paralysed = params.retaliatingParalysed != 0;
  if (blind || paralysed) {
    const double q = params.blindFactor;
    const double p = spellTraits[EFFECT_BLIND].effect[2] * 0.01;
    // When both states are set only the smaller factor applies; they are not multiplied together.
    f *= blind && paralysed ? std::min(p, q) : blind ? q : p;
  }
  return f;
}

// Attacker's side first, target's side second. Base 100 with 50 extra and a factor of 0.5 gives
// 75; a stone target halves that to 37.5, cut to 37. A call that is not quiet may draw from the
// generator and write to the log.
int CombatStack::ComputeDamage(const CombatStack* target, int base, bool ranged, bool quiet, int hexesMovedArg,
                               int* returned) const {
  if (returned) *returned = 0;
  if (!target) return 0;
  const int s = ClampToInt(static_cast<int64_t>(base) + GetDamageBonus(base, ranged, target, quiet, hexesMovedArg));
  // Reflection is worked from the damage before the damage factor and the target's protections.
  if (returned && combatManager)
    *returned = combatManager->GetReflectedDamage(s, this, target, target->GetTotalHitPoints(false));
  const double d = std::trunc(GetDamageFactor(target, ranged) * s);
  double r = 1.0;
  // A ward sets the factor, while stone and the hero's armorer factor multiply it, so the wards
  // must come first.
  if (ranged && target->HasEffect(EFFECT_MISSILE_WARD)) r = target->params.rangedFactor;
  if (!ranged && target->HasEffect(EFFECT_MELEE_WARD)) r = target->params.meleeFactor;
  if (target->HasEffect(EFFECT_STONE)) r *= 0.5;
  if (const Hero* hero = target->GetControllingHero()) r = hero->GetArmorerFactor() * r;
  // A strike at an existing target does at least 1, even when the factors bring it to 0.
  return std::max(1, ClampToInt(static_cast<int64_t>(d * r)));
}

// damageTaken is the wound of the top creature and stays below its hit points between strikes.
// With 10 hit points, a wound of 4 and 27 damage, the total of 31 kills 3 and leaves a wound of 1.
// The return value is the number killed, never more than were there.
int CombatStack::TakeDamage(int damage) {
  const int hp = std::max(1, traits.hitPoints);
  const int64_t total = static_cast<int64_t>(std::max(damage, 0)) + damageTaken;
  int64_t killed = total / hp;
  damageTaken = static_cast<int>(total % hp);
  // A copy is lost whole on any hit, even one of 0 damage.
  if (HasFlag(STACK_COPY)) {
    killed = count;
    damageTaken = 0;
  }
  wasHit = 1;
  // Keeps the number from before the losses for the count box, so it must be taken before count
  // falls.
  if (killed > 0) countShown = count;
  killed = std::min<int64_t>(killed, count);
  count -= static_cast<int>(killed);
  // Only marks the death; Kill later sets STACK_DEAD, clears this mark and leaves the corpse.
  if (count <= 0) died = 1;
  EndEffectsOnEvent(2);
  return static_cast<int>(killed);
}

void CombatStack::EndEffectsOnEvent(int event) {
  if (event == 1) RemoveSpellEffect(EFFECT_BERSERK);
  if (event == 2) {
    RemoveSpellEffect(EFFECT_BLIND);
    RemoveSpellEffect(EFFECT_STONE);
    RemoveSpellEffect(EFFECT_PARALYSIS);
  }
}

void CombatStack::Kill() {
  if (IsDead() || !combatManager) return;
  CombatManager& cm = *combatManager;
  UnlinkAura();
  UnlinkBinding();
  if (!HasEffect(EFFECT_CONTROL) && side >= 0 && side < COMBAT_SIDES) {
    // The loss reaction comes on 1 to 59. Otherwise a second draw gives the other side its
    // reaction on 1 to 79, about 32 per cent overall. The second draw happens only when the first
    // fails.
    if (RandomInRange(1, 100) < 60)
      cm.heroReactionMarks[CombatManager::LOSS_REACTION][side] = 1;
    else if (RandomInRange(1, 100) < 80)
      cm.heroReactionMarks[CombatManager::GAIN_REACTION][1 - side] = 1;
  }
  traits.flags |= STACK_DEAD;
  died = 0;

  if (hex >= 0 && hex < NUM_COMBAT_HEXES) {
    if (HasFlag(STACK_TEMPORARY | STACK_NO_CORPSE)) {
      // The marks belong to a side and slot, so they are set only if this object is the one held
      // there.
      if (CombatStack* s = cm.GetStack(side, slot); s == this) {
        cm.removedMarks[side][slot] = 1;
        cm.anyRemoved = 1;
      }
    } else {
      // A two-hex stack leaves a corpse on both of its hexes, or on neither when one is full.
      const int second = IsTwoHex() ? GetSecondHex() : -1;
      const int cells[2] = {hex, second >= 0 && second < NUM_COMBAT_HEXES && second != hex ? second : -1};
      bool room = true;
      // Both cells are checked before either is written, so a full second hex cannot leave half a
      // corpse.
      for (int h : cells)
        if (h >= 0 && cm.hexes[h].corpseCount >= MAX_CORPSES_PER_HEX) room = false;
      for (int h : cells) {
        if (!room || h < 0) continue;
        CombatHex& cell = cm.hexes[h];
        // The corpse entry is copied from the cell's occupant fields, so this must come before
        // ClearStackFromHexes.
        cell.corpses[cell.corpseCount++] = {cell.occupantSide, cell.occupantSlot, cell.occupantPart};
      }
    }
    cm.targetHighlighted = 0;
    cm.ClearStackFromHexes(*this);
  }

  // The master's link to this copy is cut here. In the other direction, a dying master empties its
  // copy and kills it through the same method.
  if (CombatStack* master = cm.GetStack(side, masterSlot); master && master->copySlot == slot) master->copySlot = -1;
  if (CombatStack* copy = cm.GetStack(side, copySlot); copy && copy != this) {
    copy->count = 0;
    copy->Kill();
  }
}

// --- Shooting ---------------------------------------------------------------------------------

bool CombatStack::CanShoot(const CombatStack*) const {
  // Creature 119 needs neither shots nor distance from the enemy.
  if (creatureId == 119) return true;
  if (!HasFlag(STACK_SHOOTER) || traits.shots <= 0) return false;
  if (IsAdjacentToEnemy(nullptr)) return false;
  // The restriction forbids shooting from level 2; below that the stack may shoot, with RollDamage
  // halving its numbers.
  return !(HasEffect(EFFECT_SHOT_RESTRICTION) && params.shotRestriction >= 2);
}

bool CombatStack::IsAdjacentToEnemy(const CombatStack* excluded) const {
  if (!combatManager || hex < 0) return false;
  if (combatManager->IsEnemyNextToHex(*this, hex, excluded)) return true;
  return IsTwoHex() && combatManager->IsEnemyNextToHex(*this, GetSecondHex(), excluded);
}

// --- Hit points and estimates -----------------------------------------------------------------

int CombatStack::GetTotalHitPoints(bool excludePending) const {
  // A copy counts as 1 hit point whatever its size. Otherwise 10 creatures of 25 with a wound of 7
  // have 243.
  int64_t total = HasFlag(STACK_COPY) ? 1 : static_cast<int64_t>(count) * traits.hitPoints - damageTaken;
  if (excludePending) total = std::max<int64_t>(0, total - pendingDamage);
  return ClampToInt(total);
}

// Capped at the full total, so planned damage cannot exceed what the stack has left.
void CombatStack::SetPendingDamage(int amount) { pendingDamage = std::min(amount, GetTotalHitPoints(false)); }

float CombatStack::GetReflectFactor() const {
  if (HasEffect(EFFECT_REFLECT)) return params.reflectFactor;
  return creatureId == 53 ? 0.2f : 0.0f;
}

// Per creature, and without RollDamage's hero multiplier for creature 119. The half is kept: 2 to
// 3 gives 2.5.
double CombatStack::GetAverageDamage() const {
  if (HasEffect(EFFECT_DAMAGE_RAISE)) return traits.damageMax + params.damageRaise;
  if (HasEffect(EFFECT_DAMAGE_CUT)) return std::max(1, traits.damageMin - params.damageCut);
  return (traits.damageMin + traits.damageMax) / 2.0;
}

int CombatStack::EstimateDamage(const CombatStack* target, bool ranged, int creatures, bool capAtHitPoints,
                                int hexesMovedArg) const {
  if (!target) return 0;
  // The fraction is dropped after multiplying by the number: 2.5 x 7 gives 17.
  const int base = ClampToInt(static_cast<int64_t>(GetAverageDamage() * creatures));
  int64_t d = std::max(1, ComputeDamage(target, base, ranged, true, hexesMovedArg, nullptr));
  if (ranged && HasFlag(STACK_STRIKES_TWICE)) d *= 2;
  // The cap comes after the doubling for two shots, so it limits both together.
  if (capAtHitPoints) d = std::min<int64_t>(d, target->GetTotalHitPoints(false));
  return ClampToInt(d);
}

// --- Combat AI fight values -------------------------------------------------------------------

double CombatStack::GetUnitFightValue(int enemyAttackBonus, int enemyDefenceBonus, bool canShoot) const {
  if (creatureId < 0) return 0.0;
  double x = 1.0 + (GetAttackBonus(nullptr, canShoot) - enemyAttackBonus) * 0.05;
  const double y = 1.0 + (GetDefenceBonus() - enemyDefenceBonus) * 0.05;
  canShoot = canShoot && CanShoot(nullptr);
  if (!canShoot && HasFlag(STACK_SHOOTER)) x *= 0.5;
  if (creatureId == 119) {
    if (const Hero* hero = GetControllingHero()) {
      static constexpr double BY_LEVEL[4] = {1.0, 1.5, 1.5, 2.0};
      const int s = std::clamp(hero->GetSkillLevel(SKILL_ARTILLERY), 0, 3);
      // Together with the table the multipliers are 1, 1.5, 3 and 4 for skill levels 0 to 3.
      if (s > 1) x *= 2.0;
      x *= BY_LEVEL[s];
    }
  }
  const int damageSum = traits.damageMin + traits.damageMax;
  // Scales by the ratio of changed to plain average damage: 2 to 4 raised by 2 is 6 / 3 = 2. The
  // test for 0 prevents a division by zero.
  if ((HasEffect(EFFECT_DAMAGE_RAISE) || HasEffect(EFFECT_DAMAGE_CUT)) && damageSum != 0)
    x *= GetAverageDamage() / (damageSum * 0.5);
  if (canShoot && HasFlag(STACK_STRIKES_TWICE)) x *= 2.0;
  // Statistics far below the enemy's can make x or y negative: such a stack is worth nothing.
  const double v = std::sqrt(std::max(0.0, x * y)) * creatureTraits[creatureId].fightValue;
  // War machines and temporary stacks are worth only as much as the troops beside them: with 100
  // hit points of its own and 300 in the others, such a stack keeps 300 / 400 of its value, and
  // with no others it is worth 0.
  if (!HasFlag(STACK_WAR_MACHINE | STACK_TEMPORARY)) return v;
  const int own = GetTotalHitPoints(false);
  if (own == 0) return 0.1;
  double others = 0.0;
  if (combatManager && side >= 0 && side < COMBAT_SIDES) {
    for (const CombatStack& s : combatManager->stacks[side])
      if (s.creatureId >= 0 && s.count > 0 && !s.HasFlag(STACK_WAR_MACHINE | STACK_DEAD | STACK_TEMPORARY))
        others += s.GetTotalHitPoints(false);
  }
  return v * others / (own + others);
}

int CombatStack::GetFightValue(int enemyAttackBonus, int enemyDefenceBonus) const {
  if (count < 1) return 0;
  const double v = GetUnitFightValue(enemyAttackBonus, enemyDefenceBonus, CanShoot(nullptr));
  if (HasFlag(STACK_COPY)) return ClampToInt(static_cast<int64_t>(v * count * 0.2));
  // Values the stack by remaining hit points, so a wounded creature counts in part: 243 hit points
  // at 25 each are 9.72 creatures.
  return ClampToInt(static_cast<int64_t>(v * GetTotalHitPoints(false) / std::max(1, traits.hitPoints)));
}

int CombatStack::GetFightValueOfDamage(int enemyAttackBonus, int enemyDefenceBonus, bool canShoot, int damage,
                                       bool kill) const {
  const double v = GetUnitFightValue(enemyAttackBonus, enemyDefenceBonus, canShoot);
  if (HasFlag(STACK_COPY)) return ClampToInt(static_cast<int64_t>(v * count * 0.2));
  const int hp = std::max(1, traits.hitPoints);
  // The existing wound counts only when the damage beyond whole creatures finishes the wounded
  // one. With 10 hit points and a wound of 4, 13 damage stays 13 (3 + 4 < 10), while 27 becomes 31
  // (7 + 4 >= 10).
  const int64_t k = damage % hp + damageTaken < hp ? damage : static_cast<int64_t>(damage) + damageTaken;
  // With kill set, a flat 1000 per creature replaces the unit's own value.
  return ClampToInt(static_cast<int64_t>((kill ? 1000.0 : v) * static_cast<double>(k) / hp));
}

double ReturnOneRealWithArgument(double) { return 1.0; }

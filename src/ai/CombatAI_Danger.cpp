// The combat AI's danger map and tactical measures: what standing on each hex would cost the
// deciding stack (hazards, enemy melee stacks that could reach it, shooters and breath around
// own stacks, sweeping enemies), the worth of using up a target's last retaliation, the ranged
// threat against a stack, which side is stronger at range, whether a besieged defender keeps
// behind its walls, and the fallback moves: guard an own shooter, or step back to safety.
#include <algorithm>
#include <cmath>

#include "ai/CombatAI.h"
#include "ai/HeroValue.h"
#include "combat/BattlefieldPaths.h"
#include "combat/CombatActionMsg.h"
#include "combat/CombatManager.h"
#include "world/Army.h"
#include "world/Hero.h"
#include "world/Town.h"

namespace {

constexpr int HEX_FIRE_WALL = 0x10;  // a hex burning with spell 13's wall
constexpr int SPELL_FIRE_WALL = 13;
constexpr int FLAG_NO_MELEE_PENALTY = STACK_NO_MELEE_PENALTY;
constexpr int SEARCH_ALL = 127;
constexpr int DIRECT_DAMAGE_SPELLS[] = {20, 21, 22, 23};
constexpr int BEST_DAMAGE_SPELL_MASK = 0x4000;
constexpr int ARCHER = 2;
// Wall parts whose breach the defender watches, and their hexes.
constexpr int WATCHED_PARTS[] = {6, 8, 9, 10, 12};
// Paired by index with the parts above, and AiHoldBehindWalls walks both with a fixed count of
// five. A new part needs its hex at the same index and a larger loop bound.
constexpr int WATCHED_HEXES[] = {29, 62, 96, 130, 182};
constexpr int KEEP_PART = 14;
constexpr int LOWER_TOWER_PART = 13;
constexpr int UPPER_TOWER_PART = 5;

// Map values are worth to the stack, so danger is negative and a larger amount makes a hex worse.
// Hexes off the field are ignored, which lets callers pass a neighbour without testing it first.
void Lower(AiHexMap& map, int hex, int amount, int floor) {
  if (!IsFieldHex(hex)) return;
  map[hex] = std::max(floor, map[hex] - amount);
}

// The amount is signed, and the melee marking passes a negative one, so the value usually sinks
// here. With a floor of -100, a hex at -70 given -50 ends at -100, not -120.
void Raise(AiHexMap& map, int hex, int amount, int floor) {
  if (!IsFieldHex(hex)) return;
  map[hex] = std::max(floor, map[hex] + amount);
}

// Rounds up to whole turns, with at least one: distance 11 at speed 5 gives (11 + 4) / 5 = 3. A
// speed of zero is handled first because it would divide by zero; a stack that cannot move still
// counts one turn for the hex it is on.
int TurnsFor(int distance, int speed) {
  if (speed <= 0) return distance > 0 ? BattlefieldPaths::UNREACHABLE_TURNS : 1;
  return std::max(1, (distance + speed - 1) / speed);
}

const Hero* SideHero(const CombatManager& cm, int side) { return cm.heroes[side & 1]; }

}  // namespace

bool CanSideCastSpells(const CombatManager& cm, int side, bool needsSpellBook) {
  return cm.CanSideCastSpells(side & 1, needsSpellBook);
}

// The value of losing every hit point of the stack, negated. Lower and Raise clamp to it so that
// overlapping threats never make a hex cost more than the whole stack is worth.
int AiMapFloor(const CombatStack& s, const ForceEstimate& force) {
  return -force.LossValue(s, s.CanShoot(nullptr), force.HitPoints(s), false);
}

// --- The map builders ---------------------------------------------------------------------------

// A fire wall burns whoever enters, of either side, with the damage it was raised with as its
// layer's hero strengthens it. Mines are left out: a mine spares its layer's side and any stack
// that sees it, and the enemy's hidden ones are not the computer's to know.
void AiMarkHazardHexes(CombatManager& cm, const CombatStack& s, AiHexMap& map, const ForceEstimate& force) {
  for (int h = 0; h < NUM_COMBAT_HEXES; ++h) {
    const CombatManager::Obstacle* wall = cm.ObstacleOn(h, HEX_FIRE_WALL);
    if (!wall) continue;
    // The owner is tested before SideHero, which masks its argument to 0 or 1 and would otherwise
    // credit an owner outside the two sides to a real hero.
    const Hero* layer = wall->owner < COMBAT_SIDES ? SideHero(cm, wall->owner) : nullptr;
    const int damage = cm.GetModifiedSpellDamage(wall->damage, SPELL_FIRE_WALL, layer, SideHero(cm, force.side), &s, false);
    // Subtracts from whatever the map already holds, so the map must be initialised before this
    // runs.
    map[h] -= force.LossValue(s, s.CanShoot(nullptr), damage, force.outmatched);
  }
}

// Enemy melee stacks fall into two groups. One that can already strike one of our stacks is only
// recorded in threatSet, along with the shooters; one that can strike nobody yet marks the hexes
// it reaches, since stepping there would offer it a target. The set has one bit per enemy slot,
// the form AiRangedThreatAgainst expects.
void AiMarkMeleeDanger(CombatManager& cm, const CombatStack& s, AiHexMap& map, uint32_t& threatSet,
                       const ForceEstimate& force) {
  threatSet = 0;
  const int floor = AiMapFloor(s, force);
  AiReach reach;
  for (const CombatStack& r : cm.stacks[force.enemySide]) {
    // The slot range test protects the shifts below, which are only defined for slots that fit the
    // 32-bit set.
    if (AiIsDisabled(r) || !r.IsAlive() || AiIsNonCombatant(r) || r.slot < 0 || r.slot >= AI_STACK_SLOTS) continue;
    if (r.CanShoot(nullptr)) {
      threatSet |= 1u << r.slot;
      continue;
    }
    const int speed = r.GetSpeed();
    // The search is asked for one step more than the speed, while the attack test below accepts
    // only distances from 0 to the speed itself. A negative distance counts as no attack.
    reach.Mark(cm, r, force.enemySide, speed + 1, false, speed + 1);
    bool reachesSomeone = false;
    for (const CombatStack& own : cm.stacks[force.side]) {
      if (!own.IsAlive()) continue;
      const int d = reach.AttackDistance(r, own);
      if (d >= 0 && d <= speed) {
        reachesSomeone = true;
        break;
      }
    }
    if (reachesSomeone) {
      threatSet |= 1u << r.slot;
      // Must run while reach still holds this enemy's marks, because the next enemy in the loop
      // overwrites them.
      if (r.HasFlag(STACK_STRIKES_AROUND) && AiDifficulty() >= 2 && !AiIsHumanSide(cm, force.side))
        AiMarkSweepDanger(cm, s, r, map, floor, reach, force);
      continue;
    }
    // ExchangeValueFull is taken with the enemy as attacker, so a gain of 40 for it becomes -40 on
    // the map. If the enemy would gain nothing by attacking, its reach is no danger and is
    // skipped.
    const int h = -force.ExchangeValueFull(r, s, false, 0);
    if (h >= 0) continue;
    for (int hex = 0; hex < NUM_COMBAT_HEXES; ++hex) {
      if (!reach.Reaches(hex)) continue;
      Raise(map, hex, h, floor);
      // A two-hex stack can be caught by either half, so the neighbour on one side, chosen by
      // facing, is charged too. It is left alone if the enemy reaches it directly, as the loop
      // charges that hex itself and it would count twice.
      if (!s.IsTwoHex() || reach.stops[hex]) continue;
      const int beside = cm.neighbours[hex][s.facing != 0 ? 1 : 4];
      if (IsFieldHex(beside) && !reach.Reaches(beside)) Raise(map, beside, h, floor);
    }
  }
}

// Standing beside a friend lets one area shot, breath or spell hit both. A hex next to a friend
// loses the full threat r the first time and just 1 for each further mark: with r = 30, a hex
// touching two friends loses 31.
void AiMarkCrowdingDanger(CombatManager& cm, const CombatStack& s, AiHexMap& map, uint32_t threatSet,
                          const ForceEstimate& force) {
  const int floor = AiMapFloor(s, force);
  const int r = AiRangedThreatAgainst(cm, force.enemySide, s, threatSet, force);
  std::array<uint8_t, NUM_COMBAT_HEXES> marked{};
  for (const CombatStack& p : cm.stacks[force.side]) {
    if (&p == &s || !p.IsAlive()) continue;
    int b = 0;
    if (p.HasFlag(STACK_BREATH))
      b = force.LossValue(s, s.CanShoot(nullptr), p.EstimateDamage(&s, false, p.count, true, 0), false);
    if (r == 0 && b == 0) continue;
    for (int d = (p.IsTwoHex() ? 8 : HEX_DIRECTIONS) - 1; d >= 0; --d) {
      const int n = p.GetAdjacentHex(p.hex, d);
      if (!IsFieldHex(n)) continue;
      if (r != 0) {
        Lower(map, n, marked[n] ? 1 : r, floor);
        marked[n] = 1;
      }
      // A friend's breath passes through the adjacent hex into the one behind it, so the charge
      // goes one step further in the same direction. Directions 6 and 7, which only two-hex stacks
      // have, lie outside the neighbour table and are excluded.
      if (b != 0 && d < HEX_DIRECTIONS) Lower(map, cm.neighbours[n][d], b, floor);
    }
  }
}

// Appends without clearing, and skips hexes already in the list, so the caller decides whether
// results for several targets are merged. The target's hex is a separate argument, so a position
// other than its present one can be asked about.
void AiCollectAttackPositions(const CombatStack& target, int targetHex, int firstDirection, int endDirection,
                              int speed, const AiReach& reach, std::vector<int>& out) {
  for (int d = firstDirection; d < endDirection; ++d) {
    const int n = target.GetAdjacentHex(targetHex, d);
    if (reach.Reaches(n) && reach.cost[n] <= speed && std::find(out.begin(), out.end(), n) == out.end())
      out.push_back(n);
  }
}

void AiMarkSweepDanger(CombatManager& cm, const CombatStack& s, const CombatStack& sweeper, AiHexMap& map, int floor,
                       const AiReach& sweeperReach, const ForceEstimate& force) {
  // For each other own stack the sweeper can strike this turn, this takes every hex it could
  // strike from and marks all hexes the blow would cover. The reach passed in must have been
  // marked for this same sweeper.
  const int h = -force.ExchangeValueFull(sweeper, s, false, 0);
  const int speed = sweeper.GetSpeed();
  std::array<uint8_t, NUM_COMBAT_HEXES> marked{};
  std::vector<int> positions;
  for (const CombatStack& x : cm.stacks[force.side]) {
    if (&x == &s || !x.IsAlive() || (force.countPending && force.HitPoints(x) <= 0)) continue;
    const int distance = sweeperReach.AttackDistance(sweeper, x);
    if (distance < 0 || distance > speed) continue;
    positions.clear();
    AiCollectAttackPositions(x, x.hex, 0, x.IsTwoHex() ? 8 : HEX_DIRECTIONS, speed, sweeperReach, positions);
    std::array<uint8_t, NUM_COMBAT_HEXES> byThis{};
    for (int position : positions) {
      const uint32_t mask = sweeper.GetAttackedHexMask(position, &x, x.hex);
      for (int d = 0; d < 8; ++d) {
        if (!(mask & (1u << d))) continue;
        const int hex = sweeper.GetAdjacentHex(position, d);
        // byThis limits a hex to one charge per struck stack, however many positions cover it.
        // marked spans all struck stacks: the first applies h in full, later ones take off 1. With
        // h = -50, a hex swept in attacks on two stacks ends 51 lower.
        if (!IsFieldHex(hex) || byThis[hex]) continue;
        byThis[hex] = 1;
        if (marked[hex])
          Lower(map, hex, 1, floor);
        else
          Raise(map, hex, h, floor);
        marked[hex] = 1;
      }
    }
  }
}

// --- Measures -----------------------------------------------------------------------------------

int AiRetaliationBreakValue(CombatManager& cm, const CombatStack& s, const CombatStack& t, const ForceEstimate& force) {
  // The worth of freeing other stacks from the target's last retaliation: what they would gain by
  // striking it over their own best plan. It needs exactly one retaliation left and a target that
  // survives this blow. The other stacks' aiReachableMask, aiBestValue and aiBestTarget must
  // already be filled in.
  if (t.HasEffect(EFFECT_STONE) || t.retaliations != 1 || t.slot < 0 || t.slot >= AI_STACK_SLOTS) return 0;
  const int left = force.HitPoints(t) - EstimateDamageForHitPoints(s, force.HitPoints(s), &t, false, 0);
  if (left <= 0) return 0;
  const int hp = AiHitPointsPerCreature(t);
  const double unit = t.GetUnitFightValue(force.minAttackBonus, force.minDefenceBonus, t.CanShoot(nullptr));
  int sum = 0, largest = 0;
  for (const CombatStack& x : cm.stacks[force.side]) {
    if (&x == &s || !x.IsAlive() || !(x.aiReachableMask & (1u << t.slot))) continue;
    // Damage is capped at what the target has left after this stack's blow, so overkill earns
    // nothing.
    const int d = std::min(left, EstimateDamageForHitPoints(x, force.HitPoints(x), &t, false, 0));
    const double worth = force.outmatched ? unit * ((left % hp + d) / hp) : unit * d / hp;
    const int gain = AiTrunc(std::trunc(worth) - std::trunc(x.aiBestValue));
    // Stacks already aiming at this target all add their gain, while of those that would have to
    // switch only the best counts. Gains of 30 and 20 from the first group and 45 and 10 from the
    // second give 50 + 45 = 95; negative gains are dropped.
    if (x.aiBestTarget == &t) {
      if (gain > 0) sum += gain;
    } else {
      largest = std::max(largest, gain);
    }
  }
  return sum + largest;
}

// Adds up raw damage first and turns it into a loss value once at the end. Plain shooters
// contribute nothing, and a stack with both area shot and breath counts for both. The slots filter
// applies to stacks only; the hero's spell is added regardless.
int AiRangedThreatAgainst(CombatManager& cm, int side, const CombatStack& s, uint32_t slots,
                          const ForceEstimate& force) {
  side &= 1;
  int total = 0;
  for (const CombatStack& x : cm.stacks[side]) {
    if (!x.IsAlive() || x.slot < 0 || x.slot >= AI_STACK_SLOTS || !(slots & (1u << x.slot))) continue;
    if (x.HasFlag(STACK_AREA_SHOT) && x.CanShoot(nullptr)) total += x.EstimateDamage(&s, true, x.count, true, 0);
    if (x.HasFlag(STACK_BREATH)) total += x.EstimateDamage(&s, false, x.count, true, 0);
  }
  const Hero* hero = SideHero(cm, side);
  if (hero && CanSideCastSpells(cm, side, true)) {
    const Hero* other = SideHero(cm, 1 - side);
    const Army* otherArmy = cm.armies[1 - side];
    double best = 0.0;
    for (int spell : DIRECT_DAMAGE_SPELLS) {
      if (!hero->inBook[spell]) continue;
      const int level = std::clamp(hero->GetSpellSchoolLevel(spell, cm.magicGround != 0), 0, 3);
      if (hero->GetSpellCost(spell, otherArmy, cm.magicGround != 0) > hero->spellPoints) continue;
      const int damage = cm.GetSpellDamage(spell, cm.heroSpellPower[side], level, hero, other, &s, false);
      // Spells are compared by expected damage, and only the best is added. One doing 200 at a
      // chance of 0.5 counts as 100 and beats a certain 80.
      best = std::max(best, cm.GetSpellEffectChance(spell, side, &s, false, true) * damage);
    }
    total += AiTrunc(best);
  }
  if (total > 0) return force.LossValue(s, s.CanShoot(nullptr), total, false);
  return total;
}

// Compares the fight value of stacks able to shoot, plus hero spells and siege towers. The army
// sum also takes in melee stacks, but serves only as input to the spell model. A tie is not
// superiority.
bool AiHasRangedSuperiority(CombatManager& cm, const ForceEstimate& force) {
  std::array<int64_t, COMBAT_SIDES> totals{};
  for (int side = 0; side < COMBAT_SIDES; ++side) {
    int64_t army = 0;
    for (const CombatStack& x : cm.stacks[side]) {
      if (!x.IsAlive() || AiIsDisabled(x)) continue;
      const int value = x.GetFightValue(force.minAttackBonus, force.minDefenceBonus);
      army += value;
      if (x.CanShoot(nullptr)) totals[side] += value;
    }
    const Hero* hero = SideHero(cm, side);
    if (hero && CanSideCastSpells(cm, side, true)) {
      HeroSpellModel model(*hero);
      model.armyValue = static_cast<int32_t>(std::min<int64_t>(army, INT32_MAX));
      totals[side] += model.BestSpellValue(BEST_DAMAGE_SPELL_MASK);
    }
    // Only side 1 has towers, and each counts as a number of archers while its wall part stands.
    // With 7 buildings the keep counts 7 and each side tower (7 + 1) / 2 = 4, so 15 in all from
    // siege level 3.
    if (side == 1 && cm.siegeLevel >= 2 && cm.town) {
      int built = 0, second = 0;
      cm.town->CountBuiltBuildings(built, second);
      const int64_t archer = creatureTraits[ARCHER].aiValue;
      if (cm.wallHitPoints[KEEP_PART] > 0) totals[side] += archer * built;
      if (cm.siegeLevel >= 3) {
        if (cm.wallHitPoints[LOWER_TOWER_PART] > 0) totals[side] += archer * ((built + 1) / 2);
        if (cm.wallHitPoints[UPPER_TOWER_PART] > 0) totals[side] += archer * ((built + 1) / 2);
      }
    }
  }
  return totals[force.side] > totals[force.enemySide];
}

// A breached part matters only if its hex is also free to pass. One own stack in front of the wall
// is enough to give up holding, and so is lacking the stronger ranged side.
bool AiHoldBehindWalls(CombatManager& cm, const ForceEstimate& force) {
  if (cm.siegeLevel == 0 || force.side != 1) return false;
  for (int i = 0; i < 5; ++i)
    if (cm.wallHitPoints[WATCHED_PARTS[i]] <= 0 && !cm.IsHexBlocked(WATCHED_HEXES[i])) return false;
  for (const CombatStack& x : cm.stacks[1])
    if (x.IsAlive() && !cm.IsAtOrBeyondWallLine(x.hex)) return false;
  return AiHasRangedSuperiority(cm, force);
}

// --- Fallback moves -----------------------------------------------------------------------------

bool AiFindGuardHex(CombatManager& cm, const CombatStack& s, const CombatStack& shooter, const AiReach& reach,
                    int& hex, int& freeCount) {
  // Picks the hex beside the shooter that takes the fewest turns, then the better fit, then the
  // one further forward. Both outputs are set even on failure: hex is -1 and freeCount still holds
  // the open hexes.
  freeCount = 0;
  hex = -1;
  const bool tactics = cm.tacticsPhase != 0;
  const int speed = s.GetSpeed();
  int bestTurns = 0, bestFit = 0, bestX = 0;
  for (int d = 0; d < (shooter.IsTwoHex() ? 8 : HEX_DIRECTIONS); ++d) {
    const int n = shooter.GetAdjacentHex(shooter.hex, d);
    if (!IsFieldHex(n)) continue;
    const CombatStack* there = cm.GetStackOnHex(n);
    // The guard's own hex counts as free, so a stack already in place can choose to stay. Free
    // hexes it cannot reach are counted too, since the count tells how exposed the shooter is.
    if (there && there != &s) continue;
    ++freeCount;
    if (!reach.Reaches(n)) continue;
    const int turns = tactics ? 1 : TurnsFor(reach.cost[n], speed);
    int fit = 1;
    // A two-hex guard scores higher when its second hex also touches the shooter, because it then
    // closes two approaches instead of one.
    if (s.IsTwoHex()) {
      const int second = s.facing != 0 ? n + 1 : n - 1;
      if (IsFieldHex(second) && (cm.AreNeighbours(second, shooter.hex) ||
                                 (shooter.IsTwoHex() && cm.AreNeighbours(second, shooter.GetSecondHex()))))
        fit = 2;
    }
    const int x = cm.hexes[n].x;
    bool take = hex < 0 || turns < bestTurns;
    if (!take && turns == bestTurns) {
      if (fit != bestFit)
        take = fit > bestFit;
      else
        take = shooter.facing == 1 ? x >= bestX : x <= bestX;
    }
    if (take) {
      hex = n;
      bestTurns = turns;
      bestFit = fit;
      bestX = x;
    }
  }
  return hex >= 0;
}

// Prefers the shooter reached in the fewest turns, then the one worth most per open hex. In the
// tactics phase every reachable hex counts as one turn, so worth alone decides.
bool AiGuardShooter(CombatManager& cm, CombatStack& s, const ForceEstimate& force) {
  const bool tactics = cm.tacticsPhase != 0;
  AiReach reach;
  reach.Mark(cm, s, force.side, SEARCH_ALL, tactics, -1);
  int bestHex = -1, bestTurns = 0;
  double bestWorth = 0.0;
  for (const CombatStack& p : cm.stacks[force.side]) {
    if (&p == &s || !p.IsAlive() || !p.CanShoot(nullptr) || p.HasFlag(FLAG_NO_MELEE_PENALTY)) continue;
    int hex = -1, freeCount = 0;
    if (!AiFindGuardHex(cm, s, p, reach, hex, freeCount)) continue;
    const int turns = tactics ? 1 : TurnsFor(reach.cost[hex], s.GetSpeed());
    double worth = p.GetFightValue(force.minAttackBonus, force.minDefenceBonus);
    // Guarding helps less when many sides stay open. A shooter worth 1200 with 4 free hexes scores
    // 300 and loses to one worth 500 with a single gap.
    if (freeCount > 1) worth /= freeCount;
    if (bestHex < 0 || turns < bestTurns || (turns == bestTurns && worth >= bestWorth)) {
      bestHex = hex;
      bestTurns = turns;
      bestWorth = worth;
    }
  }
  if (bestHex < 0) return false;
  // Once a guard hex is found the method reports success either way: a stack already there, or one
  // whose move fails, defends instead.
  if (bestHex == s.hex || !AiMoveToward(cm, s, bestHex, nullptr, false)) cm.currentAction = {ACTION_DEFEND, 0, 0, 0};
  return true;
}

bool AiRetreatToSafety(CombatManager& cm, CombatStack& s, const AiHexMap& map) {
  const int side = s.GetControllingSide();
  if (!(AiDifficulty() > 1 || AiIsHumanSide(cm, side))) return false;
  // Retreat is considered only from a hex with a negative value, and never by a disabled or bound
  // stack.
  const int own = AiMapValueAt(s, map, s.hex);
  if (own >= 0 || AiIsDisabled(s) || s.HasEffect(EFFECT_BOUND)) return false;
  AiReach reach;
  reach.Mark(cm, s, side, -1, false, -1);
  const int speed = s.GetSpeed();
  int bestHex = -1, bestValue = own, bestCost = 0;
  for (int h = 0; h < NUM_COMBAT_HEXES; ++h) {
    // Only hexes reachable within this turn qualify, so the stack does not end its move halfway in
    // a worse place.
    if (!reach.Reaches(h) || reach.cost[h] > speed) continue;
    const int value = AiMapValueAt(s, map, h);
    if (value < own) continue;
    // The highest value wins, then the shorter way. From -40, with two hexes at -10 costing 5 and
    // 3, the one costing 3 is taken.
    if (bestHex < 0 || value > bestValue || (value == bestValue && reach.cost[h] < bestCost)) {
      bestHex = h;
      bestValue = value;
      bestCost = reach.cost[h];
    }
  }
  // Staying put returns false without setting an action, unlike AiGuardShooter, so the caller
  // still has to choose one.
  if (bestHex < 0 || bestHex == s.hex) return false;
  return AiMoveToward(cm, s, bestHex, &map, false);
}

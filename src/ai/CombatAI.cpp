// The combat AI's analysis: the force estimate and its strike and exchange estimates, the
// predicted acting order, the preferred targets, the planned damage and the threat tables.
#include "ai/CombatAI.h"

#include <algorithm>
#include <cmath>

#include "combat/BattlefieldPaths.h"
#include "combat/CombatActionMsg.h"
#include "combat/CombatManager.h"
#include "world/Game.h"

namespace {

constexpr int FLAG_NO_REFLECTION = 0x4000;
constexpr int CATAPULT = 118;
constexpr int BALLISTA = 119;
// The sort keys form separate bands as long as speeds stay below 500: speed for stacks still to
// act, -speed for waiting ones, speed - 1000 after acting, then long disabled stacks and
// non-combatants last.
constexpr int NO_TURN_KEY = -100000;
constexpr int DISABLED_KEY = -10000;
constexpr int ACTED_KEY = 1000;
constexpr int SEARCH_ALL = 127;

// Blinded, or petrified for more than this round.
bool LongDisabled(const CombatStack& s) {
  return s.HasEffect(EFFECT_BLIND) || (s.HasEffect(EFFECT_STONE) && s.effectRounds[EFFECT_STONE] > 1);
}

}  // namespace

bool AiIsDisabled(const CombatStack& s) {
  return s.HasEffect(EFFECT_BLIND) || s.HasEffect(EFFECT_STONE) || s.HasEffect(EFFECT_PARALYSIS);
}

bool AiIsNonCombatant(const CombatStack& s) { return s.creatureId == 120 || s.creatureId == 121; }

// Without a game the lowest difficulty applies; other values are clamped to 0-4.
int AiDifficulty() { return game ? std::clamp<int>(game->setup.difficulty, 0, 4) : 0; }

bool AiIsHumanSide(const CombatManager& cm, int side) { return cm.sideIsHuman[side & 1] != 0; }

// At difficulty 0 only a human side is careful. This switches on the outmatched flag, the discount
// by turns in ThreatValue and the planned retaliation in PlanMeleeExchange.
bool AiCareful(const CombatManager& cm, int side) { return AiDifficulty() > 0 || AiIsHumanSide(cm, side); }

// The strike is sized from the given hit points rather than the stack's present count, so a
// simulated stack that has already lost hit points hits with what is left of it.
int EstimateDamageForHitPoints(const CombatStack& s, int hitPoints, const CombatStack* target, bool ranged,
                               int hexesMoved) {
  if (!target || hitPoints <= 0) return 0;
  return s.EstimateDamage(target, ranged, AiCreaturesFor(s, hitPoints), true, hexesMoved);
}

// --- The force estimate ---------------------------------------------------------------------

int ExpectedRounds(int ownActive, int enemyActive) {
  // Index i stands for i + 1 rounds, and anything closer than 1.13 gives 7. For example 300
  // against 200 is a ratio of 1.5, which first matches at index 2: three rounds.
  static constexpr double RATIOS[] = {2.6, 1.9, 1.5, 1.31, 1.2, 1.13};
  const int big = std::max(ownActive, enemyActive);
  const int small = std::min(ownActive, enemyActive);
  // A lead of five to one or more counts as one round. This also catches a smaller side of 0, so
  // the division below never sees it.
  if (big <= 0 || 5LL * small <= big) return 1;
  const double ratio = static_cast<double>(big) / small;
  for (int i = 0; i < 6; ++i)
    if (ratio >= RATIOS[i]) return i + 1;
  return 7;
}

// The lowest attack and defence bonuses are gathered over the living stacks of both sides first,
// because the fight values below are measured against them. Totals include disabled stacks and
// non-combatants, active values leave them out.
ForceEstimate::ForceEstimate(const CombatManager& manager, int forSide) : cm(&manager) {
  side = forSide & 1;
  enemySide = 1 - side;
  bool first = true;
  for (const auto& sideStacks : manager.stacks) {
    for (const CombatStack& s : sideStacks) {
      if (!s.IsAlive()) continue;
      const int attack = s.GetAttackBonus(nullptr, s.CanShoot(nullptr));
      const int defence = s.GetDefenceBonus();
      minAttackBonus = first ? attack : std::min(minAttackBonus, attack);
      minDefenceBonus = first ? defence : std::min(minDefenceBonus, defence);
      first = false;
    }
  }
  ownTotal = GetSideFightValue(manager, side, minAttackBonus, minDefenceBonus, true);
  enemyTotal = GetSideFightValue(manager, enemySide, minAttackBonus, minDefenceBonus, true);
  ownActive = GetSideFightValue(manager, side, minAttackBonus, minDefenceBonus, false);
  enemyActive = GetSideFightValue(manager, enemySide, minAttackBonus, minDefenceBonus, false);
  // Strictly less than half: 400 against 900 is outmatched, 450 against 900 is not.
  outmatched = 2LL * ownTotal < enemyTotal && AiCareful(manager, side);
  expectedRounds = ExpectedRounds(ownActive, enemyActive);
}

int ForceEstimate::HitPoints(const CombatStack& s) const { return s.GetTotalHitPoints(countPending); }

int ForceEstimate::LossValue(const CombatStack& s, bool ranged, int damage, bool outmatchedFlag) const {
  if (damage <= 0) return 0;
  return s.GetFightValueOfDamage(minAttackBonus, minDefenceBonus, ranged, damage, outmatchedFlag);
}

// Plays one attack on the hit points passed by reference: strike, retaliation, then a second
// strike. Each step uses what the previous one left, so a weakened defender answers more weakly,
// and the sequence ends as soon as either side reaches 0.
void ForceEstimate::SimulateStrike(const CombatStack& a, int& hpA, const CombatStack& d, int& hpD, bool shootIfAble,
                                   int hexesMoved) const {
  const bool ranged = shootIfAble && a.CanShoot(nullptr);
  auto strike = [&](const CombatStack& from, int& hpFrom, const CombatStack& to, int& hpTo, bool shot, int moved) {
    const int damage = std::min(EstimateDamageForHitPoints(from, hpFrom, &to, shot, moved), hpTo);
    // Reflection is worked out from the target's hit points before this hit, so it must come
    // before hpTo is reduced.
    if (!shot && cm) hpFrom = std::max(0, hpFrom - cm->GetReflectedDamage(damage, &from, &to, hpTo));
    hpTo = std::max(0, hpTo - damage);
  };
  if (hpA <= 0 || hpD <= 0) return;
  strike(a, hpA, d, hpD, ranged, hexesMoved);
  // A shot ends here: it draws no retaliation, and the second strike below applies to melee alone.
  if (hpA == 0 || hpD == 0 || ranged) return;
  // At difficulty 0 the retaliation is left out when the estimating side is not human, which makes
  // melee attacks look cheaper to it.
  if (!a.HasFlag(STACK_NO_RETALIATION) && !d.HasEffect(EFFECT_STONE) && d.retaliations > 0 &&
      (AiDifficulty() > 0 || (cm && AiIsHumanSide(*cm, side)))) {
    strike(d, hpD, a, hpA, false, 0);
    if (hpA == 0 || hpD == 0) return;
  }
  if (a.HasFlag(STACK_STRIKES_TWICE)) strike(a, hpA, d, hpD, false, hexesMoved);
}

// Returns what the defender loses minus what the attacker loses, in fight value. With countPending
// the planned damage comes off both first, and a stack the plan already kills makes the exchange
// worth 0.
int ForceEstimate::ExchangeValue(const CombatStack& a, int hpA, const CombatStack& d, int hpD, bool shootIfAble,
                                 int hexesMoved) const {
  if (countPending) {
    hpA -= a.pendingDamage;
    hpD -= d.pendingDamage;
    if (hpA <= 0 || hpD <= 0) return 0;
  }
  const bool ranged = shootIfAble && a.CanShoot(nullptr);
  int a1 = hpA, d1 = hpD;
  SimulateStrike(a, a1, d, d1, shootIfAble, hexesMoved);
  return LossValue(d, ranged, hpD - d1, outmatched) - LossValue(a, ranged, hpA - a1, false);
}

// Passes hit points without planned damage, because ExchangeValue subtracts pendingDamage itself
// when it is counted.
int ForceEstimate::ExchangeValueFull(const CombatStack& a, const CombatStack& d, bool shootIfAble,
                                     int hexesMoved) const {
  return ExchangeValue(a, a.GetTotalHitPoints(false), d, d.GetTotalHitPoints(false), shootIfAble, hexesMoved);
}

// Scales the value of attacking d by how soon d can act on its own target, so AiFindStackTargets
// must have set aiBestTarget before. A value of 600 becomes 60 for a disabled d, 200 for one three
// turns away, and 120 for one farther than five turns or without a target.
int ForceEstimate::ThreatValue(const CombatStack& a, const CombatStack& d) const {
  const int value = ExchangeValueFull(a, d, true, 0);
  if (!cm || !AiCareful(*cm, side)) return value;
  if (AiIsDisabled(d)) return value / 10;
  if (d.IsAlive() && !AiIsNonCombatant(d) && d.aiBestTarget) {
    // A stack of speed 0 counts as one turn away: nothing divides by its speed.
    const int turns = d.GetTurnsToReach(d.GetSpeed());
    if (turns <= 5) return value / std::max(1, turns);
  }
  return value / 5;
}

// Unlike ExchangeValue, d gets a full attack of its own after a's if it survives, and the
// outmatched flag applies to both losses. d shoots only if a could shoot as well; otherwise it
// answers in melee.
int ForceEstimate::MutualExchangeValue(const CombatStack& a, const CombatStack& d, int hexesMoved) const {
  const bool ranged = a.CanShoot(nullptr);
  const int hpA = HitPoints(a), hpD = HitPoints(d);
  int a1 = hpA, d1 = hpD;
  SimulateStrike(a, a1, d, d1, ranged, hexesMoved);
  if (d1 > 0) SimulateStrike(d, d1, a, a1, ranged, 0);
  return LossValue(d, ranged, hpD - d1, outmatched) - LossValue(a, ranged, hpA - a1, outmatched);
}

int GetSideFightValue(const CombatManager& cm, int side, int minAttackBonus, int minDefenceBonus,
                      bool includeDisabled) {
  // Summed in 64 bits and capped on return, so a huge army saturates instead of turning negative.
  int64_t total = 0;
  for (const CombatStack& s : cm.stacks[side & 1]) {
    if (!s.IsAlive()) continue;
    if (!includeDisabled && (AiIsDisabled(s) || AiIsNonCombatant(s))) continue;
    total += s.GetFightValue(minAttackBonus, minDefenceBonus);
  }
  return static_cast<int>(std::min<int64_t>(total, INT32_MAX));
}

// --- Reach ------------------------------------------------------------------------------------

namespace {

// The reaches kept while a decision scope lives (see AiDecisionScope).
struct KeptReach {
  // All members but reach form the lookup key. The stack is known by its address and its hex is
  // not part of the key, so a kept reach holds only while no stack moves within the scope.
  const CombatStack* stack;
  int side, maxCost, speed;
  bool ignoreLimits;
  AiReach reach;
};
// Shared by all open scopes: depth counts them, and kept is emptied when the outermost one opens
// and again when it closes.
struct ReachMemo {
  int depth = 0;
  std::vector<KeptReach> kept;
};
ReachMemo reachMemo;

// Only stacks inside the manager's own arrays are memoized. The address is the key, and a
// temporary copy's address could later belong to a different stack.
bool IsBattleStack(const CombatManager& cm, const CombatStack& s) {
  for (const auto& side : cm.stacks)
    if (&s >= side.data() && &s < side.data() + side.size()) return true;
  return false;
}

}  // namespace

AiDecisionScope::AiDecisionScope() {
  if (reachMemo.depth++ == 0) reachMemo.kept.clear();
}

AiDecisionScope::~AiDecisionScope() {
  if (--reachMemo.depth == 0) reachMemo.kept.clear();
}

// Inside a decision scope an equal earlier search is copied instead of run again. Outside one, or
// for a stack that is not in the battle arrays, it searches every time and keeps nothing.
void AiReach::Mark(CombatManager& cm, const CombatStack& s, int side, int maxCost, bool ignoreLimits, int speed) {
  const bool keep = reachMemo.depth > 0 && IsBattleStack(cm, s);
  if (keep) {
    for (const KeptReach& k : reachMemo.kept)
      if (k.stack == &s && k.side == side && k.maxCost == maxCost && k.speed == speed &&
          k.ignoreLimits == ignoreLimits) {
        *this = k.reach;
        return;
      }
  }
  Search(cm, s, side, maxCost, ignoreLimits, speed);
  if (!keep) return;
  FillBesideCosts(s);  // kept with the reach: every caller measures attack distances of `s` on it
  reachMemo.kept.push_back({&s, side, maxCost, speed, ignoreLimits, *this});
}

void AiReach::Search(CombatManager& cm, const CombatStack& s, int side, int maxCost, bool ignoreLimits, int speed) {
  // Drops the beside costs of the previous search; AttackDistance would otherwise reuse them for
  // the same stack with outdated distances.
  besideFor = nullptr;
  cost.fill(-1);
  BattlefieldPaths& paths = BattlePaths();
  paths.SearchCombat(s, side, -1, ignoreLimits, maxCost, speed);
  (void)cm;
  for (int h = 0; h < NUM_COMBAT_HEXES; ++h) {
    stops[h] = paths.IsStopMarked(h) ? 1 : 0;
    if (!paths.IsVisited(h)) continue;
    // A hex the search passed through but where the stack cannot stand keeps -1, so no attack is
    // measured from it.
    if (h != s.hex && !s.CanStandAt(h, false, nullptr)) continue;
    cost[h] = static_cast<int16_t>(paths.NodeCost(h));
  }
  if (IsFieldHex(s.hex)) cost[s.hex] = 0;
}

// No path is searched: each hex the stack can stand on costs 1, its own included, which differs
// from Search, where the own hex costs 0.
void AiReach::MarkTeleport(const CombatStack& s) {
  besideFor = nullptr;
  cost.fill(-1);
  stops.fill(0);
  for (int h = 0; h < NUM_COMBAT_HEXES; ++h)
    if (h == s.hex || s.CanStandAt(h, false, nullptr)) cost[h] = 1;
}

// Inverts the reach: each standing hex hands its cost to the hexes it touches, and the lowest
// wins. If hexes reached at 2 and 4 both touch hex h, besideCost[h] is 2. AttackDistance then
// needs only two lookups per target.
void AiReach::FillBesideCosts(const CombatStack& s) const {
  besideCost.fill(-1);
  const int directions = s.IsTwoHex() ? 8 : HEX_DIRECTIONS;
  for (int h = 0; h < NUM_COMBAT_HEXES; ++h) {
    if (cost[h] < 0) continue;
    for (int d = 0; d < directions; ++d) {
      const int touched = s.GetAdjacentHex(h, d);
      if (IsFieldHex(touched) && (besideCost[touched] < 0 || cost[h] < besideCost[touched]))
        besideCost[touched] = cost[h];
    }
  }
  // Facing and width are remembered with the stack, so that AttackDistance refills the table when
  // either has changed since.
  besideFor = &s;
  besideFacing = s.facing;
  besideTwoHex = s.IsTwoHex();
}

// The stack standing on a reached hex is next to the target when a hex it touches from there
// (CombatStack::DirectionToStack) is one of the target's: the cheapest such hex is the cheaper
// of the two target hexes' beside costs.
int AiReach::AttackDistance(const CombatStack& s, const CombatStack& target) const {
  if (besideFor != &s || besideFacing != s.facing || besideTwoHex != s.IsTwoHex()) FillBesideCosts(s);
  int best = -1;
  for (const int hex : {target.hex, target.GetSecondHex()}) {
    if (!IsFieldHex(hex) || besideCost[hex] < 0) continue;
    if (best < 0 || besideCost[hex] < best) best = besideCost[hex];
  }
  return best;
}

// --- Turn order, targets and planned damage ---------------------------------------------------

void AiPredictTurnOrder(CombatManager& cm, std::vector<CombatStack*>* out) {
  // Gives each living stack a key, sorts by falling key and lets the sides alternate among equal
  // keys. The result goes into aiTurnKey; dead stacks keep their old value.
  struct Entry {
    CombatStack* s;
    int key;
  };
  std::vector<Entry> list;
  for (auto& sideStacks : cm.stacks) {
    for (CombatStack& s : sideStacks) {
      if (!s.IsAlive()) continue;
      const int speed = s.GetSpeed();
      int key;
      if (AiIsNonCombatant(s))
        key = NO_TURN_KEY;
      else if (LongDisabled(s))
        key = DISABLED_KEY;
      else if (s.HasFlag(STACK_HAS_ACTED) || AiIsDisabled(s))
        key = speed - ACTED_KEY;
      else if (s.HasFlag(STACK_WAITING) || cm.waitingPass)
        key = -speed;
      else
        key = speed;
      list.push_back({&s, key});
    }
  }
  std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
    if (a.key != b.key) return a.key > b.key;
    if (a.s->slot != b.s->slot) return a.s->slot < b.s->slot;
    return a.s->side < b.s->side;
  });
  const CombatStack* acting = cm.GetStack(cm.actingStackSide, cm.actingStackSlot);
  int expected = acting ? acting->GetControllingSide() : cm.actingSide & 1;
  // Only stacks with equal keys are swapped, so speed order is never broken. With A expected
  // first, four equal stacks A A B B become A B A B: at the second place B is expected and is
  // pulled forward from the third.
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].s->GetControllingSide() != expected) {
      for (size_t j = i + 1; j < list.size() && list[j].key == list[i].key; ++j) {
        if (list[j].s->GetControllingSide() == expected) {
          std::swap(list[i], list[j]);
          break;
        }
      }
    }
    expected = 1 - list[i].s->GetControllingSide();
  }
  const int n = static_cast<int>(list.size());
  for (int i = 0; i < n; ++i) {
    // Counts down from n to 1, so a larger aiTurnKey means acting earlier.
    list[i].s->aiTurnKey = n - i;
    if (out) out->push_back(list[i].s);
  }
}

// Offers each eligible stack of the side the enemies it can attack, with value and distance,
// through NoteReachableTarget. The old results are cleared before any stack is skipped, so a stack
// that is passed over has no target left from an earlier call. With onlyLaterActors,
// AiPredictTurnOrder must have run first.
void AiFindStackTargets(CombatManager& cm, int side, const CombatStack* excluded, bool onlyLaterActors,
                        const ForceEstimate& force) {
  side &= 1;
  AiReach reach;
  for (CombatStack& p : cm.stacks[side]) {
    p.aiBestTarget = nullptr;
    p.aiBestValue = 0.0;
    p.aiBestDistance = 0;
    p.aiReachableMask = 0;
    if (!p.IsAlive()) continue;
    if (p.IsWarMachine() && p.creatureId != BALLISTA) continue;
    if (force.countPending && force.HitPoints(p) <= 0) continue;
    if (LongDisabled(p) || p.HasEffect(EFFECT_BERSERK) || p.HasEffect(EFFECT_CONTROL) || &p == excluded) continue;
    const bool canShoot = p.CanShoot(nullptr);
    if (canShoot && onlyLaterActors) continue;
    const int speed = p.GetSpeed();
    // With onlyLaterActors only this turn's movement counts; otherwise the search goes far enough
    // to give distances several turns away.
    if (!canShoot) reach.Mark(cm, p, side, onlyLaterActors ? speed : SEARCH_ALL, cm.tacticsPhase != 0, -1);
    for (CombatStack& q : cm.stacks[1 - side]) {
      if (!q.IsAlive()) continue;
      if (onlyLaterActors && q.aiTurnKey >= p.aiTurnKey) continue;
      if (force.countPending && force.HitPoints(q) <= 0) continue;
      int distance = 1;
      if (!canShoot) {
        distance = reach.AttackDistance(p, q);
        if (distance < 0) continue;
        // A stack of speed 0 can only attack what it touches from where it stands.
        if (speed == 0 && distance > 0) continue;
      }
      // Movement is credited only when the attack is possible this turn: at speed 7 a distance of
      // 5 is passed on, a distance of 9 becomes 0.
      const int value = force.ExchangeValueFull(p, q, canShoot, distance <= speed ? distance : 0);
      p.NoteReachableTarget(&q, value, distance);
    }
  }
}

namespace {

// One planned strike of p on t (standing at targetHex) from hex `from`.
void PlanStrike(CombatManager& cm, CombatStack& p, CombatStack& t, int from, int targetHex, int hexesMoved) {
  // Taken once for the whole strike, so damage reflected by the first victim does not weaken the
  // hits on the others.
  const int hp = p.GetTotalHitPoints(true);
  if (hp <= 0) return;
  auto hit = [&](CombatStack& x, int moved) {
    const int damage = EstimateDamageForHitPoints(p, hp, &x, false, moved);
    x.SetPendingDamage(x.pendingDamage + damage);
    const int reflected = cm.GetReflectedDamage(damage, &p, &x, x.GetTotalHitPoints(false));
    if (reflected > 0) p.SetPendingDamage(p.pendingDamage + reflected);
  };
  if (p.HasFlag(STACK_STRIKES_AROUND)) {
    const uint32_t mask = p.GetAttackedHexMask(from, &t, targetHex);
    // A stack covering two hexes can be found in several directions; seen makes sure it is hit
    // once.
    std::array<bool, AI_STACK_SLOTS * 2> seen{};
    for (int d = 7; d >= 0; --d) {
      if (!(mask & (1u << d))) continue;
      CombatStack* x = cm.GetStackOnHex(p.GetAdjacentHex(from, d));
      if (!x || !x->IsAlive() || !p.IsEnemyOf(x)) continue;
      const size_t key = static_cast<size_t>(x->side * AI_STACK_SLOTS + x->slot);
      if (key >= seen.size() || seen[key]) continue;
      seen[key] = true;
      hit(*x, 0);
    }
  } else {
    hit(t, hexesMoved);
  }
  if (p.HasFlag(STACK_BREATH)) {
    const int d = p.DirectionToStack(from, &t, targetHex);
    if (d >= 0 && d < HEX_DIRECTIONS) {
      const int first = p.GetAdjacentHex(from, d);
      CombatStack* behind = IsFieldHex(first) ? cm.GetStackOnHex(cm.neighbours[first][d]) : nullptr;
      if (behind && behind != &t && behind->IsAlive()) {
        // The stack behind the target takes damage whichever side it is on, and here the striker
        // counts at its hit points without planned damage.
        const int damage = EstimateDamageForHitPoints(p, p.GetTotalHitPoints(false), behind, false, 0);
        behind->SetPendingDamage(behind->pendingDamage + damage);
      }
    }
  }
}

// Adds the strike, retaliation and second strike to pendingDamage in the order they would happen.
// The movement is the straight hex distance, not the path cost. The second strike is dropped when
// the plan already kills the defender.
void PlanMeleeExchange(CombatManager& cm, CombatStack& a, CombatStack& d, int from, int side) {
  const int moved = from == a.hex ? 0 : GetHexDistance(a.hex, from);
  PlanStrike(cm, a, d, from, d.hex, moved);
  if (!a.HasFlag(STACK_NO_RETALIATION) && !d.HasEffect(EFFECT_STONE) && d.retaliations > 0 && AiCareful(cm, side))
    PlanStrike(cm, d, a, d.hex, from, 0);
  if (a.HasFlag(STACK_STRIKES_TWICE) && d.pendingDamage < d.GetTotalHitPoints(false))
    PlanStrike(cm, a, d, from, d.hex, moved);
}

bool PassedOverInPlan(const CombatStack& s) {
  return !s.IsAlive() || AiIsDisabled(s) || s.creatureId == CATAPULT || AiIsNonCombatant(s) ||
         s.HasEffect(EFFECT_BERSERK) || s.GetTotalHitPoints(true) <= 0;
}

}  // namespace

// Plans the unbroken run of the side's stacks at the front of the predicted order and stops at the
// first enemy able to act. With bothSides the second pass goes on from there with the enemy's run:
// for A A B B A it plans two of A, then two of B, and never the last A. Later stacks choose with
// the earlier damage already pending.
void AiPlanSideDamage(CombatManager& cm, int side, bool bothSides) {
  std::vector<CombatStack*> order;
  AiPredictTurnOrder(cm, &order);
  for (CombatStack* s : order) s->pendingDamage = 0;
  // The choosing functions leave their answer in currentAction, so the real one is put aside here
  // and restored at the end.
  const CombatAction saved = cm.currentAction;
  size_t i = 0;
  int walking = side & 1;
  for (int pass = 0; pass < (bothSides ? 2 : 1); ++pass, walking = 1 - walking) {
    for (; i < order.size(); ++i) {
      CombatStack& s = *order[i];
      // Tested before the side, so that a stack unable to act does not end the run when it belongs
      // to the other side.
      if (PassedOverInPlan(s)) continue;
      if (s.GetControllingSide() != walking) break;
      // Cleared for each stack; if no action is chosen, the previous stack's target must not be
      // struck again.
      cm.currentAction = {};
      if (s.CanShoot(nullptr)) {
        AiShoot(cm, s, true, walking);
        CombatStack* target = cm.currentAction.kind == ACTION_ATTACK ? cm.GetStackOnHex(cm.currentAction.param2) : nullptr;
        if (target) {
          const int damage = EstimateDamageForHitPoints(s, s.GetTotalHitPoints(true), target, true, 0);
          target->SetPendingDamage(target->pendingDamage + damage);
        }
      } else {
        AiMeleeOrMove(cm, s, false, true, walking);
        CombatStack* target =
            cm.currentAction.kind == ACTION_MOVE_AND_ATTACK ? cm.GetStackOnHex(cm.currentAction.param2) : nullptr;
        if (target) {
          const int from = IsFieldHex(cm.currentAction.param1) ? cm.currentAction.param1 : s.hex;
          PlanMeleeExchange(cm, s, *target, from, walking);
        }
      }
    }
  }
  cm.currentAction = saved;
}

// --- The analysis object ------------------------------------------------------------------------

void ThreatEntry::Add(const CombatStack* s, int damage) {
  ++attackerCount;
  totalDamage += damage;
  // Strictly greater, so among equal damages the first attacker added stays the named one.
  if (damage > worstDamage) {
    worstDamage = damage;
    attacker = s;
  }
}

// The steps build on each other through fields on the shared stacks: turn order feeds the damage
// plan, the plan decides enemyDefeated, and the targets must be known before the threat tables
// read them. The mirror comes last because its own tables read the same stack fields.
CombatAI::CombatAI(CombatManager& manager, int forSide) : cm(manager) {
  side = forSide & 1;
  enemySide = 1 - side;
  force = ForceEstimate(cm, side);
  ownHero = cm.heroes[side];
  enemyHero = cm.heroes[enemySide];
  AiPredictTurnOrder(cm, nullptr);
  AiPlanSideDamage(cm, side, false);
  enemyDefeated = true;
  for (const CombatStack& s : cm.stacks[enemySide])
    if (s.IsAlive() && s.GetTotalHitPoints(true) > 0) enemyDefeated = false;
  AiFindStackTargets(cm, 0, nullptr, false, force);
  AiFindStackTargets(cm, 1, nullptr, false, force);
  FillThreatTables();
  mirror = new CombatAI(cm, *this);
  ownsMirror = true;
}

// Sees the same battle from the other side without planning again. It points back at its owner but
// does not own it, which keeps the destructor from deleting in a circle.
CombatAI::CombatAI(CombatManager& manager, CombatAI& owner) : cm(manager) {
  side = owner.enemySide;
  enemySide = owner.side;
  force = ForceEstimate(cm, side);
  ownHero = owner.enemyHero;
  enemyHero = owner.ownHero;
  mirror = &owner;
  ownsMirror = false;
  enemyDefeated = true;
  for (const CombatStack& s : cm.stacks[enemySide])
    if (s.IsAlive() && s.GetTotalHitPoints(true) > 0) enemyDefeated = false;
  FillThreatTables();
}

CombatAI::~CombatAI() {
  if (ownsMirror) delete mirror;
}

// Fills the tables in two passes. First, a melee stack that can reach its best target gets the
// damage that target would do to it; then the enemies' shots and melee attacks are added. The
// seeded target is remembered so that it is not entered twice in the melee table.
void CombatAI::FillThreatTables() {
  meleeThreats.fill({});
  rangedThreats.fill({});
  threats.fill({});
  threateningEnemies = meleeThreateningEnemies = 0;
  std::array<const CombatStack*, AI_STACK_SLOTS> seeded{};
  auto skipped = [](const CombatStack& s) {
    return !s.IsAlive() || AiIsDisabled(s) || AiIsNonCombatant(s) || s.HasEffect(EFFECT_CONTROL);
  };
  for (const CombatStack& r : cm.stacks[side]) {
    if (skipped(r) || r.slot < 0 || r.slot >= AI_STACK_SLOTS) continue;
    const CombatStack* t = r.aiBestTarget;
    if (!t || r.CanShoot(nullptr) || t->slot < 0 || t->slot >= AI_STACK_SLOTS) continue;
    if (!(r.aiReachableMask & (1u << t->slot))) continue;
    const int d = t->EstimateDamage(&r, false, t->count, false, 0);
    meleeThreats[r.slot] = {t, d, 1, d};
    seeded[r.slot] = t;
  }
  // Disabled stacks are included here, unlike in the seeding pass: they cannot strike, but they
  // can be struck.
  for (const CombatStack& r : cm.stacks[side]) {
    if (!r.IsAlive() || r.slot < 0 || r.slot >= AI_STACK_SLOTS) continue;
    const int i = r.slot;
    for (const CombatStack& s : cm.stacks[enemySide]) {
      if (skipped(s) || s.GetTotalHitPoints(true) <= 0 || s.slot < 0 || s.slot >= AI_STACK_SLOTS) continue;
      if (s.CanShoot(nullptr)) {
        rangedThreats[i].Add(&s, s.EstimateDamage(&r, true, s.count, false, 0));
      } else if (seeded[i] != &s && (s.aiReachableMask & (1u << i))) {
        meleeThreats[i].Add(&s, s.EstimateDamage(&r, false, s.count, false, 0));
        meleeThreateningEnemies |= 1u << s.slot;
      } else {
        // No threat bit is set for this pair, either because the enemy cannot reach the stack or
        // because it was seeded above.
        continue;
      }
      threateningEnemies |= 1u << s.slot;
    }
    // The table with the single worst hit wins, not the larger total; on a tie the melee entry is
    // used.
    threats[i] = rangedThreats[i].worstDamage > meleeThreats[i].worstDamage ? rangedThreats[i] : meleeThreats[i];
  }
}

// --- The seam ---------------------------------------------------------------------------------

CombatAIController combatAIController;

// The action argument is not used. The call works on the global combatManager and does nothing
// when there is none.
void CombatAIController::PlanMoveToAttack(CombatStack& stack, CombatStack& target, CombatAction&) {
  if (combatManager) AiMoveToAttack(*combatManager, stack, target);
}

// The scope lets the reach searches of one decision share their results. The return value is true
// whatever was chosen.
bool CombatAIController::ChooseStackAction(CombatManager& cm) {
  AiDecisionScope scope;
  AiChooseStackAction(cm);
  return true;
}

bool CombatAIController::ShouldRetreat(CombatManager& cm) {
  AiDecisionScope scope;
  return AiShouldRetreat(cm);
}

bool CombatAIController::TryHeroSpell(CombatManager& cm) {
  AiDecisionScope scope;
  return AiTryHeroSpell(cm);
}

int CombatAIController::ChooseTowerTarget(CombatManager& cm, int targetSide, int attack, int damage) {
  AiDecisionScope scope;
  // The leading :: is needed: without it the member function would call itself without end.
  return ::ChooseTowerTarget(cm, targetSide, attack, damage);
}

// Holds a scope open across several calls, so that the scopes inside them nest and keep the
// reaches. A repeated call builds the new scope before releasing the old one, so the kept reaches
// survive it; EndDecision has to come in between once stacks have moved.
void CombatAIController::BeginDecision() { decision = std::make_unique<AiDecisionScope>(); }

void CombatAIController::EndDecision() { decision.reset(); }

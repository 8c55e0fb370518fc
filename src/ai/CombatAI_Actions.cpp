// The combat AI's stack actions: the shot of highest threat value (or a shot at the town's
// walls), the melee attack of best value per turn needed from the safest hex, or a move
// toward a goal, a guard post beside an own shooter, a safer hex, a wait or a defence.
//
// The routines also run in two other modes: planning (pending damage counts and nothing
// moves; the caller reads the action written) and evaluation (where a teleport could put the
// stack, for the spell choice).
#include <algorithm>
#include <optional>

#include "ai/CombatAI.h"
#include "ai/CombatAI_Spells.h"
#include "combat/BattlefieldPaths.h"
#include "combat/CombatActionMsg.h"
#include "combat/CombatManager.h"
#include "engine/core/Random.h"

namespace {

constexpr int BALLISTA = 119;
// The flag a shooter must carry before AiShoot weighs a shot at the walls for it.
constexpr int FLAG_SHOOTS_WALLS = 0x20;
// Cost limit for path searches whose goal may lie several turns away; the speed is applied
// afterwards, when turns are counted or the walk is cut short.
constexpr int SEARCH_ALL = 127;
// Turns charged to a stack of speed 0 for a hex it does not stand on, so a hex it could strike
// from at once always wins.
constexpr int NO_TURNS = 100;
// The four wall sections a shooter may aim at, by hex and wall part.
constexpr int WALL_SECTION_HEXES[4] = {29, 62, 130, 182};
// Runs parallel to WALL_SECTION_HEXES: the same index gives the hex to aim at and the part whose
// hit points are read.
constexpr int WALL_SECTION_PARTS[4] = {6, 8, 10, 12};
constexpr int FULL_WALL = 100;


// These are aimed at a hex rather than a stack: AiAreaShotValue sums up everything on that hex and
// around it, own stacks included.
bool IsAreaShooter(const CombatStack& s) { return s.creatureId == 45 || s.creatureId == 64 || s.creatureId == 65; }

// For these a longer run breaks a tie between equally good attack hexes, where other stacks take
// the shorter one.
bool IsCharger(const CombatStack& s) { return s.creatureId == 10 || s.creatureId == 11; }

void SetAction(CombatManager& cm, int kind, int p1, int p2) { cm.currentAction = {kind, p1, p2, 0}; }

// The action written is one the battle can run: a shot by a stack that can shoot, a strike on
// an enemy next to a hex the stack reaches this turn, a move within its reach, a wall shot in a
// siege, an ability on a stack it may use it on. Anything else becomes a defence.
bool IsLegalAction(CombatManager& cm, CombatStack& s) {
  const CombatAction& a = cm.currentAction;
  const bool tactics = cm.tacticsPhase != 0;
  switch (a.kind) {
    case ACTION_ATTACK: {
      const CombatStack* t = cm.GetStackOnHex(a.param2);
      // The ballista is accepted even when CanShoot refuses, matching the test that sends it to
      // AiShoot in AiChooseStackAction.
      return t && t->IsAlive() && s.IsEnemyOf(t) && (s.CanShoot(t) || s.creatureId == BALLISTA);
    }
    case ACTION_MOVE_AND_ATTACK: {
      const CombatStack* t = cm.GetStackOnHex(a.param2);
      if (!t || !t->IsAlive() || t == &s || tactics) return false;
      // A param1 of -1 stands for the hex the stack is on. A strike from there needs only the
      // adjacency test, so the path search is skipped.
      const int from = a.param1 == -1 ? s.hex : a.param1;
      if (s.DirectionToStack(from, t, t->hex) < 0) return false;
      if (from == s.hex) return true;
      AiReach reach;
      reach.Mark(cm, s, s.GetControllingSide(), -1, false, -1);
      return reach.Reaches(from) && reach.cost[from] <= s.GetSpeed();
    }
    case ACTION_MOVE: {
      if (a.param2 == s.hex) return false;
      AiReach reach;
      reach.Mark(cm, s, s.GetControllingSide(), -1, tactics, -1);
      // The tactics phase puts no speed limit on a move: the search ignores limits and the zone is
      // the only bound. In battle the hex must cost no more than one turn's speed.
      return reach.Reaches(a.param2) && (tactics ? !cm.IsOutsideTacticsZone(s.GetControllingSide(), a.param2)
                                                 : reach.cost[a.param2] <= s.GetSpeed());
    }
    case ACTION_WALL_SHOT:
      return cm.siegeLevel > 0;
    case ACTION_DEFEND:
    case ACTION_WAIT:
    case ACTION_SKIP:
      return true;
    case ACTION_CREATURE_ABILITY:
      return s.CanUseAbilityAt(a.param2);
    default:
      return false;
  }
}

}  // namespace

int AiMapValueAt(const CombatStack& s, const AiHexMap& map, int hex) {
  if (!IsFieldHex(hex)) return 0;
  int value = map[hex];
  if (s.IsTwoHex()) {
    // A stack with facing 0 has its second hex at hex - 1, otherwise at hex + 1. The row
    // comparison keeps a stack at the edge from reading a hex of the neighbouring row.
    const int second = s.facing != 0 ? hex + 1 : hex - 1;
    if (IsFieldHex(second) && second / COMBAT_COLUMNS == hex / COMBAT_COLUMNS) value = std::min(value, map[second]);
  }
  return value;
}

// --- Entry --------------------------------------------------------------------------------------

void AiChooseStackAction(CombatManager& cm) {
  // Written before the stack is looked up, so that the early return for a missing or dead stack
  // still leaves a valid order.
  SetAction(cm, ACTION_DEFEND, 0, 0);
  CombatStack* s = cm.GetStack(cm.actingStackSide, cm.actingStackSlot);
  if (!s || !s->IsAlive()) return;
  cm.ClearTargetHighlight(false);
  s->targetSide = s->targetSlot = -1;
  SetAction(cm, ACTION_DEFEND, 0, 0);
  const int side = cm.actingSide & 1;
  if (s->CanShoot(nullptr) || s->creatureId == BALLISTA) {
    if (cm.tacticsPhase)
      AiPlaceShooter(cm, *s);
    else
      AiShoot(cm, *s, false, side);
  } else {
    AiMeleeOrMove(cm, *s, false, false, side);
  }
  // The routines above may leave an order the battle cannot run, so the result is checked once
  // here, whichever path wrote it.
  if (!IsLegalAction(cm, *s)) SetAction(cm, cm.tacticsPhase ? ACTION_WAIT : ACTION_DEFEND, 0, 0);
}

// --- Shooting -----------------------------------------------------------------------------------

void AiShoot(CombatManager& cm, CombatStack& s, bool countPending, int side) {
  side &= 1;
  ForceEstimate force(cm, side);
  // With pending damage counted, HitPoints leaves out what earlier planned strikes will already
  // take, so a target that is as good as dead is passed over.
  force.countPending = countPending;
  AiFindStackTargets(cm, 1 - side, nullptr, false, force);
  int best = 0;
  int hex = AiChooseShotTarget(cm, s, force, best);
  // Planning calls never aim at the walls, since the caller wants to read a strike on a stack. The
  // wall shot is tried after the target choice because it is weighed against that shot's worth.
  if (!countPending && s.HasFlag(FLAG_SHOOTS_WALLS) && AiTryWallShot(cm, best, side, force)) return;
  // A best worth of 0 under the outmatched valuation says little about which target is better, so
  // the choice is made again with the flag off. Both hex and best are replaced by the second
  // result.
  if (hex >= 0 && force.outmatched && best == 0) {
    force.outmatched = false;
    hex = AiChooseShotTarget(cm, s, force, best);
  }
  if (hex < 0) {
    SetAction(cm, ACTION_DEFEND, 0, 0);
    return;
  }
  SetAction(cm, ACTION_ATTACK, -1, hex);
}

// Returns the hex to shoot at, or -1 without a target, and leaves its worth in best. A target that
// can act beats a disabled one whatever the worth: an active stack worth 50 is taken over a
// blinded one worth 900. Between two of the same kind the higher worth wins, and equal worth goes
// to the later slot.
int AiChooseShotTarget(CombatManager& cm, CombatStack& s, const ForceEstimate& force, int& best) {
  const bool area = IsAreaShooter(s);
  int bestHex = -1;
  bool bestDisabled = false;
  for (const CombatStack& t : cm.stacks[force.enemySide]) {
    if (!t.IsAlive() || (force.countPending && force.HitPoints(t) <= 0)) continue;
    int value, hex = t.hex;
    if (area) {
      value = AiAreaShotValue(cm, s, t.hex, force.side, force);
      // A two-hex target can be aimed at by either hex, and each covers different neighbours, so
      // both are valued. The second is taken only when it is strictly better.
      if (t.IsTwoHex()) {
        const int second = AiAreaShotValue(cm, s, t.GetSecondHex(), force.side, force);
        if (second > value) {
          value = second;
          hex = t.GetSecondHex();
        }
      }
      // A negative sum means the shot would cost the own side more than it gains; such a hex is
      // not a candidate even if nothing else is left.
      if (value < 0) continue;
    } else {
      value = force.ThreatValue(s, t);
    }
    const bool disabled = AiIsDisabled(t);
    bool take = bestHex < 0;
    if (!take) {
      if (disabled && !bestDisabled)
        take = false;
      else if (!disabled && bestDisabled)
        take = true;
      else
        take = value >= best;
    }
    if (take) {
      bestHex = hex;
      best = value;
      bestDisabled = disabled;
    }
  }
  return bestHex;
}

int AiAreaShotValue(CombatManager& cm, const CombatStack& s, int hex, int side, const ForceEstimate& force) {
  if (!IsFieldHex(hex)) return 0;
  std::vector<const CombatStack*> hit;
  auto collect = [&](int h) {
    const CombatStack* x = cm.GetStackOnHex(h);
    // A two-hex stack may cover two of the hexes examined; it must enter the sum once.
    if (x && x->IsAlive() && std::find(hit.begin(), hit.end(), x) == hit.end()) hit.push_back(x);
  };
  collect(hex);
  for (int d = 0; d < HEX_DIRECTIONS; ++d) collect(cm.neighbours[hex][d]);
  int value = 0;
  for (const CombatStack* x : hit) {
    // An undead shooter's shot passes over undead stacks that merely stand beside the aimed hex.
    // An undead stack standing on the aimed hex itself is still counted.
    if (s.HasFlag(STACK_UNDEAD) && x->HasFlag(STACK_UNDEAD) && x->hex != hex && x->GetSecondHex() != hex) continue;
    if (x->GetControllingSide() == side)
      value -= force.ExchangeValueFull(s, *x, true, 0);
    else
      value += force.ThreatValue(s, *x);
  }
  return value;
}

bool AiTryWallShot(CombatManager& cm, int best, int side, const ForceEstimate& force) {
  // Only side 0, the attacker in a siege, has a reason to open the walls.
  if ((side & 1) == 1 || cm.siegeLevel == 0) return false;
  bool standing = false;
  for (int part : WALL_SECTION_PARTS) standing = standing || cm.wallHitPoints[part] > 0;
  if (!standing) return false;
  // Here the shooter's own side picks targets, since the stacks left without one afterwards
  // measure how much of the army the walls hold up.
  AiFindStackTargets(cm, side, nullptr, false, force);
  int64_t stuck = 0;
  for (const CombatStack& p : cm.stacks[side & 1])
    if (p.IsAlive() && !p.aiBestTarget) stuck += p.GetFightValue(force.minAttackBonus, force.minDefenceBonus);
  // Without an army on either side there is nothing to weigh, and no shot at the walls.
  if (force.enemyTotal <= 0 || force.ownTotal <= 0) return false;
  // Compares three times the shot's share of the enemy army with the share of the own army that
  // has no target. A shot worth 100 against an enemy total of 1000 gives 0.3: with 200 of 800
  // stuck (0.25) the shooter keeps its target, with 400 of 800 (0.5) it turns to the wall. Both
  // totals are above 0 by the test before, so neither division fails.
  if (3.0 * best / force.enemyTotal >= static_cast<double>(stuck) / force.ownTotal) return false;
  // Finds the weakest standing section and how many share that value. With hit points 0, 50, 100
  // and 50 the fewest is 50 and the count 2, so a draw of 2 picks the last section.
  int fewest = FULL_WALL + 1, count = 0;
  for (int part : WALL_SECTION_PARTS) {
    const int hp = cm.wallHitPoints[part];
    if (hp < 1 || hp > FULL_WALL) continue;
    if (hp < fewest) {
      fewest = hp;
      count = 1;
    } else if (hp == fewest) {
      ++count;
    }
  }
  if (count == 0) return false;
  // Drawn only once a wall shot is certain. The generator is shared between both machines, so
  // adding, dropping or moving a draw changes every later decision.
  int pick = RandomInRange(1, count);
  for (int i = 0; i < 4; ++i) {
    // The countdown runs only for sections that match the fewest hit points, because the first
    // half of the condition skips the others before pick is touched.
    if (cm.wallHitPoints[WALL_SECTION_PARTS[i]] != fewest || --pick != 0) continue;
    SetAction(cm, ACTION_WALL_SHOT, -1, WALL_SECTION_HEXES[i]);
    return true;
  }
  return false;
}

// --- Melee or move ------------------------------------------------------------------------------

int AiMeleeOrMove(CombatManager& cm, CombatStack& s, bool evaluationMode, bool countPending, int side) {
  side &= 1;
  ForceEstimate force(cm, side);
  force.countPending = countPending;
  // The turn order must be predicted first: the target search that follows is limited to stacks
  // acting later than this one and relies on those order keys.
  AiPredictTurnOrder(cm, nullptr);
  AiFindStackTargets(cm, side, &s, true, force);
  int value = 0;
  // True means an action has been written. False means the stack should stay where it is, with
  // value holding the worth that an ability must still beat.
  if (AiChooseMeleeAction(cm, s, evaluationMode, value, force)) return value;
  if (!countPending && !cm.tacticsPhase) {
    // A second try at the abilities AiChooseMeleeAction already weighed. The bar can be lower now,
    // since value may have dropped to 0 or to the worth of the hex alone.
    if ((s.creatureId == 13 || s.creatureId == 51) && AiTryRaise(cm, s, value, force)) return value;
    if ((s.creatureId == 37 || s.creatureId == 91) && AiTryCreatureSpell(cm, s, value, force)) return value;
  }
  // Waiting is pointless when the stack has already waited this round, and a computer side below
  // difficulty 2 does not use it.
  const bool defends = cm.waitingPass || (AiDifficulty() < 2 && !AiIsHumanSide(cm, side));
  SetAction(cm, defends ? ACTION_DEFEND : ACTION_WAIT, 0, 0);
  return 0;
}

bool AiChooseMeleeAction(CombatManager& cm, CombatStack& s, bool evaluationMode, int& value,
                         const ForceEstimate& force) {
  const int side = force.side;
  const bool careful = AiCareful(cm, side);
  const bool tactics = cm.tacticsPhase != 0;
  AiHexMap map{};
  // The three passes build on one map, and their order matters: the melee pass fills threatSet,
  // which the crowding pass and later the ranged threat test read. A computer side at difficulty 0
  // sees only the hazard hexes, at 1 also the melee danger, and from 2 on the crowding as well.
  AiMarkHazardHexes(cm, s, map, force);
  uint32_t threatSet = 0;
  if (careful) AiMarkMeleeDanger(cm, s, map, threatSet, force);
  if (AiDifficulty() > 1 || AiIsHumanSide(cm, side)) AiMarkCrowdingDanger(cm, s, map, threatSet, force);

  AiReach reach;
  // In evaluation every hex the stack can stand on counts as reached at cost 1. Otherwise the true
  // paths are searched, and a disabled stack gets a limit of 0 so that no walk is planned for it.
  if (evaluationMode)
    reach.MarkTeleport(s);
  else
    reach.Mark(cm, s, side, AiIsDisabled(s) ? 0 : SEARCH_ALL, tactics, -1);
  const bool hold = AiHoldBehindWalls(cm, force);
  // Measured on first need and kept for the rest of the decision, as several targets and the
  // fallback below may ask for it.
  std::optional<bool> superiority;
  auto rangedSuperiority = [&] {
    if (!superiority) superiority = AiHasRangedSuperiority(cm, force);
    return *superiority;
  };

  const int speed = s.GetSpeed();
  const bool selfActive = !AiIsDisabled(s) && s.IsAlive() && !AiIsNonCombatant(s);
  const CombatStack* best = nullptr;
  bool bestDisabled = false, holdFlag = false;
  int bestTurns = 0, bestHex = -1, bestScore = 0, bestDistance = 0;
  int score = 0, hexScore = 0;
  for (const CombatStack& t : cm.stacks[force.enemySide]) {
    if (!t.IsAlive() || (force.countPending && force.HitPoints(t) <= 0)) continue;
    const int distance = reach.AttackDistance(s, t);
    // A stack that cannot move considers only enemies it already touches, which are those at
    // distance 0.
    if ((speed == 0 || s.HasEffect(EFFECT_BOUND)) && distance != 0) continue;
    // While the side holds behind its walls, an enemy with no hex at or beyond the wall line is
    // left alone, so that nobody is lured out.
    if (hold && !cm.IsAtOrBeyondWallLine(t.hex) && !(t.IsTwoHex() && cm.IsAtOrBeyondWallLine(t.GetSecondHex())))
      continue;
    int o = 0;
    // The bonus for using up the target's retaliation applies only to a strike possible this turn,
    // by a stack able to act, and only from difficulty 2 or for a human side.
    if (distance >= 0 && (AiDifficulty() >= 2 || AiIsHumanSide(cm, side)) && selfActive &&
        !t.HasFlag(STACK_STRIKES_AROUND) && distance <= speed)
      o = AiRetaliationBreakValue(cm, s, t, force);
    AttackHexChooser chooser(cm, s, t, reach, map, force);
    if (!chooser.Choose()) continue;
    const int turns = chooser.bestTurns, hex = chooser.bestHex, tv = chooser.bestValue;
    // The distance run is passed on only for a strike this turn; for a later one the last leg is
    // not known yet, so 0 is used.
    if (selfActive) o += force.ExchangeValueFull(s, t, false, turns == 1 ? reach.cost[hex] : 0);
    bool holds = false;
    // Here o is the worth of the exchange and tv that of the attack hex. Usually they are added.
    // When holding, the hex alone is the goal and no strike is made: with ranged superiority, an
    // exchange of -30 at a hex worth 50 becomes 50 with holds set, while without it the sum is 20.
    // Creatures 72 and 73 hold whenever the hex is worth more than the exchange.
    if (tv < 1 || s.HasFlag(STACK_TEMPORARY) || !careful) {
      o += tv;
    } else if (s.creatureId == 72 || s.creatureId == 73) {
      if (o < tv) {
        holds = true;
        o = tv;
      }
    } else if (o < 0 && rangedSuperiority()) {
      holds = true;
      o = tv;
    } else {
      o += tv;
    }
    // Drops a losing target when the attack hex is worth less than the map alone gives it, meaning
    // that the sweeps and breath around it make matters worse.
    if (o < 0 && careful && tv < map[hex]) continue;
    // Each target that gets this far has its worth scaled by its own random percentage, so
    // near-equal targets are not chosen the same way every time. A worth of 200 with 80 drawn
    // gives 160, or 80 per turn when two turns are needed.
    const int v = RandomInRange(75, 100);
    const int g = static_cast<int>(static_cast<int64_t>(o) * v / 100);
    const bool disabled = AiIsDisabled(t);
    const int perTurn = g / std::max(1, turns);
    // The tests run strictly in order: able to act, fewer turns, worth per turn, damage already
    // taken, then distance. Turns come before worth, so a target worth 10 this turn beats one
    // worth 500 in two turns.
    bool take;
    if (!best)
      take = true;
    else if (disabled != bestDisabled)
      take = !disabled;
    else if (turns != bestTurns)
      take = turns < bestTurns;
    else if (perTurn != bestScore)
      take = perTurn > bestScore;
    else if (t.damageTaken != best->damageTaken)
      take = t.damageTaken > best->damageTaken;
    else
      take = reach.cost[hex] <= bestDistance;
    if (!take) continue;
    best = &t;
    bestDisabled = disabled;
    bestTurns = std::max(1, turns);
    bestHex = hex;
    bestScore = perTurn;
    bestDistance = reach.cost[hex];
    score = perTurn;
    // The hex's worth gets the same random percentage and the same division by turns as the score,
    // so the two can be compared afterwards.
    hexScore = static_cast<int>(static_cast<int64_t>(tv) * v / (100LL * bestTurns));
    holdFlag = holds;
  }
  value = std::max(score, hexScore);

  // Evaluation ends here in all cases, before any ability, move or fallback can be chosen. The
  // caller gets the worth, and the action tells where the stack would strike from.
  if (evaluationMode) {
    if (best && value >= 0)
      SetAction(cm, ACTION_MOVE_AND_ATTACK, bestHex, best->hex);
    else
      SetAction(cm, ACTION_DEFEND, 0, 0);
    return true;
  }
  if (!force.countPending && !tactics) {
    // An ability is taken only if it is worth more than the best attack or hex, and never in
    // planning or tactics.
    if ((s.creatureId == 13 || s.creatureId == 51) && AiTryRaise(cm, s, value, force)) return true;
    if ((s.creatureId == 37 || s.creatureId == 91) && AiTryCreatureSpell(cm, s, value, force)) return true;
  }
  if (best && holdFlag) {
    value = hexScore;
    // Already on the hex it wants to hold, the stack has no move to make, so the caller goes on to
    // an ability, a wait or a defence.
    if (bestHex == s.hex) return false;
    AiMoveToward(cm, s, bestHex, &map, !force.countPending && bestTurns > 1);
    return true;
  }
  bool fallBack = false;
  if (!best) {
    if (cm.siegeLevel > 0 && side == 0 && IsFieldHex(s.hex)) {
      // The attacker's stack with nothing to strike walks up to the wall of its row.
      const int row = s.hex / COMBAT_COLUMNS;
      const int wall = CombatManager::WALL_LINE[row];
      // Looks from the wall hex back towards the stack and takes the first hex it can reach, which
      // is the one closest to the wall.
      for (int h = wall; h > s.hex; --h) {
        if (!reach.Reaches(h)) continue;
        AiMoveToward(cm, s, h, &map, false);
        return true;
      }
      SetAction(cm, ACTION_DEFEND, 0, 0);
      return true;
    }
    fallBack = true;
  } else if (score < 0 && score < hexScore && !s.HasFlag(STACK_TEMPORARY) && careful && rangedSuperiority()) {
    fallBack = true;
  }
  if (fallBack) {
    value = 0;
    // Standing guard makes sense only if the stack would not be shot at in its place, hence the
    // demand for a ranged threat of 0.
    if (!force.countPending && AiRangedThreatAgainst(cm, force.enemySide, s, threatSet, force) == 0 &&
        AiGuardShooter(cm, s, force))
      return true;
    // With a target in hand but no shooter to guard, control falls through and the attack goes
    // ahead after all, with value restored to its score.
    if (!best) return !force.countPending && AiRetreatToSafety(cm, s, map);
  }
  value = score;
  // In the tactics phase no strike is allowed, so even a target within one turn only sets the
  // direction of a move.
  if (bestTurns <= 1 && !tactics) {
    SetAction(cm, ACTION_MOVE_AND_ATTACK, bestHex, best->hex);
    return true;
  }
  if (bestHex == s.hex) return false;
  AiMoveToward(cm, s, bestHex, &map, !force.countPending && bestTurns >= 2);
  return true;
}

// --- The attack hex -----------------------------------------------------------------------------

AttackHexChooser::AttackHexChooser(CombatManager& manager, const CombatStack& a, const CombatStack& t,
                                   const AiReach& r, const AiHexMap& m, const ForceEstimate& f)
    : cm(manager), attacker(a), speed(a.GetSpeed()), target(t), reach(r), map(m), force(f) {
  const int hpA = force.HitPoints(a);
  const int hpT = force.HitPoints(t);
  const int strike = EstimateDamageForHitPoints(a, hpA, &t, false, 0);
  // Only the target's survivors strike back, so its sweep and breath are valued with this count.
  // With 100 hit points, a strike of 65 and 10 per creature, 35 remain and 4 creatures answer.
  targetCreaturesLeft = AiCreaturesFor(t, std::max(0, hpT - strike));
  attackerCreatures = AiCreaturesFor(a, hpA);
}

// Tries the hexes around both halves of the target. A two-hex attacker can also touch it with its
// second hex alone, its own hex then lying one step further out, so the hexes beyond the target's
// end are scanned too. Returns false when no reachable hex touches the target.
bool AttackHexChooser::Choose() {
  bestValue = 0;
  bestHex = -1;
  ScanNeighbours(target.hex, 0, HEX_DIRECTIONS);
  if (target.IsTwoHex()) ScanNeighbours(target.GetSecondHex(), 0, HEX_DIRECTIONS);
  if (attacker.IsTwoHex()) {
    int start = target.hex;
    // Picks the target's end on the side where the attacker's leading hex would have to stand:
    // with opposite facings that end is the target's second hex.
    if ((attacker.facing == 0) != (target.facing == 0)) start = target.GetSecondHex();
    const int n = IsFieldHex(start) ? cm.neighbours[start][attacker.facing == 0 ? 1 : 4] : -1;
    if (IsFieldHex(n)) {
      if (attacker.facing == 0)
        ScanNeighbours(n, 0, 3);
      else
        ScanNeighbours(n, 3, 6);
    }
  }
  return IsFieldHex(bestHex);
}

void AttackHexChooser::ScanNeighbours(int hex, int from, int to) {
  if (!IsFieldHex(hex)) return;
  const int side = force.side;
  const bool careful = AiCareful(cm, side);
  for (int d = from; d < to; ++d) {
    const int n = cm.neighbours[hex][d];
    if (!IsFieldHex(n) || !reach.Reaches(n)) continue;
    // A hex beside the scanned one need not bring the attacker into contact, above all in the
    // extra scan for two-hex attackers, so contact is checked for each candidate.
    if (attacker.DirectionToStack(n, &target, target.hex) < 0) continue;
    const int distance = reach.cost[n];
    int turns;
    if (speed == 0)
      turns = distance > 0 ? NO_TURNS : 1;
    else
      turns = std::max(1, (distance + speed - 1) / speed + (reach.stops[n] ? 1 : 0));
    // Fewer turns beat any worth, so slower hexes are dropped before the costly valuations.
    // bestTurns means something only once bestHex is set.
    if (bestHex >= 0 && turns > bestTurns) continue;
    // Shared by the lookups for both hexes of the attacker, so that a shooter touching both is
    // credited once.
    uint32_t counted = 0;
    int value = BlockedShooterValue(n, counted);
    if (careful) {
      if (attacker.HasFlag(STACK_STRIKES_AROUND))
        value += AiSweepValue(cm, side, attacker, n, attackerCreatures, target, target.hex, force);
      if (attacker.HasFlag(STACK_BREATH))
        value += AiBreathValue(cm, side, attacker, n, attackerCreatures, target, target.hex, force);
      // The answering strike is valued only if the target can retaliate. What its sweep or breath
      // does to the attacker's neighbours is subtracted; the attacker itself is left out because
      // the exchange value covers it.
      if (!attacker.HasFlag(STACK_NO_RETALIATION) && !target.HasEffect(EFFECT_STONE) && target.retaliations > 0) {
        const int targetSide = target.GetControllingSide();
        if (target.HasFlag(STACK_STRIKES_AROUND))
          value -= AiSweepValue(cm, targetSide, target, target.hex, targetCreaturesLeft, attacker, n, force);
        if (target.HasFlag(STACK_BREATH))
          value -= AiBreathValue(cm, targetSide, target, target.hex, targetCreaturesLeft, attacker, n, force);
      }
    }
    int base = map[n];
    if (attacker.IsTwoHex()) {
      const int second = attacker.facing != 0 ? n + 1 : n - 1;
      if (IsFieldHex(second)) {
        value += BlockedShooterValue(second, counted);
        // The stack suffers whichever of its hexes is in more danger, so the lower map value
        // counts for both.
        base = std::min(base, map[second]);
      }
    }
    value += base;
    bool take = bestHex < 0 || turns < bestTurns;
    if (!take && turns == bestTurns) {
      if (value != bestValue) {
        take = value > bestValue;
      } else {
        const int bestDistance = reach.cost[bestHex];
        if (IsCharger(attacker) && careful)
          take = distance > bestDistance;
        else
          take = distance < bestDistance;
      }
    }
    if (take) {
      bestHex = n;
      bestValue = value;
      bestTurns = turns;
    }
  }
}

// The worth of silencing enemy shooters by standing on this hex. Slots already set in counted are
// skipped and newly seen ones are added.
int AttackHexChooser::BlockedShooterValue(int hex, uint32_t& counted) const {
  if (!AiCareful(cm, force.side) || !IsFieldHex(hex)) return 0;
  int value = 0;
  for (int d = 0; d < HEX_DIRECTIONS; ++d) {
    const CombatStack* x = cm.GetStackOnHex(cm.neighbours[hex][d]);
    if (!x || x == &attacker || !x->IsAlive() || x->GetControllingSide() == force.side) continue;
    if (x->slot < 0 || x->slot >= AI_STACK_SLOTS || (counted & (1u << x->slot))) continue;
    counted |= 1u << x->slot;
    if (!x->HasFlag(STACK_SHOOTER) || x->traits.shots <= 0 || x->IsAdjacentToEnemy(&attacker)) continue;
    // What a creature loses when forced from shooting into melee, times the creatures left. Values
    // of 12 and 8 with 95 hit points at 10 each give 4 * 95 / 10 = 38. At least 1 is credited, so
    // that a blocked shooter always tips an otherwise equal choice.
    const double gain = x->GetUnitFightValue(force.minAttackBonus, force.minDefenceBonus, true) -
                        x->GetUnitFightValue(force.minAttackBonus, force.minDefenceBonus, false);
    const double worth = gain * force.HitPoints(*x) / AiHitPointsPerCreature(*x);
    value += std::max(1, AiTrunc(worth));
  }
  return value;
}

// The fight value that p's strike takes from the stacks around it besides its main target t, which
// is entered as seen from the start. Stacks of excludedSide add nothing.
int AiSweepValue(const CombatManager& cm, int excludedSide, const CombatStack& p, int position, int creatures,
                 const CombatStack& t, int targetHex, const ForceEstimate& force) {
  if (creatures <= 0) return 0;
  const uint32_t mask = p.GetAttackedHexMask(position, &t, targetHex);
  std::vector<const CombatStack*> seen{&t};
  int value = 0;
  for (int d = 0; d < 8; ++d) {
    if (!(mask & (1u << d))) continue;
    const int h = p.GetAdjacentHex(position, d);
    const CombatStack* x = IsFieldHex(h) ? const_cast<CombatManager&>(cm).GetStackOnHex(h) : nullptr;
    if (!x || !x->IsAlive() || std::find(seen.begin(), seen.end(), x) != seen.end()) continue;
    seen.push_back(x);
    if (x->GetControllingSide() == excludedSide) continue;
    int damage = p.EstimateDamage(x, false, creatures, true, 0);
    // Damage beyond what is left after the pending strikes is worth nothing in planning.
    if (force.countPending) damage = std::min(damage, force.HitPoints(*x));
    value += force.LossValue(*x, x->CanShoot(nullptr), damage, false);
  }
  return value;
}

// The worth of hitting the stack behind the target, in a straight line from the striker. It is
// negative if that stack belongs to the breather's own side.
int AiBreathValue(const CombatManager& cm, int side, const CombatStack& p, int position, int creatures,
                  const CombatStack& t, int targetHex, const ForceEstimate& force) {
  if (creatures <= 0) return 0;
  const int d = p.DirectionToStack(position, &t, targetHex);
  // Directions from HEX_DIRECTIONS up exist only for two-hex stacks and have no entry in the
  // neighbour table, so no hex behind can be found for them.
  if (d < 0 || d >= HEX_DIRECTIONS) return 0;
  const int first = p.GetAdjacentHex(position, d);
  if (!IsFieldHex(first)) return 0;
  const int behindHex = cm.neighbours[first][d];
  const CombatStack* x = IsFieldHex(behindHex) ? const_cast<CombatManager&>(cm).GetStackOnHex(behindHex) : nullptr;
  // A two-hex target lying along the line fills the hex behind as well; its loss is already in the
  // exchange and must not count twice.
  if (!x || x == &t || !x->IsAlive()) return 0;
  int damage = p.EstimateDamage(x, false, creatures, true, 0);
  if (force.countPending) damage = std::min(damage, force.HitPoints(*x));
  const int value = force.LossValue(*x, x->CanShoot(nullptr), damage, force.outmatched);
  return x->GetControllingSide() == side ? -value : value;
}

// --- Moving -------------------------------------------------------------------------------------

bool AiMoveToward(CombatManager& cm, CombatStack& s, int destination, const AiHexMap* map, bool allowWait) {
  const int speed = s.GetSpeed();
  // On false no action has been written here, and the caller must supply one.
  if (s.HasEffect(EFFECT_BOUND) || speed <= 0) return false;
  const bool tactics = cm.tacticsPhase != 0;
  const int side = cm.actingSide & 1;
  BattlefieldPaths& paths = BattlePaths();
  paths.SearchCombat(s, s.GetControllingSide(), destination, tactics, SEARCH_ALL, -1);
  const std::vector<int> route = paths.Route();
  if (route.empty()) return false;
  SetAction(cm, ACTION_MOVE, 0, s.hex);
  if (tactics || cm.waitingPass || (AiDifficulty() < 2 && !AiIsHumanSide(cm, side)) || !map) allowWait = false;
  const int n = static_cast<int>(route.size());
  const int budget = tactics ? n : speed;
  const int startValue = map ? AiMapValueAt(s, *map, s.hex) : 0;
  // Steps that keep the arrival from slipping by a turn are taken whatever the danger. With 10
  // steps and a speed of 4 the boundary is 8: the first two steps are forced, as 8 more fill
  // exactly two turns, while the third and fourth are taken only onto hexes no worse than the best
  // so far. The budget is above 0 here, so the division holds.
  const int boundary = ((n - 1) / budget) * budget;
  const bool flies = s.HasFlag(STACK_FLIES);
  int destinationHex = s.hex;
  int bestValue = startValue;
  bool walkedPast = false;
  for (int k = 1; k <= std::min(n, budget); ++k) {
    // The route is stored from the destination backwards, so its last element is the first step.
    const int h = route[static_cast<size_t>(n - k)];
    if (!s.CanStandAt(h, false, nullptr)) continue;
    const int ahead = n - k + 1;
    bool accept;
    const int value = map ? AiMapValueAt(s, *map, h) : 0;
    // Without a map there is no danger to weigh and the stack goes as far as it can.
    if (!map)
      accept = true;
    else if (ahead > boundary && !allowWait)
      accept = true;
    else
      accept = value >= bestValue;
    if (tactics && cm.IsOutsideTacticsZone(side, h)) accept = false;
    if (accept) {
      destinationHex = h;
      bestValue = value;
      walkedPast = false;
    } else {
      walkedPast = true;
    }
    // A walker must halt at a stop-marked hex, so later steps belong to another turn; a flier
    // passes over it.
    if (!flies && paths.IsStopMarked(h)) break;
  }
  // The last hex weighed was refused as more dangerous, so the stack waits for the field to change
  // instead of moving part of the way.
  if (allowWait && walkedPast && bestValue >= startValue) {
    SetAction(cm, ACTION_WAIT, 0, 0);
    return true;
  }
  if (destinationHex == s.hex)
    SetAction(cm, allowWait ? ACTION_WAIT : ACTION_DEFEND, 0, 0);
  else
    SetAction(cm, ACTION_MOVE, 0, destinationHex);
  return true;
}

void AiPlaceShooter(CombatManager& cm, CombatStack& s) {
  const int side = cm.actingSide & 1;
  if (s.GetSpeed() == 0 || (AiDifficulty() == 0 && !AiIsHumanSide(cm, side))) {
    SetAction(cm, ACTION_WAIT, 0, 0);
    return;
  }
  AiReach reach;
  reach.Mark(cm, s, s.GetControllingSide(), -1, true, -1);
  int bestCount = 100, bestHex = -1;
  const int directions = s.IsTwoHex() ? 8 : HEX_DIRECTIONS;
  for (int h = 0; h < NUM_COMBAT_HEXES; ++h) {
    if (!reach.Reaches(h) || cm.IsOutsideTacticsZone(side, h)) continue;
    // Counts the open hexes around the candidate, where an enemy could step up; fewer is better.
    // Hexes off the field are not counted, which favours edges and corners. Hexes the stack itself
    // fills now count as open, as it will have left them.
    int count = 0;
    for (int d = 0; d < directions; ++d) {
      const int n = s.GetAdjacentHex(h, d);
      if (!IsFieldHex(n)) continue;
      const CombatStack* x = cm.GetStackOnHex(n);
      if (!x || x == &s)
        ++count;
      else if (x->HasFlag(STACK_SHOOTER))
        count = 1000;
    }
    // On a tie the stack's present hex wins, which avoids a pointless move; otherwise the first
    // hex found stays.
    if (count < bestCount || (count == bestCount && h == s.hex)) {
      bestCount = count;
      bestHex = h;
    }
  }
  if (bestHex >= 0 && bestHex != s.hex)
    SetAction(cm, ACTION_MOVE, 0, bestHex);
  else
    SetAction(cm, ACTION_WAIT, 0, 0);
}

void AiMoveToAttack(CombatManager& cm, CombatStack& s, CombatStack& t) {
  s.targetSide = t.side;
  s.targetSlot = t.slot;
  int goal = t.hex;
  const int column = t.hex % COMBAT_COLUMNS;
  if (t.IsTwoHex() && (column == 0 || column == COMBAT_COLUMNS - 1)) goal = t.GetSecondHex();
  BattlefieldPaths& paths = BattlePaths();
  paths.SearchCombat(s, -1, goal, cm.tacticsPhase != 0, SEARCH_ALL, -1);
  const std::vector<int> route = paths.Route();
  if (route.empty()) {
    SetAction(cm, ACTION_SKIP, 0, 0);
    return;
  }
  // The route includes the target's hex, so a length of 1 means the stack already stands next to
  // it.
  if (route.size() == 1) {
    SetAction(cm, ACTION_MOVE_AND_ATTACK, s.hex, t.hex);
    return;
  }
  const int attackHex = route[1];
  // The target's own hex is not walked, hence the length less 1: a route of 5 can still be
  // finished with a strike at speed 4. route[1] is the last hex before the target.
  if (static_cast<int>(route.size()) - 1 <= s.GetSpeed())
    SetAction(cm, ACTION_MOVE_AND_ATTACK, attackHex, t.hex);
  else if (!AiMoveToward(cm, s, attackHex, nullptr, false))
    SetAction(cm, ACTION_SKIP, 0, 0);
}

// --- Abilities ----------------------------------------------------------------------------------
// Creatures 37 and 91 cast a spell on an own stack, creatures 13 and 51 bring fallen creatures
// back: each as its whole action, through the battle's creature-ability action.

namespace {

constexpr int RANDOM_CASTER = 37;   // casts one of the spells that help the stack it aims at
constexpr int RAISER = 51;          // raises the fallen as creature 48
constexpr int RAISED_CREATURE = 48;
constexpr int RAISING_SPELL = 38;   // the raisers aim as this spell does: at the living side's losses
constexpr int GIVE_UP_CHANCE = 30;  // % of turns a caster with something else to do passes

// The own stacks other than the deciding one, the last slot first.
template <typename Visit>
void ForOtherOwnStacks(CombatManager& cm, const CombatStack& s, int side, Visit visit) {
  auto& own = cm.stacks[static_cast<size_t>(side & 1)];
  // Both abilities replace their choice only for a strictly higher worth, so on a tie the higher
  // slot, visited first, keeps it.
  for (auto it = own.rbegin(); it != own.rend(); ++it)
    if (&*it != &s && it->creatureId >= 0) visit(*it);
}

}  // namespace

bool AiTryCreatureSpell(CombatManager& cm, CombatStack& s, int best, const ForceEstimate& force) {
  CombatAI ai(cm, force.side);
  // No number is drawn when best is 0, because the draw stands behind the first test.
  if (best != 0 && RandomInRange(1, 100) <= GIVE_UP_CHANCE) return false;
  const int ownValue = s.GetFightValue(force.minAttackBonus, force.minDefenceBonus);
  int target = -1;
  ForOtherOwnStacks(cm, s, force.side, [&](const CombatStack& x) {
    if (!x.IsAlive() || !s.CanUseAbilityAt(x.hex)) return;
    // With something worth doing already, the caster spends its turn only on a stack worth more.
    if (best > 0 && ownValue > x.GetFightValue(force.minAttackBonus, force.minDefenceBonus)) return;
    // Creature 37 does not know which spell it will cast, so it goes by an average over them.
    const int worth = s.creatureId == RANDOM_CASTER ? AverageCreatureSpellValue(ai, x) : SpellAbilityValue(ai, x);
    if (worth > 0 && worth > best) {
      best = worth;
      target = x.hex;
    }
  });
  if (target < 0) return false;
  SetAction(cm, ACTION_CREATURE_ABILITY, -1, target);
  return true;
}

bool AiTryRaise(CombatManager& cm, CombatStack& s, int best, const ForceEstimate& force) {
  if (s.traits.shots <= 0) return false;
  const int side = force.side;
  // Creature 51's raised are creature 48 led by its side's hero: one of them is the unit valued.
  std::optional<CombatStack> raised;
  if (s.creatureId == RAISER) {
    raised.emplace();
    raised->Init(RAISED_CREATURE, 1, cm.heroes[static_cast<size_t>(side & 1)], side, -1, -1);
  }
  const bool pressing = force.ownActive > force.enemyActive && force.expectedRounds <= 1;
  int target = -1;
  ForOtherOwnStacks(cm, s, side, [&](const CombatStack& x) {
    // Creature 51 works only on stacks wiped out entirely, while creature 13 may also refill a
    // living one.
    if (s.creatureId == RAISER && !x.IsDead()) return;
    const int hex = AiRaiseHex(cm, RAISING_SPELL, side, x);
    // Only where the battle lets the ability be used (charges, a side free to cast, room to rise).
    if (hex < 0 || !s.CanUseAbilityAt(hex)) return;
    const CombatStack& unit = raised ? *raised : x;
    const int n = s.GetRaiseCount(x);
    // The product is held within int32 before it is widened, so the doubling below cannot
    // overflow, and it is capped again when stored. A unit value of 12.5 with 7 raised gives 87,
    // or 174 when pressing.
    int64_t worth = AiTrunc(unit.GetUnitFightValue(force.minAttackBonus, force.minDefenceBonus, unit.CanShoot(nullptr)) * n);
    if (pressing) worth *= 2;
    if (worth > best) {
      best = static_cast<int>(std::min<int64_t>(worth, INT32_MAX));
      target = hex;
    }
  });
  if (target < 0) return false;
  SetAction(cm, ACTION_CREATURE_ABILITY, -1, target);
  return true;
}

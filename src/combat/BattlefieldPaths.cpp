// The battlefield's path search. A best-first search over the hexes: every node keeps the
// direction it was entered by, so the route is read back from the destination by stepping the
// opposite way. Entering a stop hex (the moat, the gate row for an attacker, an obstacle) costs
// the rest of the turn, so a walk ends there. Flyers may pass over occupied hexes, at most
// speed - 1 of them in a row. An attack is found when a hex beside the target is reached
// within the cost; the route then ends with the step onto the target.
//
// The open list is kept by descending cost and taken from the end; a new node goes before the
// entries of equal cost, so among equal costs the older node is expanded first.
#include "combat/BattlefieldPaths.h"

#include <algorithm>
#include <cmath>

#include "combat/CombatManager.h"

BattlefieldPaths* battlefieldPaths = nullptr;

namespace {

constexpr int UNLIMITED = 1000;       // cost and speed of a search without limits
constexpr int DIRECTION_RIGHT = 1;
constexpr int DIRECTION_LEFT = 4;
constexpr int CATAPULT = 118;
using siege::GATE_CLOSED;
constexpr int DRAWBRIDGE_HEX = 95;
constexpr int SECOND_DRAWBRIDGE_HEX = 94;
constexpr int FLIGHT_START_GROUP = ANIM_GROUP_START_MOVING;
constexpr int FLIGHT_LAND_GROUP = ANIM_GROUP_STOP_MOVING;
constexpr int SOUND_STOP_MOVING = 7;

bool InEdgeColumn(int hex) {
  const int column = hex % COMBAT_COLUMNS;
  return column == 0 || column == COMBAT_COLUMNS - 1;
}

bool Jumps(const CombatStack& stack) { return stack.creatureId == 54 || stack.creatureId == 55; }

bool Walks(const CombatStack& stack) { return !stack.HasFlag(STACK_FLIES) && !Jumps(stack); }

bool CannotMove(const CombatStack& stack) { return stack.HasEffect(EFFECT_BOUND); }

}  // namespace

int OppositeDirection(int direction) {
  if (direction == 6) return 7;
  if (direction == 7) return 6;
  if (direction < 0 || direction > 5) return -1;
  return (direction + 3) % HEX_DIRECTIONS;
}

int BattlefieldPaths::SecondHexBeside(const CombatStack& stack, int hex) {
  const int beside = stack.facing == 1 ? hex + 1 : hex - 1;
  if (!IsFieldHex(hex) || !IsFieldHex(beside) || beside / COMBAT_COLUMNS != hex / COMBAT_COLUMNS) return -1;
  return beside;
}

void BattlefieldPaths::ClearSearch() {
  nodes.fill(Node{});
  open.clear();
  open.reserve(MAX_OPEN_NODES);
  route.clear();
}

void BattlefieldPaths::MarkStopHexes(const CombatStack& stack) {
  stopMarks.fill(0);
  if (!combatManager || stack.HasFlag(STACK_FLIES) || Jumps(stack)) return;
  const CombatManager& cm = *combatManager;
  if (cm.hasMoat) {
    for (int row = 0; row < COMBAT_ROWS; ++row) {
      stopMarks[CombatManager::MOAT_COLUMN[row]] = 1;
      if (cm.doubleMoat) stopMarks[CombatManager::SECOND_MOAT_COLUMN[row]] = 1;
    }
    if (!(cm.gateState == GATE_CLOSED && stack.GetControllingSide() == 0)) {
      stopMarks[DRAWBRIDGE_HEX] = 0;
      stopMarks[SECOND_DRAWBRIDGE_HEX] = 0;
    }
  }
  // Quicksand stops a walk where the stack knows of it: its own side's, or any in plain sight.
  // A hidden one of the enemy's is walked into, and the walk ends there (CombatStack::WalkTo).
  const int side = stack.GetControllingSide();
  for (int h = 0; h < NUM_COMBAT_HEXES; ++h) {
    const CombatManager::Obstacle* sand = cm.ObstacleOn(h, HEX_SPELL_MARK_4);
    if (sand && (sand->owner == side || sand->visible)) stopMarks[h] = 1;
  }
  for (int h : {stack.hex, stack.GetSecondHex()})
    if (IsFieldHex(h)) stopMarks[h] = 0;
}

void BattlefieldPaths::OpenGateHexes() {
  stopMarks[DRAWBRIDGE_HEX] = 0;
  stopMarks[SECOND_DRAWBRIDGE_HEX] = 0;
}

bool BattlefieldPaths::PushCombatNode(int hex, int direction, int cost, int flights, int maxCost) {
  if (!IsFieldHex(hex) || cost > maxCost) return false;
  Node& node = nodes[hex];
  if (node.visited && node.cost <= cost) return false;
  if (static_cast<int>(open.size()) >= MAX_OPEN_NODES) return false;
  node.visited = true;
  node.direction = static_cast<int8_t>(direction);
  node.flights = static_cast<int8_t>(flights);
  node.cost = static_cast<uint16_t>(cost);
  // Before the first entry whose cost is not above the new one.
  auto at = std::partition_point(open.begin(), open.end(), [&](const OpenEntry& e) { return e.cost > cost; });
  open.insert(at, OpenEntry{static_cast<int16_t>(hex), static_cast<uint16_t>(cost)});
  return true;
}

bool BattlefieldPaths::SearchCombat(const CombatStack& stack, int side, int target, bool ignoreLimits, int maxCost,
                                    int speed) {
  ClearSearch();
  if (!combatManager || !IsFieldHex(stack.hex)) return false;
  CombatManager& cm = *combatManager;
  if (ignoreLimits) {
    maxCost = speed = UNLIMITED;
  } else {
    if (speed < 0) speed = stack.GetSpeed();
    if (maxCost < 0) maxCost = speed;
    if (speed <= 0 || CannotMove(stack)) maxCost = 0;
  }
  maxCost = std::min(maxCost, UNLIMITED);
  MarkStopHexes(stack);
  const bool twoHex = stack.IsTwoHex();
  const bool walks = Walks(stack);
  auto isStop = [&](int h) { return IsFieldHex(h) && stopMarks[h] != 0; };
  // Whether the stack can stand on a hex, asked once per hex: nothing moves during a search, and
  // most hexes are reached from several neighbours.
  std::array<int8_t, NUM_COMBAT_HEXES> standable;
  standable.fill(-1);
  auto canStand = [&](int h) {
    if (standable[h] < 0) standable[h] = stack.CanStandAt(h, false, nullptr) ? 1 : 0;
    return standable[h] != 0;
  };

  PushCombatNode(stack.hex, stack.facing == 1 ? DIRECTION_RIGHT : DIRECTION_LEFT, 0, 0, maxCost);
  bool reached = false;
  int attackFrom = -1;  // the hex from which the target stack is struck
  int attackDirection = -1;

  while (!open.empty() && !reached && attackFrom < 0) {
    const OpenEntry entry = open.back();
    open.pop_back();
    const int at = entry.hex;
    const Node node = nodes[at];
    if (entry.cost != node.cost || node.cost > maxCost) continue;  // superseded, or too dear
    if (at == target && node.flights == 0) {
      reached = true;
      break;
    }
    for (int d = 0; d < HEX_DIRECTIONS && attackFrom < 0; ++d) {
      const int n = stack.GetNeighbourHex(at, d);
      if (!IsFieldHex(n)) continue;
      int flights = 0;
      if (!canStand(n)) {
        // Occupied or blocked: an attack from here, or a flight over it.
        const int spent = node.cost + (isStop(at) ? speed : 0);
        const bool deadEnd = maxCost <= speed && (isStop(at) || (twoHex && isStop(SecondHexBeside(stack, at))));
        if (!deadEnd && spent <= maxCost && node.flights == 0) {
          for (int h : {n, twoHex ? SecondHexBeside(stack, n) : -1}) {
            if (!IsFieldHex(h)) continue;
            const CombatStack* other = cm.GetStackOnHex(h);
            if (other && other != &stack && other->side != side) {
              for (int held : {other->hex, other->GetSecondHex()}) {
                if (!IsFieldHex(held)) continue;
                if (!reachable[held] || nodes[held].cost > spent) nodes[held].cost = static_cast<uint16_t>(spent);
                reachable[held] = 1;
              }
            }
            if (h == target && other && other != &stack) {
              attackFrom = at;
              attackDirection = d;
              break;
            }
          }
        }
        if (attackFrom >= 0 || walks) continue;
        if (node.flights + 1 >= speed) continue;
        flights = node.flights + 1;
      }
      int step = 1;
      if ((isStop(n) || (twoHex && isStop(SecondHexBeside(stack, n)))) && speed > 0) step = speed - node.cost % speed;
      PushCombatNode(n, d, node.cost + step, flights, maxCost);
    }
  }

  if (!IsFieldHex(target)) return false;
  int end = -1;
  if (attackFrom >= 0) {
    route.push_back(target);
    nodes[target].direction = static_cast<int8_t>(attackDirection);
    end = attackFrom;
  } else if (reached && !cm.GetStackOnHex(target)) {
    end = target;
  } else {
    route.clear();
    return false;
  }
  // Back from the end hex by the opposite of every entry direction, to the start.
  for (int h = end, guard = 0; h != stack.hex && IsFieldHex(h) && guard < NUM_COMBAT_HEXES; ++guard) {
    route.push_back(h);
    h = cm.neighbours[h][OppositeDirection(nodes[h].direction)];
  }
  return !route.empty();
}

void BattlefieldPaths::MarkCombatReachable(const CombatStack& stack, int side, int maxCost, bool ignoreLimits,
                                           int speed) {
  reachable.fill(0);
  reachableBySecond.fill(0);
  if (ignoreLimits) {
    maxCost = speed = UNLIMITED;
  } else {
    if (speed < 0) speed = stack.GetSpeed();
    if (CannotMove(stack)) maxCost = 0;
  }
  SearchCombat(stack, side, -1, ignoreLimits, maxCost, speed);
  reachable.fill(0);  // the search's marks of enemy hexes are this pass's to give
  // In the tactics phase a stack is placed only inside its side's zone: the hexes outside it
  // are not marked (nor shaded), and a two-hex stack whose second hex would stand outside
  // cannot stand on the first hex either.
  const bool zoned = ignoreLimits && combatManager && combatManager->tacticsPhase;
  auto outside = [&](int hex) { return zoned && combatManager->IsOutsideTacticsZone(side, hex); };
  for (int h = 0; h < NUM_COMBAT_HEXES; ++h) {
    const Node& node = nodes[h];
    if (!node.visited || node.cost > speed || node.flights != 0 || outside(h)) continue;
    reachable[h] = 1;
    if (stack.IsTwoHex() && !stack.IsWarMachine()) {
      const int beside = SecondHexBeside(stack, h);
      if (beside >= 0 && !InEdgeColumn(beside)) {
        if (outside(beside))
          reachable[h] = 0;
        else
          reachableBySecond[beside] = 1;
      }
    }
  }
  if (!combatManager || ignoreLimits || !stack.CanShoot(nullptr) || stack.creatureId == CATAPULT) return;
  for (const CombatStack& other : combatManager->stacks[1 - (side & 1)]) {
    if (!other.IsAlive()) continue;
    for (int held : {other.hex, other.GetSecondHex()})
      if (IsFieldHex(held)) reachable[held] = 1;
  }
}

void BattlefieldPaths::MarkEnemyReach(const CombatStack& stack, int side) {
  ClearSearch();
  reachable.fill(0);
  reachableBySecond.fill(0);
  if (!combatManager) return;
  for (int h = 0; h < NUM_COMBAT_HEXES; ++h) {
    if (InEdgeColumn(h) || !combatManager->IsValidTeleportTarget(stack, h)) continue;
    reachable[h] = 1;
    nodes[h].visited = true;
    nodes[h].cost = 1;
  }
  for (const CombatStack& other : combatManager->stacks[1 - (side & 1)]) {
    if (&other == &stack || !other.IsAlive()) continue;
    const int directions = other.IsTwoHex() ? 8 : HEX_DIRECTIONS;
    bool beside = false;
    for (int d = 0; d < directions && !beside; ++d) beside = IsVisited(other.GetAdjacentHex(other.hex, d));
    if (!beside) continue;
    for (int held : {other.hex, other.GetSecondHex()}) {
      if (!IsFieldHex(held)) continue;
      reachable[held] = 1;
      nodes[held].cost = 1;
    }
  }
}

int BattlefieldPaths::TurnsToReach(const CombatStack& stack, int hex) const {
  const int speed = stack.GetSpeed();
  if (speed <= 0 || !IsFieldHex(hex) || (!nodes[hex].visited && !reachable[hex])) return UNREACHABLE_TURNS;
  return std::max(1, (nodes[hex].cost + speed - 1) / speed);
}

// --- What the stack rules ask ------------------------------------------------------------------

bool BattlefieldPaths::SearchRoute(const CombatStack& stack, int hex, int maxSteps, std::vector<int>& steps) {
  steps.clear();
  if (!combatManager || !IsFieldHex(hex) || combatManager->GetStackOnHex(hex)) return false;
  const bool tactics = combatManager->tacticsPhase != 0;
  if (!SearchCombat(stack, stack.GetControllingSide(), hex, tactics, maxSteps, -1)) return false;
  for (int h : route) steps.push_back(nodes[h].direction);
  return true;
}

bool BattlefieldPaths::IsStopMarked(int hex) const { return IsFieldHex(hex) && stopMarks[hex] != 0; }

void BattlefieldPaths::MarkReachable(const CombatStack& stack, std::array<int, NUM_COMBAT_HEXES>& costs) {
  costs.fill(-1);
  if (!combatManager) return;
  SearchCombat(stack, stack.GetControllingSide(), -1, true, UNLIMITED, UNLIMITED);
  for (int h = 0; h < NUM_COMBAT_HEXES; ++h)
    if (nodes[h].visited && nodes[h].flights == 0) costs[h] = nodes[h].cost;
  // A hex holding another stack is reached where the stack gets next to it.
  for (int h = 0; h < NUM_COMBAT_HEXES; ++h) {
    const CombatStack* other = combatManager->GetStackOnHex(h);
    if (!other || other == &stack) continue;
    for (int d = 0; d < HEX_DIRECTIONS; ++d) {
      const int n = combatManager->neighbours[h][d];
      if (n >= 0 && costs[n] >= 0 && !combatManager->GetStackOnHex(n) && (costs[h] < 0 || costs[n] < costs[h]))
        costs[h] = costs[n];
    }
  }
}

bool BattlefieldPaths::CanFlyTo(const CombatStack& stack, int hex) {
  if (!combatManager || !stack.CanStandAt(hex, false, nullptr)) return false;
  return combatManager->tacticsPhase || GetHexDistance(stack.hex, hex) <= stack.GetSpeed();
}

namespace {

// Turns the stack toward a destination column behind it; a two-hex stack keeps the two hexes
// the destination was checked for, so its own hex there becomes the other one of the pair.
int TurnToward(CombatStack& stack, int hex, bool shown) {
  const int column = hex % COMBAT_COLUMNS;
  const int own = stack.hex % COMBAT_COLUMNS;
  const bool behind = stack.facing == 1 ? column < own : column > own;
  if (!behind) return hex;
  const int shifted = stack.IsTwoHex() ? (stack.facing == 1 ? hex + 1 : hex - 1) : hex;
  stack.TurnAround(shown);
  return shifted;
}

void Land(CombatStack& stack, int hex, int startFacing, bool turnBack) {
  CombatManager& cm = *combatManager;
  cm.MoveStackToHex(stack, hex);
  if (turnBack && stack.facing != startFacing) stack.TurnAround(!cm.IsHidden());
  stack.animGroup = ANIM_GROUP_STANDING;
  stack.animFrame = 0;
  stack.moving = 0;
  stack.CheckHexHazards(false);
  if (stack.count > 0 && !stack.IsDead()) stack.LinkAura();
  if (!cm.IsHidden()) cm.DrawBattlefield(true);
}

}  // namespace

void BattlefieldPaths::FlyTo(CombatStack& stack, int hex, bool turnBack) {
  if (!combatManager || !IsFieldHex(hex)) return;
  CombatManager& cm = *combatManager;
  const bool shown = !cm.IsHidden();
  const int startFacing = stack.facing;
  stack.targetHex = hex;
  stack.UnlinkAura();
  stack.UnlinkBinding();
  hex = TurnToward(stack, hex, shown);
  if (shown) {
    stack.moving = 1;
    stack.SaveBackground();
    stack.PlayAnimation(FLIGHT_START_GROUP, -1, 0);
    // The flight in steps of the creature's flight length, one pass of the moving group each.
    const double dx = cm.hexes[hex].x - cm.hexes[stack.hex].x;
    const double dy = cm.hexes[hex].y - cm.hexes[stack.hex].y;
    const int stepLength = std::max(1, stack.animTraits.animTime3);
    const int steps = std::max(1, static_cast<int>((std::sqrt(dx * dx + dy * dy) + stepLength / 2) / stepLength));
    for (int i = 1; i <= steps; ++i) {
      stack.drawOffsetX = static_cast<int>(dx * i / steps);
      stack.drawOffsetY = static_cast<int>(dy * i / steps);
      stack.PlayAnimation(ANIM_GROUP_MOVING, -1, 0);
    }
    stack.drawOffsetX = stack.drawOffsetY = 0;
    stack.PlaySound(SOUND_STOP_MOVING);
    stack.PlayAnimation(FLIGHT_LAND_GROUP, -1, 0);
  }
  Land(stack, hex, startFacing, turnBack);
}

void BattlefieldPaths::TeleportTo(CombatStack& stack, int hex, bool turnBack) {
  if (!combatManager || !IsFieldHex(hex)) return;
  const bool shown = !combatManager->IsHidden();
  const int startFacing = stack.facing;
  stack.targetHex = hex;
  stack.UnlinkAura();
  stack.UnlinkBinding();
  hex = TurnToward(stack, hex, shown);
  if (shown) stack.PlayAnimation(FLIGHT_START_GROUP, -1, 0);
  Land(stack, hex, startFacing, turnBack);
  if (shown) stack.PlayAnimation(FLIGHT_LAND_GROUP, -1, 0);
}

BattlefieldPaths& BattlePaths() {
  static BattlefieldPaths own;
  return battlefieldPaths ? *battlefieldPaths : own;
}

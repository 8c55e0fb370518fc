// Where a stack stands and how it moves: the hexes around it, whether it fits on a hex, move
// orders (walk, flight, teleport), the walk step by step with the gate, stop marks and hazards
// met on the way, and the measures the combat AI takes of how far its targets are.
//
// A two-hex stack's own hex is its rear hex; the second hex lies in front of it in the same row.
// Directions 0-2 are measured from the right-hand hex of the pair and 3-5 from the left-hand one;
// 6 and 7 are above and below the middle of the pair. Clockwise around a one-hex stack the
// directions run 0-5, around a two-hex stack 0, 1, 2, 7, 3, 4, 5, 6.
#include <algorithm>

#include "combat/BattlefieldPaths.h"
#include "combat/CombatManager.h"
#include "combat/stacks/CombatStack.h"

namespace {

constexpr int TACTICS_REACH = 99;     // steps a stack may walk while the tactics phase runs
constexpr int DIRECTION_RIGHT = 1;
constexpr int DIRECTION_LEFT = 4;
constexpr int ANY_STACK = 2;          // GetEmptyDirectionMask: any other stack, not only enemies
constexpr uint32_t ONE_HEX_UNUSED_DIRECTIONS = 0xc0;

// Sound slots of a walk.
constexpr int SOUND_MOVE = 0;
constexpr int SOUND_START_MOVING = 6;
constexpr int SOUND_STOP_MOVING = 7;

// Animation groups of a walk.
constexpr int GROUP_MOVING = 0;
constexpr int GROUP_STANDING = 2;
constexpr int GROUP_START_MOVING = 20;
constexpr int GROUP_STOP_MOVING = 21;

// Draw layers while stepping: upward steps behind the row's other stacks, downward ones in front.
constexpr int LAYER_STEP_UP = 3;
constexpr int LAYER_NORMAL = 4;
constexpr int LAYER_STEP_DOWN = 7;

bool InEdgeColumn(int hex) {
  const int column = hex % COMBAT_COLUMNS;
  return column == 0 || column == COMBAT_COLUMNS - 1;
}

// The facing a step in direction d leaves the stack with.
int FacingAfterStep(int facing, int direction) {
  if (direction >= 0 && direction <= 2) return 1;
  if (direction >= 3 && direction <= 5) return 0;
  return facing;
}

}  // namespace

// The direction d and its two neighbours in the clockwise order around the stack, as bits.
uint32_t ThreeDirectionMask(int direction, bool twoHex) {
  static constexpr int ONE_HEX[] = {0, 1, 2, 3, 4, 5};
  static constexpr int TWO_HEX[] = {0, 1, 2, 7, 3, 4, 5, 6};
  const int* order = twoHex ? TWO_HEX : ONE_HEX;
  const int n = twoHex ? 8 : 6;
  for (int i = 0; i < n; ++i) {
    if (order[i] != direction) continue;
    return (1u << order[(i + n - 1) % n]) | (1u << direction) | (1u << order[(i + 1) % n]);
  }
  return 0;
}

bool CombatStack::FacesDirection(int direction) const {
  if (direction >= 0 && direction <= 2) return facing == 1;
  if (direction >= 3 && direction <= 5) return facing == 0;
  return true;
}

int CombatStack::GetPlainNeighbourHex(int from, int direction) const {
  if (!combatManager || !IsFieldHex(from) || direction < 0 || direction >= HEX_DIRECTIONS) return -1;
  return combatManager->neighbours[from][direction];
}

bool CombatStack::IsNextToHex(int target) const {
  if (!combatManager) return false;
  return combatManager->AreNeighbours(hex, target) || (IsTwoHex() && combatManager->AreNeighbours(GetSecondHex(), target));
}

bool CombatStack::CanStandAt(int target, bool allowShift, int* headHex) const {
  if (headHex) *headHex = target;
  if (!combatManager || !IsFieldHex(target) || InEdgeColumn(target)) return false;
  CombatManager& cm = *combatManager;
  auto isFree = [&](int h, const CombatStack* allowed) {
    if (!IsFieldHex(h) || cm.IsHexBlocked(h)) return false;
    const CombatStack* occupant = cm.GetStackOnHex(h);
    return !occupant || occupant == allowed;
  };
  if (!isFree(target, this)) return false;
  if (!IsTwoHex()) return true;

  if (isFree(GetPlainNeighbourHex(target, facing == 1 ? DIRECTION_RIGHT : DIRECTION_LEFT), this)) return true;
  if (!allowShift) return false;
  const int behind = GetPlainNeighbourHex(target, facing == 1 ? DIRECTION_LEFT : DIRECTION_RIGHT);
  if (!isFree(behind, cm.GetStack(cm.actingStackSide, cm.actingStackSlot))) return false;
  if (headHex) *headHex = behind;
  return true;
}

// --- Move orders and walks --------------------------------------------------------------------

bool CombatStack::MoveTo(int target, bool turnBack) {
  targetSide = targetSlot = -1;
  if (!combatManager || !IsFieldHex(target) || !CanStandAt(target, false, nullptr)) return false;
  CombatManager& cm = *combatManager;
  cm.SetActingOutline(false);
  cm.ClearTargetHighlight(true);

  bool result = true;
  if (HasFlag(STACK_FLIES) || creatureId == 54 || creatureId == 55) {
    targetHex = target;
    BattlefieldPaths& paths = BattlePaths();
    if (paths.CanFlyTo(*this, target)) {
      if (HasFlag(STACK_FLIES))
        paths.FlyTo(*this, target, turnBack);
      else
        paths.TeleportTo(*this, target, turnBack);
    }
  } else {
    result = WalkTo(target, turnBack);
  }
  cm.SetActingOutline(true);
  return result;
}

bool CombatStack::FindPathTo(int target, std::vector<int>& steps) const {
  steps.clear();
  if (!combatManager) return false;
  int reach = GetSpeed();
  if (combatManager->tacticsPhase) reach = TACTICS_REACH;
  if (HasEffect(EFFECT_BOUND)) reach = 0;
  return BattlePaths().SearchRoute(*this, target, reach, steps);
}

bool CombatStack::CanReachToAttack(int target) const {
  if (!combatManager || !IsFieldHex(target)) return false;
  const bool tactics = combatManager->tacticsPhase != 0;
  const int reach = HasEffect(EFFECT_BOUND) ? 0 : tactics ? TACTICS_REACH : GetSpeed();
  return BattlePaths().SearchCombat(*this, GetControllingSide(), target, tactics, reach, -1);
}

bool CombatStack::WalkTo(int target, bool turnBack) {
  targetSide = targetSlot = -1;
  if (!combatManager) return false;
  CombatManager& cm = *combatManager;
  const int speed = GetSpeed();
  std::vector<int> route;
  if (!FindPathTo(target, route)) return false;

  UnlinkAura();
  UnlinkBinding();
  const int first = static_cast<int>(route.size()) - 1;
  const int stop = cm.tacticsPhase ? 0 : std::max(0, static_cast<int>(route.size()) - speed);
  hexesMoved = first - stop + 1;
  moving = 1;
  const int startFacing = facing;
  bool result = true;
  bool startMoving = true;  // the next step starts the move animation (and its sound)

  for (int i = first; i >= stop; --i) {
    const int direction = route[i];
    const int next = GetNeighbourHex(hex, direction);
    if (!IsFieldHex(next)) {  // a route that leaves the field: walk no further
      result = false;
      break;
    }
    if (cm.IsDefenderAtGate(*this, next)) {
      // Mid-walk the stack stops while the drawbridge comes down, then sets off again.
      if (i != first && !cm.IsHidden()) {
        PlaySound(SOUND_STOP_MOVING);
        StopSound(SOUND_MOVE);
        PlayAnimation(GROUP_STOP_MOVING, -1, 0);
        PlayAnimation(GROUP_STANDING, 1, 0);
        cm.DrawBattlefield(true);
        startMoving = true;
      }
      cm.OpenGate();
    }
    // A stop mark or a hidden hazard on the hexes the step leads to ends the walk there.
    bool last = i == stop;
    const int nextFacing = FacingAfterStep(facing, direction);
    const int nextSecond = IsTwoHex() ? (nextFacing == 1 ? next + 1 : next - 1) : -1;
    for (int h : {next, nextSecond}) {
      if (!IsFieldHex(h)) continue;
      if (BattlePaths().IsStopMarked(h) || (cm.hexes[h].flags & HEX_SPELL_MARK_4)) {
        last = true;
        result = false;
      }
      // Quicksand the stack did not know of is found by stepping into it: from now on it is seen.
      if (CombatManager::Obstacle* sand = cm.ObstacleOn(h, HEX_SPELL_MARK_4); sand && !sand->visible) {
        sand->visible = 1;
        cm.backgroundDrawn = 0;
      }
    }
    StepInDirection(direction, last, startMoving);
    startMoving = false;
    CheckHexHazards(!last);
    if (count <= 0 || IsDead()) {
      result = false;
      break;
    }
    if (last) break;
  }

  if (count > 0 && !IsDead()) {
    if (facing != startFacing && turnBack) TurnAround(true);
    LinkAura();
    animGroup = GROUP_STANDING;
    animFrame = 0;
  }
  moving = 0;
  if (!cm.IsHidden()) cm.DrawBattlefield(true);
  return result;
}

void CombatStack::StepInDirection(int direction, bool last, bool first) {
  if (!combatManager) return;
  CombatManager& cm = *combatManager;
  const bool shown = !cm.IsHidden();
  if (first && shown) SaveBackground();
  if (direction >= 0 && direction < HEX_DIRECTIONS && !FacesDirection(direction)) TurnAround(first);

  const int next = GetNeighbourHex(hex, direction);
  if (!IsFieldHex(next)) return;
  const bool twoHex = IsTwoHex();
  cm.steppingHexes = {hex, next, twoHex ? GetSecondHex() : -1,
                      twoHex ? (facing == 1 ? next + 1 : next - 1) : -1};
  cm.stepOffsetY = 0;
  stepDirection = direction;
  drawLayer = direction == 0 || direction == 5 ? LAYER_STEP_UP
              : direction == 2 || direction == 3 ? LAYER_STEP_DOWN
                                                  : LAYER_NORMAL;
  if (shown) {
    if (first) {
      PlaySound(SOUND_START_MOVING);
      PlayAnimation(GROUP_START_MOVING, -1, 0);
      PlaySound(SOUND_MOVE);
    }
    PlayAnimation(GROUP_MOVING, -1, 0);
  }
  cm.MoveStackToHex(*this, next);
  cm.steppingHexes.fill(-1);
  drawLayer = LAYER_NORMAL;
  if (last && shown) {
    PlaySound(SOUND_STOP_MOVING);
    StopSound(SOUND_MOVE);
    PlayAnimation(GROUP_STOP_MOVING, -1, 0);
    PlayAnimation(GROUP_STANDING, 1, 0);
  }
}

bool CombatStack::CheckHexHazards(bool moreSteps) {
  if (!combatManager) return false;
  bool struck = false;
  const int second = GetSecondHex();
  for (int h : {hex, second != hex ? second : -1}) {
    if (!IsFieldHex(h)) continue;
    // Each hazard strikes once per hex entered; a stack the first one killed meets no more.
    if (count > 0 && combatManager->FireWallTriggered(h, *this, moreSteps)) struck = true;
    if (count > 0 && combatManager->MineTriggered(h, *this, moreSteps)) struck = true;
  }
  return struck;
}

// --- Neighbours and directions ----------------------------------------------------------------

uint32_t CombatStack::GetEmptyDirectionMask(int from, int kind) const {
  uint32_t mask = IsTwoHex() ? 0 : ONE_HEX_UNUSED_DIRECTIONS;
  if (!combatManager) return mask | 0xff;
  const int directions = IsTwoHex() ? 8 : HEX_DIRECTIONS;
  for (int d = 0; d < directions; ++d) {
    const CombatStack* other = combatManager->GetStackOnHex(GetAdjacentHex(from, d));
    const bool counts = other && other != this && (kind == ANY_STACK || IsEnemyOf(other));
    if (!counts) mask |= 1u << d;
  }
  return mask;
}

int CombatStack::DirectionToStack(int from, const CombatStack* target, int targetHex) const {
  const int second = target ? target->GetSecondHex() : -1;
  const int directions = IsTwoHex() ? 8 : HEX_DIRECTIONS;
  for (int d = 0; d < directions; ++d) {
    const int h = GetAdjacentHex(from, d);
    if (h >= 0 && (h == targetHex || h == second)) return d;
  }
  return -1;
}

int CombatStack::FindAttackDirection(int from, const CombatStack* target) const {
  if (!combatManager || !target) return -1;
  int other = -1;
  const int directions = IsTwoHex() ? 8 : HEX_DIRECTIONS;
  for (int d = 0; d < directions; ++d) {
    if (combatManager->GetStackOnHex(GetAdjacentHex(from, d)) != target) continue;
    if (FacesDirection(d)) return d;
    if (other < 0) other = d;
  }
  return other;
}

// --- Combat AI measures -----------------------------------------------------------------------

namespace {

// Turns to cover `distance` at `speed` (1 for a speed of 0).
int TurnsFor(int distance, int speed) { return speed > 0 ? (distance + speed - 1) / speed : 1; }

}  // namespace

void CombatStack::NoteReachableTarget(CombatStack* target, double value, int distance) {
  if (!target) return;
  const int speed = GetSpeed();
  int turns = TurnsFor(distance, speed);
  if (turns <= 1 || speed == 0) {
    turns = 1;
    if (target->slot >= 0 && target->slot < MAX_STACKS_PER_SIDE) aiReachableMask |= 1u << target->slot;
  }
  if (aiBestTarget) {
    const int bestTurns = CanShoot(nullptr) ? 1 : std::max(1, TurnsFor(aiBestDistance, speed));
    if (bestTurns < turns || (bestTurns == turns && aiBestValue >= value)) return;
  }
  aiBestTarget = target;
  aiBestValue = value;
  aiBestDistance = distance;
}

int CombatStack::GetTurnsToReach(int speed) const {
  if (CanShoot(nullptr) || speed <= 0) return 1;
  const int turns = TurnsFor(aiBestDistance, speed);
  return turns > 0 ? turns : 1;
}

uint32_t CombatStack::GetAttackedHexMask(int from, const CombatStack* target, int targetHex) const {
  if (creatureId != 47) return IsTwoHex() ? 0xff : 0x3f;
  return ThreeDirectionMask(DirectionToStack(from, target, targetHex), IsTwoHex());
}

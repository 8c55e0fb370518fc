// The siege tests that the stack rules consult: the moat under a defender, and whether a shot
// crosses the wall or flies far. Without a siege there is no wall and no moat.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "combat/BattlefieldPaths.h"
#include "combat/CombatManager.h"
#include "world/Hero.h"

namespace {

constexpr int GATE_HEX = 96;
constexpr int DRAWBRIDGE_HEX = 95;
constexpr int SECOND_DRAWBRIDGE_HEX = 94;
constexpr int GATE_CLOSED = 3;
constexpr int DRAWBRIDGE_STEP_MS = 100;
constexpr int LONG_SHOT_DISTANCE = 10;
constexpr int ARTIFACT_NO_RANGE_PENALTY = 91;

}  // namespace

const std::array<int, COMBAT_ROWS> CombatManager::WALL_LINE = {12, 29, 45, 62, 78, 96, 112, 130, 147, 165, 182};
const std::array<int, COMBAT_ROWS> CombatManager::MOAT_COLUMN = {11, 28, 44, 61, 77, 95, 111, 129, 146, 164, 181};
const std::array<int, COMBAT_ROWS> CombatManager::SECOND_MOAT_COLUMN = {10, 27, 43, 60, 76, 94,
                                                                        110, 128, 145, 163, 180};

bool CombatManager::IsMoatHex(int hex) const {
  if (!hasMoat || !IsFieldHex(hex)) return false;
  const int row = hex / COMBAT_COLUMNS;
  const bool gateClosed = gateState == GATE_CLOSED;
  if (hex == MOAT_COLUMN[row]) return hex != DRAWBRIDGE_HEX || gateClosed;
  if (doubleMoat && hex == SECOND_MOAT_COLUMN[row]) return hex != SECOND_DRAWBRIDGE_HEX || gateClosed;
  return false;
}

bool CombatManager::IsAtOrBeyondWallLine(int hex) const {
  return IsFieldHex(hex) && hex >= WALL_LINE[hex / COMBAT_COLUMNS];
}

bool CombatManager::IsLineClearOfWalls(int from, int to) const {
  if (siegeLevel <= 0 || from == to || !IsFieldHex(from) || !IsFieldHex(to)) return true;
  double row = from / COMBAT_COLUMNS, column = from % COMBAT_COLUMNS;
  const int dr = to / COMBAT_COLUMNS - from / COMBAT_COLUMNS;
  const int dc = to % COMBAT_COLUMNS - from % COMBAT_COLUMNS;
  const int n = std::max(std::abs(dr), std::abs(dc));
  const double stepRow = static_cast<double>(dr) / n / COMBAT_COLUMNS;
  const double stepColumn = static_cast<double>(dc) / n / COMBAT_COLUMNS;
  for (int i = 0; i < COMBAT_COLUMNS * n; ++i) {
    row += stepRow;
    column += stepColumn;
    const int hex = static_cast<int>(row) * COMBAT_COLUMNS + static_cast<int>(column);
    if (!IsFieldHex(hex)) continue;
    if (hex == GATE_HEX) {
      if (gateState == GATE_CLOSED) return false;
    } else if (hex == WALL_LINE[hex / COMBAT_COLUMNS] && (hexes[hex].flags & HEX_BLOCKED)) {
      return false;
    }
  }
  return true;
}

bool CombatManager::IsShotThroughWall(int side, int from, int to) const {
  if (!IsFieldHex(from) || !IsFieldHex(to) || IsAtOrBeyondWallLine(from) || !IsAtOrBeyondWallLine(to)) return false;
  const Hero* hero = side == 0 || side == 1 ? heroes[side] : nullptr;
  if (hero && hero->HasArtifact(ARTIFACT_NO_RANGE_PENALTY)) return false;
  return !IsLineClearOfWalls(from, to);
}

bool CombatManager::IsLongShot(int side, int from, int to) const {
  const Hero* hero = side == 0 || side == 1 ? heroes[side] : nullptr;
  if (hero && hero->HasArtifact(ARTIFACT_NO_RANGE_PENALTY)) return false;
  return IsFieldHex(from) && IsFieldHex(to) && GetHexDistance(from, to) > LONG_SHOT_DISTANCE;
}

bool CombatManager::IsHexBlocked(int hex) const {
  if (!IsFieldHex(hex)) return true;
  if (siegeLevel > 0 && (hex == GATE_HEX || hex == DRAWBRIDGE_HEX)) {
    if (gateState != GATE_CLOSED) return false;
    // A defender may pass the closed gate while the drawbridge and the hex before it are clear.
    auto clear = [&](int h) { return hexes[h].occupantSide == HEX_NONE && hexes[h].corpseCount == 0; };
    return !(actingSide == 1 && clear(DRAWBRIDGE_HEX) && clear(SECOND_DRAWBRIDGE_HEX));
  }
  return (hexes[hex].flags & HEX_BLOCKED) != 0;
}

bool CombatManager::IsDefenderAtGate(const CombatStack& stack, int hex) const {
  if (stack.GetControllingSide() != 1 || siegeLevel <= 0 || gateState != GATE_CLOSED) return false;
  auto atGate = [](int h) { return h == SECOND_DRAWBRIDGE_HEX || h == DRAWBRIDGE_HEX || h == GATE_HEX; };
  if (atGate(hex)) return true;
  return stack.IsTwoHex() && atGate(stack.facing == 0 ? hex - 1 : hex + 1);
}

void CombatManager::OpenGate() {
  if (!IsHidden()) {
    PlayCombatSound("drawbrg.82m");
    for (int state = GATE_CLOSED; state > 1; --state) {
      gateState = state;
      DrawBattlefield(true);
      Pause(DRAWBRIDGE_STEP_MS);
    }
  }
  gateState = 1;
  BattlePaths().OpenGateHexes();
}

void CombatManager::UpdateDrawbridge() {
  if (siegeLevel <= 0 || gateState != 1) return;
  for (int h : {SECOND_DRAWBRIDGE_HEX, DRAWBRIDGE_HEX, GATE_HEX})
    if (hexes[h].occupantSide != HEX_NONE) return;
  gateState = GATE_CLOSED;
  if (!IsHidden()) DrawBattlefield(true);
}

// The catapult's shot at the walls comes with the siege's wall rules.
void CombatManager::ShootWall(CombatStack&, int) {}

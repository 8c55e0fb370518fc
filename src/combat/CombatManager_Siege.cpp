// The siege's walls and gate: the works set up from the wall table, the tests that the stack
// rules consult (the moat under a defender, whether a shot crosses the wall or flies far,
// which gate hexes block), the damage a wall piece takes, the drawbridge, and the stacks that
// fade from the field. Without a siege there is no wall and no moat.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "combat/BattlefieldPaths.h"
#include "combat/CombatManager.h"
#include "engine/loop/HeroWindowManager.h"
#include "world/Hero.h"
#include "world/Town.h"

namespace {

using siege::GATE_CLOSED;
using siege::GATE_DESTROYED;
using siege::GATE_OPEN;
// Hexes 94, 95 and 96 lie side by side in row 5, which starts at hex 85 with 17 columns, so the
// way in is one straight line.
constexpr int GATE_HEX = 96;
constexpr int DRAWBRIDGE_HEX = 95;
constexpr int SECOND_DRAWBRIDGE_HEX = 94;
constexpr int DOUBLE_MOAT_TOWN = 7;
constexpr int DRAWBRIDGE_STEP_MS = 100;
constexpr int FADE_OUT_MS = 150;
constexpr int CROSS_FADE_STEPS = 8;
// The four main wall pieces, one hit point stronger at the third level.
constexpr int MAIN_WALL_PIECES[] = {6, 8, 10, 12};
constexpr int FIRST_COVER_PIECE = siege::PIECE_KEEP_COVER;
constexpr int LONG_SHOT_DISTANCE = 10;
constexpr int ARTIFACT_NO_RANGE_PENALTY = 91;

}  // namespace

// Indexed by row, as hex / COMBAT_COLUMNS. The moat tables follow this one: in each row the first
// moat hex is the wall hex minus 1, the second minus 2. The three must change together.
const std::array<int, COMBAT_ROWS> CombatManager::WALL_LINE = {12, 29, 45, 62, 78, 96, 112, 130, 147, 165, 182};
const std::array<int, COMBAT_ROWS> CombatManager::MOAT_COLUMN = {11, 28, 44, 61, 77, 95, 111, 129, 146, 164, 181};
const std::array<int, COMBAT_ROWS> CombatManager::SECOND_MOAT_COLUMN = {10, 27, 43, 60, 76, 94,
                                                                        110, 128, 145, 163, 180};

// The hexes under the lowered bridge stop being moat as soon as the gate is anything but closed,
// destroyed included; the rest of the moat stays whatever the gate does.
bool CombatManager::IsMoatHex(int hex) const {
  if (!hasMoat || !IsFieldHex(hex)) return false;
  const int row = hex / COMBAT_COLUMNS;
  const bool gateClosed = gateState == GATE_CLOSED;
  if (hex == MOAT_COLUMN[row]) return hex != DRAWBRIDGE_HEX || gateClosed;
  if (doubleMoat && hex == SECOND_MOAT_COLUMN[row]) return hex != SECOND_DRAWBRIDGE_HEX || gateClosed;
  return false;
}

// The wall hex itself counts as beyond: in row 5, hex 96 passes and hex 95 does not.
bool CombatManager::IsAtOrBeyondWallLine(int hex) const {
  return IsFieldHex(hex) && hex >= WALL_LINE[hex / COMBAT_COLUMNS];
}

// Walks the straight line between the hexes in steps of 1/17 of a hex along its longer axis and
// looks up the hex under each sample. From 88 to 98, n is 10, so 170 samples run along row 5 and
// meet the gate at column 11. Equal hexes return early, which also keeps n from being 0 in the
// divisions.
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
    // The gate is judged by its state and not by HEX_BLOCKED, which SetUpSiegeWalls sets on its
    // hex as on the others.
    if (hex == GATE_HEX) {
      if (gateState == GATE_CLOSED) return false;
    } else if (hex == WALL_LINE[hex / COMBAT_COLUMNS] && (hexes[hex].flags & HEX_BLOCKED)) {
      return false;
    }
  }
  return true;
}

// Only a shot from outside at a target on or behind the wall line can count; shots outward or
// along one side of the wall never do.
bool CombatManager::IsShotThroughWall(int side, int from, int to) const {
  if (!IsFieldHex(from) || !IsFieldHex(to) || IsAtOrBeyondWallLine(from) || !IsAtOrBeyondWallLine(to)) return false;
  const Hero* hero = side == 0 || side == 1 ? heroes[side] : nullptr;
  if (hero && hero->HasArtifact(ARTIFACT_NO_RANGE_PENALTY)) return false;
  return !IsLineClearOfWalls(from, to);
}

// A distance of 10 is still short, 11 is long. The same artifact that lifts the wall penalty lifts
// this one.
bool CombatManager::IsLongShot(int side, int from, int to) const {
  const Hero* hero = side == 0 || side == 1 ? heroes[side] : nullptr;
  if (hero && hero->HasArtifact(ARTIFACT_NO_RANGE_PENALTY)) return false;
  return IsFieldHex(from) && IsFieldHex(to) && GetHexDistance(from, to) > LONG_SHOT_DISTANCE;
}

bool CombatManager::IsHexBlocked(int hex) const {
  if (!IsFieldHex(hex)) return true;
  if (siegeLevel > 0 && (hex == GATE_HEX || hex == DRAWBRIDGE_HEX)) {
    // Open or destroyed, the gate leaves both hexes free even if their blocked flag is still set.
    if (gateState != GATE_CLOSED) return false;
    // A defender may pass the closed gate while the drawbridge and the hex before it are clear.
    auto clear = [&](int h) { return hexes[h].occupantSide == HEX_NONE && hexes[h].corpseCount == 0; };
    return !(actingSide == 1 && clear(DRAWBRIDGE_HEX) && clear(SECOND_DRAWBRIDGE_HEX));
  }
  return (hexes[hex].flags & HEX_BLOCKED) != 0;
}

bool CombatManager::IsDefenderAtGate(const CombatStack& stack, int hex) const {
  // The second hex of a wide stack lies behind it, so it depends on the facing; -1 for a one-hex
  // stack matches no gate hex.
  return IsDefenderAtGate(stack.GetControllingSide(), hex, stack.IsTwoHex() ? (stack.facing == 0 ? hex - 1 : hex + 1) : -1);
}

bool CombatManager::IsDefenderAtGate(int controllingSide, int hex, int secondHex) const {
  if (controllingSide != 1 || siegeLevel <= 0 || gateState != GATE_CLOSED) return false;
  auto atGate = [](int h) { return h == SECOND_DRAWBRIDGE_HEX || h == DRAWBRIDGE_HEX || h == GATE_HEX; };
  return atGate(hex) || atGate(secondHex);
}

void CombatManager::OpenGate() {
  if (!IsHidden()) {
    PlayCombatSound("drawbrg.82m");
    // The values between GATE_CLOSED and GATE_OPEN serve as animation frames, so the two constants
    // must stay in this order. While they show, every test for a closed gate already fails.
    for (int state = GATE_CLOSED; state > GATE_OPEN; --state) {
      gateState = state;
      AddDirtyRect(siege::DRAWBRIDGE_LEFT, siege::DRAWBRIDGE_TOP, siege::DRAWBRIDGE_RIGHT, siege::DRAWBRIDGE_BOTTOM);
      DrawBattlefield(true);
      Pause(DRAWBRIDGE_STEP_MS);
    }
  }
  // Set outside the animation, so that a hidden battle ends in the same state.
  gateState = GATE_OPEN;
  if (!IsHidden()) DrawBattlefield(true);
  BattlePaths().OpenGateHexes();
}

void CombatManager::CloseGateIfClear() {
  // Only a fully open gate can close, so a destroyed one stays down for good.
  if (!town || siegeLevel <= 0 || gateState != GATE_OPEN) return;
  // Corpses hold the bridge down just as living stacks do.
  auto clear = [&](int h) { return hexes[h].occupantSide == HEX_NONE && hexes[h].corpseCount == 0; };
  if (!clear(GATE_HEX) || !clear(DRAWBRIDGE_HEX)) return;
  if (town->townType == DOUBLE_MOAT_TOWN && !clear(SECOND_DRAWBRIDGE_HEX)) return;
  if (!IsHidden()) {
    PlayCombatSound("drawbrg.82m");
    for (int state = GATE_OPEN; state < GATE_CLOSED; ++state) {
      gateState = state;
      AddDirtyRect(siege::DRAWBRIDGE_LEFT, siege::DRAWBRIDGE_TOP, siege::DRAWBRIDGE_RIGHT, siege::DRAWBRIDGE_BOTTOM);
      DrawBattlefield(true);
      Pause(DRAWBRIDGE_STEP_MS);
    }
  }
  gateState = GATE_CLOSED;
  if (!IsHidden()) DrawBattlefield(true);
}

// --- The works set up, and the damage they take -------------------------------------------------

void CombatManager::SetUpSiegeWalls() {
  // Cleared before the early return, so a battle without walls keeps no hit points from an earlier
  // siege.
  wallHitPoints.fill(0);
  if (siegeLevel <= 0 || !town || surrounded) return;
  const auto& table = siegeWallTable[siege::ClampTownType(town->townType)];
  // Pieces from the keep's cover on get 1 whatever the table says, because they fall with their
  // tower and not by their own damage.
  for (int p = 0; p < SIEGE_WALL_PIECES; ++p)
    wallHitPoints[p] = p >= FIRST_COVER_PIECE ? 1 : std::max<int32_t>(0, table[p].hitPoints);
  if (siegeLevel >= 3)
    for (int p : MAIN_WALL_PIECES) ++wallHitPoints[p];
  // The gate's hex is blocked too. DamageWall lifts the flag from a hex once its piece is
  // breached.
  for (int hex : WALL_LINE) hexes[hex].flags |= HEX_BLOCKED;
}

void CombatManager::DamageWall(int target, int damage) {
  if (damage < 1 || target < 0 || target >= siege::TARGETS) return;
  const siege::Target& t = siege::TARGET_TABLE[target];
  // A reference, so the subtraction below changes the stored piece. With 2 points left, damage 3
  // gives 0 and the breach follows; damage 1 leaves 1 and nothing else happens.
  int32_t& hp = wallHitPoints[t.piece];
  // A piece already down is ignored, so its breach is carried out once.
  if (hp <= 0) return;
  hp = std::max(0, hp - damage);
  if (hp > 0) return;
  // A negative breachHex means that the fall of this piece opens no hex.
  if (t.breachHex >= 0) hexes[t.breachHex].flags &= ~HEX_BLOCKED;
  switch (target) {
    case siege::TARGET_UPPER_TOWER: wallHitPoints[siege::PIECE_UPPER_TOWER_COVER] = 0; break;
    case siege::TARGET_GATE: gateState = GATE_DESTROYED; break;
    case siege::TARGET_LOWER_TOWER: wallHitPoints[siege::PIECE_LOWER_TOWER_COVER] = 0; break;
    case siege::TARGET_KEEP: wallHitPoints[siege::PIECE_KEEP_COVER] = 0; break;
    default: break;
  }
}

// --- The dead leave the field ---------------------------------------------------------------------

void CombatManager::FadeOutKilledStacks() {
  const bool shown = !IsHidden() && !IsDrawingSuspended();
  DirtyRect area;
  if (shown) {
    for (int side = 0; side < COMBAT_SIDES; ++side)
      for (int slot = 0; slot < MAX_STACKS_PER_SIDE; ++slot)
        redrawMarks[side][slot] = removedMarks[side][slot] ? 1 : redrawMarks[side][slot];
    // The shared dirty rectangle is borrowed to measure the marked stacks, then put back so that
    // pending redraws are not lost.
    const DirtyRect saved = dirtyRect;
    dirtyRect = DirtyRect{};
    AddRedrawRectOfStacks();
    area = dirtyRect;
    dirtyRect = saved;
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    // The old picture must be saved before the stacks leave their hexes, as the cross-fade starts
    // from it. Right and bottom are inclusive, hence the + 1: 10 to 19 is 10 wide.
    if (!drawTarget && heroWindowManager && !area.Empty())
      heroWindowManager->SaveRegion(area.left, area.top, area.right - area.left + 1, area.bottom - area.top + 1);
  }
  // Runs in hidden battles too, since the occupancy is game state and not only display.
  for (int side = 0; side < COMBAT_SIDES; ++side)
    for (int slot = 0; slot < MAX_STACKS_PER_SIDE; ++slot) {
      if (!removedMarks[side][slot]) continue;
      CombatStack& s = stacks[side][slot];
      for (int h : {s.hex, s.IsTwoHex() ? s.GetSecondHex() : -1}) {
        // A hex is released only if it still names this very stack, so another stack standing
        // there is kept.
        if (!IsFieldHex(h) || hexes[h].occupantSide != side || hexes[h].occupantSlot != slot) continue;
        hexes[h].occupantSide = hexes[h].occupantSlot = hexes[h].occupantPart = HEX_NONE;
      }
    }
  if (!shown) return;
  DrawBattlefield(false);
  if (!drawTarget && heroWindowManager && !area.Empty()) {
    // At a factor of 1 this is 150 / 8, cut to 18 ms a step; a small factor could give 0, so the
    // call below uses at least 1.
    const int step = static_cast<int>(FADE_OUT_MS * CombatSpeedFactor() / CROSS_FADE_STEPS);
    heroWindowManager->CrossFadeRegion(area.left, area.top, area.right - area.left + 1, area.bottom - area.top + 1,
                                       std::max(step, 1));
  }
}

// The pointer over the adventure map: the cell under it, the cursor frame that tells what a
// press there would do (and the pending command that a press carries out), and the cell's
// description in the bottom line. On another player's turn the pointer only tells this
// machine's heroes and towns apart.
#include "adventure/screen/AdvManager.h"
#include "adventure/screen/MapViewTables.h"
#include "adventure/screen/RolloverText.h"
#include "adventure/screen/TAdvMapWindow.h"
#include "engine/loop/MouseManager.h"
#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/MoveCost.h"

namespace {

constexpr int CELL = 32;
constexpr int WATER = 8;
constexpr int LANDING_CLASS = 3, BOAT_CLASS = 8, GARRISON_CLASS = 33, HERO_CLASS = 34, MONSTER_CLASS = 54,
              SEA_RUIN_CLASS = 85, SHIPYARD_CLASS = 87, TOWN_CLASS = 98;
// A bit above the per-player visibility bits, which the handlers below test as 1u << player.
constexpr uint16_t GUARDED_BIT = 0x100;  // visibility bit 8: next to a wandering monster
constexpr uint8_t NONE = 255;

// Cursor frames of the adventure set.
enum CursorFrame : int {
  POINTER = 0,
  HERO_FRAME = 2,
  TOWN_FRAME = 3,
  MOVE_FRAME = 4,
  ATTACK_FRAME = 5,
  BOAT_FRAME = 6,
  DISEMBARK_FRAME = 7,
  MEET_FRAME = 8,
  VISIT_FRAME = 9,
  BOAT_VISIT_FRAME = 28,
  FIRST_SCROLL_FRAME = 32,
  LAST_SCROLL_FRAME = 39,
};
// Walking frames lie in blocks of six, a block for each extra turn. Bases 4 to 9 with 0 to 3 extra
// turns fill frames 4 to 27; the boat visit has its own run, 28 to 31, just below the scroll
// arrows.
constexpr int FRAMES_PER_TURN = 6;
// The cap also keeps the frame arithmetic inside those blocks: a fourth extra turn would carry
// MOVE_FRAME to 28, a boat visit frame.
constexpr int MAX_EXTRA_TURNS = 3;

// The range checks come before SameTeam, so an unowned object (owner -1) is on nobody's team.
// Needs a loaded game.
bool OnTeam(int owner, int player) {
  return owner >= 0 && owner < MAX_PLAYERS && player >= 0 && player < MAX_PLAYERS && SameTeam(*game, owner, player);
}

// Gives -1 for a cell without a hero or with a hero number outside the list, so callers can
// compare the result with a player without checking the cell first.
int HeroOwnerAt(const MapCell& cell) {
  if (cell.objectClass != HERO_CLASS || cell.data < 0 || static_cast<size_t>(cell.data) >= game->heroes.size()) return -1;
  return game->heroes[cell.data].owner;
}

}  // namespace

// Counts further turns after this one by rounding the missing movement up to whole turns. With 300
// left and 1000 a turn, cost 1300 gives 999 / 1000 + 1 = 1, and cost 1301 gives 1000 / 1000 + 1 =
// 2.
int AdvManager::TurnsToReach(int cost, int movementLeft, int fullMovement) {
  if (cost <= movementLeft) return 0;
  // Also keeps the division below from dividing by zero.
  if (fullMovement <= 0) return MAX_EXTRA_TURNS;
  return std::min((cost - movementLeft - 1) / fullMovement + 1, MAX_EXTRA_TURNS);
}

// Picks the base frame from terrain, entrance and guard alone; PointAtCellOnLocalTurn then
// overrides it for certain object classes and adds the turns.
int AdvManager::CursorForCell(int x, int y, int level, bool inBoat) {
  if (!game || !game->map.IsOnMap(x, y, level)) return POINTER;
  const MapCell& cell = game->map.Cell(x, y, level);
  const bool entrance = (cell.flags & CELL_ENTRANCE) != 0;
  const bool water = cell.terrain == WATER;
  // Decided before the guard test, so a hero aboard gets no attack frame here beside a monster.
  if (inBoat) return entrance && water ? BOAT_VISIT_FRAME : BOAT_FRAME;
  const bool guarded = (game->map.visibility[game->map.CellIndex(x, y, level)] & GUARDED_BIT) != 0;
  // Beside a monster a step is an attack, unless the object is visited from beside it.
  if (guarded && !(entrance && IsVisitFromBesideClass(cell.objectClass))) return ATTACK_FRAME;
  if (entrance && (!water || cell.objectClass == SEA_RUIN_CLASS)) return VISIT_FRAME;
  return MOVE_FRAME;
}

void AdvManager::SetRolloverText(const std::string& text) {
  if (window) window->SetStatusLineText(text);
}

// The command is stored even when the frame stays the same, because neighbouring cells can share a
// frame and differ in command: TOWN_FRAME goes with both selecting a town and opening it.
void AdvManager::ShowPointer(int frame, int command) {
  pendingCommand = command;
  if (frame != cursorFrame) SetCursorFrame(frame);
}

// Leaves the bottom line alone while the chat line has the focus, so typing is not overwritten.
void AdvManager::WriteRollover(int x, int y, int level) {
  if (!game || (window && window->ChatLineHasFocus())) return;
  Player& local = game->GetLocalPlayer();
  Hero* lifted = nullptr;
  // A lifted hero is looked for at the view's centre cell, and just while the local player is the
  // one to move. The index test rejects a player with no hero selected.
  if (selectedHeroLifted && x == viewX + CENTRE_COLUMN && y == viewY + CENTRE_ROW && &local == currentPlayer &&
      local.selectedHero < MAX_HEROES)
    lifted = &game->heroes[local.selectedHero];
  RolloverLift lift;
  // The description must be taken between Lift and Release; when Lift fails the old text stays.
  if (!lift.Lift(*game, x, y, level, lifted)) return;
  std::string text = DescribeCell(*game, x, y, level, CurrentCellViewer(), ROLLOVER_SEPARATORS);
  lift.Release();
  SetRolloverText(text);
}

void AdvManager::OnMouseMove(int x, int y) {
  const bool insideView = x >= VIEW_LEFT && x < VIEW_LEFT + VIEW_WIDTH && y >= VIEW_TOP && y < VIEW_TOP + VIEW_HEIGHT;
  if (!insideView) {
    // A scroll arrow stays while the pointer rests in the edge-scroll zone.
    const bool edgeZone = x >= 0 && y >= 0 && x < 800 && y < 600 && (x < 16 || x > 784 || y < 16 || y > 584);
    if (!(cursorFrame >= FIRST_SCROLL_FRAME && cursorFrame <= LAST_SCROLL_FRAME && edgeZone) && cursorFrame != POINTER)
      SetCursorFrame(POINTER);
    mouseColumn = mouseRow = -1;  // back over the map, the cell is evaluated afresh
    if (window) window->UpdateStatusLine(x, y);
    return;
  }
  // The cells as the map view draws them and a press picks them.
  const int column = x / CELL, row = (y - VIEW_TOP) / CELL;
  // Movement within one cell ends here, so a change of game state under a resting pointer goes
  // unnoticed until RefreshMouseOver clears the remembered column.
  if (column == mouseColumn && row == mouseRow) return;
  mouseColumn = column;
  mouseRow = row;
  // Dropped before the early return below, so a press cannot carry out the previous cell's
  // command.
  pendingCommand = NO_COMMAND;
  if (!game || !currentPlayer) return;
  const int cx = viewX + column, cy = viewY + row, level = viewLevel;
  cellUnderMouse = mappoint::Pack(cx, cy, level);
  if (currentPlayer->IsLocalHuman()) PointAtCellOnLocalTurn(cx, cy, level);
  else PointAtCellOnOtherTurn(cx, cy, level);
}

void AdvManager::PointAtCellOnOtherTurn(int x, int y, int level) {
  GameMap& map = game->map;
  const int localIndex = game->GetLocalPlayerIndex();
  const Player& local = game->GetLocalPlayer();
  const Hero* selected = local.selectedHero < MAX_HEROES ? &game->heroes[local.selectedHero] : nullptr;
  // The order matters: the map and player ranges are checked before they serve as an index and a
  // shift count. A selected hero on another level also leaves the plain pointer.
  if (!map.IsOnMap(x, y, level) || localIndex < 0 || localIndex >= MAX_PLAYERS ||
      !(map.visibility[map.CellIndex(x, y, level)] & (1u << localIndex)) ||
      (selected && selected->placement.level != level)) {
    ShowPointer(POINTER, NO_COMMAND);
    return;
  }
  WriteRollover(x, y, level);
  const MapCell& cell = map.Cell(x, y, level);
  const int heroOwner = HeroOwnerAt(cell);
  if (heroOwner >= 0 && game->IsLocalHumanPlayer(heroOwner)) {
    ShowPointer(HERO_FRAME, cell.data == local.selectedHero ? OPEN_HERO_SCREEN : SELECT_HERO_HERE);
  } else if (cell.objectClass == TOWN_CLASS && game->IsLocalHumanPlayer(GetCellOwner(*game, cell))) {
    ShowPointer(TOWN_FRAME, cell.data == local.selectedTown ? OPEN_TOWN_SCREEN : SELECT_TOWN_HERE);
  } else {
    ShowPointer(POINTER, NO_COMMAND);
  }
}

void AdvManager::PointAtCellOnLocalTurn(int x, int y, int level) {
  GameMap& map = game->map;
  const int player = currentPlayerIndex;
  if (!map.IsOnMap(x, y, level) || player < 0 || player >= MAX_PLAYERS ||
      !(map.visibility[map.CellIndex(x, y, level)] & (1u << player))) {
    ShowPointer(POINTER, NO_COMMAND);  // the bottom line keeps its text
    return;
  }
  // Written before the level and route tests, so a visible cell is described even when no command
  // applies to it.
  WriteRollover(x, y, level);
  const MapCell& cell = map.Cell(x, y, level);
  const int owner = GetCellOwner(*game, cell);
  const bool teamTown = cell.objectClass == TOWN_CLASS && OnTeam(owner, player);
  const bool teamShipyard = cell.objectClass == SHIPYARD_CLASS && OnTeam(owner, player);
  Hero* hero = SelectedHero();
  if (hero && hero->placement.level != level) {
    ShowPointer(POINTER, NO_COMMAND);
    return;
  }
  // Towns and shipyards count for the whole team here, but heroes just for the player itself.
  if (!hero) {
    // A press selects the town or hero (opens the town when it is the selected one).
    if (teamTown) ShowPointer(TOWN_FRAME, cell.data == currentPlayer->selectedTown ? OPEN_TOWN_SCREEN : SELECT_TOWN_HERE);
    else if (HeroOwnerAt(cell) == player) ShowPointer(HERO_FRAME, SELECT_HERO_HERE);
    else if (teamShipyard) ShowPointer(BOAT_FRAME, VISIT_SHIPYARD);
    else ShowPointer(POINTER, NO_COMMAND);
    return;
  }
  // Comparing x and y is enough, since a hero on another level has already returned.
  if (hero->placement.x == x && hero->placement.y == y) {
    ShowPointer(HERO_FRAME, OPEN_HERO_SCREEN);
    return;
  }
  // A blocked cell cannot be walked to, yet a press on a team town or shipyard there still works.
  if (cell.flags & CELL_BLOCKED) {
    if (teamTown) ShowPointer(TOWN_FRAME, SELECT_TOWN_HERE);
    else if (teamShipyard) ShowPointer(BOAT_FRAME, VISIT_SHIPYARD);
    else ShowPointer(POINTER, NO_COMMAND);
    return;
  }
  // Land and water meet only where a boat, a hero or a landing lets them.
  const bool inBoat = (hero->heroFlags & HERO_ABOARD) != 0;
  const bool water = cell.terrain == WATER;
  const bool entrance = (cell.flags & CELL_ENTRANCE) != 0;
  // Aboard, the goal is water or a landing; on foot it is land, or a water entrance holding a
  // hero, a boat or a sea ruin.
  const bool target = inBoat ? water || cell.objectClass == LANDING_CLASS
                             : !water || (entrance && (cell.objectClass == HERO_CLASS || cell.objectClass == BOAT_CLASS ||
                                                       cell.objectClass == SEA_RUIN_CLASS));
  int cost = 0;
  // The route is asked for last, so cells ruled out by terrain cost no search.
  if (!target || !routeProvider || !routeProvider->ReachCost(*hero, x, y, level, cost)) {
    ShowPointer(POINTER, NO_COMMAND);
    return;
  }
  const int turns = TurnsToReach(cost, hero->movementLeft, hero->maxMovement);
  int base = CursorForCell(x, y, level, inBoat);
  switch (cell.objectClass) {
    case BOAT_CLASS:
      if (inBoat) {
        ShowPointer(POINTER, NO_COMMAND);
        return;
      }
      base = BOAT_FRAME;
      break;
    case LANDING_CLASS:
      if (inBoat) base = DISEMBARK_FRAME;
      break;
    // Replaces the base whatever CursorForCell found, so a team hero beside a monster still shows
    // the meeting frame.
    case HERO_CLASS: base = OnTeam(HeroOwnerAt(cell), player) ? MEET_FRAME : ATTACK_FRAME; break;
    case MONSTER_CLASS: base = ATTACK_FRAME; break;
    case GARRISON_CLASS: {
      const Garrison* garrison = cell.data >= 0 && static_cast<size_t>(cell.data) < game->garrisons.size()
                                     ? &game->garrisons[cell.data] : nullptr;
      // An empty or allied garrison keeps the base frame, which may already be an attack because
      // of a monster nearby.
      if (entrance && !OnTeam(owner, player) && garrison && garrison->army.HasAnyCreature()) base = ATTACK_FRAME;
      break;
    }
    case TOWN_CLASS: {
      Town* town = cell.data >= 0 && static_cast<size_t>(cell.data) < game->towns.size() ? &game->towns[cell.data] : nullptr;
      // As with garrisons, an undefended foreign town keeps its base frame.
      if (entrance && !OnTeam(owner, player) && town && town->HasDefenders()) base = ATTACK_FRAME;
      break;
    }
    default: break;
  }
  // A move two extra turns away is 4 + 6 * 2 = 16. A boat visit steps by one, 28 + 2 = 30; steps
  // of six would run to 40, past the scroll arrows.
  const int frame = inBoat && base == BOAT_VISIT_FRAME ? BOAT_VISIT_FRAME + turns : base + FRAMES_PER_TURN * turns;
  ShowPointer(frame, WALK_TO_PRESSED_CELL);
}

// Evaluates the cell again after the game changed under a still pointer. Clearing the column
// defeats the same-cell return in OnMouseMove.
void AdvManager::RefreshMouseOver() {
  if (!currentPlayer || !currentPlayer->IsLocalHuman()) return;
  int x = pointerX, y = pointerY;
  if (mouseManager) mouseManager->GetPosition(x, y);
  mouseColumn = -1;
  OnMouseMove(x, y);
}

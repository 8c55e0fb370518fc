/*
 * Lets the player pick one map cell by moving the pointer over the map view and pressing. Each
 * move to a new cell stores its column and row in the adventure manager, tests it with the virtual
 * IsTarget and sets both result_ and the cursor. A press then relies on that stored verdict, and
 * Close turns the event into a close command. PickMapTarget wraps the whole run and reads the cell
 * back from the same shared column and row, so the two stay in step.
 */
#include "adventure/screen/TMapTargetWindow.h"

#include <memory>

#include "adventure/screen/AdvManager.h"
#include "engine/core/ScanCodes.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/MouseManager.h"
#include "engine/ui/TClickArea.h"
#include "engine/ui/TWidget.h"
#include "world/Game.h"
#include "world/GameMap.h"
#include "world/MapPoint.h"

namespace {

constexpr int BOAT_CLASS = 8;
constexpr int MAP_AREA = 0;
constexpr int CLICK_TYPE = 1;
constexpr int CANCEL_CONTROL = 30721;

bool InMapView(int x, int y) {
  return x >= AdvManager::VIEW_LEFT && x < AdvManager::VIEW_LEFT + AdvManager::VIEW_WIDTH &&
         y >= AdvManager::VIEW_TOP && y < AdvManager::VIEW_TOP + AdvManager::VIEW_HEIGHT;
}

// The map cell under the view cell the pointer last rested on.
bool MouseCell(uint32_t& point) {
  AdvManager* adv = advManager;
  // A negative column or row means the pointer has not rested on a view cell yet, which is how
  // PickMapTarget starts each run.
  if (!adv || !game || adv->mouseColumn < 0 || adv->mouseRow < 0) return false;
  // The view may hang over the map's edge: viewX -5 with column 3 gives x -2, which is refused
  // before the unsigned casts in Pack. With viewX 10 the same column gives x 13.
  const int x = adv->viewX + adv->mouseColumn, y = adv->viewY + adv->mouseRow;
  if (x < 0 || y < 0 || x > 255 || y > 255) return false;
  point = mappoint::Pack(static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(adv->viewLevel));
  return game->GetCell(point) != nullptr;
}

void ShowCursor(int frame) {
  if (advManager) advManager->cursorFrame = frame;
  if (mouseManager) mouseManager->SetCursor(frame, CURSOR_SET_ADVENTURE);
}

}  // namespace

TCellTargetWindow::TCellTargetWindow() : TStandardDialog(0, 0, 800, 600, WINDOW_BASE) {
  // A close the network forces picks nothing.
  defaultResult = 0;
  Own(new TClickArea(AdvManager::VIEW_LEFT, AdvManager::VIEW_TOP, AdvManager::VIEW_WIDTH, AdvManager::VIEW_HEIGHT,
                     MAP_AREA, CLICK_TYPE));
}

TCellTargetWindow::~TCellTargetWindow() { DeleteWidgets(); }

bool TCellTargetWindow::IsTarget(uint32_t point) const {
  const MapCell* cell = game ? game->GetCell(point) : nullptr;
  // Either flag alone rules the cell out.
  return cell && !(cell->flags & (CELL_BLOCKED | CELL_ENTRANCE));
}

bool TBoatTargetWindow::IsTarget(uint32_t point) const {
  // A boat with a hero aboard shows as the hero and is no target.
  const MapCell* cell = game ? game->GetCell(point) : nullptr;
  // The class alone is not enough: the cell must also carry the entrance flag, the very flag that
  // disqualifies a cell in the base picker.
  return cell && cell->objectClass == BOAT_CLASS && (cell->flags & CELL_ENTRANCE);
}

int TCellTargetWindow::Close(InputEvent& event, int result) {
  result_ = result;
  if (heroWindowManager) heroWindowManager->resultId = result;
  // The caller's event is overwritten in place and EVENT_REWRITTEN reports it, so the press or key
  // goes on as a close command for this window.
  event = InputEvent{EVENT_COMMAND, CMD_CLOSE, CLOSE_ITEM, 0, 0, 0, 0, this};
  return EVENT_REWRITTEN;
}

int TCellTargetWindow::HandleEvent(InputEvent& event) {
  const int answer = TStandardDialog::HandleEvent(event);
  if (answer != EVENT_UNUSED) return answer;
  if (advManager) advManager->AnimationTick();
  if (event.type == EVENT_KEY_DOWN && event.subtype == SCAN_ESCAPE) return Close(event, 0);
  if (event.type == EVENT_MOUSE_MOVE) {
    AdvManager* adv = advManager;
    if (!adv || !InMapView(event.x, event.y)) {
      result_ = 0;
      ShowCursor(0);
      return EVENT_USED;
    }
    // View cells are 32 pixels square: a pointer 100 pixels right of VIEW_LEFT lies in column 3.
    const int column = (event.x - AdvManager::VIEW_LEFT) / 32, row = (event.y - AdvManager::VIEW_TOP) / 32;
    if (column == adv->mouseColumn && row == adv->mouseRow) return EVENT_USED;
    adv->mouseColumn = column;
    adv->mouseRow = row;
    uint32_t point = 0;
    // MouseCell must run first, as it fills the point that IsTarget reads and fails for cells off
    // the map.
    result_ = MouseCell(point) && IsTarget(point) ? 1 : 0;
    ShowCursor(result_ ? TargetCursor() : 0);
    return EVENT_USED;
  }
  if (event.type == EVENT_COMMAND) {
    if (event.subtype == CMD_PRESSED && event.item == MAP_AREA && result_ == 1) return Close(event, 1);
    if (event.subtype == CMD_RELEASED && event.item == CANCEL_CONTROL && ClosesOnCancel())
      return Close(event, 0);
  }
  return EVENT_USED;
}

int TBoatTargetWindow::HandleEvent(InputEvent& event) { return TCellTargetWindow::HandleEvent(event); }

bool PickMapTarget(bool boat, uint32_t& point) {
  // Forgets the cell of any earlier run, so the first move over the map counts as a new cell and
  // gets tested.
  if (advManager) advManager->mouseColumn = advManager->mouseRow = -1;
  int result = 0;
  {
    std::unique_ptr<TCellTargetWindow> picker =
        boat ? std::make_unique<TBoatTargetWindow>() : std::make_unique<TCellTargetWindow>();
    // Cleared before the run so that a result left by an earlier window cannot be read as a pick.
    if (heroWindowManager) heroWindowManager->resultId = 0;
    picker->RunModal(false);
    result = heroWindowManager ? heroWindowManager->resultId : 0;
  }
  ShowCursor(0);
  // The point is worked out again from the last column and row, so it is meaningful only when this
  // returns true.
  return result == 1 && MouseCell(point);
}

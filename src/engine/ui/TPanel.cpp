/*
 * Places controls in an owner window relative to the panel's origin and redraws them through that
 * window by id range. SetArea has to supply the owner before controls are added or the background
 * is saved.
 */
#include "engine/ui/TPanel.h"

#include <algorithm>

#include "engine/gfx/Bitmap16.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/ui/TWidget.h"
#include "engine/ui/TWindow.h"

TPanel::TPanel(int left, int top, int w, int h, TWindow* window) { SetArea(left, top, w, h, window); }

TPanel::TPanel() = default;

TPanel::~TPanel() = default;

void TPanel::SetArea(int left, int top, int w, int h, TWindow* window) {
  x = left;
  y = top;
  width = w;
  height = h;
  owner = window;
}

TWidget* TPanel::AddWidget(TWidget* widget, int order) {
  // The control's position is changed for good, so each control may be added only once: x 10 in a
  // panel at 100 becomes 110.
  widget->x = static_cast<int16_t>(widget->x + x);
  widget->y = static_cast<int16_t>(widget->y + y);
  lowestId = std::min<int>(lowestId, widget->id);
  highestId = std::max<int>(highestId, widget->id);
  return owner ? owner->AddWidget(widget, order) : nullptr;
}

void TPanel::DeleteControls() {
  for (TWidget* widget : controls) {
    // The control leaves the owner's list before it is deleted, so the list keeps no dangling
    // pointer.
    if (owner) owner->RemoveWidget(widget);
    delete widget;
  }
  controls.clear();
}

void TPanel::Redraw(bool update, int firstId, int lastId) {
  if (!owner) return;
  if (firstId == -TWindow::ALL_IDS) firstId = lowestId;
  if (lastId == TWindow::ALL_IDS) lastId = highestId;
  // The owner draws without updating the display; the next line then shows just the panel's
  // rectangle.
  owner->Redraw(false, firstId, lastId);
  if (update && heroWindowManager) heroWindowManager->UpdateScreenRect(owner->x + x, owner->y + y, width, height);
}

void TPanel::SaveBackground() {
  Bitmap16* screen = TWidget::Screen();
  if (!screen || !owner) return;
  IdleTick();
  savedBackground = std::make_unique<Bitmap16>(width, height);
  screen->BlitToBitmap(owner->x + x, owner->y + y, width, height, *savedBackground, 0, 0, 0);
  IdleTick();
}

void TPanel::RestoreBackground() {
  Bitmap16* screen = TWidget::Screen();
  if (!savedBackground || !screen || !owner) return;
  savedBackground->BlitToBitmap(0, 0, width, height, *screen, owner->x + x, owner->y + y, 0);
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(owner->x + x, owner->y + y, width, height);
  // A saved background serves once; a second restore does nothing until SaveBackground runs again.
  savedBackground.reset();
}

/*
 * Manages a window's picture and the routing of events to its controls. Controls enter the vector
 * through Own and the linked draw list through AddWidget; drawing, lookup by id and event delivery
 * use the list, while WidgetAt and deletion use the vector. Show saves the screen, draws the
 * shadow and then the controls, and Hide undoes this and empties the list, so controls must be
 * attached again before another Show. Drawing goes to the shared screen bitmap, and a separate
 * step copies the rectangle to the display.
 */
#include "engine/ui/TWindow.h"

#include <algorithm>
#include <cstdlib>

#include "engine/gfx/Bitmap16.h"
#include "engine/loop/ExitPath.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/loop/Vuvidovi.h"
#include "engine/media/VideoPlayer.h"
#include "engine/res/CaptionTexts.h"
#include "engine/ui/TWidget.h"

TWindow::TWindow(int left, int top, int w, int h, int32_t windowFlags)
    : flags(windowFlags), x(left), y(top), width(w), height(h) {}

TWindow::~TWindow() = default;

int TWindow::Show(int newOrder, bool update) {
  if (shown) return WINDOW_ALREADY_SHOWN;
  Bitmap16* screen = TWidget::Screen();
  int margin = (flags & WINDOW_SHADOW) ? SHADOW_SIZE : 0;
  // The save must come before shadow and controls are drawn. It includes the shadow strip, so a
  // 400x300 window with a shadow saves 408x308 pixels and Hide can remove both.
  if ((flags & WINDOW_SAVE_BACKGROUND) && screen) {
    savedBackground = std::make_unique<Bitmap16>(width + margin, height + margin);
    screen->BlitToBitmap(x, y, width + margin, height + margin, *savedBackground, 0, 0, 0);
  }
  order = newOrder;
  if ((flags & WINDOW_SHADOW) && screen) {
    // The overlap makes the inner 7 pixels a quarter as bright, the outer row and column half.
    screen->Darken(x + width, y + 9, 7, height - 9);
    screen->Darken(x + width, y + 8, 8, height - 8);
    screen->Darken(x + 9, y + height, width - 2, 7);
    screen->Darken(x + 8, y + height, width, 8);
  }
  // Redraw puts a playing video clip's frame back over the controls.
  Redraw(update, -ALL_IDS, ALL_IDS);
  // Set after the redraw, so OwnerOnScreen stays false while the controls are first drawn.
  shown = 1;
  return 0;
}

void TWindow::Hide(bool update) {
  Bitmap16* screen = TWidget::Screen();
  if ((flags & WINDOW_SAVE_BACKGROUND) && shown && savedBackground && screen) {
    savedBackground->BlitToBitmap(0, 0, savedBackground->width, savedBackground->height, *screen, x, y, 0);
    if (update) heroWindowManager->UpdateScreenRect(x, y, savedBackground->width, savedBackground->height);
  }
  // The controls are only unlinked below; they stay in the vector and remain owned by the window.
  savedBackground.reset();
  while (topWidget) RemoveWidget(topWidget);
  shown = 0;
}

int TWindow::OnEvent(InputEvent&) { return EVENT_UNUSED; }

void TWindow::OnWidgetHover(TWidget*) {}

void TWindow::Redraw(bool update, int firstId, int lastId) {
  const bool all = firstId == -ALL_IDS && lastId == ALL_IDS;
  InputEvent redraw{EVENT_COMMAND, CMD_REDRAW, 0, 0, 0, 0, 0, nullptr};
  for (TWidget* w = bottomWidget; w; w = w->up) {
    IdleTick();
    if (all || (w->id >= firstId && w->id <= lastId)) {
      redraw.item = w->id;
      // Each control is called directly and its answer ignored, because DispatchEvent would stop
      // at the first control that consumed the event.
      w->HandleEvent(redraw);
    }
  }
  if (!update || (flags & WINDOW_BASE) || !heroWindowManager) return;
  // A playing video clip stays on top of the controls.
  if (VideoPlayer::IsRunning()) VideoPlayer::DecodeFrame();
  int margin = (flags & WINDOW_SHADOW) ? SHADOW_SIZE : 0;
  heroWindowManager->UpdateScreenRect(x, y, width + margin, height + margin);
}

int TWindow::DispatchEvent(InputEvent& event) {
  // The id is looked up for each event, so a focused control that has left the draw list is simply
  // passed over. If the focused control answers 0, the walk below offers it the event again.
  if (focusedId != -1) {
    if (TWidget* focused = FindWidget(focusedId)) {
      int answer = focused->HandleEvent(event);
      if (answer != EVENT_UNUSED) return answer;
    }
  }
  int answer = EVENT_UNUSED;
  for (TWidget* w = topWidget; w; w = w->down) {
    answer = w->HandleEvent(event);
    if (answer == EVENT_USED || answer == EVENT_REWRITTEN) return answer;
  }
  return answer;
}

int TWindow::RunModal(bool fadeIn) {
  // Events go to the window named in the event, which need not be this one; an event without a
  // window counts as unused.
  return heroWindowManager->RunModal(
      this, [](InputEvent& event) { return event.window ? event.window->OnEvent(event) : EVENT_UNUSED; }, fadeIn);
}

void TWindow::AttachAllWidgets() {
  for (TWidget* w : controls) {
    if (!w) FatalOutOfMemory();
    // Each control lands above the one before, so the last one created is drawn last and is
    // offered events first.
    AddWidget(w, -1);
  }
}

TWidget* TWindow::AddWidget(TWidget* widget, int newOrder) {
  if (newOrder == -1) newOrder = topWidget ? topWidget->order + 1 : 0;
  // Attach is asked before any link changes, so a refusal leaves the list as it was.
  if (TWidget* refused = widget->Attach(newOrder, this)) return refused;
  TWidget* below = topWidget;
  while (below && below->order > newOrder) below = below->down;
  // The search stops at the first control whose order is not higher. Inserting order 5 into 0, 5,
  // 9 passes 9 and links the newcomer between the old 5 and 9.
  if (below) {
    widget->down = below;
    widget->up = below->up;
    if (below->up)
      below->up->down = widget;
    else
      topWidget = widget;
    below->up = widget;
  } else {
    // Each listed control has a higher order, or the list is empty; in the empty case the new
    // control becomes both bottom and top.
    widget->down = nullptr;
    widget->up = bottomWidget;
    if (bottomWidget)
      bottomWidget->down = widget;
    else
      topWidget = widget;
    bottomWidget = widget;
  }
  return nullptr;
}

void TWindow::RemoveWidget(TWidget* widget) {
  if (!widget) return;
  // The ends move only if they really point at this control, so removing one that is already
  // unlinked changes nothing. DeleteWidgets relies on this after Hide.
  if (widget->up)
    widget->up->down = widget->down;
  else if (topWidget == widget)
    topWidget = widget->down;
  if (widget->down)
    widget->down->up = widget->up;
  else if (bottomWidget == widget)
    bottomWidget = widget->up;
  widget->up = widget->down = nullptr;
}

TWidget* TWindow::FindWidget(int id) const {
  for (TWidget* w = topWidget; w; w = w->down)
    if (w->id == id) return w;
  return nullptr;
}

int TWindow::SendEvent(int32_t type, int32_t subtype, int32_t item, intptr_t value) {
  // The event is local, so the caller gets the answer but not what a control writes into the
  // event.
  InputEvent event{type, subtype, item, 0, 0, 0, value, nullptr};
  return DispatchEvent(event);
}

int TWindow::SetWidgetFlags(int id, uint16_t bits) { return SendEvent(EVENT_COMMAND, CMD_SET_FLAGS, id, bits); }

int TWindow::ClearWidgetFlags(int id, uint16_t bits) { return SendEvent(EVENT_COMMAND, CMD_CLEAR_FLAGS, id, bits); }

void TWindow::MoveTo(int newX, int newY) {
  if (newX == -1) newX = (SCREEN_WIDTH - width) / 2;
  if (newY == -1) newY = (SCREEN_HEIGHT - height) / 2;
  // The right and bottom limits are applied last. On a screen 800 wide, a 200-wide window sent to
  // x 700 ends at 600.
  newX = std::max(newX, 0);
  newY = std::max(newY, 0);
  if (newX + width > SCREEN_WIDTH) newX = SCREEN_WIDTH - width;
  if (newY + height > SCREEN_HEIGHT) newY = SCREEN_HEIGHT - height;
  Bitmap16* screen = TWidget::Screen();
  // With no saved picture only the coordinates change, and nothing is drawn.
  if (!savedBackground || !screen) {
    x = newX;
    y = newY;
    return;
  }
  int oldX = x, oldY = y;
  // The old place is restored before the new one is saved; otherwise, where the two overlap, the
  // window's own picture would be saved as background.
  savedBackground->BlitToBitmap(0, 0, savedBackground->width, savedBackground->height, *screen, oldX, oldY, 0);
  x = newX;
  y = newY;
  screen->BlitToBitmap(x, y, savedBackground->width, savedBackground->height, *savedBackground, 0, 0, 0);
  Redraw(false, -ALL_IDS, ALL_IDS);
  // One rectangle covers the old and new places: moving a 200-wide window from x 100 to 130
  // updates 230 columns from 100.
  heroWindowManager->UpdateScreenRect(std::min(oldX, x), std::min(oldY, y), width + std::abs(x - oldX),
                                      height + std::abs(y - oldY));
}

TWidget* TWindow::WidgetAt(int screenX, int screenY) const {
  int px = screenX - x, py = screenY - y;
  // Walks the vector backwards, so draw order plays no part and controls not attached are found
  // too.
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    TWidget* w = *it;
    if (!w || !(w->flags & WIDGET_ACTIVE) || (w->flags & (WIDGET_DIMMED | WIDGET_NO_HIT))) continue;
    if (px >= w->x && px < w->x + w->width && py >= w->y && py < w->y + w->height) return w;
  }
  return nullptr;
}

int TWindow::WidgetIdAt(int screenX, int screenY) const {
  TWidget* w = WidgetAt(screenX, screenY);
  return w ? w->id : -1;
}

void TWindow::SetFocus(int id) {
  if (focusedId != -1)
    if (TWidget* old = FindWidget(focusedId)) old->OnUnfocus();
  // Changed between the two calls, so OnUnfocus still sees the old id and OnFocus the new one. An
  // id that no control bears is stored as well.
  focusedId = id;
  if (id != -1)
    if (TWidget* now = FindWidget(id)) now->OnFocus();
}

void TWindow::DeleteWidgets() {
  for (TWidget* w : controls) {
    // Unlinking first keeps the list's neighbours and ends from pointing at freed memory.
    RemoveWidget(w);
    delete w;
  }
  controls.clear();
}

// The array needs endId - firstId entries: ids 10 up to 13 use pairs 0 to 2. Without copy its
// strings must outlive their use by the controls.
void TWindow::SetWidgetTexts(const std::pair<const char*, const char*>* pairs, int firstId, int endId, bool copy) {
  for (int id = firstId; id < endId; ++id)
    if (TWidget* w = FindWidget(id)) w->SetTexts(pairs[id - firstId].first, pairs[id - firstId].second, copy);
}

// Delivery goes through the draw list, so the controls must be attached first. An entry with null
// text is skipped, and its control keeps the text it has.
void ShowCaptionTexts(TWindow* window, int category) {
  for (const CaptionText& caption : captionTexts)
    if (caption.category == category && caption.text)
      window->SendEvent(EVENT_COMMAND, CMD_SET_TEXT, caption.controlId, reinterpret_cast<intptr_t>(caption.text));
}

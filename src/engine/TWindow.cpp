/*
 * Puts a rectangular window onto the window manager's shared screen bitmap and takes it off again.
 * Show copies the pixels underneath, darkens the shadow strips and then calls the virtual Redraw,
 * so a derived class paints after both; Hide writes the copy back. The shown flag pairs the two
 * calls, and Show, Hide and Redraw skip their screen work when there is no window manager.
 */
#include "engine/TWindow.h"

#include "engine/Bitmap16.h"
#include "engine/HeroWindowManager.h"

TWindow::TWindow(int left, int top, int w, int h, int32_t windowFlags)
    : flags(windowFlags), x(left), y(top), width(w), height(h) {}

TWindow::~TWindow() = default;

int TWindow::Show(int newOrder, bool update) {
  if (shown) return WINDOW_ALREADY_SHOWN;
  Bitmap16* screen = heroWindowManager ? heroWindowManager->screen.get() : nullptr;
  int margin = (flags & WINDOW_SHADOW) ? SHADOW_SIZE : 0;
  // Taken before the shadow is drawn and large enough to include it, so Hide removes the shadow
  // along with the window.
  if ((flags & WINDOW_SAVE_BACKGROUND) && screen) {
    savedBackground = std::make_unique<Bitmap16>(width + margin, height + margin);
    savedBackground->FillRect(0, 0, savedBackground->width, savedBackground->height, 0);
    screen->BlitToBitmap(x, y, width + margin, height + margin, *savedBackground, 0, 0, 0);
  }
  order = newOrder;
  if ((flags & WINDOW_SHADOW) && screen) {
    // The overlap makes the inner 7 pixels a quarter as bright, the outer row and column half.
    screen->Darken(x + width, y + 9, 7, height - 9);
    screen->Darken(x + width, y + 8, 8, height - 8);
    // From x + 9, width - 2 pixels end at x + width + 6, so the strips below the window also cover
    // the corner.
    screen->Darken(x + 9, y + height, width - 2, 7);
    screen->Darken(x + 8, y + height, width, 8);
  }
  Redraw(update, -ALL_IDS, ALL_IDS);
  shown = 1;
  return 0;
}

void TWindow::Hide(bool update) {
  if ((flags & WINDOW_SAVE_BACKGROUND) && shown && savedBackground && heroWindowManager && heroWindowManager->screen) {
    savedBackground->BlitToBitmap(0, 0, savedBackground->width, savedBackground->height, *heroWindowManager->screen,
                                  x, y, 0);
    if (update) heroWindowManager->UpdateScreenRect(x, y, savedBackground->width, savedBackground->height);
  }
  savedBackground.reset();
  shown = 0;
}

int TWindow::OnEvent(InputEvent&) { return EVENT_UNUSED; }

void TWindow::Redraw(bool update, int, int) {
  if (!update || (flags & WINDOW_BASE) || !heroWindowManager) return;
  int margin = (flags & WINDOW_SHADOW) ? SHADOW_SIZE : 0;
  heroWindowManager->UpdateScreenRect(x, y, width + margin, height + margin);
}

int TWindow::DispatchEvent(InputEvent&) { return EVENT_UNUSED; }

int TWindow::RunModal(bool fadeIn) {
  // The callback goes by the window named in the event, which need not be this one.
  return heroWindowManager->RunModal(
      this, [](InputEvent& event) { return event.window ? event.window->OnEvent(event) : EVENT_UNUSED; }, fadeIn);
}

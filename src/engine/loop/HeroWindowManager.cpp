// The window stack is a doubly linked list through the windows' up and down links, kept
// sorted by order number; windows of equal order stack in the order they were added. A modal
// loop takes events straight from the input manager (so the executive's chain does not see
// them) and offers each to the window first; mouse moves go only to the callback.
#include "engine/loop/HeroWindowManager.h"

#include <cstdlib>

#include "engine/gfx/PixelFormat.h"
#include "engine/loop/IdleTick.h"
#include "engine/loop/InputManager.h"
#include "engine/loop/MainWindow.h"
#include "engine/loop/MouseManager.h"
#include "engine/loop/Vuvidovi.h"
#include "engine/ui/TWindow.h"
#include "platform/Clock.h"

HeroWindowManager* heroWindowManager = nullptr;
bool crossFadesAllowed = false;

namespace {

// Tests for any command with the given subtype; the modal loop also uses it to recognise
// CMD_REFRESH.
bool IsClose(const InputEvent& e, int32_t subtype) { return e.type == EVENT_COMMAND && e.subtype == subtype; }

// Clips to the screen as the saved region is clipped: a negative corner shortens the side.
bool ClipRegion(int& x, int& y, int& width, int& height) {
  if (x < 0) {
    width += x;
    x = 0;
  }
  if (y < 0) {
    height += y;
    y = 0;
  }
  // Runs after the corner has been moved: x 780 with width 50 leaves 20. A rectangle wholly off
  // the screen ends with a side of zero or less, which makes the answer false.
  if (x + width > SCREEN_WIDTH) width = SCREEN_WIDTH - x;
  if (y + height > SCREEN_HEIGHT) height = SCREEN_HEIGHT - y;
  return width > 0 && height > 0;
}

// Waits until `ms` after `start`; true when the step had already taken longer.
bool StepOverran(uint32_t start, int ms) { return WaitUntil(start + static_cast<uint32_t>(ms)) > 0; }

}  // namespace

HeroWindowManager::HeroWindowManager() = default;
HeroWindowManager::~HeroWindowManager() = default;

int HeroWindowManager::Open(int newPriority) {
  screen = std::make_unique<Bitmap16>(0, 0);
  screen->AttachPixels(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_PITCH, BackBufferPixels());
  screen->FillRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0);
  ::UpdateScreenRect({0, 0, SCREEN_WIDTH, SCREEN_HEIGHT});
  if (mouseManager) {
    mouseManager->SetCursor(0, CURSOR_SET_DEFAULT);
    mouseManager->Show(true);
  }
  priority = newPriority;
  kind = MANAGER_WINDOW;
  state = MANAGER_OPEN;
  SetName("heroWindowManager");
  return 0;
}

void HeroWindowManager::Close() {
  if (state == MANAGER_CLOSED) return;
  while (top) RemoveWindow(top);
  screen.reset();
  savedRegion.reset();
  state = MANAGER_CLOSED;
}

int HeroWindowManager::Main(InputEvent& event) {
  int answer = EVENT_UNUSED;
  // The down link is read after the window has answered, so a window must still exist when it
  // returns anything but used or rewritten.
  for (TWindow* w = top; w; w = w->down) {
    answer = w->DispatchEvent(event);
    if (answer == EVENT_USED || answer == EVENT_REWRITTEN) return answer;
  }
  return answer;
}

int HeroWindowManager::SendEvent(int32_t type, int32_t subtype, int32_t item, intptr_t value) {
  // The event bypasses the input queue and is handled before this returns. If a window rewrites
  // it, the caller sees only the answer, because the event is a local.
  InputEvent event{type, subtype, item, 0, 0, 0, value, nullptr};
  return Main(event);
}

void HeroWindowManager::AddWindow(TWindow* window, int order, bool update) {
  if (window->flags & WINDOW_BASE) {
    order = 0;
  } else if (order == -1) {
    order = top ? top->order + 1 : 0;
  } else if (!top && order != 0) {
    return;  // the first window of the stack must have order 0
  }
  // A window whose Show answers non-zero is not linked, and current and previous stay as they
  // were.
  if (window->Show(order, update) != 0) return;

  // Walks down past the higher orders and stops at the first that is equal or lower; the new
  // window goes directly above it. With orders 0, 1, 1, 4, a new 1 passes the 4 and lands above
  // the upper 1.
  TWindow* below = top;
  while (below && below->order > order) below = below->down;
  if (below) {
    window->down = below;
    window->up = below->up;
    if (below->up) below->up->down = window;
    below->up = window;
    if (below == top) top = window;
  } else {
    // No window has an equal or lower order, so this one becomes the bottom; in an empty stack it
    // is the top as well.
    window->up = bottom;
    window->down = nullptr;
    if (bottom) bottom->down = window;
    bottom = window;
    if (!top) top = window;
  }
  previous = current;
  current = window;
}

void HeroWindowManager::RemoveWindow(TWindow* window) {
  window->Hide(true);
  if (window->up) window->up->down = window->down;
  if (window->down) window->down->up = window->up;
  if (top == window) top = window->down;
  if (bottom == window) bottom = window->up;
  // Main's walk ends at a window that its own handler has removed, because its down link is now
  // null.
  window->up = window->down = nullptr;
  if (previous == window) previous = nullptr;
  // Only one earlier window is remembered. After adding A, B and C, removing C makes B current
  // again; removing B then clears previous, and current falls back to the top window.
  current = previous ? previous : top;
}

void HeroWindowManager::EndModal(TWindow* window) {
  if (window) RemoveWindow(window);
  // Pairs with the increment in RunModalWithRefresh. Closing an inner dialog takes the depth from
  // 2 to 1 and leaves the menu disabled; only the outermost loop enables it again.
  if (--modalDepth == 0) EnableMenuItems(true);
}

int HeroWindowManager::RunModal(TWindow* window, const ModalCallback& callback, bool fadeIn) {
  return RunModalWithRefresh(window, callback, nullptr, fadeIn);
}

int HeroWindowManager::RunModalWithRefresh(TWindow* window, const ModalCallback& callback,
                                           const ModalCallback& refresh, bool fadeIn) {
  if (modalDepth == 0) EnableMenuItems(false);
  ++modalDepth;
  hoverId = -1;
  if (window) AddWindow(window, -1, true);
  if (refresh) {
    // The first refresh gets an empty event and comes before the fade, so what it draws is part of
    // the picture faded in.
    InputEvent none{};
    refresh(none);
  }
  if (fadeIn) Fade(0, false);
  // Input queued before the loop began is dropped, so an earlier click cannot act on the new
  // window.
  inputManager->Flush();
  resultId = -1;

  for (;;) {
    IdleTick();
    PumpMessages();
    // With nothing queued this is an empty event, and the rest of the pass still runs; the
    // callback can therefore do work while there is no input.
    InputEvent event = inputManager->GetEvent();
    event.window = window;
    mouseManager->Main(event);
    bool closedByControl = false;
    if (window && event.type != EVENT_MOUSE_MOVE) {
      int answer = window->DispatchEvent(event);
      // An event the window has used ends the pass here, unless there is a refresh routine: then
      // the callback is offered it too.
      if (answer == EVENT_USED && !refresh) continue;
      if (answer == EVENT_REWRITTEN && IsClose(event, CMD_CLOSE)) {
        resultId = event.item;
        closedByControl = true;  // the callback still sees the close
      }
    }
    // The window received the event by reference and may have changed it, so the field is set
    // again for the callback.
    event.window = window;
    int answer = callback ? callback(event) : EVENT_UNUSED;
    // Only a close by a control has stored an id in resultId; a close by the callback leaves the
    // value as it stands.
    if (closedByControl || (answer == EVENT_REWRITTEN && IsClose(event, CMD_CLOSE))) break;
    if (refresh && answer == EVENT_REWRITTEN && IsClose(event, CMD_REFRESH)) refresh(event);
  }

  EndModal(window);
  if (refresh) inputManager->Flush();
  return 0;
}

void HeroWindowManager::WaitForClick(TWindow* window) {
  // The popup stands under the pointer: the cursor would cover what it shows.
  if (mouseManager) mouseManager->Hide();
  AddWindow(window, -1, true);
  for (;;) {
    IdleTick();
    PumpMessages();
    InputEvent event = inputManager->GetEvent();
    // A right press is not in the list, so a popup opened by one stays up until the button is let
    // go. The queue is not flushed beforehand, so a release that is already waiting counts.
    if (event.type == EVENT_LEFT_PRESS || event.type == EVENT_LEFT_RELEASE || event.type == EVENT_RIGHT_RELEASE) break;
  }
  RemoveWindow(window);
  if (mouseManager) mouseManager->Show(false);
}

void HeroWindowManager::UpdateScreenRect(int x, int y, int width, int height) {
  // Only the copy to the display is skipped; what was drawn stays in the screen bitmap for the
  // next fade in.
  if (holdDark) return;
  IdleTick();
  // Unlike ClipRegion, this keeps the side's length when it moves a negative corner: x -10 with
  // width 50 copies columns 0 to 49.
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (x + width > SCREEN_WIDTH) width = SCREEN_WIDTH - x;
  if (y + height > SCREEN_HEIGHT) height = SCREEN_HEIGHT - y;
  if (width > 0 && height > 0) ::UpdateScreenRect({x, y, x + width, y + height});
  IdleTick();
}

void HeroWindowManager::Fade(int direction, bool hold) {
  if (direction == 1) {
    // The fades call the global UpdateScreenRect, which does not look at holdDark, so they can
    // draw while the display is held dark.
    FadeOut(hold);
    if (hold) holdDark = true;
  } else {
    FadeIn();
    holdDark = false;
  }
}

void HeroWindowManager::ShowDimmed(const Bitmap16& picture, int shift) {
  const PixelFormat& f = DisplayPixelFormat();
  // Shifting a whole pixel pushes low bits of one channel into the next, and this mask removes
  // them. With 5-6-5 masks and a shift of 1, red keeps 0x7800, green 0x03E0 and blue 0x000F,
  // together 0x7BEF.
  uint16_t keep = static_cast<uint16_t>(((f.redMask >> shift) & f.redMask) | ((f.greenMask >> shift) & f.greenMask) |
                                        ((f.blueMask >> shift) & f.blueMask));
  for (int row = 0; row < SCREEN_HEIGHT; ++row) {
    const uint16_t* from = picture.PixelAddress(0, row);
    uint16_t* to = screen->PixelAddress(0, row);
    for (int i = 0; i < SCREEN_WIDTH; ++i) to[i] = static_cast<uint16_t>((from[i] >> shift) & keep);
  }
  ::UpdateScreenRect({0, 0, SCREEN_WIDTH, SCREEN_HEIGHT});
}

void HeroWindowManager::FadeOut(bool keepPicture) {
  if (!screen) return;
  Bitmap16 picture(SCREEN_WIDTH, SCREEN_HEIGHT);
  picture.CopyFromBuffer(screen->pixels, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, screen->pitch);
  // Shows the picture at full, half and quarter brightness, always from the untouched copy so that
  // the shifts do not add up. A step that overruns its time skips straight to black.
  for (int shift = 0; shift <= 2; ++shift) {
    uint32_t start = platform::TimeGetTime();
    ShowDimmed(picture, shift);
    if (StepOverran(start, FADE_STEP_MS)) break;
  }
  screen->FillRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0);
  ::UpdateScreenRect({0, 0, SCREEN_WIDTH, SCREEN_HEIGHT});
  // Puts the picture back without updating the display: the player sees black while the bitmap
  // keeps what the next fade in needs.
  if (keepPicture) picture.BlitToBitmap(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, *screen, 0, 0, 0);
}

void HeroWindowManager::FadeIn() {
  if (!screen) return;
  // The screen bitmap must already hold the new picture. It is copied because ShowDimmed
  // overwrites the bitmap at each step.
  Bitmap16 picture(SCREEN_WIDTH, SCREEN_HEIGHT);
  picture.CopyFromBuffer(screen->pixels, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, screen->pitch);
  for (int shift = 2; shift >= 1; --shift) {
    uint32_t start = platform::TimeGetTime();
    ShowDimmed(picture, shift);
    if (StepOverran(start, FADE_STEP_MS)) break;
  }
  picture.BlitToBitmap(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, *screen, 0, 0, 0);
  ::UpdateScreenRect({0, 0, SCREEN_WIDTH, SCREEN_HEIGHT});
}

void HeroWindowManager::SaveRegion(int x, int y, int width, int height) {
  if (!crossFadesAllowed || !screen || !ClipRegion(x, y, width, height)) return;
  savedRegion = std::make_unique<Bitmap16>(width, height);
  screen->BlitToBitmap(x, y, width, height, *savedRegion, 0, 0, 0);
}

void HeroWindowManager::CrossFadeRegion(int x, int y, int width, int height, int stepTime) {
  // Use the rectangle given to SaveRegion: both are clipped alike, but the check below compares
  // only the sizes, not the corners.
  if (!crossFadesAllowed || !screen || !ClipRegion(x, y, width, height)) return;
  // Without an old picture of the same size there is nothing to blend from: show the new one.
  if (!savedRegion || savedRegion->width != width || savedRegion->height != height) {
    savedRegion.reset();
    UpdateScreenRect(x, y, width, height);
    return;
  }
  if (stepTime == -1) stepTime = CROSS_FADE_STEP_MS;
  Bitmap16 next(width, height);
  // The new picture is set aside first, since the blended steps are written over it in the screen
  // bitmap.
  screen->BlitToBitmap(x, y, width, height, next, 0, 0, 0);
  const PixelFormat& f = DisplayPixelFormat();
  const uint32_t masks[3] = {f.redMask, f.greenMask, f.blueMask};
  const int shifts[3] = {f.redShift, f.greenShift, f.blueShift};
  for (int step = 0; step < CROSS_FADE_STEPS; ++step) {
    uint32_t start = platform::TimeGetTime();
    for (int row = 0; row < height; ++row) {
      const uint16_t* oldRow = savedRegion->PixelAddress(0, row);
      const uint16_t* newRow = next.PixelAddress(0, row);
      uint16_t* to = screen->PixelAddress(x, y + row);
      for (int i = 0; i < width; ++i) {
        uint32_t pixel = 0;
        for (int c = 0; c < 3; ++c) {
          int32_t was = static_cast<int32_t>((oldRow[i] & masks[c]) >> shifts[c]);
          int32_t will = static_cast<int32_t>((newRow[i] & masks[c]) >> shifts[c]);
          // The factor 8192 / 65536 is one eighth per step: from 8 to 24, step 4 gives 8 + 16 * 4
          // / 8 = 16. The values are signed because a channel may get darker. Step 0 is the old
          // picture and step 7 is seven eighths of the way; the copy after the loop completes the
          // change.
          int32_t blended = was + (will - was) * step * 8192 / 65536;
          pixel |= (static_cast<uint32_t>(blended) << shifts[c]) & masks[c];
        }
        to[i] = static_cast<uint16_t>(pixel);
      }
    }
    IdleTick();
    ::UpdateScreenRect({x, y, x + width, y + height});
    WaitUntil(start + static_cast<uint32_t>(stepTime));
  }
  next.BlitToBitmap(0, 0, width, height, *screen, x, y, 0);
  ::UpdateScreenRect({x, y, x + width, y + height});
  savedRegion.reset();
}

// TWindow: the base of every window: a rectangle of the screen that draws into the window
// manager's screen bitmap, is offered input events, and may save the picture under itself
// while it is shown. The window manager keeps shown windows in a stack (order, up and down
// links) and runs them in modal loops. A window is not a control: the controls it owns, and
// the way it hands events and redraws to them, belong to the control toolkit, which builds on
// this class; here a window draws itself in Redraw and answers events in DispatchEvent.
//
// The owner creates and deletes a window; it must be removed from the window manager before
// it is deleted.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/InputEvent.h"

class Bitmap16;

// Window flags.
enum : int32_t {
  WINDOW_BASE = 0x01,             // kept at order 0; Show and Redraw do not copy it to the display
  WINDOW_SAVE_BACKGROUND = 0x02,  // saves the screen under it when shown, restores it when hidden
  WINDOW_SHADOW = 0x10,           // an 8-pixel drop shadow right and below
};

// Command sub-codes that the window manager's modal loops look for.
enum : int32_t {
  CMD_CLOSE = 10,    // a control asks to close its window; item = the control's id
  CMD_REFRESH = 32,  // a callback asks RunModalWithRefresh to run its refresh routine
};

// Answer of Show for a window that is already shown.
constexpr int WINDOW_ALREADY_SHOWN = 3;

class TWindow {
 public:
  static constexpr int SHADOW_SIZE = 8;
  static constexpr int ALL_IDS = 65535;  // Redraw(update, -ALL_IDS, ALL_IDS) redraws everything

  TWindow(int x, int y, int width, int height, int32_t flags);
  virtual ~TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  // Saves the background (with WINDOW_SAVE_BACKGROUND), stores the order, draws the shadow
  // (with WINDOW_SHADOW) and redraws. 0, or WINDOW_ALREADY_SHOWN.
  virtual int Show(int newOrder, bool update);
  // Puts the saved background back (copying it to the display with update).
  virtual void Hide(bool update);
  // The modal loop's callback hands it every event the window did not consume. Plain windows
  // answer 0.
  virtual int OnEvent(InputEvent& event);
  // Draws the window into the screen bitmap; with update and unless it is a base window, its
  // rectangle (and shadow) is then copied to the display. The base draws nothing itself.
  virtual void Redraw(bool update, int firstId, int lastId);
  // Offers an event to what the window holds: 0 unused, 1 used, 2 used and rewritten (a
  // control's command). The base holds nothing and answers 0.
  virtual int DispatchEvent(InputEvent& event);
  // Runs the window in the window manager's modal loop, events going to OnEvent.
  virtual int RunModal(bool fadeIn);

  // True when the screen point lies inside the window's rectangle.
  bool Contains(int screenX, int screenY) const {
    return screenX >= x && screenX < x + width && screenY >= y && screenY < y + height;
  }

  int32_t order = -1;         // position in the window manager's stack; -1 until shown
  TWindow* up = nullptr;      // the window above in the stack
  TWindow* down = nullptr;    // the window below
  int32_t flags;              // WINDOW_* bits
  int32_t shown = 0;          // 1 between Show and Hide
  int32_t x;                  // screen rectangle
  int32_t y;
  int32_t width;
  int32_t height;
  std::unique_ptr<Bitmap16> savedBackground;  // the screen under the window while shown
};

// TWindow: the base of every window: a rectangle of the screen that owns a set of controls
// (TWidget), draws them into the window manager's screen bitmap, may save the picture under
// itself while it is shown, and hands input events to its controls. The window manager keeps
// shown windows in a stack (order, up and down links) and runs them in modal loops.
//
// Controls live in two places: the vector of owned controls (from creation to the window's
// deletion) and the draw list (only while attached), sorted by order: the top control is drawn
// last and offered events first. The base destructor does not delete the controls; each
// concrete window deletes its own (DeleteWidgets). The owner creates and deletes a window; it
// must be removed from the window manager before it is deleted.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/InputEvent.h"

class Bitmap16;
class TWidget;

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

// The item a dialog's own close command carries.
constexpr int32_t CLOSE_ITEM = 10;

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
  // Puts the saved background back (copying it to the display with update) and takes every
  // control out of the draw list.
  virtual void Hide(bool update);
  // The modal loop's callback hands it every event the controls did not consume with 1.
  // Plain windows answer 0.
  virtual int OnEvent(InputEvent& event);
  // A control reports that the mouse entered it; plain windows do nothing.
  virtual void OnWidgetHover(TWidget* widget);
  // Redraws the controls whose ids lie in [firstId, lastId] (all for -ALL_IDS..ALL_IDS), bottom
  // up; with update and unless it is a base window, the rectangle (and shadow) then goes to the
  // display.
  virtual void Redraw(bool update, int firstId, int lastId);
  // Offers an event to the focused control first, then to the controls from the top down until
  // one answers 1 or 2: 0 unused, 1 used, 2 used and rewritten (a control's command).
  virtual int DispatchEvent(InputEvent& event);
  // Runs the window in the window manager's modal loop, events going to OnEvent.
  virtual int RunModal(bool fadeIn);
  // Adds every control of the vector to the draw list at order -1; a null entry ends the program.
  virtual void AttachAllWidgets();

  // Inserts a control into the draw list; order -1 is one above the top control. Equal orders
  // keep the order of insertion, the later above. Returns null, or the control's own answer to
  // Attach (then nothing is inserted).
  TWidget* AddWidget(TWidget* widget, int order);
  // Unlinks one control from the draw list (null does nothing).
  void RemoveWidget(TWidget* widget);
  // The first control with that id from the top of the draw list, or null.
  TWidget* FindWidget(int id) const;
  int SendEvent(int32_t type, int32_t subtype, int32_t item, intptr_t value);
  int SetWidgetFlags(int id, uint16_t bits);
  int ClearWidgetFlags(int id, uint16_t bits);
  // Moves the window (-1 centres); with a saved background the picture follows.
  void MoveTo(int newX, int newY);
  // The last added control of the vector whose rectangle holds the screen point and which is
  // active, not dimmed and not WIDGET_NO_HIT; null when none.
  TWidget* WidgetAt(int screenX, int screenY) const;
  int WidgetIdAt(int screenX, int screenY) const;
  // Moves the keyboard focus (OnUnfocus of the old control, then OnFocus of the new); -1 for none.
  void SetFocus(int id);
  // Deletes every control of the vector and empties it.
  void DeleteWidgets();
  // For each id in [firstId, endId) that a control bears: SetTexts with pairs[id - firstId].
  void SetWidgetTexts(const std::pair<const char*, const char*>* pairs, int firstId, int endId, bool copy);
  // Pushes a control into the vector of owned controls (not yet attached).
  template <class T>
  T* Own(T* widget) {
    controls.push_back(widget);
    return widget;
  }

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
  TWidget* bottomWidget = nullptr;  // the first control drawn
  TWidget* topWidget = nullptr;     // the last control drawn, offered events first
  std::vector<TWidget*> controls;   // the controls the window owns, in the order added
  int32_t focusedId = -1;           // the control with the keyboard focus; -1 for none
  std::unique_ptr<Bitmap16> savedBackground;  // the screen under the window while shown
};

// Sends every caption text of the screen category (engine/res/CaptionTexts.h) to the window's
// controls as a set-text command (focused control first, then from the top, as the window
// delivers events).
void ShowCaptionTexts(TWindow* window, int category);

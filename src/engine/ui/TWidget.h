// TWidget: the base of every control a window shows. A control is a rectangle inside its owner
// window (position relative to the window's origin) that draws itself into the window manager's
// screen bitmap and answers input events. Besides geometry it holds an id, flag bits, and the
// status-bar caption and right-click help texts. Windows talk to their controls, and controls
// report presses, through command events (type 512) whose subtype is a sub-code, whose item is
// a control id and whose value is the argument; HandleBaseEvent is the handling every control
// shares.
//
// A window owns its controls: it creates them, keeps them in a vector and deletes them; the
// draw list (owner, down and up links, order) is the window's business (TWindow::AddWidget).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/InputEvent.h"
#include "engine/core/Manager.h"  // EVENT_UNUSED, EVENT_USED, EVENT_REWRITTEN

class Bitmap16;
class Sprite;
class TWindow;

// Command sub-codes addressed to a control by its id.
enum : int32_t {
  CMD_REDRAW = 2,             // no id test: every control draws itself
  CMD_SET_TEXT = 3,           // value: text
  CMD_SET_FRAME = 4,          // value: frame number
  CMD_SET_FLAGS = 5,          // value: flag bits; WIDGET_NO_HIT alone dims without drawing
  CMD_CLEAR_FLAGS = 6,        // value: flag bits; WIDGET_NO_HIT alone undims without drawing
  CMD_GET_TEXT = 7,           // answered: the text pointer is stored into the value
  CMD_SET_COLOUR = 8,         // value: colour
  CMD_SET_SPRITE = 9,         // value: sprite name
  CMD_SET_PALETTE = 10,       // value: palette name
  CMD_SET_PICTURE = 11,       // value: picture name
  CMD_SET_GROUP = 12,         // value: sprite group
  CMD_SET_PLAYER_COLOUR = 13, // value: player colour
  CMD_SET_POSITION = 49,      // slider position
  CMD_SET_COUNT = 50,         // slider count
  CMD_SET_MAX_LENGTH = 51,    // edit box maximum length
  CMD_SET_X = 52,
  CMD_SET_Y = 53,
  CMD_SET_WIDTH = 61,
  CMD_SET_TINT = 63,          // rectangle control: tinted fill instead of an outline
  CMD_FOCUS = 64,             // item: the edit box that takes the focus; never consumed
};

// Command sub-codes a control produces by rewriting the event (item = its id, answer 2). The
// close command, CMD_CLOSE 10, is the window manager's (TWindow.h).
enum : int32_t {
  CMD_PRESSED = 12,
  CMD_RELEASED = 13,
  CMD_RIGHT_CLICK = 14,
};

// The modifiers of a right-button command, and the button bits a release hands on.
constexpr int32_t MOD_RIGHT_BUTTON = 0x200;
constexpr int32_t MOD_PRESS_BITS = 0x300;

// Control flags.
enum : uint16_t {
  WIDGET_PRESSED = 0x0001,
  WIDGET_ACTIVE = 0x0002,        // takes part in input events and hit tests
  WIDGET_VISIBLE = 0x0004,       // drawn by the redraw command
  WIDGET_DIMMED = 0x0008,        // drawn and then shaded; no hit in the window's point test
  WIDGET_HIGHLIGHTED = 0x0010,   // buttons draw frame 3
  WIDGET_DISABLED = 0x0020,      // ignores left presses and keys
  WIDGET_NO_HIT = 0x1000,        // left out of the window's point hit test
  WIDGET_INERT = 0x2000,         // ignores everything but a clear-flags command containing this bit
  WIDGET_UPDATE_SCREEN = 0x4000, // one-shot: the next flag command copies the rectangle to the display
};

class TWidget {
 public:
  static constexpr uint16_t INITIAL_FLAGS = WIDGET_ACTIVE | WIDGET_VISIBLE;

  TWidget(int x, int y, int width, int height, int id, int type);
  // The empty form: geometry follows through Reset.
  TWidget();
  virtual ~TWidget();
  TWidget(const TWidget&) = delete;
  TWidget& operator=(const TWidget&) = delete;

  // 0 not handled, 1 handled, 2 handled and rewritten into a command the caller passes on.
  virtual int HandleEvent(InputEvent& event) = 0;
  // Draws into an 800x600 buffer (pitch 1600 bytes) instead of the screen bitmap.
  virtual void DrawTo(uint16_t* pixels, uint16_t colour);
  // Draws the control into the screen bitmap at the owner's origin plus its own position.
  virtual void Draw() = 0;
  virtual int GetHeight();
  virtual int GetWidth();
  // Tells the owner window the mouse entered this control.
  virtual void NotifyHover();
  // Halves every colour channel of the control's rectangle on the screen.
  virtual void DrawShade();
  // Enables or disables through the control's own HandleEvent (clear or set WIDGET_DISABLED).
  virtual void SetEnabled(bool enable);
  virtual void OnFocus();
  virtual void OnUnfocus();

  void Reset(int x, int y, int width, int height, int id, int type);
  // Stores order and owner; null (the window then inserts the control).
  TWidget* Attach(int order, TWindow* window);
  // Gives the control itself the command {512, subCode, own id, value} and returns the answer.
  int SendCommand(int32_t subCode, intptr_t value);
  // Keeps copies of the texts (copy), or the caller's pointers, which it keeps alive.
  void SetTexts(const char* caption, const char* help, bool copy);
  const char* Caption() const { return caption_; }
  const char* Help() const { return help_; }

  // The handling every control shares: hover on mouse moves, redraw, flags and geometry.
  int HandleBaseEvent(InputEvent& event);

  bool HasFlags(uint16_t bits) const { return (flags & bits) == bits; }
  // False while the control's window is not on the screen (before Show, after Hide).
  bool OwnerOnScreen() const;
  // Active and not inert: takes part in input.
  bool TakesInput() const { return (flags & WIDGET_ACTIVE) && !(flags & WIDGET_INERT); }
  // The owner's origin plus the control's position.
  int ScreenX() const;
  int ScreenY() const;
  // True when the event's mouse point (subtype, item as 16-bit values, relative to the owner)
  // lies inside the control's rectangle.
  bool HitTest(const InputEvent& event) const;
  // Copies the control's screen rectangle to the display.
  void UpdateScreen() const;
  // The window manager's screen bitmap that controls draw into; null while there is none.
  static Bitmap16* Screen();
  // The named palette's colours replace the sprite's; a missing palette changes nothing.
  static void ApplyNamedPalette(Sprite* sprite, const char* paletteName);

  TWindow* owner = nullptr;
  TWidget* down = nullptr;  // drawn just before this one
  TWidget* up = nullptr;    // drawn just after this one
  int16_t id = 0;
  int16_t order = -1;
  int16_t type = 0;         // given by the creating code; some controls give it a meaning
  uint16_t flags = INITIAL_FLAGS;
  int16_t x = 0;
  int16_t y = 0;
  int16_t width = 0;
  int16_t height = 0;

 private:
  void FreeTexts();

  const char* caption_ = nullptr;
  const char* help_ = nullptr;
  bool ownsTexts_ = false;
};

// The control the mouse last entered; null at start. Any screen may clear it so that the next
// mouse move reports the hover again.
extern TWidget* hoveredWidget;

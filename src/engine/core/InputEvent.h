// InputEvent: the one record that carries key and mouse input, the commands that controls send
// to the screens behind them, and the exit requests of managers. It is copied whole wherever an
// event is passed on; a handler that answers 2 may have rewritten it in place.
#pragma once

#include <cstdint>

class TWindow;

// Event types.
enum : int32_t {
  EVENT_NONE = 0,
  EVENT_KEY_DOWN = 1,
  EVENT_KEY_UP = 2,
  EVENT_MOUSE_MOVE = 4,
  EVENT_LEFT_PRESS = 8,
  EVENT_LEFT_RELEASE = 16,
  EVENT_RIGHT_PRESS = 32,
  EVENT_RIGHT_RELEASE = 64,
  EVENT_COMMAND = 512,
  EVENT_EXIT_REQUEST = 0x4000,
};

// Subtypes of an exit request.
enum : int32_t {
  EXIT_END_LOOP = 1,         // end the loop
  EXIT_REMOVE_MANAGER = 2,   // remove the answering manager and go on
  EXIT_END_WITH_VALUE = 4,   // end the loop; value is the exit value
};

// Modifier bits, set when the key is held while the event is queued.
enum : int32_t {
  MOD_SHIFT = 1,
  MOD_SHIFT_ALT = 2,  // treated like MOD_SHIFT when translating keys; no writer sets it
  MOD_CTRL = 4,
  MOD_ALT = 32,
};

struct InputEvent {
  int32_t type = 0;       // EVENT_*
  int32_t subtype = 0;    // key: scan code (a character after TranslateKey); mouse: x;
                          // command: sub-code; exit request: EXIT_*
  int32_t item = 0;       // mouse: y (the window manager puts the control id here); command: control id
  int32_t modifiers = 0;  // MOD_* bits
  int32_t x = 0;          // mouse: client x, 0-799 inside the game area
  int32_t y = 0;          // mouse: client y
  intptr_t value = 0;     // command value, exit value, or a pointer that a command passes
  TWindow* window = nullptr;  // the window a modal loop runs
};

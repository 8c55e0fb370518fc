// The window's messages and the pump that delivers them. The pump turns what the system
// reports (keys, mouse, moves, focus, close) into WindowMessage records and hands each to the
// one handler the engine installs: the main window procedure. Keys carry the PC set-1 scan
// code of the key; mouse positions are in the 800x600 game screen.
//
// When a script drives the game (ScriptDriver.h), the pump also feeds the script's input and
// moves its virtual clock, and input from the real keyboard and mouse is ignored.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// The longest the pump rests when it finds no message (see DispatchPendingMessages).
constexpr uint32_t IDLE_WAIT_MS = 10;
// The longest rest of a screen at rest that has asked WakeBy for all of its timed work (see
// AllowLongRest): the wake-ups it asked end the rest, this only bounds it.
constexpr uint32_t LONG_IDLE_WAIT_MS = 100;

enum class MessageKind {
  KeyDown,
  KeyUp,
  MouseMove,
  LeftDown,
  LeftUp,
  LeftDoubleClick,   // the second press of a double click, in place of LeftDown
  RightDown,
  RightUp,
  RightDoubleClick,
  Moved,             // x, y: the window's new position
  Minimized,
  Restored,
  ActivateApp,       // active: whether the program became the active application
  Paint,             // the window's contents must be shown again
  Close,             // the player asked to close the window
  Quit,              // the system asks the program to end (for example on SIGTERM)
  ScriptEnd,         // the script has run out
};

struct WindowMessage {
  MessageKind kind = MessageKind::Paint;
  int scanCode = 0;    // keys: the set-1 scan code
  int x = 0;           // mouse: position in the game screen; Moved: window position
  int y = 0;
  bool shift = false;  // modifier keys held when the message was made
  bool ctrl = false;
  bool alt = false;
  bool active = false;  // ActivateApp
};

using MessageHandler = std::function<void(const WindowMessage&)>;

// Installs the handler that receives every message (the main window procedure).
void SetMessageHandler(MessageHandler handler);
// Hands one message to the handler, as the pump does (used by the script driver).
void DeliverMessage(const WindowMessage& message);

// Delivers every message waiting now. Returns true when there was at least one. The game's
// loops never wait for input, so with none waiting (and on the system clock) the pump lets
// the processor rest until a message comes, for at most IDLE_WAIT_MS and never past the time
// last given to WakeBy; at least a millisecond, as a loop that spins would take a whole core.
// A caller that has work of its own to go back to (a computer player's turn) asks for no
// rest with `mayRest` false.
bool DispatchPendingMessages(bool mayRest = true);
// Asks the pump's rests to end by `time` (platform::TimeGetTime), for timed work such as an
// animation's next frame; the earliest time asked counts, until a rest has reached it.
void WakeBy(uint32_t time);
// Lets the pump's next look at the messages rest up to LONG_IDLE_WAIT_MS rather than
// IDLE_WAIT_MS. A screen at rest calls it on each idle pass once it knows that all of its timed
// work asked WakeBy; the next call of DispatchPendingMessages takes the permission back, rest
// or not, so a pass that does not ask again rests the short time.
void AllowLongRest();
// How long the pump would rest if it rested now, in milliseconds: the longest rest allowed,
// shortened to the earliest WakeBy asked and never under one.
uint32_t NextRestMs();
// Blocks until a message comes and delivers it (the pump's wait while minimised).
void WaitAndDispatchMessage();

}  // namespace platform

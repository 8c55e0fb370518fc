// InputManager: turns the window's key and mouse messages into InputEvent records in a ring of
// 64, from which the executive's loop and the window manager's modal loops take them one at a
// time. The executive opens it but never chains it: its Main ignores every event. Everything
// here runs on the main thread, the hooks inside the window procedure during a message pump.
//
// Key events leave GetEvent with the raw set-1 scan code; a consumer that wants a character
// calls TranslateKey itself.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Manager.h"
#include "engine/core/ScanCodes.h"

// Mouse messages the window procedure hands to OnMouseMessage.
enum class MouseMessage { Move, LeftDown, LeftUp, LeftDoubleClick, RightDown, RightUp, RightDoubleClick };

// The modifier bits of an event from the keys held.
inline int32_t ModifierBits(bool shift, bool ctrl, bool alt) {
  return (shift ? MOD_SHIFT : 0) | (ctrl ? MOD_CTRL : 0) | (alt ? MOD_ALT : 0);
}

class InputManager : public Manager {
 public:
  static constexpr int RING_SIZE = 64;
  static constexpr int KEY_TABLE_SIZE = 128;

  InputManager();
  ~InputManager() override;

  // Empties the ring, builds the key table and opens with priority -1 as "inputManager".
  int Open(int priority) override;
  void Close() override;
  int Main(InputEvent& event) override;  // ignores every event

  // Hooks of the window procedure. 0: handled; any other value: the message was not taken
  // (the manager is not open, or the mouse hook is busy).
  int OnKeyMessage(bool down, int scanCode, int32_t modifiers);
  int OnMouseMessage(MouseMessage message, int x, int y, int32_t modifiers);

  // Runs the idle tick, then removes and returns the oldest event; an event with every field
  // zero when the ring is empty or the manager is not open.
  InputEvent GetEvent();
  // The same, leaving the event in the ring.
  InputEvent PeekEvent();
  // Pumps the window messages already posted, then empties the ring.
  void Flush();
  // Replaces the scan code in a key event's subtype by its character, taking Shift into
  // account (F1-F12 become their whole table entry, keys without a character 0).
  void TranslateKey(InputEvent& event) const;
  void InitKeyTable();
  // Queues a mouse move at the current mouse position, so that cursor and hover texts are
  // looked at again after the screen changed under a still mouse.
  void PostMouseMove();

  InputEvent ring[RING_SIZE];
  int32_t readIndex = 0;   // oldest event; the ring is empty when it equals writeIndex
  int32_t writeIndex = 0;  // next slot to write
  int32_t mouseBusy = 0;   // set while a mouse event is being written
  uint16_t keyTable[KEY_TABLE_SIZE] = {};

 private:
  // Clears the slot at writeIndex for a new event and returns it.
  InputEvent& BeginEvent();
  // Advances writeIndex, dropping the oldest event when the ring is full.
  void CommitEvent();
};

extern InputManager* inputManager;

// True while the adventure window's chat entry line takes the keys; F1 and F4 then type
// nothing special.
bool IsChatLineActive();

/*
 * Turns key and mouse messages into events in a ring that the loops read one at a time. A writer
 * fills the slot from BeginEvent and publishes it with CommitEvent; GetEvent, PeekEvent and Flush
 * work on the reading end. Equal indices mean an empty ring. Key events carry scan codes until a
 * reader passes them to TranslateKey, which uses the table built in Open.
 */
#include "engine/loop/InputManager.h"

#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/loop/MainWindow.h"
#include "platform/Window.h"

InputManager* inputManager = nullptr;

bool IsChatLineActive() {
  // The chat line belongs to network play; until it exists it is never active.
  return false;
}

InputManager::InputManager() = default;
InputManager::~InputManager() = default;

int InputManager::Open(int) {
  for (InputEvent& e : ring) e = InputEvent{};
  readIndex = 0;
  writeIndex = 0;
  InitKeyTable();
  priority = -1;
  kind = MANAGER_INPUT;
  state = MANAGER_OPEN;
  SetName("inputManager");
  return 0;
}

void InputManager::Close() {
  if (state != MANAGER_OPEN) return;
  readIndex = 0;
  writeIndex = 0;
  state = MANAGER_CLOSED;
}

int InputManager::Main(InputEvent&) { return EVENT_UNUSED; }

// The slot is cleared but writeIndex does not move, so readers cannot see the event until
// CommitEvent.
InputEvent& InputManager::BeginEvent() {
  InputEvent& e = ring[writeIndex];
  e = InputEvent{};
  return e;
}

void InputManager::CommitEvent() {
  writeIndex = (writeIndex + 1) % RING_SIZE;
  // Catching up with the reader would look like an empty ring, so the oldest event is dropped
  // instead. The ring thus holds at most RING_SIZE - 1 events.
  if (writeIndex == readIndex) readIndex = (readIndex + 1) % RING_SIZE;
}

int InputManager::OnKeyMessage(bool down, int scanCode, int32_t modifiers) {
  if (state != MANAGER_OPEN) return 1;
  InputEvent& e = BeginEvent();
  e.type = down ? EVENT_KEY_DOWN : EVENT_KEY_UP;
  e.subtype = scanCode & 0xFF;
  e.modifiers = modifiers & (MOD_SHIFT | MOD_CTRL | MOD_ALT);
  CommitEvent();

  // The hot keys act as their menu commands; their key events stay queued all the same.
  if (down && heroWindowManager && heroWindowManager->state == MANAGER_OPEN && !IsChatLineActive()) {
    if (scanCode == SCAN_F1)
      HandleMenuCommand(MENU_MANUAL);
    else if (scanCode == SCAN_F4)
      HandleMenuCommand(MENU_FULL_SCREEN);
  }
  return 0;
}

int InputManager::OnMouseMessage(MouseMessage message, int x, int y, int32_t modifiers) {
  // A mouse message that arrives while another is being stored is dropped, so the two cannot write
  // to the same slot.
  if (state != MANAGER_OPEN || mouseBusy) return 1;
  mouseBusy = 1;
  InputEvent& e = BeginEvent();
  switch (message) {
    case MouseMessage::Move:
      e.type = EVENT_MOUSE_MOVE;
      break;
    case MouseMessage::LeftDown:
      e.type = EVENT_LEFT_PRESS;
      // Capture lets the release reach the window even when the pointer has left it by then.
      platform::CaptureMouse(true);
      break;
    case MouseMessage::LeftUp:
      e.type = EVENT_LEFT_RELEASE;
      platform::CaptureMouse(false);
      break;
    case MouseMessage::LeftDoubleClick:
      e.type = EVENT_LEFT_PRESS;
      break;
    case MouseMessage::RightDown:
      e.type = EVENT_RIGHT_PRESS;
      platform::CaptureMouse(true);
      break;
    case MouseMessage::RightUp:
      e.type = EVENT_RIGHT_RELEASE;
      platform::CaptureMouse(false);
      break;
    case MouseMessage::RightDoubleClick:
      e.type = EVENT_RIGHT_PRESS;
      break;
  }
  // Client coordinates travel as signed 16-bit values: negative while the mouse is captured
  // to the left of or above the window.
  e.subtype = e.x = static_cast<int16_t>(x);
  e.item = e.y = static_cast<int16_t>(y);
  e.modifiers = modifiers & (MOD_SHIFT | MOD_CTRL | MOD_ALT);
  CommitEvent();
  mouseBusy = 0;
  return 0;
}

InputEvent InputManager::GetEvent() {
  // Comes before the empty check, so an event posted during the tick can be returned by this same
  // call.
  IdleTick();
  if (state != MANAGER_OPEN || readIndex == writeIndex) return InputEvent{};
  InputEvent e = ring[readIndex];
  readIndex = (readIndex + 1) % RING_SIZE;
  return e;
}

InputEvent InputManager::PeekEvent() {
  IdleTick();
  if (state != MANAGER_OPEN || readIndex == writeIndex) return InputEvent{};
  return ring[readIndex];
}

void InputManager::Flush() {
  // Messages still waiting in the system are first turned into events, so that they are discarded
  // too.
  PumpMessages();
  readIndex = writeIndex;
}

void InputManager::InitKeyTable() {
  // By default the code sits in the high byte and the low byte is 0, which TranslateKey turns into
  // "no character" for ordinary keys. The lines below replace the entries of keys that have one.
  for (int code = 0; code < KEY_TABLE_SIZE; ++code) keyTable[code] = static_cast<uint16_t>(code * 256);
  keyTable[0] = 0;
  keyTable[1] = 27;  // Escape
  const char* digits = "1234567890";
  for (int i = 0; i < 10; ++i) keyTable[2 + i] = static_cast<uint16_t>(digits[i]);
  keyTable[12] = '-';
  keyTable[13] = '=';
  keyTable[14] = 127;  // Backspace
  keyTable[15] = 9;    // Tab
  const char* top = "QWERTYUIOP";
  for (int i = 0; i < 10; ++i) keyTable[16 + i] = static_cast<uint16_t>(top[i]);
  keyTable[26] = '[';
  keyTable[27] = ']';
  keyTable[28] = 10;  // Enter
  const char* middle = "ASDFGHJKL";
  for (int i = 0; i < 9; ++i) keyTable[30 + i] = static_cast<uint16_t>(middle[i]);
  keyTable[39] = ';';
  keyTable[40] = '\'';
  keyTable[43] = '\\';
  const char* bottom = "ZXCVBNM";
  for (int i = 0; i < 7; ++i) keyTable[44 + i] = static_cast<uint16_t>(bottom[i]);
  keyTable[51] = ',';
  keyTable[52] = '.';
  keyTable[53] = '/';
  keyTable[55] = '*';  // keypad
  keyTable[57] = ' ';
  keyTable[74] = '-';  // keypad
  keyTable[78] = '+';  // keypad
}

void InputManager::TranslateKey(InputEvent& event) const {
  int code = event.subtype;
  // Codes past the table have no character (no key of ours makes one).
  if (code < 0 || code >= KEY_TABLE_SIZE) {
    event.subtype = 0;
    return;
  }
  bool functionKey = (code >= 59 && code <= 68) || code == 87 || code == 88;
  // Function keys keep the whole entry, so code 59 gives 59 * 256 = 15104, which cannot be
  // confused with a character.
  int c = functionKey ? keyTable[code] : (keyTable[code] & 0xFF);
  bool shift = (event.modifiers & (MOD_SHIFT | MOD_SHIFT_ALT)) != 0;
  if (!shift) {
    // The table holds capitals, so letters are lowered when shift is up: 'A' is 65 and becomes 97.
    if (c >= 'A' && c <= 'Z') c += 32;
  } else {
    // The two strings pair up by position and must stay equally long: '2' is at index 7, where the
    // second string has '@'.
    static const char kPlain[] = "',-./0123456789;=\\";
    static const char kShifted[] = "\"<_>?)!@#$%^&*(:+|";
    for (int i = 0; kPlain[i]; ++i) {
      if (c == kPlain[i]) {
        c = kShifted[i];
        break;
      }
    }
  }
  // The scan code is overwritten by the character, so an event must be translated only once.
  event.subtype = c;
}

// Queues a move built from the pointer's present position and modifier keys, without a mouse
// message. It shares the mouseBusy guard with OnMouseMessage.
void InputManager::PostMouseMove() {
  if (mouseBusy) return;
  mouseBusy = 1;
  InputEvent& e = BeginEvent();
  int x, y;
  platform::GetMousePosition(x, y);
  e.type = EVENT_MOUSE_MOVE;
  e.subtype = e.x = x;
  e.item = e.y = y;
  bool shift, ctrl, alt;
  platform::GetModifierKeys(shift, ctrl, alt);
  e.modifiers = ModifierBits(shift, ctrl, alt);
  CommitEvent();
  mouseBusy = 0;
}

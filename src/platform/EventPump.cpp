#include <SDL.h>

#include <algorithm>
#include <utility>

#include "platform/Clock.h"
#include "platform/KeyCodes.h"
#include "platform/ScriptDriver.h"
#include "platform/Window.h"
#include "platform/WindowMessages.h"
#include "platform/internal/SdlEvents.h"
#include "platform/internal/SdlWindow.h"

namespace platform {

namespace {

// The earliest time the next rest must end by, while one was asked.
bool wakeAsked = false;
uint32_t wakeTime = 0;
// Whether the next look at the messages may rest the long time.
bool longRestAllowed = false;

MessageHandler& Handler() {
  static MessageHandler handler;
  return handler;
}

void SetModifiers(WindowMessage& out, SDL_Keymod mod) {
  out.shift = (mod & KMOD_SHIFT) != 0;
  out.ctrl = (mod & KMOD_CTRL) != 0;
  out.alt = (mod & KMOD_ALT) != 0;
}

bool IsInput(MessageKind kind) {
  switch (kind) {
    case MessageKind::KeyDown:
    case MessageKind::KeyUp:
    case MessageKind::MouseMove:
    case MessageKind::LeftDown:
    case MessageKind::LeftUp:
    case MessageKind::LeftDoubleClick:
    case MessageKind::RightDown:
    case MessageKind::RightUp:
    case MessageKind::RightDoubleClick:
      return true;
    default:
      return false;
  }
}

void DeliverSdlEvent(const SDL_Event& event) {
  WindowMessage message;
  if (!TranslateSdlEvent(event, message)) return;
  // A script drives the game alone: the real keyboard and mouse would make its run differ.
  if (ScriptRunning() && IsInput(message.kind)) return;
  DeliverMessage(message);
}

// The rest's length: the longest allowed, ended by the earliest wake-up asked, at least 1 ms.
uint32_t RestMs(bool longRest) {
  int32_t rest = static_cast<int32_t>(longRest ? LONG_IDLE_WAIT_MS : IDLE_WAIT_MS);
  if (wakeAsked) rest = std::min(rest, static_cast<int32_t>(wakeTime - TimeGetTime()));
  return static_cast<uint32_t>(std::max(rest, 1));
}

// Rests until a message comes or the rest's time is up; delivers the message that ended it. A
// wake-up not reached yet stays asked: a rest in the middle of a pass (a loop that pumps while
// it works) does not take from the pass's last rest the times asked before it.
bool RestUntilMessage(bool longRest) {
  const uint32_t rest = RestMs(longRest);
  SDL_Event event;
  bool delivered = false;
  if (!SDL_WasInit(SDL_INIT_EVENTS)) {
    SDL_Delay(rest);
  } else if (SDL_WaitEventTimeout(&event, static_cast<int>(rest))) {
    DeliverSdlEvent(event);
    delivered = true;
  }
  if (wakeAsked && TimeReached(TimeGetTime(), wakeTime)) wakeAsked = false;
  return delivered;
}

}  // namespace

bool TranslateSdlEvent(const SDL_Event& event, WindowMessage& out) {
  out = WindowMessage{};
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Keysym& key = event.key.keysym;
      // Alt combinations and the Alt keys are the system's (Alt+F4 closes the window).
      if ((key.mod & KMOD_ALT) || key.scancode == SDL_SCANCODE_LALT || key.scancode == SDL_SCANCODE_RALT)
        return false;
      out.scanCode = ScanCodeFromSdl(key.scancode);
      if (out.scanCode == 0) return false;
      out.kind = event.type == SDL_KEYDOWN ? MessageKind::KeyDown : MessageKind::KeyUp;
      SetModifiers(out, static_cast<SDL_Keymod>(key.mod));
      return true;
    }
    case SDL_MOUSEMOTION:
      out.kind = MessageKind::MouseMove;
      out.x = event.motion.x;
      out.y = event.motion.y;
      WindowToGame(out.x, out.y);
      SetModifiers(out, SDL_GetModState());
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // Every second click of a quick series is a double click, as on a PC: the third is a
      // plain press again.
      bool doubleClick = down && event.button.clicks >= 2 && event.button.clicks % 2 == 0;
      if (event.button.button == SDL_BUTTON_LEFT)
        out.kind = !down ? MessageKind::LeftUp : doubleClick ? MessageKind::LeftDoubleClick : MessageKind::LeftDown;
      else if (event.button.button == SDL_BUTTON_RIGHT)
        out.kind = !down ? MessageKind::RightUp : doubleClick ? MessageKind::RightDoubleClick : MessageKind::RightDown;
      else
        return false;
      out.x = event.button.x;
      out.y = event.button.y;
      WindowToGame(out.x, out.y);
      SetModifiers(out, SDL_GetModState());
      return true;
    }
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_MOVED:
          out.kind = MessageKind::Moved;
          out.x = event.window.data1;
          out.y = event.window.data2;
          return true;
        case SDL_WINDOWEVENT_MINIMIZED:
          out.kind = MessageKind::Minimized;
          return true;
        case SDL_WINDOWEVENT_RESTORED:
          out.kind = MessageKind::Restored;
          return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          out.kind = MessageKind::ActivateApp;
          out.active = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
          return true;
        case SDL_WINDOWEVENT_EXPOSED:
          out.kind = MessageKind::Paint;
          return true;
        case SDL_WINDOWEVENT_CLOSE:
          out.kind = MessageKind::Close;
          return true;
        default:
          return false;
      }
    case SDL_QUIT:
      out.kind = MessageKind::Quit;
      return true;
    default:
      return false;
  }
}

void SetMessageHandler(MessageHandler handler) { Handler() = std::move(handler); }

void DeliverMessage(const WindowMessage& message) {
  switch (message.kind) {
    case MessageKind::MouseMove:
    case MessageKind::LeftDown:
    case MessageKind::LeftUp:
    case MessageKind::LeftDoubleClick:
    case MessageKind::RightDown:
    case MessageKind::RightUp:
    case MessageKind::RightDoubleClick:
      SetMousePosition(message.x, message.y);
      if (message.kind == MessageKind::LeftDown || message.kind == MessageKind::LeftDoubleClick) SetLeftButtonHeld(true);
      if (message.kind == MessageKind::LeftUp) SetLeftButtonHeld(false);
      break;
    default:
      break;
  }
  // Copied, so that a handler that installs another handler does not pull the one running
  // from under itself.
  MessageHandler handler = Handler();
  if (handler) handler(message);
}

bool DispatchPendingMessages(bool mayRest) {
  const bool longRest = std::exchange(longRestAllowed, false);
  bool any = false;
  if (SDL_WasInit(SDL_INIT_EVENTS)) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      any = true;
      DeliverSdlEvent(event);
    }
  }
  if (ScriptRunning()) {
    StepScript();
  } else if (!any && mayRest && UsesSystemClock()) {
    any = RestUntilMessage(longRest);
  }
  return any;
}

void WakeBy(uint32_t time) {
  if (!wakeAsked || static_cast<int32_t>(time - wakeTime) < 0) wakeTime = time;
  wakeAsked = true;
}

void AllowLongRest() { longRestAllowed = true; }

uint32_t NextRestMs() { return RestMs(longRestAllowed); }

void WaitAndDispatchMessage() {
  SDL_Event event;
  if (SDL_WasInit(SDL_INIT_EVENTS) && SDL_WaitEvent(&event)) DeliverSdlEvent(event);
}

}  // namespace platform

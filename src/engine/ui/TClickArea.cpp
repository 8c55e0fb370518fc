/*
 * Rewrites mouse events in place into commands, with WIDGET_PRESSED tying a left press to its
 * later release. OnPress is asked once the flag has changed but before the event becomes a
 * command, so a derived control that answers true sees the new state and no command goes out.
 */
#include "engine/ui/TClickArea.h"

TClickArea::TClickArea(int left, int top, int w, int h, int newId, int newType)
    : TWidget(left, top, w, h, newId, newType) {}

void TClickArea::Draw() {}

bool TClickArea::OnPress(bool, bool) { return false; }

int TClickArea::HandleEvent(InputEvent& event) {
  if (!TakesInput()) return event.type == EVENT_COMMAND ? HandleBaseEvent(event) : EVENT_UNUSED;
  switch (event.type) {
    case EVENT_LEFT_PRESS:
    case EVENT_RIGHT_PRESS: {
      const bool right = event.type == EVENT_RIGHT_PRESS;
      // Only left presses are turned away while disabled; a right press still reports.
      if (!right && (flags & WIDGET_DISABLED)) return HandleBaseEvent(event);
      if (!HitTest(event)) return EVENT_UNUSED;
      if (right) {
        // A right press leaves WIDGET_PRESSED alone, so its own release goes unused unless a left
        // press is still held.
        event.modifiers = MOD_RIGHT_BUTTON;
        event.subtype = CMD_RIGHT_CLICK;
      } else {
        flags |= WIDGET_PRESSED;
        event.subtype = CMD_PRESSED;
      }
      if (OnPress(true, right)) return EVENT_USED;
      event.type = EVENT_COMMAND;
      event.item = id;
      return EVENT_REWRITTEN;
    }
    case EVENT_LEFT_RELEASE:
    case EVENT_RIGHT_RELEASE: {
      const bool right = event.type == EVENT_RIGHT_RELEASE;
      if (!right && (flags & WIDGET_DISABLED)) return HandleBaseEvent(event);
      // Releases are not hit-tested: a press held while the mouse left still reports.
      if (!(flags & WIDGET_PRESSED)) return EVENT_UNUSED;
      flags &= static_cast<uint16_t>(~WIDGET_PRESSED);
      if (OnPress(false, right)) return EVENT_USED;
      event.type = EVENT_COMMAND;
      event.subtype = CMD_RELEASED;
      event.item = id;
      return EVENT_REWRITTEN;
    }
    default:
      return HandleBaseEvent(event);
  }
}

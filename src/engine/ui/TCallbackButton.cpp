/*
 * Lets TButton handle the event first, then passes a command with this button's id to the routine
 * and returns its answer.
 */
#include "engine/ui/TCallbackButton.h"

TCallbackButton::TCallbackButton(int left, int top, int w, int h, int newId, const char* spriteName,
                                 Routine newRoutine, int normal, int pressed)
    : TButton(left, top, w, h, newId, spriteName, normal, pressed, false, 0, TYPE), routine(std::move(newRoutine)) {}

int TCallbackButton::HandleEvent(InputEvent& event) {
  int answer = TButton::HandleEvent(event);
  // Commands such as CMD_SET_TEXT are finished here and do not reach the routine.
  if (answer == EVENT_USED) return answer;
  if (TakesInput() && event.type == EVENT_COMMAND && event.item == id && routine) {
    event.window = owner;
    return routine(event);
  }
  return answer;
}

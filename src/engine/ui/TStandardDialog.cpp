/*
 * Lets the dialog handle each event first, then asks the forceClose hook about unused ones and
 * turns such an event into the close command.
 */
#include "engine/ui/TStandardDialog.h"

#include "engine/loop/HeroWindowManager.h"

StandardDialogHooks standardDialogHooks;

TStandardDialog::TStandardDialog(int left, int top, int w, int h, int32_t windowFlags)
    : TDialog(left, top, w, h, windowFlags) {}

int TStandardDialog::HandleEvent(InputEvent& event) {
  int answer = TDialog::HandleEvent(event);
  if (answer != EVENT_UNUSED) return answer;
  if (standardDialogHooks.forceClose()) return ForceClose(event);
  return EVENT_UNUSED;
}

int TStandardDialog::ForceClose(InputEvent& event) {
  if (heroWindowManager) heroWindowManager->resultId = defaultResult;
  // Discards the original event; the caller receives the close command in its place.
  event = InputEvent{closeType, closeSubCode, CLOSE_ITEM, 0, 0, 0, 0, this};
  return EVENT_REWRITTEN;
}

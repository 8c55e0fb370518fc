/*
 * Copies the component's kind and value when built, so a later right press can show its
 * description without the layout item; other presses return false.
 */
#include "engine/ui/TMessageBoxChoice.h"

#include "engine/ui/MessageBox.h"

TMessageBoxChoice::TMessageBoxChoice(int left, int top, int w, int h, int newId, int32_t newColour,
                                     const MessageBoxComponent& item)
    : TRectWidget(left, top, w, h, newId, newColour, TYPE), kind(item.kind), value(item.value) {}

bool TMessageBoxChoice::OnPress(bool down, bool right) {
  if (!down || !right) return false;
  ShowComponentDescription(kind, value);
  return true;
}

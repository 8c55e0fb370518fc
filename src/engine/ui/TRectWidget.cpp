/*
 * Keeps a colour and a tint flag that commands change without drawing; Draw then picks the outline
 * or the tinted area.
 */
#include "engine/ui/TRectWidget.h"

#include "engine/gfx/Bitmap16.h"

TRectWidget::TRectWidget(int left, int top, int w, int h, int newId, int32_t newColour, int newType)
    : TClickArea(left, top, w, h, newId, newType), colour(newColour) {}

int TRectWidget::HandleEvent(InputEvent& event) {
  if (TakesInput() && event.type == EVENT_COMMAND && event.item == id) {
    if (event.subtype == CMD_SET_COLOUR) {
      // Only the low 16 bits are kept, as Draw passes a 16-bit colour: 0x12345 becomes 0x2345.
      colour = static_cast<int32_t>(event.value & 0xFFFF);
      return EVENT_USED;
    }
    if (event.subtype == CMD_SET_TINT) {
      tinted = event.value != 0;
      return EVENT_USED;
    }
  }
  return TClickArea::HandleEvent(event);
}

void TRectWidget::Draw() {
  Bitmap16* screen = Screen();
  if (!screen) return;
  if (tinted)
    screen->Colourise(ScreenX(), ScreenY(), width, height, static_cast<uint16_t>(colour));
  else
    screen->FrameRect(ScreenX(), ScreenY(), width, height, static_cast<uint16_t>(colour));
}

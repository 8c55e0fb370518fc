/*
 * Keeps its own copy of a string and paints it with a borrowed font, after an optional fill.
 * HandleEvent turns button events into commands by overwriting the caller's event, and leaves what
 * it does not handle to HandleBaseEvent, whose redraw case calls back into Draw. The pressed flag
 * joins the two halves of a click: a left press sets it, and a release is reported only while it
 * is set.
 */
#include "engine/ui/TTextWidget.h"

#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Palette.h"
#include "engine/res/ResourceManager.h"

TTextWidget::TTextWidget(int left, int top, int w, int h, const char* text, const char* fontName, int newColour,
                         int newId, int newAlignment, int newFillColour)
    : TWidget(left, top, w, h, newId, TYPE),
      colour(newColour),
      fillColour(newFillColour),
      alignment(newAlignment),
      text_(text ? text : "") {
  font = ResourceManager::GetFont(fontName);
}

TTextWidget::~TTextWidget() { ResourceManager::Release(font); }

void TTextWidget::SetText(const char* text) { text_ = text ? text : ""; }

// Dimming already shows in the text colour that Draw picks, so the shading step after a redraw
// changes nothing here.
void TTextWidget::DrawShade() {}

int TTextWidget::HandleEvent(InputEvent& event) {
  // Commands still reach the base handling, because a clear-flags command is what can wake an
  // inert control; set-text and set-colour are not answered in this state.
  if (!TakesInput()) return event.type == EVENT_COMMAND ? HandleBaseEvent(event) : EVENT_UNUSED;
  const bool visible = (flags & WIDGET_VISIBLE) != 0;
  switch (event.type) {
    case EVENT_LEFT_PRESS:
    case EVENT_RIGHT_PRESS: {
      const bool right = event.type == EVENT_RIGHT_PRESS;
      // Disabling blocks the left button only; a right click is still reported.
      if (!right && (flags & WIDGET_DISABLED)) return EVENT_UNUSED;
      if (!visible || !HitTest(event)) return EVENT_UNUSED;
      if (right) {
        // A right press leaves WIDGET_PRESSED alone, so its release yields no second command
        // unless a left press is pending.
        event = InputEvent{EVENT_COMMAND, CMD_RIGHT_CLICK, id, MOD_RIGHT_BUTTON, event.x, event.y, 0, event.window};
      } else {
        flags |= WIDGET_PRESSED;
        event = InputEvent{EVENT_COMMAND, CMD_PRESSED, id, event.modifiers, event.x, event.y, 0, event.window};
      }
      return EVENT_REWRITTEN;
    }
    case EVENT_LEFT_RELEASE:
    case EVENT_RIGHT_RELEASE: {
      const bool right = event.type == EVENT_RIGHT_RELEASE;
      if (!right && (flags & WIDGET_DISABLED)) return EVENT_UNUSED;
      // There is no hit test here: a release outside the rectangle must still end the press.
      if (!visible || !(flags & WIDGET_PRESSED)) return EVENT_UNUSED;
      flags &= static_cast<uint16_t>(~WIDGET_PRESSED);
      event = InputEvent{EVENT_COMMAND, CMD_RELEASED, id, right ? MOD_RIGHT_BUTTON : event.modifiers,
                         event.x, event.y, 0, event.window};
      return EVENT_REWRITTEN;
    }
    case EVENT_COMMAND:
      if (event.item == id && event.subtype == CMD_SET_TEXT) {
        // The value carries a pointer, and SetText copies the characters, so the sender may drop
        // its buffer afterwards.
        SetText(reinterpret_cast<const char*>(event.value));
        return EVENT_USED;
      }
      if (event.item == id && event.subtype == CMD_SET_COLOUR) {
        colour = static_cast<int32_t>(event.value);
        return EVENT_USED;
      }
      return HandleBaseEvent(event);
    default:
      return HandleBaseEvent(event);
  }
}

void TTextWidget::Draw() {
  Bitmap16* screen = Screen();
  if (!(flags & WIDGET_VISIBLE) || !screen) return;
  if (fillColour) {
    if (Palette* game = ResourceManager::GetPalette("game.pal")) {
      // Only the low eight bits choose the entry, so 0x105 fills with entry 5.
      screen->FillRect(ScreenX(), ScreenY(), width, height, game->colours[fillColour & 0xFF]);
      ResourceManager::Release(game);
    }
  }
  if (font)
    font->DrawText(text_, *screen, ScreenX(), ScreenY(), width, height, (flags & WIDGET_DIMMED) ? colour + 2 : colour,
                   alignment, -1);
}

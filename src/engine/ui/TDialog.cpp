/*
 * Turns the events a dialog receives into help popups, status texts and button clicks. A release
 * goes to OnButtonClick, and a close flag set there becomes a CMD_CLOSE command for the caller.
 * OnButtonClick and GetStatusBar do nothing here; a derived dialog overrides them to gain closing
 * buttons or a status bar.
 */
#include "engine/ui/TDialog.h"

#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/MouseManager.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TTextWidget.h"
#include "engine/ui/TWidget.h"

TDialog::TDialog(int left, int top, int w, int h, int32_t windowFlags) : TWindow(left, top, w, h, windowFlags) {}

int TDialog::OnEvent(InputEvent& event) { return HandleEvent(event); }

int TDialog::HandleEvent(InputEvent& event) {
  if ((event.modifiers & MOD_RIGHT_BUTTON) && (event.subtype == CMD_PRESSED || event.subtype == CMD_RIGHT_CLICK))
    return ShowHelpPopup(event.item) ? EVENT_USED : EVENT_UNUSED;
  if (event.type == EVENT_MOUSE_MOVE) return UpdateStatusText(event.x, event.y) ? EVENT_USED : EVENT_UNUSED;
  if (event.type == EVENT_COMMAND && event.subtype == CMD_RELEASED) {
    bool close = false;
    OnButtonClick(event.item, &close);
    if (close) {
      // The release is overwritten in place, so the caller receives the close command instead;
      // event.item has to be used before this.
      event = InputEvent{EVENT_COMMAND, CMD_CLOSE, CLOSE_ITEM, 0, 0, 0, 0, this};
      return EVENT_REWRITTEN;
    }
  }
  return EVENT_UNUSED;
}

bool TDialog::UpdateStatusText(int screenX, int screenY) {
  TTextWidget* bar = GetStatusBar();
  if (!bar) return false;
  TWidget* widget = WidgetAt(screenX, screenY);
  int id = widget ? widget->id : -1;
  // Moves within one control stop here, so the full redraw below runs only when the hovered
  // control changes. -1 stands for no control.
  if (id == hoveredId) return true;
  hoveredId = id;
  const char* text = widget && widget->Caption() ? widget->Caption() : "";
  if (mouseManager) mouseManager->SetCursor(widget ? 1 : 0, CURSOR_SET_DEFAULT);
  bar->SetText(text);
  // The bar's text lies on the dialog's background: redrawn alone, it would be written over
  // the previous text. The whole dialog is drawn again, and the bar's rectangle shown.
  Redraw(false, -ALL_IDS, ALL_IDS);
  bar->UpdateScreen();
  return true;
}

bool TDialog::ShowHelpPopup(int id) {
  TWidget* widget = FindWidget(id);
  if (!widget) return false;
  // The caption replaces only a null help text; an empty help text gives no popup.
  const char* text = widget->Help() ? widget->Help() : widget->Caption();
  if (!text || !*text) return false;
  ShowMessageBox(text, MESSAGE_BOX_STYLE_POPUP, -1, -1, COMPONENT_NONE, 0, COMPONENT_NONE, 0, -1, 0, COMPONENT_NONE, 0);
  return true;
}

int TDialog::OnButtonClick(int, bool*) { return 0; }

TTextWidget* TDialog::GetStatusBar() { return nullptr; }

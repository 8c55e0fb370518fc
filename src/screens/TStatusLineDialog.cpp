/*
 * Gives dialogs a status line that follows the mouse and a way to close with a chosen result,
 * along with small helpers for help texts, button events and visibility. Closing takes two passes:
 * CloseWith stores the result and rewrites the event into the close command, and HandleEvent
 * restores that result when the command comes back.
 */
#include "screens/TStatusLineDialog.h"

#include <vector>

#include "engine/loop/HeroWindowManager.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TTextWidget.h"
#include "world/Game.h"
#include "world/Player.h"

TStatusLineDialog::TStatusLineDialog(int left, int top, int w, int h, int32_t windowFlags)
    : TStandardDialog(left, top, w, h, windowFlags) {}

int TStatusLineDialog::HandleEvent(InputEvent& event) {
  // The flag limits this branch to a close begun by CloseWith; other close commands take the
  // standard handling.
  if (closing_ && event.type == closeType && event.subtype == closeSubCode && event.item == CLOSE_ITEM) {
    // The modal loop records the closing control's id; the dialog's own result replaces it.
    closing_ = false;
    if (heroWindowManager) heroWindowManager->resultId = closeResult_;
    return EVENT_REWRITTEN;
  }
  const int answer = TStandardDialog::HandleEvent(event);
  if (answer != EVENT_UNUSED) return answer;
  if (event.type == EVENT_MOUSE_MOVE && heroWindowManager) return heroWindowManager->DispatchEvent(event);
  return EVENT_UNUSED;
}

void TStatusLineDialog::OnWidgetHover(TWidget* widget) {
  if (!statusLine) return;
  const char* text = widget && widget->Caption() ? widget->Caption() : "";
  statusLine->SetText(text);
  // The text is set even without a screen; only the drawing is skipped.
  if (TWidget::Screen()) Redraw(true, -ALL_IDS, ALL_IDS);
}

int TStatusLineDialog::CloseWith(InputEvent& event, int32_t result) {
  closing_ = true;
  closeResult_ = result;
  // Set at once as well as in HandleEvent, so the result is already in place before the close
  // command comes round.
  if (heroWindowManager) heroWindowManager->resultId = result;
  event = InputEvent{closeType, closeSubCode, CLOSE_ITEM, 0, 0, 0, 0, this};
  return EVENT_REWRITTEN;
}

void TStatusLineDialog::ShowPage(const std::vector<TWidget*>& page, bool show) {
  for (TWidget* w : page) w->SendCommand(show ? CMD_SET_FLAGS : CMD_CLEAR_FLAGS, WIDGET_ACTIVE | WIDGET_VISIBLE);
}

void RecolourForLocalPlayer(TPicture* picture) {
  if (!game || !picture) return;
  const int local = game->GetLocalPlayerIndex();
  // The index is checked before it is used on the player table.
  if (local >= 0 && local < MAX_PLAYERS) picture->SetPlayerColour(game->players[static_cast<size_t>(local)].colour);
}

// Rows are numbered across the whole table: with firstRow 10, row 12 is entry 2 of the section.
// Null texts become empty strings, so callers can use both pointers directly.
HelpTextPair HelpRow(int section, int firstRow, int row) {
  const int index = row - firstRow;
  if (section < 0 || section >= HELP_SECTION_COUNT || !helpTexts[section] || index < 0 ||
      index >= helpSectionSizes[section])
    return HelpTextPair{"", ""};
  const HelpTextPair& pair = helpTexts[section][index];
  return HelpTextPair{pair.caption ? pair.caption : "", pair.help ? pair.help : ""};
}

bool IsHelpClick(const InputEvent& event) {
  return event.subtype == CMD_RIGHT_CLICK && (event.modifiers & MOD_RIGHT_BUTTON);
}

// The modifier is tested because a release command may also carry the right button.
bool IsLeftRelease(const InputEvent& event) {
  return event.subtype == CMD_RELEASED && !(event.modifiers & MOD_RIGHT_BUTTON);
}

void PopUpHelp(int section, int firstRow, int row) {
  ShowMessageBox(HelpRow(section, firstRow, row).help, MESSAGE_BOX_STYLE_POPUP, -1, -1, COMPONENT_NONE, 0,
                 COMPONENT_NONE, 0, -1, 0, COMPONENT_NONE, 0);
}

// Changes the visible flag alone, whereas ShowPage switches the active flag with it. Nothing is
// redrawn here.
void SetWidgetVisible(TWidget* widget, bool visible) {
  if (!widget) return;
  if (visible)
    widget->flags |= WIDGET_VISIBLE;
  else
    widget->flags &= static_cast<uint16_t>(~WIDGET_VISIBLE);
}

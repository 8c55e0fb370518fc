/*
 * Turns navigation keys into focus moves along a chain of boxes and passes other keys to the plain
 * edit box. HandleKey picks the neighbour, Follow asks the owner window to focus it, and afterKey
 * runs last, so it sees the text as already edited. Draw and Wipe both work on the inherited
 * text_.
 */
#include "frontend/TLinkedEditBox.h"

#include <algorithm>
#include <string>

#include "engine/core/ScanCodes.h"
#include "engine/gfx/Font.h"
#include "engine/ui/TWindow.h"

TLinkedEditBox::TLinkedEditBox(int x, int y, int width, int height, int maximumLength, const char* text,
                               const char* fontName, int id)
    : TEditBox(x, y, width, height, maximumLength, text, fontName, 1, TEXT_ALIGN_LEFT | TEXT_ALIGN_VCENTRE, nullptr, id,
               0, 0, 0) {}

TLinkedEditBox::~TLinkedEditBox() { Wipe(); }

void TLinkedEditBox::LinkTo(TLinkedEditBox* following) {
  next = following;
  if (following) following->previous = this;
}

void TLinkedEditBox::Wipe() {
  // clear() alone only sets the length to zero and may leave the characters in the buffer, so they
  // are zeroed while the string still spans them. The caret returns to 0 because its old position
  // would lie past the end.
  std::fill(text_.begin(), text_.end(), '\0');
  text_.clear();
  caret = 0;
}

bool TLinkedEditBox::Follow(TLinkedEditBox* target) {
  if (!target || !owner || !(target->flags & WIDGET_ACTIVE) || (target->flags & WIDGET_DISABLED)) return false;
  owner->SetFocus(target->id);
  return true;
}

int TLinkedEditBox::HandleKey(InputEvent& event) {
  int answer = EVENT_UNUSED;
  if (focused) {
    const bool shift = (event.modifiers & (MOD_SHIFT | MOD_SHIFT_ALT)) != 0;
    switch (event.subtype) {
      case SCAN_TAB:
        answer = Follow(shift ? previous : next) ? EVENT_USED : EVENT_UNUSED;
        break;
      case SCAN_UP:
        answer = Follow(previous) ? EVENT_USED : EVENT_UNUSED;
        break;
      case SCAN_DOWN:
      case SCAN_ENTER:
        answer = Follow(next) ? EVENT_USED : EVENT_UNUSED;
        break;
      default:
        answer = TEditBox::HandleKey(event);
        break;
    }
  }
  if (afterKey) afterKey();
  return answer;
}

void TLinkedEditBox::OnUnfocus() {
  TEditBox::OnUnfocus();
  if (afterKey) afterKey();
}

void TLinkedEditBox::Draw() {
  if (!masked) {
    TEditBox::Draw();
    return;
  }
  // The stars stand in for the characters only while the box draws itself.
  std::string hidden(text_.size(), '*');
  std::swap(text_, hidden);
  TEditBox::Draw();
  std::swap(text_, hidden);
}

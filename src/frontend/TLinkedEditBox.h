// TLinkedEditBox: an edit box that knows the field before it and the field after it, so that the
// keyboard walks a dialog's fields: Shift+Tab and Up go to the previous field, Tab, Enter and
// Down to the next. A link is followed only when the linked field is active; a key that follows
// no link is left to the dialog (Enter then reaches its OK button). After every key it sees,
// focused or not, the box runs its owner's routine (the dialogs re-check their OK button there).
// A box may be masked: it then shows a star for each character, so that a password is never
// drawn. Main thread only.
#pragma once

#include <functional>

#include "engine/ui/TEditBox.h"

class TLinkedEditBox : public TEditBox {
 public:
  TLinkedEditBox(int x, int y, int width, int height, int maximumLength, const char* text, const char* fontName,
                 int id);
  ~TLinkedEditBox() override;

  int HandleKey(InputEvent& event) override;
  void OnUnfocus() override;
  void Draw() override;

  // Both directions at once: this box's next is `next`, and `next`'s previous is this box.
  void LinkTo(TLinkedEditBox* next);
  // Overwrites the text's bytes before letting it go (a password leaves no copy behind).
  void Wipe();

  TLinkedEditBox* next = nullptr;
  TLinkedEditBox* previous = nullptr;
  bool masked = false;
  // Run after every key the box is offered, and when it loses the focus.
  std::function<void()> afterKey;

 private:
  // Moves the focus to the linked field when it is active; false when there is none to follow.
  bool Follow(TLinkedEditBox* target);
};

// TSplitStackDialog: divides the creatures of one stack between two army slots, a source slot
// and a target slot (empty or holding the same creature), in one army or two. The player sets
// the two counts with the slider or by typing either count; OK writes them back, Cancel, Esc
// and a close forced by the network or the turn timer change nothing. OpenSplitDialog builds,
// runs and applies it.
//
// A caller may ask that an army keeps a creature (a hero may not be left without troops): that
// holds only when the split slot is its army's only stack, and a split that cannot leave both
// armies their creature is refused. While the window is open every split from 0 to the total
// can be set; OK corrects the count into the limits.
#pragma once

#include <string>

#include "engine/ui/TStandardDialog.h"

class TEditBox;
class TSlider;
class TTextWidget;
struct Army;

// The limits of one split.
struct SplitLimits {
  bool allowed = false;  // both slots usable, and the total can leave each army its creature
  int total = 0;         // the creatures of both slots together
  int leftMinimum = 0;   // 1 when the source slot must keep a creature
  int rightMinimum = 0;  // 1 when the target slot must keep a creature
};

SplitLimits ComputeSplitLimits(const Army& source, int sourceSlot, const Army& target, int targetSlot,
                               bool sourceKeepsOne, bool targetKeepsOne);
// The target's count after OK: the count asked for, within [rightMinimum, total - leftMinimum].
int CorrectSplitCount(int right, const SplitLimits& limits);
// A typed count: the decimal number at the text's start (after blanks and a sign), 0 for none,
// limited to 0..total; any length of text, no overflow.
int ReadTypedCount(const std::string& text, int total);
// Writes a split: the target gets `right` creatures of the source's type and the source keeps
// the rest; a slot left with none is emptied.
void ApplySplit(Army& source, int sourceSlot, Army& target, int targetSlot, int right);

class TSplitStackDialog : public TStandardDialog {
 public:
  enum : int {
    WIDTH = 298,
    HEIGHT = 337,
    TITLE = 1,
    LEFT_PICTURE = 2,
    RIGHT_PICTURE = 3,
    LEFT_FIELD = 4,
    RIGHT_FIELD = 5,
    SLIDER = 6,
    STATUS_PICTURE = 7,
    STATUS_LINE = 8,
    OK = 30722,
    CANCEL = 30721,
    FIELD_LENGTH = 10,  // nine characters and the end
  };

  TSplitStackDialog(int x, int y, int creature);
  ~TSplitStackDialog() override;

  // Sets the counts and the limits; the slider gets a position for every count the limits allow.
  void SetCounts(int left, int right, const SplitLimits& limits);
  // The slider's routine: position p puts p + rightMinimum creatures on the right.
  void OnSliderMoved(int position);
  int HandleEvent(InputEvent& event) override;

  int LeftCount() const { return left_; }
  int RightCount() const { return right_; }
  const SplitLimits& Limits() const { return limits_; }
  TSlider* Slider() const { return slider_; }
  TEditBox* Field(int id) const { return id == LEFT_FIELD ? leftField_ : rightField_; }
  TTextWidget* StatusLine() const { return statusLine_; }

 private:
  void ShowCounts();
  void OnFieldEdited(int id);

  int creature_;
  SplitLimits limits_;
  int left_ = 0;
  int right_ = 0;
  int hovered_ = -1;
  TSlider* slider_ = nullptr;
  TEditBox* leftField_ = nullptr;
  TEditBox* rightField_ = nullptr;
  TTextWidget* statusLine_ = nullptr;
};

// The dialog that runs now, for the slider's routine; null outside a run.
extern TSplitStackDialog* currentSplitStackDialog;

// Splits the stack in `sourceSlot` of `source` with `targetSlot` of `target` (the same army
// with another slot, or another army): the dialog at (177, 20), run modally, its counts written
// on OK. The keep-one flags ask that an army whose only stack is the split slot keeps a
// creature. Returns true when the armies changed; false (nothing changed) for a slot that
// cannot take part, a split that the limits refuse, or any way of closing but OK.
bool OpenSplitDialog(Army& source, int sourceSlot, Army& target, int targetSlot, bool sourceKeepsOne,
                     bool targetKeepsOne);

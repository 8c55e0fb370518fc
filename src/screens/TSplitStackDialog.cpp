/*
 * Splits one creature stack between two army slots through a modal window. OpenSplitDialog works
 * out the limits, builds and runs the dialog, then writes the armies itself; the dialog holds just
 * the two counts. Slider moves arrive through the global currentSplitStackDialog and typed counts
 * through HandleEvent; both routes recompute the pair from limits_.total and finish in ShowCounts.
 * SetCounts has to run before the window is used, since it supplies limits_ and the slider's
 * range. A typed count may break a minimum while the window is open, so CorrectSplitCount runs
 * before ApplySplit.
 */
#include "screens/TSplitStackDialog.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "engine/core/FormatString.h"
#include "engine/core/ScanCodes.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TEditBox.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "screens/Recruitment.h"  // CreatureBackgroundPicture
#include "world/Army.h"
#include "world/Game.h"
#include "world/Player.h"
#include "world/tables/CreatureTraits.h"

TSplitStackDialog* currentSplitStackDialog = nullptr;

namespace {

constexpr int PICTURE_TYPE = 0x800;
constexpr int TEXT_TITLE = 257;   // also the status text over OK
constexpr int TEXT_CANCEL = 258;
constexpr int DIALOG_X = 177, DIALOG_Y = 20;

// Slots arrive as signed ints and are cast to size_t for indexing, so a negative one must be
// caught before the cast.
bool ValidSlot(int slot) { return slot >= 0 && slot < ARMY_SLOTS; }

const char* PluralName(int creature) {
  return creature >= 0 && creature < NUM_CREATURES ? creatureTraits[static_cast<size_t>(creature)].namePlural.c_str()
                                                   : "";
}

// True when `slot` holds the army's only stack.
bool OnlyStack(const Army& army, int slot) {
  // The type test matters: an empty slot in an army with one stack elsewhere would otherwise pass
  // on the stack count alone.
  return army.types[static_cast<size_t>(slot)] >= 0 && army.CountStacks() == 1;
}

}  // namespace

// Each early return hands back the default limits, whose allowed is false, so the caller needs to
// test just that flag.
SplitLimits ComputeSplitLimits(const Army& source, int sourceSlot, const Army& target, int targetSlot,
                               bool sourceKeepsOne, bool targetKeepsOne) {
  SplitLimits limits;
  // The same slot of the same army is refused because ApplySplit would write the target and then
  // overwrite it as the source.
  if (!ValidSlot(sourceSlot) || !ValidSlot(targetSlot) || (&source == &target && sourceSlot == targetSlot))
    return limits;
  const size_t s = static_cast<size_t>(sourceSlot), t = static_cast<size_t>(targetSlot);
  const int type = source.types[s];
  if (type < 0 || type >= NUM_CREATURES || source.counts[s] < 0) return limits;
  if (target.types[t] >= 0 && target.types[t] != type) return limits;
  // The sum is taken in 64 bits, since two int counts can exceed the int range; the next test
  // refuses such a total before it is narrowed.
  const int64_t total = int64_t{source.counts[s]} + (target.types[t] >= 0 ? std::max(target.counts[t], 0) : 0);
  if (total > INT32_MAX) return limits;
  limits.total = static_cast<int>(total);
  limits.leftMinimum = sourceKeepsOne && OnlyStack(source, sourceSlot) ? 1 : 0;
  limits.rightMinimum = targetKeepsOne && OnlyStack(target, targetSlot) ? 1 : 0;
  // Two armies whose only stacks are these slots, both keeping one, need a total of 2: with 1 + 0
  // creatures the test reads 1 + 1 <= 1 and the split is refused.
  limits.allowed = limits.leftMinimum + limits.rightMinimum <= limits.total;
  return limits;
}

// With a total of 10 and leftMinimum 1, a request for 10 becomes 9. The inner max keeps the upper
// bound from falling below the lower one, which std::clamp requires.
int CorrectSplitCount(int right, const SplitLimits& limits) {
  return std::clamp(right, limits.rightMinimum, std::max(limits.rightMinimum, limits.total - limits.leftMinimum));
}

int ReadTypedCount(const std::string& text, int total) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  // Reading stops at the first non-digit, so "12a" gives 12. Holding the value at INT32_MAX + 1
  // keeps the next multiplication by ten within 64 bits however many digits follow.
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    value = std::min<int64_t>(value * 10 + (text[i] - '0'), int64_t{INT32_MAX} + 1);
  // A minus sign gives 0 whatever digits follow it.
  if (negative) return 0;
  return static_cast<int>(std::clamp<int64_t>(value, 0, std::max(total, 0)));
}

// Needs slots that ComputeSplitLimits accepted and a right count within 0 to the total. With 7 in
// the source, 3 in the target and right 4, the total is 10 and the source keeps 6.
void ApplySplit(Army& source, int sourceSlot, Army& target, int targetSlot, int right) {
  const size_t s = static_cast<size_t>(sourceSlot), t = static_cast<size_t>(targetSlot);
  // The type and the total are read before any write, because the writes below replace the values
  // they come from.
  const int type = source.types[s];
  const int total = source.counts[s] + (target.types[t] >= 0 ? target.counts[t] : 0);
  const int left = total - right;
  target.types[t] = right > 0 ? type : -1;
  target.counts[t] = right;
  source.types[s] = left > 0 ? type : -1;
  source.counts[s] = left;
}

TSplitStackDialog::TSplitStackDialog(int x, int y, int creature)
    : TStandardDialog(x, y, WIDTH, HEIGHT, WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW), creature_(creature) {
  const char* sprite =
      creature >= 0 && creature < NUM_CREATURES ? creatureTraits[static_cast<size_t>(creature)].combatSprite : "";
  // This picture must stay the first control: OpenSplitDialog recolours controls.front() for the
  // local player.
  Own(new TPicture(0, 0, WIDTH, HEIGHT, 0, "GPuCrDiv.pcx", PICTURE_TYPE));
  Own(new TTextWidget(0, 20, WIDTH, 30, FormatText(GeneralText(TEXT_TITLE), PluralName(creature)).c_str(), "bigfont.fnt",
                      7, TITLE, 1, 0));
  Own(new TPicture(20, 54, 100, 130, -1, CreatureBackgroundPicture(creature), PICTURE_TYPE));
  Own(new TPicture(177, 54, 100, 130, -1, CreatureBackgroundPicture(creature), PICTURE_TYPE));
  // A creature outside the table has an empty sprite name and gets no figures, just the
  // backgrounds.
  if (*sprite) {
    Own(new TSpriteWidget(20, 54, 100, 130, LEFT_PICTURE, sprite, 0, 2, false, 0, SPRITE_PLACE_STANDING));
    Own(new TSpriteWidget(177, 54, 100, 130, RIGHT_PICTURE, sprite, 0, 2, false, 0, SPRITE_PLACE_STANDING));
  }
  leftField_ = Own(new TEditBox(20, 218, 101, 37, FIELD_LENGTH, "99999", "bigfont.fnt", 4, 5, nullptr, LEFT_FIELD,
                                TEditBox::BORDER_INSET, 0, 0));
  rightField_ = Own(new TEditBox(177, 218, 101, 37, FIELD_LENGTH, "99999", "bigfont.fnt", 4, 5, nullptr, RIGHT_FIELD,
                                 TEditBox::BORDER_INSET, 0, 0));
  slider_ = Own(new TSlider(
      21, 194, 257, 16, SLIDER, 10,
      [](int position, TWindow*) {
        // The slider takes a routine without captured state, so the dialog is found through the
        // global; the test covers moves made while no dialog is registered.
        if (currentSplitStackDialog) currentSplitStackDialog->OnSliderMoved(position);
      },
      false, 1, false));
  Own(new TPicture(8, 312, 282, 17, STATUS_PICTURE, "StatBar.pcx", PICTURE_TYPE));
  statusLine_ = Own(new TTextWidget(8, 312, 282, 17, "", "smalfont.fnt", 1, STATUS_LINE, 1, 0));
  Own(new TButton(20, 263, 64, 32, OK, "iOk6432.def", 0, 1, true, SCAN_ENTER, 0));
  Own(new TButton(214, 263, 64, 30, CANCEL, "iCancel.def", 0, 1, true, SCAN_ESCAPE, 0));
  AttachAllWidgets();
}

TSplitStackDialog::~TSplitStackDialog() {
  // Clears the global only if it still names this dialog, so destroying one dialog cannot
  // unregister another.
  if (currentSplitStackDialog == this) currentSplitStackDialog = nullptr;
  DeleteWidgets();
}

// Both fields are rewritten from the stored numbers, so typed text such as "007" turns into "7".
void TSplitStackDialog::ShowCounts() {
  leftField_->SetText(FormatString("%d", left_).c_str());
  rightField_->SetText(FormatString("%d", right_).c_str());
  Redraw(true, -ALL_IDS, ALL_IDS);
}

void TSplitStackDialog::SetCounts(int left, int right, const SplitLimits& limits) {
  limits_ = limits;
  left_ = left;
  right_ = right;
  // The range is a number of positions, not a highest value: total 10 with leftMinimum 1 gives 10
  // positions, 0 to 9, which stand for 0 to 9 creatures on the right. At least one position is
  // kept even if the limits leave none.
  slider_->Reset(std::max(1, limits.total + 1 - limits.leftMinimum - limits.rightMinimum));
  slider_->SetPosition(right - limits.rightMinimum);
  ShowCounts();
}

void TSplitStackDialog::OnSliderMoved(int position) {
  right_ = position + limits_.rightMinimum;
  left_ = limits_.total - right_;
  ShowCounts();
}

// The typed side is limited to 0..total and the other side takes the remainder: 4 typed on the
// left of 10 puts 6 on the right. The minimums are not applied here.
void TSplitStackDialog::OnFieldEdited(int id) {
  const int typed = ReadTypedCount(Field(id)->Text(), limits_.total);
  if (id == LEFT_FIELD) {
    left_ = typed;
    right_ = limits_.total - typed;
    rightField_->SetFocus(false);
  } else {
    right_ = typed;
    left_ = limits_.total - typed;
    leftField_->SetFocus(false);
  }
  slider_->SetPosition(right_ - limits_.rightMinimum);
  ShowCounts();
}

int TSplitStackDialog::HandleEvent(InputEvent& event) {
  const int answer = TStandardDialog::HandleEvent(event);
  if (answer != EVENT_UNUSED) return answer;
  if (event.type == EVENT_MOUSE_MOVE) {
    const int id = WidgetIdAt(event.x, event.y);
    // Acts only when the control under the mouse changes, which spares a redraw on every move.
    if (id != hovered_) {
      hovered_ = id;
      // The formatted string is a temporary, but it lives until SetText returns, so the pointer
      // stays valid during the call.
      statusLine_->SetText(id == OK       ? FormatText(GeneralText(TEXT_TITLE), PluralName(creature_)).c_str()
                           : id == CANCEL ? GeneralText(TEXT_CANCEL)
                                          : "");
      // The id range takes in the bar picture as well as the text, so the previous text is painted
      // over.
      Redraw(false, STATUS_PICTURE, STATUS_LINE);
      if (heroWindowManager) heroWindowManager->UpdateScreenRect(x + 8, y + 312, 282, 17);
    }
    return EVENT_USED;
  }
  if (event.type != EVENT_COMMAND) return EVENT_UNUSED;
  if (event.subtype == CMD_PRESSED && (event.item == LEFT_FIELD || event.item == RIGHT_FIELD)) {
    OnFieldEdited(event.item);
    return EVENT_USED;
  }
  // The released button's id is stored as the result before the event becomes the close command;
  // OpenSplitDialog compares that id with OK.
  if (event.subtype == CMD_RELEASED && (event.item == OK || event.item == CANCEL || event.item == 30720)) {
    if (heroWindowManager) heroWindowManager->resultId = event.item;
    event = InputEvent{EVENT_COMMAND, CMD_CLOSE, CLOSE_ITEM, 0, 0, 0, 0, this};
    return EVENT_REWRITTEN;
  }
  return EVENT_USED;
}

bool OpenSplitDialog(Army& source, int sourceSlot, Army& target, int targetSlot, bool sourceKeepsOne,
                     bool targetKeepsOne) {
  const SplitLimits limits =
      ComputeSplitLimits(source, sourceSlot, target, targetSlot, sourceKeepsOne, targetKeepsOne);
  if (!limits.allowed || !heroWindowManager) return false;
  const size_t s = static_cast<size_t>(sourceSlot), t = static_cast<size_t>(targetSlot);
  TSplitStackDialog dialog(DIALOG_X, DIALOG_Y, source.types[s]);
  currentSplitStackDialog = &dialog;
  if (game) {
    const int local = game->GetLocalPlayerIndex();
    if (local >= 0 && local < MAX_PLAYERS)
      if (auto* picture = dynamic_cast<TPicture*>(dialog.controls.front()))
        picture->SetPlayerColour(game->players[static_cast<size_t>(local)].colour);
  }
  // The window opens on the present division, with an empty target counting as 0, so pressing OK
  // at once normally leaves the counts as they were.
  const int right = target.types[t] >= 0 ? target.counts[t] : 0;
  dialog.SetCounts(limits.total - right, right, limits);
  dialog.SetFocus(TSplitStackDialog::RIGHT_FIELD);
  dialog.RunModal(false);
  currentSplitStackDialog = nullptr;
  if (heroWindowManager->resultId != TSplitStackDialog::OK) return false;
  // The armies are written only here, after the window has closed with OK, with the same limits
  // that were computed before it opened.
  ApplySplit(source, sourceSlot, target, targetSlot, CorrectSplitCount(dialog.RightCount(), limits));
  return true;
}

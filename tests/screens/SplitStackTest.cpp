// The split-stack dialog: its limits (an army keeps a creature only where the split slot is its
// only stack; a split that cannot keep both is refused), the typed counts, and the dialog run
// with OK, Cancel and a forced close.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "ScreensFixture.h"
#include "engine/ui/TEditBox.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/TStandardDialog.h"
#include "screens/TSplitStackDialog.h"
#include "world/Army.h"

namespace {

using screens_test::ArmyOf;

// Each row pairs two armies and slots with the limits they must give. A side's minimum is 1 only
// when its keep flag is set and its army has no stack outside the split slot; otherwise it is 0.
TEST(SplitLimits, KeepOneHoldsOnlyWhereTheSplitSlotIsTheArmysOnlyStack) {
  struct Case {
    const char* what;
    Army source, target;
    int sourceSlot, targetSlot;
    bool sourceKeeps, targetKeeps;
    SplitLimits expected;
  };
  // The total adds both slots when they hold the same creature: 3 in the source and 5 in the
  // target give 8. A split is refused when the minimums exceed the total, as with 1 + 1 against a
  // single creature, and the computed numbers are still reported then.
  const Case cases[] = {
      {"10 to an empty slot, no demand", ArmyOf({{0, 4, 10}}), ArmyOf({}), 0, 1, false, false, {true, 10, 0, 0}},
      {"the hero's only stack", ArmyOf({{0, 4, 10}}), ArmyOf({}), 0, 1, true, false, {true, 10, 1, 0}},
      {"the source has another stack", ArmyOf({{0, 4, 10}, {3, 6, 1}}), ArmyOf({}), 0, 1, true, false,
       {true, 10, 0, 0}},
      {"the target's only stack", ArmyOf({{0, 4, 3}, {1, 6, 1}}), ArmyOf({{2, 4, 5}}), 0, 2, false, true,
       {true, 8, 0, 1}},
      // The other hero's army is one other stack: the empty target slot need not be filled.
      {"an empty slot beside another army's only stack", ArmyOf({{0, 4, 1}}), ArmyOf({{5, 9, 2}}), 0, 0, true, true,
       {true, 1, 1, 0}},
      {"one creature cannot stay on both sides", ArmyOf({{0, 4, 1}}), ArmyOf({{2, 4, 0}}), 0, 2, true, true,
       {false, 1, 1, 1}},
      {"another creature type", ArmyOf({{0, 4, 10}}), ArmyOf({{1, 6, 2}}), 0, 1, false, false, {}},
      {"an empty source", ArmyOf({}), ArmyOf({}), 0, 1, false, false, {}},
      {"a slot off the army", ArmyOf({{0, 4, 10}}), ArmyOf({}), 0, 7, false, false, {}},
  };
  for (const Case& c : cases) {
    const SplitLimits l = ComputeSplitLimits(c.source, c.sourceSlot, c.target, c.targetSlot, c.sourceKeeps,
                                             c.targetKeeps);
    EXPECT_EQ(std::tuple(l.allowed, l.total, l.leftMinimum, l.rightMinimum),
              std::tuple(c.expected.allowed, c.expected.total, c.expected.leftMinimum, c.expected.rightMinimum))
        << c.what;
  }
  Army same = ArmyOf({{0, 4, 10}});
  // Source and target may be the same army, but not the same slot of it.
  EXPECT_FALSE(ComputeSplitLimits(same, 0, same, 0, false, false).allowed);
  EXPECT_TRUE(ComputeSplitLimits(same, 0, same, 3, false, false).allowed);
}

TEST(SplitLimits, OkCorrectsTheCountAndTypedTextGivesACountInRange) {
  const SplitLimits l{true, 20, 1, 1};
  // The count asked for is the right side's. With 20 in total and a minimum of 1 on each side it
  // is held to 1..19, so 0 becomes 1 and 20 becomes 19.
  for (auto [asked, kept] : {std::pair{0, 1}, {1, 1}, {19, 19}, {20, 19}, {7, 7}}) EXPECT_EQ(CorrectSplitCount(asked, l), kept);
  // Leading spaces and a sign are accepted, and reading stops at the first character that is not a
  // digit. Text without a number gives 0, and the result is held to 0..20 even where the digits
  // would overflow an integer.
  const std::tuple<const char*, int> typed[] = {
      {"25", 20}, {"x", 0},   {"", 0},    {"7", 7},   {"  12abc", 12}, {"-5", 0},
      {"+3", 3},  {"999999999", 20}, {"99999999999999999999999999", 20}, {"020", 20}, {"0", 0}};
  for (auto [text, count] : typed) EXPECT_EQ(ReadTypedCount(text, 20), count) << text;
  EXPECT_EQ(ReadTypedCount(std::string(600, '9'), 20), 20);
}

TEST(SplitLimits, ApplyingWritesBothSlotsAndEmptiesASlotLeftWithNone) {
  Army a = ArmyOf({{0, 4, 10}});
  Army b;
  // The last argument is the target's new count, not the number moved; the source keeps the rest.
  // A slot left with 0 gets type -1.
  ApplySplit(a, 0, b, 3, 10);
  EXPECT_EQ(std::tuple(a.types[0], a.counts[0], b.types[3], b.counts[3]), std::tuple(-1, 0, 4, 10));
  // The other way round, a's empty slot takes creature type 4 from the source: 4 of the 10 go
  // there and 6 stay.
  ApplySplit(b, 3, a, 0, 4);
  EXPECT_EQ(std::tuple(a.types[0], a.counts[0], b.types[3], b.counts[3]), std::tuple(4, 4, 4, 6));
}

class SplitDialog : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // This must follow the base SetUp, which saves the creature table that TearDown puts back.
    SetCreature(4, 5, 5, 1, 2, 10, 5);
  }
};

TEST_F(SplitDialog, TheSliderHasAPositionForEveryAllowedCount) {
  TSplitStackDialog d(177, 20, 4);
  // The test builds the dialog itself, so it also sets the global pointer, and clears it at the
  // end because d is a local object.
  currentSplitStackDialog = &d;
  d.SetCounts(10, 0, {true, 10, 0, 0});
  // The slider has total - left minimum - right minimum + 1 positions: 11 here, and 10 once the
  // left side must keep one.
  EXPECT_EQ(d.Slider()->count, 11);
  d.OnSliderMoved(10);
  EXPECT_EQ(std::tuple(d.LeftCount(), d.RightCount()), std::tuple(0, 10));
  EXPECT_EQ(d.Field(TSplitStackDialog::LEFT_FIELD)->Text(), "0");
  EXPECT_EQ(d.Field(TSplitStackDialog::RIGHT_FIELD)->Text(), "10");
  d.SetCounts(10, 0, {true, 10, 1, 0});
  EXPECT_EQ(d.Slider()->count, 10);
  d.SetCounts(7, 3, {true, 10, 0, 1});
  // A position counts from the right minimum, so 3 on the right with a minimum of 1 is position 2,
  // and position 0 means 1 on the right.
  EXPECT_EQ(d.Slider()->position, 2);
  d.OnSliderMoved(0);
  EXPECT_EQ(d.RightCount(), 1);

  // A typed count takes effect as the field reports the edit.
  d.SetCounts(20, 0, {true, 20, 0, 0});
  // Either field sets both counts, since the other side gets what remains of 20: 12 typed on the
  // left leaves 8 on the right.
  for (auto [field, text, left, right] : {std::tuple{TSplitStackDialog::RIGHT_FIELD, "25", 0, 20},
                                          {TSplitStackDialog::RIGHT_FIELD, "x", 20, 0},
                                          {TSplitStackDialog::LEFT_FIELD, "12", 12, 8}}) {
    d.Field(field)->SetText(text);
    InputEvent e{EVENT_COMMAND, CMD_PRESSED, field, 0, 0, 0, 0, &d};
    EXPECT_EQ(d.HandleEvent(e), 1);
    EXPECT_EQ(std::tuple(d.LeftCount(), d.RightCount()), std::tuple(left, right)) << text;
    EXPECT_EQ(d.Slider()->position, right);
  }
  currentSplitStackDialog = nullptr;
}

TEST_F(SplitDialog, OkWritesTheTypedSplitWithinTheLimits) {
  Army hero = ArmyOf({{0, 4, 20}});
  Army other = ArmyOf({{1, 6, 1}});
  // The typed text lands in the right field, so 25 is cut to the 20 available and the hero's slot
  // is emptied.
  Play("text 25\nwait 50\nkey Return");
  EXPECT_TRUE(OpenSplitDialog(hero, 0, other, 0, false, false));
  EXPECT_EQ(std::tuple(hero.types[0], hero.counts[0], other.types[0], other.counts[0]), std::tuple(-1, 0, 4, 20));

  // The hero's only stack keeps a creature however many were typed across.
  hero = ArmyOf({{0, 4, 20}});
  other = ArmyOf({{1, 6, 1}});
  Play("text 25\nwait 50\nkey Return");
  EXPECT_TRUE(OpenSplitDialog(hero, 0, other, 0, true, false));
  EXPECT_EQ(std::tuple(hero.counts[0], other.counts[0]), std::tuple(1, 19));
}

TEST_F(SplitDialog, CancelEscAndAForcedCloseChangeNothing) {
  // Both slots hold creature 4, 23 in all, so applying the typed 9 would give 14 and 9 and the
  // comparison would notice it.
  const Army before = ArmyOf({{0, 4, 20}, {2, 4, 3}});
  Army army = before;
  Play("text 9\nwait 50\nkey Escape");
  EXPECT_FALSE(OpenSplitDialog(army, 0, army, 2, false, false));
  EXPECT_EQ(army, before);
  Play("text 9\nwait 50\nclick 420 298");  // Cancel, at (214, 263) in the window at (177, 20)
  EXPECT_FALSE(OpenSplitDialog(army, 0, army, 2, false, false));
  EXPECT_EQ(army, before);
  // The script presses nothing that closes the dialog, so only this hook can end it. The hook is
  // global and is reset right after the run.
  standardDialogHooks.forceClose = [] { return true; };
  Play("text 9\nwait 50\nmove 10 10");
  EXPECT_FALSE(OpenSplitDialog(army, 0, army, 2, false, false));
  standardDialogHooks.forceClose = [] { return false; };
  EXPECT_EQ(army, before);
  // A split the limits refuse opens nothing.
  Army lone = ArmyOf({{0, 4, 1}});
  Army empty;
  empty.types[1] = 4;
  empty.counts[1] = 0;
  empty.types[0] = -1;
  // No input is scripted, because a refused split must return false without running a dialog.
  EXPECT_FALSE(OpenSplitDialog(lone, 0, empty, 1, true, true));
}

}  // namespace

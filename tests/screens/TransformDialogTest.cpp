// The creature transformation: the targets, selection with its merge and swap, move-all, the
// transformation with its samples, and every way out giving the staged stacks back.
#include <gtest/gtest.h>

#include <algorithm>

#include "ObjectScreensFixture.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/ResourceManager.h"
#include "engine/ui/TCallbackButton.h"
#include "engine/ui/TTextWidget.h"
#include "screens/TTransformDialog.h"

namespace {

using screens_test::ArmyOf;
using T = TTransformDialog;

std::vector<std::string> samplesAsked;

class Transform : public ObjectScreensTest {
 protected:
  void SetUp() override {
    ObjectScreensTest::SetUp();
    for (int id : {4, 26, 56, 68, 82})
      Creature(id, {}, ("One" + std::to_string(id)).c_str(), ("Many" + std::to_string(id)).c_str());
  }
  static void Left(T& d, int row, int column) { d.PressCell(row, column, false); }
  static InputEvent Release() { return InputEvent{EVENT_COMMAND, CMD_RELEASED, 0, 0, 0, 0, 0, nullptr}; }
  static bool Enabled(const TWidget* w) { return !(w->flags & WIDGET_DISABLED); }
  static std::string Status(const TWidget* w) { return w->Caption() ? w->Caption() : ""; }
  // Transforms, noting which samples the dialog asks for (the test folder has no sounds).
  static void TransformNow(T& d) {
    samplesAsked.clear();
    auto oldHook = ResourceManager::SetStrictFailureHook([](const std::string& text) { samplesAsked.push_back(text); });
    auto oldMessage = ResourceManager::SetMessageHook([](const char*, const char*) {});
    InputEvent e = Release();
    d.OnTransform(e);
    ResourceManager::SetMessageHook(oldMessage);
    ResourceManager::SetStrictFailureHook(oldHook);
  }
};

TEST_F(Transform, EveryCreatureBecomesTheCommonTargetSaveSix) {
  for (int id = 0; id < TRANSFORM_TABLE_SIZE; ++id) {
    const bool other = id == 26 || id == 27 || id == 82 || id == 83 || id == 110 || id == 111;
    EXPECT_EQ(TransformTarget[static_cast<size_t>(id)], other ? 68 : 56) << id;
    EXPECT_EQ(IsTransformableCreature(id), id != 56) << id;
  }
  // War machines and ids outside the table never transform.
  for (int id : {-1, 118, 121, 122, 1000}) EXPECT_FALSE(IsTransformableCreature(id)) << id;
}

TEST_F(Transform, SelectionMergesLikeStacksAndSwapsOthers) {
  Army army = ArmyOf({{0, 4, 10}, {1, 4, 5}, {2, 26, 3}});
  T d(army);
  // Merge: the selected stack joins the pressed one.
  Left(d, 0, 1);
  EXPECT_EQ(d.Selected(), std::pair(0, 1));
  EXPECT_TRUE(d.Highlight(0, 1)->HasFlags(WIDGET_VISIBLE));
  Left(d, 0, 0);
  EXPECT_EQ(army, ArmyOf({{0, 4, 15}, {2, 26, 3}}));
  EXPECT_EQ(d.Selected(), std::pair(-1, -1));
  EXPECT_FALSE(d.Highlight(0, 1)->HasFlags(WIDGET_VISIBLE));
  // Moving into an empty cell of the staging row: select it, then press the stack.
  Left(d, 1, 4);
  Left(d, 0, 2);
  EXPECT_EQ(army, ArmyOf({{0, 4, 15}}));
  EXPECT_EQ(d.Row(1), ArmyOf({{4, 26, 3}}));
  EXPECT_TRUE(Enabled(d.TransformButton()));
  EXPECT_EQ(Status(d.Portrait(1, 4)), FormatText(GeneralText(490), "Many26", "Many68"));
  EXPECT_EQ(Status(d.CountText(1, 4)), "3 Many26");
  // Two different creatures swap, across the rows.
  Left(d, 0, 0);
  Left(d, 1, 4);
  EXPECT_EQ(army, ArmyOf({{0, 26, 3}}));
  EXPECT_EQ(d.Row(1), ArmyOf({{4, 4, 15}}));
  EXPECT_EQ(Status(d.Portrait(0, 0)), FormatText(GeneralText(482), "Many26"));
  EXPECT_TRUE(Enabled(d.TransformButton()));  // creature 4 transforms too
}

TEST_F(Transform, TransformingChangesOnlyTheStagedStacksAndCancelReturnsThemAll) {
  Army army = ArmyOf({{0, 26, 3}, {1, 56, 1}, {2, 68, 7}, {5, 4, 2}});
  {
    T d(army);
    EXPECT_TRUE(Enabled(d.MoveAllButton()));
    EXPECT_FALSE(Enabled(d.TransformButton()));
    InputEvent all = Release();
    d.OnMoveAll(all);
    EXPECT_EQ(army, Army());
    EXPECT_EQ(d.Row(1), ArmyOf({{0, 26, 3}, {1, 56, 1}, {2, 68, 7}, {5, 4, 2}}));
    EXPECT_FALSE(Enabled(d.MoveAllButton()));
    EXPECT_EQ(Status(d.Portrait(1, 1)), FormatText(GeneralText(491), "One56"));  // one creature: singular
    TransformNow(d);
    EXPECT_EQ(d.Row(1), ArmyOf({{0, 68, 3}, {1, 56, 1}, {2, 56, 7}, {5, 56, 2}}));
    EXPECT_EQ(Status(d.Portrait(1, 2)), FormatText(GeneralText(492), "Many56"));
    // One sample a transformed stack, by the creature's sound prefix.
    ASSERT_EQ(samplesAsked.size(), 3u);
    const std::string wanted = std::string(creatureTraits[26].soundPrefix) + "kill.82M";
    EXPECT_TRUE(std::any_of(samplesAsked.begin(), samplesAsked.end(),
                            [&](const std::string& s) { return s.find(wanted) != std::string::npos; }))
        << wanted;
    // What 26 became transforms once more; then nothing is left to transform.
    EXPECT_TRUE(Enabled(d.TransformButton()));
    TransformNow(d);
    EXPECT_EQ(d.Row(1), ArmyOf({{0, 56, 3}, {1, 56, 1}, {2, 56, 7}, {5, 56, 2}}));
    EXPECT_FALSE(Enabled(d.TransformButton()));
    // The two stacks of 56 stay apart in the staging row; back in the army they join the
    // army's own only where a column is taken.
    army = ArmyOf({{6, 56, 10}});
    InputEvent cancel = Release();
    EXPECT_EQ(d.OnCancel(cancel), EVENT_REWRITTEN);
    EXPECT_EQ(std::pair(cancel.subtype, heroWindowManager->resultId), std::pair(int{CMD_CLOSE}, 0));
    EXPECT_EQ(d.Row(1), Army());
  }
  EXPECT_EQ(army, ArmyOf({{0, 56, 3}, {1, 56, 1}, {2, 56, 7}, {5, 56, 2}, {6, 56, 10}}));
}

TEST_F(Transform, EveryWayOutGivesTheStagedStacksBack) {
  // A forced close, and a dialog deleted without either close.
  for (bool forced : {true, false}) {
    Army army = ArmyOf({{0, 4, 10}, {3, 82, 2}, {6, 26, 1}});
    {
      T d(army);
      InputEvent all = Release();
      d.OnMoveAll(all);
      Left(d, 1, 3);
      Left(d, 1, 5);  // a staged stack moved within the row
      if (forced) {
        InputEvent e{EVENT_MOUSE_MOVE, 0, 0, 0, 0, 0, 0, nullptr};
        EXPECT_EQ(d.ForceClose(e), EVENT_REWRITTEN);
        EXPECT_EQ(heroWindowManager->resultId, 0);
        EXPECT_EQ(d.Row(1), Army());
      }
    }
    EXPECT_EQ(army.GetTotalCount(), 13) << forced;
    EXPECT_EQ(std::tuple(army.CountOfType(4), army.CountOfType(82), army.CountOfType(26)), std::tuple(10, 2, 1));
  }
}

}  // namespace

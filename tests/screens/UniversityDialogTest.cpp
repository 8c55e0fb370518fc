// The university: the learning test in its order, the bars and texts of each offer, the
// purchase page and its Buy button by the gold at hand, the payment, the icons' right press,
// an offer naming no skill, and the forced close.
#include <gtest/gtest.h>

#include "ObjectScreensFixture.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/ui/TCallbackButton.h"
#include "engine/ui/TTextWidget.h"
#include "screens/TUniversityDialog.h"

namespace {

using U = TUniversityDialog;
constexpr int GOLD = 6;

class University : public ObjectScreensTest {
 protected:
  int32_t& Gold() { return game->players[0].resources[GOLD]; }
  static bool Enabled(const TWidget* w) { return !(w->flags & WIDGET_DISABLED); }
  static bool Shown(const std::vector<TWidget*>& page) {
    for (const TWidget* w : page)
      if (!w->HasFlags(WIDGET_ACTIVE | WIDGET_VISIBLE)) return false;
    return true;
  }
  static std::string Status(const U& d, int row) { return d.Icon(row)->Caption() ? d.Icon(row)->Caption() : ""; }
};

TEST_F(University, TheLearningTestAsksKnownThenClassThenRoom) {
  struct Case {
    bool known, forbidden;
    int skills;  // skills the hero knows besides
    UniversityLearning outcome;
    int text, bar;
  };
  // A known skill is known even where the class forbids it and no room is left; a forbidden one
  // is forbidden even with room; a hero of eight skills has no room for any other.
  const Case cases[] = {
      {true, true, 7, UniversityLearning::Known, 605, 0},
      {false, true, 0, UniversityLearning::Forbidden, 606, 2},
      {false, true, 8, UniversityLearning::Forbidden, 606, 2},
      {false, false, 8, UniversityLearning::NoRoom, 607, 2},
      {false, false, 7, UniversityLearning::Available, 608, 1},
  };
  constexpr int SKILL = 3;
  for (const Case& c : cases) {
    *hero_ = Hero();
    hero_->owner = 0;
    hero_->portrait = 7;
    heroClassTraits[0].skillChance[SKILL] = c.forbidden ? 0 : 5;
    Learn(c.skills);
    if (c.known) hero_->AddSecondarySkill(SKILL, 3);  // expert counts as known
    EXPECT_EQ(TestUniversityLearning(*hero_, SKILL), c.outcome) << c.text;
    U d(*hero_, {SKILL, 4, 5, 6});
    d.ShowMainPage();
    const std::string expected = c.text == 608 ? FormatText(GeneralText(608), SkillLevelName(1), "Skill3", 2000)
                                               : std::string(GeneralText(c.text));
    EXPECT_EQ(Status(d, 0), expected);
    EXPECT_EQ(std::pair(d.BarFrame(0, false), d.BarFrame(0, true)), std::pair(c.bar, c.bar)) << c.text;
    EXPECT_EQ(d.Icon(0)->frame, 3 * SKILL + 3);
    // A press on a skill that cannot be learnt answers its text and stays on the main page.
    boxes_.clear();
    if (c.outcome != UniversityLearning::Available) Play("key Return");
    d.Icon(0)->OnPress(true, false);
    EXPECT_EQ(d.PurchaseSkill(), c.outcome == UniversityLearning::Available ? SKILL : -1) << c.text;
    EXPECT_EQ(boxes_, c.outcome == UniversityLearning::Available ? std::vector<std::string>{}
                                                                 : std::vector<std::string>{GeneralText(c.text)});
  }
}

TEST_F(University, BuyIsEnabledFromTwoThousandGoldAndPaysForTheSkill) {
  for (int gold : {1999, 2000}) {
    Gold() = gold;
    *hero_ = Hero();
    hero_->owner = 0;
    hero_->portrait = 7;
    U d(*hero_, {1, 2, 3, 4});
    d.ShowMainPage();
    d.Icon(1)->OnPress(true, false);
    ASSERT_EQ(d.PurchaseSkill(), 2);
    EXPECT_TRUE(Shown(d.PurchasePage()));
    EXPECT_EQ(d.Description()->Text(), FormatText(GeneralText(609), SkillLevelName(1), "Skill2", 2000));
    EXPECT_EQ(std::string(d.BuyButton()->Caption()), FormatText(GeneralText(610), "Skill2"));
    EXPECT_EQ(Enabled(d.BuyButton()), gold >= 2000) << gold;
    if (gold < 2000) continue;
    InputEvent buy = Command(CMD_RELEASED, U::BUY);
    d.OnBuy(buy);
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(hero_->skillLevel[2], 1);
    EXPECT_EQ(d.PurchaseSkill(), -1);
    EXPECT_TRUE(Shown(d.MainPage()));
    EXPECT_EQ(std::pair(d.BarFrame(1, false), Status(d, 1)), std::pair(0, std::string(GeneralText(605))));
  }
}

TEST_F(University, TheEighthSkillLeavesNoRoomForTheOthers) {
  Gold() = 5000;
  Learn(7);
  U d(*hero_, {1, 2, 3, 20});
  d.ShowMainPage();
  d.Icon(0)->OnPress(true, false);
  InputEvent buy = Command(CMD_RELEASED, U::BUY);
  d.OnBuy(buy);
  EXPECT_EQ(hero_->skillCount, 8);
  EXPECT_EQ(Status(d, 0), GeneralText(605));
  for (int row : {1, 2}) EXPECT_EQ(std::pair(d.BarFrame(row, true), Status(d, row)), std::pair(2, std::string(GeneralText(607))));
  EXPECT_EQ(Status(d, 3), GeneralText(605));  // skill 20 was known before
}

TEST_F(University, PaymentCountsTheGoldAgainAndCancelLearnsNothing) {
  Gold() = 2000;
  U d(*hero_, {1, 2, 3, 4});
  d.ShowMainPage();
  d.Icon(2)->OnPress(true, false);
  ASSERT_TRUE(Enabled(d.BuyButton()));
  Gold() = 1500;  // spent meanwhile
  InputEvent buy = Command(CMD_RELEASED, U::BUY);
  d.OnBuy(buy);
  EXPECT_EQ(std::pair(Gold(), int{hero_->skillLevel[3]}), std::pair(1500, 0));
  EXPECT_FALSE(Enabled(d.BuyButton()));
  InputEvent cancel = Command(CMD_RELEASED, U::CANCEL);
  d.OnCancel(cancel);
  EXPECT_EQ(d.PurchaseSkill(), -1);
  EXPECT_TRUE(Shown(d.MainPage()));
  EXPECT_FALSE(d.PurchasePage().front()->HasFlags(WIDGET_VISIBLE));
  EXPECT_EQ(hero_->skillCount, 0);
}

TEST_F(University, TheRightButtonShowsTheSkillAndNeverBuys) {
  Gold() = 9000;
  U d(*hero_, {1, 2, 3, 4});
  d.ShowMainPage();
  Play("click 10 10");
  d.Icon(0)->OnPress(true, true);
  EXPECT_EQ(boxes_, std::vector<std::string>{"Basic skill1"});
  EXPECT_EQ(d.PurchaseSkill(), -1);
  // On the purchase page too; and the Buy button's right-click names the price.
  d.Icon(3)->OnPress(true, false);
  Play("click 10 10\nwait 50\nclick 10 10");
  d.Icon(U::PURCHASE_ROW)->OnPress(true, true);
  InputEvent help = Command(CMD_RIGHT_CLICK, U::BUY);
  d.OnBuy(help);
  EXPECT_EQ(boxes_, (std::vector<std::string>{"Basic skill1", "Basic skill4",
                                              FormatText(helpTexts[22][2].help, SkillLevelName(1), "Skill4", 2000)}));
  EXPECT_EQ(std::pair(Gold(), hero_->skillCount), std::pair(9000, 0));
}

TEST_F(University, AnOfferOfNoSkillShowsNothingAndCannotBeBought) {
  Gold() = 9000;
  U d(*hero_, {-1, 2, 3, 4});
  d.ShowMainPage();
  EXPECT_EQ(Status(d, 0), "");
  d.Icon(0)->OnPress(true, false);
  EXPECT_EQ(d.PurchaseSkill(), -1);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(University, OkAndAForcedCloseEndWithResultZero) {
  U d(*hero_, {1, 2, 3, 4});
  InputEvent ok = Command(CMD_RELEASED, U::OK);
  EXPECT_EQ(d.OnOk(ok), EVENT_REWRITTEN);
  EXPECT_EQ(std::tuple(ok.type, ok.subtype, ok.item, heroWindowManager->resultId),
            std::tuple(int{EVENT_COMMAND}, int{CMD_CLOSE}, int{CLOSE_ITEM}, 0));
  // The modal loop records the closing id; the dialog's handler puts its result back.
  heroWindowManager->resultId = CLOSE_ITEM;
  d.HandleEvent(ok);
  EXPECT_EQ(heroWindowManager->resultId, 0);
  InputEvent forced{EVENT_MOUSE_MOVE, 0, 0, 0, 0, 0, 0, nullptr};
  heroWindowManager->resultId = -1;
  EXPECT_EQ(d.ForceClose(forced), EVENT_REWRITTEN);
  EXPECT_EQ(std::pair(forced.subtype, heroWindowManager->resultId), std::pair(int{CMD_CLOSE}, 0));
}

}  // namespace

// The level-up dialog: the offer frames, the answers with no, one and two offers, the keys and
// clicks that choose, and the automatic answer (after a delay, and at once for a turn that
// already ran out, even on a clock that has just started).
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ScreensFixture.h"
#include "engine/ui/AutoPlay.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TWidget.h"
#include "screens/TLevelUpDialog.h"
#include "world/Hero.h"
#include "world/TurnNetwork.h"
#include "world/tables/HeroTraits.h"

namespace {

// Each skill takes three consecutive frames, one per level, starting at frame 3: skill 0 at level
// 1 is 3 and skill 27 at level 3 is 86. The loops take every pair through the formula and back, so
// a shifted offset in either decoder fails here. Frame -1 stands for no offer and decodes to skill
// -1.
TEST(LevelUpOffers, FramesNameTheSkillAndTheLevel) {
  for (int skill = 0; skill < 28; ++skill)
    for (int level = 1; level <= 3; ++level) {
      const int frame = 3 * skill + level + 2;
      EXPECT_EQ(std::tuple(OfferSkill(frame), OfferLevel(frame)), std::tuple(skill, level)) << frame;
    }
  EXPECT_EQ(OfferSkill(-1), -1);
}

class LevelUp : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    hero_.owner = 0;
    hero_.portrait = 255;  // no portrait to draw
    hero_.heroLevel = 4;
  }
  // The hooks and flags are globals, and some tests install lambdas that hold references to their
  // own locals. Replacing them here, even after a failed check, keeps a later test from calling
  // into a dead stack frame. The forceClose hook is not reset here, so a test that sets it puts it
  // back itself.
  void TearDown() override {
    messageBoxHooks.turnExpired = [] { return false; };
    messageBoxHooks.turnTimerEnabled = [] { return false; };
    messageBoxHooks.turnEndsWithin = [](int) { return false; };
    autoPlayFlag = false;
    networkGameFlag = false;
    ScreensTest::TearDown();
  }
  // A widget that does not exist counts as not visible, and in Enabled as not enabled, so a false
  // answer alone does not prove that the widget is there.
  static bool Visible(const TWindow& w, int id) {
    const TWidget* c = w.FindWidget(id);
    return c && c->HasFlags(WIDGET_VISIBLE);
  }
  static bool Enabled(const TWindow& w, int id) {
    const TWidget* c = w.FindWidget(id);
    return c && !c->HasFlags(WIDGET_DISABLED);
  }
  // By the frame formula these are 6 (skill 1, level 1) and 25 (skill 7, level 2).
  static constexpr int ARCHERY_BASIC = 3 * 1 + 1 + 2, WISDOM_ADVANCED = 3 * 7 + 2 + 2;
  Hero hero_;
};

TEST_F(LevelUp, NoOfferShowsTheSkillAndAnswersZero) {
  TLevelUpDialog d(hero_, 2, -1, -1);
  EXPECT_EQ(d.FindWidget(TLevelUpDialog::FIRST_OFFER), nullptr);
  EXPECT_TRUE(Enabled(d, TLevelUpDialog::OK));
  EXPECT_FALSE(d.AnswersByItself());
  // The script has to be queued before the dialog runs, because RunLevelUpDialog returns only once
  // the dialog has closed.
  Play("key Return");
  EXPECT_EQ(RunLevelUpDialog(hero_, 2, -1, -1, ""), 0);
}

TEST_F(LevelUp, OneOfferIsFramedAtOnce) {
  TLevelUpDialog d(hero_, 0, ARCHERY_BASIC, -1);
  EXPECT_TRUE(Visible(d, TLevelUpDialog::FIRST_OUTLINE));
  EXPECT_TRUE(Enabled(d, TLevelUpDialog::OK));
  EXPECT_EQ(d.Chosen(), TLevelUpDialog::FIRST_OFFER);
  Play("key Return");
  EXPECT_EQ(RunLevelUpDialog(hero_, 0, ARCHERY_BASIC, -1, ""), TLevelUpDialog::FIRST_OFFER);
}

TEST_F(LevelUp, TwoOffersWaitForAChoice) {
  {
    TLevelUpDialog d(hero_, 3, ARCHERY_BASIC, WISDOM_ADVANCED);
    EXPECT_FALSE(Enabled(d, TLevelUpDialog::OK));
    EXPECT_FALSE(Visible(d, TLevelUpDialog::FIRST_OUTLINE));
    EXPECT_FALSE(Visible(d, TLevelUpDialog::SECOND_OUTLINE));
    // Choosing moves the single outline: the second offer is framed first, then the first offer
    // takes the frame over and the second loses it.
    d.Choose(TLevelUpDialog::SECOND_OFFER);
    EXPECT_TRUE(Enabled(d, TLevelUpDialog::OK));
    EXPECT_TRUE(Visible(d, TLevelUpDialog::SECOND_OUTLINE));
    d.Choose(TLevelUpDialog::FIRST_OFFER);
    EXPECT_TRUE(Visible(d, TLevelUpDialog::FIRST_OUTLINE));
    EXPECT_FALSE(Visible(d, TLevelUpDialog::SECOND_OUTLINE));
  }
  // Enter does nothing until a key chooses; key 2 takes the second offer.
  Play("key Return\nwait 50\nkey Escape\nwait 50\nkey 2\nwait 50\nkey Return");
  EXPECT_EQ(RunLevelUpDialog(hero_, 3, ARCHERY_BASIC, WISDOM_ADVANCED, ""), TLevelUpDialog::SECOND_OFFER);
  // The last choice before Enter counts, so 2 followed by 1 gives the first offer.
  Play("key 2\nwait 50\nkey 1\nwait 50\nkey Return");
  EXPECT_EQ(RunLevelUpDialog(hero_, 3, ARCHERY_BASIC, WISDOM_ADVANCED, ""), TLevelUpDialog::FIRST_OFFER);
  // A right-click on an offer shows what it gives and chooses nothing.
  const auto savedSkills = secondarySkillTraits;
  // ARCHERY_BASIC is skill 1 at level 1, and level texts are indexed from 0, hence entry [1] and
  // levelText[0].
  secondarySkillTraits[1].levelText[0] = "Shots strike harder.";
  std::vector<std::string> shown;
  messageBoxHooks.shown = [&shown](const std::string& text) { shown.push_back(text); };
  // The point lies at (144, 346) inside the window. The first Enter is for the text box; key 2
  // then makes the choice that the second Enter confirms.
  Play("rclick 349 411\nwait 50\nkey Return\nwait 50\nkey 2\nwait 50\nkey Return");
  EXPECT_EQ(RunLevelUpDialog(hero_, 3, ARCHERY_BASIC, WISDOM_ADVANCED, ""), TLevelUpDialog::SECOND_OFFER);
  EXPECT_EQ(shown, std::vector<std::string>{"Shots strike harder."});
  // The hook refers to the local vector, so it is replaced before that vector goes out of scope.
  messageBoxHooks.shown = [](const std::string&) {};
  secondarySkillTraits = savedSkills;
  // A click on an offer's picture chooses it.
  Play("click 349 411\nwait 50\nkey Return");  // the window stands at (205, 65)
  EXPECT_EQ(RunLevelUpDialog(hero_, 3, ARCHERY_BASIC, WISDOM_ADVANCED, ""), TLevelUpDialog::FIRST_OFFER);
}

TEST_F(LevelUp, TheDialogAnswersByItselfWhenOthersWaitOrTheComputerPlays) {
  struct Case {
    bool network, localTurn, timerEnds, autoPlay;
    int64_t delay;
  };
  // A delay of -1 means that the dialog waits for the player. Another player's turn in a network
  // game, or a turn timer about to end, gives 15000 ms; automatic play shortens either to 2000 ms.
  const Case cases[] = {{false, true, false, false, -1},  {true, true, false, false, -1},
                        {true, false, false, false, 15000}, {false, true, true, false, 15000},
                        {true, false, false, true, 2000},  {false, true, true, true, 2000}};
  for (const Case& c : cases) {
    networkGameFlag = c.network;
    game->players[0].isLocal = c.localTurn;
    messageBoxHooks.turnTimerEnabled = [c] { return c.timerEnds; };
    // The hook answers yes only when asked about 15000 ms or more, so a dialog that asked about a
    // shorter time would miss the 15000 ms cases.
    messageBoxHooks.turnEndsWithin = [c](int ms) { return c.timerEnds && ms >= 15000; };
    autoPlayFlag = c.autoPlay;
    TLevelUpDialog d(hero_, 0, ARCHERY_BASIC, WISDOM_ADVANCED);
    EXPECT_EQ(d.AnswerDelay(), c.delay) << c.network << c.localTurn << c.timerEnds << c.autoPlay;
  }
  // The runs below keep the state of the last case, whose delay is 2000 ms. Keys at about 1500 ms
  // come in time and their choice stands; a script that only waits 2500 ms ends in TIMED_OUT.
  autoPlayFlag = true;
  Play("wait 1500\nkey 1\nwait 50\nkey Return");
  EXPECT_EQ(RunLevelUpDialog(hero_, 0, ARCHERY_BASIC, WISDOM_ADVANCED, ""), TLevelUpDialog::FIRST_OFFER);
  Play("wait 2500");
  EXPECT_EQ(RunLevelUpDialog(hero_, 0, ARCHERY_BASIC, WISDOM_ADVANCED, ""), TLevelUpDialog::TIMED_OUT);
}

TEST_F(LevelUp, ATurnThatRanOutIsAnsweredAtOnceOnAFreshClock) {
  // A clock at 0 catches a deadline worked out by subtracting from the current time, which would
  // go below zero. The script presses no key, so only the automatic answer can end the run.
  clock = platform::ManualClock(0);
  messageBoxHooks.turnExpired = [] { return true; };
  Play("wait 100000");
  EXPECT_EQ(RunLevelUpDialog(hero_, 0, ARCHERY_BASIC, WISDOM_ADVANCED, ""), TLevelUpDialog::TIMED_OUT);
  EXPECT_LT(clock.Now(), 1000u);
}

TEST_F(LevelUp, ANetworkCloseOnAnExpiredTurnAnswersTimedOut) {
  standardDialogHooks.forceClose = [] { return true; };
  Play("move 10 10");
  // While the turn is still running, a forced close gives the default result and not TIMED_OUT.
  EXPECT_EQ(RunLevelUpDialog(hero_, 0, ARCHERY_BASIC, WISDOM_ADVANCED, ""), TStandardDialog::DEFAULT_RESULT);
  bool expired = false;
  messageBoxHooks.turnExpired = [&expired] { return expired; };
  TLevelUpDialog d(hero_, 0, ARCHERY_BASIC, WISDOM_ADVANCED);
  // The turn runs out only after the dialog is built, so the expiry has to be noticed while
  // handling an event, not in the constructor.
  expired = true;
  InputEvent e{};
  EXPECT_EQ(d.HandleEvent(e), 2);
  EXPECT_EQ(wm.resultId, TLevelUpDialog::TIMED_OUT);
  standardDialogHooks.forceClose = [] { return false; };
}

}  // namespace

// The campaign window on the generated campaigns: which regions show and can be chosen, the
// hit map behind the right-clicks, the bonus panel with two or three bonuses, the flags of
// campaign 2's last scenario, view mode's read-only panel and Restart, and the blink that
// keeps input out for its first 750 ms.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CampaignData.h"
#include "WorldTablesFixture.h"
#include "engine/ToolkitFixture.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TTextWidget.h"
#include "frontend/FrontEndHooks.h"
#include "frontend/FrontEndTexts.h"
#include "frontend/campaign/CampaignFile.h"
#include "frontend/campaign/TCampaignWindow.h"
#include "world/CampaignState.h"
#include "world/Game.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> popups;

InputEvent Command(int subtype, int id, int modifiers = 0, int x = 0, int y = 0) {
  return InputEvent{EVENT_COMMAND, subtype, id, modifiers, x, y, 0, nullptr};
}

bool Visible(const TWindow& w, int id) {
  const TWidget* widget = w.FindWidget(id);
  return widget && (widget->flags & WIDGET_VISIBLE);
}

class CampaignWindowTest : public ToolkitTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(LoadGeneratedWorldTables()); }

  const std::string& FolderPath() override {
    static const toolkit_test::GameFolder folder([](DataSet& data) { datagen::AddCampaignData(data); });
    return folder.Path();
  }

  void SetUp() override {
    ToolkitTest::SetUp();
    ASSERT_TRUE(LoadCampaignButtonTexts());
    ASSERT_TRUE(LoadRegionTexts());
    fs::create_directories(FolderPath() + "/MAPS");
    g_ = std::make_unique<Game>();
    game = g_.get();
    hooks_ = frontEndHooks;
    popups.clear();
    frontEndHooks.showPopup = [](const char* text) { popups.push_back(text); };
    savedCampaign_ = currentCampaign;
  }
  void TearDown() override {
    window_.reset();
    frontEndHooks = hooks_;
    currentCampaign = savedCampaign_;
    game = nullptr;
    g_.reset();
    fs::remove_all(FolderPath() + "/MAPS");
    ToolkitTest::TearDown();
  }

  TCampaignWindow& Open(int campaignNumber, std::initializer_list<int> completed = {}, bool view = false) {
    campaign::SetCurrent(*g_, campaignNumber, 0);
    for (int s : completed) campaign::SetCompleted(*g_, campaignNumber, s, true);
    window_ = std::make_unique<TCampaignWindow>(0, view);
    EXPECT_TRUE(window_->loaded) << window_->loadError;
    return *window_;
  }
  // Lets the blink run out, as the modal loop's calls would.
  void PastTheBlink() {
    InputEvent none{};
    CampaignWindowCallback(none);
    for (int i = 0; i < CampaignBlink::STEPS; ++i) {
      clock.Advance(CampaignBlink::STEP_MS);
      CampaignWindowCallback(none);
    }
    ASSERT_FALSE(campaignBlink.Running());
  }
  int Release(int id) {
    InputEvent e = Command(CMD_RELEASED, id);
    return CampaignWindowCallback(e);
  }
  // The centre of a scenario's region on the screen.
  static std::pair<int, int> RegionCentre(const TCampaignWindow& w, int scenario) {
    for (int first : {CAMPAIGN_AVAILABLE_REGION, CAMPAIGN_COMPLETED_REGION})
      if (const TWidget* region = w.FindWidget(first + scenario))
        return {region->x + region->width / 2, region->y + region->height / 2};
    return {-1, -1};
  }

  std::unique_ptr<Game> g_;
  std::unique_ptr<TCampaignWindow> window_;
  FrontEndHooks hooks_;
  Campaign savedCampaign_;
};

TEST_F(CampaignWindowTest, OnlyScenariosWhoseNeedsAreWonCanBeChosen) {
  TCampaignWindow& w = Open(1);
  EXPECT_EQ(currentCampaign.scenarioCount, 4);
  EXPECT_TRUE(campaign::IsAvailable(*g_, 0));
  for (int s : {1, 2, 3}) EXPECT_FALSE(campaign::IsAvailable(*g_, s)) << s;
  EXPECT_NE(w.FindWidget(CAMPAIGN_AVAILABLE_REGION), nullptr);
  EXPECT_EQ(w.FindWidget(CAMPAIGN_AVAILABLE_REGION + 1), nullptr);
  EXPECT_EQ(w.selected, 0);
  // The scenario's texts come from its extracted map.
  auto* name = dynamic_cast<TTextWidget*>(w.FindWidget(CAMPAIGN_SCENARIO_NAME));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->Text(), "Smoke on the Hills");
  // A region answers within its shape only; the corner of its picture is outside it.
  auto [x, y] = RegionCentre(w, 0);
  EXPECT_EQ(w.HitAt(x, y), CAMPAIGN_AVAILABLE_REGION);
  EXPECT_EQ(w.ScenarioAt(x, y), 0);
  const TWidget* region = w.FindWidget(CAMPAIGN_AVAILABLE_REGION);
  EXPECT_EQ(w.HitAt(region->x, region->y), 0);
  EXPECT_EQ(w.ScenarioAt(5, 5), -1);
}

TEST_F(CampaignWindowTest, AWonScenarioShowsOnlyItsCompletedRegionYetKeepsItsText) {
  TCampaignWindow& w = Open(1, {0});
  EXPECT_NE(w.FindWidget(CAMPAIGN_COMPLETED_REGION), nullptr);
  EXPECT_EQ(w.FindWidget(CAMPAIGN_AVAILABLE_REGION), nullptr);
  EXPECT_TRUE(campaign::IsAvailable(*g_, 1));
  EXPECT_EQ(w.selected, 1);
  w.SelectScenario(0);
  EXPECT_EQ(w.selected, 1);
  PastTheBlink();
  auto [x, y] = RegionCentre(w, 0);
  InputEvent right = Command(CMD_RIGHT_CLICK, CAMPAIGN_BACKGROUND, MOD_RIGHT_BUTTON, x, y);
  EXPECT_EQ(CampaignWindowCallback(right), EVENT_USED);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0], regionText[campaignCatalogue[1].firstNarration]);
  // Nothing is said for a point outside every region.
  InputEvent nowhere = Command(CMD_RIGHT_CLICK, CAMPAIGN_BACKGROUND, MOD_RIGHT_BUTTON, 5, 5);
  CampaignWindowCallback(nowhere);
  EXPECT_EQ(popups.size(), 1u);
}

TEST_F(CampaignWindowTest, EmptySlotsCountAsWonAndShowNoRegion) {
  TCampaignWindow& w = Open(4);
  EXPECT_EQ(currentCampaign.scenarioCount, 7);
  for (int s = 3; s < 7; ++s) {
    EXPECT_TRUE(campaign::IsCompleted(*g_, 4, s)) << s;
    EXPECT_FALSE(campaign::IsAvailable(*g_, s)) << s;
    EXPECT_EQ(w.FindWidget(CAMPAIGN_COMPLETED_REGION + s), nullptr) << s;
  }
}

TEST_F(CampaignWindowTest, ABonusIsChosenByItsPictureAndBeginFollows) {
  TCampaignWindow& w = Open(1);
  EXPECT_TRUE(w.FindWidget(CAMPAIGN_BEGIN)->flags & WIDGET_DISABLED);
  PastTheBlink();
  EXPECT_EQ(Release(CAMPAIGN_BONUS_PICTURE + 1), EVENT_USED);
  EXPECT_EQ(campaign::ChosenBonus(*g_), 1);
  EXPECT_TRUE(Visible(w, CAMPAIGN_BONUS_FRAME + 1));
  EXPECT_FALSE(Visible(w, CAMPAIGN_BONUS_FRAME));
  EXPECT_FALSE(Visible(w, CAMPAIGN_BONUS_FRAME + 2));
  EXPECT_FALSE(w.FindWidget(CAMPAIGN_BEGIN)->flags & WIDGET_DISABLED);
  // A bonus explains itself on a right-click: line 9 + 0 + 0 + 1 of the bonus texts.
  InputEvent right = Command(CMD_RIGHT_CLICK, CAMPAIGN_BONUS_PICTURE, MOD_RIGHT_BUTTON);
  CampaignWindowCallback(right);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0], campaignButtonText[9]);
  EXPECT_EQ(CampaignBonusPicture(1, 0, 2), "cbong2a3.pcx");
}

TEST_F(CampaignWindowTest, TheLastScenariosOfCampaignsTwoAndFourOfferTwoBonuses) {
  TCampaignWindow& w = Open(4, {0, 1});
  EXPECT_EQ(w.selected, 2);
  ASSERT_NE(w.FindWidget(CAMPAIGN_BONUS_FRAME + 1), nullptr);
  EXPECT_EQ(w.FindWidget(CAMPAIGN_BONUS_FRAME + 2), nullptr);
  EXPECT_EQ(w.FindWidget(CAMPAIGN_BONUS_PICTURE + 2), nullptr);
  EXPECT_EQ(w.FindWidget(CAMPAIGN_BONUS_FRAME)->x, 544);
  EXPECT_EQ(w.FindWidget(CAMPAIGN_BONUS_PICTURE + 1)->x, 635);
  window_.reset();
  // In campaign 2 the flags wait for the bonus, which decides the side.
  TCampaignWindow& fen = Open(2, {0, 1});
  EXPECT_EQ(fen.selected, 2);
  for (int k = 0; k < 16; ++k) EXPECT_FALSE(Visible(fen, CAMPAIGN_ALLY_FLAG + k)) << k;
  fen.ChooseBonus(1);
  EXPECT_TRUE(Visible(fen, CAMPAIGN_ALLY_FLAG));
  EXPECT_TRUE(Visible(fen, CAMPAIGN_ENEMY_FLAG));
  // A scenario with three bonuses keeps the usual places.
  window_.reset();
  TCampaignWindow& three = Open(1);
  EXPECT_EQ(three.FindWidget(CAMPAIGN_BONUS_FRAME)->x, 519);
  EXPECT_EQ(three.FindWidget(CAMPAIGN_BONUS_PICTURE + 2)->x, 680);
}

TEST_F(CampaignWindowTest, ViewModeChangesNothingAndRestartCloses) {
  campaign::SetChosenBonus(*g_, 2);
  campaign::SetAvailable(*g_, 0, true);
  const std::vector<uint8_t> before = [&] {
    campaign::SetCurrent(*g_, 1, 0);
    return g_->campaignState;
  }();
  TCampaignWindow& w = Open(1, {}, true);
  EXPECT_TRUE(Visible(w, CAMPAIGN_BONUS_FRAME + 2));
  EXPECT_FALSE(Visible(w, CAMPAIGN_BONUS_FRAME));
  EXPECT_NE(w.FindWidget(CAMPAIGN_RESTART), nullptr);
  EXPECT_NE(w.FindWidget(CAMPAIGN_VIDEO), nullptr);
  EXPECT_EQ(w.FindWidget(CAMPAIGN_BEGIN), nullptr);
  PastTheBlink();
  Release(CAMPAIGN_BONUS_PICTURE);
  Release(CAMPAIGN_AVAILABLE_REGION);
  EXPECT_EQ(campaign::ChosenBonus(*g_), 2);
  EXPECT_EQ(w.selected, 0);
  EXPECT_EQ(Release(CAMPAIGN_RESTART), EVENT_REWRITTEN);
  EXPECT_EQ(heroWindowManager->resultId, CAMPAIGN_RESTART);
  window_.reset();
  EXPECT_EQ(g_->campaignState, before);
}

TEST_F(CampaignWindowTest, WhileTheRegionsBlinkInputDoesNothing) {
  TCampaignWindow& w = Open(1);
  heroWindowManager->resultId = -1;
  InputEvent none{};
  EXPECT_EQ(CampaignWindowCallback(none), EVENT_UNUSED);  // the first call starts the blink
  EXPECT_EQ(Release(CAMPAIGN_CANCEL), EVENT_UNUSED);
  EXPECT_EQ(Release(CAMPAIGN_BONUS_PICTURE), EVENT_UNUSED);
  EXPECT_EQ(campaign::ChosenBonus(*g_), -1);
  // The regions go out on odd counts and come back on even ones: three flashes.
  int flashes = 0;
  for (int i = 0; i < CampaignBlink::STEPS; ++i) {
    clock.Advance(CampaignBlink::STEP_MS);
    EXPECT_EQ(Release(CAMPAIGN_CANCEL), EVENT_UNUSED);
    if (!Visible(w, CAMPAIGN_AVAILABLE_REGION)) ++flashes;
  }
  EXPECT_EQ(flashes, 3);
  EXPECT_EQ(heroWindowManager->resultId, -1);
  EXPECT_TRUE(Visible(w, CAMPAIGN_AVAILABLE_REGION));
  EXPECT_EQ(Release(CAMPAIGN_CANCEL), EVENT_REWRITTEN);
  EXPECT_EQ(heroWindowManager->resultId, CAMPAIGN_CANCEL);
  // A late step does not bunch the following ones.
  CampaignBlink blink;
  blink.Start(0);
  EXPECT_TRUE(blink.Tick(1000));
  EXPECT_FALSE(blink.Tick(1100));
  EXPECT_TRUE(blink.Tick(1125));
}

// Begin with a scenario whose map cannot be read: the player is told, and the window stays
// open with the bonus still chosen; no campaign game is under way.
TEST_F(CampaignWindowTest, ABeginThatCannotStartKeepsTheWindowOpen) {
  static std::vector<std::string> messages;
  messages.clear();
  frontEndHooks.showMessage = [](const char* text) { messages.push_back(text); };
  TCampaignWindow& w = Open(2, {0, 1});
  PastTheBlink();
  Release(CAMPAIGN_BONUS_PICTURE);
  std::ofstream(FolderPath() + "/MAPS/camp02.tmp", std::ios::binary) << "not a map";
  heroWindowManager->resultId = -1;
  EXPECT_EQ(Release(CAMPAIGN_BEGIN), EVENT_USED);
  EXPECT_EQ(heroWindowManager->resultId, -1);
  EXPECT_EQ(messages, std::vector<std::string>{GeneralText(TEXT_CAMPAIGN_CANNOT_START)});
  EXPECT_FALSE(campaignGameFlag);
  EXPECT_EQ(campaign::ChosenBonus(*g_), 0);
  EXPECT_NE(w.FindWidget(CAMPAIGN_BEGIN), nullptr);
}

// Each campaign plays its own theme, not the first one for all.
TEST(CampaignWindow, EachCampaignHasItsTheme) {
  EXPECT_STREQ(CampaignTheme(0), "GoodTheme");
  EXPECT_STREQ(CampaignTheme(2), "NeutralTheme");
  EXPECT_STREQ(CampaignTheme(4), "EvilTheme");
  EXPECT_STREQ(CampaignTheme(6), "SecretTheme");
}

}  // namespace

// The quest log: which huts it lists (taken by the player, done by nobody), its rows and
// slider over 0, 16 and 20 quests, and the window run that Enter closes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "OverviewArt.h"
#include "adventure/screen/QuestLog.h"
#include "engine/ToolkitFixture.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/TTextWidget.h"
#include "world/Game.h"
#include "world/SeerHut.h"
#include "world/tables/ArtifactTraits.h"

namespace {

class QuestLogTest : public ToolkitTest {
 protected:
  const std::string& FolderPath() override {
    static const toolkit_test::GameFolder folder(AddOverviewArt);
    return folder.Path();
  }
  void SetUp() override {
    ToolkitTest::SetUp();
    savedGame_ = game;
    game_ = std::make_unique<Game>();
    game = game_.get();
    savedNames_ = seerHutTexts.names;
    savedArtifacts_ = artifactTraits;
    for (int i = 0; i < SEER_NAME_COUNT; ++i) seerHutTexts.names[static_cast<size_t>(i)] = "Seer" + std::to_string(i);
    for (int a = 0; a < NUM_ARTIFACTS; ++a) artifactTraits[static_cast<size_t>(a)].name = "Relic" + std::to_string(a);
  }
  void TearDown() override {
    seerHutTexts.names = savedNames_;
    artifactTraits = savedArtifacts_;
    game = savedGame_;
    game_.reset();
    ToolkitTest::TearDown();
  }
  // `count` huts whose quests player 1 took, each wanting artifact 10 + i from seer i.
  void Quests(int count) {
    game->map.seerHuts.clear();
    for (int i = 0; i < count; ++i) {
      SeerHut hut;
      hut.wantedArtifact = 10 + i;
      hut.seerName = static_cast<uint8_t>(i);
      hut.questGivenTo = 1u << 1;
      game->map.seerHuts.push_back(hut);
    }
  }
  static std::string Row(TQuestLogWindow& w, int row) {
    auto* text = dynamic_cast<TTextWidget*>(w.FindWidget(TQuestLogWindow::FIRST_ROW + row));
    return text ? text->Text() : "?";
  }

 private:
  std::unique_ptr<Game> game_;
  Game* savedGame_ = nullptr;
  std::array<std::string, SEER_NAME_COUNT> savedNames_;
  std::array<ArtifactTraits, NUM_ARTIFACTS> savedArtifacts_;
};

// Taken by the player and not done: listed in map order; done by anyone, declined (never
// given) or another player's: not listed.
TEST_F(QuestLogTest, ListsTheOpenQuestsThePlayerTook) {
  Quests(5);
  auto& huts = game->map.seerHuts;
  huts[1].done = 1;
  huts[2].questGivenTo = 1u << 3;
  huts[3].questGivenTo = (1u << 1) | (1u << 3);
  huts[4].questGivenTo = 0;
  EXPECT_EQ(OpenQuestsOf(huts, 1), (std::vector<int32_t>{0, 3}));
  EXPECT_EQ(OpenQuestsOf(huts, 3), (std::vector<int32_t>{2, 3}));
  EXPECT_TRUE(OpenQuestsOf(huts, 8).empty());
  const std::string line = QuestLine(huts[3]);
  EXPECT_NE(line.find("Relic13"), std::string::npos) << line;
  EXPECT_NE(line.find("Seer3"), std::string::npos) << line;
}

// No quest: no lines and one position; 16: still one; 20: five positions, and scrolling to the
// last shows quests 5-20.
TEST_F(QuestLogTest, RowsAndSliderOverZeroSixteenAndTwentyQuests) {
  struct Case {
    int quests, positions;
  } cases[] = {{0, 1}, {16, 1}, {20, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quests);
    Quests(c.quests);
    TQuestLogWindow w(OpenQuestsOf(game->map.seerHuts, 1));
    questLogWindow = &w;
    w.SendEvent(EVENT_COMMAND, CMD_SET_COUNT, TQuestLogWindow::SLIDER, w.SliderPositions());
    w.FillRows();
    EXPECT_EQ(dynamic_cast<TSlider*>(w.FindWidget(TQuestLogWindow::SLIDER))->count, c.positions);
    EXPECT_EQ(Row(w, 0), c.quests ? QuestLine(game->map.seerHuts[0]) : "");
    EXPECT_EQ(Row(w, 15), c.quests >= 16 ? QuestLine(game->map.seerHuts[15]) : "");
    if (c.quests == 20) {
      w.OnScroll(4);
      EXPECT_EQ(Row(w, 0), QuestLine(game->map.seerHuts[4]));
      EXPECT_EQ(Row(w, 15), QuestLine(game->map.seerHuts[19]));
    }
    questLogWindow = nullptr;
  }
}

// The log opens over the screen and Enter closes it.
TEST_F(QuestLogTest, EnterClosesTheLog) {
  Quests(3);
  Play("key Return");
  ShowQuestLog(1);
  EXPECT_EQ(wm.resultId, TQuestLogWindow::EXIT);
  EXPECT_EQ(questLogWindow, nullptr);
}

}  // namespace

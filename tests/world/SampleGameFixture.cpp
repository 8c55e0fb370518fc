/*
 * Puts a fresh sample game and the recording screen into the program's globals before a test, and
 * clears `game` and `turnScreen` afterwards, since both point at members of the fixture.
 */
#include "SampleGameFixture.h"

#include "SampleGame.h"
#include "WorldTablesFixture.h"
#include "engine/core/Settings.h"
#include "platform/Paths.h"
#include "world/CampaignState.h"
#include "world/GameOver.h"
#include "world/TurnSequence.h"

int RecordingScreen::ShowMessage(const ScreenMessage& m) {
  shown.push_back({m.textId, m.text, game ? game->DayNumber() : 0, currentPlayerIndex});
  return MESSAGE_ANSWER_OK;
}

int RecordingScreen::Count(int textId) const {
  int n = 0;
  for (const Shown& s : shown) n += s.textId == textId ? 1 : 0;
  return n;
}

void SampleGameTest::SetUp() {
  // A failed assertion returns from here at once, so the game is never built without its tables.
  ASSERT_TRUE(LoadGeneratedWorldTables());
  platform::SetGameDirectory(dir.path());
  turnScreen = &screen;
  g = std::make_unique<Game>();
  BuildSampleGame(*g);
  game = g.get();
  gameOver = localPlayerWon = wonByConquest = false;
  gameOverChecksEnabled = true;
  autoPlayFlag = false;
  localPlayerIndex = 0;
  settings.autosave = 0;
}

void SampleGameTest::TearDown() {
  turnScreen = nullptr;
  game = nullptr;
  gameOver = false;
  campaignGameFlag = false;
}

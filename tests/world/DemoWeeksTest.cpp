// Several weeks of play on the generated demo map, every player ending its turn at once (the
// computer players' turns end straight away): the date advances in order, the turn passes
// through every player, gold grows by the income each new day, towns grow on the first day of
// a week, and the game saved afterwards loads and saves to the same bytes.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "DemoGame.h"
#include "MapTestFolder.h"
#include "engine/BinaryReader.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "world/DemoMap.h"
#include "world/Game.h"
#include "world/GameOver.h"
#include "world/ScenarioSetup.h"
#include "world/TurnScreen.h"
#include "world/TurnSequence.h"

namespace {

class AnsweringScreen : public TurnScreen {
 public:
  int ShowMessage(const ScreenMessage&) override { return MESSAGE_ANSWER_OK; }
};

class DemoWeeksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MapTestFolder::Get();
    turnScreen = &screen;
    gameOver = localPlayerWon = wonByConquest = false;
    gameOverChecksEnabled = true;
    autoPlayFlag = false;
    localPlayerIndex = 0;
    settings.autosave = 0;
  }
  void TearDown() override {
    turnScreen = nullptr;
    game = nullptr;
    gameOver = false;
  }

  std::unique_ptr<Game> StartDemo(int seed) { return StartDemoGame(seed); }

  AnsweringScreen screen;
};

TEST_F(DemoWeeksTest, FiveWeeksOfEndedTurnsKeepTheRules) {
  auto g = StartDemo(2024);
  ASSERT_EQ(g->DayNumber(), 1);
  ASSERT_EQ(currentPlayerIndex, 0);
  std::vector<int> everyone;
  for (int p = 0; p < MAX_PLAYERS; ++p)
    if (!g->playerDefeated[p]) everyone.push_back(p);
  ASSERT_FALSE(everyone.empty());

  std::vector<int> today{currentPlayerIndex};
  bool someTownGrew = false;
  for (int guard = 0; g->DayNumber() <= 35 && guard < 1000; ++guard) {
    const int dayNumber = g->DayNumber();
    const int day = g->day, week = g->week, month = g->month;
    std::vector<int32_t> gold;
    for (const Player& p : g->players) gold.push_back(p.resources[6]);
    std::vector<std::array<int16_t, TOWN_CREATURE_SLOTS>> available;
    std::vector<std::array<int, TOWN_CREATURE_SLOTS>> growth;
    for (const Town& t : g->towns) {
      available.push_back(t.available);
      std::array<int, TOWN_CREATURE_SLOTS> grow{};
      for (int s = 0; s < TOWN_CREATURE_SLOTS; ++s) grow[s] = t.GetWeeklyGrowth(s) / (t.townOwner < 0 ? 2 : 1);
      growth.push_back(grow);
    }

    g->EndTurn();
    ASSERT_FALSE(gameOver) << "day " << dayNumber;
    SCOPED_TRACE("day " + std::to_string(g->DayNumber()));

    // The date: the day number follows the day, week and month, and moves by one at most.
    ASSERT_GE(g->day, 1);
    ASSERT_LE(g->day, 7);
    ASSERT_GE(g->week, 1);
    ASSERT_LE(g->week, 4);
    ASSERT_GE(g->month, 1);
    ASSERT_EQ(g->DayNumber(), (g->month * 4 + g->week - 5) * 7 + g->day);
    if (g->DayNumber() == dayNumber) {
      ASSERT_EQ(g->day, day);
      today.push_back(currentPlayerIndex);
      continue;
    }
    ASSERT_EQ(g->DayNumber(), dayNumber + 1);
    if (day < 7) {
      EXPECT_EQ(g->day, day + 1);
      EXPECT_EQ(g->week, week);
      EXPECT_EQ(g->month, month);
    } else if (week < 4) {
      EXPECT_EQ(g->day, 1);
      EXPECT_EQ(g->week, week + 1);
      EXPECT_EQ(g->month, month);
    } else {
      EXPECT_EQ(g->day, 1);
      EXPECT_EQ(g->week, 1);
      EXPECT_EQ(g->month, month + 1);
    }

    // The turn went through every player in the game, once each, before the new day.
    EXPECT_EQ(today, everyone);
    today.assign(1, currentPlayerIndex);
    EXPECT_EQ(currentPlayerIndex, everyone.front());

    // Gold grows by each player's income for the new day; the demo map's events give the
    // human player more on some days, never less.
    for (int p : everyone) {
      EXPECT_GT(g->players[p].income[6], 0) << "player " << p;
      if (p == 0)
        EXPECT_GE(g->players[p].resources[6], gold[p] + g->players[p].income[6]);
      else
        EXPECT_EQ(g->players[p].resources[6], gold[p] + g->players[p].income[6]) << "player " << p;
    }

    // The owned towns grow on the first day of a week (a month's first day may bring a plague),
    // and lose nobody on the other days while no one recruits. The neutral towns' garrisons
    // take from their recruits, so those are left out.
    for (size_t i = 0; i < g->towns.size(); ++i) {
      if (g->towns[i].townOwner < 0) continue;
      for (int s = 0; s < TOWN_CREATURE_SLOTS; ++s) {
        const int before = available[i][s], after = g->towns[i].available[s];
        if (g->day != 1) {
          EXPECT_GE(after, before) << "town " << i << " slot " << s;
        } else if (g->week != 1) {
          EXPECT_GE(after, before + growth[i][s]) << "town " << i << " slot " << s;
          someTownGrew |= growth[i][s] > 0;
        }
      }
    }
  }
  EXPECT_GT(g->DayNumber(), 35);
  EXPECT_TRUE(someTownGrew);

  // Saved after the weeks, the game loads and saves to the same bytes.
  BinaryWriter first;
  std::string error;
  ASSERT_EQ(g->WriteSavedGame(first, &error), 0) << error;
  auto loaded = std::make_unique<Game>();
  loaded->players[0].isHuman = loaded->players[0].isLocal = 1;
  ASSERT_TRUE(loaded->LoadGameFromBytes(first.Data(), &error)) << error;
  BinaryWriter second;
  ASSERT_EQ(loaded->WriteSavedGame(second, &error), 0) << error;
  EXPECT_TRUE(first.Data() == second.Data());
}

}  // namespace

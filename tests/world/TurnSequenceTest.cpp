// The turn sequence, new days, weeks and months, map events, elimination and the end of the
// game, played on the hand-built sample game with every player ending its turns at once.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "SampleGame.h"
#include "TempDir.h"
#include "WorldTablesFixture.h"
#include "engine/BinaryReader.h"
#include "engine/Settings.h"
#include "engine/StartupTexts.h"
#include "world/BuildingTables.h"
#include "platform/Paths.h"
#include "world/Game.h"
#include "world/GameOver.h"
#include "world/MapPoint.h"
#include "world/NewDay.h"
#include "world/TurnScreen.h"
#include "world/TurnSequence.h"

namespace {

class RecordingScreen : public TurnScreen {
 public:
  struct Shown {
    int textId;
    std::string text;
    int day;        // day number when shown
    int player;     // current player when shown
  };
  int ShowMessage(const ScreenMessage& m) override {
    shown.push_back({m.textId, m.text, game ? game->DayNumber() : 0, currentPlayerIndex});
    return MESSAGE_ANSWER_OK;
  }
  int Count(int textId) const {
    int n = 0;
    for (const Shown& s : shown) n += s.textId == textId ? 1 : 0;
    return n;
  }
  std::vector<Shown> shown;
};

class TurnSequenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadGeneratedWorldTables());
    platform::SetGameDirectory(dir.path());
    turnScreen = &screen;
    g = std::make_unique<Game>();
    BuildSampleGame(*g);
    g->day = 1;
    game = g.get();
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
  // Gives player p a town of its own so that it stays in the game.
  void GiveTown(int p) {
    Town t = g->towns[1];
    t.townId = static_cast<uint8_t>(g->towns.size());
    t.townOwner = static_cast<int8_t>(p);
    t.townX = static_cast<uint8_t>(2 + g->towns.size());
    t.townY = 10;
    g->towns.push_back(t);
    g->players[p].townIds[g->players[p].townCount++] = t.townId;
  }
  // Ends turns until the day number reaches `dayNumber` (every player ends at once).
  void PlayUntil(int dayNumber) {
    for (int guard = 0; g->DayNumber() < dayNumber && !gameOver && guard < 10000; ++guard) g->EndTurn();
  }

  TempDir dir;
  RecordingScreen screen;
  std::unique_ptr<Game> g;
};

TEST_F(TurnSequenceTest, TurnOrderHumansThenComputersThenANewDay) {
  struct Case {
    const char* what;
    std::vector<int> humans;
    std::vector<int> order;  // current players from the start; -1 marks a new day
  };
  const Case cases[] = {
      {"humans 1 and 3", {1, 3}, {1, 3, 0, 2, -1, 1, 3}},
      {"only human 2", {2}, {2, 0, 1, 3, -1, 2, 0}},
      {"no human", {}, {0, 1, 2, 3, -1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BuildSampleGame(*g);
    g->day = 1;
    GiveTown(2);
    GiveTown(3);
    g->playerDefeated[3] = 0;
    for (Player& p : g->players) p.isHuman = p.isLocal = 0;
    for (int h : c.humans) g->players[h].isHuman = g->players[h].isLocal = 1;
    currentPlayerIndex = c.order[0];
    std::vector<int> seen{currentPlayerIndex};
    int dayNumber = g->DayNumber();
    while (seen.size() < c.order.size()) {
      g->EndTurn();
      if (g->DayNumber() != dayNumber) {
        seen.push_back(-1);
        dayNumber = g->DayNumber();
      }
      seen.push_back(currentPlayerIndex);
    }
    seen.resize(c.order.size());
    EXPECT_EQ(seen, c.order);
    EXPECT_FALSE(gameOver);
  }
}

TEST_F(TurnSequenceTest, DaysWeeksAndMonthsBringIncomeGrowthAndEvents) {
  GiveTown(2);
  g->towns[1].built |= BuildingBit(30);
  g->towns[1].builtOrImplied |= BuildingBit(30);
  MapCell& monster = g->map.Cell(SAMPLE_MONSTER_X, SAMPLE_MONSTER_Y, 0);
  int32_t goldBefore = g->players[0].resources[6];
  g->UpdatePlayerIncome();
  int32_t goldIncome = g->players[0].income[6];
  ASSERT_GT(goldIncome, 0);

  // One day: every player ends its turn once.
  PlayUntil(2);
  EXPECT_EQ(g->players[0].resources[6], goldBefore + goldIncome);
  // The town event of day 2 adds its creatures to town 1 although player 1 owns it; player 0
  // gets neither its resources nor its message.
  EXPECT_EQ(g->towns[1].available[0], 7 + 4);
  EXPECT_EQ(screen.Count(-1), 0);

  // Into the second week: the monsters grow by a fifth, the dwellings refill.
  g->dwellings[0].available[0] = 0;
  int growth = g->towns[1].GetWeeklyGrowth(0);
  ASSERT_GT(growth, 0);
  PlayUntil(8);
  EXPECT_EQ(g->week, 2);
  EXPECT_EQ(g->day, 1);
  EXPECT_EQ(monster.data & 0xFFF, 30);
  EXPECT_GT(g->dwellings[0].available[0], 0);
  // The town grew its week (the one-shot town event did not fire again).
  bool weekOfIt = weekThemeKind != 0 && weekThemeArgument == GetTownSlotCreature(g->towns[1].townType, 0);
  EXPECT_EQ(g->towns[1].available[0], 11 + growth + (weekOfIt ? 5 : 0));

  // A month and two days: the date rolls over, the week announcement comes on the first day
  // of each week but never on the first day of the game, the timed event on days 3, 10, ...
  PlayUntil(30);
  EXPECT_EQ(g->month, 2);
  EXPECT_EQ(g->week, 1);
  EXPECT_EQ(g->day, 2);
  std::vector<int> eventDays, announcementDays;
  for (const auto& s : screen.shown) {
    if (s.text == "A gift of gold.") eventDays.push_back(s.day);
    if (s.textId == -1 && s.text != "A gift of gold.") announcementDays.push_back(s.day);
  }
  EXPECT_EQ(eventDays, (std::vector<int>{3, 10, 17, 24}));
  EXPECT_EQ(announcementDays, (std::vector<int>{8, 15, 22, 29}));
  EXPECT_GE(monthThemeKind, 0);
  EXPECT_LE(monthThemeKind, 2);
  for (int32_t a : g->townMerchantStock) EXPECT_GE(a, 0);

  // Saved after a month of play, the game loads and saves to the same bytes.
  BinaryWriter first;
  ASSERT_EQ(g->WriteSavedGame(first), 0);
  auto loaded = std::make_unique<Game>();
  loaded->players[0].isHuman = loaded->players[0].isLocal = 1;
  std::string error;
  ASSERT_TRUE(loaded->LoadGameFromBytes(first.Data(), &error)) << error;
  BinaryWriter second;
  ASSERT_EQ(loaded->WriteSavedGame(second), 0);
  EXPECT_TRUE(first.Data() == second.Data());
}

TEST_F(TurnSequenceTest, WeeklyMapObjectRenewal) {
  struct Case {
    int objectClass;
    int32_t data;
    int32_t expected;
  };
  const Case cases[] = {
      {54, 25, 30},                            // a fifth more
      {54, 4, 4},                              // 4 + 4 / 5
      {54, 4000, 4000},                        // at most 4000
      {54, (1 << 18) | 100, (1 << 18) | 100},  // bit 18: never grows
      {48, 0, 1 << 6},
      {109, 0x1D, 0x2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objectClass);
    MapCell cell;
    cell.objectClass = c.objectClass;
    cell.data = c.data;
    g->RenewMapObject(cell);
    EXPECT_EQ(cell.data, c.expected);
  }
}

TEST_F(TurnSequenceTest, EliminationCountdownAndConquest) {
  // Player 2 has neither heroes nor towns: the first check puts it out and frees its things.
  g->EndTurn();
  EXPECT_TRUE(g->playerDefeated[2]);
  EXPECT_EQ(g->garrisons[0].owner, -1);
  EXPECT_EQ(g->map.Cell(SAMPLE_SHIPYARD_X, SAMPLE_SHIPYARD_Y, 0).data & 0xFF, 0xFF);
  EXPECT_EQ(screen.Count(6), 1);

  // Player 1 loses its last town but keeps its hero: seven days, counted at its turn ends.
  while (currentPlayerIndex != 0) g->EndTurn();
  g->towns[1].townOwner = -1;
  g->players[1].townCount = 0;
  CheckGameOver(GAME_OVER_EVALUATE);
  EXPECT_EQ(g->players[1].townlessDaysLeft, 7);
  int started = g->DayNumber();
  PlayUntil(started + 6);
  EXPECT_EQ(g->players[1].townlessDaysLeft, 1);
  EXPECT_FALSE(gameOver);
  EXPECT_FALSE(g->playerDefeated[1]);
  PlayUntil(started + 8);
  EXPECT_TRUE(g->playerDefeated[1]);
  EXPECT_EQ(g->heroPool[SAMPLE_HERO_OF_PLAYER_1], HERO_POOL_FREE);
  EXPECT_EQ(screen.Count(9), 1);
  // No enemy is left: player 0 wins by conquest and the turns stop.
  EXPECT_TRUE(gameOver);
  EXPECT_TRUE(localPlayerWon);
  EXPECT_TRUE(wonByConquest);
  EXPECT_EQ(screen.Count(660), 1);
  int dayNumber = g->DayNumber(), current = currentPlayerIndex;
  g->EndTurn();
  EXPECT_EQ(g->DayNumber(), dayNumber);
  EXPECT_EQ(currentPlayerIndex, current);
}

TEST_F(TurnSequenceTest, GameEndRulesAndNames) {
  // A victory condition without the standard ending: no enemy left does not end the game.
  for (int p = 1; p < MAX_PLAYERS; ++p) g->playerDefeated[p] = 1;
  g->victoryCondition.type = 0;
  g->victoryCondition.standardEndingWins = 0;
  CheckGameOver(GAME_OVER_EVALUATE);
  EXPECT_FALSE(gameOver);
  // Forced outcomes.
  CheckGameOver(GAME_OVER_FORCE_LOSS);
  EXPECT_TRUE(gameOver);
  EXPECT_FALSE(localPlayerWon);
  gameOver = false;
  CheckGameOver(GAME_OVER_FORCE_WIN);
  EXPECT_TRUE(gameOver);
  EXPECT_TRUE(localPlayerWon);

  // Two allies and a defeated enemy: the allies win together.
  gameOver = false;
  g->victoryCondition.type = -1;
  g->playerDefeated = {0, 0, 1, 1, 1, 1, 1, 1};
  g->scenarioHeader.team = {0, 0, 1, 1, 1, 1, 1, 1};
  GiveTown(1);
  CheckGameOver(GAME_OVER_EVALUATE);
  EXPECT_TRUE(gameOver && localPlayerWon);

  // Player names of a team.
  for (int i = 0; i < MAX_PLAYERS; ++i) std::snprintf(g->players[i].name, PLAYER_NAME_SIZE, "P%d", i);
  struct Case {
    std::array<uint8_t, 8> defeated;
    const char* expected;
    bool several;
  };
  g->scenarioHeader.team = {0, 0, 0, 0, 1, 1, 1, 1};
  const Case cases[] = {
      {{0, 1, 1, 1, 0, 0, 0, 0}, "P0", false},
      {{0, 0, 1, 1, 0, 0, 0, 0}, "P0 & P1", true},
      {{0, 0, 0, 1, 0, 0, 0, 0}, "P0, P1, & P2", true},
      {{0, 0, 0, 0, 0, 0, 0, 0}, "P0, P1, P2, & P3", true},
  };
  for (const Case& c : cases) {
    g->playerDefeated = c.defeated;
    std::string out;
    EXPECT_EQ(FormatPlayerNameList(0, out), c.several);
    EXPECT_EQ(out, c.expected);
  }
}

TEST_F(TurnSequenceTest, AutosaveAtTheEndOfALocalHumansTurn) {
  settings.autosave = 1;
  std::strcpy(g->lastSaveName.data(), "Mine");
  g->EndTurn();
  std::string fileName = SavedGameFileName(GeneralText(TEXT_AUTOSAVE_NAME), true, false, 3);
  EXPECT_TRUE(platform::FileExists(dir.path() + "/GAMES/" + fileName));
  // The autosave does not become the last save name.
  EXPECT_STREQ(g->lastSaveName.data(), "Mine");
}

}  // namespace

// The turn sequence, new days, weeks and months, map events, elimination and the end of the
// game, played on the hand-built sample game with every player ending its turns at once.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SampleGame.h"
#include "SampleGameFixture.h"
#include "engine/core/BinaryReader.h"
#include "engine/core/Settings.h"
#include "engine/res/StartupTexts.h"
#include "platform/Paths.h"
#include "world/ActionLog.h"
#include "world/CampaignState.h"
#include "world/Game.h"
#include "world/GameOver.h"
#include "world/MapPoint.h"
#include "world/NewDay.h"
#include "world/TurnNetwork.h"
#include "world/TurnScreen.h"
#include "world/TurnSequence.h"
#include "world/WorldHooks.h"
#include "world/tables/BuildingTables.h"

namespace {

class TurnSequenceTest : public SampleGameTest {
 protected:
  void SetUp() override {
    SampleGameTest::SetUp();
    g->day = 1;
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

// Each turn begins with the action log cut back to what the others did since the new player's
// previous turn (the notices stand for any entry; the turns themselves add none).
TEST_F(TurnSequenceTest, EachTurnStartDropsWhatCameBeforeThePlayersLastTurnFromTheLog) {
  GiveTown(2);
  GiveTown(3);
  g->playerDefeated[3] = 0;
  for (Player& p : g->players) p.isHuman = p.isLocal = 0;
  g->players[1].isHuman = g->players[1].isLocal = 1;
  currentPlayerIndex = 1;
  g->actionLog.Clear();
  for (int player : {0, 2, 1, 1, 3, 0, 2}) {
    auto e = std::make_unique<PlayerNoticeAction>();
    e->player = static_cast<int8_t>(player);
    g->actionLog.Append(std::move(e));
  }
  auto notices = [&] {
    std::vector<int> players;
    for (const auto& e : g->actionLog.Entries())
      if (e->GetType() == ActionKind::PlayerNotice) players.push_back(e->player);
    return players;
  };
  // Human 1 first, then the computers 0, 2 and 3.
  g->EndTurn();
  ASSERT_EQ(currentPlayerIndex, 0);
  EXPECT_EQ(notices(), (std::vector<int>{2, 1, 1, 3, 0, 2}));
  g->EndTurn();
  ASSERT_EQ(currentPlayerIndex, 2);
  EXPECT_EQ(notices(), (std::vector<int>{1, 1, 3, 0, 2}));
  g->EndTurn();
  ASSERT_EQ(currentPlayerIndex, 3);
  EXPECT_EQ(notices(), (std::vector<int>{0, 2}));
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
  // One human among the map's three players: the extension counts the humans, not the colours.
  EXPECT_TRUE(platform::FileExists(dir.path() + "/GAMES/" + GeneralText(TEXT_AUTOSAVE_NAME) + ".GM1"));
  // The autosave does not become the last save name.
  EXPECT_STREQ(g->lastSaveName.data(), "Mine");
}

TEST_F(TurnSequenceTest, TownShroudsAndTheRevealAroundOwnedThings) {
  g->scenarioHeader.team = {0, 1, 2, 3, 4, 5, 6, 7};
  for (uint16_t& v : g->map.visibility) v = static_cast<uint16_t>((v & 0x100) | 0x03);
  // A day without a shrouding town changes nothing explored.
  std::vector<uint16_t> before = g->map.visibility;
  g->NewDay();
  EXPECT_EQ(g->map.visibility, before);

  // Player 1's town of type 4 with building 17 hides its surroundings from everyone else;
  // the day's reveal then gives each owner back the cells around what it owns.
  Town& shroud = g->towns[1];
  shroud.townType = 4;
  shroud.built |= uint64_t{1} << 17;
  shroud.builtOrImplied |= uint64_t{1} << 17;
  g->NewDay();
  const Hero& hero = g->heroes[SAMPLE_HERO_OF_PLAYER_0];
  auto explored = [&](int x, int y, int level, int player) { return (g->map.Visibility(x, y, level) >> player) & 1; };
  EXPECT_EQ(explored(10, 10, 0, 0), 0);                                   // near nothing of player 0
  EXPECT_EQ(explored(10, 10, 0, 1), 1);                                   // the owner keeps its view
  EXPECT_EQ(explored(hero.placement.x + hero.GetScoutingRadius(), hero.placement.y, 0, 0), 1);
  EXPECT_EQ(explored(3 + 5, 3, 0, 0), 1);                                 // town 0, radius 5
  EXPECT_EQ(explored(1, 1 + 3, 0, 0), 1);                                 // mine, radius 3
  EXPECT_EQ(explored(1, 1 + 4, 0, 0) || explored(1 + 4, 1, 0, 0), hero.GetScoutingRadius() >= 4);
  EXPECT_EQ(explored(SAMPLE_SHIPYARD_X - 3, SAMPLE_SHIPYARD_Y, 0, 2), 1); // player 2's shipyard
  EXPECT_EQ(explored(7, 1 + 3, 1, 2), 1);                                 // player 2's garrison below
  EXPECT_EQ(explored(10, 10, 1, 0), 1);                                   // the other level keeps its marks
  EXPECT_TRUE(g->map.Visibility(SAMPLE_MONSTER_X + 1, SAMPLE_MONSTER_Y - 1, 0) & 0x100);
}

class RecordingNetwork : public TurnNetwork {
 public:
  struct Send {
    int target;
    bool lastSender;
    bool checksEnabled;  // the game-over checks while the game travels
    bool first, delta;
  };
  void AnnounceTurnStart(int player) override { announced.push_back(player); }
  bool SendSavedGame(int target, bool first, bool delta, bool lastSender) override {
    sends.push_back({target, lastSender, gameOverChecksEnabled, first, delta});
    return failures-- <= 0;
  }
  void AnnounceComputerOut(int player) override { news.push_back("computer out " + std::to_string(player)); }
  void AnnounceHumanOut(int player) override { news.push_back("human out " + std::to_string(player)); }
  void AnnounceVictory(int winner, const VictoryCondition& v) override {
    news.push_back("victory " + std::to_string(winner) + " type " + std::to_string(v.type));
  }
  void AnnounceLoss(int loser, const LossCondition& l) override {
    news.push_back("loss " + std::to_string(loser) + " type " + std::to_string(l.type));
  }
  void AnnounceWinner(int player) override { news.push_back("winner " + std::to_string(player)); }
  void LeaveSession() override { leftSession = true; }
  void StartTurnTimer() override { timer.push_back("start"); }
  void ResetTurnTimer() override { timer.push_back("reset"); }
  std::vector<int> announced;
  std::vector<Send> sends;
  std::vector<std::string> news;
  std::vector<std::string> timer;
  bool leftSession = false;
  int failures = 0;
};

TEST_F(TurnSequenceTest, TheTurnTimerRunsThroughLocalHumanTurnsOnly) {
  RecordingNetwork net;
  turnNetwork = &net;
  GiveTown(2);
  GiveTown(3);
  g->playerDefeated[3] = 0;
  for (Player& p : g->players) p.isHuman = p.isLocal = 0;
  for (int h : {0, 1}) g->players[h].isHuman = g->players[h].isLocal = 1;
  currentPlayerIndex = 0;
  currentPlayer = &g->players[0];
  // Each local human's turn starts the timer and ends by resetting it; computers' turns do
  // neither.
  const std::vector<std::vector<std::string>> expected = {{"reset", "start"}, {"reset"}, {}, {"start"}};
  for (size_t turn = 0; turn < expected.size(); ++turn) {
    SCOPED_TRACE(turn);
    net.timer.clear();
    g->EndTurn();
    EXPECT_EQ(net.timer, expected[turn]);
  }
  EXPECT_EQ(currentPlayerIndex, 0);
  turnNetwork = nullptr;
}

TEST_F(TurnSequenceTest, NetworkTurnsTravelAndAreAnnounced) {
  RecordingNetwork net;
  turnNetwork = &net;
  // Outside a network game nothing is sent.
  g->players[1].isHuman = 1;
  g->EndTurn();
  EXPECT_TRUE(net.sends.empty() && net.announced.empty());

  struct Case {
    const char* name;
    int local, ending, failures;
    bool sendToAll;
    std::vector<std::pair<int, bool>> expected;  // target, last sender
    int next;
  };
  // Players 0 and 1 are humans at two machines, player 2 a computer.
  const Case cases[] = {
      {"to the next human", 0, 0, 0, false, {{1, false}}, 1},
      {"everyone asked for", 0, 0, 0, true, {{NET_ALL_PLAYERS, false}}, 1},
      {"a failed send to everyone goes to the next human", 0, 0, 1, true, {{NET_ALL_PLAYERS, false}, {1, false}}, 1},
      {"any other failure is left alone", 0, 0, 1, false, {{1, false}}, 1},
      {"no human after this machine's player", 1, 2, 0, false, {{NET_ALL_PLAYERS, true}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildSampleGame(*g);
    networkGameFlag = true;
    gameOverChecksEnabled = true;
    localPlayerIndex = c.local;
    for (int p = 0; p < 2; ++p) {
      g->players[p].isHuman = 1;
      g->players[p].isLocal = p == c.local;
    }
    currentPlayerIndex = c.ending;
    currentPlayer = &g->players[c.ending];
    currentPlayerBit = static_cast<uint8_t>(1 << c.ending);
    sendGameToAllPending = c.sendToAll;
    net.sends.clear();
    net.failures = c.failures;
    g->EndTurn();
    ASSERT_EQ(net.sends.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(net.sends[i].target, c.expected[i].first);
      EXPECT_EQ(net.sends[i].lastSender, c.expected[i].second);
      EXPECT_FALSE(net.sends[i].checksEnabled);
      EXPECT_FALSE(net.sends[i].first);
      EXPECT_TRUE(net.sends[i].delta);
    }
    EXPECT_FALSE(sendGameToAllPending);
    EXPECT_EQ(currentPlayerIndex, c.next);
    EXPECT_EQ(networkTurnHolder, c.next);
    EXPECT_FALSE(gameOverChecksEnabled);
  }
  // The turn of a computer player is announced to every machine.
  EXPECT_TRUE(net.announced.empty());
  g->playerDefeated[2] = 0;
  GiveTown(2);
  gameOverChecksEnabled = true;
  currentPlayerIndex = 1;
  currentPlayer = &g->players[1];
  currentPlayerBit = 2;
  g->EndTurn();
  EXPECT_EQ(currentPlayerIndex, 2);
  EXPECT_EQ(net.announced, std::vector<int>{2});
  networkGameFlag = false;
  turnNetwork = nullptr;
}

TEST_F(TurnSequenceTest, NetworkGamesHearWhoIsOutAndWhoWon) {
  RecordingNetwork net;
  turnNetwork = &net;
  networkGameFlag = true;
  // Player 1 is a human at another machine; player 2, a computer, has nothing and is out at
  // the first check.
  g->players[1].isHuman = 1;
  g->EndTurn();
  EXPECT_EQ(net.news, std::vector<std::string>{"computer out 2"});
  // Player 1 loses its town and hero: out, and player 0 has won. (The turn went to player
  // 1's machine and came back, which turns the checks on again.)
  while (currentPlayerIndex != 0) g->EndTurn();
  gameOverChecksEnabled = true;
  g->towns[1].townOwner = -1;
  g->players[1].townCount = 0;
  g->heroes[SAMPLE_HERO_OF_PLAYER_1].RemoveFromGame(false, true);
  net.news.clear();
  CheckGameOver(GAME_OVER_EVALUATE);
  EXPECT_EQ(net.news, (std::vector<std::string>{"human out 1", "winner 0"}));
  EXPECT_TRUE(gameOver && localPlayerWon);

  // A special victory met here is told to everyone.
  BuildSampleGame(*g);
  gameOver = false;
  gameOverChecksEnabled = true;
  net.news.clear();
  g->victoryCondition.type = 6;
  g->victoryCondition.townX = g->victoryCondition.townY = 8;
  g->victoryCondition.townLevel = 0;
  g->victoryCondition.achieved = 1;
  g->victoryCondition.winner = 0;
  CheckGameOver(GAME_OVER_EVALUATE);
  EXPECT_EQ(net.news, (std::vector<std::string>{"computer out 2", "victory 0 type 6"}));
  EXPECT_TRUE(gameOver && localPlayerWon);

  // This machine's player is out: the game goes to the next live human and the machine
  // leaves the session.
  BuildSampleGame(*g);
  gameOver = false;
  g->players[1].isHuman = 1;
  net.sends.clear();
  EliminatePlayer(0);
  ASSERT_EQ(net.sends.size(), 1u);
  EXPECT_EQ(net.sends[0].target, 1);
  EXPECT_TRUE(net.sends[0].first);
  EXPECT_FALSE(net.sends[0].delta);
  EXPECT_EQ(currentPlayerIndex, 1);
  EXPECT_TRUE(net.leftSession);
  networkGameFlag = false;
  turnNetwork = nullptr;
}

TEST_F(TurnSequenceTest, SavingACampaignGameCarriesTheStrongestHeroesOut) {
  campaignGameFlag = true;
  auto& state = g->campaignState;
  state[0] = 2;  // scenario
  state[1] = 1;  // campaign
  state[campaign::CARRY_OVER_OFFSET + 1 * 32 + 2] = 1;
  const size_t settings = campaign::SETTINGS_OFFSET + (1 * 32 + 2) * campaign::SETTINGS_SIZE;
  state[settings + 5] = 2;   // carry at most two heroes
  state[settings + 10] = 1;  // into slot 1
  const int keyArtifact = 21;
  for (int b = 0; b < 4; ++b) state[settings + 14 + b] = 0xFF;  // no first key artifact
  state[settings + 19] = keyArtifact;
  state[settings + 23] = 7;
  // Slot 1 held heroes of an earlier scenario.
  state[campaign::CARRIED_COUNT_OFFSET + 1] = 5;

  // Player 0's heroes: 7 the strongest, 5 and 6 equal in skills, 5 with more experience.
  for (int id : {6, 7}) {
    g->heroes[id].owner = 0;
    g->heroPool[id] = 0;
  }
  Hero& standing = g->heroes[SAMPLE_HERO_OF_PLAYER_0];
  standing.primary = {2, 2, 1, 1};
  standing.skillLevel.fill(0);
  standing.experience = 1234;
  g->heroes[6].primary = {1, 1, 1, 1};
  g->heroes[6].skillLevel.fill(0);
  g->heroes[6].skillLevel[3] = 2;
  g->heroes[6].experience = 100;
  g->heroes[7].primary = {9, 9, 9, 9};
  standing.backpack[0] = Artifact{keyArtifact, 0};
  standing.backpackCount = 1;
  const MapCell cellBefore = g->map.Cell(standing.placement.x, standing.placement.y, 0);

  BinaryWriter first;
  std::string error;
  ASSERT_EQ(g->WriteSavedGame(first, &error), 0) << error;
  EXPECT_EQ(campaign::CarriedHeroCount(*g, 1), 2);
  EXPECT_EQ(campaign::CarriedHeroId(*g, 1, 0), 7);
  EXPECT_EQ(campaign::CarriedHeroId(*g, 1, 1), SAMPLE_HERO_OF_PLAYER_0);
  // The hero was copied off the map, and stands on it as before.
  BinaryReader r(std::span<const uint8_t>(state.data() + campaign::CARRIED_HEROES_OFFSET + campaign::CARRIED_SLOT_STRIDE +
                                              campaign::CARRIED_HERO_SIZE,
                                          campaign::CARRIED_HERO_SIZE));
  Hero copy;
  ASSERT_TRUE(copy.ReadWire(r));
  EXPECT_EQ(copy.placement.placed, 0);
  EXPECT_EQ(copy.experience, 1234);
  EXPECT_TRUE(g->map.Cell(standing.placement.x, standing.placement.y, 0) == cellBefore);
  uint8_t keyByte = 0;
  EXPECT_EQ(campaign::CarriedKeyArtifact(*g, &keyByte), keyArtifact);
  EXPECT_EQ(keyByte, 7);

  // The saved campaign loads as one and saves to the same bytes.
  auto loaded = std::make_unique<Game>();
  loaded->players[0].isHuman = loaded->players[0].isLocal = 1;
  campaignGameFlag = false;
  ASSERT_TRUE(loaded->LoadGameFromBytes(first.Data(), &error)) << error;
  EXPECT_TRUE(campaignGameFlag);
  game = loaded.get();
  BinaryWriter second;
  ASSERT_EQ(loaded->WriteSavedGame(second, &error), 0) << error;
  EXPECT_TRUE(first.Data() == second.Data());
  game = g.get();
  campaignGameFlag = false;
}

TEST_F(TurnSequenceTest, StartUpHooksEndTheGameWhenAVictoryTestPasses) {
  InstallGameRuleHooks();
  VictoryCondition& v = g->victoryCondition;
  v.type = 6;
  v.townX = 8;
  v.townY = 8;
  v.townLevel = 0;
  g->SetTownOwner(1, 0, false, true);
  EXPECT_TRUE(v.achieved);
  EXPECT_TRUE(gameOver);
  EXPECT_TRUE(localPlayerWon);
  worldHooks = WorldHooks{};
}

}  // namespace

namespace {

// The grail rumour names the ground over the grail with the array texts' terrain words, which
// read inside a sentence, not with the terrain names that title a cell; or it gives the grail's
// direction on its level.
TEST_F(TurnSequenceTest, TheGrailRumourNamesTheGroundWithTheTerrainWords) {
  std::vector<const char*> general(300, "");
  general[213] = "under %s";
  general[264] = "surface %s";
  general[265] = "underground %s";
  static const char* const words[10] = {"w0", "w1", "w2", "w3", "w4", "w5", "w6", "w7", "w8", "w9"};
  static const char* const directions[9] = {"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8"};
  const char* const* savedGeneral = generalText;
  const int savedGeneralCount = generalTextCount;
  const char* const* savedWords = arrayTexts[12];
  const char* const* savedDirections = arrayTexts[11];
  const char* savedName = terrainNames[3];
  generalText = general.data();
  generalTextCount = static_cast<int>(general.size());
  arrayTexts[12] = words;
  arrayTexts[11] = directions;
  terrainNames[3] = "Snow title";

  g->grailPresent = 1;
  g->grailX = 1;
  g->grailY = 1;
  g->grailLevel = 0;
  g->map.Cell(1, 1, 0).terrain = 3;
  int underSnow = 0;
  for (int i = 0; i < 60; ++i) {
    g->PickWeeklyRumour();
    const std::string rumour = g->currentRumour.data();
    if (rumour == "under w3") ++underSnow;
    else EXPECT_EQ(rumour.rfind("surface d", 0), 0u) << rumour;
  }
  EXPECT_GT(underSnow, 0);

  generalText = savedGeneral;
  generalTextCount = savedGeneralCount;
  arrayTexts[12] = savedWords;
  arrayTexts[11] = savedDirections;
  terrainNames[3] = savedName;
}

}  // namespace

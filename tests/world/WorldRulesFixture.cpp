/*
 * Gives each test a fresh Game and points the world code's globals at it, then undoes that
 * afterwards. Rules under test report through worldHooks, whose lambdas append to the fixture's
 * logs, so a test acts first and then reads the logs.
 */
#include "WorldRulesFixture.h"

#include "WorldTablesFixture.h"
#include "engine/core/Random.h"
#include "world/CampaignState.h"
#include "world/ComputerPlayer.h"
#include "world/TurnScreen.h"

void WorldRulesTest::SetUp() {
  ASSERT_TRUE(LoadGeneratedWorldTables());
  g = std::make_unique<Game>();
  g->ResetForScenario();
  // Team i for player i, so no two players share a team.
  for (int i = 0; i < MAX_PLAYERS; ++i) g->scenarioHeader.team[i] = static_cast<uint8_t>(i);
  ASSERT_TRUE(g->map.Allocate(24, false));
  for (MapCell& c : g->map.cells) {
    c.terrain = 2;
    c.flags = CELL_PASSABLE;
  }
  for (int id = 0; id < MAX_HEROES; ++id) g->heroes[id].InitFromTraits(id);
  game = g.get();
  currentPlayerIndex = 0;
  currentPlayer = &g->players[0];
  gameType = 0;
  startingNewGame = false;
  heroRetreated = heroSurrendered = false;
  campaignGameFlag = false;
  // A fixed seed makes the random draws repeat from run to run.
  SeedRandom(1234);
  // Start from default hooks, so one not set below keeps no earlier handler.
  worldHooks = WorldHooks{};
  worldHooks.broadcast = [this](WorldMessage k, const std::vector<int32_t>& f) { messages.push_back({k, f}); };
  worldHooks.recordTownOwner = [this](int t, int o) { townOwnerLog.emplace_back(t, o); };
  worldHooks.recordMineOwner = [this](int m, int o) { mineOwnerLog.emplace_back(m, o); };
  worldHooks.recordHeroPlaced = [this](const Hero& h, int, uint32_t, bool) { placedLog.push_back(h.id); };
  worldHooks.recordHeroRemoved = [this](const Hero& h, int) { removedLog.push_back(h.id); };
  worldHooks.showMessage = [this](const std::string& s) { shown.push_back(s); };
  worldHooks.victoryTest = [this](VictoryTest t, int) {
    victoryTests.push_back(t);
    // Logged, then answered with false whichever test was asked.
    return false;
  };
}

void WorldRulesTest::TearDown() {
  // The lambdas capture this, so they must go before the fixture is destroyed.
  worldHooks = WorldHooks{};
  turnScreen = nullptr;
  computerPlayer = nullptr;
  heroRetreated = heroSurrendered = false;
  campaignGameFlag = false;
  currentPlayer = nullptr;
  // g still owns the Game; only the shared pointer is dropped.
  game = nullptr;
}

void WorldRulesTest::SetCell(int x, int y, int terrain, uint16_t flags) {
  MapCell& c = g->map.Cell(x, y, 0);
  c.terrain = static_cast<uint8_t>(terrain);
  c.flags = flags;
}

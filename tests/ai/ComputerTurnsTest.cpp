// Computer players on the generated demo map, every player a computer: two weeks of turns,
// each played as the adventure screen hands it over (a screen without a window, the moves not
// shown) and ended. The computers' heroes walk, fight and take what they find, the computers
// buy buildings and hire and recruit in their towns, never run a stock below 0 nor weigh a
// resource by a number that is none, and the same seed gives the same saved game.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DemoGame.h"
#include "MapTestFolder.h"
#include "adventure/actions/PathFinder.h"
#include "adventure/screen/AdvManager.h"
#include "ai/AdventureAI.h"
#include "ai/ArtifactValue.h"
#include "ai/PlayerPlan.h"
#include "engine/core/BinaryReader.h"
#include "engine/core/Settings.h"
#include "world/ComputerPlayer.h"
#include "world/Game.h"
#include "world/GameOver.h"
#include "world/TurnScreen.h"
#include "world/TurnSequence.h"

namespace {

class AnsweringScreen : public TurnScreen {
 public:
  int ShowMessage(const ScreenMessage&) override { return MESSAGE_ANSWER_OK; }
};

// The computer players, counting the battles they fight out.
class CountingAI : public AdventureAI {
 public:
  bool SimulateBattle(Hero& attacker, Hero* defender, Army& defenderArmy, Town* town, const MapCell* cell) override {
    ++battles;
    return AdventureAI::SimulateBattle(attacker, defender, defenderArmy, town, cell);
  }
  int battles = 0;
};

struct TownState {
  int owner;
  uint64_t built;
  int available;
};

class ComputerTurnsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PrepareHeadlessTurns(screen);
    ai = std::make_unique<CountingAI>();
    computerPlayer = ai.get();
    savedAdv = advManager;
    savedBlackout = settings.blackoutComputer;
    settings.blackoutComputer = 1;
    savedShower = aiShowGiftBox;
    aiShowGiftBox = [](const char*, const std::vector<std::pair<int, int>>& items, int) { giftBoxes.push_back(items); };
  }
  void TearDown() override {
    aiShowGiftBox = savedShower;
    settings.blackoutComputer = savedBlackout;
    advManager = savedAdv;
    computerPlayer = nullptr;
    ai.reset();
    turnScreen = nullptr;
    game = nullptr;
    gameOver = false;
  }

  // Plays the demo map until day `lastDay` ends; the saved game afterwards.
  std::vector<uint8_t> Play(Game& g, int lastDay, std::vector<TownState>& start) {
    std::string error;
    EXPECT_TRUE(StartDemoGame(g, 4711, &error)) << error;
    // Every player a computer: each battle is fought out by the simulation. Without a human
    // the game would be over at once.
    for (Player& p : g.players) p.isHuman = 0;
    gameOverChecksEnabled = false;
    gameOver = false;
    for (const Town& t : g.towns) start.push_back({t.townOwner, t.builtOrImplied, TownRecruits(t)});
    // A screen and a route search of this game's own, as a new game has.
    AdvManager adv;
    PathFinder finder;
    advManager = &adv;
    pathFinder = &finder;
    finder.AllocateGrids();
    heroStarts.clear();
    for (const Hero& h : g.heroes) heroStarts.push_back(h.placement);
    pickupsAtStart = CountPickupEntrances(g);
    for (int guard = 0; g.DayNumber() <= lastDay && guard < 2000 && !gameOver; ++guard) {
      if (!g.players[currentPlayerIndex].IsHuman()) {
        computerTurns++;
        const int player = currentPlayerIndex;
        const int recruitsBefore = RecruitsOf(player);
        AdventureAI::PlayTurn(player);
        if (RecruitsOf(player) < recruitsBefore) ++recruitingTurns;
        for (int p = 0; p < MAX_PLAYERS; ++p)
          for (int i = 0; i < 7; ++i) {
            EXPECT_GE(g.players[p].resources[i], 0) << "player " << p << " day " << g.DayNumber();
            EXPECT_TRUE(std::isfinite(g.players[p].aiResourceWeight[i])) << "player " << p << " day " << g.DayNumber();
          }
      }
      g.EndTurn();
    }
    pathFinder = nullptr;
    advManager = savedAdv;
    gameOverChecksEnabled = true;
    BinaryWriter w;
    EXPECT_EQ(g.WriteSavedGame(w, &error), 0) << error;
    return w.Data();
  }

  // The computer heroes standing elsewhere than where the game started them.
  int MovedComputerHeroes(const Game& g) const {
    int n = 0;
    for (const Hero& h : g.heroes)
      if (h.owner > 0 && (h.placement.x != heroStarts[static_cast<size_t>(h.id)].x ||
                          h.placement.y != heroStarts[static_cast<size_t>(h.id)].y))
        ++n;
    return n;
  }
  // The creatures on offer in all of a player's towns.
  static int RecruitsOf(int player) {
    int n = 0;
    for (const Town* t : AiTownsOf(player)) n += TownRecruits(*t);
    return n;
  }
  static int TownRecruits(const Town& t) {
    int n = 0;
    for (int16_t a : t.available) n += a;
    return n;
  }

  AnsweringScreen screen;
  std::unique_ptr<CountingAI> ai;
  AdvManager* savedAdv = nullptr;
  int32_t savedBlackout = 0;
  int computerTurns = 0;
  int recruitingTurns = 0;  // turns in which a computer player bought creatures in its towns
  std::vector<MapPlacement> heroStarts;
  int pickupsAtStart = 0;
  AiGiftBoxShower savedShower = nullptr;
  static inline std::vector<std::vector<std::pair<int, int>>> giftBoxes;
};

TEST_F(ComputerTurnsTest, TwoWeeksOfComputerTurnsBuildHireAndRecruitTheSameWayTwice) {
  std::vector<TownState> start;
  auto g = std::make_unique<Game>();
  const std::vector<uint8_t> first = Play(*g, 14, start);
  ASSERT_GT(computerTurns, 0) << "the demo map has computer players";

  int bought = 0, computerTowns = 0;
  for (size_t i = 0; i < g->towns.size(); ++i) {
    const Town& t = g->towns[i];
    if (t.townOwner <= 0 || start[i].owner != t.townOwner) continue;
    ++computerTowns;
    bought += std::popcount(t.builtOrImplied & ~start[i].built);
  }
  ASSERT_GT(computerTowns, 0);
  EXPECT_GT(bought, 1) << "the computer towns bought buildings";

  // The computer players bought creatures in their towns (into their heroes or garrisons).
  EXPECT_GT(recruitingTurns, 0);

  // Their heroes walked, picked up what lay on the map and fought.
  EXPECT_GT(MovedComputerHeroes(*g), 0);
  EXPECT_LT(CountPickupEntrances(*g), pickupsAtStart);
  EXPECT_GT(ai->battles, 0);

  // The same seed plays the same two weeks.
  std::vector<TownState> again;
  auto second = std::make_unique<Game>();
  EXPECT_TRUE(Play(*second, 14, again) == first) << "the same seed gives the same saved game";
}

}  // namespace

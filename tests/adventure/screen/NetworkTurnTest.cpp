// The adventure screen's side of a network turn: a turn whose time ran out is ended at the next
// event with its notice, once; a turn that comes back to a player whom the computer plays
// (solo play) asks whether the computer goes on, and Cancel gives the seat back; the cheat
// notice comes once per run; the game rules' game-over flag ends the screen; the hero the other
// machine selects stays on its cell and is not drawn over this player's own.
#include "MapViewFixture.h"
#include "engine/core/Settings.h"
#include "engine/media/SoundManager.h"
#include "net/TurnTimer.h"
#include "platform/Clock.h"
#include "world/GameOver.h"
#include "world/TurnScreen.h"
#include "world/TurnSequence.h"

namespace advtest {
namespace {

class RecordingScreen : public TurnScreen {
 public:
  int ShowMessage(const ScreenMessage& m) override {
    shown.push_back(m.textId);
    return answer;
  }
  std::vector<int> shown;
  int answer = MESSAGE_ANSWER_OK;
};

class NetworkTurn : public MapViewFixture {
 protected:
  void SetUp() override {
    MapViewFixture::SetUp();
    platform::SetClockSource(&clock);
    adv.state = MANAGER_OPEN;
    adv.endTurn = [this] { ++ended; };
    turnScreen = &screen;
    networkGameFlag = true;
  }
  void TearDown() override {
    networkGameFlag = false;
    ::gameOver = false;
    soloPlay = false;
    turnTimer.Reset();
    turnTimer.SetLength(0);
    turnScreen = nullptr;
    platform::SetClockSource(nullptr);
    MapViewFixture::TearDown();
  }

  platform::ManualClock clock{100000};
  RecordingScreen screen;
  int ended = 0;
};

TEST_F(NetworkTurn, ATurnWhoseTimeRanOutEndsAtTheNextEventOnce) {
  turnTimer.SetLength(60000);
  turnTimer.Start();
  InputEvent e;
  clock.Advance(59000);
  EXPECT_EQ(adv.Main(e), EVENT_USED);
  EXPECT_EQ(ended, 0);

  clock.Advance(1001);
  EXPECT_EQ(adv.Main(e), EVENT_UNUSED);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(screen.shown, std::vector<int>{202});
  EXPECT_FALSE(turnTimer.IsExpired()) << "the timer was reset";
  adv.Main(e);
  EXPECT_EQ(ended, 1);

  // Another machine's player never runs out of time here.
  game->players[1].isHuman = 1;
  currentPlayerIndex = 1;
  currentPlayer = &game->players[1];
  turnTimer.Start();
  clock.Advance(120000);
  adv.Main(e);
  EXPECT_EQ(ended, 1);
}

TEST_F(NetworkTurn, TheSoloPlayerIsAskedWhetherTheComputerGoesOn) {
  for (int answer : {MESSAGE_ANSWER_OK, MESSAGE_ANSWER_NO}) {
    SCOPED_TRACE(answer == MESSAGE_ANSWER_OK ? "OK" : "Cancel");
    soloPlay = true;
    soloPlayer = 0;
    screen.shown.clear();
    screen.answer = answer;
    adv.TakeTurnFromNetwork();
    ASSERT_FALSE(screen.shown.empty());
    EXPECT_EQ(screen.shown.front(), 663);
    EXPECT_EQ(soloPlay, answer == MESSAGE_ANSWER_OK);
    EXPECT_TRUE(game->players[0].IsLocalHuman());
    // Without solo play the player is called to the turn.
    EXPECT_EQ(std::count(screen.shown.begin(), screen.shown.end(), 14), answer == MESSAGE_ANSWER_OK ? 0 : 1);
  }
}

TEST_F(NetworkTurn, TheCheatNoticeComesOncePerRun) {
  game->cheatUsed = true;
  adv.TakeTurnFromNetwork();
  adv.TakeTurnFromNetwork();
  EXPECT_EQ(std::count(screen.shown.begin(), screen.shown.end(), 332), 1);
}

// The turn-start music plays when a local human's network turn begins, except on the first day
// of a week after the first; 6 s later the terrain music takes over again.
TEST_F(NetworkTurn, TheTurnStartMusicGivesWayToTheTerrainMusicAfterSixSeconds) {
  const int32_t savedVolume = settings.musicVolume;
  settings.musicVolume = 5;
  struct Case {
    int16_t day, week, month;
    bool network, recorded;
  } cases[] = {{1, 1, 1, true, true}, {4, 1, 1, true, true}, {1, 2, 1, true, false},
               {1, 1, 2, true, false}, {3, 3, 2, true, true}, {4, 1, 1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.day) + "/" + std::to_string(c.week) + "/" + std::to_string(c.month));
    game->day = c.day;
    game->week = c.week;
    game->month = c.month;
    networkGameFlag = c.network;
    adv.jingleTime = 0;
    adv.TakeTurnFromNetwork();
    EXPECT_EQ(adv.jingleTime != 0, c.recorded);
  }
  networkGameFlag = true;
  game->day = 2;
  adv.TakeTurnFromNetwork();
  // The fixture's sound manager is closed, which would keep the music off for good.
  SoundManager* savedSound = soundManager;
  soundManager = nullptr;
  clock.Advance(AdvManager::JINGLE_MS);
  adv.ResumeMusicAfterJingle();
  EXPECT_NE(adv.jingleTime, 0u) << "not yet";
  clock.Advance(1);
  adv.ResumeMusicAfterJingle();
  EXPECT_EQ(adv.jingleTime, 0u);
  soundManager = savedSound;
  settings.musicVolume = savedVolume;
}

TEST_F(NetworkTurn, TheGameRulesGameOverEndsTheScreen) {
  ::gameOver = true;
  InputEvent e;
  EXPECT_EQ(adv.Main(e), EVENT_REWRITTEN);
  EXPECT_EQ(e.type, EVENT_EXIT_REQUEST);
}

TEST_F(NetworkTurn, TheOtherMachinesSelectedHeroIsNotDrawnOverThisPlayersOwn) {
  // Each owner's flag its own colour. This machine plays blue (1); red (0) plays its turn on
  // another machine. The view is centred on blue's hero.
  for (int owner = 0; owner < 2; ++owner)
    adv.sprites.heroFlags[owner] = art.Make(SPRITE_TYPE_HERO, 96, 64, 5, 1, [owner](int, int, int, int) {
      return uint16_t(HERO_FLAG + owner);
    }, 3);
  game->players[0].isLocal = 0;
  game->players[1].isHuman = game->players[1].isLocal = 1;
  localPlayerIndex = 1;
  viewerMask = 3;
  AddHero(1, 1, 20, 15);
  AddHero(2, 0, 14, 12);
  adv.CentreOn(20, 15, 0);
  adv.stepVisible = true;

  adv.SelectHero(2, false, false, true);  // red's turn selects its hero
  EXPECT_EQ(game->map.Cell(14, 12, 0).objectClass, 34) << "red's hero stays on its cell";
  adv.CentreOn(20, 15, 0);
  Draw();
  // The flag shows in the open left columns of the hero's lower middle piece.
  const uint16_t blue = Colour(adv.sprites.heroFlags[1], HERO_FLAG + 1), red = Colour(adv.sprites.heroFlags[0], HERO_FLAG);
  EXPECT_EQ(CellPixel(20, 15, 1, 16), blue);
  EXPECT_EQ(CellPixel(14, 12, 1, 16), red);
}

}  // namespace
}  // namespace advtest

// The adventure manager's event handling: suspension, game over, computer and solo turns,
// edge scrolling, the animation tick, and the status panel modes with their timings.
#include "MapViewFixture.h"
#include "PumpRests.h"
#include "engine/core/Settings.h"
#include "platform/Clock.h"

namespace advtest {
namespace {

class TurnFlow : public MapViewFixture {
 protected:
  void SetUp() override {
    MapViewFixture::SetUp();
    platform::SetClockSource(&clock);
    adv.state = MANAGER_OPEN;
  }
  void TearDown() override {
    platform::SetClockSource(nullptr);
    soloPlay = false;
    MapViewFixture::TearDown();
  }
  platform::ManualClock clock{100000};
};

TEST_F(TurnFlow, SuspendedGameOverAndComputerTurns) {
  std::vector<int> played;
  int ended = 0;
  adv.playComputerTurn = [&](int p) {
    played.push_back(p);
    EXPECT_FALSE(game->players[p].IsHuman());
  };
  adv.endTurn = [&] { ++ended; };
  InputEvent e;
  adv.state = MANAGER_SUSPENDED;
  EXPECT_EQ(adv.Main(e), EVENT_UNUSED);
  adv.state = MANAGER_OPEN;

  // A human's turn goes on with input.
  EXPECT_EQ(adv.Main(e), EVENT_USED);
  EXPECT_TRUE(played.empty());
  // A computer player's turn is played whole and ended.
  currentPlayerIndex = 1;
  currentPlayer = &game->players[1];
  EXPECT_EQ(adv.Main(e), EVENT_USED);
  EXPECT_EQ(played, std::vector<int>{1});
  EXPECT_EQ(ended, 1);
  // The solo player: the computer plays, the player stays a local human and sees everything.
  currentPlayerIndex = 0;
  currentPlayer = &game->players[0];
  soloPlay = true;
  soloPlayer = 0;
  EXPECT_EQ(adv.Main(e), EVENT_USED);
  EXPECT_EQ(played.back(), 0);
  EXPECT_TRUE(game->players[0].IsLocalHuman());
  EXPECT_EQ(viewerMask, 0xFF);
  soloPlay = false;

  // After the game ended every event comes back as a request to leave.
  adv.gameOver = true;
  for (int type : {EVENT_NONE, EVENT_KEY_DOWN, EVENT_MOUSE_MOVE, EVENT_COMMAND}) {
    InputEvent any;
    any.type = type;
    EXPECT_EQ(adv.Main(any), EVENT_REWRITTEN);
    EXPECT_EQ(any.type, EVENT_EXIT_REQUEST);
    EXPECT_EQ(any.subtype, EXIT_END_LOOP);
  }
}

TEST_F(TurnFlow, EdgeScrollingFollowsThePointerAtMostOncePer70Ms) {
  settings.windowScrollSpeed = 0;
  struct Case {
    int x, y, dx, dy;
  } cases[] = {{5, 5, -1, -1},   {5, 300, -1, 0},  {5, 590, -1, 1},  {790, 5, 1, -1}, {790, 300, 1, 0},
               {790, 590, 1, 1}, {400, 5, 0, -1},  {400, 590, 0, 1}, {16, 16, 0, 0},  {784, 584, 0, 0},
               {-1, -1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    adv.viewX = adv.viewY = 10;
    clock.Advance(100);
    adv.EdgeScroll(c.x, c.y);
    EXPECT_EQ(adv.viewX, 10 + c.dx);
    EXPECT_EQ(adv.viewY, 10 + c.dy);
  }
  adv.viewX = 10;
  clock.Advance(100);
  adv.EdgeScroll(790, 300);
  clock.Advance(69);
  adv.EdgeScroll(790, 300);
  EXPECT_EQ(adv.viewX, 11);
  clock.Advance(1);
  adv.EdgeScroll(790, 300);
  EXPECT_EQ(adv.viewX, 12);
  // At the map's edge the scroll arrow gives way to the plain pointer.
  adv.viewX = 26;
  clock.Advance(100);
  adv.EdgeScroll(790, 300);
  EXPECT_EQ(adv.viewX, 26);
  EXPECT_EQ(adv.cursorFrame, 0);
}

TEST_F(TurnFlow, AnimationTickAdvancesOnceWhenLateAndNotWhileHeld) {
  nextMapAnimationTime = clock.Now() + 180;
  adv.AnimationTick();
  EXPECT_EQ(adv.animationFrame, 0);
  clock.Advance(680);  // 500 ms late
  adv.AnimationTick();
  EXPECT_EQ(adv.animationFrame, 1);
  EXPECT_EQ(nextMapAnimationTime, clock.Now());
  adv.animationHold = true;
  clock.Advance(200);
  adv.AnimationTick();
  EXPECT_EQ(adv.animationFrame, 1);
}

// An idle pass lets the pump rest the long time, ended by the screen's next timed work; while
// the view scrolls at an edge, or in a network game (whose messages do not end a rest), the rest
// stays short.
TEST_F(TurnFlow, AnIdlePassRestsUntilItsTimedWork) {
  struct Case {
    const char* what;
    int pointerX, pointerY;
    uint32_t animationIn;   // the map's next frame, from now
    int statusMessageFor;   // a status message's time left (0: none)
    int jingleAgo;          // a jingle started this long ago (-1: none)
    bool network;
    uint32_t rest;
  };
  const uint32_t LONG = platform::LONG_IDLE_WAIT_MS, SHORT = platform::IDLE_WAIT_MS;
  const Case cases[] = {
      {"nothing due soon", 300, 300, 180, 0, -1, false, LONG},
      {"the map's next frame", 300, 300, 45, 0, -1, false, 45},
      {"a status message's end", 300, 300, 180, 30, -1, false, 30},
      {"a jingle's end", 300, 300, 180, 0, int(AdvManager::JINGLE_MS) - 20, false, 21},
      {"a jingle that ended with the music off", 300, 300, 180, 0, 9000, false, LONG},
      {"the pointer outside the window", -1, -1, 180, 0, -1, false, LONG},
      {"the pointer at an edge", 790, 300, 180, 0, -1, false, SHORT},
      {"a network game", 300, 300, 180, 0, -1, true, SHORT},
  };
  const int volume = settings.musicVolume;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetPumpWakeUps(&clock);
    adv.pointerX = c.pointerX;
    adv.pointerY = c.pointerY;
    nextMapAnimationTime = clock.Now() + c.animationIn;
    adv.SetStatusPanelMode(c.statusMessageFor ? AdvManager::STATUS_TEXT_MESSAGE : AdvManager::STATUS_DEFAULT,
                           c.statusMessageFor);
    adv.jingleTime = c.jingleAgo < 0 ? 0 : clock.Now() - static_cast<uint32_t>(c.jingleAgo);
    settings.musicVolume = c.jingleAgo > int(AdvManager::JINGLE_MS) ? 0 : volume;
    networkGameFlag = c.network;
    InputEvent idle;
    adv.Main(idle);
    EXPECT_EQ(platform::NextRestMs(), c.rest);
  }
  networkGameFlag = false;
  settings.musicVolume = volume;
  adv.jingleTime = 0;
  ForgetPumpWakeUps(&clock);
}

TEST_F(TurnFlow, StatusModesLastTheirTimeAndTheDefaultFollowsTheSelection) {
  // The default panel: hero, town or new day for a local human, turn wait otherwise.
  struct Case {
    int hero, town;
    bool localHuman, handOver;
    int panel;
  } defaults[] = {{2, 255, true, false, AdvManager::STATUS_HERO},   {255, 0, true, false, AdvManager::STATUS_TOWN},
                  {255, 255, true, false, AdvManager::STATUS_NEW_DAY}, {2, 255, false, false, AdvManager::STATUS_TURN_WAIT},
                  {2, 255, true, true, AdvManager::STATUS_TURN_WAIT}};
  for (const Case& c : defaults) {
    SCOPED_TRACE(c.panel);
    currentPlayer->selectedHero = static_cast<uint8_t>(c.hero);
    currentPlayer->selectedTown = static_cast<uint8_t>(c.town);
    currentPlayer->isLocal = c.localHuman;
    adv.handOverMessageShown = c.handOver;
    adv.statusPanelKind = -1;
    adv.SetStatusPanelMode(0, -1);
    EXPECT_TRUE(adv.UpdateStatusPanel(false, false, false));
    EXPECT_EQ(adv.statusPanelKind, c.panel);
  }
  adv.handOverMessageShown = false;
  currentPlayer->isLocal = 1;
  currentPlayer->selectedHero = 2;

  // Timed modes lapse back to the default panel.
  struct Timed {
    int mode, duration, before, after;
  } timed[] = {{1, -1, 2999, 3001}, {2, -1, 2999, 3000}, {6, -1, 4999, 5000}, {4, 700, 699, 700}};
  for (const Timed& t : timed) {
    SCOPED_TRACE(t.mode);
    adv.SetStatusPanelMode(t.mode, t.duration);
    uint32_t start = clock.Now();
    adv.UpdateStatusPanel(false, false, false);
    EXPECT_EQ(adv.statusPanelKind, t.mode);
    clock.Advance(t.before);
    adv.UpdateStatusPanel(false, false, false);
    EXPECT_EQ(adv.statusPanelKind, t.mode);
    clock.Advance(start + t.after - clock.Now());
    adv.UpdateStatusPanel(false, false, false);
    EXPECT_EQ(adv.statusPanelKind, AdvManager::STATUS_HERO);
  }
  // The locked mode keeps whatever is shown, however long.
  adv.SetStatusPanelMode(2, -1);
  adv.UpdateStatusPanel(false, false, false);
  adv.SetStatusPanelMode(8, -1);
  clock.Advance(100000);
  EXPECT_FALSE(adv.UpdateStatusPanel(true, false, false));
  EXPECT_EQ(adv.statusPanelKind, AdvManager::STATUS_GAME);
  // A turn-wait request is not kept: the default returns at the next update.
  adv.SetStatusPanelMode(5, -1);
  adv.UpdateStatusPanel(false, false, false);
  EXPECT_EQ(adv.statusPanelKind, AdvManager::STATUS_HERO);
  // A panel already shown is rebuilt only when forced.
  EXPECT_FALSE(adv.UpdateStatusPanel(false, false, false));
  EXPECT_TRUE(adv.UpdateStatusPanel(true, false, false));
}

}  // namespace
}  // namespace advtest

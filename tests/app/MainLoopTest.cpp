// The main control routine's parts that run without a screen: the idle tick's deadlines under
// the virtual clock, the choice of a menu pass, the demo map's whole-file test, the loading
// bar's step count and the credits' scroll.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <vector>

#include "TempDir.h"
#include "adventure/screen/AdvManager.h"
#include "app/Credits.h"
#include "app/RunMain.h"
#include "app/Seams.h"
#include "engine/core/Checksum.h"
#include "engine/core/FileQueries.h"
#include "engine/gfx/Sprite.h"
#include "engine/loop/IdleTick.h"
#include "engine/ui/LoadingBar.h"
#include "frontend/TMainMenu.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

namespace {

// The adventure screen with its water and mud-river sprites loaded, on a virtual clock, with
// the idle tasks the game installs.
class IdleTickTest : public ::testing::Test {
 protected:
  // Prepares the globals the idle tick reads. Deadlines are shared between tests, so they are
  // cleared here, and the first tick at time 1000 then finds its work due at once.
  void SetUp() override {
    platform::SetClockSource(&clock);
    advManager = &adventure;
    std::array<uint16_t, 256> colours;
    // Each colour's value is its own index, so after cycling the value found at a place tells
    // where it came from.
    for (int i = 0; i < 256; ++i) colours[i] = static_cast<uint16_t>(i);
    water.SetPaletteColours(colours.data());
    mud.SetPaletteColours(colours.data());
    adventure.sprites.terrain[8] = &water;
    adventure.sprites.rivers[3] = &mud;
    ClearSharedDeadlines();
    screenKind = SCREEN_KIND_MAP;
    paletteCyclingEnabled = true;
    InstallNetSeams();
    InstallAdventureScreenSeams();
  }
  // The globals must not keep pointing into the fixture once it is gone. The sprite pointers are
  // dropped here because water and mud, declared after the adventure screen, are destroyed before
  // it.
  void TearDown() override {
    ClearIdleTasks();
    adventure.sprites = MapSprites{};
    advManager = nullptr;
    platform::SetClockSource(nullptr);
    screenKind = SCREEN_KIND_MAP;
    paletteCyclingEnabled = true;
  }
  // How many steps the water's first range has moved (0-11).
  int WaterSteps() const { return (240 - const_cast<Sprite&>(water).GetPaletteColours()[229] + 1) % 12; }

  platform::ManualClock clock{1000};
  AdvManager adventure;
  Sprite water{"watrtl.def", SPRITE_TYPE_TILESET, 1, 1};
  Sprite mud{"mudrvr.def", SPRITE_TYPE_TILESET, 1, 1};
};

// The first tick at 1000 already moves the colours one step, then sets the palette deadline 200 ms
// ahead and the network deadline 60 ms ahead.
TEST_F(IdleTickTest, TerrainPalettesCycleEveryTwoHundredMillisecondsAndEveryRangeMovesBack) {
  IdleTick();
  EXPECT_EQ(sharedDeadlines[DEADLINE_PALETTE_CYCLE], 1200u);
  EXPECT_EQ(sharedDeadlines[DEADLINE_NETWORK], 1060u);
  const uint16_t* w = water.GetPaletteColours();
  const uint16_t* m = mud.GetPaletteColours();
  // In a range each colour moves one place up and the last returns to the front: 229-240 now
  // starts with 240, and 242-253 with 253. Place 241 belongs to neither.
  EXPECT_EQ(w[229], 240);
  EXPECT_EQ(w[242], 253);
  EXPECT_EQ(w[241], 241) << "between the ranges nothing moves";
  // Mud has ranges of its own, and two of them touch: 228-239 ends right before 240-245 begins,
  // yet no colour crosses over.
  EXPECT_EQ(m[228], 239);
  EXPECT_EQ(m[183], 188);
  EXPECT_EQ(m[240], 245);

  // At 1199 the network deadline of 1060 has passed, so it becomes 1199 + 60 = 1259, counted from
  // now. The palette deadline of 1200 is still one millisecond away.
  clock.Advance(199);
  IdleTick();
  EXPECT_EQ(WaterSteps(), 1);
  EXPECT_EQ(sharedDeadlines[DEADLINE_NETWORK], 1259u) << "the network poll is due every 60 ms on its own";
  clock.Advance(1);
  IdleTick();
  EXPECT_EQ(WaterSteps(), 2);
  EXPECT_EQ(sharedDeadlines[DEADLINE_PALETTE_CYCLE], 1400u);
}

// In battle the interval is 110 ms: steps at 1000 and 1110, then a third deadline at 1220 that
// passes with cycling off and still moves on to 1330.
TEST_F(IdleTickTest, BattlesCycleFasterAndCyclingSwitchedOffChangesNoColour) {
  screenKind = SCREEN_KIND_BATTLE;
  IdleTick();
  EXPECT_EQ(sharedDeadlines[DEADLINE_PALETTE_CYCLE], 1110u);
  clock.Advance(110);
  IdleTick();
  EXPECT_EQ(WaterSteps(), 2);

  paletteCyclingEnabled = false;
  clock.Advance(110);
  IdleTick();
  EXPECT_EQ(WaterSteps(), 2);
  EXPECT_EQ(sharedDeadlines[DEADLINE_PALETTE_CYCLE], 1330u) << "the deadline still moves on";
}

TEST_F(IdleTickTest, DeadlinesSurviveTheClockWrappingAndTheTickDoesNotReenter) {
  // Assigned in place, so the clock source set in SetUp still points at the same object. The
  // deadline is set to the same moment, which already counts as due.
  clock = platform::ManualClock(0xFFFFFFA0u);
  sharedDeadlines[DEADLINE_PALETTE_CYCLE] = 0xFFFFFFA0u;
  IdleTick();
  // The clock wraps after 96 ms of the 200, and the remaining 104 are 0x68.
  EXPECT_EQ(sharedDeadlines[DEADLINE_PALETTE_CYCLE], 0x68u);  // wrapped past zero
  clock.Advance(199);
  IdleTick();
  EXPECT_EQ(WaterSteps(), 1) << "one millisecond before the wrapped deadline";
  clock.Advance(1);
  IdleTick();
  EXPECT_EQ(WaterSteps(), 2);

  // Stands for a tick already in progress. A full second has passed and the palette is long due,
  // so the flag alone stops the step. It is global and has to be put back for later ticks.
  idleTickRunning = true;
  clock.Advance(1000);
  IdleTick();
  idleTickRunning = false;
  EXPECT_EQ(WaterSteps(), 2);
}

// Counts the calls because the answer alone is not enough: a pending load request and this menu
// both give CHOICE_LOAD_GAME.
int32_t menuRuns = 0;
int32_t MenuAnswersLoad() {
  ++menuRuns;
  return CHOICE_LOAD_GAME;
}

TEST(MenuChoice, PendingRequestsActWithoutTheMenuExceptBackToTheMenu) {
  struct Case {
    int32_t pending;
    int32_t choice;
    bool menuShown;
  };
  for (Case c : {Case{CHOICE_NONE, CHOICE_LOAD_GAME, true}, Case{CHOICE_MAIN_MENU, CHOICE_LOAD_GAME, true},
                 Case{CHOICE_NEW_GAME, CHOICE_NEW_GAME, false}, Case{CHOICE_LOAD_GAME, CHOICE_LOAD_GAME, false},
                 Case{CHOICE_QUIT, CHOICE_QUIT, false}, Case{CHOICE_RESTART, CHOICE_RESTART, false}}) {
    // Both globals are set afresh for each case, since the call clears the request and the count
    // would run on.
    menuRuns = 0;
    pendingGameEndRequest = c.pending;
    EXPECT_EQ(TakeMenuChoice(MenuAnswersLoad), c.choice) << c.pending;
    EXPECT_EQ(menuRuns, c.menuShown ? 1 : 0) << c.pending;
    EXPECT_EQ(pendingGameEndRequest, CHOICE_NONE) << "a request is acted on once";
  }
}

TEST(DemoMap, OnlyTheUnchangedFileIsPlayable) {
  TempDir dir;
  platform::SetGameDirectory(dir.path());
  std::vector<uint8_t> map(5000);
  for (size_t i = 0; i < map.size(); ++i) map[i] = static_cast<uint8_t>(i * 7);
  // Taken from the untouched bytes and used for every check below, so any change to the file has
  // to show against it.
  const uint32_t crc = Crc32OfBuffer(map.data(), map.size());
  EXPECT_EQ(CheckDemoMap(crc), DemoMapState::Missing);

  platform::MakeDirectories(dir.path() + "/maps");  // found whatever the folder's case
  // Writes the current bytes over the old file. Opening truncates it, so a shorter map leaves no
  // old tail, and the stream closes at the end of the statement, before the check reads the file.
  auto write = [&] { std::ofstream(dir.path() + "/maps/Y7DEMO.Y7M", std::ios::binary).write(
                         reinterpret_cast<const char*>(map.data()), static_cast<std::streamsize>(map.size())); };
  write();
  EXPECT_EQ(CheckDemoMap(crc), DemoMapState::Playable);
  map[4321] ^= 1;  // one changed bit
  write();
  EXPECT_EQ(CheckDemoMap(crc), DemoMapState::Modified);
  // Now 4999 bytes, each of them correct, so only the missing end can give the file away.
  map.pop_back();  // the changed byte back, the file one byte short
  map[4321] ^= 1;
  write();
  EXPECT_EQ(CheckDemoMap(crc), DemoMapState::Modified);
  platform::SetGameDirectory("");
}

// 8192 MiB is 2 to the power 33, so cutting the sum to 32 bits would leave just the 3 MiB. The
// result stops at the largest 32-bit value instead, and the low disk warning is not triggered by a
// big disk.
TEST(DiskSpace, MoreThanThirtyTwoBitsHoldIsPlentyNotWrapped) {
  constexpr uint64_t MiB = 1024 * 1024;
  EXPECT_EQ(FreeSpaceAsUint32(3 * MiB), 3 * MiB);
  EXPECT_EQ(FreeSpaceAsUint32(8192 * MiB + 3 * MiB), 0xFFFFFFFFu);  // wrapped, it would read 3 MB
  EXPECT_GE(FreeSpaceAsUint32(8192 * MiB + 3 * MiB), MAIN_MENU_LOW_DISK_BYTES);
}

TEST(LoadingBar, NeverShowsMoreThanTwentySteps) {
  // Five calls more than the bar has steps; the surplus ones change nothing. Hiding the bar sets
  // the count back to 0, so the next load starts empty.
  for (int i = 0; i < 25; ++i) AdvanceLoadingBar(false);
  EXPECT_EQ(LoadingBarSteps(), LOADING_BAR_STEPS);
  HideLoadingBar();
  EXPECT_EQ(LoadingBarSteps(), 0);
}

// Runs the whole scroll and checks that no step reads rows past the text picture.
TEST(Credits, NoStepDrawsMoreRowsThanThePictureHolds) {
  struct Case {
    int textHeight;
    int lineHeight;
  };
  // Ranges from no text at all to one of 2000 rows. A text no taller than the box adds no steps to
  // the 580; beyond that each step covers two rows, and an odd row left over takes one step more.
  for (Case c : {Case{0, 16}, Case{60, 20}, Case{560, 20}, Case{2000, 18}}) {
    CreditsScroll scroll{c.textHeight, CreditsPictureHeight(c.textHeight, c.lineHeight)};
    int steps = 0, fullBoxSteps = 0;
    bool closing = false;
    for (;;) {
      // Each call moves the scroll on and tells which rows of the picture to copy and where, so it
      // has to be made once per step.
      CreditsStep step = NextCreditsStep(scroll);
      ++steps;
      ASSERT_GE(step.rows, 0);
      ASSERT_LE(step.sourceY + step.rows, scroll.pictureHeight) << c.textHeight << " step " << steps;
      ASSERT_LE(step.targetY + step.rows, CREDITS_Y + CREDITS_HEIGHT) << "inside the box";
      if (step.rows == CREDITS_HEIGHT) ++fullBoxSteps;
      closing = closing || step.closingText;
      if (step.last) break;
      // Ends the test if the last step never comes, instead of looping for good.
      ASSERT_LT(steps, 10000) << "the scroll ends";
    }
    EXPECT_TRUE(closing) << "the closing line shows while the text leaves";
    // 290 steps to enter and 290 to leave, with the scroll between for a long text.
    EXPECT_EQ(steps, 580 + std::max(0, (c.textHeight - CREDITS_HEIGHT + 1) / 2)) << c.textHeight;
    // Holds even for the empty text: the picture must be at least as tall as the box, or a full
    // box would read past its end.
    EXPECT_GE(fullBoxSteps, 1);
  }
}

}  // namespace

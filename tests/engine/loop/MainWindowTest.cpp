/*
 * Drives the main window's message handler, its waits and its menu state directly, with no real
 * window. Tests build a platform message by hand, pass it to MainWindowProc and then read the
 * outcome from the input manager's queue or from global flags. The fixture puts a manual clock and
 * its own input manager behind the globals for the length of a test. Flags and menus are not part
 * of the fixture, so tests that change them put them back themselves.
 */
#include "engine/loop/MainWindow.h"

#include <gtest/gtest.h>

#include "engine/loop/ExitPath.h"
#include "engine/loop/IdleTick.h"
#include "engine/loop/InputManager.h"
#include "platform/Clock.h"

namespace {

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetClockSource(&clock);
    input.Open(-1);
    inputManager = &input;
  }
  // The globals point at members of the fixture, so they are cleared before those members are
  // destroyed. This also drops any local clock a test installed.
  void TearDown() override {
    inputManager = nullptr;
    platform::SetClockSource(nullptr);
  }
  platform::ManualClock clock{100};
  InputManager input;
};

TEST_F(MainWindowTest, KeysAndMouseGoToTheInputManagerWithTheirModifiers) {
  platform::WindowMessage m;
  m.kind = platform::MessageKind::KeyDown;
  m.scanCode = 30;
  m.shift = true;
  m.alt = true;
  MainWindowProc(m);
  // Starts from a fresh message, or shift and alt would carry over and the click's modifiers would
  // not equal MOD_CTRL alone.
  m = platform::WindowMessage{};
  m.kind = platform::MessageKind::RightDoubleClick;
  m.x = 3;
  m.y = 4;
  m.ctrl = true;
  MainWindowProc(m);

  InputEvent key = input.GetEvent();
  EXPECT_EQ(key.type, EVENT_KEY_DOWN);
  EXPECT_EQ(key.subtype, 30);
  EXPECT_EQ(key.modifiers, MOD_SHIFT | MOD_ALT);
  InputEvent click = input.GetEvent();
  EXPECT_EQ(click.type, EVENT_RIGHT_PRESS);
  EXPECT_EQ(click.x, 3);
  EXPECT_EQ(click.modifiers, MOD_CTRL);
}

TEST_F(MainWindowTest, ClosingTheWindowOutsideAGameEndsTheProgram) {
  // The exit path deletes the singletons: the fixture's input manager is not one.
  inputManager = nullptr;
  platform::WindowMessage close;
  close.kind = platform::MessageKind::Close;
  // The exit happens in a child process, so the test carries on to the next message.
  EXPECT_EXIT(MainWindowProc(close), ::testing::ExitedWithCode(0), "");
  platform::WindowMessage end;
  end.kind = platform::MessageKind::ScriptEnd;
  EXPECT_EXIT(MainWindowProc(end), ::testing::ExitedWithCode(0), "");
  // While the executive is being stopped the exit path already runs: a quit does nothing.
  executiveStopping = true;
  platform::WindowMessage quit;
  quit.kind = platform::MessageKind::Quit;
  // Called in the test's own process: an exit here would end the whole run.
  MainWindowProc(quit);
  executiveStopping = false;
}

TEST_F(MainWindowTest, ActivationChangesTrackTheApplicationState) {
  platform::WindowMessage m;
  m.kind = platform::MessageKind::ActivateApp;
  m.active = false;
  MainWindowProc(m);
  EXPECT_FALSE(appActive);
  EXPECT_TRUE(appDeactivated);
  m.active = true;
  MainWindowProc(m);
  EXPECT_TRUE(appActive);
  EXPECT_FALSE(appDeactivated);
}

TEST_F(MainWindowTest, WaitsRunUntilTheClockReachesTheTime) {
  struct Case {
    uint32_t start;
    uint32_t until;
    int expected;
  };
  const Case cases[] = {
      {100, 150, 0},                // waits 50 ms
      {100, 60, 40},                // already passed: returns at once by how much
      {0xFFFFFFF0u, 0x10u, 0},      // across the clock's wrap
  };
  for (const Case& c : cases) {
    // The test never advances this clock, so it must move during the wait. In the wrap case, 0x10
    // - 0xFFFFFFF0 is 32 ms in unsigned arithmetic.
    platform::ManualClock at(c.start);
    platform::SetClockSource(&at);
    EXPECT_EQ(WaitUntil(c.until), c.expected);
    EXPECT_EQ(static_cast<int32_t>(at.Now() - c.until), c.expected);
    EXPECT_FALSE(idleTickRunning);
  }
  platform::ManualClock at(5000);
  platform::SetClockSource(&at);
  EXPECT_EQ(WaitFor(250), 0);
  EXPECT_EQ(at.Now(), 5250u);
}

TEST_F(MainWindowTest, MenuItemsChangeOnlyWhenABarIsCurrentAndTheRequestDiffers) {
  TearDownMenus();
  EnableMenuItems(false);
  EXPECT_FALSE(menusDisabled);  // no bar
  SetMainMenuBar(MENU_BAR_BATTLE);
  EXPECT_EQ(currentMenuBar, MENU_BAR_BATTLE);
  EnableMenuItems(false);
  // The repeated request must leave the items disabled.
  EnableMenuItems(false);
  EXPECT_TRUE(menusDisabled);
  EnableMenuItems(true);
  EXPECT_FALSE(menusDisabled);
  // Clears the current bar but not the remembered one, which the next call brings back.
  TearDownMenus();
  SetMainMenuBar(MENU_BAR_NONE);  // takes the remembered bar
  EXPECT_EQ(currentMenuBar, MENU_BAR_BATTLE);
  TearDownMenus();
}

}  // namespace

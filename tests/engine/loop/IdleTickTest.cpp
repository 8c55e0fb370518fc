// The idle tick's tasks: one to a slot, run in slot order when their deadline is due, with the
// period asked each time; the exit path's steps: run in order, the fatal message shown once.
#include "engine/loop/IdleTick.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "PumpRests.h"
#include "engine/loop/ExitPath.h"
#include "platform/Clock.h"

namespace {

class IdleTaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetClockSource(&clock);
    ClearSharedDeadlines();
  }
  void TearDown() override {
    ClearIdleTasks();
    platform::SetClockSource(nullptr);
  }
  platform::ManualClock clock{1000};
  std::string ran;
};

TEST_F(IdleTaskTest, TasksRunInSlotOrderWhenDueAndALaterOneReplacesItsSlot) {
  uint32_t period = 50;
  AddIdleTask(3, 10, [this] { ran += "c"; });
  AddIdleTask(1, [&period] { return period; }, [this] { ran += "a"; });
  AddIdleTask(3, 20, [this] { ran += "C"; });  // replaces "c"
  AddIdleTask(SHARED_DEADLINE_COUNT, 1, [this] { ran += "!"; });  // out of range: ignored
  AddIdleTask(-1, 1, [this] { ran += "!"; });
  IdleTick();
  EXPECT_EQ(ran, "aC");
  EXPECT_EQ(sharedDeadlines[1], 1050u);
  EXPECT_EQ(sharedDeadlines[3], 1020u);

  period = 70;  // asked again when the task is next due
  clock.Advance(20);
  IdleTick();
  EXPECT_EQ(ran, "aCC");
  clock.Advance(30);  // both due: slot 1 first
  IdleTick();
  EXPECT_EQ(ran, "aCCaC");
  EXPECT_EQ(sharedDeadlines[1], 1120u);
}

// The pump's rest ends by the next task's deadline, unless that task has nothing to do for now;
// such a task still runs on its deadline when the loop passes.
TEST_F(IdleTaskTest, TheRestEndsByTheNextDeadlineOfATaskThatWakes) {
  bool networkGame = false;
  AddIdleTask(2, 60, [this] { ran += "n"; }, [&networkGame] { return networkGame; });
  AddIdleTask(1, 200, [this] { ran += "p"; });
  ForgetPumpWakeUps(&clock);
  IdleTick();  // both run at once: deadlines 1060 and 1200
  platform::AllowLongRest();
  EXPECT_EQ(platform::NextRestMs(), platform::LONG_IDLE_WAIT_MS);  // the 200 ms task is further off

  networkGame = true;
  ForgetPumpWakeUps(&clock);
  clock.Advance(20);
  IdleTick();
  platform::AllowLongRest();
  EXPECT_EQ(platform::NextRestMs(), 40u);

  networkGame = false;
  clock.Advance(40);
  IdleTick();
  EXPECT_EQ(ran, "pnn");
  ForgetPumpWakeUps(&clock);
}

TEST(ExitPath, StepsRunInOrderAndTheMessageShowsOnce) {
  EXPECT_EXIT(
      {
        ClearExitSteps();
        AddExitStep([] { std::fprintf(stderr, "first\n"); });
        AddExitStep(ShowExitMessage);
        AddExitStep([] { std::fprintf(stderr, "last\n"); });
        ShutdownAndExit("Broken.");
      },
      ::testing::ExitedWithCode(1), "^first\nUnexpected Program Termination: Broken.\nlast\n$");
  // With no step that shows it, the message still shows, last.
  EXPECT_EXIT(
      {
        ClearExitSteps();
        AddExitStep([] { std::fprintf(stderr, "only\n"); });
        ShutdownAndExit("Broken.");
      },
      ::testing::ExitedWithCode(1), "^only\nUnexpected Program Termination: Broken.\n$");
  // A start that failed before the exit path ends with its status, with or without a message.
  EXPECT_EXIT(
      {
        ClearExitSteps();
        exitStatus = 1;
        ShutdownAndExit(nullptr);
      },
      ::testing::ExitedWithCode(1), "");
}

}  // namespace

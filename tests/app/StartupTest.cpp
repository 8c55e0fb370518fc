/*
 * Checks the program's start and end: the singletons' creation and deletion order, the exit paths
 * and their codes, the test for an active game screen and the refusal of bad command lines. The
 * singletons are global pointers shared by the tests, so a test that sets them in this process has
 * to leave them null for the next. Paths that end the process run in a death test's child, which
 * leaves this process's pointers untouched.
 */
#include "app/Startup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "adventure/actions/PathFinder.h"
#include "adventure/screen/AdvManager.h"
#include "ai/AdventureAI.h"
#include "app/Seams.h"
#include "combat/CombatManager.h"
#include "engine/loop/Executive.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/InputManager.h"
#include "engine/loop/MouseManager.h"
#include "engine/media/SoundManager.h"
#include "frontend/HighScoreManager.h"
#include "town/TownManager.h"
#include "world/Game.h"
#include "world/WorldHooks.h"

namespace {

// Both directions of the expected trace come from this one list, so a change in the creation order
// is made here once.
const char* const kCreationOrder[] = {"executive",  "inputManager", "mouseManager",  "heroWindowManager",
                                      "soundManager", "highScoreManager", "game",     "advManager",
                                      "combatManager", "townManager", "pathFinder",   "adventureAI"};

std::string TraceOf(const char* what, bool reverse) {
  std::string out;
  // Repeats the length of kCreationOrder and must change with it: a smaller number drops names
  // from the trace, a larger one reads past the array.
  const int n = 12;
  for (int i = 0; i < n; ++i) out += std::string("tarnholt: ") + what + " " + kCreationOrder[reverse ? n - 1 - i : i] + "\n";
  return out;
}

// A mix of null and set pointers gives false for either argument, so AllSingletons(false) is
// stricter than !AllSingletons(true).
bool AllSingletons(bool exist) {
  const void* pointers[] = {executive,  inputManager, mouseManager,  heroWindowManager, soundManager, highScoreManager,
                            game,       advManager,   combatManager, townManager,       pathFinder,   adventureAI};
  for (const void* p : pointers)
    if ((p != nullptr) != exist) return false;
  return true;
}

class StartupTest : public ::testing::Test {
 protected:
  // The order is only visible in the trace on stderr, which the tests compare with TraceOf.
  void SetUp() override { setenv("TARNHOLT_TRACE", "1", 1); }
  void TearDown() override { unsetenv("TARNHOLT_TRACE"); }
};

TEST_F(StartupTest, SingletonsAreCreatedInOrderAndDeletedInReverse) {
  testing::internal::CaptureStderr();
  CreateManagers();
  EXPECT_TRUE(AllSingletons(true));
  DeleteManagers();
  EXPECT_TRUE(AllSingletons(false));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), TraceOf("created", false) + TraceOf("deleted", true));

  // Only what exists is deleted (an exit during start-up).
  inputManager = new InputManager();
  // The pointers are null again after the first DeleteManagers, so inputManager alone is left to
  // be traced.
  testing::internal::CaptureStderr();
  DeleteManagers();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "tarnholt: deleted inputManager\n");
}

TEST_F(StartupTest, TheRouteSearchServesTheAdventureScreensRoutes) {
  testing::internal::CaptureStderr();
  CreateManagers();
  InstallAdventureActionsSeams();
  EXPECT_EQ(advManager->routeProvider, static_cast<RouteProvider*>(pathFinder));
  DeleteManagers();
  // A global too: reset so that no hook set here reaches a later test.
  worldHooks = WorldHooks{};
  testing::internal::GetCapturedStderr();
}

// The expected text is matched anywhere in the child's stderr, so the "created" lines before the
// deletions do no harm.
TEST_F(StartupTest, ExitPathDeletesInReverseAndEndsWithCodeZero) {
  EXPECT_EXIT(
      {
        CreateManagers();
        ShutdownAndExit(nullptr);
      },
      ::testing::ExitedWithCode(0), TraceOf("deleted", true));
}

TEST_F(StartupTest, FatalMessagesShowTheirBoxAndEndWithANonZeroCode) {
  EXPECT_EXIT(
      {
        CreateManagers();
        ShutdownAndExit("Initialization failed!");
      },
      ::testing::ExitedWithCode(1), "Unexpected Program Termination: Initialization failed!");
  // The general texts are not loaded: the banner still says what happened.
  EXPECT_EXIT(FatalOutOfMemory(), ::testing::ExitedWithCode(1), "Out of memory.\n\nTarnholt encountered an error");
}

TEST_F(StartupTest, ExitPathCalledWhileItRunsReturnsAtOnce) {
  // Stands for an exit already under way. Both calls must return, since going through with either
  // would end the test program itself.
  exitInProgress = true;
  ShutdownAndExit("again");
  FatalOutOfMemory();
  EXPECT_FALSE(outOfMemoryReported);
  exitInProgress = false;
}

TEST_F(StartupTest, GameScreenIsActiveWhileOneOfItsManagersIsOpen) {
  AdvManager adv;
  CombatManager combat;
  TownManager town;
  EXPECT_FALSE(IsGameScreenActive());  // none exists
  advManager = &adv;
  combatManager = &combat;
  townManager = &town;
  EXPECT_FALSE(IsGameScreenActive());
  // Each manager is closed again before the next one opens, so each has to make the screen active
  // by itself; a suspended one does not count.
  for (Manager* m : std::initializer_list<Manager*>{&adv, &combat, &town}) {
    m->state = MANAGER_OPEN;
    EXPECT_TRUE(IsGameScreenActive());
    m->state = MANAGER_SUSPENDED;
    EXPECT_FALSE(IsGameScreenActive());
    m->state = MANAGER_CLOSED;
  }
  // The managers live on this test's stack, so the globals must let go of them before they are
  // destroyed.
  advManager = nullptr;
  combatManager = nullptr;
  townManager = nullptr;
}

TEST_F(StartupTest, BadCommandLineEndsWithCodeTwo) {
  const std::vector<std::vector<std::string>> lines = {
      {"tarnholt", "--bogus"},
      {"tarnholt", "--script"},
      {"tarnholt", "--game-dir", "/nonexistent/tarnholt"},
      {"tarnholt", "--script", "/nonexistent/script.txt"},
  };
  for (const auto& line : lines) {
    std::vector<char*> argv;
    for (const std::string& a : line) argv.push_back(const_cast<char*>(a.c_str()));
    testing::internal::CaptureStderr();
    // RunProgram hands back the code instead of ending the process, so all four lines run here
    // without a death test.
    EXPECT_EQ(RunProgram(static_cast<int>(argv.size()), argv.data()), 2) << line.back();
    testing::internal::GetCapturedStderr();
  }
  EXPECT_FALSE(programInitialized);
}

}  // namespace

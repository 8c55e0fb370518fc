// Runs the real game executable headless, as a tester would: SDL's dummy drivers, a settings
// folder and a lock folder of its own, the trace of start-up and shutdown on standard error.
#include "GameRun.h"

#include <chrono>
#include <thread>

namespace {

using e2e::GameRun;
using e2e::WriteScript;

const char* const kShutdownTrace =
    "tarnholt: deleted adventureAI\n"
    "tarnholt: deleted pathFinder\n"
    "tarnholt: deleted townManager\n"
    "tarnholt: deleted combatManager\n"
    "tarnholt: deleted advManager\n"
    "tarnholt: deleted game\n"
    "tarnholt: deleted highScoreManager\n"
    "tarnholt: deleted soundManager\n"
    "tarnholt: deleted heroWindowManager\n"
    "tarnholt: deleted mouseManager\n"
    "tarnholt: deleted inputManager\n"
    "tarnholt: deleted executive\n";

TEST(GameRunTest, ScriptRunsToItsEndAndTheGameLeavesThroughItsExitPath) {
  // Running out of script and closing the window end the game the same way.
  for (const char* ending : {"", "quit\n"}) {
    TempDir dir;
    GameRun game(dir);
    std::string shot = dir.path() + "/screen.bmp";
    std::string script = WriteScript(dir, "# a short run\nwait 500\nmove 400 300\nclick 400 300\nkey F1\ntext Hi!\n"
                                          "wait 250\nshot " + shot + "\n" + ending);
    EXPECT_EQ(game.Run({"--script", script}), 0) << game.Stderr();
    std::string err = game.Stderr();
    EXPECT_NE(err.find("tarnholt: started main loop\n"), std::string::npos) << err;
    EXPECT_NE(err.find(kShutdownTrace), std::string::npos) << err;
    EXPECT_NE(err.find("Tarnholt manual"), std::string::npos);  // F1 worked
    std::ifstream bmp(shot, std::ios::binary | std::ios::ate);
    EXPECT_EQ(static_cast<long>(bmp.tellg()), 54L + 800 * 600 * 3);
  }
}

TEST(GameRunTest, ScriptWithAnUnknownLineEndsWithCodeTwo) {
  TempDir dir;
  GameRun game(dir);
  std::string script = WriteScript(dir, "wait 100\n\nclick 1 2\ndance\n");
  EXPECT_EQ(game.Run({"--script", script}), 2);
  std::string err = game.Stderr();
  EXPECT_NE(err.find("line 4: unknown command \"dance\""), std::string::npos) << err;
  EXPECT_EQ(err.find("started main loop"), std::string::npos) << err;  // nothing ran
}

TEST(GameRunTest, WithoutTheArchivesTheGameStopsWithTheDiskProblemMessage) {
  TempDir dir;
  GameRun game(dir, "game", false);
  EXPECT_EQ(game.Run({}), 0);
  std::string err = game.Stderr();
  EXPECT_NE(err.find("Unable to initialize resources - possible disk problem."), std::string::npos) << err;
  EXPECT_NE(err.find(kShutdownTrace), std::string::npos) << err;
  EXPECT_EQ(err.find("started main loop"), std::string::npos) << err;
}

TEST(GameRunTest, SecondCopyReportsTheRunningOneAndLeavesItAlone) {
  TempDir dir;
  GameRun first(dir);
  pid_t pid = first.Start({});
  // Until the first copy runs its loop (a bound, not a speed check).
  for (int i = 0; i < 6000 && first.Stderr().find("started main loop") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_NE(first.Stderr().find("started main loop"), std::string::npos) << first.Stderr();

  GameRun second(dir, "second");
  EXPECT_EQ(second.Run({}), 0);
  std::string err = second.Stderr();
  EXPECT_NE(err.find("Startup error: Tarnholt is already running."), std::string::npos) << err;
  EXPECT_EQ(err.find("created executive"), std::string::npos) << err;

  // The first copy still runs, and ends normally when the system asks it to.
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0);
  kill(pid, SIGTERM);
  EXPECT_EQ(GameRun::Wait(pid), 0);
  EXPECT_NE(first.Stderr().find(kShutdownTrace), std::string::npos) << first.Stderr();
}

}  // namespace

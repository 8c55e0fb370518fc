// The demo map started from the main menu with its computer players: seven turns are ended and
// the eighth day is shot. Each end of turn hands the computer players their turns, which they
// play (plan, town phase) and end by themselves; no warning about a stock below 0 is logged.
#include "GameRun.h"

#include <string>

namespace {

using e2e::GameRun;
using e2e::WriteScript;

TEST(ComputerTurnsRunTest, SevenEndedTurnsReachTheEighthDayWithTheComputersPlaying) {
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  const std::string p = dir.path() + "/";
  std::string script = std::string(e2e::NEW_DEMO_GAME) + "move 400 300\nwait 300\nshot " + p + "day1.bmp\n";
  // A box that waits for the player (a week's announcement, a map event) takes the next keys.
  for (int turn = 1; turn <= 7; ++turn) script += "key e\nwait 300\nkey Return\nwait 2000\nawait turn 60000\n";
  script += "key Return\nwait 500\nawait turn 60000\nwait 500\nshot " + p + "day8.bmp\n";
  ASSERT_EQ(game.Run({"--script", WriteScript(dir, script)}), 0) << game.Stderr();
  const std::string err = game.Stderr();
  EXPECT_EQ(err.find("AI player has"), std::string::npos) << err;
  EXPECT_EQ(err.find("ResourceManager"), std::string::npos) << err;

  e2e::Shot day1(p + "day1.bmp"), day8(p + "day8.bmp");
  ASSERT_TRUE(day1.Valid() && day8.Valid());
  EXPECT_GT(day8.Differences(day1, 600, 580, 200, 20), 0) << "a later date on the resource bar";
}

}  // namespace

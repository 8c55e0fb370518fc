// The adventure options' replay as a player meets it: a saved game whose action log holds what
// another player did (an area explored, and the notice that a player is out) is loaded from
// the main menu; the options' replay button is offered and replays the log, showing the notice
// while it runs, and the map is as it was afterwards.
#include <memory>

#include "DemoGame.h"
#include "GameRun.h"
#include "MapTestFolder.h"
#include "platform/Paths.h"
#include "world/ActionLog.h"
#include "world/Game.h"
#include "world/MapPoint.h"

namespace {

using namespace e2e;

// A new game on the demo map whose log holds two entries of player 1, saved as `name`.
void WriteWatchedGame(const TempDir& dir, const std::string& name) {
  MapTestFolder::Get();
  auto demo = std::make_unique<Game>();
  std::string error;
  ASSERT_TRUE(StartDemoGame(*demo, 7, &error)) << error;
  auto fog = std::make_unique<FogRevealAction>();
  fog->player = 1;
  const uint16_t word = demo->map.Visibility(30, 30, 0);
  fog->cells.push_back({mappoint::Pack(30, 30, 0), word, static_cast<uint16_t>(word | 2)});
  demo->actionLog.Append(std::move(fog));
  auto notice = std::make_unique<PlayerNoticeAction>();
  notice->player = 1;
  notice->noticed = 2;
  demo->actionLog.Append(std::move(notice));
  platform::SetGameDirectory(dir.path());
  ASSERT_TRUE(demo->SaveGame(name, false, true, true, false)) << name;
  MapTestFolder::Get();
  game = nullptr;
}

TEST(ReplayRun, TheOptionsReplayTheOtherPlayersActionsOfALoadedGame) {
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  WriteWatchedGame(dir, "Watch.GM1");
  const std::string shot = dir.path() + "/";
  // Load from the main menu; A opens the adventure options, R replays. The notice of the
  // replay's second entry stays five seconds.
  std::string script = WriteScript(dir, "wait 10\nkey Escape\nwait 300\nkey l\nwait 1500\npick Watch.GM1\nwait 300\nkey Return\nwait 3000\n"
                                        "move 700 500\nwait 300\nshot " + shot + "before.bmp\n"
                                        "key a\nwait 800\nkey r\nwait 1500\nshot " + shot + "notice.bmp\n"
                                        "wait 6000\nmove 700 500\nwait 300\nshot " + shot + "after.bmp\n");
  ASSERT_EQ(game.Run({"--script", script}), 0) << game.Stderr();
  const std::string err = game.Stderr();
  EXPECT_EQ(err.find("ResourceManager"), std::string::npos) << err;
  EXPECT_NE(err.find("tarnholt: loaded Watch.GM1\n"), std::string::npos) << err;
  EXPECT_NE(err.find("tarnholt: replay of 2 logged actions, 2 of other players\n"), std::string::npos) << err;
  const Shot before(shot + "before.bmp"), notice(shot + "notice.bmp"), after(shot + "after.bmp");
  for (const Shot* s : {&before, &notice, &after}) ASSERT_TRUE(s->Valid());
  // The notice box stands over the middle of the map while the replay runs; afterwards the
  // map shows what it showed before.
  const int during = notice.Differences(before, 200, 200, 200, 150);
  const int afterwards = after.Differences(before, 200, 200, 200, 150);
  EXPECT_GT(during, 10000);
  EXPECT_LT(afterwards, during / 4);
}

}  // namespace

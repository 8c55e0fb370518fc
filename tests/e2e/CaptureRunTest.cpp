// Captures as a player makes them in the real game: a saved game of the battles test map,
// loaded from the main menu's load window; the hero steps onto a free mine (its message box
// shows) and into the gate of a town without defenders, and both take the player's flag.
// (The monster's battle from the map joins this run once battles with a human side are
// fought on the battle screen.)
#include <memory>

#include "DemoGame.h"
#include "GameRun.h"
#include "MapTestFolder.h"
#include "platform/Paths.h"
#include "world/Game.h"

namespace {

using e2e::GameRun;
using e2e::Shot;
using e2e::SkipFirstRun;
using e2e::WriteScript;

// The battles map started as a new game, saved in the run's GAMES as `name`.
void WriteBattlesGame(const TempDir& dir, const std::string& name) {
  MapTestFolder::Get();
  auto g = std::make_unique<Game>();
  std::string error;
  ASSERT_TRUE(StartMapGame(*g, "t-battles.y7m", 11, &error)) << error;
  platform::SetGameDirectory(dir.path());
  ASSERT_TRUE(g->SaveGame(name, false, true, true, false));
  MapTestFolder::Get();
  game = nullptr;
}

// The screen rectangle of map cells (x, y) to (x + w - 1, y + h - 1) while the view centres on
// the hero at (hx, hy): the hero's cell is view column 9, row 8.
struct Area {
  int x, y, w, h;
};
Area Cells(int x, int y, int w, int h, int hx, int hy) {
  return {32 * (x - hx + 9), 8 + 32 * (y - hy + 8), 32 * w, 32 * h};
}

constexpr const char* STEP = "wait 1500\n";

TEST(CaptureRun, TheHeroFlagsAFreeMineAndTakesATownWithoutDefenders) {
  TempDir dir;
  GameRun game(dir);
  SkipFirstRun(dir);
  WriteBattlesGame(dir, "battles.GM1");
  const std::string d = dir.path() + "/";
  // The hero stands at (12, 13); the mine's gate is (10, 13), the town's (17, 12) with a tree
  // at (18, 13) ending the row below it.
  std::string script = "wait 10\nkey Escape\nwait 300\nkey l\nwait 1500\nkey Return\nwait 3000\n";
  script += std::string("key Left\n") + STEP + "shot " + d + "mine-before.bmp\n";
  script += std::string("key Left\n") + STEP + "shot " + d + "mine-box.bmp\nkey Return\nwait 1000\n";
  script += std::string("key Right\n") + STEP + "shot " + d + "mine-after.bmp\n";
  for (int i = 0; i < 7; ++i) script += std::string("key Right\n") + STEP;
  script += "shot " + d + "town-before.bmp\n";
  script += std::string("key Up\n") + "wait 3000\nshot " + d + "town-in.bmp\n";
  ASSERT_EQ(game.Run({"--script", WriteScript(dir, script)}), 0) << game.Stderr();
  EXPECT_EQ(game.Stderr().find("ResourceManager"), std::string::npos) << game.Stderr();

  const Shot mineBefore(d + "mine-before.bmp"), mineBox(d + "mine-box.bmp"), mineAfter(d + "mine-after.bmp"),
      townBefore(d + "town-before.bmp"), townIn(d + "town-in.bmp");
  for (const Shot* s : {&mineBefore, &mineBox, &mineAfter, &townBefore, &townIn}) ASSERT_TRUE(s->Valid());
  // The mine's box stands over the map; back beside the mine, only its flag has changed.
  EXPECT_GT(mineBox.Differences(mineBefore, 250, 200, 300, 150), 1000);
  const Area mine = Cells(9, 12, 2, 2, 11, 13);
  EXPECT_GT(mineAfter.Differences(mineBefore, mine.x, mine.y, mine.w, mine.h), 10);
  const Area beside = Cells(13, 14, 3, 2, 11, 13);
  EXPECT_EQ(mineAfter.Differences(mineBefore, beside.x, beside.y, beside.w, beside.h), 0);
  // The town: the hero stepped from below its gate into it (the view one row higher); the
  // flag on its hall, west of where the hero stands, changed colour.
  const Area before = Cells(15, 11, 2, 1, 17, 13), in = Cells(15, 11, 2, 1, 17, 12);
  int changed = 0;
  for (int j = 0; j < before.h; ++j)
    for (int i = 0; i < before.w; ++i)
      changed += townBefore.At(before.x + i, before.y + j) != townIn.At(in.x + i, in.y + j);
  EXPECT_GT(changed, 10);
}

}  // namespace

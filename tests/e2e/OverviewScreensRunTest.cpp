// The world view and the puzzle map as a player meets them: a new game on the demo map from
// the main menu; V opens the world view (its legend panel beside the reduced map), the first
// and the last zoom buttons change the picture, its puzzle button opens the puzzle map and
// Esc comes back; Esc closes the world view, P opens the puzzle on its own and Esc closes it.
#include "GameRun.h"

namespace {

using e2e::GameRun;
using e2e::Shot;
using e2e::WriteScript;
using namespace e2e::areas;

TEST(OverviewScreensRun, WorldViewZoomsAndPuzzleOpenAndClose) {
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  const std::string shot = dir.path() + "/";
  std::string script = std::string(e2e::NEW_DEMO_GAME) + "move 700 500\nwait 200\nshot " + shot + "start.bmp\n";
  script += "key v\nwait 1000\nshot " + shot + "view11.bmp\n";
  script += "click 630 234\nwait 600\nshot " + shot + "view7.bmp\n";
  script += "click 760 234\nwait 600\nshot " + shot + "view16.bmp\n";
  script += "click 640 554\nwait 4000\nshot " + shot + "puzzle-from-view.bmp\nkey Escape\nwait 1500\n";
  script += "shot " + shot + "view-again.bmp\nkey Escape\nwait 800\nshot " + shot + "closed.bmp\n";
  script += "key p\nwait 4000\nshot " + shot + "puzzle.bmp\nkey Escape\nwait 1000\nshot " + shot + "after.bmp\n";
  ASSERT_EQ(game.Run({"--script", WriteScript(dir, script)}), 0) << game.Stderr();
  EXPECT_EQ(game.Stderr().find("ResourceManager"), std::string::npos) << game.Stderr();

  const Shot start(shot + "start.bmp"), view11(shot + "view11.bmp"), view7(shot + "view7.bmp"),
      view16(shot + "view16.bmp"), fromView(shot + "puzzle-from-view.bmp"), again(shot + "view-again.bmp"),
      closed(shot + "closed.bmp"), puzzle(shot + "puzzle.bmp"), after(shot + "after.bmp");
  for (const Shot* s : {&start, &view11, &view7, &view16, &fromView, &again, &closed, &puzzle, &after})
    ASSERT_TRUE(s->Valid());
  // The world view covers the map view and the status panel's place with its legend.
  EXPECT_GT(view11.Differences(start, LEGEND_X, LEGEND_Y, LEGEND_W, LEGEND_H), LEGEND_W * LEGEND_H / 2);
  EXPECT_GT(view11.Differences(start, MAP_X, MAP_Y, MAP_W, MAP_H), MAP_W * MAP_H / 4);
  // Each zoom draws another picture.
  EXPECT_GT(view7.Differences(view11, MAP_X, MAP_Y, MAP_W, MAP_H), 1000);
  EXPECT_GT(view16.Differences(view7, MAP_X, MAP_Y, MAP_W, MAP_H), 1000);
  // The puzzle covers the map area with its pieces, and the world view comes back after it.
  EXPECT_GT(fromView.Differences(view16, MAP_X, MAP_Y, MAP_W, MAP_H), MAP_W * MAP_H / 2);
  EXPECT_LT(again.Differences(view16, LEGEND_X, LEGEND_Y, LEGEND_W, LEGEND_H), LEGEND_W * LEGEND_H / 20);
  // Closing shows the adventure screen again, as it was (but for the map's animations).
  EXPECT_LT(closed.Differences(start, MAP_X, MAP_Y, MAP_W, MAP_H), MAP_W * MAP_H / 50);
  EXPECT_GT(puzzle.Differences(start, MAP_X, MAP_Y, MAP_W, MAP_H), MAP_W * MAP_H / 2);
  EXPECT_LT(after.Differences(start, MAP_X, MAP_Y, MAP_W, MAP_H), MAP_W * MAP_H / 50);
}

}  // namespace

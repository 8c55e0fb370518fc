// A hero's walk as a player meets it in the real game: a new game on the demo map from the main
// menu; a press on a reachable cell shows the route, a second press walks it, and the view
// follows the hero into the shroud; a target beyond today's movement is walked as far as the
// movement goes and the rest of the route stays in the later turns' arrows.
#include "GameRun.h"

namespace {

using e2e::GameRun;
using e2e::Shot;
using e2e::WriteScript;

// The fill of the route arrows ("adag.def") as the 16-bit screen shows them: this turn's
// steps, and the steps of later turns.
constexpr uint32_t THIS_TURN_ARROW = 0x63FF31;
constexpr uint32_t LATER_TURN_ARROW = 0xFF3031;
constexpr uint32_t SHROUD = 0x000000;

// Pixels of a colour in the map view (x 8-599, y 8-551), or in one map cell of it.
int CountInView(const Shot& shot, uint32_t colour, int left = 8, int top = 8, int width = 592, int height = 544) {
  int n = 0;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) n += shot.At(x, y) == colour;
  return n;
}

// Pixels that differ between a block of one shot and the block (dx, dy) away in another.
int MovedDifferences(const Shot& before, const Shot& after, int x, int y, int w, int h, int dx, int dy) {
  int n = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) n += before.At(i, j) != after.At(i + dx, j + dy);
  return n;
}

TEST(WalkRun, APressShowsTheRouteASecondWalksItAndMovementEndsTheDaysWalk) {
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  const std::string shot = dir.path() + "/";
  // The demo hero stands at the view centre (cell 10, 8). The road cell (2, 12) shows at view
  // column 1, row 12; after the walk to it, the cell (10, 6) shows at view column 17, row 2
  // and lies beyond what is left of the day's movement.
  std::string script = WriteScript(dir, "wait 10\nkey Escape\nwait 300\nkey n\nwait 3000\n"
                                        "move 700 500\nwait 200\nshot " + shot + "start.bmp\n"
                                        "click 48 408\nwait 500\nshot " + shot + "route.bmp\n"
                                        "click 48 408\nwait 6000\nshot " + shot + "walked.bmp\n"
                                        "click 560 72\nwait 500\nshot " + shot + "far.bmp\n"
                                        "click 560 72\nwait 8000\nshot " + shot + "stopped.bmp\n");
  ASSERT_EQ(game.Run({"--script", script}), 0) << game.Stderr();
  EXPECT_EQ(game.Stderr().find("ResourceManager"), std::string::npos) << game.Stderr();
  const Shot start(shot + "start.bmp"), route(shot + "route.bmp"), walked(shot + "walked.bmp"),
      far(shot + "far.bmp"), stopped(shot + "stopped.bmp");
  for (const Shot* s : {&start, &route, &walked, &far, &stopped}) ASSERT_TRUE(s->Valid());

  // The first press: this turn's arrows, the hero still where it stood.
  EXPECT_EQ(CountInView(start, THIS_TURN_ARROW), 0);
  EXPECT_GT(CountInView(route, THIS_TURN_ARROW), 200);
  EXPECT_LT(MovedDifferences(start, route, 240, 340, 60, 40, 0, 0), 60);

  // The second: the hero walked 8 columns west and 4 rows south, the view with it (the
  // mountain south-east of the start is now up and right), the arrows are gone and the
  // shroud around the new place has lifted.
  EXPECT_LT(MovedDifferences(start, walked, 240, 340, 60, 40, 8 * 32, -4 * 32), 60);
  EXPECT_EQ(CountInView(walked, THIS_TURN_ARROW), 0);
  EXPECT_LT(CountInView(walked, SHROUD), CountInView(start, SHROUD) * 3 / 4);

  // A target beyond today's movement: its cross is a later turn's; the walk stops where the
  // movement ends, with only later turns' arrows left ahead.
  EXPECT_GT(CountInView(far, THIS_TURN_ARROW), 0);
  EXPECT_GT(CountInView(far, LATER_TURN_ARROW, 544, 72, 32, 32), 20);
  EXPECT_EQ(CountInView(far, THIS_TURN_ARROW, 544, 72, 32, 32), 0);
  EXPECT_GT(stopped.Differences(far, 8, 8, 592, 544), 10000);  // the view followed the hero
  EXPECT_EQ(CountInView(stopped, THIS_TURN_ARROW), 0);
  EXPECT_GT(CountInView(stopped, LATER_TURN_ARROW), CountInView(walked, LATER_TURN_ARROW) + 100);
}

}  // namespace

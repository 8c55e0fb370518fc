// A hero's walk as a player meets it in the real game: a new game on the demo map from the main
// menu; a press on a reachable cell shows the route, a second press walks it, and the view
// follows the hero into the shroud; a target beyond today's movement is walked as far as the
// movement goes and the rest of the route stays in the later turns' arrows. The cursor keys
// step the hero, T selects the town, and sleep, next hero and end turn answer their buttons and
// their keys.
#include <map>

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
  return shot.Count(colour, left, top, width, height);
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
  std::string script = WriteScript(dir, std::string(e2e::NEW_DEMO_GAME) +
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

TEST(WalkRun, CursorKeysStepTheHeroAndTheTurnControlsAnswerButtonsAndKeys) {
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  const std::string d = dir.path() + "/";
  // The first hero (Dame Aldith, hero row 0) stands at the view centre; the second waits in the
  // town (hero row 1). The sleep button is at 711, 228 (Z sleeps, W wakes), next hero at
  // 679, 324 (H), end turn at 679, 356 (E); each end of turn asks while a hero can move.
  const char* const HERO_ROW_0 = "click 640 228\nwait 500\n";
  const char* const SLEEP_BUTTON = "click 727 244\nwait 500\nmove 700 500\nwait 200\n";
  std::string script = std::string(e2e::NEW_DEMO_GAME) + "move 700 500\nwait 200\nshot " + d + "start.bmp\n" +
                       "key Right\nwait 1000\nshot " + d + "right.bmp\nkey Down\nwait 1000\nshot " + d + "down.bmp\n" +
                       "key t\nwait 500\nshot " + d + "town.bmp\n" + HERO_ROW_0 + SLEEP_BUTTON + "shot " + d +
                       "slept.bmp\nkey z\nwait 500\nshot " + d + "allasleep.bmp\nkey w\nwait 500\nshot " + d +
                       "woken.bmp\n" + HERO_ROW_0 + SLEEP_BUTTON + "shot " + d + "awake.bmp\nkey h\nwait 500\nshot " +
                       d + "nextbykey.bmp\nclick 711 340\nwait 500\nmove 700 500\nwait 200\nshot " + d +
                       "nextbybutton.bmp\nclick 711 372\nwait 500\nkey Return\nwait 4000\nmove 700 500\nwait 300\n" +
                       "shot " + d + "day2.bmp\nkey e\nwait 500\nkey Return\nwait 4000\nkey Return\nwait 1000\n" +
                       "move 700 500\nwait 300\nshot " + d + "day3.bmp\n";
  ASSERT_EQ(game.Run({"--script", WriteScript(dir, script)}), 0) << game.Stderr();
  const std::string err = game.Stderr();
  EXPECT_EQ(err.find("ResourceManager"), std::string::npos) << err;
  // Both ends of turn asked first: the heroes could still move.
  EXPECT_EQ(e2e::Count(err, "tarnholt: message: A hero can still move."), 2u) << err;

  const char* const names[] = {"start", "right", "down", "town", "slept", "allasleep", "woken",
                               "awake", "nextbykey", "nextbybutton", "day2", "day3"};
  std::map<std::string, Shot> shots;
  for (const char* name : names) {
    shots.emplace(name, Shot(d + name + ".bmp"));
    ASSERT_TRUE(shots.at(name).Valid()) << name;
  }
  auto& s = shots;
  // Each cursor key is one step: the map under the hero moved one cell the other way.
  EXPECT_LT(MovedDifferences(s.at("start"), s.at("right"), 240, 340, 60, 40, -32, 0), 60);
  EXPECT_GT(s.at("right").Differences(s.at("start"), 240, 340, 60, 40), 600);
  EXPECT_LT(MovedDifferences(s.at("right"), s.at("down"), 240, 340, 60, 40, 0, -32), 60);
  // T: the town's panel and the view around the town.
  const int panel[4] = {614, 400, 176, 166};
  auto panelDiff = [&](const char* a, const char* b) {
    return s.at(a).Differences(s.at(b), panel[0], panel[1], panel[2], panel[3]);
  };
  EXPECT_GT(panelDiff("down", "town"), 3000);
  EXPECT_GT(s.at("town").Differences(s.at("down"), 8, 8, 592, 544), 50000);
  // The sleep button put the first hero to sleep and selected the second; Z put the second to
  // sleep too: the button offers waking and next hero is dimmed; W woke it again.
  EXPECT_GT(panelDiff("start", "slept"), 3000);
  EXPECT_GT(s.at("allasleep").Differences(s.at("slept"), 711, 228, 32, 32), 300);
  EXPECT_GT(s.at("allasleep").Differences(s.at("slept"), 679, 324, 64, 32), 50);
  EXPECT_EQ(s.at("woken").Differences(s.at("slept"), 711, 228, 32, 32), 0);
  EXPECT_EQ(s.at("woken").Differences(s.at("slept"), 679, 324, 64, 32), 0);
  // With both awake and the first selected, H selects the second, the button the first again.
  EXPECT_EQ(panelDiff("start", "awake"), 0);
  EXPECT_EQ(panelDiff("slept", "nextbykey"), 0);
  EXPECT_EQ(panelDiff("awake", "nextbybutton"), 0);
  EXPECT_GT(panelDiff("nextbykey", "nextbybutton"), 3000);
  // The end-turn button and E each passed a day: the date moved on.
  EXPECT_GT(s.at("day2").Differences(s.at("start"), 600, 580, 200, 20), 10);
  EXPECT_GT(s.at("day3").Differences(s.at("day2"), 600, 580, 200, 20), 10);
}

}  // namespace

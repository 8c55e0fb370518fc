// The battle screen's bars, popups and options as a player meets them: a new game on the demo
// map from the main menu; the hero rides at the monster east of Highmoor and the battle opens
// with the placement bar (the hero knows tactics). Once the placement ends, the control bar
// stands at the bottom; the pointer over the enemy shows its popup on the right, over the
// hero his popup on the left; O opens the combat options, where the grid is switched on, and
// the grid is then drawn on the battlefield and kept in the settings file.
#include <fstream>
#include <sstream>

#include "BattleRunKit.h"
#include "GameRun.h"

namespace {

using e2e::At;
using e2e::GameRun;
using e2e::Shot;
using e2e::WriteScript;

TEST(BattleScreenRun, BarsPopupsAndTheOptionsDialogOfABattleOnTheDemoMap) {
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  // The army information at its first level: the pointer over a stack shows its statistics.
  std::ofstream(dir.path() + "/config/tarnholt.ini", std::ios::app) << "Combat Army Info Level=1\n";
  const std::string d = dir.path() + "/";
  std::string script = e2e::NEW_DEMO_GAME;
  // The monster stands five cells east of the hero (the view centres on him): a press shows
  // the route, a second walks it and the battle begins.
  script += At("click", 470, 282) + "wait 500\n" + At("click", 470, 282) + "wait 8000\n";
  script += "shot " + d + "placement.bmp\n";
  // The tactics hint, then the end of the placement (Enter).
  script += "key Return\nwait 2000\nkey Return\nwait 2000\nkey Return\nwait 15000\n";
  script += At("move", 400, 300) + "wait 500\nshot " + d + "field.bmp\n";
  script += At("move", 690, 312) + "wait 500\nshot " + d + "stack.bmp\n";
  script += At("move", 35, 80) + "wait 500\nshot " + d + "hero.bmp\n";
  script += At("move", 400, 300) + "wait 500\nkey o\nwait 1000\nshot " + d + "options.bmp\n";
  // The grid's check box (control 235 at 24, 55 of the dialog at 159, 84), then Enter closes.
  script += At("click", 199, 151) + "wait 500\nshot " + d + "grid-on.bmp\nkey Return\nwait 1000\n";
  script += "shot " + d + "after.bmp\n";
  ASSERT_EQ(game.Run({"--script", WriteScript(dir, script)}), 0) << game.Stderr();
  EXPECT_EQ(game.Stderr().find("ResourceManager"), std::string::npos) << game.Stderr();

  const Shot placement(d + "placement.bmp"), field(d + "field.bmp"), stack(d + "stack.bmp"), hero(d + "hero.bmp"),
      options(d + "options.bmp"), gridOn(d + "grid-on.bmp"), after(d + "after.bmp");
  for (const Shot* s : {&placement, &field, &stack, &hero, &options, &gridOn, &after}) ASSERT_TRUE(s->Valid());
  // The placement bar's two wide buttons give way to the control bar's log line.
  EXPECT_GT(placement.Differences(field, 214, 560, 400, 36), 2000);
  // The enemy's popup on the right (78 x 288 at 721, 267); the hero's on the left (78 x 202 at
  // 1, 135), each gone when the pointer moves on.
  EXPECT_GT(stack.Differences(field, 722, 268, 76, 286), 8000);
  EXPECT_LT(stack.Differences(field, 2, 136, 76, 200), 500);
  EXPECT_GT(hero.Differences(field, 2, 136, 76, 200), 6000);
  EXPECT_LT(hero.Differences(field, 722, 268, 76, 286), 500);
  // The options dialog (481 x 431 at 159, 84) over the battlefield; the grid box ticks.
  EXPECT_GT(options.Differences(field, 160, 85, 479, 429), 100000);
  EXPECT_GT(gridOn.Differences(options, 183, 139, 32, 24), 50);
  // Closed, the battlefield shows the grid, and the settings file keeps it.
  EXPECT_GT(after.Differences(field, 100, 100, 600, 400), 1000);
  std::ifstream in(dir.path() + "/config/tarnholt.ini");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("Show Combat Grid=1"), std::string::npos) << text.str();
}

}  // namespace

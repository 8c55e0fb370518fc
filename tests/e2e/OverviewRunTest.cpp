// The kingdom overview as a player meets it: a new game on the demo map from the main menu;
// K opens the overview on the hero page over the whole screen, T turns to the town page, and a
// press on the first town's portrait closes the overview and opens that town's screen.
#include "GameRun.h"

namespace {

using e2e::GameRun;
using e2e::Shot;
using e2e::WriteScript;

// The first town row's portrait (27, 30, 58 x 64).
constexpr const char* TOWN_PORTRAIT = "56 62";

TEST(OverviewRun, KingdomOverviewPagesAndATownPortraitOpeningTheTown) {
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  const std::string shot = dir.path() + "/";
  const std::string script = std::string(e2e::NEW_DEMO_GAME) + "move 700 500\nwait 300\nshot " + shot +
                             "map.bmp\nkey k\nwait 2000\nmove 400 300\nwait 300\nshot " + shot +
                             "heroes.bmp\nkey t\nwait 1000\nshot " + shot + "towns.bmp\nclick " + TOWN_PORTRAIT +
                             "\nwait 3000\nshot " + shot + "town.bmp\n";
  ASSERT_EQ(game.Run({"--script", WriteScript(dir, script)}), 0) << game.Stderr();
  EXPECT_EQ(game.Stderr().find("ResourceManager"), std::string::npos) << game.Stderr();

  const Shot map(shot + "map.bmp"), heroes(shot + "heroes.bmp"), towns(shot + "towns.bmp"), town(shot + "town.bmp");
  for (const Shot* s : {&map, &heroes, &towns, &town}) ASSERT_TRUE(s->Valid());
  // The overview covers the whole screen; the town page has other rows under the same column
  // and mine strip; the town screen is neither.
  EXPECT_GT(heroes.Differences(map, 0, 0, 800, 600), 800 * 600 / 2);
  EXPECT_GT(towns.Differences(heroes, 22, 24, 703, 230), 703 * 230 / 4);
  EXPECT_LT(towns.Differences(heroes, 0, 490, 740, 60), 740 * 60 / 20);
  EXPECT_GT(town.Differences(towns, 0, 0, 800, 600), 800 * 600 / 2);
  EXPECT_GT(town.Differences(map, 0, 0, 800, 600), 800 * 600 / 2);
}

}  // namespace

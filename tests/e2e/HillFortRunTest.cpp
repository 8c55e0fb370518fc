// The hill fort as a player meets it on the demo map: the first hero walks to the fort two
// cells east of him, whose window shows his army; the 1 key upgrades his first stack (its
// creatures are of the first level, upgraded for nothing) and OK ends the visit. The game saved
// before and after shows the stack upgraded, the gold untouched and the fort marked visited.
#include <string>

#include "GameRun.h"
#include "SavedGames.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

using e2e::GameRun;
using e2e::Shot;
using e2e::WriteScript;

// The first hero stands at the view centre (cell 10, 8; view column x - 1, row y); the fort is
// at cell (12, 9).
constexpr int FORT_X = 12, FORT_Y = 9;
constexpr const char* FORT_CELL = "376 312";
constexpr int WINDOW_X = 74, WINDOW_Y = 126, WINDOW_W = 652, WINDOW_H = 348;  // centred
constexpr int HILL_FORT_KIND = 14;

TEST(HillFortRun, TheFirstHeroWalksToTheFortAndUpgradesHisFirstStackForNothing) {
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  const std::string s = dir.path() + "/";
  const std::string script = std::string(e2e::NEW_DEMO_GAME) + e2e::SaveAs("before") + "move 700 500\nwait 200\nshot " +
                             s + "map.bmp\nclick " + FORT_CELL + "\nwait 500\nclick " + FORT_CELL +
                             "\nwait 5000\nshot " + s + "fort.bmp\nkey 1\nwait 500\nmove 700 500\nwait 300\nshot " + s +
                             "upgraded.bmp\nkey Return\nwait 1500\n" + e2e::SaveAs("after");
  ASSERT_EQ(game.Run({"--script", WriteScript(dir, script)}), 0) << game.Stderr();
  const std::string err = game.Stderr();
  EXPECT_EQ(err.find("ResourceManager"), std::string::npos) << err;

  const auto before = e2e::LoadSaved(dir, "before.GM1");
  const auto after = e2e::LoadSaved(dir, "after.GM1");
  ASSERT_TRUE(before && after);
  ASSERT_EQ(before->map.Cell(FORT_X, FORT_Y, 0).objectClass, 35);
  const Hero& was = before->heroes[before->players[0].selectedHero];
  const Hero& is = after->heroes[after->players[0].selectedHero];
  ASSERT_EQ(was.army.types[0], 0);
  EXPECT_EQ(is.army.types[0], 1);
  EXPECT_EQ(is.army.counts[0], was.army.counts[0]);
  EXPECT_EQ(is.army.types[1], was.army.types[1]);  // only the first stack was upgraded
  EXPECT_EQ(after->players[0].resources, before->players[0].resources);
  EXPECT_TRUE(after->kindVisitedBy[HILL_FORT_KIND] & 1);

  const Shot map(s + "map.bmp"), fort(s + "fort.bmp"), upgraded(s + "upgraded.bmp");
  for (const Shot* shot : {&map, &fort, &upgraded}) ASSERT_TRUE(shot->Valid());
  // The window covers the map; the upgrade changes the first portrait and its button.
  EXPECT_GT(fort.Differences(map, WINDOW_X, WINDOW_Y, WINDOW_W, WINDOW_H), WINDOW_W * WINDOW_H / 2);
  EXPECT_GT(upgraded.Differences(fort, WINDOW_X + 104, WINDOW_Y + 60, 66, 140), 100);
}

}  // namespace

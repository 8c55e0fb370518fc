// A hero's journey by teleporter and boat as a player meets it: a new game on the demo map from
// the main menu; the first hero walks into the one-way teleporter east of its start and comes
// out by the lake, walks onto the boat waiting at the shore and boards it; the next day it sails
// across the lake and lands on the far shore.
#include "GameRun.h"

namespace {

using e2e::GameRun;
using e2e::Shot;
using e2e::WriteScript;

// Colours of the generated art as the 16-bit screen shows them: the hero's body, the boat's
// hull, open water and snow.
constexpr uint32_t HERO_BODY = 0x633031;
constexpr uint32_t HULL = 0xC69A63;
constexpr uint32_t WATER = 0x184DA5;
constexpr uint32_t SNOW = 0xF7F7FF;

// Pixels of a colour in the view's centre cell, where the selected hero stands.
int AtCentre(const Shot& shot, uint32_t colour) {
  int n = 0;
  for (int y = 264; y < 296; ++y)
    for (int x = 288; x < 320; ++x) n += shot.At(x, y) == colour;
  return n;
}

TEST(BoatRun, TheHeroTeleportsBoardsABoatSailsAndLands) {
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  const std::string shot = dir.path() + "/";
  // The hero starts at (10, 8), the view's origin at (1, 0). The teleporter (14, 10) shows at
  // view column 13, row 10; its exit is (21, 17), from where the boat (24, 18) shows at
  // column 12, row 9. The next day the boat sails to (28, 20) (column 13, row 10 of the view
  // around the boat) and lands on (32, 20) (column 13, row 8 of the view around (28, 20)).
  std::string script = WriteScript(dir, "wait 10\nkey Escape\nwait 300\nkey n\nwait 3000\n"
                                        "move 700 500\nwait 200\nshot " + shot + "start.bmp\n"
                                        "click 432 344\nwait 500\nclick 432 344\nwait 6000\n"
                                        "move 700 500\nwait 300\nshot " + shot + "teleported.bmp\n"
                                        "click 400 312\nwait 500\nclick 400 312\nwait 4000\n"
                                        "move 700 500\nwait 300\nshot " + shot + "boarded.bmp\n"
                                        "click 711 372\nwait 1500\nkey Return\nwait 6000\n"
                                        "move 700 500\nwait 300\nshot " + shot + "nextday.bmp\n"
                                        "click 432 344\nwait 500\nclick 432 344\nwait 4000\n"
                                        "move 700 500\nwait 300\nshot " + shot + "sailed.bmp\n"
                                        "click 432 280\nwait 500\nclick 432 280\nwait 4000\n"
                                        "move 700 500\nwait 300\nshot " + shot + "landed.bmp\n");
  ASSERT_EQ(game.Run({"--script", script}), 0) << game.Stderr();
  EXPECT_EQ(game.Stderr().find("ResourceManager"), std::string::npos) << game.Stderr();
  const Shot start(shot + "start.bmp"), teleported(shot + "teleported.bmp"), boarded(shot + "boarded.bmp"),
      nextDay(shot + "nextday.bmp"), sailed(shot + "sailed.bmp"), landed(shot + "landed.bmp");
  for (const Shot* s : {&start, &teleported, &boarded, &nextDay, &sailed, &landed}) ASSERT_TRUE(s->Valid());

  // The teleporter took the hero from the meadow to the snow by the lake; the view went with it.
  EXPECT_GT(AtCentre(start, HERO_BODY), 200);
  EXPECT_EQ(AtCentre(start, SNOW), 0);
  EXPECT_GT(AtCentre(teleported, HERO_BODY), 200);
  EXPECT_GT(AtCentre(teleported, SNOW), 50);
  EXPECT_GT(teleported.Differences(start, 8, 8, 592, 544), 20000);

  // Aboard: the boat with the hero's flag on the water at the view's centre.
  EXPECT_GT(AtCentre(boarded, HULL), 150);
  EXPECT_GT(AtCentre(boarded, WATER), 30);
  EXPECT_LT(AtCentre(boarded, HERO_BODY), 20);
  // Boarding ended the day's movement; the next day the boat is where it was.
  EXPECT_GT(AtCentre(nextDay, HULL), 150);

  // Sailing: still aboard, the view moved with the boat.
  EXPECT_GT(AtCentre(sailed, HULL), 150);
  EXPECT_GT(sailed.Differences(nextDay, 8, 8, 592, 544), 10000);

  // Landed: the hero on its horse again, on land.
  EXPECT_GT(AtCentre(landed, HERO_BODY), 200);
  EXPECT_LT(AtCentre(landed, HULL), 20);
  EXPECT_GT(landed.Differences(sailed, 8, 8, 592, 544), 5000);
}

}  // namespace

// A hero's journey by teleporter and boat as a player meets it: a new game on the demo map from
// the main menu; the first hero walks into the one-way teleporter east of its start and comes
// out by the lake, walks onto the boat waiting at the shore and boards it; the next day it sails
// across the lake and lands on the far shore. The game is saved, loaded again from the main
// menu and saved once more: both saved games keep the day's voyage in their action logs.
#include <memory>

#include "DemoGame.h"
#include "GameRun.h"
#include "MapTestFolder.h"
#include "SavedGames.h"
#include "engine/core/BinaryReader.h"
#include "platform/Paths.h"
#include "world/ActionLog.h"
#include "world/Game.h"
#include "world/MapPoint.h"

namespace {

using namespace e2e;

// Colours of the generated art as the 16-bit screen shows them: the hero's body, the boat's
// hull, open water and snow.
constexpr uint32_t HERO_BODY = 0x633031;
constexpr uint32_t HULL = 0xC69A63;
constexpr uint32_t WATER = 0x184DA5;
constexpr uint32_t SNOW = 0xF7F7FF;

// Pixels of a colour in the view's centre cell, where the selected hero stands.
int AtCentre(const Shot& shot, uint32_t colour) { return shot.Count(colour, 288, 264, 32, 32); }

// A press on the cell at (x, y) shows the route, a second walks it; then the shot, the pointer
// off the map.
std::string WalkAndShoot(int x, int y, int walkMs, const std::string& shot) {
  const std::string at = std::to_string(x) + " " + std::to_string(y);
  return "click " + at + "\nwait 500\nclick " + at + "\nwait " + std::to_string(walkMs) +
         "\nmove 700 500\nwait 300\nshot " + shot + "\n";
}

std::vector<uint8_t> LogBytes(const Game& g) {
  BinaryWriter w;
  EXPECT_TRUE(g.actionLog.Write(w));
  return w.Take();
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
  std::string script = WriteScript(dir, std::string(e2e::NEW_DEMO_GAME) + "move 700 500\nwait 200\nshot " + shot +
                                            "start.bmp\n" + WalkAndShoot(432, 344, 6000, shot + "teleported.bmp") +
                                            WalkAndShoot(400, 312, 4000, shot + "boarded.bmp") +
                                            "click 711 372\nwait 1500\nkey Return\nwait 6000\n"
                                            "move 700 500\nwait 300\nshot " + shot + "nextday.bmp\n" +
                                            WalkAndShoot(432, 344, 4000, shot + "sailed.bmp") +
                                            WalkAndShoot(432, 280, 4000, shot + "landed.bmp") + SaveAs("Voyage") +
                                            // Leave the game, load it from the main menu (the
                                            // load window offers it first) and save it again.
                                            "key Escape\nwait 500\nkey Return\nwait 2000\nkey l\nwait 1500\n"
                                            "key Return\nwait 3000\nmove 700 500\nwait 300\nshot " + shot +
                                            "reloaded.bmp\n" + SaveAs("Again"));
  ASSERT_EQ(game.Run({"--script", script}), 0) << game.Stderr();
  EXPECT_EQ(game.Stderr().find("ResourceManager"), std::string::npos) << game.Stderr();
  EXPECT_NE(game.Stderr().find("tarnholt: loaded Voyage.GM1\n"), std::string::npos) << game.Stderr();
  const Shot start(shot + "start.bmp"), teleported(shot + "teleported.bmp"), boarded(shot + "boarded.bmp"),
      nextDay(shot + "nextday.bmp"), sailed(shot + "sailed.bmp"), landed(shot + "landed.bmp"),
      reloaded(shot + "reloaded.bmp");
  for (const Shot* s : {&start, &teleported, &boarded, &nextDay, &sailed, &landed, &reloaded})
    ASSERT_TRUE(s->Valid());

  // What stands in the view's centre cell, where the selected hero is, shot by shot: the
  // teleporter took the hero from the meadow to the snow by the lake; aboard, the boat with the
  // hero's flag floats there (and still does the next day, boarding having ended the day's
  // movement); sailing keeps it aboard; landed, the hero is on its horse again, ashore.
  const struct {
    const char* when;
    const Shot& shot;
    uint32_t colour;
    int atLeast, below;
  } centre[] = {
      {"start", start, HERO_BODY, 200, 1025},  {"start", start, SNOW, 0, 1},
      {"teleported", teleported, HERO_BODY, 200, 1025}, {"teleported", teleported, SNOW, 50, 1025},
      {"boarded", boarded, HULL, 150, 1025},   {"boarded", boarded, WATER, 30, 1025},
      {"boarded", boarded, HERO_BODY, 0, 20},  {"next day", nextDay, HULL, 150, 1025},
      {"sailed", sailed, HULL, 150, 1025},     {"landed", landed, HERO_BODY, 200, 1025},
      {"landed", landed, HULL, 0, 20},         {"landed", landed, WATER, 0, 1},
      {"reloaded", reloaded, HERO_BODY, 200, 1025}, {"reloaded", reloaded, WATER, 0, 1},
  };
  for (const auto& c : centre) {
    const int n = AtCentre(c.shot, c.colour);
    EXPECT_TRUE(n >= c.atLeast && n < c.below) << c.when << ": " << n << " pixels of " << std::hex << c.colour;
  }
  // Each move took the view with it.
  EXPECT_GT(teleported.Differences(start, 8, 8, 592, 544), 20000);
  EXPECT_GT(sailed.Differences(nextDay, 8, 8, 592, 544), 10000);
  EXPECT_GT(landed.Differences(sailed, 8, 8, 592, 544), 5000);

  // The log of the second day (the first day's went when the day began): steps at sea, then
  // the landing as the hero taken off, the boat left at the shore and the hero put ashore, all
  // the first player's. The game loaded from it writes the same log again.
  const auto voyage = LoadSaved(dir, "Voyage.GM1");
  const auto again = LoadSaved(dir, "Again.GM1");
  ASSERT_TRUE(voyage && again);
  // The computer players' heroes walk on the same days: their entries are left aside.
  std::vector<ActionKind> kinds;
  std::vector<const LoggedAction*> own;
  for (const auto& e : voyage->actionLog.Entries()) {
    if (e->player != 0) continue;
    kinds.push_back(e->GetType());
    own.push_back(e.get());
    EXPECT_NE(e->GetType(), ActionKind::HeroTeleport) << "the first day's entries are dropped";
  }
  ASSERT_GE(kinds.size(), 4u);
  EXPECT_EQ(kinds.front(), ActionKind::HeroStep);
  const std::vector<ActionKind> landing(kinds.end() - 4, kinds.end());
  EXPECT_EQ(landing, (std::vector<ActionKind>{ActionKind::HeroRemoved, ActionKind::BoatMoved, ActionKind::HeroPlaced,
                                              ActionKind::FogReveal}));
  const auto& placed = static_cast<const HeroPlacedAction&>(*own[kinds.size() - 2]);
  EXPECT_EQ(placed.newPosition, mappoint::Pack(32, 20, 0));
  EXPECT_EQ(placed.newAboard, 0);
  EXPECT_EQ(placed.oldAboard, 1);
  EXPECT_EQ(LogBytes(*again), LogBytes(*voyage));
}

}  // namespace

// The hero trade as a player meets it: a new game on the demo map from the main menu; the
// selected knight walks onto the other hero of player 0 standing at the gate of its town, and
// the trade screen opens. The knight's first stack goes to an empty slot of the other hero, the
// artifact in his backpack into the other's backpack, OK; back on the map the hero panel shows
// the knight's army without the stack he gave away; a save holds both heroes as the trade left
// them.
#include "GameRun.h"
#include "SavedGames.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

using e2e::GameRun;
using e2e::Shot;
using e2e::WriteScript;

// The other hero stands on the map at this point of the screen.
constexpr const char* MET_HERO = "175 205";
// Places on the trade screen (centres): the army slots, the first backpack places, OK.
int ArmyX(int side, int slot) { return (side ? 487 : 69) + 36 * slot + 16; }
constexpr int ARMY_Y = 131 + 16;
int BackpackX(int side) { return (side ? 500 : 68) + 22; }
constexpr int BACKPACK_Y = 515 + 22;
constexpr const char* OK_BUTTON = "764 582";
constexpr int KNIGHT = 1;
// The first army slot of the adventure screen's hero panel.
constexpr int PANEL_SLOT_X = 648, PANEL_SLOT_Y = 472, PANEL_SLOT_W = 36, PANEL_SLOT_H = 40;
constexpr int CARRIED = 12;  // the knight's one backpack artifact

std::string At(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

TEST(HeroTradeRun, TwoHeroesOfOnePlayerMeetAndTradeAStackAndAnArtifact) {
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  const std::string shot = dir.path() + "/";
  const std::string script =
      std::string(e2e::NEW_DEMO_GAME) + "move 700 500\nwait 300\nshot " + shot + "map.bmp\n" +
      // The new day's panel gives way to the selected knight's.
      "wait 4000\nshot " + shot + "panel.bmp\n" +
      // A press shows the route, the second walks it.
      "click " + MET_HERO + "\nwait 800\nclick " + MET_HERO + "\nwait 5000\nmove 400 100\nwait 500\nshot " + shot +
      "trade.bmp\n" +
      // The knight's first stack to the other's sixth slot.
      "click " + At(ArmyX(0, 0), ARMY_Y) + "\nwait 500\nshot " + shot + "selected.bmp\nclick " + At(ArmyX(1, 5), ARMY_Y) +
      "\nwait 500\n" +
      // The backpack artifact onto the cursor and into the other's backpack.
      "click " + At(BackpackX(0), BACKPACK_Y) + "\nwait 500\nclick " + At(BackpackX(1), BACKPACK_Y) +
      "\nwait 500\nmove 400 100\nwait 300\nshot " + shot + "traded.bmp\nclick " + OK_BUTTON +
      "\nwait 1500\nmove 700 500\nwait 300\nshot " + shot + "back.bmp\n" + e2e::SaveAs("Traded");
  ASSERT_EQ(game.Run({"--script", WriteScript(dir, script)}), 0) << game.Stderr();
  EXPECT_EQ(game.Stderr().find("ResourceManager"), std::string::npos) << game.Stderr();

  const Shot map(shot + "map.bmp"), trade(shot + "trade.bmp"), selected(shot + "selected.bmp"),
      traded(shot + "traded.bmp"), back(shot + "back.bmp"), panel(shot + "panel.bmp");
  for (const Shot* s : {&map, &trade, &selected, &traded, &back, &panel}) ASSERT_TRUE(s->Valid());
  // The hero panel's first army slot (the knight's stack went away) is drawn anew; the
  // portrait above it is the same knight's.
  EXPECT_GT(back.Differences(panel, PANEL_SLOT_X, PANEL_SLOT_Y, PANEL_SLOT_W, PANEL_SLOT_H), 200);
  EXPECT_LT(back.Differences(panel, 618, 404, 56, 56), 56 * 56 / 10);
  // The trade screen covers the whole map screen, and the map comes back after OK.
  EXPECT_GT(trade.Differences(map, 0, 0, 800, 600), 800 * 600 / 2);
  EXPECT_LT(back.Differences(map, 600, 0, 200, 180), 200 * 180 / 4);
  // The selected slot wears its frame; afterwards the stack and the artifact stand on the right.
  EXPECT_GT(selected.Differences(trade, ArmyX(0, 0) - 20, ARMY_Y - 20, 40, 40), 40);
  EXPECT_GT(traded.Differences(trade, ArmyX(1, 5) - 16, ARMY_Y - 16, 32, 32), 200);
  EXPECT_GT(traded.Differences(trade, BackpackX(1) - 22, BACKPACK_Y - 22, 44, 44), 200);
  EXPECT_GT(traded.Differences(trade, ArmyX(0, 0) - 16, ARMY_Y - 16, 32, 32), 200);

  const auto saved = e2e::LoadSaved(dir, "Traded.GM1");
  ASSERT_TRUE(saved);
  const Player& first = saved->players[0];
  int other = -1;
  for (int i = 0; i < first.heroCount; ++i)
    if (first.heroIds[static_cast<size_t>(i)] != KNIGHT) other = first.heroIds[static_cast<size_t>(i)];
  ASSERT_GE(other, 0);
  const Hero& knight = saved->heroes[KNIGHT];
  const Hero& met = saved->heroes[static_cast<size_t>(other)];
  EXPECT_EQ(knight.army.types[0], -1);
  EXPECT_EQ(met.army.types[5], 0);
  EXPECT_EQ(met.army.counts[5], 20);
  EXPECT_EQ(knight.backpack[0].id, -1);
  EXPECT_EQ(met.backpack[0].id, CARRIED);
}

}  // namespace

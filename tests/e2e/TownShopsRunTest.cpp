// The town's shops and lists as a player meets them, on the saved game "t-towns.GM1" opened from
// the load window: the castle's blacksmith sells its hero a war machine and its shipyard a boat,
// which then waits at the dock; in the rampart, which no hero visits, the tavern (its clip
// playing beside it) opens the thieves' guild, and the hero hired there steps into the visitor
// strip; the inferno's gate carries its visiting hero to the other inferno.
#include <string>

#include "TownRunKit.h"

namespace {

using e2e::BuildingPoint;
using e2e::GameRun;
using e2e::Shot;
using e2e::WriteScript;

// Buttons: Buy of the blacksmith and the shipyard; the tavern's hire and thieves' guild buttons;
// the guild's exit; the town chooser's first row and OK.
constexpr const char* SHOP_BUY = "309 433";
constexpr const char* HIRE = "522 430";
constexpr const char* GUILD = "256 491";
constexpr const char* GUILD_EXIT = "771 576";
constexpr const char* PORTRAIT = "303 379";  // the tavern's first offered hero
constexpr const char* FIRST_TOWN_ROW = "392 230";
constexpr const char* CHOOSER_OK = "294 482";
// Regions: the small dialogs, the tavern and its clip, the visitor strip, the resource bar, the
// town's name on the panel.
constexpr int SHOP_X = 235, SHOP_Y = 106, SHOP_W = 329, SHOP_H = 388;
constexpr int TAVERN_X = 202, TAVERN_Y = 48, TAVERN_W = 395, TAVERN_H = 504;
constexpr int CLIP_X = 272, CLIP_Y = 104, CLIP_W = 120, CLIP_H = 60;
constexpr int VISITOR_X = 241, VISITOR_Y = 483, VISITOR_W = 494, VISITOR_H = 64;
constexpr int BAR_X = 0, BAR_Y = 575, BAR_W = 800, BAR_H = 25;
constexpr int NAME_X = 85, NAME_Y = 387, NAME_W = 147, NAME_H = 20;

TEST(TownShopsRun, BuyAMachineAndABoatHireAHeroSeeTheGuildAndTravelByTheGate) {
  TempDir dir;
  GameRun game(dir);
  e2e::SkipFirstRun(dir);
  ASSERT_TRUE(e2e::AddTownsSavedGame(dir));
  // The castle (hall, fort, tavern, blacksmith, market, guild, dock, two dwellings and its
  // fixed building); the rampart (hall, fort, tavern, dwelling); the inferno (hall, fort,
  // citadel, gate, dwelling).
  const std::string smith = BuildingPoint(0, 16, {11, 7, 5, 16, 14, 0, 6, 30, 31, 23});
  const std::string dock = BuildingPoint(0, 6, {11, 7, 5, 16, 14, 0, 6, 30, 31, 23});
  const std::string tavern = BuildingPoint(1, 5, {11, 7, 5, 30});
  const std::string gate = BuildingPoint(3, 22, {11, 7, 8, 22, 30});
  const std::string s = dir.path() + "/";
  const std::string script =
      std::string(e2e::LOAD_TOWNS) + e2e::ENTER_FIRST_TOWN + "move 20 20\nwait 300\nshot " + s + "castle.bmp\n" +
      // The blacksmith: its dialog, Buy, and the box that says the machine joined the hero.
      "click " + smith + "\nwait 1500\nshot " + s + "smith.bmp\nclick " + SHOP_BUY + "\nwait 1000\nshot " + s +
      "machine.bmp\nkey Return\nwait 800\nmove 20 20\nwait 300\nshot " + s + "armed.bmp\n" +
      // The shipyard: its dialog, Buy, and the boat built at the dock.
      "click " + dock + "\nwait 1500\nshot " + s + "shipyard.bmp\nclick " + SHOP_BUY +
      "\nwait 5000\nmove 20 20\nwait 300\nshot " + s + "boat.bmp\n" +
      // The rampart: the tavern with its clip, twice to see it move; the guild; the hire.
      "key Down\nwait 3000\nmove 20 20\nwait 300\nshot " + s + "rampart.bmp\nclick " + tavern + "\nwait 1500\nshot " +
      s + "tavern.bmp\nwait 700\nshot " + s + "tavern2.bmp\nrdown " + PORTRAIT + "\nwait 1000\nshot " + s +
      "heroscreen.bmp\nrup " + PORTRAIT + "\nwait 800\nclick " + GUILD + "\nwait 1500\nshot " + s +
      "guild.bmp\nclick " + GUILD_EXIT + "\nwait 1000\nclick " + HIRE + "\nwait 7000\nmove 20 20\nwait 300\nshot " +
      s + "hired.bmp\n" +
      // The inferno: the gate's choice of town, and the journey.
      "key Down\nwait 3000\nkey Down\nwait 3000\nmove 20 20\nwait 300\nshot " + s + "inferno.bmp\nclick " + gate +
      "\nwait 1500\nshot " + s + "chooser.bmp\nclick " + FIRST_TOWN_ROW + "\nwait 500\nclick " + CHOOSER_OK +
      "\nwait 9000\nmove 20 20\nwait 300\nshot " + s + "arrived.bmp\n";
  ASSERT_EQ(game.Run({"--script", WriteScript(dir, script)}), 0) << game.Stderr();
  const std::string err = game.Stderr();
  EXPECT_NE(err.find("tarnholt: loaded t-towns.GM1"), std::string::npos) << err;
  EXPECT_EQ(err.find("ResourceManager"), std::string::npos) << err;

  const Shot castle(s + "castle.bmp"), smithShot(s + "smith.bmp"), machine(s + "machine.bmp"), armed(s + "armed.bmp"),
      shipyard(s + "shipyard.bmp"), boat(s + "boat.bmp"), rampart(s + "rampart.bmp"), tavernShot(s + "tavern.bmp"),
      tavern2(s + "tavern2.bmp"), guild(s + "guild.bmp"), hired(s + "hired.bmp"), inferno(s + "inferno.bmp"),
      chooser(s + "chooser.bmp"), arrived(s + "arrived.bmp");
  for (const Shot* shot : {&castle, &smithShot, &machine, &armed, &shipyard, &boat, &rampart, &tavernShot, &tavern2,
                           &guild, &hired, &inferno, &chooser, &arrived})
    ASSERT_TRUE(shot->Valid());

  // The blacksmith's dialog over the town; the box after Buy; the price paid.
  EXPECT_GT(smithShot.Differences(castle, SHOP_X, SHOP_Y, SHOP_W, SHOP_H), SHOP_W * SHOP_H / 2);
  EXPECT_GT(machine.Differences(smithShot, 200, 150, 400, 300), 400 * 300 / 10);
  EXPECT_GT(armed.Differences(castle, BAR_X, BAR_Y, BAR_W, BAR_H), 5);
  EXPECT_LT(armed.Differences(castle, 0, 0, 800, 374), 800 * 374 / 50);
  // The shipyard's dialog; after Buy the boat waits at the dock and gold and wood went down.
  EXPECT_GT(shipyard.Differences(armed, SHOP_X, SHOP_Y, SHOP_W, SHOP_H), SHOP_W * SHOP_H / 2);
  EXPECT_GT(boat.Differences(armed, 0, 0, 800, 374), 100);
  EXPECT_GT(boat.Differences(armed, BAR_X, BAR_Y, BAR_W, BAR_H), 5);
  // The tavern over the rampart, its clip moving between two shots; the guild over everything.
  EXPECT_GT(tavernShot.Differences(rampart, TAVERN_X, TAVERN_Y, TAVERN_W, TAVERN_H), TAVERN_W * TAVERN_H / 2);
  EXPECT_GT(tavern2.Differences(tavernShot, CLIP_X, CLIP_Y, CLIP_W, CLIP_H), 20);
  EXPECT_GT(guild.Differences(tavernShot, 0, 0, 800, 550), 800 * 550 / 2);
  // A right press on the offered hero shows its hero screen, left of the tavern too, while held.
  const Shot heroScreen(s + "heroscreen.bmp");
  ASSERT_TRUE(heroScreen.Valid());
  EXPECT_GT(heroScreen.Differences(tavern2, 70, 20, 120, 560), 120 * 560 / 2);
  // Hired: the tavern is gone, the hero stands in the visitor strip, the price is paid.
  EXPECT_LT(hired.Differences(rampart, 0, 0, 800, 374), 800 * 374 / 50);
  EXPECT_GT(hired.Differences(rampart, VISITOR_X, VISITOR_Y, VISITOR_W, VISITOR_H), 58 * 64 / 2);
  EXPECT_GT(hired.Differences(rampart, BAR_X, BAR_Y, BAR_W, BAR_H), 5);
  // The gate: the chooser over the inferno, then the other inferno with the hero.
  EXPECT_GT(chooser.Differences(inferno, 247, 65, 306, 469), 306 * 469 / 2);
  EXPECT_GT(arrived.Differences(inferno, NAME_X, NAME_Y, NAME_W, NAME_H), 30);
  EXPECT_LT(arrived.Differences(inferno, VISITOR_X, VISITOR_Y, VISITOR_W, VISITOR_H), VISITOR_W * VISITOR_H / 20);
}

}  // namespace

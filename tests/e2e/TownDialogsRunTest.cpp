// The town's building dialogs as a player meets them, on the saved game "t-towns.GM1" opened
// from the load window: in the castle by the sea the hall shows its slots, a press on the silo
// opens its purchase dialog and Buy builds it; the hall opened again the same day says on every
// slot that the town has built today. The mage guild offers the visiting hero a spell book and,
// once it is bought, shows its shelves. The fort recruits from its first panel.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "TownRunKit.h"

namespace {

using e2e::GameRun;
using e2e::Shot;
using e2e::WriteScript;
using e2e::BuildingPoint;
using e2e::LOAD_TOWNS;
using e2e::ENTER_FIRST_TOWN;

// Places on the hall: the market's slot (showing the silo) and the hall's slot; the status bar.
constexpr const char* SILO_SLOT = "206 176";
constexpr const char* HALL_SLOT = "109 72";
constexpr int BAR_X = 3, BAR_Y = 555, BAR_W = 741, BAR_H = 18;
// The purchase dialog's Buy, the full-screen dialogs' exit, the fort's first panel and the
// recruitment's Max and Buy.
constexpr const char* BUY = "279 501";
constexpr const char* DIALOG_EXIT = "772 576";
constexpr const char* FIRST_PANEL = "230 100";

TEST(TownDialogsRun, BuildThroughTheHallBuyASpellBookAndRecruitInTheFort) {
  TempDir dir;
  GameRun game(dir);
  e2e::SkipFirstRun(dir);
  ASSERT_TRUE(e2e::AddTownsSavedGame(dir));
  // The castle: hall (2nd level), fort, tavern, blacksmith, market, guild, dock, two dwellings.
  const std::initializer_list<int> shown = {11, 7, 5, 16, 14, 0, 6, 30, 31, 23};
  const std::string hall = BuildingPoint(0, 11, shown), guild = BuildingPoint(0, 0, shown), fort = BuildingPoint(0, 7, shown);
  const std::string shot = dir.path() + "/";
  const std::string script =
      std::string(LOAD_TOWNS) + ENTER_FIRST_TOWN + "move 20 20\nwait 300\nshot " + shot + "town.bmp\n" +
      // The hall: the silo slot and the hall slot say different things.
      "click " + hall + "\nwait 1500\nmove " + SILO_SLOT + "\nwait 300\nshot " + shot + "hall.bmp\nmove " + HALL_SLOT +
      "\nwait 300\nshot " + shot +
      "hallslot.bmp\n"
      // The right button held on the silo shows its purchase dialog without buttons.
      "rdown " +
      SILO_SLOT + "\nwait 500\nshot " + shot + "popup.bmp\nrup " + SILO_SLOT +
      "\nwait 500\n"
      // The silo's purchase, and Buy.
      "click " +
      SILO_SLOT + "\nwait 1500\nshot " + shot + "purchase.bmp\nclick " + BUY +
      "\nwait 5000\nmove 20 20\nwait 300\nshot " + shot +
      "built.bmp\n"
      // The same day: both slots say the town has built today.
      "click " +
      hall + "\nwait 1500\nmove " + SILO_SLOT + "\nwait 300\nshot " + shot + "again.bmp\nmove " + HALL_SLOT +
      "\nwait 300\nshot " + shot + "againslot.bmp\nclick " + DIALOG_EXIT +
      "\nwait 1500\n"
      // The guild: the spell book offered, bought with Enter, then the shelves.
      "click " +
      guild + "\nwait 1500\nshot " + shot + "offer.bmp\nkey Return\nwait 1500\nmove 20 20\nwait 300\nshot " + shot +
      "guild.bmp\nclick " + DIALOG_EXIT +
      "\nwait 1500\n"
      // The fort: the first panel's recruitment, max and buy.
      "click " +
      fort + "\nwait 1500\nmove 20 20\nwait 300\nshot " + shot + "fort.bmp\nclick " + FIRST_PANEL +
      "\nwait 1500\nshot " + shot +
      "recruit.bmp\nclick 308 346\nwait 300\nclick 387 346\nwait 1500\nmove 20 20\n"
      "wait 300\nshot " +
      shot + "recruited.bmp\nclick " + DIALOG_EXIT + "\nwait 1500\n";
  ASSERT_EQ(game.Run({"--script", WriteScript(dir, script)}), 0) << game.Stderr();
  const std::string err = game.Stderr();
  EXPECT_NE(err.find("tarnholt: loaded t-towns.GM1"), std::string::npos) << err;
  EXPECT_EQ(err.find("ResourceManager"), std::string::npos) << err;

  const Shot town(shot + "town.bmp"), hallShot(shot + "hall.bmp"), hallSlot(shot + "hallslot.bmp"),
      popup(shot + "popup.bmp"), purchase(shot + "purchase.bmp"), built(shot + "built.bmp"), again(shot + "again.bmp"),
      againSlot(shot + "againslot.bmp"), offer(shot + "offer.bmp"), guildShot(shot + "guild.bmp"),
      fortShot(shot + "fort.bmp"), recruit(shot + "recruit.bmp"), recruited(shot + "recruited.bmp");
  for (const Shot* s : {&town, &hallShot, &hallSlot, &popup, &purchase, &built, &again, &againSlot, &offer, &guildShot,
                        &fortShot, &recruit, &recruited})
    ASSERT_TRUE(s->Valid());

  // The hall covers the town; its two slots say different things on the status bar.
  EXPECT_GT(hallShot.Differences(town, 0, 0, 800, 550), 800 * 550 / 2);
  EXPECT_GT(hallSlot.Differences(hallShot, BAR_X, BAR_Y, BAR_W, BAR_H), 20);
  // The purchase dialog stands over the hall; held with the right button it has no Buy and no
  // Cancel, and the hall is still there after it.
  EXPECT_GT(purchase.Differences(hallShot, 210, 48, 380, 500), 380 * 500 / 2);
  EXPECT_LT(popup.Differences(purchase, 210, 48, 380, 380), 380 * 380 / 20);
  EXPECT_GT(popup.Differences(purchase, 246, 485, 66, 32), 66 * 32 / 4);
  EXPECT_GT(popup.Differences(purchase, 491, 485, 66, 32), 66 * 32 / 4);
  // Bought: the hall closed, the silo stands in the town and the purse shrank.
  EXPECT_GT(built.Differences(town, 0, 0, 800, 374), 50);
  EXPECT_LT(built.Differences(town, 0, 0, 800, 374), 800 * 374 / 4);
  EXPECT_GT(built.Differences(town, 0, 575, 800, 25), 5);
  // The same day every slot gives the one text: the status bar reads the same on both.
  EXPECT_GT(again.Differences(built, BAR_X, BAR_Y, BAR_W, BAR_H), 20);
  EXPECT_EQ(againSlot.Differences(again, BAR_X, BAR_Y, BAR_W, BAR_H), 0);
  // The spell book's offer over the town, then the guild screen.
  EXPECT_GT(offer.Differences(built, 200, 150, 400, 300), 400 * 300 / 4);
  EXPECT_GT(guildShot.Differences(built, 0, 0, 800, 550), 800 * 550 / 2);
  // The fort, its recruitment, and the panel's count after the purchase.
  EXPECT_GT(fortShot.Differences(guildShot, 0, 0, 800, 550), 800 * 550 / 2);
  EXPECT_GT(recruit.Differences(fortShot, 160, 20, 460, 380), 460 * 380 / 2);
  EXPECT_GT(recruited.Differences(fortShot, 14, 133, 150, 20), 5);
  EXPECT_LT(recruited.Differences(fortShot, 394, 0, 406, 130), 406 * 130 / 10);
}

// The generated saved game's turns have no time limit: a player who lingers in a town for longer
// than the shortest limit (one minute) is still there afterwards.
TEST(TownDialogsRun, TheSavedGamesTurnsLetThePlayerLingerInATown) {
  TempDir dir;
  GameRun game(dir);
  e2e::SkipFirstRun(dir);
  ASSERT_TRUE(e2e::AddTownsSavedGame(dir));
  const std::string script = std::string(LOAD_TOWNS) + ENTER_FIRST_TOWN + "await screen town 1000\nwait 90000\n" +
                             "await screen town 1000\n";
  ASSERT_EQ(game.Run({"--script", WriteScript(dir, script)}), 0) << game.Stderr();
  const std::string err = game.Stderr();
  EXPECT_EQ(e2e::Count(err, "script: screen town\n"), 2u) << err;
  EXPECT_EQ(err.find("gave up"), std::string::npos) << err;
}

}  // namespace

// The marketplace as a player meets it on the demo map: in Highmoor the town hall builds a
// marketplace, whose screen then trades wood for mercury (the slider, then the maximum) and
// gives gold to the second player; the game saved before and after shows both purses changed.
#include <cstdlib>
#include <string>

#include "SavedGames.h"
#include "TownRunKit.h"
#include "world/Player.h"

namespace {

using e2e::BuildingPoint;
using e2e::GameRun;
using e2e::Shot;
using e2e::WriteScript;

// The hall's marketplace slot and the purchase dialog's Buy (as in the town dialogs' run).
constexpr const char* MARKET_SLOT = "206 176";
constexpr const char* BUY = "279 501";
// The market dialog stands at (100, 3): the wood and gold frames on the left, the mercury frame
// on the right, the slider's right arrow, the maximum and trade buttons, the mode button to the
// gift, the first listed player's place and the slider's bar.
constexpr const char* WOOD = "174 218";
constexpr const char* GOLD = "257 376";
constexpr const char* MERCURY = "545 218";
constexpr const char* SLIDER_MORE = "460 501";
constexpr const char* SLIDER_MIDDLE = "400 501";
constexpr const char* MAXIMUM = "360 539";
constexpr const char* TRADE = "438 539";
constexpr const char* TO_GIFT = "150 540";
constexpr const char* FIRST_PLAYER = "462 130";
constexpr int DIALOG_X = 100, DIALOG_Y = 3, DIALOG_W = 601, DIALOG_H = 593;
constexpr int HINT_X = 419, HINT_Y = 50, HINT_W = 250, HINT_H = 77;
constexpr int LEFT_LABELS_X = 137, LEFT_LABELS_Y = 233, LEFT_LABELS_W = 250, LEFT_LABELS_H = 180;

TEST(MarketRun, HighmoorBuildsAMarketTradesWoodForMercuryAndGivesGold) {
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  // Highmoor: hall, fort, tavern and its first dwelling (the second now and then).
  const std::string hall = BuildingPoint(0, 10, {10, 7, 5, 30, 31});
  const std::string market = BuildingPoint(0, 14, {10, 7, 5, 30, 31, 14});
  const std::string s = dir.path() + "/";
  const std::string script =
      std::string("wait 10\nkey Escape\nwait 300\nkey n\nwait 3000\n") + e2e::SaveAs("before") +
      e2e::ENTER_FIRST_TOWN + "move 20 20\nwait 300\nshot " + s + "town.bmp\n" +
      // The hall builds the marketplace.
      "click " + hall + "\nwait 1500\nclick " + MARKET_SLOT + "\nwait 1500\nclick " + BUY +
      "\nwait 5000\nmove 20 20\nwait 300\nshot " + s + "built.bmp\n" +
      // The marketplace: wood offered for mercury.
      "click " + market + "\nwait 1500\nmove 20 20\nwait 300\nshot " + s + "market.bmp\nclick " + WOOD +
      "\nwait 300\nclick " + MERCURY + "\nwait 300\nclick " + SLIDER_MORE + "\nwait 300\nshot " + s +
      "slider.bmp\nclick " + MAXIMUM + "\nwait 300\nshot " + s + "maximum.bmp\nclick " + TRADE +
      "\nwait 300\nmove 20 20\nwait 300\nshot " + s + "traded.bmp\n" +
      // The gift: gold to the first player listed.
      "click " + TO_GIFT + "\nwait 1500\nmove 20 20\nwait 300\nshot " + s + "gift.bmp\nclick " + GOLD +
      "\nwait 300\nclick " + FIRST_PLAYER + "\nwait 300\nclick " + SLIDER_MIDDLE + "\nwait 300\nclick " + TRADE +
      "\nwait 300\nmove 20 20\nwait 300\nshot " + s + "given.bmp\n" +
      // Leave the market and the town; save.
      "key Return\nwait 1500\nkey Return\nwait 3000\n" + e2e::SaveAs("after");
  ASSERT_EQ(game.Run({"--script", WriteScript(dir, script)}), 0) << game.Stderr();
  const std::string err = game.Stderr();
  EXPECT_EQ(err.find("ResourceManager"), std::string::npos) << err;

  const Shot town(s + "town.bmp"), built(s + "built.bmp"), marketShot(s + "market.bmp"), slider(s + "slider.bmp"),
      maximum(s + "maximum.bmp"), traded(s + "traded.bmp"), gift(s + "gift.bmp"), given(s + "given.bmp");
  for (const Shot* shot : {&town, &built, &marketShot, &slider, &maximum, &traded, &gift, &given})
    ASSERT_TRUE(shot->Valid());
  // The marketplace stands in the town; its screen covers the town.
  EXPECT_GT(built.Differences(town, 0, 0, 800, 374), 200);
  EXPECT_GT(marketShot.Differences(built, DIALOG_X, DIALOG_Y, DIALOG_W, DIALOG_H), DIALOG_W * DIALOG_H / 2);
  // Choosing and the amounts change the hint; the trade changes the player's amounts.
  EXPECT_GT(slider.Differences(marketShot, HINT_X, HINT_Y, HINT_W, HINT_H), 50);
  EXPECT_GT(traded.Differences(maximum, LEFT_LABELS_X, LEFT_LABELS_Y, LEFT_LABELS_W, LEFT_LABELS_H), 10);
  // The gift mode is another screen.
  EXPECT_GT(gift.Differences(traded, DIALOG_X, DIALOG_Y, DIALOG_W, DIALOG_H), 1000);
  EXPECT_GT(given.Differences(gift, LEFT_LABELS_X, LEFT_LABELS_Y, LEFT_LABELS_W, LEFT_LABELS_H), 10);

  const auto before = e2e::LoadSaved(dir, "before.GM1");
  const auto after = e2e::LoadSaved(dir, "after.GM1");
  ASSERT_TRUE(before && after);
  const Player &was = before->players[0], &is = after->players[0];
  // The marketplace cost 5 wood and 500 gold; 20 wood bought 1 mercury.
  EXPECT_EQ(is.resources[0], was.resources[0] - 5 - 20);
  EXPECT_EQ(is.resources[1], was.resources[1] + 1);
  const int32_t gold = was.resources[6] - 500 - is.resources[6];
  EXPECT_GT(gold, 0);
  EXPECT_EQ(after->players[1].resources[6], before->players[1].resources[6] + gold);
}

}  // namespace

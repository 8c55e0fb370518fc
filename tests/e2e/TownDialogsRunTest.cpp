// The town's building dialogs as a player meets them, on the saved game "t-towns.GM1" opened
// from the load window: in the castle by the sea the hall shows its slots, a press on the silo
// opens its purchase dialog and Buy builds it; the hall opened again the same day says on every
// slot that the town has built today. The mage guild offers the visiting hero a spell book and,
// once it is bought, shows its shelves. The fort recruits from its first panel.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "GameRun.h"
#include "TownArt.h"
#include "world/tables/TownBuildingTable.h"

namespace {

using e2e::GameRun;
using e2e::Shot;
using e2e::WriteScript;

// A point of the town view where `building` of the first town type is the building drawn on
// top, with `shown` the buildings the town shows: the drawn pixel nearest the middle of the
// building's lower half.
std::string BuildingPoint(int building, std::initializer_list<int> shown) {
  const TownBuildingEntry& e = GetTownBuildingEntry(0, building);
  const datagen::FramePicture still = DrawTownBuildingStill(0, building);
  auto drawn = [](int b, int x, int y) {
    const TownBuildingEntry& o = GetTownBuildingEntry(0, b);
    const datagen::FramePicture p = DrawTownBuildingStill(0, b);
    const int px = x - o.x, py = y - o.y;
    return px >= 0 && py >= 0 && px < p.width && py < p.height && p.At(px, py) != datagen::FramePicture::kTransparent;
  };
  // The buildings drawn after this one.
  std::vector<int> later;
  bool after = false;
  for (int8_t b : TownDrawingOrder(0)) {
    if (after && std::find(shown.begin(), shown.end(), b) != shown.end()) later.push_back(b);
    after = after || b == building;
  }
  const int cx = e.x + still.width / 2, cy = e.y + still.height * 3 / 4;
  int best = -1, bestX = 0, bestY = 0;
  for (int y = e.y; y < e.y + still.height && y < 374; ++y)
    for (int x = e.x; x < e.x + still.width; ++x) {
      if (!drawn(building, x, y)) continue;
      bool covered = false;
      for (int b : later) covered = covered || drawn(b, x, y);
      const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
      if (!covered && (best < 0 || d < best)) {
        best = d;
        bestX = x;
        bestY = y;
      }
    }
  return std::to_string(bestX) + " " + std::to_string(bestY);
}

// Gives the game folder the generated saved game.
void AddTownsSavedGame(const TempDir& dir) {
  std::filesystem::create_directories(dir.path() + "/GAMES");
  const char* generated = std::getenv("TARNHOLT_TEST_GAME_DIR");
  const std::string from =
      generated ? std::string(generated) + "/GAMES/t-towns.GM1" : dir.path() + "/GAMES/t-towns.GM1";
  if (from != dir.path() + "/GAMES/t-towns.GM1")
    std::filesystem::copy_file(from, dir.path() + "/GAMES/t-towns.GM1",
                               std::filesystem::copy_options::overwrite_existing);
  ASSERT_TRUE(std::filesystem::exists(dir.path() + "/GAMES/t-towns.GM1"));
}

constexpr const char* LOAD_TOWNS =
    "wait 10\nkey Escape\nwait 300\nkey l\nwait 1000\nclick 200 134\nwait 600\n"
    "click 497 555\nwait 3000\n";
constexpr const char* ENTER_FIRST_TOWN = "click 770 228\nwait 500\nclick 770 228\nwait 3000\n";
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
  AddTownsSavedGame(dir);
  // The castle: hall (2nd level), fort, tavern, blacksmith, market, guild, dock, two dwellings.
  const std::initializer_list<int> shown = {11, 7, 5, 16, 14, 0, 6, 30, 31, 23};
  const std::string hall = BuildingPoint(11, shown), guild = BuildingPoint(0, shown), fort = BuildingPoint(7, shown);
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

}  // namespace

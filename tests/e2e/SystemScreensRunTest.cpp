// The system screens as a player meets them. In a new game on the demo map: the system options
// open (O), a volume and a switch are changed and Esc closes them; reopened they show the
// change and the settings file holds it; opened and closed without a change, the file is not
// written again; the main menu command asks, and OK leads to the main menu. I shows the
// scenario information, and a held right button on the first row's hero its pop-up. With
// --high-scores the high-score screen comes before the menu: the standard table, C for the
// campaign table, and a reset that writes both tables' defaults, the campaign table first.
#include <filesystem>

#include "GameRun.h"

namespace {

using e2e::GameRun;
using e2e::Shot;
using e2e::WriteScript;

namespace fs = std::filesystem;

// Screen places: the dialog lies at (159, 56).
constexpr const char* SOUND_BAR_7 = "325 499";    // sound volume bar 7
constexpr const char* SHOW_ROUTE = "414 123";     // the first check box
constexpr const char* MAIN_MENU = "566 437";      // the main menu command
constexpr const char* FIRST_HERO = "291 147";     // the first row's hero picture (dialog at 18, 7)

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SystemScreensRun, OptionsAreSavedOnceInformationShowsAndTheMainMenuFollows) {
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  const std::string shot = dir.path() + "/";
  std::string script = "wait 10\nkey Escape\nwait 300\nshot " + shot + "menu-first.bmp\nkey n\nwait 3000\n";
  script += "shot " + shot + "map.bmp\nkey o\nwait 500\nshot " + shot + "options.bmp\n";
  script += std::string("click ") + SOUND_BAR_7 + "\nwait 200\nclick " + SHOW_ROUTE + "\nwait 200\n";
  script += "key Escape\nwait 500\nshot " + shot + "closed.bmp\n";
  script += "key o\nwait 500\nshot " + shot + "reopened.bmp\nkey Escape\nwait 500\nshot " + shot + "marker.bmp\n";
  script += "key o\nwait 500\nkey Escape\nwait 500\n";
  script += "key i\nwait 500\nshot " + shot + "info.bmp\n";
  script += std::string("rdown ") + FIRST_HERO + "\nwait 300\nshot " + shot + "hero.bmp\nrup " + FIRST_HERO +
            "\nwait 300\nkey Escape\nwait 500\n";
  script += std::string("key o\nwait 500\nclick ") + MAIN_MENU + "\nwait 500\nshot " + shot + "ask.bmp\n";
  script += "key Return\nwait 1500\nshot " + shot + "menu.bmp\n";
  const std::string settingsPath = dir.path() + "/config/tarnholt.ini";
  ASSERT_EQ(game.Run({"--script", WriteScript(dir, script)}), 0) << game.Stderr();
  EXPECT_EQ(game.Stderr().find("ResourceManager"), std::string::npos) << game.Stderr();

  const Shot map(shot + "map.bmp"), options(shot + "options.bmp"), reopened(shot + "reopened.bmp");
  ASSERT_TRUE(map.Valid() && options.Valid() && reopened.Valid());
  // The dialog covers the map; reopened it shows the new sound bar and the cleared box.
  EXPECT_GT(map.Differences(options, 159, 56, 481, 487), 481 * 487 / 2);
  EXPECT_GT(options.Differences(reopened, 405, 111, 32, 24), 50);   // "Show Route"
  EXPECT_GT(options.Differences(reopened, 188, 481, 190, 36), 50);  // the sound bars
  EXPECT_EQ(options.Differences(reopened, 188, 415, 190, 36), 0);   // the music bars as they were
  // The settings file holds the change, and was not written by the unchanged visit.
  const std::string settings = ReadFile(settingsPath);
  EXPECT_NE(settings.find("Sound Volume=7\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("Last Sound Volume=7\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("Show Route=0\n"), std::string::npos) << settings;
  EXPECT_LE(fs::last_write_time(settingsPath), fs::last_write_time(shot + "marker.bmp"));

  // The information dialog over the map, and the hero's pop-up while the button is held.
  const Shot info(shot + "info.bmp"), hero(shot + "hero.bmp");
  ASSERT_TRUE(info.Valid() && hero.Valid());
  EXPECT_GT(map.Differences(info, 18, 7, 763, 585), 763 * 585 / 2);
  EXPECT_GT(info.Differences(hero, 250, 172, 300, 256), 300 * 256 / 4);
  EXPECT_EQ(info.Differences(hero, 600, 480, 150, 80), 0);  // Back stays as it was
  // The question, then the main menu as it first showed.
  const Shot ask(shot + "ask.bmp"), first(shot + "menu-first.bmp"), menu(shot + "menu.bmp");
  ASSERT_TRUE(ask.Valid() && first.Valid() && menu.Valid());
  EXPECT_EQ(first.Differences(menu, 520, 4, 250, 250), 0);
  EXPECT_GT(menu.Differences(ask, 0, 0, 800, 600), 800 * 600 / 4);
}

TEST(SystemScreensRun, HighScoresShowBothTablesAndTheResetWritesTheDefaults) {
  TempDir dir;
  // A DATA folder of its own, so that the reset writes its file here.
  fs::create_directories(dir.path() + "/DATA");
  for (const auto& entry : fs::directory_iterator(e2e::GeneratedGameDir() + "/DATA"))
    if (entry.path().filename() != "HiScore.dat")
      fs::create_symlink(entry.path(), dir.path() + "/DATA/" + entry.path().filename().string());
  GameRun game(dir);
  e2e::SkipFirstRun(dir);
  const std::string hiscore = dir.path() + "/DATA/HiScore.dat";
  ASSERT_FALSE(fs::exists(hiscore));
  const std::string shot = dir.path() + "/";
  std::string script = "wait 10\nkey Escape\nwait 500\nshot " + shot + "standard.bmp\nkey c\nwait 500\nshot " + shot +
                       "campaign.bmp\nkey s\nwait 500\nshot " + shot + "standard-again.bmp\n";
  script += "click 746 213\nwait 500\nshot " + shot + "ask.bmp\nkey Escape\nwait 500\n";  // cancelled
  script += "shot " + shot + "cancelled.bmp\nclick 746 213\nwait 500\nkey Return\nwait 500\n";
  script += "key Escape\nwait 1000\nshot " + shot + "menu.bmp\n";
  ASSERT_EQ(game.Run({"--high-scores", "--script", WriteScript(dir, script)}), 0) << game.Stderr();
  EXPECT_EQ(game.Stderr().find("ResourceManager"), std::string::npos) << game.Stderr();

  const Shot standard(shot + "standard.bmp"), campaign(shot + "campaign.bmp"), again(shot + "standard-again.bmp");
  ASSERT_TRUE(standard.Valid() && campaign.Valid() && again.Valid());
  EXPECT_GT(standard.Differences(campaign, 84, 8, 560, 580), 560 * 580 / 2);
  EXPECT_EQ(standard.Differences(again, 84, 8, 560, 580), 0);
  const Shot ask(shot + "ask.bmp"), menu(shot + "menu.bmp");
  ASSERT_TRUE(ask.Valid() && menu.Valid());
  EXPECT_GT(ask.Differences(again, 250, 200, 300, 200), 1000);  // the question
  EXPECT_GT(menu.Differences(again, 0, 0, 800, 600), 800 * 600 / 2);  // the menu followed
  // The reset wrote 2200 bytes, the campaign table's first row first.
  const std::string bytes = ReadFile(hiscore);
  ASSERT_EQ(bytes.size(), 2200u);
  EXPECT_EQ(std::string(bytes.c_str()), "Aldric");
  EXPECT_EQ(std::string(bytes.c_str() + 1100), "Maren");
}

}  // namespace

// The load and save windows as a player meets them in the real game: from the main menu's load
// choice, a saved game chosen in the sorted and filtered list is loaded and the game runs (a
// damaged file in the folder is left out); from a game, the save command saves under a typed
// name, and the load window then offers that name first.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "GameRun.h"
#include "DemoGame.h"
#include "MapTestFolder.h"
#include "platform/Paths.h"
#include "world/Game.h"

namespace {

using e2e::GameRun;
using e2e::SkipFirstRun;
using e2e::WriteScript;

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Saved games made by the game's own saving, as a player would have left them.
// A new game on the demo map, saved under each name.
void WriteSavedGames(const TempDir& dir, const std::vector<std::string>& names) {
  MapTestFolder::Get();
  auto demo = std::make_unique<Game>();
  std::string error;
  ASSERT_TRUE(StartDemoGame(*demo, 7, &error)) << error;
  platform::SetGameDirectory(dir.path());
  for (const std::string& name : names) ASSERT_TRUE(demo->SaveGame(name, false, true, true, false)) << name;
  MapTestFolder::Get();
  game = nullptr;
}

// Screen points of the load window.
constexpr const char* NAME_SORT = "216 108";
constexpr const char* ALL_SIZES = "370 68";
constexpr const char* LOAD = "497 555";
std::string Row(int row) { return "200 " + std::to_string(122 + 25 * row + 12); }

}  // namespace

TEST(SelectionRunTest, MainMenuLoadsTheSavedGameChosenInTheSortedList) {
  TempDir dir;
  GameRun game(dir);
  SkipFirstRun(dir);
  WriteSavedGames(dir, {"alpha.GM1", "Beta.GM1", "AUTOSAVE.GM1"});
  std::ofstream(dir.path() + "/GAMES/broken.GM1") << "not a saved game";
  // Ascending by name the autosave comes first; the name column again turns the order round
  // (Beta, alpha, AUTOSAVE); all sizes; the first row, then Load.
  std::string script = WriteScript(dir, std::string("wait 10\nkey Escape\nwait 300\nkey l\nwait 1000\n") +
                                            "click " + NAME_SORT + "\nwait 300\nclick " + ALL_SIZES + "\nwait 300\n" +
                                            "click " + Row(0) + "\nwait 600\nclick " + LOAD + "\nwait 2000\n");
  EXPECT_EQ(game.Run({"--script", script}), 0) << game.Stderr();
  const std::string err = game.Stderr();
  EXPECT_NE(err.find("tarnholt: loaded Beta.GM1\n"), std::string::npos) << err;
  EXPECT_EQ(Count(err, "tarnholt: game started on"), 1u) << err;
  EXPECT_EQ(err.find("ResourceManager"), std::string::npos) << err;
  EXPECT_EQ(err.find("message:"), std::string::npos) << err;
}

TEST(SelectionRunTest, BackLeavesTheLoadWindowWithoutLoading) {
  TempDir dir;
  GameRun game(dir);
  SkipFirstRun(dir);
  WriteSavedGames(dir, {"only.GM1"});
  std::string script = WriteScript(dir, "wait 10\nkey Escape\nwait 300\nkey l\nwait 1000\nkey Escape\nwait 500\n");
  EXPECT_EQ(game.Run({"--script", script}), 0) << game.Stderr();
  const std::string err = game.Stderr();
  EXPECT_EQ(err.find("tarnholt: loaded"), std::string::npos) << err;
  EXPECT_EQ(err.find("game started"), std::string::npos) << err;
  EXPECT_EQ(Count(err, "tarnholt: main menu\n"), 2u) << err;
}

TEST(SelectionRunTest, GameSavedUnderATypedNameIsOfferedByTheLoadWindow) {
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  // The demo game; S opens the save window, whose field proposes the last name: it is erased,
  // a new one typed (a full stop is not taken) and saved with Enter; the message is closed;
  // Esc leaves the game (Enter confirms); the load window preselects the saved game and
  // Enter loads it.
  std::string erase;
  for (int i = 0; i < 8; ++i) erase += "key Backspace\n";
  std::string script = WriteScript(dir, "wait 10\nkey Escape\nwait 300\nkey n\nwait 3000\nkey s\nwait 1000\n" + erase +
                                            "text My.Castle\nkey Return\nwait 1000\nkey Return\nwait 500\n"
                                            "key Escape\nwait 500\nkey Return\nwait 2000\n"
                                            "key l\nwait 1500\nkey Return\nwait 2000\n");
  EXPECT_EQ(game.Run({"--script", script}), 0) << game.Stderr();
  const std::string err = game.Stderr();
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/GAMES/MyCastle.GM1")) << err;
  EXPECT_NE(err.find("tarnholt: message: The game was saved as MyCastle.\n"), std::string::npos) << err;
  EXPECT_NE(err.find("tarnholt: loaded MyCastle.GM1\n"), std::string::npos) << err;
  EXPECT_EQ(Count(err, "tarnholt: game started on y7demo.y7m\n"), 2u) << err;
  EXPECT_EQ(err.find("ResourceManager"), std::string::npos) << err;
}

// The autosave at the end of a turn of the one-player demo game carries the number of human
// players, not of colours, in its name, and the load window lists it: with no other saved game
// it is the row chosen, and Enter loads it.
TEST(SelectionRunTest, TheAutosaveOfAOnePlayerGameIsListedByTheLoadWindow) {
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  std::string script = WriteScript(dir, std::string(e2e::NEW_DEMO_GAME) +
                                            "key e\nwait 300\nkey Return\nwait 3000\n"   // the turn ended
                                            "key Escape\nwait 500\nkey Return\nwait 2000\n"  // back to the menu
                                            "key l\nwait 1500\nkey Return\nwait 2000\n");   // load what is listed
  EXPECT_EQ(game.Run({"--script", script}), 0) << game.Stderr();
  const std::string err = game.Stderr();
  std::vector<std::string> saves;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() + "/GAMES"))
    saves.push_back(entry.path().filename().string());
  EXPECT_EQ(saves, std::vector<std::string>{"AUTOSAVE.GM1"}) << err;
  EXPECT_NE(err.find("tarnholt: loaded AUTOSAVE.GM1\n"), std::string::npos) << err;
  EXPECT_EQ(Count(err, "tarnholt: game started on y7demo.y7m\n"), 2u) << err;
}

// Runs the real game executable headless, as a tester would: SDL's dummy drivers, a settings
// folder and a lock folder of its own, the trace of start-up and shutdown on standard error.
#include "GameRun.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

using e2e::GameRun;
using e2e::WriteScript;

const char* const kShutdownTrace =
    "tarnholt: deleted adventureAI\n"
    "tarnholt: deleted pathFinder\n"
    "tarnholt: deleted townManager\n"
    "tarnholt: deleted combatManager\n"
    "tarnholt: deleted advManager\n"
    "tarnholt: deleted game\n"
    "tarnholt: deleted highScoreManager\n"
    "tarnholt: deleted soundManager\n"
    "tarnholt: deleted heroWindowManager\n"
    "tarnholt: deleted mouseManager\n"
    "tarnholt: deleted inputManager\n"
    "tarnholt: deleted executive\n"
    "tarnholt: emptied resource cache\n";  // after the managers that drew from it

TEST(GameRunTest, ScriptRunsToItsEndAndTheGameLeavesThroughItsExitPath) {
  // Running out of script and closing the window end the game the same way.
  for (const char* ending : {"", "quit\n"}) {
    TempDir dir;
    GameRun game(dir);
    std::string shot = dir.path() + "/screen.bmp";
    std::string script = WriteScript(dir, "# a short run\nwait 500\nmove 400 300\nclick 400 300\nkey F1\ntext Hi!\n"
                                          "wait 250\nshot " + shot + "\n" + ending);
    EXPECT_EQ(game.Run({"--script", script}), 0) << game.Stderr();
    std::string err = game.Stderr();
    EXPECT_NE(err.find("tarnholt: started main loop\n"), std::string::npos) << err;
    EXPECT_NE(err.find(kShutdownTrace), std::string::npos) << err;
    EXPECT_NE(err.find("Tarnholt manual"), std::string::npos);  // F1 worked
    std::ifstream bmp(shot, std::ios::binary | std::ios::ate);
    EXPECT_EQ(static_cast<long>(bmp.tellg()), 54L + 800 * 600 * 3);
  }
}

TEST(GameRunTest, ScriptWithAnUnknownLineEndsWithCodeTwo) {
  TempDir dir;
  GameRun game(dir);
  std::string script = WriteScript(dir, "wait 100\n\nclick 1 2\ndance\n");
  EXPECT_EQ(game.Run({"--script", script}), 2);
  std::string err = game.Stderr();
  EXPECT_NE(err.find("line 4: unknown command \"dance\""), std::string::npos) << err;
  EXPECT_EQ(err.find("started main loop"), std::string::npos) << err;  // nothing ran
}

// Without its archives, or with one that is damaged, the game stops before the menu with the
// disk problem message, the archive's name and why, and a status that says the start failed.
TEST(GameRunTest, WithoutTheArchivesTheGameStopsWithTheDiskProblemMessage) {
  const struct {
    const char* what;
    bool damaged;
    const char* reason;
  } starts[] = {
      {"no archives", false, "y7sprite.lod: cannot open the file"},
      {"bytes after the last entry", true, "y7bitmap.lod: 5 bytes after the last entry's data"},
  };
  for (const auto& start : starts) {
    SCOPED_TRACE(start.what);
    TempDir dir;
    if (start.damaged) {
      const char* generated = std::getenv("TARNHOLT_TEST_GAME_DIR");
      if (!generated) GTEST_SKIP() << "TARNHOLT_TEST_GAME_DIR holds no generated data";
      std::filesystem::create_directories(dir.path() + "/DATA");
      for (const auto& entry : std::filesystem::directory_iterator(std::string(generated) + "/DATA")) {
        const std::string name = entry.path().filename().string();
        if (name == "y7bitmap.lod")
          std::filesystem::copy_file(entry.path(), dir.path() + "/DATA/" + name);
        else
          std::filesystem::create_symlink(entry.path(), dir.path() + "/DATA/" + name);
      }
      std::ofstream(dir.path() + "/DATA/y7bitmap.lod", std::ios::binary | std::ios::app) << "extra";
    }
    GameRun game(dir, "game", false);
    EXPECT_EQ(game.Run({}), 1);
    std::string err = game.Stderr();
    EXPECT_NE(err.find("Unable to initialize resources - possible disk problem."), std::string::npos) << err;
    EXPECT_NE(err.find(start.reason), std::string::npos) << err;
    EXPECT_NE(err.find(kShutdownTrace), std::string::npos) << err;
    EXPECT_EQ(err.find("started main loop"), std::string::npos) << err;
  }
}

TEST(GameRunTest, SecondCopyReportsTheRunningOneAndLeavesItAlone) {
  TempDir dir;
  GameRun first(dir);
  pid_t pid = first.Start({});
  // Until the first copy runs its loop (a bound, not a speed check).
  for (int i = 0; i < 6000 && first.Stderr().find("started main loop") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_NE(first.Stderr().find("started main loop"), std::string::npos) << first.Stderr();

  GameRun second(dir, "second");
  EXPECT_EQ(second.Run({}), 0);
  std::string err = second.Stderr();
  EXPECT_NE(err.find("Startup error: Tarnholt is already running."), std::string::npos) << err;
  EXPECT_EQ(err.find("created executive"), std::string::npos) << err;

  // The first copy still runs, and ends normally when the system asks it to.
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0);
  kill(pid, SIGTERM);
  EXPECT_EQ(GameRun::Wait(pid), 0);
  EXPECT_NE(first.Stderr().find(kShutdownTrace), std::string::npos) << first.Stderr();
}

}  // namespace

// Counts the pixels of a shot's middle that are not black (a BMP with 24 or 32 bits a pixel).
int LitPixelsInTheMiddle(const std::string& bmpPath) {
  std::ifstream in(bmpPath, std::ios::binary);
  std::vector<unsigned char> bmp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bmp.size() < 54) return -1;
  auto u32 = [&](size_t at) { return bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 | bmp[at + 3] << 24; };
  const int offset = u32(10), width = u32(18), bytesPerPixel = (bmp[28] | bmp[29] << 8) / 8;
  const int height = std::abs(static_cast<int32_t>(u32(22)));
  const int stride = (width * bytesPerPixel + 3) & ~3;
  int lit = 0;
  for (int y = height / 2 - 40; y < height / 2 + 40; ++y)
    for (int x = width / 2 - 40; x < width / 2 + 40; ++x) {
      size_t at = offset + static_cast<size_t>(y) * stride + x * bytesPerPixel;
      if (at + 2 < bmp.size() && (bmp[at] || bmp[at + 1] || bmp[at + 2])) ++lit;
    }
  return lit;
}

TEST(GameRunTest, FirstRunPlaysTheSpeedTestAndTheLogosThenRemembersIt) {
  TempDir dir;
  GameRun game(dir);
  // The first run's clips cannot be skipped: a shot while they play shows a decoded frame.
  std::string script = WriteScript(dir, "wait 100\nshot " + dir.path() + "/clip.bmp\nkey Escape\nwait 8000\n");
  ASSERT_EQ(game.Run({"--script", script}), 0) << game.Stderr();
  EXPECT_GT(LitPixelsInTheMiddle(dir.path() + "/clip.bmp"), 1000);
  std::ifstream ini(dir.path() + "/config/tarnholt.ini");
  std::string text((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("First Time=0"), std::string::npos) << text << game.Stderr();

  EXPECT_NE(game.Stderr().find("tarnholt: studio logo\n"), std::string::npos) << game.Stderr();

  // Later runs let a key skip the publisher's logo, and the studio's is then not played: the
  // main menu follows at once.
  std::string again = WriteScript(dir, "wait 10\nkey Escape\nwait 500\n");
  ASSERT_EQ(game.Run({"--script", again}), 0) << game.Stderr();
  std::string err = game.Stderr();
  EXPECT_NE(err.find("tarnholt: publisher logo\ntarnholt: main menu"), std::string::npos) << err;
  EXPECT_EQ(err.find("studio logo"), std::string::npos) << err;
}

namespace {

using e2e::Count;
using e2e::SkipFirstRun;

}  // namespace

TEST(GameRunTest, DemoMapThatFailsItsTestShowsItsMessageAndTheMenuAgain) {
  struct Case {
    const char* mapBytes;  // null: no map at all
    const char* message;
  };
  for (Case c : {Case{nullptr, "The demo map could not be opened.  Please reinstall the demo and try again."},
                 Case{"not the shipped map",
                      "The demo map has been modified and cannot be played.  Please reinstall the demo and try again."}}) {
    TempDir dir;
    GameRun game(dir);
    SkipFirstRun(dir);
    // A data set generated into the folder brings its own demo map: this case has none.
    std::filesystem::remove(dir.path() + "/MAPS/y7demo.y7m");
    if (c.mapBytes) {
      std::filesystem::create_directories(dir.path() + "/MAPS");
      std::ofstream(dir.path() + "/MAPS/y7demo.y7m") << c.mapBytes;
    }
    // Logos skipped; new game twice (the menu came back after the first refusal); quit. Each
    // box is closed with its OK button's key.
    std::string script = WriteScript(dir, "wait 10\nkey Escape\nwait 300\nkey n\nwait 300\nkey Return\nwait 300\n"
                                          "key n\nwait 300\nkey Return\nwait 300\n"
                                          "key Escape\nwait 300\nkey Return\nwait 3000\n");
    EXPECT_EQ(game.Run({"--script", script}), 0) << game.Stderr();
    std::string err = game.Stderr();
    EXPECT_EQ(Count(err, c.message), 2u) << err;
    EXPECT_NE(err.find("tarnholt: closing clip"), std::string::npos) << err;
    EXPECT_EQ(err.find("ResourceManager"), std::string::npos) << err;
    EXPECT_NE(err.find(kShutdownTrace), std::string::npos) << err;
  }
}

// The button under the pointer keeps its highlight across a message box: the demo map's
// changed-file box closes over the menu, and New Game, still under the pointer, shows as it
// did before the box, without a move of the mouse.
TEST(GameRunTest, MenuButtonUnderThePointerIsHighlightedAgainAfterAMessageBox) {
  TempDir dir;
  GameRun game(dir);
  SkipFirstRun(dir);
  std::filesystem::create_directories(dir.path() + "/MAPS");
  std::ofstream(dir.path() + "/MAPS/y7demo.y7m") << "not the shipped map";
  const std::string p = dir.path() + "/";
  std::string script = WriteScript(dir, "wait 10\nkey Escape\nwait 300\nmove 100 300\nwait 300\n"
                                        "shot " + p + "plain.bmp\nmove 600 60\nwait 300\nshot " + p + "hover.bmp\n"
                                        "click 600 60\nwait 1500\nkey Return\nwait 1000\nshot " + p + "after.bmp\n");
  ASSERT_EQ(game.Run({"--script", script}), 0) << game.Stderr();
  e2e::Shot plain(p + "plain.bmp"), hover(p + "hover.bmp"), after(p + "after.bmp");
  ASSERT_TRUE(plain.Valid() && hover.Valid() && after.Valid());
  const int x = 520, y = 4, w = 250, h = 140;  // the New Game button
  EXPECT_GT(hover.Differences(plain, x, y, w, h), 100) << "the highlight shows";
  EXPECT_EQ(after.Differences(hover, x, y, w, h), 0) << "and shows again after the box";
}

// The whole road: the logos skipped by a key, the main menu, a new game on the demo map by a
// click and by the hot key, back to the menu each time (Esc, and yes to its question), the
// load choice (no saved game to load yet: the load window says so, and Back leads to the
// menu), and quitting through the menu with the closing clip.
TEST(GameRunTest, MainMenuStartsTheDemoGameReturnsAndQuitsWithTheClosingClip) {
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  const std::string shot = dir.path() + "/menu.bmp";
  std::string script = WriteScript(dir, "wait 10\nkey Escape\nwait 300\nshot " + shot + "\n"
                                        "rclick 600 60\nwait 200\n"                          // its help, no choice
                                        "click 600 60\nwait 500\nkey Escape\nwait 300\nkey Return\nwait 1000\n"  // New Game clicked, left
                                        "key n\nwait 500\nkey Escape\nwait 300\nkey Return\nwait 1000\n"         // its hot key
                                        "key l\nwait 1000\nkey Return\nwait 300\nkey Escape\nwait 500\n"  // Load Game, Back
                                        "click 600 500\nwait 300\nkey Return\nwait 6000\n");  // Quit, OK
  EXPECT_EQ(game.Run({"--script", script}), 0) << game.Stderr();
  std::string err = game.Stderr();
  EXPECT_EQ(Count(err, "tarnholt: game started on y7demo.y7m\n"), 2u) << err;
  EXPECT_EQ(Count(err, "tarnholt: game ended\n"), 2u) << err;
  EXPECT_EQ(Count(err, "tarnholt: main menu\n"), 4u) << err;
  EXPECT_NE(err.find("Are you sure you want to quit?"), std::string::npos) << err;
  EXPECT_NE(err.find("tarnholt: message: There are no saved games to load.\n"), std::string::npos) << err;
  EXPECT_LT(err.find("Start a new game on the demo map."), err.find("game started")) << err;
  EXPECT_NE(err.find(std::string("tarnholt: closing clip\n") + kShutdownTrace), std::string::npos) << err;
  EXPECT_EQ(err.find("ResourceManager"), std::string::npos) << err;
  EXPECT_GT(LitPixelsInTheMiddle(shot), 1000) << "the menu's backdrop";
}

// The adventure screen as a player meets it: the demo map from the main menu shows the map
// view, radar, lists, buttons, resource bar and status panel; ending the turn (and saying yes
// to the reminder) passes the computer players and the date moves on; the pointer at the
// screen's edge and Ctrl with a cursor key move the view, and so does choosing the second hero
// of the list; Esc asks and leads back to the menu.
TEST(GameRunTest, AdventureScreenPlaysTurnsScrollsAndLeavesToTheMenu) {
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  const std::string p = dir.path() + "/";
  std::string script = WriteScript(dir, "wait 10\nkey Escape\nwait 300\nkey n\nwait 2000\nmove 400 300\nwait 300\n"
                                        "shot " + p + "start.bmp\n"
                                        "key e\nwait 300\nkey Return\nwait 2000\nmove 400 300\nwait 300\n"
                                        "shot " + p + "nextday.bmp\n"
                                        "move 2 300\nwait 400\nmove 400 300\nwait 300\n"
                                        "shot " + p + "edge.bmp\n"
                                        "key Ctrl+Down\nwait 300\n"
                                        "shot " + p + "ctrl.bmp\n"
                                        "click 640 260\nwait 300\nmove 400 300\nwait 300\n"
                                        "shot " + p + "second.bmp\n"
                                        "key Escape\nwait 300\nkey Return\nwait 1500\n"
                                        "key Escape\nwait 300\nkey Return\nwait 4000\n");
  ASSERT_EQ(game.Run({"--script", script}), 0) << game.Stderr();
  std::string err = game.Stderr();
  EXPECT_EQ(Count(err, "tarnholt: game ended\n"), 1u) << err;
  EXPECT_EQ(Count(err, "tarnholt: main menu\n"), 2u) << err;
  EXPECT_EQ(err.find("ResourceManager"), std::string::npos) << err;

  e2e::Shot start(p + "start.bmp"), nextDay(p + "nextday.bmp"), edge(p + "edge.bmp"), ctrl(p + "ctrl.bmp"),
      second(p + "second.bmp");
  ASSERT_TRUE(start.Valid() && nextDay.Valid() && edge.Valid() && ctrl.Valid() && second.Valid());
  // Map view, radar, hero row, end-turn button, status panel and resource bar are drawn.
  for (auto [x, y, w, h] : {std::array<int, 4>{8, 8, 592, 544}, {630, 26, 144, 144}, {617, 212, 48, 32},
                            {679, 356, 64, 32}, {614, 400, 176, 166}, {0, 578, 800, 22}}) {
    int lit = 0;
    for (int j = y; j < y + h; j += 2)
      for (int i = x; i < x + w; i += 2) lit += start.At(i, j) != 0;
    EXPECT_GT(lit, w * h / 64) << x << "," << y;  // the radar shows only what is explored
  }
  // The date on the resource bar changed with the new day.
  EXPECT_GT(nextDay.Differences(start, 600, 580, 200, 20), 0);
  // The edge moved the view left, Ctrl and Down moved it down.
  EXPECT_GT(edge.Differences(nextDay, 8, 8, 592, 544), 1000);
  EXPECT_GT(ctrl.Differences(edge, 8, 8, 592, 544), 1000);
  // The second hero of the list, selected, is centred: the view moved again.
  EXPECT_GT(second.Differences(ctrl, 8, 8, 592, 544), 1000);
}

// A week of play on the demo map: the turn is ended (yes to the reminder) until the second
// week has begun, whose announcement names the week in the game's own words. A shot follows
// each end of turn. A box waits for the player (the map's events show some during the week):
// the next end-of-turn keys go to it and close it, and play goes on. The first shot of the
// second week shows the announcement's box.
TEST(GameRunTest, TheFirstNewWeekShowsItsAnnouncement) {
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  const std::string p = dir.path() + "/";
  constexpr int kTurns = 10;  // more than a week's worth: a key now and then lands while the day changes
  std::string script = std::string(e2e::NEW_DEMO_GAME) + "move 400 300\nwait 300\nshot " + p + "day1.bmp\n";
  // While the computer players have the turn the script answers their attacks (the notice,
  // auto combat, the results); a turn that does not come back ends the run at once.
  for (int turn = 1; turn <= kTurns; ++turn)
    script += "key e\nwait 300\nkey Return\nwait 2000\nawait turn 120000 answering\nwait 500\nshot " + p + "turn" +
              std::to_string(turn) + ".bmp\n";
  ASSERT_EQ(game.RunUnlessStalled({"--script", WriteScript(dir, script)}, "script: await turn gave up", 8 * 60 * 1000), 0)
      << game.Stderr();
  const std::string err = game.Stderr();
  // The boxes' texts: one announcement of the week, in real words.
  std::vector<std::string> announcements;
  for (size_t at = err.find("tarnholt: message: "); at != std::string::npos; at = err.find("tarnholt: message: ", at + 1)) {
    std::string message = err.substr(at, err.find('\n', at) - at);
    if (message.find("Week of the ") != std::string::npos) announcements.push_back(message);
  }
  ASSERT_EQ(announcements.size(), 1u) << err;
  EXPECT_EQ(err.find("Array text"), std::string::npos) << err;
  EXPECT_EQ(err.find("ResourceManager"), std::string::npos) << err;

  // The last shot is of the second week (its date on the resource bar); the first shot with
  // that date has the box in the middle of the map view.
  e2e::Shot day1(p + "day1.bmp"), last(p + "turn" + std::to_string(kTurns) + ".bmp");
  ASSERT_TRUE(day1.Valid() && last.Valid());
  int first = kTurns;
  while (first > 1 && e2e::Shot(p + "turn" + std::to_string(first - 1) + ".bmp").Differences(last, 600, 580, 200, 20) == 0)
    --first;
  e2e::Shot week2(p + "turn" + std::to_string(first) + ".bmp");
  EXPECT_GT(week2.Differences(day1, 600, 580, 200, 20), 0) << "a later date than the first day";
  EXPECT_GT(week2.Differences(day1, 250, 240, 100, 100), 100 * 100 / 2) << "the box, at turn " << first;
}

// Closing the window while the adventure screen waits inside one of its own loops (here the
// end-of-turn reminder, as during a step of an animation) leaves through the exit path from
// that loop: the managers are stopped and deleted, giving their pictures back to the cache,
// before the cache is emptied (a sanitizer build reports any picture given back too late).
TEST(GameRunTest, ClosingTheWindowWhileTheAdventureScreenWaitsLeavesCleanly) {
  TempDir dir;
  GameRun game(dir);
  SkipFirstRun(dir);
  e2e::AddGeneratedDemoMap(dir.path());
  std::string script = WriteScript(dir, "wait 10\nkey Escape\nwait 300\nkey n\nwait 2000\n"
                                        "key e\nwait 300\n"          // the reminder box waits
                                        "quit\nwait 300\n");       // the window closes meanwhile
  ASSERT_EQ(game.Run({"--script", script}), 0) << game.Stderr();
  std::string err = game.Stderr();
  EXPECT_NE(err.find("A hero can still move."), std::string::npos) << err;
  EXPECT_EQ(Count(err, "tarnholt: game ended\n"), 0u) << err;  // never back to the menu loop
  EXPECT_NE(err.find(kShutdownTrace), std::string::npos) << err;
  EXPECT_EQ(err.find("ERROR: AddressSanitizer"), std::string::npos) << err;
  EXPECT_EQ(err.find("runtime error"), std::string::npos) << err;
}

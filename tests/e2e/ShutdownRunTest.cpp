// Leaving the game while a window is still open: the script's last line, or the player closing
// the game window, ends the run from inside that window's own loop. The exit path must take the
// window down before the resource cache is emptied, so the run ends with code 0, through the
// whole shutdown trace, and without a sanitizer report of a picture given back too late.
#include "GameRun.h"

namespace {

using e2e::GameRun;
using e2e::WriteScript;

struct OpenWindowCase {
  const char* name;
  const char* opening;  // the script lines after the new game that open the window
  bool quit;            // the player closes the window; else the script simply runs out
};

// The hero row, the town row (pressed twice: select, then enter) of the adventure screen.
const OpenWindowCase OPEN_WINDOWS[] = {
    {"KingdomOverviewHeroes", "key k\nwait 2000\n", false},
    {"KingdomOverviewTowns", "key k\nwait 2000\nkey t\nwait 1000\n", true},
    {"HeroScreen", "click 641 228\nwait 1500\n", true},
    {"TownScreen", "click 770 228\nwait 500\nclick 770 228\nwait 3000\n", false},
    {"SpellBook", "key c\nwait 1500\n", true},
};

void PrintTo(const OpenWindowCase& c, std::ostream* os) { *os << c.name; }

class ShutdownRun : public ::testing::TestWithParam<OpenWindowCase> {};

TEST_P(ShutdownRun, TheGameEndsCleanlyWithTheWindowStillOpen) {
  const OpenWindowCase& c = GetParam();
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  const std::string script = std::string(e2e::NEW_DEMO_GAME) + "await screen adventure 60000\n" + c.opening +
                             (c.quit ? "quit\nwait 300\n" : "");
  ASSERT_EQ(game.Run({"--script", WriteScript(dir, script)}), 0) << game.Stderr();
  const std::string err = game.Stderr();
  EXPECT_NE(err.find("script: screen adventure"), std::string::npos) << err;
  EXPECT_EQ(e2e::Count(err, "tarnholt: game ended\n"), 0u) << "left from inside the window, not the menu loop";
  EXPECT_NE(err.find("tarnholt: deleted executive\ntarnholt: emptied resource cache\n"), std::string::npos) << err;
  EXPECT_EQ(err.find("ERROR: AddressSanitizer"), std::string::npos) << err;
  EXPECT_EQ(err.find("runtime error"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(EachWindow, ShutdownRun, ::testing::ValuesIn(OPEN_WINDOWS),
                         [](const ::testing::TestParamInfo<OpenWindowCase>& info) { return info.param.name; });

}  // namespace

// The demo map started from the main menu with its computer players, their moves shown: the
// game is saved on the first day, then turns are ended until at least ten have passed (a box
// at the start of a turn takes the keys of the next end) and the last day is shot. Each end of
// turn hands the computer players their turns, which they play (walks, visits, town phase) and
// end by themselves; no warning about a stock below 0 is logged, and the first save beside the
// autosave of the last ended turn shows computer heroes moved (hired ones among them) and
// objects taken from the map.
#include "DemoGame.h"
#include "GameRun.h"
#include "SavedGames.h"

#include <string>

namespace {

using e2e::GameRun;
using e2e::LoadSaved;
using e2e::SaveAs;
using e2e::WriteScript;

// The whole run's bound in real time: far more than twenty turns take under the sanitizers.
constexpr int kRunLimitMs = 8 * 60 * 1000;

int ComputerMines(const Game& g) {
  int n = 0;
  for (const Mine& m : g.mines) n += m.owner > 0;
  return n;
}

TEST(ComputerTurnsRunTest, TenEndedTurnsShowComputerHeroesWalkingAndTakingObjects) {
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  const std::string p = dir.path() + "/";
  std::string script = std::string(e2e::NEW_DEMO_GAME) + "move 400 300\nwait 300\nshot " + p + "day1.bmp\n" +
                       SaveAs("First");
  // A box that waits for the player (a week's announcement, a map event, a town event's report)
  // takes the next keys.
  // The computer heroes march on Highmoor within the first week: while the turn is theirs the
  // script answers the attack (the notice, auto combat, the results).
  for (int turn = 1; turn <= 20; ++turn)
    script += "key e\nwait 300\nkey Return\nwait 2000\nawait turn 120000 answering\n";
  script += "wait 500\nshot " + p + "last.bmp\n";
  // A turn that does not come back ends the run at once.
  const int code = game.RunUnlessStalled({"--script", WriteScript(dir, script)}, "script: await turn gave up", kRunLimitMs);
  ASSERT_EQ(code, 0) << "the turn did not come back (-1: stopped after "
                     << e2e::Count(game.Stderr(), "script: turn\n") << " turns)\n" << game.Stderr();
  const std::string err = game.Stderr();
  EXPECT_EQ(err.find("AI player has"), std::string::npos) << err;
  EXPECT_EQ(err.find("ResourceManager"), std::string::npos) << err;

  e2e::Shot day1(p + "day1.bmp"), last(p + "last.bmp");
  ASSERT_TRUE(day1.Valid() && last.Valid());
  EXPECT_GT(last.Differences(day1, 600, 580, 200, 20), 0) << "a later date on the resource bar";

  const auto first = LoadSaved(dir, "First.GM1");
  const auto later = LoadSaved(dir, "AUTOSAVE.GM1");
  ASSERT_TRUE(first && later) << err;
  EXPECT_GE(later->DayNumber(), first->DayNumber() + 10);
  // A computer hero walked when he stands elsewhere than on the first day: one of that day's
  // heroes anywhere else, or one hired or freed since anywhere but in a town, where a hire puts
  // him (the first day's heroes may all have fallen by then to the heroes hired since).
  int moved = 0;
  for (int id = 0; id < MAX_HEROES; ++id) {
    const Hero& was = first->heroes[static_cast<size_t>(id)];
    const Hero& is = later->heroes[static_cast<size_t>(id)];
    if (is.owner <= 0 || is.placement.x < 0 ||
        (is.placement.x == was.placement.x && is.placement.y == was.placement.y &&
         is.placement.level == was.placement.level))
      continue;
    if (is.owner == was.owner || later->FindTownAt(is.placement.x, is.placement.y, is.placement.level) < 0) ++moved;
  }
  EXPECT_GT(moved, 0) << "computer heroes walked";
  EXPECT_TRUE(CountPickupEntrances(*later) < CountPickupEntrances(*first) ||
              ComputerMines(*later) > ComputerMines(*first))
      << "the computer heroes took objects from the map";
}

}  // namespace

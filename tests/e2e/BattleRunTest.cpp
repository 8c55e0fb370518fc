// A battle as a player fights it in the real game: the developer's fixture battle
// (--test-battle fixture: a hero with a ballista, shooters and walkers against a neutral stack)
// driven by a script. The mouse over the enemy shows what a press would do there, a press on an
// empty hex walks, a press on the enemy shoots, and a press on the enemy's left side strikes
// from there; once the enemy has fallen the box names the winner, and the armies and the
// hero's experience are written back.
#include "BattleRunKit.h"
#include "GameRun.h"

#include <fstream>

namespace {

using e2e::At;
using e2e::GameRun;
using e2e::HexCentre;
using e2e::Shot;
using e2e::WriteScript;

// Animations run in the game's own time; a wait this long lets every stack's turn finish.
constexpr const char* TURN = "wait 30000\n";

// Where the fixture puts its stacks: the script's points depend on them.
constexpr const char* LAYOUT[] = {
    "tarnholt: test battle stack 0.0 creature 2 count 12 speed 4 at hex 35\n",
    "tarnholt: test battle stack 0.1 creature 6 count 20 speed 6 at hex 137\n",
    "tarnholt: test battle stack 1.0 creature 0 count 14 speed 3 at hex 100\n",
};

TEST(BattleRun, CursorsWalkShotAndStrikeFromAChosenSideEndTheBattle) {
  TempDir dir;
  GameRun game(dir);
  e2e::SkipFirstRun(dir);
  const std::string d = dir.path() + "/";
  const auto [ex, ey] = HexCentre(100);  // the neutral stack
  const auto [wx, wy] = HexCentre(143);  // six hexes right of the walkers
  std::string script = "wait 15000\n";
  // The walkers act first: the enemy is out of their reach.
  script += At("move", ex, ey) + "wait 200\nshot " + d + "far.bmp\n";
  script += At("move", wx, wy) + "wait 200\nshot " + d + "walk.bmp\n" + At("click", wx, wy) + TURN;
  // The shooters: the same point shows the shot at half damage; a press shoots. Then the
  // computer's stack walks up to hex 132 and the hero's ballista shoots at it there.
  script += At("move", ex, ey) + "wait 200\nshot " + d + "shoot.bmp\n" + At("click", ex, ey) + TURN;
  script += "shot " + d + "round1.bmp\n";
  // The second round: the mouse on the enemy's left side picks the strike from there; the
  // shooters shoot again; and once more in the third round should the enemy still stand.
  const auto [mx, my] = HexCentre(132);
  script += At("move", mx - 20, my + 2) + "wait 200\nshot " + d + "strike.bmp\n" + At("click", mx - 20, my + 2) + TURN;
  script += At("move", mx, my) + "wait 200\n" + At("click", mx, my) + TURN;
  script += At("move", mx - 20, my + 2) + "wait 200\n" + At("click", mx - 20, my + 2) + TURN;
  script += At("move", mx, my) + "wait 200\n" + At("click", mx, my) + TURN;
  script += "shot " + d + "end.bmp\nkey Return\nwait 2000\n";
  EXPECT_EQ(game.Run({"--test-battle", "fixture", "--script", WriteScript(dir, script)}), 0) << game.Stderr();
  const std::string err = game.Stderr();
  for (const char* line : LAYOUT) ASSERT_NE(err.find(line), std::string::npos) << err;

  // Written back: the player keeps both stacks, the neutral side nothing, and the hero gained.
  const std::string won = "tarnholt: test battle fixture won by side 0, army 0: 2x12 6x";
  const size_t at = err.find(won);
  ASSERT_NE(at, std::string::npos) << err;
  const std::string rest = err.substr(at, err.find('\n', at) - at);
  EXPECT_NE(rest.find(", army 1: none, experience "), std::string::npos) << rest;
  EXPECT_GT(std::stoi(rest.substr(rest.rfind(' ') + 1)), 0) << rest;

  Shot far(d + "far.bmp"), walk(d + "walk.bmp"), shoot(d + "shoot.bmp"), round1(d + "round1.bmp"),
      strike(d + "strike.bmp"), end(d + "end.bmp");
  ASSERT_TRUE(far.Valid() && walk.Valid() && shoot.Valid() && round1.Valid() && strike.Valid() && end.Valid());
  // Over the enemy: nothing for the walkers, a broken arrow for the shooters, a sword pointing at
  // it for the strike.
  EXPECT_GT(far.Differences(shoot, ex - 16, ey - 32, 32, 64), 20);
  EXPECT_GT(shoot.Differences(strike, mx - 40, my - 32, 64, 64), 20);
  // The walkers left their hex, and the hex six along has them.
  const auto [sx, sy] = HexCentre(137);
  EXPECT_GT(walk.Differences(round1, sx - 22, sy - 40, 44, 40), 100);
  EXPECT_GT(walk.Differences(round1, wx - 22, wy - 40, 44, 40), 100);
  // The box that names the winner stands in the middle.
  EXPECT_GT(end.Differences(strike, 300, 250, 200, 100), 1000);
}

// Defend, wait and auto combat through the bottom bar's hot keys (D, W, A). The computer's
// stack walks up on its own turns, and auto combat hands the player's side to the computer,
// which fights the battle to its end.
TEST(BattleRun, DefendWaitAndAutoCombatByTheBarsKeys) {
  TempDir dir;
  GameRun game(dir);
  e2e::SkipFirstRun(dir);
  const std::string d = dir.path() + "/";
  const auto [ex, ey] = HexCentre(100);
  const auto [wx, wy] = HexCentre(143);
  std::string script = "wait 15000\nshot " + d + "start.bmp\n";
  script += At("move", wx, wy) + "wait 200\n" + At("click", wx, wy) + TURN;
  script += At("move", ex, ey) + "wait 200\n" + At("click", ex, ey) + TURN + "shot " + d + "round1.bmp\n";
  // The second round: the walkers defend, the shooters wait; when the shooters' turn comes
  // back, auto combat plays the rest.
  script += std::string("key d\n") + TURN + "key w\n" + TURN + "shot " + d + "round2.bmp\n";
  script += "key a\nwait 600000\nshot " + d + "end.bmp\nkey Return\nwait 2000\n";
  EXPECT_EQ(game.Run({"--test-battle", "fixture", "--script", WriteScript(dir, script)}), 0) << game.Stderr();
  const std::string err = game.Stderr();
  const size_t at = err.find("tarnholt: test battle fixture won by side 0, army 0: 2x12 6x");
  ASSERT_NE(at, std::string::npos) << err;
  const std::string rest = err.substr(at, err.find('\n', at) - at);
  EXPECT_NE(rest.find(", army 1: none, experience "), std::string::npos) << rest;

  Shot start(d + "start.bmp"), round1(d + "round1.bmp"), round2(d + "round2.bmp"), end(d + "end.bmp");
  ASSERT_TRUE(start.Valid() && round1.Valid() && round2.Valid() && end.Valid());
  // The computer's stack left its hex in the first round and moved again in the second.
  EXPECT_GT(start.Differences(round1, ex - 22, ey - 40, 44, 40), 100);
  EXPECT_GT(round1.Differences(round2, 100, 100, 600, 400), 100);
  EXPECT_GT(end.Differences(round2, 300, 250, 200, 100), 1000) << "the box that names the winner";
}


// The share of the results window's rectangle (165, 19, 470 x 561) that shows its parchment.
double ParchmentShare(const Shot& shot) {
  int parchment = 0, all = 0;
  for (int y = 19; y < 19 + 561; y += 3)
    for (int x = 165; x < 165 + 470; x += 3, ++all) {
      const uint32_t c = shot.At(x, y);
      const int r = c >> 16, g = (c >> 8) & 0xFF, b = c & 0xFF;
      if (r > 200 && g > 180 && b > 120 && b < 200) ++parchment;
    }
  return static_cast<double>(parchment) / all;
}

// Auto combat plays the battle out, and the results window tells the outcome until OK.
TEST(BattleRun, AutoCombatEndsInTheResultsWindow) {
  TempDir dir;
  GameRun game(dir);
  e2e::SkipFirstRun(dir);
  const std::string d = dir.path() + "/";
  const std::string script = "wait 15000\nshot " + d + "battle.bmp\nkey a\nwait 600000\nshot " + d +
                             "results.bmp\nkey Return\nwait 2000\nshot " + d + "after.bmp\n";
  EXPECT_EQ(game.Run({"--test-battle", "fixture", "--script", WriteScript(dir, script)}), 0) << game.Stderr();
  const std::string err = game.Stderr();
  EXPECT_NE(err.find("tarnholt: test battle fixture won by side 0"), std::string::npos) << err;
  Shot battle(d + "battle.bmp"), results(d + "results.bmp"), after(d + "after.bmp");
  ASSERT_TRUE(battle.Valid() && results.Valid() && after.Valid());
  EXPECT_LT(ParchmentShare(battle), 0.3);
  EXPECT_GT(ParchmentShare(results), 0.5) << "the results window stands over the battlefield";
  EXPECT_LT(ParchmentShare(after), 0.3) << "OK closed it";
}

// With "Quick Combat" the battle is fought hidden: no battlefield is drawn, the results
// window still shows the outcome.
TEST(BattleRun, QuickCombatFightsHiddenAndShowsTheResults) {
  TempDir dir;
  GameRun game(dir);
  e2e::SkipFirstRun(dir);
  std::ofstream(dir.path() + "/config/tarnholt.ini", std::ios::app) << "Quick Combat=1\n";
  const std::string d = dir.path() + "/";
  const std::string script = "wait 20000\nshot " + d + "results.bmp\nkey Return\nwait 2000\n";
  EXPECT_EQ(game.Run({"--test-battle", "fixture", "--script", WriteScript(dir, script)}), 0) << game.Stderr();
  const std::string err = game.Stderr();
  EXPECT_NE(err.find("tarnholt: test battle fixture won by side 0"), std::string::npos) << err;
  Shot results(d + "results.bmp");
  ASSERT_TRUE(results.Valid());
  EXPECT_GT(ParchmentShare(results), 0.5);
  // Nothing of the battlefield: the bar's row below the window stays dark.
  EXPECT_EQ(results.NonBlackBounds(590)[2], -1);
}

// The creature window in battle: T opens the acting stack's full window in the middle of the
// screen, Enter closes it, and a right press on the enemy shows its pop-up while held.
TEST(BattleRun, TheCreatureWindowAndPopUpShowAStack) {
  TempDir dir;
  GameRun game(dir);
  e2e::SkipFirstRun(dir);
  const std::string d = dir.path() + "/";
  const auto [ex, ey] = HexCentre(100);
  std::string script = "wait 15000\nmove 5 5\nwait 200\nshot " + d + "before.bmp\n";
  script += "key t\nwait 500\nshot " + d + "info.bmp\nkey Return\nwait 500\nshot " + d + "closed.bmp\n";
  script += At("rdown", ex, ey) + "wait 300\nshot " + d + "popup.bmp\n" + At("rup", ex, ey) + "wait 500\n";
  EXPECT_EQ(game.Run({"--test-battle", "fixture", "--script", WriteScript(dir, script)}), 0) << game.Stderr();
  Shot before(d + "before.bmp"), info(d + "info.bmp"), closed(d + "closed.bmp"), popup(d + "popup.bmp");
  ASSERT_TRUE(before.Valid() && info.Valid() && closed.Valid() && popup.Valid());
  // The window (298x311) opens up and left of the stack, kept on the screen: for the walkers
  // (acting, at hex 137 by the left edge) at (0, 275), its status bar along its bottom; for the
  // enemy (hex 100 by the right edge) at (502, 198).
  EXPECT_GT(info.Differences(before, 0, 275, 298, 311), 20000);
  EXPECT_GT(info.Differences(before, 9, 561, 280, 18), 1000);
  EXPECT_LT(closed.Differences(before, 9, 561, 280, 18), 1000);
  EXPECT_GT(popup.Differences(before, 502, 198, 298, 311), 20000);
}

}  // namespace

namespace {

// The expert tactician's placement phase (--test-battle tactics) against the same battle without
// it: only the hexes of the player's placement zone (the eight columns from his edge) are
// shaded; the battlefield beyond the zone looks as in the battle without tactics.
TEST(BattleRun, TheTacticsPhaseShadesOnlyThePlacementZone) {
  TempDir dir;
  e2e::SkipFirstRun(dir);
  const std::string d = dir.path() + "/";
  std::vector<std::string> shots;
  for (const char* battle : {"fixture", "tactics"}) {
    GameRun game(dir, battle);
    shots.push_back(d + battle + ".bmp");
    const std::string script = "wait 15000\nmove 5 5\nwait 200\nshot " + shots.back() + "\n";
    EXPECT_EQ(game.Run({"--test-battle", battle, "--script", WriteScript(dir, script)}), 0) << game.Stderr();
  }
  const Shot plain(shots[0]), tactics(shots[1]);
  ASSERT_TRUE(plain.Valid() && tactics.Valid());
  auto differences = [&](int hex) {
    const auto [x, y] = HexCentre(hex);
    return tactics.Differences(plain, x - 12, y - 12, 24, 24);
  };
  // Hexes clear of the stacks and of the box that explains the placement (over the middle).
  for (int inside : {2 * 17 + 3, 4 * 17 + 3, 10 * 17 + 6}) EXPECT_GT(differences(inside), 100) << inside;
  for (int outside : {2 * 17 + 13, 8 * 17 + 12, 10 * 17 + 12}) EXPECT_LT(differences(outside), 10) << outside;
}

}  // namespace

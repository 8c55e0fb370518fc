// A spell cast in battle as a player casts it: a new game on the demo map from the main menu;
// the knight rides at the monster east of Highmoor and, once his placement is over, C opens his
// spell book. The earth tab and its second spread are turned to, Starfall is picked, and the
// pointer over the enemy stack shows the spell's cursor, the status line and the marks of the
// hexes the stones will strike. A press casts it, and the battle's log tells what it killed.
#include <fstream>

#include "BattleRunKit.h"
#include "GameRun.h"

namespace {

using e2e::At;
using e2e::GameRun;
using e2e::HexCentre;
using e2e::Shot;
using e2e::WriteScript;

// The monster's stack stands at hex 100; Starfall strikes it and the hexes around it.
constexpr int ENEMY = 100, INSIDE = 116, OUTSIDE = 98;
// The book stands at (90, 2): the earth tab; Starfall in the second place of the last row of
// the earth tab's second spread.
constexpr int EARTH_TAB_X = 90 + 523 + 40, EARTH_TAB_Y = 2 + 145 + 21;
constexpr int STARFALL_X = 90 + 203 + 39, STARFALL_Y = 2 + 281 + 32;

TEST(BattleSpellRun, TheKnightCastsStarfallFromHisBookAtTheMonsterNearHighmoor) {
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  // The mouse-hex marks show the spell's area.
  std::ofstream(dir.path() + "/config/tarnholt.ini", std::ios::app) << "Show Combat Mouse Hex=1\n";
  const std::string d = dir.path() + "/";
  const auto [ex, ey] = HexCentre(ENEMY);
  std::string script = e2e::NEW_DEMO_GAME;
  // The monster stands five cells east of the hero: a press shows the route, a second walks it.
  // The battle opens with the tactics hint and the placement, which Enter ends.
  script += At("click", 470, 282) + "wait 500\n" + At("click", 470, 282) + "wait 8000\n";
  script += "key Return\nwait 2000\nkey Return\nwait 2000\nkey Return\nwait 15000\n";
  script += At("move", 400, 300) + "wait 500\nshot " + d + "field.bmp\n";
  script += "key c\nwait 1500\nshot " + d + "book.bmp\n";
  script += At("click", EARTH_TAB_X, EARTH_TAB_Y) + "wait 1500\nshot " + d + "earth.bmp\n";
  script += "key Right\nwait 1500\nshot " + d + "spread.bmp\n";
  script += At("click", STARFALL_X, STARFALL_Y) + "wait 1500\n";
  script += At("move", ex, ey) + "wait 500\nshot " + d + "aim.bmp\n";
  script += At("click", ex, ey) + "wait 8000\nshot " + d + "cast.bmp\nkey Return\nwait 2000\n";
  ASSERT_EQ(game.Run({"--script", WriteScript(dir, script)}), 0) << game.Stderr();
  const std::string err = game.Stderr();
  EXPECT_EQ(err.find("ResourceManager"), std::string::npos) << err;

  // The log: the stones fell on the Bonewalkers, and some of them perished.
  const std::string cast = "tarnholt: battle log: The Starfall does ";
  const size_t at = err.find(cast);
  ASSERT_NE(at, std::string::npos) << err;
  const std::string line = err.substr(at, err.find('\n', at) - at);
  const size_t damage = line.find(" damage. ");
  ASSERT_NE(damage, std::string::npos) << line;
  EXPECT_GT(std::stoi(line.substr(damage + 9)), 0) << line;
  EXPECT_NE(line.find("Bonewalker"), std::string::npos) << line;
  EXPECT_NE(line.find("perish"), std::string::npos) << line;

  const Shot field(d + "field.bmp"), book(d + "book.bmp"), earth(d + "earth.bmp"), spread(d + "spread.bmp"),
      aim(d + "aim.bmp"), after(d + "cast.bmp");
  for (const Shot* s : {&field, &book, &earth, &spread, &aim, &after}) ASSERT_TRUE(s->Valid());
  // The book over the battlefield; another tab, then another spread, change its pages.
  EXPECT_GT(book.Differences(field, 100, 10, 600, 580), 200000);
  EXPECT_GT(earth.Differences(book, 180, 70, 430, 400), 5000);
  EXPECT_GT(spread.Differences(earth, 180, 70, 430, 400), 5000);
  // Aimed: the spell's cursor over the stack, the spell named on the status line, and the marks
  // on a hex beside the stack but on none two hexes away.
  EXPECT_GT(aim.Differences(field, ex - 20, ey - 32, 40, 64), 200);
  EXPECT_GT(aim.Differences(field, 216, 562, 396, 34), 100);
  const auto [ix, iy] = HexCentre(INSIDE);
  const auto [ox, oy] = HexCentre(OUTSIDE);
  EXPECT_GT(aim.Differences(field, ix - 20, iy - 20, 40, 40), 40);
  EXPECT_EQ(aim.Differences(field, ox - 20, oy - 20, 40, 40), 0);
  // The battle is over: the results window stands over the field.
  EXPECT_GT(after.Differences(aim, 300, 250, 200, 100), 10000);
}

}  // namespace

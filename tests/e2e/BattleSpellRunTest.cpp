// Spells cast in battle as a player casts them: a new game on the demo map from the main menu;
// the knight rides at the monster east of Highmoor and, once his placement is over, C opens his
// spell book. In one game the earth tab and its second spread are turned to, Starfall is picked,
// and the pointer over the enemy stack shows the spell's cursor, the status line and the marks
// of the hexes the stones will strike. A press casts it, and the battle's log tells what it
// killed. In another he casts Ironhide on his spearmen in the first round and, a hero casting
// once a round, a stone wall on the field in the second. In a third, loaded from a saved game in
// which she has learnt Cheer and her army's spirits are low, she cheers her bowmen and her
// spearmen, and the raised morale gives a cheered stack another turn.
#include <cstdlib>
#include <fstream>
#include <memory>

#include "BattleRunKit.h"
#include "DemoGame.h"
#include "GameRun.h"
#include "MapTestFolder.h"
#include "platform/Paths.h"
#include "world/Army.h"
#include "world/Game.h"
#include "world/Hero.h"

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
// Ironhide in the last row of the earth tab's first spread, under the school's picture; Stone
// Wall in the second row of its right page.
constexpr int IRONHIDE_X = 90 + 117 + 39, IRONHIDE_Y = 2 + 281 + 32;
constexpr int STONE_WALL_X = 90 + 333 + 39, STONE_WALL_Y = 2 + 185 + 32;
// The spearmen start at hex 35; the wall goes up at hex 25, in the empty second row. Before a
// round's cast the pointer rests over the sky, off the field; after it, it stays where it
// pressed, and the status line shows the cast's log line.
constexpr int SPEARMEN = 35, WALL = 25, REST_X = 740, REST_Y = 30;

// The lines of a new game on the demo map up to the first turn of the battle with the monster:
// the monster stands five cells east of the hero, a press shows the route and a second walks
// it; the battle opens with the tactics hint and the placement, which Enter ends.
std::string RideToTheMonster() {
  std::string script = At("click", 470, 282) + "wait 500\n" + At("click", 470, 282) + "wait 8000\n";
  return script + "key Return\nwait 2000\nkey Return\nwait 2000\nkey Return\nwait 15000\n";
}
std::string RideIntoTheBattle() { return e2e::NEW_DEMO_GAME + RideToTheMonster(); }

TEST(BattleSpellRun, TheKnightCastsStarfallFromHisBookAtTheMonsterNearHighmoor) {
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  // The mouse-hex marks show the spell's area.
  std::ofstream(dir.path() + "/config/tarnholt.ini", std::ios::app) << "Show Combat Mouse Hex=1\n";
  const std::string d = dir.path() + "/";
  const auto [ex, ey] = HexCentre(ENEMY);
  std::string script = RideIntoTheBattle();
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

// The bowmen have the first turn of a round, then the monster, then the spearmen; both stand
// guard in the first round, after the hero's Ironhide on the spearmen. In the second round the
// book (15 points left of 20; Ironhide costs 5, Stone Wall 8) raises the wall.
TEST(BattleSpellRun, TheKnightCastsIronhideAndAStoneWallInTwoRounds) {
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  const std::string d = dir.path() + "/";
  const auto [sx, sy] = HexCentre(SPEARMEN);
  const auto [wx, wy] = HexCentre(WALL);
  const std::string rest = At("move", REST_X, REST_Y) + "wait 500\n";
  const std::string earthTab = "key c\nwait 1500\n" + At("click", EARTH_TAB_X, EARTH_TAB_Y) + "wait 1500\n";
  std::string script = RideIntoTheBattle() + rest + "shot " + d + "round1.bmp\n";
  script += earthTab + At("click", IRONHIDE_X, IRONHIDE_Y) + "wait 1500\n";
  script += At("click", sx, sy) + "wait 5000\nshot " + d + "ironhide.bmp\n";
  script += "key d\nwait 20000\nkey d\nwait 20000\n" + rest + "shot " + d + "round2.bmp\n";
  script += earthTab + At("click", STONE_WALL_X, STONE_WALL_Y) + "wait 1500\n";
  script += At("click", wx, wy) + "wait 5000\nshot " + d + "wall.bmp\n";
  ASSERT_EQ(game.Run({"--script", WriteScript(dir, script)}), 0) << game.Stderr();
  const std::string err = game.Stderr();
  EXPECT_EQ(err.find("ResourceManager"), std::string::npos) << err;

  // The log: Ironhide on the spearmen in the first round, the wall in the second.
  const size_t ironhide = err.find("tarnholt: battle log: Dame Aldith casts Ironhide on the Spearmen.\n");
  const size_t wall = err.find("tarnholt: battle log: Dame Aldith casts Stone Wall.\n");
  const std::string round = "tarnholt: battle log: A new round begins.\n";
  ASSERT_NE(ironhide, std::string::npos) << err;
  ASSERT_NE(wall, std::string::npos) << err;
  const size_t second = err.find(round, err.find(round) + 1);
  ASSERT_NE(second, std::string::npos) << err;
  EXPECT_LT(ironhide, second);
  EXPECT_LT(second, wall);
  EXPECT_EQ(e2e::Count(err, "Dame Aldith casts"), 2u) << err;

  const Shot round1(d + "round1.bmp"), shielded(d + "ironhide.bmp"), round2(d + "round2.bmp"), walled(d + "wall.bmp");
  for (const Shot* s : {&round1, &shielded, &round2, &walled}) ASSERT_TRUE(s->Valid());
  // Each cast's line on the status bar, and the spearmen's count in the colour of a stack under a
  // helpful spell.
  EXPECT_GT(shielded.Differences(round1, 216, 562, 396, 34), 100);
  EXPECT_GT(shielded.Differences(round1, sx + 20, sy, 34, 14), 100);
  EXPECT_GT(walled.Differences(round2, 216, 562, 396, 34), 100);
  // The wall stands on its hex and reaches up from it (above the pointer); the field away from
  // it is as it was.
  EXPECT_GT(walled.Differences(round2, wx - 22, wy - 120, 60, 90), 1500);
  EXPECT_EQ(walled.Differences(round2, 450, 100, 150, 100), 0);
}

// Cheer, in the water tab: after the bolt of every school, in the second place of the row under
// the school's picture.
constexpr int WATER_TAB_X = 90 + 523 + 40, WATER_TAB_Y = 2 + 268 + 21;
constexpr int CHEER_X = 90 + 203 + 39, CHEER_Y = 2 + 185 + 32;
constexpr int CHEER = 49;
constexpr int KNIGHT = 1;
constexpr int POWER = 2;  // the primary skill that gives a spell its rounds
// The monster east of Highmoor, and the bowmen's place on the field.
constexpr int MONSTER_X = 16, MONSTER_Y = 8;
constexpr int BOWMEN = 137;

// The demo game as it starts, saved as `name`, after the knight has learnt Cheer, gained the
// power to make it last and the points to cast it twice, and her army's spirits have sunk to
// nothing, as a visit to a graveyard leaves them. The monster's pack has grown to forty, so the
// battle lasts a while.
void WriteCheerGame(const TempDir& dir, const std::string& name) {
  MapTestFolder::Get();
  auto demo = std::make_unique<Game>();
  std::string error;
  ASSERT_TRUE(StartDemoGame(*demo, 7, &error)) << error;
  Hero& knight = demo->heroes[KNIGHT];
  ASSERT_STREQ(knight.name, "Dame Aldith");
  knight.LearnSpell(CHEER);
  knight.primary[POWER] = 10;
  knight.spellPoints = 40;
  knight.tempMorale = static_cast<int8_t>(knight.tempMorale - knight.army.GetMorale(&knight, nullptr, nullptr, false, false));
  ASSERT_EQ(knight.army.GetMorale(&knight, nullptr, nullptr, false, false), 0);
  // The monster's cell: the one of a wandering monster (class 54) nearest to where it was put.
  MapCell* monster = nullptr;
  int nearest = 1000;
  for (int y = 0; y < 20; ++y)
    for (int x = 5; x < 25; ++x) {
      MapCell& cell = demo->map.Cell(x, y, 0);
      const int distance = std::abs(x - MONSTER_X) + std::abs(y - MONSTER_Y);
      if (cell.objectClass == 54 && distance < nearest) monster = &cell, nearest = distance;
    }
  ASSERT_TRUE(monster);
  ASSERT_LE(nearest, 2);
  ASSERT_EQ(monster->data & 0xFFF, 12) << "the pack of twelve";
  monster->data = (monster->data & ~0xFFF) | 40;
  platform::SetGameDirectory(dir.path());
  ASSERT_TRUE(demo->SaveGame(name, false, true, true, false)) << name;
  MapTestFolder::Get();
  game = nullptr;
}

// The spell book's Cheer cast on the stack at `hex`.
std::string CastCheer(int hex) {
  const auto [x, y] = HexCentre(hex);
  return "key c\nwait 1500\n" + At("click", WATER_TAB_X, WATER_TAB_Y) + "wait 1500\n" + At("click", CHEER_X, CHEER_Y) +
         "wait 1500\n" + At("click", x, y) + "wait 5000\n";
}

// Without spirits neither stack of hers ever gets another turn. She cheers her bowmen in the
// first round and her spearmen in the second (both stand guard in the first), then auto combat
// fights on: once they have acted, the raised morale gives a cheered stack another turn, and the
// log says so.
TEST(BattleSpellRun, CheerRaisesMoraleAndACheeredStackGetsAnotherTurn) {
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  WriteCheerGame(dir, "Cheer.GM1");
  const std::string d = dir.path() + "/";
  // The one saved game of the folder, loaded from the main menu's load window.
  std::string script = "wait 10\nkey Escape\nwait 300\nkey l\nwait 1500\nkey Return\nwait 3000\n";
  script += RideToTheMonster() + At("move", REST_X, REST_Y) + "wait 500\nshot " + d + "round1.bmp\n";
  script += CastCheer(BOWMEN) + "shot " + d + "cheered.bmp\nkey d\nwait 20000\nkey d\nwait 20000\n";
  script += At("move", REST_X, REST_Y) + "wait 500\n" + CastCheer(SPEARMEN);
  script += "key a\nwait 150000\nshot " + d + "over.bmp\nkey Return\nwait 2000\n";
  ASSERT_EQ(game.Run({"--script", WriteScript(dir, script)}), 0) << game.Stderr();
  const std::string err = game.Stderr();
  ASSERT_NE(err.find("tarnholt: loaded Cheer.GM1\n"), std::string::npos) << err;
  EXPECT_EQ(err.find("ResourceManager"), std::string::npos) << err;

  const size_t bowmen = err.find("tarnholt: battle log: Dame Aldith casts Cheer on the Bowmen.\n");
  const size_t spearmen = err.find("tarnholt: battle log: Dame Aldith casts Cheer on the Spearmen.\n");
  ASSERT_NE(bowmen, std::string::npos) << err;
  ASSERT_NE(spearmen, std::string::npos) << err;
  EXPECT_LT(bowmen, spearmen);
  const size_t spirits = err.find("tarnholt: battle log: High spirits give the ");
  ASSERT_NE(spirits, std::string::npos) << err;
  EXPECT_LT(bowmen, spirits);
  const Shot round1(d + "round1.bmp"), cheered(d + "cheered.bmp"), over(d + "over.bmp");
  for (const Shot* s : {&round1, &cheered, &over}) ASSERT_TRUE(s->Valid());
  // The cast's line on the status bar, and the battle over: the results window over the field.
  EXPECT_GT(cheered.Differences(round1, 216, 562, 396, 34), 100);
  EXPECT_GT(over.Differences(cheered, 300, 250, 200, 100), 10000);
}

}  // namespace

// An obelisk and a sign as a player meets them in the real game: a new game on the demo map
// from the main menu. The first hero walks onto the obelisk south-west of Highmoor, which shows
// its text and then the puzzle map, and the map comes back when the puzzle is closed; in
// another game it walks onto the sign east of the town and reads its message; in a third it
// casts Survey Land from its spell book, and the world view that opens shows the land's riches.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "DemoGame.h"
#include "GameRun.h"
#include "MapTestFolder.h"
#include "world/Game.h"

namespace {

using e2e::GameRun;
using e2e::Shot;
using e2e::WriteScript;
using namespace e2e::areas;

struct Cell {
  int x = -1, y = -1;
};

// The entrance of the object of the class nearest `from` on the surface of the demo map.
Cell NearestEntrance(const Game& g, int objectClass, Cell from) {
  Cell best;
  int bestDistance = 1 << 30;
  for (int y = 0; y < g.map.size; ++y)
    for (int x = 0; x < g.map.size; ++x) {
      const MapCell& c = g.map.cells[static_cast<size_t>(x + y * g.map.size)];
      if (c.objectClass != objectClass || !(c.flags & CELL_ENTRANCE)) continue;
      const int distance = std::max(std::abs(x - from.x), std::abs(y - from.y));
      if (distance < bestDistance) best = {x, y}, bestDistance = distance;
    }
  return best;
}

// A press on the screen centre of a map cell while the view's centre is `centre`.
std::string ClickCell(Cell cell, Cell centre) {
  const int column = cell.x - centre.x + 9, row = cell.y - centre.y + 8;
  return "click " + std::to_string(8 + 32 * column + 16) + " " + std::to_string(8 + 32 * row + 16) + "\n";
}

TEST(MapKnowledgeRun, TheHeroWalksOntoAnObeliskAndSeesThePuzzleMap) {
  TempDir dir;
  GameRun run(dir);
  e2e::PrepareDemoGame(dir);
  const std::string d = dir.path() + "/";
  // Where the obelisk nearest the first hero stands; the hero stands at the view's centre.
  MapTestFolder::Get();
  auto demo = std::make_unique<Game>();
  std::string error;
  ASSERT_TRUE(StartDemoGame(*demo, 1, &error)) << error;
  const Hero& first = demo->heroes[static_cast<size_t>(demo->players[0].heroIds[0])];
  const Cell heroCell{first.placement.x, first.placement.y};
  const Cell obeliskCell = NearestEntrance(*demo, 57, heroCell);
  game = nullptr;
  ASSERT_GE(obeliskCell.x, 0);
  ASSERT_LE(std::max(std::abs(obeliskCell.x - heroCell.x), std::abs(obeliskCell.y - heroCell.y)), 8);

  std::string script = std::string(e2e::NEW_DEMO_GAME) + "move 700 500\nwait 200\nshot " + d + "start.bmp\n";
  // Under the shroud at first: the hero walks to the road three rows north of it, from where
  // it shows (the cell west of that holds a tree).
  const Cell near{obeliskCell.x + 2, obeliskCell.y - 3};
  script += ClickCell(near, heroCell) + "wait 500\n" + ClickCell(near, heroCell) + "wait 6000\n";
  script += ClickCell(obeliskCell, near) + "wait 500\n" + ClickCell(obeliskCell, near) + "wait 6000\n";
  script += "shot " + d + "obelisk.bmp\nkey Return\nwait 2500\nshot " + d + "puzzle.bmp\n";
  script += "key Escape\nwait 1500\nshot " + d + "end.bmp\n";
  ASSERT_EQ(run.Run({"--script", WriteScript(dir, script)}), 0) << run.Stderr();
  EXPECT_EQ(run.Stderr().find("ResourceManager"), std::string::npos) << run.Stderr();

  const Shot start(d + "start.bmp"), obelisk(d + "obelisk.bmp"), puzzle(d + "puzzle.bmp"), end(d + "end.bmp");
  for (const Shot* s : {&start, &obelisk, &puzzle, &end}) ASSERT_TRUE(s->Valid());
  // The obelisk's box over the map, then the puzzle map over the whole view, then the map.
  EXPECT_GT(obelisk.Differences(start, 250, 180, 300, 240), 1000);
  EXPECT_GT(puzzle.Differences(obelisk, 8, 8, 592, 544), 50000);
  EXPECT_GT(end.Differences(puzzle, 8, 8, 592, 544), 30000);
}

// The sign east of Highmoor: the hero walks along the road east of its start, from where a
// press on the sign's post walks it there; the sign's own message stands over the map until
// it is answered.
TEST(MapKnowledgeRun, TheHeroWalksOntoASignAndReadsIt) {
  TempDir dir;
  GameRun run(dir);
  e2e::PrepareDemoGame(dir);
  const std::string d = dir.path() + "/";
  std::string script = std::string(e2e::NEW_DEMO_GAME) + "move 700 500\nwait 200\n";
  script += "click 440 344\nwait 500\nclick 440 344\nwait 5000\nshot " + d + "road.bmp\n";
  script += "click 344 216\nwait 500\nclick 344 216\nwait 5000\nshot " + d + "sign.bmp\n";
  script += "key Return\nwait 1500\nshot " + d + "read.bmp\n";
  ASSERT_EQ(run.Run({"--script", WriteScript(dir, script)}), 0) << run.Stderr();
  const Shot road(d + "road.bmp"), sign(d + "sign.bmp"), read(d + "read.bmp");
  for (const Shot* s : {&road, &sign, &read}) ASSERT_TRUE(s->Valid());
  EXPECT_GT(sign.Differences(read, 250, 220, 300, 160), 1000);
  EXPECT_GT(sign.Differences(road, 250, 220, 300, 160), 1000);
}

// Survey Land from the adventure map: C opens the first hero's spell book at its adventure
// spells, the first of which is Survey Land (5 of his 20 points). The world view it opens is
// the one V opens, with the resources shown also on land nobody has explored yet; Esc closes it
// and the map comes back, the hero's points spent.
TEST(MapKnowledgeRun, TheHeroCastsSurveyLandAndSeesTheWorldView) {
  // The book stands at (90, 2); its first place at (117, 89); the hero's spell points in the
  // status panel.
  constexpr int SURVEY_X = 90 + 117 + 39, SURVEY_Y = 2 + 89 + 32;
  constexpr int POINTS_X = 755, POINTS_Y = 470, POINTS_W = 30, POINTS_H = 35;
  TempDir dir;
  GameRun run(dir);
  e2e::PrepareDemoGame(dir);
  const std::string d = dir.path() + "/";
  std::string script = std::string(e2e::NEW_DEMO_GAME) + "move 700 500\nwait 200\nshot " + d + "start.bmp\n";
  script += "key v\nwait 1000\nshot " + d + "plain.bmp\nkey Escape\nwait 1000\n";
  script += "key c\nwait 1500\nclick " + std::to_string(SURVEY_X) + " " + std::to_string(SURVEY_Y) + "\nwait 2500\n";
  script += "move 700 500\nwait 500\nshot " + d + "survey.bmp\nkey Escape\nwait 1500\nshot " + d + "closed.bmp\n";
  ASSERT_EQ(run.Run({"--script", WriteScript(dir, script)}), 0) << run.Stderr();
  EXPECT_EQ(run.Stderr().find("ResourceManager"), std::string::npos) << run.Stderr();

  const Shot start(d + "start.bmp"), plain(d + "plain.bmp"), survey(d + "survey.bmp"), closed(d + "closed.bmp");
  for (const Shot* s : {&start, &plain, &survey, &closed}) ASSERT_TRUE(s->Valid());
  // The world view over the map view and the status panel's place, with V's own legend.
  EXPECT_GT(survey.Differences(start, LEGEND_X, LEGEND_Y, LEGEND_W, LEGEND_H), LEGEND_W * LEGEND_H / 2);
  EXPECT_GT(survey.Differences(start, MAP_X, MAP_Y, MAP_W, MAP_H), MAP_W * MAP_H / 4);
  EXPECT_EQ(survey.Differences(plain, LEGEND_X, LEGEND_Y, LEGEND_W, LEGEND_H), 0);
  // The resources' symbols on unexplored land, black in V's view; the explored land as V shows it.
  int revealed = 0;
  for (int y = MAP_Y; y < MAP_Y + MAP_H; ++y)
    for (int x = MAP_X; x < MAP_X + MAP_W; ++x) revealed += plain.At(x, y) == 0 && survey.At(x, y) != 0;
  EXPECT_GT(revealed, 500);
  EXPECT_LT(survey.Differences(plain, MAP_X, MAP_Y, MAP_W, MAP_H), MAP_W * MAP_H / 50);
  // Closed: the adventure map as it was (but for its animations), the spell points spent.
  EXPECT_LT(closed.Differences(start, MAP_X, MAP_Y, MAP_W, MAP_H), MAP_W * MAP_H / 50);
  EXPECT_GT(closed.Differences(start, POINTS_X, POINTS_Y, POINTS_W, POINTS_H), 10);
}

}  // namespace

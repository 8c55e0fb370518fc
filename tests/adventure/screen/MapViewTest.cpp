// The map view: clipping to the view, the border around the map, the order of objects and
// figures by layer, owner flags, animation frames, roads, route arrows and the shroud; the
// palette cycling's drawing of only the cells of water, lava and rivers.
#include "MapViewFixture.h"
#include "adventure/screen/TerrainPaletteCycle.h"
#include "engine/loop/IdleTick.h"
#include "engine/ui/TWindow.h"

namespace advtest {
namespace {

using MapView = MapViewFixture;

TEST_F(MapView, ClipsToTheViewAndDrawsTheBorderAroundTheMap) {
  Draw();
  const uint16_t grass = TileColour(GRASS + 8);
  EXPECT_EQ(Pixel(7, 100), 0xFFFF);   // column 0 loses its left 8 pixels
  EXPECT_EQ(Pixel(8, 100), grass);
  EXPECT_EQ(Pixel(599, 100), grass);  // column 18 shows its left 24
  EXPECT_EQ(Pixel(600, 100), 0xFFFF);
  EXPECT_EQ(Pixel(100, 7), 0xFFFF);
  EXPECT_EQ(Pixel(100, 551), grass);
  EXPECT_EQ(Pixel(100, 552), 0xFFFF);

  adv.viewX = -9;
  adv.viewY = -8;
  Draw();
  struct Case {
    int x, y, frame;
  } cases[] = {{-1, -1, 16}, {-2, 5, 6}, {5, -1, 21}, {-1, 6, 34}, {-3, -3, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(CellPixel(c.x, c.y), TileColour(EDGE + c.frame));
  }
}

TEST_F(MapView, FiguresGoBetweenTheLayersOfTheObjectsOnTheirCells) {
  AddHero(3, 1, 10, 10);
  int tile = AddTemplate(118);
  Draw();
  // The hero stands in the bottom-middle of its 96 x 64 frame: pieces on cells (9..11, 9..10).
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 3; ++column) {
      SCOPED_TRACE(testing::Message() << "piece " << column << "," << row);
      EXPECT_EQ(CellPixel(9 + column, 9 + row), TileColour(HERO_PIECE + 3 * row + column));
      EXPECT_EQ(CellPixel(9 + column, 9 + row, 1, 16), TileColour(HERO_FLAG));  // the flag behind the hero
    }
  // Its bottom half goes over layers 0 and 1 of its own cell, its top half over layers 0-2 of
  // the cell above; a flat object lies under everything whatever its layer.
  struct Case {
    int y, layer;
    bool flat;
    bool heroOnTop;
  } cases[] = {{10, 0, false, true}, {10, 1, false, true}, {10, 2, false, false}, {10, 6, false, false},
               {9, 2, false, true},   {9, 3, false, false},  {10, 6, true, true},   {9, 6, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.y << " layer " << c.layer << (c.flat ? " flat" : ""));
    for (MapCell& cell : game->map.cells) cell.drawEntries.clear();
    int t = c.flat ? AddTemplate(118, 1, 1, true) : tile;
    AddObject(t, 10, c.y, c.layer, 0, false);
    Draw();
    int piece = 3 * (c.y - 9) + 1;
    EXPECT_EQ(CellPixel(10, c.y), c.heroOnTop ? TileColour(HERO_PIECE + piece) : TileColour(OBJECT + t));
  }
}

TEST_F(MapView, FlaggedObjectsShowTheirOwnersColourAndOthersLeaveFlagPixelsOpen) {
  int mine = AddTemplate(53, 1, 1, false, true);
  int rock = AddTemplate(118, 1, 1, false, true);
  game->mines.resize(2);
  game->mines[0].owner = 2;
  game->mines[1].owner = -1;
  AddObject(mine, 5, 5, 0, 0);
  AddObject(mine, 7, 5, 0, 1);
  AddObject(rock, 9, 5, 0);
  Draw();
  EXPECT_EQ(CellPixel(5, 5, 2), adv.ownerColours[3]);  // player 2: "game.pal" entry 66
  EXPECT_EQ(CellPixel(7, 5, 2), adv.ownerColours[0]);  // no owner: entry 63
  EXPECT_EQ(CellPixel(9, 5, 2), TileColour(GRASS + 8)); // not flaggable: the flag pixels stay open
  EXPECT_EQ(CellPixel(5, 5, 20), TileColour(OBJECT + mine));
}

TEST_F(MapView, AnimatedSpritesFollowTheCounterAndAnEmptySpriteDrawsNothing) {
  int t = AddTemplate(118);
  adv.templateSprites[t] = art.Solid(SPRITE_TYPE_ADVOBJ, 32, 32, 4, OBJECT);
  int o = AddObject(t, 6, 6, 0);
  game->map.objects[o].randomByte = 3;
  adv.animationFrame = 6;
  Draw();
  EXPECT_EQ(CellPixel(6, 6), TileColour(OBJECT + (3 + 6) % 4));
  adv.templateSprites[t] = art.Make(SPRITE_TYPE_ADVOBJ, 32, 32, 0, 0, nullptr);
  Draw();
  EXPECT_EQ(CellPixel(6, 6), TileColour(GRASS + 8));
}

TEST_F(MapView, RoadsLieHalfACellLowerAndStopAtTheMapsBottom) {
  game->map.Cell(10, 30, 0).road = 1;
  game->map.Cell(12, 35, 0).road = 1;
  adv.viewY = 27;  // the lowest origin: the map's last row is view row 8
  Draw();
  const uint16_t road = TileColour(ROAD);
  EXPECT_EQ(CellPixel(10, 30, 16, 8), TileColour(GRASS + 8));
  EXPECT_EQ(CellPixel(10, 30, 16, 20), road);
  EXPECT_EQ(CellPixel(10, 31, 16, 8), road);
  EXPECT_EQ(CellPixel(12, 35, 16, 20), road);
  EXPECT_NE(CellPixel(12, 36, 16, 4), road);  // nothing below the map
}

TEST_F(MapView, RouteMarksFollowTheTurnShapesAndTheMovementLeft) {
  EXPECT_EQ(TurnShape(2, 2), 10);
  EXPECT_EQ(TurnShape(0, 1), 17);
  EXPECT_EQ(TurnShape(2, 0), 0);
  EXPECT_EQ(TurnShape(4, 0), 8);
  EXPECT_EQ(TurnShape(7, 3), 11);
  Hero& hero = AddHero(1, 0, 5, 5);
  auto steps = [](const std::vector<int>& directions) { return RouteStepsFrom(mappoint::Pack(5, 5, 0), directions); };
  std::vector<int> paidFrom;  // the movement left each step is paid from; each step costs 100
  auto cost = [&](uint32_t, int, int movementLeft) {
    paidFrom.push_back(movementLeft);
    return 100;
  };
  struct Case {
    int movement;
    std::vector<int> route;
    std::vector<uint16_t> marks;
    bool movable;
  } cases[] = {
      {200, {2, 2, 2}, {12, 12, 26}, true},
      {50, {2, 2, 2}, {37, 37, 26}, false},
      {300, {2, 3, 4}, {21, 22, 1}, true},  // east, then south-east, then south
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.movement);
    hero.movementLeft = c.movement;
    paidFrom.clear();
    EXPECT_EQ(adv.MarkRoute(hero, steps(c.route), cost), c.movable);
    EXPECT_EQ(paidFrom, (std::vector<int>{c.movement, c.movement - 100, c.movement - 200}));
    int x = 5, y = 5;
    for (size_t i = 0; i < c.route.size(); ++i) {
      x += DirectionOffsets[c.route[i]][0];
      y += DirectionOffsets[c.route[i]][1];
      EXPECT_EQ(adv.GetRouteMark(x, y, 0), c.marks[i]) << i;
    }
  }
  // The arrows are frame mark - 1, drawn while the route is shown.
  hero.movementLeft = 200;
  adv.MarkRoute(hero, steps({2, 2, 2}), cost);
  Draw();
  EXPECT_EQ(CellPixel(6, 5), TileColour(ARROW + 11));
  EXPECT_EQ(CellPixel(8, 5), TileColour(ARROW + 25));
  adv.routeShown = false;
  Draw();
  EXPECT_EQ(CellPixel(8, 5), TileColour(GRASS + 8));
}

TEST_F(MapView, ShroudPiecesFollowTheUnexploredNeighbours) {
  GameMap& map = game->map;
  auto hide = [&](int x, int y) { map.Visibility(x, y, 0) = 0; };
  hide(10, 10);                      // alone: every neighbour explored
  hide(15, 12), hide(15, 11), hide(16, 12);  // above and right unexplored: mask 3, piece 29 mirrored
  for (int y = 0; y < 36; ++y)       // the top-left corner all unexplored but row 1 at x 4 and 9
    for (int x = 0; x < 13; ++x)
      if (y <= 2 && !(y == 1 && (x == 4 || x == 9))) hide(x, y);
  EXPECT_EQ(adv.GetShroudEdgeCode(10, 10, 0), 11);
  EXPECT_EQ(adv.GetShroudEdgeCode(15, 12, 0), 129);
  EXPECT_EQ(adv.GetShroudEdgeCode(4, 0, 0), 5);  // mask 251: first row, only the cell below explored
  Draw();
  auto edge = [&](int frame) { return TileColour(SHROUD_EDGE + frame); };
  EXPECT_EQ(CellPixel(10, 10, 4), edge(10));
  EXPECT_EQ(CellPixel(10, 10, 24), TileColour(GRASS + 8));
  EXPECT_EQ(CellPixel(15, 12, 24), edge(28));  // mirrored: the piece's left half shows at the right
  EXPECT_EQ(CellPixel(15, 12, 4), TileColour(GRASS + 8));
  EXPECT_EQ(CellPixel(4, 0, 4), edge(4));
  EXPECT_EQ(CellPixel(9, 0, 4), edge(5));      // odd column
  EXPECT_EQ(CellPixel(7, 0), TileColour(SHROUD + (((85 * 7) ^ 0) >> 6 & 3)));
}

TEST_F(MapView, HiddenMapShowsTheFirstCellsUnderFullShroudAndNoMovesMeansNoDrawing) {
  mapHidden = true;
  adv.viewX = adv.viewY = 5;
  Draw();
  for (int x : {0, 3, 11})
    for (int y : {0, 5}) EXPECT_EQ(Pixel(32 * x + 16, 8 + 32 * y + 16), TileColour(SHROUD + ((((85 * x) ^ (85 * y)) >> 6) & 3)));
  mapHidden = false;

  showMoves = false;
  heroWindowManager->screen->FillRect(0, 0, 800, 600, 0xFFFF);
  EXPECT_EQ(adv.DrawMapView(false), 0);
  EXPECT_EQ(Pixel(300, 300), 0xFFFF);
  EXPECT_EQ(adv.DrawMapView(true), 1);
  EXPECT_NE(Pixel(300, 300), 0xFFFF);
}

// The palette cycling draws only the cells that show the rotated colours, each as a whole
// drawing of the view would: a lake under the view's corner with a road from the row above
// reaching into it, an object and a hero on its shore, a river elsewhere. Other cells are left
// alone, and nothing is drawn while another window covers the view.
TEST_F(MapView, PaletteCyclingDrawsOnlyTheCellsOfTheCyclingColours) {
  constexpr int WATER = 8;
  // Water tiles and the clear river in the cycled colours: each column its own entry.
  adv.sprites.terrain[WATER] = art.Make(SPRITE_TYPE_TILESET, 32, 32, 1, 4,
                                        [](int, int, int x, int) { return uint16_t(229 + x % 12); });
  adv.sprites.rivers[1] = art.Make(SPRITE_TYPE_TILESET, 32, 32, 1, 4, [](int, int, int x, int y) {
    return x > 8 && x < 24 ? uint16_t(183 + y % 12) : datagen::FramePicture::kTransparent;
  });
  for (int i = 0; i < 4; ++i) adv.sprites.corners[i] = art.Solid(SPRITE_TYPE_INTERFACE, 46, 46, 8, 140);
  adv.viewX = adv.viewY = 2;
  for (int y = 1; y <= 6; ++y)
    for (int x = 1; x <= 7; ++x) game->map.Cell(x, y, 0).terrain = WATER;
  game->map.Cell(4, 3, 0).road = 1;  // its lower half lies on the water cell below
  AddObject(AddTemplate(118), 5, 5, 0);
  AddHero(2, 0, 8, 4);
  game->map.Cell(15, 12, 0).river = 1;
  game->map.Cell(15, 13, 0).river = 1;

  advManager = &adv;
  adv.state = MANAGER_OPEN;
  paletteCyclingEnabled = true;
  screenKind = SCREEN_KIND_MAP;
  Draw();
  // A grass cell far from the water, marked: a cell that is drawn again loses the mark.
  heroWindowManager->screen->FillRect(32 * (12 - adv.viewX) + 4, 8 + 32 * (14 - adv.viewY) + 4, 8, 8, 0x1234);
  Bitmap16 before(800, 600);
  heroWindowManager->screen->BlitToBitmap(0, 0, 800, 600, before, 0, 0, 0);

  TWindow other(100, 100, 50, 50, 0);
  heroWindowManager->top = &other;
  CycleTerrainPalettes();
  heroWindowManager->top = nullptr;
  int changed = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) changed += Pixel(x, y) != before.Pixel(x, y);
  EXPECT_EQ(changed, 0) << "covered by another window";

  CycleTerrainPalettes();
  EXPECT_EQ(CellPixel(12, 14, 6, 6), 0x1234) << "a cell without cycling colours is not drawn";
  Bitmap16 cycled(800, 600);
  heroWindowManager->screen->BlitToBitmap(0, 0, 800, 600, cycled, 0, 0, 0);
  Draw();  // the whole view, with the colours as they are now
  changed = 0;
  int wrong = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      if (x >= 32 * (12 - adv.viewX) && x < 32 * (13 - adv.viewX) && y >= 8 + 32 * (14 - adv.viewY) &&
          y < 8 + 32 * (15 - adv.viewY))
        continue;  // the marked cell
      const bool inView = x >= 8 && x < 600 && y >= 8 && y < 552;
      if (!inView) continue;  // the fixture's whole drawing paints the rest white
      changed += cycled.Pixel(x, y) != before.Pixel(x, y);
      wrong += cycled.Pixel(x, y) != Pixel(x, y);
    }
  EXPECT_GT(changed, 32 * 32 * 4) << "the water and the river moved on";
  EXPECT_EQ(wrong, 0) << "the cells drawn again match a whole drawing";
  advManager = nullptr;
}

}  // namespace
}  // namespace advtest

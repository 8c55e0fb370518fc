// The radar (block layout per map size, cell colours, the view frame) and the selection rules
// (centring, lifting the selected hero, putting it back, scrolling limits).
#include "MapViewFixture.h"
#include "engine/core/Settings.h"

namespace advtest {
namespace {

using Radar = MapViewFixture;
using Selection = MapViewFixture;

uint16_t RadarPixel(int x, int y) { return heroWindowManager->screen->Pixel(AdvManager::RADAR_LEFT + x, AdvManager::RADAR_TOP + y); }

TEST_F(Radar, PaintsOneBlockPerCellForEveryMapSize) {
  struct Case {
    int size;
    std::vector<int> widths;   // of columns 0, 1, 2, 3
    std::vector<int> heights;  // of rows 0, 1, 2, 3
  } cases[] = {{36, {4, 4, 4, 4}, {4, 4, 4, 4}},
               {72, {2, 2, 2, 2}, {2, 2, 2, 2}},
               {108, {2, 1, 1, 2}, {1, 1, 2, 1}},
               {144, {1, 1, 1, 1}, {1, 1, 1, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    MakeMap(c.size);
    // A chequer board of explored cells: black and ground colour alternate block by block.
    for (int y = 0; y < c.size; ++y)
      for (int x = 0; x < c.size; ++x) game->map.Visibility(x, y, 0) = (x + y) % 2 == 0;
    heroWindowManager->screen->FillRect(0, 0, 800, 600, 0xFFFF);
    adv.DrawRadarAt(200, 200, 0, false, false, false, false);  // frame outside the radar
    const uint16_t ground = TileColour(8);
    int top = 0;
    for (int y = 0; y < 4; ++y) {
      int left = 0;
      for (int x = 0; x < 4; ++x) {
        uint16_t expected = (x + y) % 2 == 0 ? ground : 0;
        for (int r = 0; r < c.heights[y]; ++r)
          for (int k = 0; k < c.widths[x]; ++k) ASSERT_EQ(RadarPixel(left + k, top + r), expected) << x << "," << y;
        left += c.widths[x];
      }
      top += c.heights[y];
    }
    EXPECT_EQ(RadarPixel(143, 143), ground);  // the last cell ends at the corner
    EXPECT_EQ(heroWindowManager->screen->Pixel(AdvManager::RADAR_LEFT + 144, AdvManager::RADAR_TOP), 0xFFFF);
  }
}

TEST_F(Radar, OwnersColourOnlyBlockedCellsAndEntrancesAndHiddenCellsAreBlack) {
  const uint16_t ground = TileColour(8), obstacle = TileColour(9);
  int mine = AddTemplate(53, 3, 1);
  int rock = AddTemplate(118, 2, 1);
  game->mines.resize(1);
  AddObject(mine, 6, 2, 0, 0);
  game->map.Cell(4, 2, 0).flags |= CELL_PASSABLE;  // the mine's left cell is open ground
  AddObject(rock, 6, 5, 0);
  game->map.Cell(6, 5, 0).flags &= static_cast<uint16_t>(~(CELL_ENTRANCE | CELL_PASSABLE));
  game->map.Cell(5, 5, 0).flags |= CELL_PASSABLE;
  AddHero(7, 1, 2, 8);
  game->map.Visibility(0, 0, 0) = 0;
  adv.DrawRadar(false);
  auto cell = [](int x, int y) { return RadarPixel(4 * x + 1, 4 * y + 1); };
  EXPECT_EQ(cell(6, 2), adv.ownerColours[0]);  // the neutral mine's entrance
  EXPECT_EQ(cell(5, 2), adv.ownerColours[0]);  // and its blocked cell
  EXPECT_EQ(cell(4, 2), ground);               // its open cell keeps the ground colour
  EXPECT_EQ(cell(6, 5), obstacle);
  EXPECT_EQ(cell(5, 5), ground);
  EXPECT_EQ(cell(2, 8), adv.ownerColours[2]);  // player 1's hero
  EXPECT_EQ(cell(0, 0), 0);

  game->mines[0].owner = 2;
  mapHidden = true;
  adv.DrawRadar(false);
  EXPECT_EQ(cell(6, 2), 0);
  mapHidden = false;
  adv.DrawRadar(false);
  EXPECT_EQ(cell(6, 2), adv.ownerColours[3]);
}

TEST_F(Radar, TheSelectedHeroShowsOnItsCellAlthoughLiftedOffTheMap) {
  AddHero(4, 0, 12, 12);
  adv.SelectHero(4, false, false, false);
  ASSERT_NE(game->map.Cell(12, 12, 0).objectClass, 34);
  adv.DrawRadar(false);
  EXPECT_EQ(RadarPixel(4 * 12 + 2, 4 * 12 + 2), adv.ownerColours[1]);
}

TEST_F(Radar, TheViewFrameIsCutAtTheRadarsEdges) {
  // Frame 3 (map view on a 72 map): every pixel names its own position.
  adv.sprites.radar = art.Make(SPRITE_TYPE_INTERFACE, 40, 36, 1, 4, [](int, int f, int x, int y) {
    return f == 3 ? uint16_t(10 + (x + 7 * y) % 240) : datagen::FramePicture::kTransparent;
  });
  MakeMap(72);
  adv.DrawRadarAt(-9, -8, 0, false, false, false, false);
  EXPECT_EQ(RadarPixel(0, 0), TileColour(10 + (18 + 7 * 16) % 240));
  EXPECT_EQ(RadarPixel(21, 19), TileColour(10 + (39 + 7 * 35) % 240));
  EXPECT_EQ(RadarPixel(22, 20), TileColour(8));  // beyond the frame: the map
  adv.DrawRadarAt(60, 60, 0, false, false, false, false);  // 120 + 40 > 144: cut
  EXPECT_EQ(RadarPixel(120, 120), TileColour(10));
  EXPECT_EQ(RadarPixel(143, 143), TileColour(10 + (23 + 7 * 23) % 240));
}

TEST_F(Selection, SelectingAHeroCentresTheViewAndLiftsItUntilATownIsSelected) {
  Hero& hero = AddHero(2, 0, 20, 15, 3);
  game->towns.resize(1);
  game->towns[0].townX = 5;
  game->towns[0].townY = 30;
  adv.SelectHero(2, false, false, false);
  EXPECT_EQ(adv.viewX, 11);
  EXPECT_EQ(adv.viewY, 7);
  EXPECT_TRUE(adv.selectedHeroLifted);
  EXPECT_EQ(game->map.Cell(20, 15, 0).objectClass, 0);
  EXPECT_EQ(currentPlayer->selectedHero, 2);

  // The lifted hero is drawn in pieces at the view centre, then flag and hero again half
  // see-through over everything.
  Draw();
  const uint16_t body = TileColour(HERO_PIECE + 4), flag = TileColour(HERO_FLAG);
  EXPECT_EQ(CellPixel(20, 15), Blend(body, Blend(flag, body)));

  adv.walkFacing = 5;
  adv.SelectTown(0, false, false);
  EXPECT_FALSE(adv.selectedHeroLifted);
  EXPECT_EQ(game->map.Cell(20, 15, 0).objectClass, 34);
  EXPECT_EQ(hero.direction, 5);
  EXPECT_EQ(currentPlayer->selectedHero, 255);
  EXPECT_EQ(currentPlayer->selectedTown, 0);
  EXPECT_EQ(adv.viewX, -4);
  EXPECT_EQ(adv.viewY, 22);
}

TEST_F(Selection, AHeroOutOfSightIsSelectedWithoutMovingTheView) {
  AddHero(2, 0, 30, 30);
  for (int y = 28; y <= 32; ++y)
    for (int x = 28; x <= 32; ++x) game->map.Visibility(x, y, 0) = 0x2;  // seen by player 1 only
  adv.viewX = 3;
  adv.viewY = 4;
  adv.SelectHero(2, false, false, false);
  EXPECT_EQ(adv.viewX, 3);
  EXPECT_EQ(adv.viewY, 4);
  game->map.Visibility(31, 31, 0) = 1;  // a neighbour in sight is enough
  adv.SelectHero(2, false, false, false);
  EXPECT_EQ(adv.viewX, 21);
}

TEST_F(Selection, ScrollingMovesBySpeedAndStopsAtTheMapsEdge) {
  struct Case {
    int setting, step, stored;
  } cases[] = {{0, 1, 0}, {1, 2, 1}, {2, 3, 2}, {5, 3, 2}, {-1, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    settings.windowScrollSpeed = c.setting;
    adv.viewX = adv.viewY = 0;
    EXPECT_TRUE(adv.ScrollView(3, false));
    EXPECT_EQ(adv.viewX, c.step);
    EXPECT_EQ(adv.viewY, c.step);
    EXPECT_EQ(settings.windowScrollSpeed, c.stored);
  }
  settings.windowScrollSpeed = 2;
  adv.viewX = 20;
  while (adv.ScrollView(2, false)) {
  }
  EXPECT_EQ(adv.viewX, 26);  // the view centre on the last column
  adv.viewX = adv.viewY = -7;
  EXPECT_TRUE(adv.ScrollView(7, false));
  EXPECT_EQ(adv.viewX, -9);
  EXPECT_EQ(adv.viewY, -8);
  EXPECT_FALSE(adv.ScrollView(0, false));
}

TEST_F(Selection, TheNextMovableHeroCanPayAStepFromItsCellAndIsAwake) {
  // A step on grass costs 100.
  struct Case {
    int id, movement;
    bool asleep;
  } heroes[] = {{1, 99, false}, {2, 500, true}, {3, 100, false}};
  for (const Case& c : heroes) {
    Hero& h = AddHero(c.id, 0, 4 * c.id, 10);
    h.flyLevel = h.waterWalkLevel = -1;
    h.movementLeft = c.movement;
    h.asleep = c.asleep;
  }
  EXPECT_EQ(AdvManager::NextMovableHero(*currentPlayer), 3);
  game->heroes[3].movementLeft = 99;
  EXPECT_EQ(AdvManager::NextMovableHero(*currentPlayer), -1);
}

}  // namespace
}  // namespace advtest

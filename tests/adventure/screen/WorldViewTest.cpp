// The world view and the puzzle map: the reduced picture's geometry (sample offsets rounded
// half to even, columns, rows, margins, origin clamping), the symbol frames and the view
// spells' switches; the reduced map drawn on test sprites (whole terrain, no shroud, symbols);
// and on the generated art the two windows opening and closing, the puzzle pieces covering
// the map area, the pieces still hidden, and the dig finding the grail or nothing.
#include <algorithm>
#include <vector>

#include "AdventureWindowArt.h"
#include "MapViewFixture.h"
#include "AdvScreenFixture.h"
#include "WorldViewArt.h"
#include "adventure/screen/TAdvMapWindow.h"
#include "adventure/screen/TPuzzleWindow.h"
#include "adventure/screen/WorldViewLayout.h"
#include "engine/res/StartupTexts.h"
#include "engine/loop/IdleTick.h"
#include "adventure/screen/MapViewTables.h"
#include "world/MapPoint.h"

namespace {

TEST(WorldViewLayoutTest, SampleOffsetsRoundHalvesToEven) {
  const std::vector<int> seven = {0, 4, 8, 13, 17, 21, 25};
  const std::vector<int> eleven = {0, 3, 5, 8, 11, 14, 16, 19, 22, 24, 27};
  const std::vector<std::vector<int>> expected = {seven, eleven};
  for (int z = 0; z < 3; ++z) {
    const WorldViewLayout l = WorldViewLayout::For(WORLD_VIEW_ZOOMS[z], 144);
    for (int i = 0; i < l.cellPixels; ++i)
      EXPECT_EQ(l.sampleOffsets[static_cast<size_t>(i)], z < 2 ? expected[static_cast<size_t>(z)][static_cast<size_t>(i)] : 2 * i)
          << "zoom " << z << " pixel " << i;
  }
  // The symbols stand centred on a cell of each zoom.
  EXPECT_EQ(WorldViewLayout::For(WORLD_VIEW_ZOOMS[0], 144).SymbolShift(), 12);
  EXPECT_EQ(WorldViewLayout::For(WORLD_VIEW_ZOOMS[1], 144).SymbolShift(), 10);
  EXPECT_EQ(WorldViewLayout::For(WORLD_VIEW_ZOOMS[2], 144).SymbolShift(), 8);
}

TEST(WorldViewLayoutTest, ColumnsRowsMarginsAndOrigin) {
  struct Case {
    int zoom, mapSize, columns, rows, marginX, marginY;
  };
  const Case cases[] = {
      {1, 36, 36, 36, 106, 74},  // the whole small map, centred
      {2, 144, 38, 34, 0, 0},
      {0, 144, 86, 77, 3, 2},
      {2, 36, 36, 34, 16, 0},
  };
  for (const Case& c : cases) {
    const WorldViewLayout l = WorldViewLayout::For(WORLD_VIEW_ZOOMS[c.zoom], c.mapSize);
    EXPECT_EQ(l.columns, c.columns) << c.zoom << " " << c.mapSize;
    EXPECT_EQ(l.rows, c.rows);
    EXPECT_EQ(l.marginX, c.marginX);
    EXPECT_EQ(l.marginY, c.marginY);
  }
  // Near the top-left corner, in the middle, past the right edge, and a map shown whole.
  EXPECT_EQ(WorldViewLayout::OriginFor(9, 19, 38, 144), 0);
  EXPECT_EQ(WorldViewLayout::OriginFor(70, 19, 38, 144), 51);
  EXPECT_EQ(WorldViewLayout::OriginFor(140, 19, 38, 144), 106);
  EXPECT_EQ(WorldViewLayout::OriginFor(30, 18, 36, 36), 0);
}

TEST(WorldViewLayoutTest, SymbolFramesAndRevealSwitches) {
  for (int s = 0; s < 7; ++s) {
    EXPECT_EQ(WorldViewSymbolFrame(WorldViewSymbolKind(53, s), -1), 157 + s);  // a neutral mine
    EXPECT_EQ(WorldViewSymbolFrame(WorldViewSymbolKind(53, s), 1), 24 + s);    // player 1's
    EXPECT_EQ(WorldViewSymbolFrame(WorldViewSymbolKind(76, s), -1), 164 + s);
  }
  EXPECT_EQ(WorldViewSymbolFrame(WorldViewSymbolKind(98, -1), 7), 133);
  EXPECT_EQ(WorldViewSymbolKind(34, 0), SYMBOL_HERO);
  EXPECT_EQ(WorldViewSymbolKind(67, 0), SYMBOL_ARTIFACT);
  EXPECT_EQ(WorldViewSymbolKind(26, 0), -1);

  const WorldViewReveal plain = WorldViewReveal::For(0, 3);
  EXPECT_FALSE(plain.artifacts || plain.heroes || plain.towns || plain.resources || plain.mines || plain.wholeTerrain);
  const WorldViewReveal earth = WorldViewReveal::For(3, 3);
  EXPECT_TRUE(earth.resources && earth.mines && earth.wholeTerrain);
  EXPECT_FALSE(earth.towns || earth.heroes || earth.artifacts);
  EXPECT_FALSE(WorldViewReveal::For(3, 1).mines);
  const WorldViewReveal air = WorldViewReveal::For(5, 2);
  EXPECT_TRUE(air.artifacts && air.heroes);
  EXPECT_FALSE(air.towns || air.wholeTerrain);
  EXPECT_TRUE(WorldViewRevealed(WorldViewReveal::For(5, 3), 98));
  EXPECT_FALSE(WorldViewRevealed(earth, 98));
}

// The reduced map on the map view's test sprites, at 16 pixels per cell on a 36-cell map:
// cell (c, r) covers screen x 16 + 16 c and y 8 + 16 r.
class WorldViewDrawTest : public advtest::MapViewFixture {
 protected:
  void SetUp() override {
    MapViewFixture::SetUp();
    adv.worldView.layout = WorldViewLayout::For(WORLD_VIEW_ZOOMS[2], 36);
    // Symbol frame f: a 4 x 4 spot of index 20 + f at the middle of its 32 x 32 frame.
    adv.worldView.symbols = art.Make(SPRITE_TYPE_TILESET, 32, 32, 1, SYMBOL_FRAMES, [](int, int f, int x, int y) {
      return x >= 14 && x < 18 && y >= 14 && y < 18 ? uint16_t(20 + f) : datagen::FramePicture::kTransparent;
    });
    adv.sprites.shroudEdges = adv.sprites.shroud;  // any shroud piece shows as a shroud colour
  }
  void TearDown() override {
    adv.worldView.symbols = nullptr;
    MapViewFixture::TearDown();
  }
  void DrawView(int spell, int level) {
    adv.worldView.reveal = WorldViewReveal::For(spell, level);
    heroWindowManager->screen->FillRect(0, 0, 800, 600, 0xFFFF);
    adv.DrawWorldViewAt(0, 0, 0, adv.worldView.layout.columns, adv.worldView.layout.rows);
  }
  uint16_t At(int column, int row, int dx = 8, int dy = 8) { return Pixel(16 + 16 * column + dx, 8 + 16 * row + dy); }
  uint16_t Symbol(int frame) { return Colour(adv.worldView.symbols, 20 + frame); }
  uint16_t Grass() { return Colour(adv.sprites.terrain[2], advtest::GRASS + 8); }
  bool AnyShroud() {
    for (int y = 8; y < 552; ++y)
      for (int x = 8; x < 600; ++x)
        for (int f = 0; f < 4; ++f)
          if (Pixel(x, y) == Colour(adv.sprites.shroud, advtest::SHROUD + f)) return true;
    return false;
  }
};

TEST_F(WorldViewDrawTest, ExploredLandWithoutShroudAndSymbols) {
  const int mine = AddTemplate(53);
  AddObject(mine, 5, 5, 0);
  game->map.Cell(5, 5, 0).subtype = 3;
  AddHero(3, 1, 10, 4);
  DrawView(0, 0);
  EXPECT_EQ(At(2, 2), Grass());
  EXPECT_EQ(At(5, 5), Symbol(157 + 3));           // the neutral mine's symbol, centred
  EXPECT_EQ(At(10, 4), Symbol(SYMBOL_HERO + 19));  // player 1's hero
  EXPECT_EQ(Pixel(4, 300), 0xFFFF);               // left of the map area: untouched
  EXPECT_FALSE(AnyShroud());

  // Cells explored by the local player but not by the players shown get the shroud.
  viewerMask = 2;
  DrawView(0, 0);
  EXPECT_TRUE(AnyShroud());
  EXPECT_NE(At(5, 5), Symbol(157 + 3));
}

TEST_F(WorldViewDrawTest, EarthSpellRevealsTerrainButNotTowns) {
  const int town = AddTemplate(98);
  const int rock = AddTemplate(120);
  const int pile = AddTemplate(76);
  AddObject(town, 6, 6, 0, 0);
  AddObject(rock, 8, 6, 0);
  AddObject(pile, 12, 6, 0);
  game->map.Cell(12, 6, 0).subtype = 4;
  std::fill(game->map.visibility.begin(), game->map.visibility.end(), 0);

  DrawView(0, 0);  // nothing explored: all black
  EXPECT_EQ(At(2, 2), 0);
  EXPECT_EQ(At(12, 6), 0);

  DrawView(3, 3);
  EXPECT_EQ(At(2, 2), Grass());
  EXPECT_EQ(At(6, 6, 2, 2), Grass());                      // the town is not shown
  EXPECT_EQ(At(8, 6, 2, 2), Colour(adv.templateSprites[static_cast<size_t>(rock)], advtest::OBJECT + rock));
  EXPECT_EQ(At(12, 6), Symbol(152 + SYMBOL_RESOURCE + 4));  // the resource's symbol
  EXPECT_FALSE(AnyShroud());

  DrawView(3, 1);  // without the whole terrain: the symbol alone on black
  EXPECT_EQ(At(2, 2), 0);
  EXPECT_EQ(At(12, 6), Symbol(152 + SYMBOL_RESOURCE + 4));
}

void AddOverviewScreensArt(DataSet& data) {
  AddDialogAndQuickViewArt(data);
  AddStatusPanelArt(data);
  AddAdventureWindowArt(data);
  AddWorldViewArt(data);
  AddPuzzleArt(data);
}

// The windows on the generated art, over an adventure screen of a 36-cell map.
class OverviewScreensTest : public AdvScreenTest {
 protected:
  const std::string& FolderPath() override {
    static const toolkit_test::GameFolder folder(AddOverviewScreensArt);
    return folder.Path();
  }
  void TearDown() override {
    game->map.sprites.clear();  // the map's sprites go back before the cache is emptied
    AdvScreenTest::TearDown();
  }
  // Hero 0 of the current player on (x, y) with its whole movement.
  Hero& HeroAt(int x, int y) {
    Hero& h = game->heroes[0];
    h.id = 0;
    h.owner = static_cast<int8_t>(currentPlayerIndex);
    h.placement.x = static_cast<int16_t>(x);
    h.placement.y = static_cast<int16_t>(y);
    h.placement.level = 0;
    h.movementLeft = h.maxMovement = 1500;
    currentPlayer->AddHero(0);
    currentPlayer->selectedHero = 0;
    game->PlaceOnMap(h.placement, 34, 0);
    return h;
  }
  bool HasHole(int x, int y) {
    for (const DrawEntry& e : game->map.Cell(x, y, 0).drawEntries)
      if (game->map.templates[game->map.objects[e.objectIndex].templateIndex].objectClass == 124) return true;
    return false;
  }
};

TEST_F(OverviewScreensTest, WorldViewOpensZoomsAndCloses) {
  Play("click 620 234\nwait 50\nkey Escape");
  adv.ShowWorldView(5, 3);
  EXPECT_FALSE(adv.worldViewOpen);
  EXPECT_EQ(adv.worldView.layout.cellPixels, 7);  // the first zoom button was pressed
  EXPECT_EQ(adv.worldView.symbols, nullptr);
  EXPECT_EQ(screenKind, SCREEN_KIND_MAP);
  Play("key Return");
  adv.ShowWorldView(0, 0);  // each view starts at 11 pixels again
  EXPECT_EQ(adv.worldView.layout.cellPixels, 11);
}

TEST_F(OverviewScreensTest, PuzzleOpensAndDrawsOnlyHiddenPieces) {
  game->setup.townType[0] = 3;
  game->grailX = 20;
  game->grailY = 18;
  game->grailLevel = 0;
  game->grailPresent = 1;
  game->obeliskCount = 2;
  game->obeliskVisitedBy[0] = 0x01;
  Play("key Escape");
  adv.ShowPuzzleMap();
  EXPECT_EQ(game->puzzleRevealed != 0, true);

  TPuzzleWindow window(3);
  game->puzzleRevealed = 0x1F;  // reveal positions 0-4
  heroWindowManager->screen->FillRect(0, 0, 800, 600, 0x1234);
  EXPECT_EQ(window.DrawPieces(false), 43);
  auto corner = [&](int position) {
    const int p = PuzzlePieceOrder[3][position];
    return heroWindowManager->screen->Pixel(PuzzlePiecePositions[3][p], PuzzlePiecePositions[3][PUZZLE_PIECES + p]);
  };
  EXPECT_EQ(corner(2), 0x1234);  // uncovered: the map shows there
  EXPECT_NE(corner(7), 0x1234);
  EXPECT_EQ(window.DrawPieces(true), 48);
  EXPECT_NE(corner(2), 0x1234);
}

TEST(PuzzlePiecesTest, EachTypesPiecesCoverTheMapAreaOnce) {
  for (int type = 0; type < NUM_PUZZLE_TYPES; ++type) {
    std::vector<uint8_t> covered(static_cast<size_t>(PUZZLE_WIDTH) * PUZZLE_HEIGHT, 0);
    const std::vector<PuzzlePiecePicture> pieces = PuzzlePiecePictures(type);
    ASSERT_EQ(pieces.size(), static_cast<size_t>(PUZZLE_PIECES));
    std::vector<bool> inOrder(PUZZLE_PIECES, false);
    for (int i = 0; i < PUZZLE_PIECES; ++i) inOrder[PuzzlePieceOrder[type][i]] = true;
    for (int p = 0; p < PUZZLE_PIECES; ++p) {
      EXPECT_TRUE(inOrder[static_cast<size_t>(p)]) << "type " << type << " piece " << p;
      const PuzzlePiecePicture& piece = pieces[static_cast<size_t>(p)];
      EXPECT_EQ(piece.x, PuzzlePiecePositions[type][p]);
      EXPECT_TRUE(piece.x >= 8 && piece.x <= 564 && piece.y >= 8 && piece.y <= 508);
      EXPECT_NE(piece.canvas.indices[0], 0) << "type " << type << " piece " << p;  // starts at its corner
      for (int y = 0; y < piece.canvas.height; ++y)
        for (int x = 0; x < piece.canvas.width; ++x) {
          if (piece.canvas.indices[static_cast<size_t>(y) * piece.canvas.width + x] == 0) continue;
          const int ax = piece.x - PUZZLE_LEFT + x, ay = piece.y - PUZZLE_TOP + y;
          ASSERT_TRUE(ax < PUZZLE_WIDTH && ay < PUZZLE_HEIGHT);
          ++covered[static_cast<size_t>(ay) * PUZZLE_WIDTH + ax];
        }
    }
    EXPECT_TRUE(std::all_of(covered.begin(), covered.end(), [](uint8_t n) { return n == 1; })) << "type " << type;
  }
}

TEST_F(OverviewScreensTest, DigFindsTheGrailOnceAndNothingElsewhere) {
  game->players[0].isHuman = 0;  // a computer digs: no messages
  // The hole's map sprite and the computer turn's radar cover are the map art's, not here.
  ResourceManager::SetStrict(false);
  game->grailX = 12;
  game->grailY = 14;
  game->grailLevel = 0;
  game->grailPresent = 1;
  Hero& hero = HeroAt(12, 14);
  adv.Dig();
  EXPECT_TRUE(hero.OwnsArtifact(2));
  EXPECT_EQ(game->grailPresent, 0);
  EXPECT_TRUE(HasHole(12, 14));
  EXPECT_EQ(hero.movementLeft, 0);

  // A hero that has moved leaves no hole, and a computer's estimate is cleared.
  hero.placement.x = 5;
  game->players[0].grailEstimate = mappoint::Pack(1, 1, 0);
  hero.movementLeft = 100;
  adv.Dig(5, 14, 0);
  EXPECT_FALSE(HasHole(5, 14));
  EXPECT_EQ(game->players[0].grailEstimate, mappoint::INVALID);

  // Elsewhere a hole and nothing found; the same hole cannot be dug again.
  hero.movementLeft = hero.maxMovement;
  game->grailPresent = 1;
  adv.Dig(5, 14, 0);
  EXPECT_TRUE(HasHole(5, 14));
  EXPECT_EQ(game->grailPresent, 1);
  hero.movementLeft = hero.maxMovement;
  const size_t objects = game->map.objects.size();
  adv.Dig(5, 14, 0);
  EXPECT_EQ(game->map.objects.size(), objects);
}

}  // namespace

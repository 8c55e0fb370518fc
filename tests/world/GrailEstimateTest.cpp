// The grail estimate: locating the uncovered puzzle picture on the explored map (a unique fit,
// ties, nothing known), the estimate's refusals (difficulty, no grail) and the grail's own
// cell, and the puzzle's draws leaving the shared generator alone.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Random.h"
#include "world/Game.h"
#include "world/GrailEstimate.h"
#include "world/MapPoint.h"

namespace {

class GrailEstimateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g = std::make_unique<Game>();
    g->ResetForScenario();
    ASSERT_TRUE(g->map.Allocate(36, false));
    // Ground whose terrain pattern is unique at every place: each cell's terrain from a hash.
    for (int y = 0; y < 36; ++y)
      for (int x = 0; x < 36; ++x) {
        MapCell& c = g->map.Cell(x, y, 0);
        c.terrain = static_cast<uint8_t>(((x * 7919 + y * 104729) ^ (x * y * 31)) % 7);
        c.flags = CELL_PASSABLE;
      }
    std::fill(g->map.visibility.begin(), g->map.visibility.end(), uint16_t{0x01});
    g->setup.difficulty = 2;
    g->grailX = 18;
    g->grailY = 17;
    g->grailLevel = 0;
    g->grailPresent = 1;
    // One obelisk, visited by player 0: every piece is uncovered.
    g->obeliskCount = 1;
    g->obeliskVisitedBy[0] = 0x01;
  }

  // The grid of the 19 x 17 cells from a view origin, every cell on the map known.
  PuzzleGrid GridAt(int ox, int oy, bool only(int k, int j) = nullptr) {
    PuzzleGrid grid{};
    for (int j = 0; j < PUZZLE_ROWS; ++j)
      for (int k = 0; k < PUZZLE_COLUMNS; ++k) {
        const int x = ox + k, y = oy + j;
        if (!g->map.IsOnMap(x, y, 0) || (only && !only(k, j))) continue;
        grid[static_cast<size_t>(j * PUZZLE_COLUMNS + k)].Set(*g, g->map.Cell(x, y, 0), mappoint::Pack(x, y, 0));
      }
    return grid;
  }

  std::unique_ptr<Game> g;
};

TEST_F(GrailEstimateTest, LocatesAUniquePictureAndRefusesTies) {
  EXPECT_EQ(LocatePuzzleView(*g, 0, GridAt(5, 6)), mappoint::Pack(14, 14, 0));
  // Only a few known cells near the view's middle still fit only there.
  EXPECT_EQ(LocatePuzzleView(*g, 0, GridAt(10, 3, [](int k, int j) { return k >= 8 && k <= 11 && j >= 6 && j <= 9; })),
            mappoint::Pack(19, 11, 0));
  // A picture of nothing known locates nothing.
  EXPECT_EQ(LocatePuzzleView(*g, 0, PuzzleGrid{}), mappoint::INVALID);
  // The player has explored nothing: nothing can be compared.
  std::fill(g->map.visibility.begin(), g->map.visibility.end(), uint16_t{0x02});
  EXPECT_EQ(LocatePuzzleView(*g, 0, GridAt(5, 6)), mappoint::INVALID);

  // Plain grass everywhere: one known cell fits everywhere equally well.
  std::fill(g->map.visibility.begin(), g->map.visibility.end(), uint16_t{0x01});
  for (MapCell& c : g->map.cells) c.terrain = 2;
  EXPECT_EQ(LocatePuzzleView(*g, 0, GridAt(5, 6, [](int k, int j) { return k == 9 && j == 8; })), mappoint::INVALID);
}

TEST_F(GrailEstimateTest, TieCountOfEqualFits) {
  // Grass with one marked spot repeated at chosen places: each copy is an equal fit.
  for (MapCell& c : g->map.cells) c.terrain = 2;
  auto mark = [&](int x, int y) {
    g->map.Cell(x, y, 0).terrain = 5;
    g->map.Cell(x + 1, y, 0).terrain = 4;
  };
  // The picture: a 3 x 2 patch with the mark at its middle.
  auto patch = [](int k, int j) { return k >= 8 && k <= 10 && j >= 8 && j <= 9; };
  mark(9, 9);
  EXPECT_EQ(LocatePuzzleView(*g, 0, GridAt(0, 1, patch)), mappoint::Pack(9, 9, 0));
  mark(20, 20);  // two equal fits: still an answer, the first found
  EXPECT_EQ(LocatePuzzleView(*g, 0, GridAt(0, 1, patch)), mappoint::Pack(9, 9, 0));
  mark(25, 5);   // three: the picture is ambiguous
  EXPECT_EQ(LocatePuzzleView(*g, 0, GridAt(0, 1, patch)), mappoint::INVALID);
}

TEST_F(GrailEstimateTest, EstimateRefusesAndFindsTheGrail) {
  // Every piece uncovered, the grail's cell explored and diggable: the grail itself.
  EXPECT_EQ(EstimateGrailPosition(*g, 0), mappoint::Pack(18, 17, 0));
  g->UpdatePlayerGrailEstimate(0);
  EXPECT_EQ(g->players[0].grailEstimate, mappoint::Pack(18, 17, 0));

  // At the easiest difficulty no estimate is ever given.
  g->setup.difficulty = 0;
  EXPECT_EQ(EstimateGrailPosition(*g, 0), mappoint::INVALID);
  g->setup.difficulty = 3;
  // A player without obelisks has no pieces.
  EXPECT_EQ(EstimateGrailPosition(*g, 1), mappoint::INVALID);
  // Dug up already, or no grail on the map.
  g->grailPresent = 0;
  EXPECT_EQ(EstimateGrailPosition(*g, 0), mappoint::INVALID);
  g->grailPresent = 1;
  g->grailX = -1;
  EXPECT_EQ(EstimateGrailPosition(*g, 0), mappoint::INVALID);
}

TEST_F(GrailEstimateTest, ThePuzzleLeavesTheSharedGeneratorAlone) {
  g->obeliskCount = 4;
  g->obeliskVisitedBy = {};
  g->obeliskVisitedBy[0] = 0x01;
  SeedRandom(1234);
  const uint32_t before = SharedRandomState();
  ASSERT_GT(g->UpdatePuzzle(0, false), 0);
  g->GetPuzzleMapOrigin();
  EstimateGrailPosition(*g, 0);
  EXPECT_EQ(SharedRandomState(), before);
}

}  // namespace

// The building-id map resolves a screen point to the building drawn there, and the building
// sprites pick their frames by the town's rules.
#include <gtest/gtest.h>

#include <vector>

#include "town/TownBuildingMap.h"
#include "world/tables/BuildingTables.h"

namespace {

// Paints byte masks into a building map and looks points up again, then runs a table of inputs
// through TownSpriteFrames. Each test builds its own data and needs no game or window. The map
// tests depend on the order of Paint calls, because a later mask covers an earlier one, while the
// frame cases are independent of each other.
std::vector<uint8_t> Solid(int width, int height) { return std::vector<uint8_t>(static_cast<size_t>(width) * height, 1); }

TEST(TownBuildingMap, TheBuildingDrawnLaterWinsWhereMasksOverlap) {
  TownBuildingMap map;
  std::vector<uint8_t> a = Solid(20, 20), b = Solid(20, 20);
  b[0] = 0;  // a hole in the later mask shows the earlier building
  map.Paint(a.data(), 20, 20, 100, 100, 7);
  map.Paint(b.data(), 20, 20, 110, 110, 30);
  EXPECT_EQ(map.BuildingAt(105, 105), 7);
  EXPECT_EQ(map.BuildingAt(115, 115), 30);
  // This point is byte 0 of the second mask, the one set to 0, so building 7, which covers 100 to
  // 119, is still found there.
  EXPECT_EQ(map.BuildingAt(110, 110), 7);
  EXPECT_EQ(map.BuildingAt(125, 125), 30);
  EXPECT_EQ(map.BuildingAt(131, 131), -1);
  map.Clear();
  EXPECT_EQ(map.BuildingAt(115, 115), -1);
}

TEST(TownBuildingMap, MasksAreClippedToTheScreenAndBadPointsAndValuesFindNothing) {
  TownBuildingMap map;
  std::vector<uint8_t> mask = Solid(30, 30);
  map.Paint(mask.data(), 30, 30, -10, -10, 0);  // building 0 maps to entry 1
  map.Paint(mask.data(), 30, 30, 790, 590, 43);
  EXPECT_EQ(map.Entry(0, 0), 1);
  // Painted from -10 with a width of 30, the mask reaches screen pixel 19; the other one starts at
  // 790, 590 and is cut off at 799, 599.
  EXPECT_EQ(map.BuildingAt(19, 19), 0);
  EXPECT_EQ(map.BuildingAt(799, 599), 43);
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {800, 10}, {10, 600}}) EXPECT_EQ(map.BuildingAt(x, y), -1);
  map.Paint(mask.data(), 30, 30, 400, 400, 44);  // no such building: nothing painted
  map.Paint(nullptr, 30, 30, 400, 400, 5);       // a building without a mask is never painted
  EXPECT_EQ(map.BuildingAt(410, 410), -1);
}

TEST(TownSpriteFrames, StillAnimatedAndSpecialBuildingsPickTheirFrames) {
  struct Case {
    const char* what;
    int type, building, frames, frame;
    uint64_t built, implied;
    bool advance;
    TownSpriteStep expected;
  };
  const uint64_t guild5 = BuildingBit(4), citadel = BuildingBit(8);
  // The expected step lists base, over and next frame, with -1 for nothing drawn over. With six
  // frames, frame 3 gives next 4 and frame 5 wraps to 0; without advance the next frame stays the
  // current one. The citadel bit is set only in the implied mask, which is enough for the boat.
  // Building 21 splits its 20 frames into two loops, so 9 returns to 0 and 19 to 10.
  const Case cases[] = {
      {"still picture", 1, 10, 0, 0, 0, 0, true, {0, -1, 0}},
      {"two frames show the animation frame", 1, 10, 2, 1, 0, 0, true, {1, -1, 1}},
      {"a loop draws frame 0, then the frame over it", 1, 10, 6, 3, 0, 0, true, {0, 3, 4}},
      {"a loop wraps at its count", 1, 10, 6, 5, 0, 0, true, {0, 5, 0}},
      {"a loop at frame 0 draws nothing over it", 1, 10, 6, 0, 0, 0, false, {0, -1, 0}},
      {"dock without the citadel", 0, 6, 2, 1, 0, 0, true, {0, -1, 0}},
      {"boat with the citadel", 0, 20, 2, 0, 0, citadel, true, {1, -1, 1}},
      {"dock of another type keeps its frame", 4, 6, 2, 1, 0, 0, true, {1, -1, 1}},
      {"type 5 building 21 loops 0-9", 5, 21, 20, 9, 0, 0, true, {0, 9, 0}},
      {"and 10-19 once the fifth guild level stands", 5, 21, 20, 19, guild5, guild5, true, {10, 19, 10}},
      {"its base frame is not drawn twice", 5, 21, 20, 10, guild5, guild5, false, {10, -1, 10}},
  };
  for (const Case& c : cases) {
    TownSpriteStep s = TownSpriteFrames(c.type, c.building, c.frames, c.frame, c.built, c.implied, c.advance);
    EXPECT_EQ(s.baseFrame, c.expected.baseFrame) << c.what;
    EXPECT_EQ(s.overFrame, c.expected.overFrame) << c.what;
    EXPECT_EQ(s.nextFrame, c.expected.nextFrame) << c.what;
  }
}

}  // namespace

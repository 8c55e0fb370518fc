// The battlefield grid: the neighbour table with its edge columns, distances, the hex under a
// screen point and the marks a stack leaves on its hexes.
#include <gtest/gtest.h>

#include <array>
#include <queue>
#include <vector>

#include "BattleHarness.h"
#include "combat/CombatManager.h"

namespace {

using GeometryTest = BattleTest;

int ColumnOf(int hex) { return hex % COMBAT_COLUMNS; }
bool IsEdgeColumn(int hex) { return ColumnOf(hex) == 0 || ColumnOf(hex) == COMBAT_COLUMNS - 1; }

TEST_F(GeometryTest, NeighbourTableKeepsEveryHexOutOfTheEdgeColumns) {
  using Row = std::array<int, 6>;  // directions 0 up-right .. 5 up-left
  struct Case {
    int hex;
    Row expected;
  };
  const Case cases[] = {
      {0, {-1, 1, 18, -1, -1, -1}},     // corner: only right and down-right
      {17, {-1, 18, -1, -1, -1, -1}},   // column 0, odd row: up-right 0 and down-right 34 are edge
      {18, {1, 19, 35, -1, -1, -1}},    // never lists 17, 0 or 34
      {34, {18, 35, 52, -1, -1, -1}},   // column 0, even row
      {1, {-1, 2, 19, 18, -1, -1}},     // top row: nothing above
      {15, {-1, -1, -1, 32, 14, -1}},   // top row, next to column 16
      {33, {-1, -1, -1, 49, 32, 15}},   // column 16, odd row
      {50, {-1, -1, -1, -1, 49, -1}},   // column 16, even row: down-left 67 and up-left 33 are edge
      {93, {76, 94, 110, 109, 92, 75}}, // the middle of the field
      {186, {-1, -1, -1, -1, 185, -1}},  // up-left 169 is column 16 again
  };
  for (const Case& c : cases) {
    Row got{};
    for (int d = 0; d < 6; ++d) got[d] = manager->neighbours[c.hex][d];
    EXPECT_EQ(got, c.expected) << "hex " << c.hex;
  }
}

TEST_F(GeometryTest, FieldNeighboursAreMutualAndOneStepAway) {
  for (int h = 0; h < NUM_COMBAT_HEXES; ++h) {
    for (int d = 0; d < 6; ++d) {
      int n = manager->neighbours[h][d];
      if (n < 0) continue;
      EXPECT_FALSE(IsEdgeColumn(n)) << h << " lists edge hex " << n;
      EXPECT_EQ(GetHexDistance(h, n), 1) << h << " -> " << n;
      if (!IsEdgeColumn(h)) { EXPECT_EQ(manager->neighbours[n][(d + 3) % 6], h) << h << " dir " << d; }
    }
  }
}

TEST_F(GeometryTest, DistanceMatchesTheShortestWalkOverTheField) {
  // Between two hexes of columns 1-15 a shortest walk never needs the edge columns, so a
  // breadth-first search over the table must agree with the closed formula.
  for (int from = 0; from < NUM_COMBAT_HEXES; ++from) {
    if (IsEdgeColumn(from)) continue;
    std::vector<int> steps(NUM_COMBAT_HEXES, -1);
    std::queue<int> open;
    steps[from] = 0;
    open.push(from);
    while (!open.empty()) {
      int h = open.front();
      open.pop();
      for (int n : manager->neighbours[h])
        if (n >= 0 && steps[n] < 0) {
          steps[n] = steps[h] + 1;
          open.push(n);
        }
    }
    for (int to = 0; to < NUM_COMBAT_HEXES; ++to)
      if (!IsEdgeColumn(to)) { ASSERT_EQ(GetHexDistance(from, to), steps[to]) << from << " -> " << to; }
  }
}

TEST(HexDistance, CoversTheEdgeColumnsAndTheCorners) {
  struct Case {
    int a, b, distance;
  };
  const Case cases[] = {
      {0, 0, 0}, {0, 1, 1}, {0, 18, 1}, {17, 0, 1}, {0, 16, 16},
      {0, 170, 10},   // straight down the zigzag of column 0
      {0, 186, 21},   // ten rows down buy five columns, eleven more across
      {186, 0, 21},
  };
  for (const Case& c : cases) EXPECT_EQ(GetHexDistance(c.a, c.b), c.distance) << c.a << " -> " << c.b;
}

TEST_F(GeometryTest, LayoutPutsOddRowsHalfAHexLeft) {
  const CombatHex& h0 = manager->hexes[0];
  EXPECT_EQ(h0.x, 58);
  EXPECT_EQ(h0.y, 128);
  EXPECT_EQ(h0.left, 36);
  EXPECT_EQ(h0.top, 86);
  EXPECT_EQ(h0.right, 80);
  EXPECT_EQ(h0.bottom, 138);
  EXPECT_EQ(h0.drawY, 128);
  const CombatHex& h186 = manager->hexes[186];  // row 10 (even), column 16
  EXPECT_EQ(h186.x, 762);
  EXPECT_EQ(h186.y, 548);
  const CombatHex& h17 = manager->hexes[17];  // row 1 (odd), column 0
  EXPECT_EQ(h17.x, 14 + 22);
  EXPECT_EQ(h17.left, 14);
  EXPECT_EQ(h17.occupantSide, HEX_NONE);
  EXPECT_EQ(h17.obstacle, HEX_NONE);
  EXPECT_EQ(h17.extra1, HEX_NONE);
}

TEST_F(GeometryTest, EveryFieldHexIsFoundAtItsFeetAndItsMiddle) {
  // A stack's feet lie in the top band of the row below, so this runs the band rule for every
  // hex of both row parities. (No zone covers columns 1-15; the edge columns are cases below.)
  for (int h = 0; h < NUM_COMBAT_HEXES; ++h) {
    if (IsEdgeColumn(h)) continue;
    const CombatHex& hex = manager->hexes[h];
    EXPECT_EQ(CombatManager::HexAtPoint(hex.x, hex.y), h) << "feet of " << h;
    EXPECT_EQ(CombatManager::HexAtPoint(hex.left + 22, hex.top + 26), h) << "middle of " << h;
  }
}

TEST(HexAtPoint, TopBandFollowsTheSlantingEdges) {
  // Row 1 (odd) begins at y 128; its hex 18 spans x 58-101. Row 2 (even) begins at y 170; its
  // hex 35 spans x 80-123. rx is the point's offset within the hex, b its depth in the band.
  struct Case {
    int x, y, hex;
    const char* what;
  };
  const Case cases[] = {
      {58, 128, 0, "left edge, top of the band: row above, same column"},
      {58, 137, 0, "rx 0, b 9: still above the edge (9 < 11)"},
      {60, 137, 0, "rx 2, b 9: 9 < 10"},
      {61, 137, 18, "rx 3, b 9: 9 is not below 19 / 2"},
      {80, 128, 18, "rx 22: the hex's top point, never the row above"},
      {101, 128, 1, "right edge of an odd row: the row above's next column"},
      {58, 138, 18, "below the band"},
      {80, 170, 18, "even row, left edge: the odd row above keeps the column"},
      {123, 170, 19, "even row, right edge: the odd row above, next column"},
      {256, 86, -1, "top row's band has no row above"},
      {299, 86, -1, "likewise on the right"},
      {36, 170, 17, "odd-row column 0: its feet"},
      {762, 527, 186, "even-row column 16: its middle"},
      {762, 548, -1, "but its feet lie right of the odd row below, off the field"},
  };
  for (const Case& c : cases) EXPECT_EQ(CombatManager::HexAtPoint(c.x, c.y), c.hex) << c.what;
}

TEST(HexAtPoint, ZonesComeBeforeHexesAndTheFieldHasBounds) {
  struct Case {
    int x, y, result;
  };
  const Case cases[] = {
      {0, 16, HEX_ZONE_LEFT_HERO},    {57, 127, HEX_ZONE_LEFT_HERO},
      {40, 100, HEX_ZONE_LEFT_HERO},  // over hex 0's rectangle
      {741, 16, HEX_ZONE_RIGHT_HERO}, {799, 127, HEX_ZONE_RIGHT_HERO},
      {742, 160, HEX_ZONE_KEEP},      {760, 212, HEX_ZONE_KEEP},  // hex 50's feet
      {799, 337, HEX_ZONE_KEEP},      {564, 0, HEX_ZONE_UPPER_TOWER},
      {651, 85, HEX_ZONE_UPPER_TOWER},
      {0, 15, -1},      {58, 100, 0},   // just outside zone 252: hex 0
      {13, 200, -1},    {400, 85, -1},  {400, 558, -1}, {799, 400, -1},
      {-5000, -5000, -1}, {100000, 100000, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(CombatManager::HexAtPoint(c.x, c.y), c.result) << c.x << "," << c.y;
}

TEST_F(GeometryTest, AreNeighboursFollowsTheTableOneWay) {
  EXPECT_TRUE(manager->AreNeighbours(0, 1));
  EXPECT_FALSE(manager->AreNeighbours(1, 0));  // nothing steps back into an edge column
  EXPECT_TRUE(manager->AreNeighbours(93, 75));
  EXPECT_FALSE(manager->AreNeighbours(93, 93));
  EXPECT_FALSE(manager->AreNeighbours(93, 95));
  EXPECT_FALSE(manager->AreNeighbours(-1, 0));
  EXPECT_FALSE(manager->AreNeighbours(0, -1));  // -1 is the table's "none", never a neighbour
  EXPECT_FALSE(manager->AreNeighbours(186, 187));
  EXPECT_FALSE(manager->AreNeighbours(187, 186));
}

TEST_F(GeometryTest, EnemyNextToHexLooksAtTheSixNeighboursOnly) {
  // Side 0's stack asks about hex 60 (row 3, odd): its neighbours are 43, 61, 77, 76, 59, 42.
  CombatStack& asker = Put(0, 0, 2, 5, 60);
  CombatStack& friendNear = Put(0, 1, 2, 5, 59);
  CombatStack& enemyNear = Put(1, 0, 2, 5, 43);
  Put(1, 1, 2, 5, 62);  // two steps away
  struct Case {
    const char* what;
    int hex;
    const CombatStack* excluded;
    bool controlled;  // the asker fights for the other side
    bool expected;
  };
  const Case cases[] = {
      {"an enemy up-right", 60, nullptr, false, true},
      {"that enemy excluded", 60, &enemyNear, false, false},
      {"excluding a friend changes nothing", 60, &friendNear, false, true},
      {"under control its own side is the enemy", 60, &enemyNear, true, true},
      {"the asker is never its own enemy", 77, nullptr, true, false},
      {"off the grid", -1, nullptr, false, false},
      {"past the last hex", NUM_COMBAT_HEXES, nullptr, false, false},
  };
  for (const Case& c : cases) {
    asker.effectRounds[EFFECT_CONTROL] = c.controlled ? 2 : 0;
    EXPECT_EQ(manager->IsEnemyNextToHex(asker, c.hex, c.excluded), c.expected) << c.what;
  }
}

TEST_F(GeometryTest, StacksMarkAndClearTheirHexes) {
  CombatStack& big = manager->stacks[1][20];  // the last slot of a side is a real one
  big.traits.flags = STACK_TWO_HEX;
  struct Case {
    int facing, hex, second;
    uint8_t ownPart, secondPart;
  };
  const Case cases[] = {
      {1, 60, 61, 0, 1},  // facing right: the second hex is to the right
      {0, 60, 59, 1, 0},  // facing left: to the left
  };
  for (const Case& c : cases) {
    big.facing = c.facing;
    big.hex = c.hex;
    manager->PutStackOnHexes(big, c.hex);
    EXPECT_EQ(manager->GetStackOnHex(c.hex), &big);
    EXPECT_EQ(manager->GetStackOnHex(c.second), &big);
    EXPECT_EQ(manager->hexes[c.hex].occupantPart, c.ownPart);
    EXPECT_EQ(manager->hexes[c.second].occupantPart, c.secondPart);
    manager->ClearStackFromHexes(big);
    for (int h : {c.hex, c.second}) {
      EXPECT_EQ(manager->hexes[h].occupantSide, HEX_NONE);
      EXPECT_EQ(manager->hexes[h].occupantSlot, HEX_NONE);
      EXPECT_EQ(manager->hexes[h].occupantPart, HEX_NONE);
    }
  }

  CombatStack& small = manager->stacks[0][3];
  small.traits.flags = 0;
  manager->PutStackOnHexes(small, 93);
  EXPECT_EQ(manager->GetStackOnHex(93), &small);
  EXPECT_EQ(manager->hexes[93].occupantPart, HEX_NONE);
  EXPECT_EQ(manager->GetStackOnHex(94), nullptr);
}

TEST_F(GeometryTest, MarksNeverLeaveTheGridOrTheRow) {
  CombatStack& big = manager->stacks[0][0];
  big.traits.flags = STACK_TWO_HEX;
  big.facing = 1;
  manager->PutStackOnHexes(big, 16);  // the second hex would be 17, in the next row
  EXPECT_EQ(manager->GetStackOnHex(16), &big);
  EXPECT_EQ(manager->GetStackOnHex(17), nullptr);
  big.facing = 0;
  manager->PutStackOnHexes(big, 0);  // nothing left of hex 0
  manager->PutStackOnHexes(big, -1);
  manager->PutStackOnHexes(big, NUM_COMBAT_HEXES);
  big.hex = -1;
  manager->ClearStackFromHexes(big);
  for (int h = 0; h < NUM_COMBAT_HEXES; ++h)
    if (h != 0 && h != 16) { EXPECT_EQ(manager->hexes[h].occupantSide, HEX_NONE) << h; }
}

}  // namespace

// The battle's own path search: stop marks of the moat and the gate row, what flyers and
// two-hex creatures reach, attacks found from a hex beside the target, the open list's bound,
// the turns a hex takes, and walks and flights on the routes it finds.
#include <gtest/gtest.h>

#include "BattleHarness.h"
#include "combat/BattlefieldPaths.h"

namespace {

constexpr int WALKER = 0;
constexpr int TWO_HEX = 6;
constexpr int FLYER = 30;
constexpr int TWO_HEX_FLYER = 26;

class PathSearchTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    SetCreature(WALKER, {.speed = 6}, STACK_LIVING);
    SetCreature(TWO_HEX, {.speed = 2}, STACK_TWO_HEX | STACK_LIVING);
    SetCreature(FLYER, {.speed = 4}, STACK_FLIES | STACK_LIVING);
    SetCreature(TWO_HEX_FLYER, {.speed = 5}, STACK_FLIES | STACK_TWO_HEX | STACK_LIVING);
  }
  BattlefieldPaths paths;
};

TEST_F(PathSearchTest, EnteringTheMoatUsesUpTheTurn) {
  manager->hasMoat = 1;
  CombatStack& s = Put(0, 0, WALKER, 5, 8);  // row 0; the moat hex of the row is 11
  std::vector<int> steps;
  ASSERT_TRUE(paths.SearchRoute(s, 11, s.GetSpeed(), steps));
  EXPECT_EQ(steps, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(paths.NodeCost(11), 6) << "two steps, then the rest of the speed";
  EXPECT_TRUE(paths.IsStopMarked(11));
  EXPECT_FALSE(paths.SearchRoute(s, 13, s.GetSpeed(), steps)) << "beyond the moat is a turn away";
  EXPECT_TRUE(paths.SearchRoute(s, 13, 12, steps)) << "within two turns";
  EXPECT_EQ(paths.TurnsToReach(s, 13), 2);

  // The walk itself ends in the moat.
  s.MoveTo(11, true);
  EXPECT_EQ(s.hex, 11);
}

TEST_F(PathSearchTest, GateRowStopsOnlyTheAttackerAtTheClosedGate) {
  manager->hasMoat = 1;
  manager->doubleMoat = 1;
  struct Case {
    int side;
    int gateState;
    bool stops;
  } cases[] = {{0, 3, true}, {0, 1, false}, {0, 0, false}, {1, 3, false}};
  for (const Case& c : cases) {
    CombatStack& s = Put(c.side, 0, WALKER, 5, c.side == 0 ? 92 : 98);
    manager->gateState = c.gateState;
    paths.MarkStopHexes(s);
    for (int gateRow : {94, 95}) EXPECT_EQ(paths.IsStopMarked(gateRow), c.stops) << c.side << " " << c.gateState;
    EXPECT_TRUE(paths.IsStopMarked(111)) << "the moat of another row stops everybody";
    EXPECT_TRUE(paths.IsStopMarked(110));
    manager->ClearStackFromHexes(s);
    s.Reset();
  }
  // The drawbridge coming down clears the gate row for the search in hand.
  CombatStack& attacker = Put(0, 0, WALKER, 5, 92);
  manager->gateState = 3;
  paths.MarkStopHexes(attacker);
  paths.OpenGateHexes();
  EXPECT_FALSE(paths.IsStopMarked(95));
  EXPECT_FALSE(paths.IsStopMarked(94));
  // Flyers know no stop marks.
  CombatStack& flyer = Put(0, 1, FLYER, 5, 75);
  paths.MarkStopHexes(flyer);
  EXPECT_FALSE(paths.IsStopMarked(111));
}

TEST_F(PathSearchTest, FlyersPassOverStacksThatStopWalkers) {
  // A wall of three stacks in front; the hex behind it is four steps away for a flyer only.
  for (int k = 0; k < 3; ++k) Put(1, k, WALKER, 5, 36 + k);
  for (int id : {FLYER, WALKER}) {
    CombatStack& s = Put(0, 0, id, 5, 35);
    s.traits.speed = 4;
    paths.MarkCombatReachable(s, 0, -1, false, -1);
    EXPECT_EQ(paths.IsReachable(39), id == FLYER) << id;
    EXPECT_FALSE(paths.IsReachable(37)) << "an occupied hex flown over is no place to land";
    manager->ClearStackFromHexes(s);
  }
}

TEST_F(PathSearchTest, TwoHexStacksNeedRoomForBothHexes) {
  CombatStack& big = Put(0, 0, TWO_HEX, 5, 35);  // 35 and 36, facing right
  Put(1, 0, WALKER, 5, 39);
  paths.MarkCombatReachable(big, 0, -1, false, -1);
  EXPECT_TRUE(paths.IsReachable(37));
  EXPECT_TRUE(paths.IsReachableBySecondHex(38));
  EXPECT_FALSE(paths.IsReachable(38)) << "its second hex would be the enemy's";

  // The enemy is struck from a hex beside it, through the second hex.
  std::vector<int> steps;
  ASSERT_TRUE(paths.SearchCombat(big, 0, 39, false, -1, -1));
  EXPECT_EQ(paths.Route(), (std::vector<int>{39, 37, 36})) << "the target, then back to the start";

  // Walking left, the pair keeps its two hexes in the order the search counted them.
  manager->ClearStackFromHexes(big);
  Put(0, 0, TWO_HEX, 5, 54);  // 54 and 55
  ASSERT_TRUE(big.MoveTo(52, true));
  EXPECT_EQ(manager->GetStackOnHex(52), &big);
  EXPECT_EQ(manager->GetStackOnHex(53), &big);
  EXPECT_EQ(manager->GetStackOnHex(54), nullptr);
  EXPECT_EQ(big.facing, 1) << "turned back";
}

// In the tactics phase a stack may be placed only in its side's zone: the columns up to 2w + 1
// from the attacker's edge, or from 2w + 15 on for the defender (w the tactics difference,
// negative when the defender leads). A two-hex stack needs its second hex inside too. Without
// the tactics phase the same stacks reach beyond the zone.
TEST_F(PathSearchTest, TheTacticsPhaseMarksOnlyThePlacingSidesZone) {
  struct Case {
    int side;
    int difference;
    int type;
    int start;      // the stack's hex, row 2
    int lastIn;     // the column nearest the middle that is marked
    int firstOut;   // its neighbour towards the middle, not marked
  } cases[] = {
      {0, 1, WALKER, 35, 3, 4},   {0, 2, WALKER, 35, 5, 6},        {1, -1, WALKER, 49, 13, 12},
      {0, 1, TWO_HEX, 35, 2, 3},  {1, -1, TWO_HEX, 49, 14, 13},   {1, -3, WALKER, 49, 9, 8},
  };
  constexpr int ROW = 2 * COMBAT_COLUMNS;
  for (const Case& c : cases) {
    CombatStack& s = Put(c.side, 0, c.type, 5, c.start);
    manager->tacticsDifference = c.difference;
    manager->tacticsPhase = 1;
    paths.MarkCombatReachable(s, c.side, -1, true, -1);
    EXPECT_TRUE(paths.IsReachable(ROW + c.lastIn)) << c.side << " " << c.difference << " " << c.type;
    EXPECT_FALSE(paths.IsReachable(ROW + c.firstOut)) << c.side << " " << c.difference << " " << c.type;
    for (int hex = 0; hex < NUM_COMBAT_HEXES; ++hex)
      if (paths.IsReachable(hex)) { EXPECT_FALSE(manager->IsOutsideTacticsZone(c.side, hex)) << hex; }
    manager->tacticsPhase = 0;
    paths.MarkCombatReachable(s, c.side, -1, false, 30);
    EXPECT_TRUE(paths.IsReachable(ROW + c.firstOut)) << "outside the tactics phase";
    manager->ClearStackFromHexes(s);
  }
}

TEST_F(PathSearchTest, UnreachableTargetsAndTheEdgeColumns) {
  CombatStack& s = Put(0, 0, WALKER, 5, 52);
  s.traits.speed = 30;
  // Hex 60 is ringed by stacks: the search comes close but not there.
  int slot = 0;
  for (int d = 0; d < HEX_DIRECTIONS; ++d) Put(0, ++slot, WALKER, 1, manager->neighbours[60][d]);
  std::vector<int> steps;
  EXPECT_FALSE(paths.SearchRoute(s, 60, 30, steps));
  EXPECT_TRUE(steps.empty());
  EXPECT_TRUE(paths.IsVisited(58));

  paths.MarkCombatReachable(s, 0, -1, false, -1);
  for (int row = 0; row < COMBAT_ROWS; ++row) {
    EXPECT_FALSE(paths.IsReachable(row * COMBAT_COLUMNS));
    EXPECT_FALSE(paths.IsReachable(row * COMBAT_COLUMNS + 16));
  }
  EXPECT_TRUE(paths.IsReachable(15));
}

TEST_F(PathSearchTest, TurnsToReachNeedAStackThatMoves) {
  CombatStack& s = Put(0, 0, WALKER, 5, 52);
  s.traits.speed = 2;
  paths.SearchCombat(s, 0, -1, true, -1, -1);
  EXPECT_EQ(paths.NodeCost(57), 5);
  EXPECT_EQ(paths.TurnsToReach(s, 57), 3);
  EXPECT_EQ(paths.TurnsToReach(s, 52), 1) << "at least one";
  s.traits.speed = 0;
  EXPECT_EQ(paths.TurnsToReach(s, 57), BattlefieldPaths::UNREACHABLE_TURNS) << "speed 0 divides nothing";
  s.traits.speed = -3;
  EXPECT_EQ(paths.TurnsToReach(s, 57), BattlefieldPaths::UNREACHABLE_TURNS);
  EXPECT_EQ(paths.TurnsToReach(s, 400), BattlefieldPaths::UNREACHABLE_TURNS);

  // A bound stack reaches nothing but its own hex.
  s.traits.speed = 5;
  s.effectRounds[EFFECT_BOUND] = 1;
  paths.MarkCombatReachable(s, 0, -1, false, -1);
  EXPECT_TRUE(paths.IsReachable(52));
  EXPECT_FALSE(paths.IsReachable(53));
}

TEST_F(PathSearchTest, TheOpenListHoldsFiveHundredEntries) {
  CombatStack& s = Put(0, 0, WALKER, 5, 52);
  s.traits.speed = 0;
  paths.SearchCombat(s, 0, -1, false, -1, -1);  // leaves the open list empty
  for (int i = 0; i < BattlefieldPaths::MAX_OPEN_NODES; ++i)
    ASSERT_TRUE(paths.PushCombatNode(60 + i % 100, 1, 999 - i, 0, 1000)) << i;
  EXPECT_FALSE(paths.PushCombatNode(170, 1, 1, 0, 1000));
  EXPECT_FALSE(paths.IsVisited(170));
  EXPECT_FALSE(paths.PushCombatNode(-1, 1, 1, 0, 1000));
  EXPECT_FALSE(paths.PushCombatNode(NUM_COMBAT_HEXES, 1, 1, 0, 1000));
}

TEST_F(PathSearchTest, FlightsTurnTowardHexesBehind) {
  CombatStack& flyer = Put(0, 0, FLYER, 5, 40);
  EXPECT_TRUE(paths.CanFlyTo(flyer, 44));
  EXPECT_FALSE(paths.CanFlyTo(flyer, 45)) << "five hexes away";
  ASSERT_TRUE(flyer.MoveTo(37, true));
  EXPECT_EQ(flyer.hex, 37);
  EXPECT_EQ(flyer.facing, 1);
  EXPECT_EQ(manager->GetStackOnHex(40), nullptr);

  CombatStack& big = Put(0, 1, TWO_HEX_FLYER, 5, 58);  // 58 and 59
  ASSERT_TRUE(paths.CanFlyTo(big, 55));
  ASSERT_TRUE(big.MoveTo(55, false));
  EXPECT_EQ(big.facing, 0) << "left facing the way it flew";
  EXPECT_EQ(manager->GetStackOnHex(55), &big);
  EXPECT_EQ(manager->GetStackOnHex(56), &big);
  EXPECT_EQ(manager->GetStackOnHex(58), nullptr);
}

TEST_F(PathSearchTest, ATeleportReachesFreeHexesAndTheEnemiesBesideThem) {
  CombatStack& s = Put(0, 0, WALKER, 5, 35);
  Put(1, 0, WALKER, 5, 60);
  Put(0, 1, WALKER, 5, 100);
  paths.MarkEnemyReach(s, 0);
  EXPECT_TRUE(paths.IsReachable(171));
  EXPECT_FALSE(paths.IsReachable(17)) << "an edge column";
  EXPECT_TRUE(paths.IsReachable(60)) << "an enemy with a free hex beside it";
  EXPECT_FALSE(paths.IsReachable(100)) << "its own side";
  EXPECT_EQ(paths.NodeCost(60), 1);
}

// The teleport reach is where the teleport may put the stack: without the school's higher
// levels not across the moat, nor through a standing wall.
TEST_F(PathSearchTest, ATeleportReachStaysOnTheStacksSideOfTheMoatAndTheWall) {
  constexpr int WALL_LINE[COMBAT_ROWS] = {12, 29, 45, 62, 78, 96, 112, 130, 147, 165, 182};
  struct Case {
    bool moat;
    bool walls;
    int from;
    int to;
    bool reachable;
  } cases[] = {
      {true, false, 35, 40, true},  {true, false, 35, 48, false},  // the moat of row 2 is hex 44
      {false, true, 69, 73, true},  {false, true, 69, 82, false},  // the wall of row 4 is hex 78
      {false, false, 69, 82, true},
  };
  for (const Case& c : cases) {
    manager->ClearBattleState();
    manager->hasMoat = c.moat;
    manager->siegeLevel = c.walls ? 1 : 0;
    for (int h : WALL_LINE) {
      if (c.walls)
        manager->hexes[static_cast<size_t>(h)].flags |= HEX_BLOCKED;
      else
        manager->hexes[static_cast<size_t>(h)].flags &= ~HEX_BLOCKED;
    }
    CombatStack& s = Put(0, 0, WALKER, 5, c.from);
    Acting(s);
    // An enemy whose only free neighbours lie where the teleport may not go is out of reach too.
    paths.MarkEnemyReach(s, 0);
    EXPECT_EQ(paths.IsReachable(c.to), c.reachable) << c.from << " to " << c.to;
    EXPECT_FALSE(paths.IsReachable(c.from)) << "not onto its own hex";
  }
}

// Quicksand stops the search where the stack knows of it: its own side's, or any in sight. A
// hidden one of the enemy's is walked into; the walk ends there and the sand is seen from then on.
TEST_F(PathSearchTest, OnlyKnownQuicksandStopsTheSearchAndHiddenSandIsFoundByWalkingIn) {
  constexpr int QUICKSAND = 10;
  struct Case {
    int owner;
    bool visible;
    int walker;
    bool stops;
  } cases[] = {{0, false, 0, true}, {1, false, 0, false}, {1, true, 0, true}, {0, true, 1, true}, {0, false, 1, false}};
  for (const Case& c : cases) {
    manager->ClearBattleState();
    manager->obstacles.clear();
    for (CombatHex& h : manager->hexes) h.flags = 0, h.obstacle = HEX_NONE;
    const int sand = manager->AddSpellObstacle(QUICKSAND, 0, 71, c.owner, 0);
    ASSERT_GE(sand, 0);
    manager->obstacles[static_cast<size_t>(sand)].visible = c.visible;
    CombatStack& s = Put(c.walker, 0, WALKER, 5, c.walker == 0 ? 69 : 73);
    paths.MarkStopHexes(s);
    EXPECT_EQ(paths.IsStopMarked(71), c.stops) << c.owner << " " << c.visible << " " << c.walker;
  }

  // The enemy's hidden sand lies on the straight way: the route goes through it, the walk ends
  // on it, and from then on it is marked for everybody.
  manager->ClearBattleState();
  manager->obstacles.clear();
  for (CombatHex& h : manager->hexes) h.flags = 0, h.obstacle = HEX_NONE;
  const int sand = manager->AddSpellObstacle(QUICKSAND, 0, 71, 1, 0);
  manager->obstacles[static_cast<size_t>(sand)].visible = 0;
  CombatStack& s = Put(0, 0, WALKER, 5, 69);
  std::vector<int> steps;
  ASSERT_TRUE(paths.SearchRoute(s, 73, s.GetSpeed(), steps));
  EXPECT_EQ(steps, (std::vector<int>{1, 1, 1, 1})) << "straight through the unknown sand";
  EXPECT_FALSE(s.MoveTo(73, false));
  EXPECT_EQ(s.hex, 71);
  EXPECT_TRUE(manager->obstacles[static_cast<size_t>(sand)].visible);
  CombatStack& other = Put(0, 1, WALKER, 5, 103);
  paths.MarkStopHexes(other);
  EXPECT_TRUE(paths.IsStopMarked(71));
}

TEST(OppositeDirectionTest, PairsEveryDirection) {
  const int expected[] = {3, 4, 5, 0, 1, 2, 7, 6};
  for (int d = 0; d < 8; ++d) EXPECT_EQ(OppositeDirection(d), expected[d]);
  EXPECT_EQ(OppositeDirection(-1), -1);
  EXPECT_EQ(OppositeDirection(8), -1);
}

}  // namespace

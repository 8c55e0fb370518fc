// Where stacks fit, how move orders are carried out (walks on routes the test path search gives,
// flights, teleports), what stops a walk, and the combat AI's measures of reach.
#include <gtest/gtest.h>

#include "BattleHarness.h"
#include "TestPaths.h"

namespace {

constexpr int PLAIN = 0;
constexpr int TWO_HEX = 6;       // stands on two hexes, walks
constexpr int FLYER = 30;
constexpr int TELEPORTER = 54;
constexpr int THREE_HEADS = 47;  // two hexes; strikes three directions

class MoveTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    for (int id : {PLAIN, TELEPORTER, THREE_HEADS}) SetCreature(id, {.speed = 4});
    SetCreature(TWO_HEX, {.speed = 4}, STACK_TWO_HEX | STACK_LIVING);
    SetCreature(FLYER, {.speed = 4}, STACK_FLIES | STACK_LIVING);
  }

  // The stack's own hex and second hex as the grid marks them.
  std::pair<CombatStack*, CombatStack*> Occupants(const CombatStack& s) {
    return {manager->GetStackOnHex(s.hex), manager->GetStackOnHex(s.GetSecondHex())};
  }

  TestPaths paths;
};

TEST_F(MoveTest, WhereATwoHexStackFits) {
  CombatStack& big = Put(0, 0, TWO_HEX, 5, 20);  // facing right: 20 and 21
  ASSERT_EQ(big.GetSecondHex(), 21);
  Put(1, 0, PLAIN, 5, 41);
  int head = -1;
  EXPECT_FALSE(big.CanStandAt(40, false, &head)) << "41 in front is taken";
  EXPECT_TRUE(big.CanStandAt(40, true, &head));
  EXPECT_EQ(head, 39) << "shifted back one hex";

  Put(1, 1, PLAIN, 5, 39);
  EXPECT_FALSE(big.CanStandAt(40, true, &head)) << "neither side is free";
  manager->actingStackSide = 1;  // the stack behind is the one acting: it will make room
  manager->actingStackSlot = 1;
  EXPECT_TRUE(big.CanStandAt(40, true, &head));
  EXPECT_EQ(head, 39);

  EXPECT_TRUE(big.CanStandAt(21, false, &head)) << "its own second hex is no obstacle";
  EXPECT_EQ(head, 21);
  for (int bad : {-1, 187, 34, 50})  // off the field; columns 0 and 16
    EXPECT_FALSE(big.CanStandAt(bad, true, nullptr)) << bad;
  EXPECT_FALSE(big.CanStandAt(32, false, nullptr)) << "the hex in front, 33, lies in column 16";
  EXPECT_TRUE(big.CanStandAt(32, true, &head));
  EXPECT_EQ(head, 31);
  manager->hexes[75].flags |= HEX_BLOCKED;
  EXPECT_FALSE(big.CanStandAt(75, true, nullptr));
  EXPECT_FALSE(big.CanStandAt(74, false, nullptr)) << "blocked in front";

  CombatStack& facingLeft = Put(1, 2, TWO_HEX, 5, 100);  // side 1 faces left: 100 and 99
  EXPECT_EQ(facingLeft.GetSecondHex(), 99);
  EXPECT_TRUE(facingLeft.CanStandAt(124, false, nullptr));
  Put(0, 1, PLAIN, 5, 123);
  EXPECT_FALSE(facingLeft.CanStandAt(124, false, nullptr)) << "its front is on the left";
}

TEST_F(MoveTest, WalkReachIsTheSpeedTheTacticsPhaseOrNothingWhenBound) {
  struct Case {
    bool tactics, bound;
    int speed, routeLength;
    int limitAsked, steps;
    bool moved;
  };
  const Case cases[] = {
      {false, false, 4, 6, 4, 4, true},    // a longer route than the speed walks the first 4
      {true, false, 4, 6, 99, 6, true},    // the tactics phase walks the whole route
      {false, true, 4, 6, 0, 0, false},    // bound: no route
      {false, false, 4, 3, 4, 3, true},
  };
  for (const Case& c : cases) {
    CombatStack& s = Put(0, 0, PLAIN, 5, 69);
    s.traits.speed = c.speed;
    manager->tacticsPhase = c.tactics;
    if (c.bound) s.ApplySpellEffect(EFFECT_BOUND, 1, 0, nullptr);
    paths.givenRoute = std::vector<int>(c.routeLength, 1);  // straight right along row 4
    paths.stepLimits.clear();
    if (c.bound) paths.givenRoute.reset();
    EXPECT_EQ(s.MoveTo(69 + c.routeLength, false), c.moved) << c.routeLength;
    EXPECT_EQ(paths.stepLimits, std::vector<int>{c.limitAsked});
    EXPECT_EQ(s.hex, 69 + c.steps);
    EXPECT_EQ(manager->GetStackOnHex(69 + c.steps), &s);
    if (c.steps > 0) {
      EXPECT_EQ(manager->GetStackOnHex(69), nullptr);
      EXPECT_EQ(s.hexesMoved, c.steps);
    }
    EXPECT_EQ(s.moving, 0);
    manager->ClearBattleState();
  }
}

TEST_F(MoveTest, StopMarksAndHiddenHazardsEndTheWalkOnTheirHex) {
  for (bool hazard : {false, true}) {
    CombatStack& s = Put(0, 0, PLAIN, 5, 69);
    paths.givenRoute = std::vector<int>(4, 1);
    if (hazard)
      manager->hexes[71].flags |= HEX_SPELL_MARK_4;
    else
      paths.stops = {71};
    EXPECT_FALSE(s.MoveTo(73, false));
    EXPECT_EQ(s.hex, 71) << "the walk ends on the marked hex";
    EXPECT_EQ(manager->GetStackOnHex(71), &s);
    EXPECT_EQ(s.hexesMoved, 4) << "the planned steps stay";
    manager->ClearBattleState();
    manager->hexes[71].flags = 0;
    paths.stops.clear();
  }
}

TEST_F(MoveTest, AWalkLeavesBindingsAndTakesItsAurasAlong) {
  SetCreature(24, {}, STACK_TWO_HEX | STACK_LIVING);  // creature 24 gives an aura
  CombatStack& walker = Put(0, 0, PLAIN, 5, 69);
  CombatStack& binder = Put(1, 0, PLAIN, 5, 70);
  binder.binds.push_back(&walker);
  walker.boundBy.push_back(&binder);
  CombatStack& aura = Put(0, 1, 24, 2, 103);  // 103 and 104, out of reach of 69
  ASSERT_TRUE(walker.auraSources.empty());

  EXPECT_TRUE(walker.MoveTo(86, false));  // one step down-left, next to 103
  EXPECT_TRUE(walker.boundBy.empty());
  EXPECT_TRUE(binder.binds.empty());
  EXPECT_EQ(walker.auraSources, std::vector<CombatStack*>{&aura});
  EXPECT_EQ(aura.auraCovers, std::vector<CombatStack*>{&walker});
}

TEST_F(MoveTest, ATwoHexStackTurnsWhenItStepsBackAndTurnsBackOnRequest) {
  for (bool turnBack : {false, true}) {
    CombatStack& big = Put(0, 0, TWO_HEX, 5, 71);  // 71 and 72, facing right
    paths.givenRoute = std::vector<int>{4, 4};       // two steps left
    EXPECT_TRUE(big.MoveTo(69, turnBack));
    // Turning made 72 its rear hex; two steps left put the pair on 70 and 69.
    EXPECT_EQ(big.facing, turnBack ? 1 : 0);
    const int left = 69, right = 70;
    EXPECT_EQ(manager->GetStackOnHex(left), &big);
    EXPECT_EQ(manager->GetStackOnHex(right), &big);
    EXPECT_EQ(manager->GetStackOnHex(71), nullptr);
    EXPECT_EQ(manager->GetStackOnHex(72), nullptr);
    EXPECT_EQ(big.hex, turnBack ? left : right);
    manager->ClearBattleState();
  }
}

TEST_F(MoveTest, ADefenderOpensTheClosedGateAndWalksOn) {
  manager->siegeLevel = 1;
  manager->gateState = 3;
  manager->actingSide = 1;
  CombatStack& s = Put(1, 0, PLAIN, 5, 97);
  paths.givenRoute = std::vector<int>{4, 4};  // 96 (the gate), then 95
  EXPECT_TRUE(s.MoveTo(95, false));
  EXPECT_EQ(s.hex, 95);
  EXPECT_EQ(manager->gateState, 1);

  // An attacker's walk leaves the gate alone.
  manager->gateState = 3;
  manager->actingSide = 0;
  CombatStack& attacker = Put(0, 0, PLAIN, 5, 93);
  paths.givenRoute = std::vector<int>{4};
  EXPECT_TRUE(attacker.MoveTo(92, false));
  EXPECT_EQ(manager->gateState, 3);
}

TEST_F(MoveTest, RefusedMovesChangeNothing) {
  CombatStack& s = Put(0, 0, PLAIN, 5, 69);
  Put(1, 0, PLAIN, 5, 71);
  for (int target : {-1, 187, 71, 68 /* column 0 */}) {
    EXPECT_FALSE(s.MoveTo(target, false)) << target;
    EXPECT_EQ(s.hex, 69);
  }
  EXPECT_TRUE(paths.stepLimits.empty()) << "no route was asked for";
  EXPECT_FALSE(s.MoveTo(79, false)) << "ten hexes away at speed 4";
  EXPECT_EQ(s.hex, 69);
  EXPECT_EQ(manager->GetStackOnHex(69), &s);
  EXPECT_EQ(s.moving, 0);

  paths.givenRoute = std::vector<int>{1, 1, 5};  // up-left out of the field first
  CombatStack& top = Put(0, 1, PLAIN, 5, 1);
  EXPECT_FALSE(top.MoveTo(3, false)) << "a route off the field is walked no further";
  EXPECT_EQ(top.hex, 1);
}

TEST_F(MoveTest, FlyersFlyTeleportersTeleportOthersWalk) {
  CombatStack& flyer = Put(0, 0, FLYER, 5, 35);
  CombatStack& teleporter = Put(0, 1, TELEPORTER, 5, 69);
  CombatStack& walker = Put(0, 2, PLAIN, 5, 103);
  EXPECT_TRUE(flyer.MoveTo(45, false));
  EXPECT_TRUE(teleporter.MoveTo(80, false));
  EXPECT_TRUE(walker.MoveTo(105, false));
  EXPECT_EQ(paths.flights, std::vector<int>{45});
  EXPECT_EQ(paths.teleports, std::vector<int>{80});
  EXPECT_EQ(paths.stepLimits.size(), 1u) << "only the walker searched a route";
  EXPECT_EQ(flyer.hex, 45);
  EXPECT_EQ(flyer.targetHex, 45);
  EXPECT_EQ(teleporter.hex, 80);
  EXPECT_EQ(walker.hex, 105);

  paths.flightsAllowed = false;
  EXPECT_TRUE(flyer.MoveTo(46, false)) << "a refused flight is no refused order";
  EXPECT_EQ(flyer.hex, 45);
}

TEST_F(MoveTest, EmptyDirectionsCountEnemiesOrAnyStack) {
  CombatStack& s = Put(0, 0, PLAIN, 5, 69);
  Put(1, 0, PLAIN, 5, 70);  // direction 1
  Put(0, 1, PLAIN, 5, 86);  // direction 3
  EXPECT_EQ(s.GetEmptyDirectionMask(69, 1), 0xffu & ~(1u << 1)) << "a one-hex stack has no 6 or 7";
  EXPECT_EQ(s.GetEmptyDirectionMask(69, 2), 0xffu & ~(1u << 1) & ~(1u << 3));
}

TEST_F(MoveTest, ReachMeasuresOfTheCombatAI) {
  CombatStack& s = Put(0, 0, PLAIN, 5, 69);
  s.traits.speed = 4;
  CombatStack* targets[4];
  for (int i = 0; i < 4; ++i) targets[i] = &Put(1, i, PLAIN, 5, 15 + 34 * i);
  s.NoteReachableTarget(targets[0], 10, 3);
  s.NoteReachableTarget(targets[1], 5, 4);   // as near, worth less: kept out
  s.NoteReachableTarget(targets[2], 20, 2);  // as near, worth more
  s.NoteReachableTarget(targets[3], 90, 9);  // worth most but three turns away
  EXPECT_EQ(s.aiBestTarget, targets[2]);
  EXPECT_EQ(s.aiReachableMask, 0b0111u) << "the slots reachable this turn";
  EXPECT_EQ(s.GetTurnsToReach(4), 1);
  s.aiBestDistance = 9;
  EXPECT_EQ(s.GetTurnsToReach(4), 3);
  EXPECT_EQ(s.GetTurnsToReach(0), 1);
  s.traits.flags |= STACK_SHOOTER;
  s.traits.shots = 5;
  EXPECT_EQ(s.GetTurnsToReach(4), 1) << "a shooter reaches at once";
}

TEST_F(MoveTest, AttackedDirections) {
  CombatStack& one = Put(0, 0, PLAIN, 5, 69);
  CombatStack& two = Put(0, 1, TWO_HEX, 5, 103);
  CombatStack& heads = Put(0, 2, THREE_HEADS, 5, 137);  // facing right: 137 and 138
  CombatStack& victim = Put(1, 0, PLAIN, 5, 139);
  EXPECT_EQ(one.GetAttackedHexMask(69, &victim, 139), 0x3fu);
  EXPECT_EQ(two.GetAttackedHexMask(103, &victim, 139), 0xffu);
  // Creature 47 strikes the target's direction (1) and its clockwise neighbours 0 and 2.
  EXPECT_EQ(heads.GetAttackedHexMask(137, &victim, 139), 0b111u);
  // Toward the hex above its middle (6) the neighbours are 5 and 0.
  const int above = heads.GetAdjacentHex(137, 6);
  EXPECT_EQ(heads.GetAttackedHexMask(137, nullptr, above), (1u << 5) | (1u << 6) | 1u);
  EXPECT_EQ(heads.GetAttackedHexMask(137, nullptr, 5), 0u) << "not next to it";
}

}  // namespace

// The siege works in a hidden battle: the moat of each town type, the walls' hit points and
// breaches, the gate in each of its states (what blocks a walk and a line of fire, the
// defender's way through the closed gate, the drawbridge coming up), the towers' dice and
// which towers fire, the wall shots with their two retarget lists, and the table values that
// are used only within their ranges.
#include <gtest/gtest.h>

#include <vector>

#include "BattleHarness.h"
#include "combat/CombatManager.h"
#include "combat/CombatSideController.h"
#include "combat/SiegeLayout.h"
#include "engine/core/Random.h"
#include "world/Town.h"
#include "world/tables/MovementTable.h"

namespace {

constexpr int ARCHER = 6, GOBLIN = 7, CATAPULT = 118, ROCK_THROWER = 95;

// Answers every tower with the attacker's stack in slot 0 and notes each call.
class TowerTargets : public CombatSideController {
 public:
  int ChooseTowerTarget(CombatManager&, int side, int attack, int damage) override {
    calls.push_back({side, attack, damage});
    return 0;
  }
  struct Call {
    int side, attack, damage;
  };
  std::vector<Call> calls;
};

class SiegeTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    savedWalls = siegeWallTable;
    savedBallista = ballistaTable;
    for (auto& type : siegeWallTable)
      for (int p = 0; p < SIEGE_WALL_PIECES; ++p) type[p] = {"piece", static_cast<int16_t>(p >= 15 ? 1 : 2)};
    SetCreature(ARCHER, {10, 5, 5, 2, 4, 5, 5}, STACK_SHOOTER | STACK_LIVING);
    SetCreature(GOBLIN, {100, 5, 5, 1, 2, 5, 0}, STACK_LIVING);
    SetCreature(CATAPULT, {1000, 0, 0, 1, 1, 0, 0}, STACK_WAR_MACHINE);
    SetCreature(ROCK_THROWER, {40, 5, 5, 1, 2, 5, 0}, STACK_LIVING);
    combatSideController = &targets;
  }
  void TearDown() override {
    combatSideController = nullptr;
    siegeWallTable = savedWalls;
    ballistaTable = savedBallista;
    BattleTest::TearDown();
  }
  // A siege of a town of `type` at `level` (1-3): works set up, gate closed, no one on the field.
  void Siege(int type, int level, int builtBuildings = 0) {
    town = Town();
    town.townType = static_cast<int8_t>(type);
    town.allowed = ~0ull;
    town.built = (1ull << builtBuildings) - 1;
    manager->town = &town;
    manager->siegeLevel = level;
    manager->hasMoat = level >= 2 && type != 2 && type != 6;
    manager->doubleMoat = level >= 2 && type == 7;
    manager->gateState = siege::GATE_CLOSED;
    manager->surrounded = 0;
    manager->LayOutHexes();
    manager->SetUpSiegeWalls();
    manager->SetUpTowers();
  }
  int HitPoints(int piece) const { return manager->wallHitPoints[piece]; }

  Town town;
  TowerTargets targets;
  decltype(siegeWallTable) savedWalls{};
  BallistaTable savedBallista{};
};

TEST_F(SiegeTest, MoatHexesByTownType) {
  struct Case {
    int type;
    std::vector<int> moat, dry;
  };
  const Case cases[] = {
      {0, {11, 95, 181}, {10, 94, 12}},
      {2, {}, {11, 95, 94}},          // no moat
      {6, {}, {11, 95, 94}},          // no moat
      {7, {11, 10, 95, 94, 180}, {9, 12, 93}},  // the double moat
  };
  for (const Case& c : cases) {
    Siege(c.type, 3);
    for (int h : c.moat) EXPECT_TRUE(manager->IsMoatHex(h)) << c.type << " hex " << h;
    for (int h : c.dry) EXPECT_FALSE(manager->IsMoatHex(h)) << c.type << " hex " << h;
    // The drawbridge, once down, covers the moat at the gate.
    manager->gateState = siege::GATE_OPEN;
    EXPECT_FALSE(manager->IsMoatHex(95)) << c.type;
    EXPECT_FALSE(manager->IsMoatHex(94)) << c.type;
    EXPECT_EQ(manager->IsMoatHex(111), c.type != 2 && c.type != 6) << c.type;
  }
  Siege(0, 1);
  EXPECT_FALSE(manager->IsMoatHex(11)) << "the first level has no moat";
}

TEST_F(SiegeTest, WallsFromTheTableCoversAndTheThirdLevel) {
  siegeWallTable[3][6].hitPoints = -5;  // a damaged table gives a wall of no hit points, never fewer
  siegeWallTable[3][16].hitPoints = 7;
  Siege(3, 2);
  EXPECT_EQ(HitPoints(6), 0);
  EXPECT_EQ(HitPoints(8), 2);
  EXPECT_EQ(HitPoints(16), 1) << "a cover always has one";
  for (int hex : CombatManager::WALL_LINE) EXPECT_TRUE(manager->hexes[hex].flags & HEX_BLOCKED) << hex;
  Siege(3, 3);
  EXPECT_EQ(HitPoints(6), 1);
  EXPECT_EQ(HitPoints(8), 3);
  EXPECT_EQ(HitPoints(10), 3);
  EXPECT_EQ(HitPoints(12), 3);
  EXPECT_EQ(HitPoints(9), 2) << "the gate is no main wall";
  manager->surrounded = 1;
  manager->LayOutHexes();
  manager->SetUpSiegeWalls();
  EXPECT_EQ(HitPoints(8), 0) << "a surrounded battle has no works";
  EXPECT_FALSE(manager->hexes[12].flags & HEX_BLOCKED);
}

TEST_F(SiegeTest, FallenPiecesOpenBreachesDestroyTheGateAndTakeTheirCovers) {
  Siege(0, 3);
  manager->DamageWall(2, 0);
  EXPECT_EQ(HitPoints(8), 3) << "no damage, no change";
  manager->DamageWall(2, 2);
  EXPECT_TRUE(manager->hexes[78].flags & HEX_BLOCKED) << "one hit point left";
  manager->DamageWall(2, 2);
  EXPECT_EQ(HitPoints(8), 0);
  EXPECT_FALSE(manager->hexes[78].flags & HEX_BLOCKED) << "the breach";
  EXPECT_TRUE(manager->hexes[62].flags & HEX_BLOCKED) << "the aim hex is not the breach";
  manager->DamageWall(siege::TARGET_GATE, 5);
  EXPECT_EQ(manager->gateState, siege::GATE_DESTROYED);
  manager->DamageWall(siege::TARGET_KEEP, 2);
  EXPECT_EQ(HitPoints(siege::PIECE_KEEP_COVER), 0);
  manager->DamageWall(siege::TARGET_LOWER_TOWER, 2);
  EXPECT_EQ(HitPoints(siege::PIECE_LOWER_TOWER_COVER), 0);
  manager->DamageWall(siege::TARGET_UPPER_TOWER, 9);
  EXPECT_EQ(HitPoints(siege::PIECE_UPPER_TOWER), 0);
  EXPECT_EQ(HitPoints(siege::PIECE_UPPER_TOWER_COVER), 0);
  EXPECT_FALSE(manager->IsWallTargetStanding(siege::TARGET_UPPER_TOWER));
  manager->DamageWall(-1, 2);
  manager->DamageWall(8, 2);  // no such target: nothing happens
}

TEST_F(SiegeTest, TheGateBlocksWalksAndShotsOnlyWhileClosed) {
  Siege(0, 1);
  const int attacker = 86, inside = 98;  // row 5, either side of the gate
  for (int state : {siege::GATE_DESTROYED, siege::GATE_OPEN, siege::GATE_OPENING}) {
    manager->gateState = state;
    manager->actingSide = 0;
    EXPECT_FALSE(manager->IsHexBlocked(95)) << state;
    EXPECT_FALSE(manager->IsHexBlocked(96)) << state;
    EXPECT_TRUE(manager->IsLineClearOfWalls(attacker, inside)) << state;
    EXPECT_FALSE(manager->IsShotThroughWall(0, attacker, inside)) << state;
  }
  manager->gateState = siege::GATE_CLOSED;
  EXPECT_TRUE(manager->IsHexBlocked(96));
  EXPECT_FALSE(manager->IsLineClearOfWalls(attacker, inside)) << "the closed gate stops the line";
  EXPECT_TRUE(manager->IsShotThroughWall(0, attacker, inside));
  EXPECT_FALSE(manager->IsShotThroughWall(0, inside, attacker)) << "from behind the wall line";
  heroes[0] = Hero();
  heroes[0].worn[0].id = 91;
  manager->heroes[0] = &heroes[0];
  EXPECT_FALSE(manager->IsShotThroughWall(0, attacker, inside)) << "the artifact cancels the wall";
  EXPECT_FALSE(manager->IsLongShot(0, 0, 186)) << "and the distance";
  manager->heroes[0] = nullptr;
  EXPECT_TRUE(manager->IsLongShot(0, 0, 186));
}

TEST_F(SiegeTest, TheDefenderPassesTheClosedGateOnlyWhileItsWayIsClear) {
  Siege(7, 3);
  manager->actingSide = 0;
  EXPECT_TRUE(manager->IsHexBlocked(95)) << "the attacker never";
  manager->actingSide = 1;
  EXPECT_FALSE(manager->IsHexBlocked(95));
  EXPECT_FALSE(manager->IsHexBlocked(96));
  manager->hexes[94].corpseCount = 1;
  EXPECT_TRUE(manager->IsHexBlocked(96)) << "a corpse before the drawbridge";
  manager->hexes[94].corpseCount = 0;
  CombatStack& goblins = Put(0, 0, GOBLIN, 5, 95);
  manager->PutStackOnHexes(goblins, 95);
  EXPECT_TRUE(manager->IsHexBlocked(96)) << "a stack on the drawbridge";

  CombatStack& guard = Put(1, 0, GOBLIN, 5, 130);
  EXPECT_TRUE(manager->IsDefenderAtGate(guard, 94));
  EXPECT_TRUE(manager->IsDefenderAtGate(guard, 96));
  EXPECT_FALSE(manager->IsDefenderAtGate(guard, 97));
  EXPECT_FALSE(manager->IsDefenderAtGate(goblins, 96)) << "an attacker is no defender";
  manager->gateState = siege::GATE_OPEN;
  EXPECT_FALSE(manager->IsDefenderAtGate(guard, 96)) << "only while the gate is closed";
}

TEST_F(SiegeTest, TheDrawbridgeComesUpWhenNothingStandsOrLiesInTheGate) {
  Siege(7, 2);
  manager->OpenGate();
  EXPECT_EQ(manager->gateState, siege::GATE_OPEN);
  manager->hexes[94].corpseCount = 1;
  manager->CloseGateIfClear();
  EXPECT_EQ(manager->gateState, siege::GATE_OPEN) << "the double moat's bridge reaches hex 94";
  manager->hexes[94].corpseCount = 0;
  manager->CloseGateIfClear();
  EXPECT_EQ(manager->gateState, siege::GATE_CLOSED);

  Siege(0, 2);
  manager->gateState = siege::GATE_OPEN;
  manager->hexes[94].corpseCount = 1;
  manager->CloseGateIfClear();
  EXPECT_EQ(manager->gateState, siege::GATE_CLOSED) << "hex 94 is no gate hex of a single moat";
  manager->gateState = siege::GATE_DESTROYED;
  manager->CloseGateIfClear();
  EXPECT_EQ(manager->gateState, siege::GATE_DESTROYED) << "a destroyed gate stays destroyed";
}

TEST_F(SiegeTest, TowerDiceByTheTownsBuildings) {
  // The building count is 4 plus the town's buildings: three give 7.
  Siege(0, 3, 3);
  EXPECT_EQ(manager->TowerDice(0), 7);
  EXPECT_EQ(manager->TowerDice(1), 4);
  EXPECT_EQ(manager->TowerDice(2), 4);
  Siege(0, 3, 0);
  EXPECT_EQ(manager->TowerDice(0), 4) << "no counted building still gives the keep 4 dice";
  EXPECT_EQ(manager->TowerDice(1), 2);

  // The keep's shot: 7 dice of 2-4 on the target the controller names, asked with attack 10
  // and three times the dice as the expected damage.
  Siege(4, 3, 3);
  CombatStack& goblins = Put(0, 0, GOBLIN, 50, 52);
  const std::vector<int> dice = Draws(99, 7, 2, 4);
  int damage = 0;
  for (int d : dice) damage += d;
  manager->FireTower(0);
  ASSERT_EQ(targets.calls.size(), 1u);
  EXPECT_EQ(targets.calls[0].side, 0);
  EXPECT_EQ(targets.calls[0].attack, 10);
  EXPECT_EQ(targets.calls[0].damage, 21);
  EXPECT_EQ(goblins.count, 50 - damage / 100);
  EXPECT_EQ(goblins.damageTaken, damage % 100);
}

TEST_F(SiegeTest, EachStandingTowerFiresAndAFallenOneStops) {
  Put(0, 0, GOBLIN, 50, 52);
  Put(1, 0, GOBLIN, 5, 100);
  Siege(1, 2, 3);
  manager->FireTowers();
  EXPECT_EQ(targets.calls.size(), 1u) << "the second level has the keep alone";
  targets.calls.clear();
  Siege(1, 3, 3);
  manager->FireTowers();
  ASSERT_EQ(targets.calls.size(), 3u);
  EXPECT_EQ(targets.calls[1].damage, 12) << "an outer tower rolls half the dice";
  targets.calls.clear();
  manager->DamageWall(siege::TARGET_UPPER_TOWER, 2);
  EXPECT_EQ(HitPoints(siege::PIECE_UPPER_TOWER_COVER), 0) << "the fallen tower loses its cover";
  manager->FireTowers();
  EXPECT_EQ(targets.calls.size(), 2u) << "and stops firing";
}

TEST_F(SiegeTest, WallShotsRetargetAfterAFallAndAfterAMiss) {
  // Row 2: two shots that always hit and always do 2.
  ballistaTable[2] = {100, 100, 100, 100, 2, 0, 0, 0};
  Siege(0, 2);
  CombatStack& thrower = Put(0, 0, ROCK_THROWER, 5, 52);
  manager->AttackWall(thrower, 29);  // target 1
  EXPECT_EQ(HitPoints(6), 0);
  EXPECT_EQ(HitPoints(8), 0) << "the second shot goes to the nearest standing target, 2";
  EXPECT_EQ(HitPoints(9), 2);

  // A miss lands on the nearest standing wall of the miss list (1, 2, 5, 6): from the gate (3)
  // that is 2 or, once 1 and 2 have fallen, 5.
  ballistaTable[2] = {0, 0, 0, 0, 1, 0, 0, 0};
  Siege(0, 2);
  manager->AttackWall(thrower, 96);
  EXPECT_EQ(HitPoints(9), 2) << "the gate is missed";
  EXPECT_EQ(HitPoints(8), 0) << "and target 2 takes the shot";
  manager->DamageWall(1, 9);
  manager->AttackWall(thrower, 96);
  EXPECT_EQ(HitPoints(12), 0) << "then target 5";
  EXPECT_EQ(HitPoints(10), 2);

  // A missed shot with nothing standing on the list lands on its own target (6 stands only at
  // the third level).
  manager->AttackWall(thrower, 96);
  EXPECT_EQ(manager->gateState, siege::GATE_DESTROYED);
}

TEST_F(SiegeTest, TheCatapultsRowAndTheTablesRanges) {
  Siege(0, 3);
  CombatStack& catapult = Put(0, 0, CATAPULT, 1, 119);
  EXPECT_EQ(manager->WallShotRow(catapult), 0) << "without a hero";
  Hero& hero = GiveHero(0);
  catapult.Place(CATAPULT, 1, &hero, 0, 0, 119, -1);
  hero.skillLevel[SKILL_BALLISTICS] = 3;
  EXPECT_EQ(manager->WallShotRow(catapult), 3);
  EXPECT_EQ(manager->WallShotRow(Put(0, 1, 94, 1, 52)), 1);
  EXPECT_EQ(manager->WallShotRow(Put(0, 2, GOBLIN, 1, 53)), -1);

  // Chances above 100 count as 100: every shot hits, and the damage chances leave no room for
  // two, so three shots of one fell the main wall of three.
  ballistaTable[3] = {250, 250, 250, 250, 3, 0, 250, 0};
  manager->AttackWall(catapult, 130);  // target 4
  EXPECT_EQ(HitPoints(10), 0);
  EXPECT_EQ(HitPoints(8), 3);
  EXPECT_EQ(HitPoints(12), 3);
  EXPECT_EQ(HitPoints(9), 2);
}

TEST_F(SiegeTest, KilledStacksOfEverySlotLeaveTheField) {
  CombatStack& last = Put(1, 20, GOBLIN, 1, 100);
  manager->PutStackOnHexes(last, 100);
  manager->removedMarks[1][20] = 1;
  manager->anyRemoved = 1;
  manager->FadeOutKilledStacks();
  EXPECT_EQ(manager->hexes[100].occupantSide, HEX_NONE);
}

}  // namespace

// The spells that change the battlefield and bring creatures onto it, in a hidden battle:
// quicksand and mines on free hexes only, mines that spare their owner and strike nobody while
// seen, fire walls that burn every stack, the force field's lean by row, the earthquake's share of
// hits over the wall sections, raising with its cap and temporary creatures, the clone's place
// and the summons from the caster's edge through the gate.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "BattleHarness.h"
#include "combat/SiegeLayout.h"
#include "engine/core/Random.h"
#include "engine/ui/MessageBox.h"

namespace {

constexpr int FOOT = 0;   // one hex, 10 hit points
constexpr int OGRE = 10;  // two hexes, 40 hit points
constexpr int SPARK = 113;

class FieldSpellsTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    SetCreature(FOOT, {.hitPoints = 10}, STACK_LIVING);
    SetCreature(OGRE, {.hitPoints = 40}, STACK_LIVING | STACK_TWO_HEX);
    SetCreature(SPARK, {.hitPoints = 5}, 0);
  }
  int Flags(int hex) const { return manager->hexes[static_cast<size_t>(hex)].flags; }
};

TEST_F(FieldSpellsTest, TrapsLandOnFreeHexesOnlyAndTheirNumberFollowsTheLevel) {
  for (int spell : {10, 11})
    for (int level = 0; level < 4; ++level) {
      manager->ClearBattleState();
      manager->obstacles.clear();
      for (CombatHex& h : manager->hexes) h.flags = 0;
      Put(0, 0, FOOT, 5, 35);
      Put(1, 0, OGRE, 2, 49);
      manager->hexes[60].flags |= HEX_BLOCKED;
      manager->hexes[70].corpses[0] = {0, 3, HEX_NONE};
      manager->hexes[70].corpseCount = 1;
      const std::vector<int> laid = manager->CastQuicksandOrMines(spell, level, 0, 20);
      constexpr int EXPECTED[4] = {4, 4, 6, 8};
      EXPECT_EQ(static_cast<int>(laid.size()), EXPECTED[level]) << spell << " " << level;
      for (int hex : laid) {
        EXPECT_FALSE(CombatManager::IsInEdgeColumn(hex)) << hex;
        EXPECT_TRUE(hex != 35 && hex != 48 && hex != 49 && hex != 60 && hex != 70) << hex;
        EXPECT_TRUE(Flags(hex) & (spell == 10 ? 0x4 : 0x8)) << hex;
      }
    }
}

TEST_F(FieldSpellsTest, WhenFewerHexesAreFreeEveryOneIsUsed) {
  for (int h = 0; h < NUM_COMBAT_HEXES; ++h)
    if (h != 40 && h != 41) manager->hexes[static_cast<size_t>(h)].flags |= HEX_BLOCKED;
  const std::vector<int> laid = manager->CastQuicksandOrMines(10, 3, 0, 0);
  EXPECT_EQ(std::set<int>(laid.begin(), laid.end()), (std::set<int>{40, 41}));
}

TEST_F(FieldSpellsTest, AMineSparesItsOwnerAndStrikesNobodyWhileSeen) {
  struct Case {
    int stackSide;
    uint8_t visible;
    bool strikes;
  };
  for (const Case c : {Case{0, 0, false}, Case{1, 1, false}, Case{1, 0, true}}) {
    manager->ClearBattleState();
    manager->obstacles.clear();
    for (CombatHex& h : manager->hexes) h.flags = 0;
    const int index = manager->AddSpellObstacle(11, 0, 60, 0, 25);
    ASSERT_GE(index, 0);
    manager->obstacles[static_cast<size_t>(index)].visible = c.visible;
    CombatStack& s = Put(c.stackSide, 0, FOOT, 10, 60);
    EXPECT_EQ(manager->MineTriggered(60, s, false), c.strikes) << c.stackSide << " " << int{c.visible};
    EXPECT_EQ(s.count, c.strikes ? 8 : 10);
    EXPECT_EQ((Flags(60) & 0x8) == 0, c.strikes) << "a mine that went off is gone";
  }
}

TEST_F(FieldSpellsTest, AFireWallBurnsEveryStackThatEntersAndStays) {
  manager->PlaceFireWall(60, 0, 0, 15);
  for (int side : {0, 1}) {
    CombatStack& s = Put(side, 0, FOOT, 10, 60);
    EXPECT_TRUE(manager->FireWallTriggered(60, s, false)) << side;
    EXPECT_EQ(s.count, 9);
    EXPECT_EQ(s.damageTaken, 5);
    manager->ClearBattleState();
  }
  EXPECT_TRUE(Flags(60) & 0x10);
}

TEST_F(FieldSpellsTest, FireWallSegmentsFollowRowParityAndSide) {
  struct Case {
    int hex, side, level;
    std::vector<int> burning;
  };
  // Row 4 is even, row 5 odd.
  for (const Case& c : {Case{76, 0, 0, {76, 60}}, Case{76, 1, 0, {76, 59}}, Case{93, 0, 2, {93, 76, 59}},
                        Case{93, 1, 2, {93, 75, 59}}}) {
    manager->obstacles.clear();
    for (CombatHex& h : manager->hexes) h.flags = 0;
    manager->PlaceFireWall(c.hex, c.level, c.side, 10);
    std::vector<int> burning;
    for (int h = 0; h < NUM_COMBAT_HEXES; ++h)
      if (Flags(h) & 0x10) burning.push_back(h);
    std::vector<int> expected = c.burning;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(burning, expected) << c.hex << " side " << c.side;
  }
}

TEST_F(FieldSpellsTest, TheForceFieldLeansOneHexFurtherLeftFromAnOddRow) {
  struct Case {
    int hex, level;
    std::vector<int> covered;
  };
  for (const Case& c : {Case{76, 0, {60, 76}}, Case{93, 0, {76, 93}}, Case{93, 2, {59, 76, 93}}, Case{76, 2, {42, 60, 76}}}) {
    manager->obstacles.clear();
    for (CombatHex& h : manager->hexes) h.flags = 0;
    manager->PlaceForceField(c.hex, c.level, 0);
    std::vector<int> covered;
    for (int h = 0; h < NUM_COMBAT_HEXES; ++h)
      if ((Flags(h) & 0x22) == 0x22) covered.push_back(h);
    EXPECT_EQ(covered, c.covered) << c.hex << " level " << c.level;
    EXPECT_EQ(covered, [&] {
      std::vector<int> shape = CombatManager::SpellWallHexes(12, c.level, c.hex, 0);
      std::sort(shape.begin(), shape.end());
      return shape;
    }()) << "the picker's shape";
  }
}

TEST_F(FieldSpellsTest, RemovingAnObstacleFreesItsHexes) {
  manager->PlaceForceField(93, 2, 0);
  manager->RemoveObstacleAt(76);
  for (int h : {59, 76, 93}) EXPECT_EQ(Flags(h) & 0x3f, 0) << h;
}

TEST_F(FieldSpellsTest, WallsStandTwoRoundsAndTrapsStay) {
  manager->PlaceFireWall(60, 0, 0, 10);
  manager->PlaceForceField(93, 0, 0);
  manager->CastQuicksandOrMines(10, 0, 0, 0);
  manager->AgeSpellObstacles();
  EXPECT_TRUE(Flags(60) & 0x10);
  EXPECT_TRUE(Flags(93) & 0x20);
  manager->AgeSpellObstacles();
  EXPECT_FALSE(Flags(60) & 0x10);
  EXPECT_FALSE(Flags(93) & 0x20);
  int quicksand = 0;
  for (int h = 0; h < NUM_COMBAT_HEXES; ++h) quicksand += Flags(h) & 0x4 ? 1 : 0;
  EXPECT_EQ(quicksand, 4);
}

TEST_F(FieldSpellsTest, TheEarthquakeHitsOnlySectionsThatCanTakeThemAndNoneIsOutOfReach) {
  manager->wallHitPoints.fill(0);
  // Two sections stand: the second and the sixth of the table.
  manager->wallHitPoints[siege::TARGET_TABLE[1].piece] = 2;
  manager->wallHitPoints[siege::TARGET_TABLE[5].piece] = 1;
  const std::array<int, 8> given = manager->DistributeEarthquakeHits(10);
  EXPECT_EQ(given, (std::array<int, 8>{0, 2, 0, 0, 0, 1, 0, 0})) << "every hit a section can take, none wasted";

  // With one hit, every standing section is drawn now and then.
  std::set<int> reached;
  manager->wallHitPoints[siege::TARGET_TABLE[7].piece] = 2;
  for (int seed = 1; seed < 60; ++seed) {
    SeedRandom(seed);
    const std::array<int, 8> one = manager->DistributeEarthquakeHits(1);
    for (int s = 0; s < 8; ++s)
      if (one[static_cast<size_t>(s)]) reached.insert(s);
  }
  EXPECT_EQ(reached, (std::set<int>{1, 5, 7}));
}

TEST_F(FieldSpellsTest, AHiddenEarthquakeTakesItsHitsOffTheWalls) {
  SetSpellValues(14, {2, 2, 4, 5});
  manager->wallHitPoints.fill(0);
  manager->siegeLevel = 1;
  manager->wallHitPoints[siege::TARGET_TABLE[1].piece] = 3;
  manager->wallHitPoints[siege::TARGET_TABLE[2].piece] = 3;
  manager->Earthquake(2);
  EXPECT_EQ(manager->wallHitPoints[siege::TARGET_TABLE[1].piece] + manager->wallHitPoints[siege::TARGET_TABLE[2].piece], 2);
}

TEST_F(FieldSpellsTest, ARaiseNeverPassesTheStartCountAndTemporaryCreaturesLeaveAtTheEnd) {
  CombatStack& s = Put(0, 0, FOOT, 10, 35);
  s.count = 4;
  s.damageTaken = 3;
  // 37 hit points left + 25 = 62: 7 creatures, the top one missing 8.
  EXPECT_EQ(manager->RaiseStack(s, 25, true), 3);
  EXPECT_EQ(s.count, 7);
  EXPECT_EQ(s.damageTaken, 8);
  EXPECT_EQ(s.removeAtEnd, 3);
  EXPECT_EQ(manager->RaiseStack(s, 500, false), 3);
  EXPECT_EQ(s.count, 10);
  EXPECT_EQ(s.damageTaken, 0) << "cut to the start count with no damage on top";
}

TEST_F(FieldSpellsTest, ADeadStackStandsAgainWithoutItsCorpse) {
  CombatStack& s = Put(0, 0, FOOT, 6, 35);
  s.TakeDamage(60);
  s.Kill();
  ASSERT_TRUE(s.IsDead());
  ASSERT_EQ(manager->hexes[35].corpseCount, 1);
  EXPECT_EQ(manager->RaiseStack(s, 21, false), 3);
  EXPECT_FALSE(s.IsDead());
  EXPECT_EQ(manager->GetStackOnHex(35), &s);
  EXPECT_EQ(manager->hexes[35].corpseCount, 0);
}

TEST_F(FieldSpellsTest, ResurrectionBelowLevelTwoLastsOnlyThisBattle) {
  GiveHero(0);
  for (int level : {1, 2}) {
    const int hex = level == 1 ? 35 : 69;
    CombatStack& s = Put(0, level, FOOT, 10, hex);
    s.count = 5;
    manager->CastRaising(38, hex, level, 0, 30);
    EXPECT_EQ(s.count, 8);
    EXPECT_EQ(s.removeAtEnd, level < 2 ? 3 : 0) << level;
  }
}

TEST_F(FieldSpellsTest, TheCloneTakesTheFirstFreeHexInItsDirectionOrder) {
  GiveHero(0);
  manager->heroSpellPower[0] = 4;
  CombatStack& s = Put(0, 0, FOOT, 7, 76);  // row 4, facing right
  // Facing right the directions go 0, 1, ...; 1 and 4 are passed over right beside it.
  const int upRight = manager->neighbours[76][0];
  EXPECT_EQ(manager->FindCloneHex(s, 0), upRight);
  Put(1, 0, FOOT, 1, upRight);
  EXPECT_EQ(manager->FindCloneHex(s, 0), manager->neighbours[76][2]);
  ASSERT_TRUE(manager->CloneStack(76, 0, 0));
  CombatStack* copy = manager->GetStackOnHex(manager->neighbours[76][2]);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->count, 7);
  EXPECT_TRUE(copy->HasFlag(STACK_COPY));
  EXPECT_TRUE(copy->HasFlag(STACK_TEMPORARY));
  EXPECT_EQ(copy->lifetime, 4);
  EXPECT_EQ(s.copySlot, copy->slot);
  EXPECT_EQ(copy->masterSlot, s.slot);
}

// The copy joins the caster's side and stands as that side's stacks stand, so its place is
// measured with that facing: a turned two-hex original must not get a copy whose second hex lies
// on another stack.
TEST_F(FieldSpellsTest, TheCloneStandsForTheCasterWithRoomForItsOwnFacing) {
  struct Case {
    const char* what;
    int creature;
    int side;     // the original's
    int facing;   // the original's, turned from its side's own
    int caster;
    int blocker;  // a stack on the hex the copy's second hex would take at the first place
    int notAt;    // the place the copy must not take
  } cases[] = {
      {"attacker's ogre turned left", OGRE, 0, 0, 0, 60, 59},
      {"defender's ogre turned right", OGRE, 1, 1, 1, 59, 60},
      {"the enemy's stack copied for the caster", FOOT, 1, 0, 0, -1, -1},
  };
  for (const Case& c : cases) {
    manager->ClearBattleState();
    GiveHero(c.caster);
    manager->heroSpellPower = {2, 2};
    CombatStack& original = Put(c.side, 0, c.creature, 5, 76);
    manager->ClearStackFromHexes(original);
    original.facing = c.facing;
    manager->PutStackOnHexes(original, 76);
    CombatStack* blocker = c.blocker >= 0 ? &Put(1 - c.caster, 1, FOOT, 1, c.blocker) : nullptr;
    ASSERT_TRUE(manager->CloneStack(76, 0, c.caster)) << c.what;
    const CombatStack* copy = nullptr;
    for (const CombatStack& s : manager->stacks[c.caster])
      if (s.HasFlag(STACK_COPY)) copy = &s;
    ASSERT_TRUE(copy) << c.what;
    EXPECT_EQ(copy->side, c.caster) << c.what;
    EXPECT_EQ(copy->facing, 1 - c.caster) << c.what;
    EXPECT_NE(copy->hex, c.notAt) << c.what;
    EXPECT_EQ(manager->GetStackOnHex(copy->hex), copy) << c.what;
    EXPECT_EQ(manager->GetStackOnHex(copy->GetSecondHex()), copy) << c.what;
    if (blocker) { EXPECT_EQ(manager->GetStackOnHex(c.blocker), blocker) << c.what; }
    EXPECT_EQ(manager->GetStackOnHex(76), &original) << c.what;
  }
}

TEST_F(FieldSpellsTest, ACloneWithNoRoomTellsThePlayer) {
  std::vector<std::string> told;
  const auto saved = messageBoxHooks.shown;
  messageBoxHooks.shown = [&](const std::string& text) { told.push_back(text); };
  manager->displayed = 1;
  for (CombatHex& h : manager->hexes) h.flags |= HEX_BLOCKED;
  manager->hexes[76].flags = 0;
  Put(0, 0, FOOT, 7, 76);
  EXPECT_FALSE(manager->CloneStack(76, 0, 0));
  EXPECT_EQ(told.size(), 1u);
  messageBoxHooks.shown = saved;
}

TEST_F(FieldSpellsTest, SummonsComeFromTheCastersEdgeAndOpenTheClosedGate) {
  SetSpellValues(68, {2, 2, 3, 4});
  GiveHero(0);
  GiveHero(1);
  CombatStack* left = manager->SummonCreatures(68, SPARK, 5, 1, 0);
  ASSERT_TRUE(left);
  EXPECT_EQ(left->count, 10);
  EXPECT_EQ(left->hex % COMBAT_COLUMNS, 1);
  EXPECT_TRUE(left->HasFlag(STACK_TEMPORARY));
  EXPECT_EQ(manager->summonedKind[0], SPARK);

  // The defenders' column 15 full and the field up to the gate blocked: the gate opens for them.
  manager->siegeLevel = 1;
  manager->gateState = siege::GATE_CLOSED;
  manager->actingSide = 1;
  for (int h = 0; h < NUM_COMBAT_HEXES; ++h)
    if (h != 95 && h != 96) manager->hexes[static_cast<size_t>(h)].flags |= HEX_BLOCKED;
  CombatStack* right = manager->SummonCreatures(68, SPARK, 5, 3, 1);
  ASSERT_TRUE(right);
  EXPECT_EQ(right->count, 20);
  EXPECT_TRUE(right->hex == 95 || right->hex == 96) << right->hex;
  EXPECT_EQ(manager->gateState, siege::GATE_OPEN);
}

// The gate opens for a summoned stack of the defender's that lands on any of the gate's hexes
// 94-96, by its own hex or its second; an attacker's stack in front of the gate leaves it shut.
TEST_F(FieldSpellsTest, TheGateOpensForADefendersSummonOnAnyOfItsHexes) {
  SetSpellValues(68, {2, 2, 3, 4});
  struct Case {
    int side;
    int creature;
    std::vector<int> open;  // the hexes left free to summon on
    int standing;           // a stack there beforehand, -1 none
    int hex;                // where the summon lands
    bool opens;
  } cases[] = {
      {1, SPARK, {94}, 95, 94, true},
      {1, SPARK, {96}, -1, 96, true},
      {1, OGRE, {97}, -1, 97, true},  // its second hex is the gate
      {0, SPARK, {94}, -1, 94, false},
      {1, SPARK, {98}, -1, 98, false},
  };
  for (const Case& c : cases) {
    manager->ClearBattleState();
    manager->summonedKind = {-1, -1};
    GiveHero(c.side);
    manager->siegeLevel = 1;
    manager->gateState = siege::GATE_CLOSED;
    manager->actingSide = c.side;
    for (int h = 0; h < NUM_COMBAT_HEXES; ++h) {
      const bool free = std::find(c.open.begin(), c.open.end(), h) != c.open.end();
      manager->hexes[static_cast<size_t>(h)].flags = free ? 0 : HEX_BLOCKED;
    }
    if (c.standing >= 0) Put(1 - c.side, 0, FOOT, 1, c.standing);
    CombatStack* summoned = manager->SummonCreatures(68, c.creature, 5, 1, c.side);
    ASSERT_TRUE(summoned) << c.hex;
    EXPECT_EQ(summoned->hex, c.hex);
    EXPECT_EQ(manager->gateState, c.opens ? siege::GATE_OPEN : siege::GATE_CLOSED) << c.side << " " << c.hex;
  }
}

TEST_F(FieldSpellsTest, SummoningWithNoRoomAddsNoStack) {
  for (CombatHex& h : manager->hexes) h.flags |= HEX_BLOCKED;
  EXPECT_EQ(manager->SummonCreatures(68, SPARK, 5, 1, 0), nullptr);
  EXPECT_EQ(manager->summonedKind[0], -1);
}

}  // namespace

// Spells that reach more than one stack: skewed hex distance, the area and shape collectors (no
// edge column, a two-hex stack once, spell 20's empty centre, spell 59's shapes), the area damage
// cast, and the chained bolt (jumps by level, damage halved, never back, ties by side and slot).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BattleHarness.h"
#include "engine/core/Random.h"
#include "engine/gfx/Bitmap16.h"

namespace {

// Places stacks on chosen hexes of a test battle, runs the hex collectors, the stack collector or
// a whole cast, and checks who was reached and how many hit points were lost. Creatures have 1000
// hit points, so the small spell damages can be read back exactly. The stack marks in the manager
// link the parts: collecting and striking set them, and the search for the next chain target
// passes over marked stacks.
constexpr int PLAIN = 0, WIDE = 1;
constexpr int CHAIN = 19, RING = 20, BURST = 21, WIDE_BURST = 22, SHAPED = 59;

int Column(int hex) { return hex % COMBAT_COLUMNS; }
int Hex(int row, int column) { return row * COMBAT_COLUMNS + column; }

class SpellAreasTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    SetCreature(PLAIN, {.hitPoints = 1000}, STACK_LIVING);
    SetCreature(WIDE, {.hitPoints = 1000}, STACK_LIVING | STACK_TWO_HEX);
    GiveHero(0);
    GiveHero(1);
    manager->actingSide = 0;
    // With no power share, a cast does exactly the amount the test sets for its level, whatever
    // the hero's power.
    for (int spell : {CHAIN, RING, BURST, WIDE_BURST}) spellTraits[spell].power = 0;
  }
  std::vector<int> Area(int centre, int radius, bool includeCentre) {
    std::vector<int> out;
    manager->CollectAreaHexes(centre, radius, includeCentre, out);
    // Sorting makes the comparison independent of the order in which the collector walks the area;
    // expected lists are therefore written in ascending hex order.
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<CombatStack*> HitBy(int spell, int centre, int level) {
    std::vector<CombatStack*> out;
    manager->CollectStacksHitBySpell(spell, centre, level, out);
    return out;
  }
  // Hit points each stack has lost, side 1 slots 0..n-1.
  std::vector<int> Losses(int n) {
    std::vector<int> out;
    for (int slot = 0; slot < n; ++slot) {
      const CombatStack& s = At(1, slot);
      // Counts whole dead creatures and the wound of the top one together: ten creatures with
      // damageTaken 30 give 10000 - (10000 - 30) = 30, and nine left with damageTaken 20 would
      // give 1020.
      out.push_back(s.startCount * 1000 - (s.count * 1000 - s.damageTaken));
    }
    return out;
  }
};

TEST_F(SpellAreasTest, SkewedDistanceAndItsWayBack) {
  for (int h = 0; h < NUM_COMBAT_HEXES; ++h) {
    EXPECT_EQ(CombatManager::FromSkewed(CombatManager::ToSkewed(h)), h);
    for (int d = 0; d < HEX_DIRECTIONS; ++d) {
      const int n = manager->neighbours[h][d];
      // A negative entry means the field ends in that direction.
      if (n >= 0) { EXPECT_EQ(GetHexDistance(h, n), 1) << h << " to " << n; }
    }
  }
  EXPECT_EQ(GetHexDistance(Hex(2, 3), Hex(2, 8)), 5);
  EXPECT_EQ(GetHexDistance(Hex(0, 5), Hex(2, 5)), 2) << "rows of one parity line up";
  // Four rows down can drift up to two columns sideways at no extra cost, so the two columns
  // between 5 and 3 add nothing.
  EXPECT_EQ(GetHexDistance(Hex(0, 5), Hex(4, 3)), 4) << "slanting steps cover both offsets";
  // Skewed coordinates that fall outside the field give -1 instead of a wrong hex.
  EXPECT_EQ(CombatManager::FromSkewed({-3, 0}), -1);
  EXPECT_EQ(CombatManager::FromSkewed({0, 40}), -1);
}

TEST_F(SpellAreasTest, AreasNeverTakeTheEdgeColumns) {
  // Row 1, column 1: three of its neighbours lie in column 0.
  EXPECT_EQ(Area(Hex(1, 1), 1, true), (std::vector<int>{Hex(0, 1), Hex(1, 1), Hex(1, 2), Hex(2, 1)}));
  EXPECT_EQ(Area(Hex(1, 1), 1, false), (std::vector<int>{Hex(0, 1), Hex(1, 2), Hex(2, 1)}));
  for (int centre : {Hex(5, 1), Hex(5, 15), Hex(0, 15), Hex(10, 2)})
    for (int h : Area(centre, 2, true)) {
      EXPECT_NE(Column(h), 0) << centre;
      EXPECT_NE(Column(h), COMBAT_COLUMNS - 1) << centre;
      EXPECT_LE(GetHexDistance(centre, h), 2);
    }
  // Far from the edge columns nothing is cut off, so the full rings count: 1 + 6 = 7, and 1 + 6 +
  // 12 = 19.
  EXPECT_EQ(Area(Hex(5, 8), 1, true).size(), 7u);
  EXPECT_EQ(Area(Hex(5, 8), 2, true).size(), 19u);

  // Spell 59 by school level: the target alone at levels 0 and 1.
  const int centre = Hex(5, 8);
  // Indexed by school level; 7 and 19 are the full areas of radius 1 and 2.
  const std::vector<size_t> shapes = {1, 1, 7, 19};
  for (int level = 0; level < 4; ++level) {
    std::vector<int> shape;
    manager->CollectShapeHexes(centre, level, shape);
    EXPECT_EQ(shape.size(), shapes[level]) << level;
    EXPECT_NE(std::find(shape.begin(), shape.end(), centre), shape.end());
  }
}

TEST_F(SpellAreasTest, StacksInAnAreaEachOnce) {
  const int centre = Hex(5, 8);
  CombatStack& middle = Put(1, 0, PLAIN, 10, centre);
  CombatStack& wide = Put(0, 0, WIDE, 10, Hex(4, 8));  // (4, 8) in the ring, (4, 9) outside it
  CombatStack& far = Put(1, 1, PLAIN, 10, Hex(5, 11));  // three steps away
  Put(1, 2, PLAIN, 10, Hex(3, 8));                       // two rows up: radius 2 only
  At(1, 2).count = 0;
  At(1, 2).Kill();                                       // and dead

  std::vector<CombatStack*> hit = HitBy(BURST, centre, 0);
  EXPECT_EQ(hit.size(), 2u);
  EXPECT_EQ(std::count(hit.begin(), hit.end(), &wide), 1) << "a two-hex stack is taken once";
  EXPECT_EQ(std::count(hit.begin(), hit.end(), &middle), 1);
  EXPECT_EQ(std::count(hit.begin(), hit.end(), &far), 0);
  // Marks are indexed by side, then slot: the wide stack is [0][0] and the middle one [1][0].
  EXPECT_TRUE(manager->stackMarks[0][0] && manager->stackMarks[1][0]) << "collected stacks are marked";

  // The wide stack is still marked from the call before, yet it has to be found again: old marks
  // must not hide a stack from a new collection.
  hit = HitBy(RING, centre, 0);
  EXPECT_EQ(hit, std::vector<CombatStack*>{&wide}) << "spell 20 leaves its centre out";
  // The wide stack's other hex is in the ring even when the centre is its own first hex.
  hit = HitBy(RING, Hex(4, 8), 0);
  EXPECT_EQ(std::count(hit.begin(), hit.end(), &wide), 1);

  // From column 10 the middle stack is two steps away, the far one a single step, and the wide one
  // is reached through (4, 9). Stacks of both sides are taken.
  hit = HitBy(WIDE_BURST, Hex(5, 10), 0);
  EXPECT_EQ(hit.size(), 3u) << "radius 2 reaches the middle, the wide and the far stack";
  EXPECT_EQ(HitBy(SHAPED, centre, 1), std::vector<CombatStack*>{&middle});
  EXPECT_EQ(HitBy(SHAPED, centre, 2).size(), 2u);
}

TEST_F(SpellAreasTest, AreaDamageStrikesEveryStackReachedOnce) {
  SetSpellValues(BURST, {30, 30, 30, 30});
  const int centre = Hex(5, 8);
  Put(1, 0, PLAIN, 10, centre);
  Put(1, 1, WIDE, 10, Hex(6, 8));
  CombatStack& outside = Put(1, 2, PLAIN, 10, Hex(5, 12));
  manager->CastAreaDamage(centre, BURST, 0, 5);
  // The amount is per stack, not per creature, and the wide stack would show 60 if each of its
  // hexes were struck.
  EXPECT_EQ(Losses(3), (std::vector<int>{30, 30, 0}));
  EXPECT_EQ(outside.damageTaken, 0);
}

TEST_F(SpellAreasTest, ChainJumpsByLevelAndHalvesItsDamage) {
  SetSpellValues(CHAIN, {40, 40, 40, 40});
  const std::vector<int> jumps = {4, 4, 5, 5};
  for (int level = 0; level < 4; ++level) {
    // With two columns between neighbours, the nearest stack not yet struck is the next slot, so
    // the bolt runs along the row in slot order. Placing the stacks anew also wipes the losses of
    // the previous level.
    for (int slot = 0; slot < 6; ++slot) Put(1, slot, PLAIN, 10, Hex(5, 2 + 2 * slot));
    manager->CastChainDamage(Hex(5, 2), level, 0);
    std::vector<int> expected = {40, 20, 10, 5, 2, 1};
    // Stacks beyond the level's limit stay unhurt: level 0 gives 40, 20, 10, 5, 0, 0 and level 2
    // gives 40, 20, 10, 5, 2, 0.
    for (int k = jumps[level]; k < 6; ++k) expected[k] = 0;
    EXPECT_EQ(Losses(6), expected) << "level " << level << ": 5 becomes 2";
  }
}

TEST_F(SpellAreasTest, ChainNeverGoesBackAndEndsEarly) {
  SetSpellValues(CHAIN, {40, 40, 40, 40});
  Put(1, 0, PLAIN, 10, Hex(5, 4));
  Put(1, 1, PLAIN, 10, Hex(5, 6));
  manager->CastChainDamage(Hex(5, 4), 3, 0);
  // Level 3 allows five strikes, but after two no unmarked stack is left. A bolt that went back
  // would show 50 on the first stack, 40 + 10.
  EXPECT_EQ(Losses(2), (std::vector<int>{40, 20}));
  EXPECT_TRUE(manager->stackMarks[1][0] && manager->stackMarks[1][1]);
}

TEST_F(SpellAreasTest, ChainTiesGoToSideZeroThenTheLowerSlot) {
  CombatStack& from = Put(1, 5, PLAIN, 10, Hex(5, 8));
  manager->ClearStackMarks();
  // The starting stack has to be marked, or it would be its own nearest target at distance 0.
  manager->stackMarks[1][5] = 1;
  Put(1, 0, PLAIN, 10, Hex(5, 6));
  Put(0, 1, PLAIN, 10, Hex(5, 10));
  // Both candidates are two steps away. Side 0's stack wins although its slot 1 is higher than
  // slot 0 on side 1, so side counts before slot.
  EXPECT_EQ(manager->FindNearestChainTarget(from, false), Hex(5, 10)) << "side 0 is looked at first";

  manager->ClearBattleState();
  CombatStack& again = Put(1, 5, PLAIN, 10, Hex(5, 8));
  manager->stackMarks[1][5] = 1;
  Put(1, 2, PLAIN, 10, Hex(5, 6));
  // Placed after slot 2 on purpose: the slot number decides the tie, not the order of placing.
  Put(1, 1, PLAIN, 10, Hex(5, 10));
  EXPECT_EQ(manager->FindNearestChainTarget(again, false), Hex(5, 10)) << "then the lower slot";
  Put(1, 3, PLAIN, 10, Hex(5, 9));
  EXPECT_EQ(manager->FindNearestChainTarget(again, false), Hex(5, 9)) << "a nearer stack wins";
  manager->stackMarks[1][3] = manager->stackMarks[1][1] = manager->stackMarks[1][2] = 1;
  EXPECT_EQ(manager->FindNearestChainTarget(again, false), -1);
}

TEST_F(SpellAreasTest, TheBoltRunsBetweenItsEndsInsideTheViewAndLeavesTheSharedDrawsAlone) {
  Bitmap16 surface(800, 600);
  constexpr uint16_t WHITE = 0xFFFF;
  surface.FillRect(0, 0, 800, 600, WHITE);
  manager->drawTarget = &surface;
  CombatManager::LightningShape shape;
  // No time per step, so the test does not wait for the animation.
  shape.stepMs = 0;
  manager->DrawLightningBolt(false, 100, 300, 400, 300, shape, 30, 3);
  EXPECT_EQ(surface.Pixel(100, 300), WHITE) << "a hidden battle draws nothing";

  manager->displayed = 1;
  const uint32_t before = SharedRandomState();
  manager->DrawLightningBolt(false, 100, 300, 400, 300, shape, 30, 3);
  manager->DrawLightningBolt(false, 100, 550, 700, 590, shape, 30, 3);
  // A hidden battle skips the drawing, so a bolt that took shared draws would make the same battle
  // roll differently when shown.
  EXPECT_EQ(SharedRandomState(), before);
  EXPECT_NE(surface.Pixel(100, 300), WHITE);
  EXPECT_NE(surface.Pixel(400, 300), WHITE);
  for (int y = 556; y < 600; ++y)
    for (int x = 0; x < 800; ++x) ASSERT_EQ(surface.Pixel(x, y), WHITE) << x << "," << y << ": below the view";
  // The surface is local to this test, so the manager must let go of it before it is destroyed.
  manager->drawTarget = nullptr;
  manager->displayed = 0;
}

}  // namespace

// Army operations, morale and luck with and without a hero and a town, the size bands and the
// spell rules on creatures.
#include <gtest/gtest.h>

#include "WorldTablesFixture.h"
#include "engine/core/BinaryReader.h"
#include "world/Army.h"
#include "world/Hero.h"
#include "world/Town.h"
#include "world/tables/BuildingTables.h"
#include "world/tables/CreatureTraits.h"

namespace {

// Exercises armies of seven slots, each a creature type with a count: filling, adding, merging and
// swapping stacks, then the morale, luck and spell rules that read them. The creature and hero
// data come from the generated tables, so SetUp loads these first and a failed load keeps the test
// body from running. Make builds the armies, and most checks then compare a result with a number
// worked out by hand. Operations that can fail are also checked for leaving the army as it was.
class ArmyTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadGeneratedWorldTables()); }

  // Fills slots from 0 in the order given and leaves the rest as a default Army has them. Pass at
  // most seven stacks, since slot is not checked against the size of the arrays.
  static Army Make(std::initializer_list<std::pair<int, int>> stacks) {
    Army a;
    int slot = 0;
    for (auto [type, count] : stacks) {
      a.types[slot] = type;
      a.counts[slot++] = count;
    }
    return a;
  }
};

TEST_F(ArmyTest, InitEvenlySpreadsTheRemainderToTheLastSlots) {
  Army a;
  // 10 over seven slots is 1 each with 3 left over, and those go one each to slots 4, 5 and 6.
  a.InitEvenly(5, 10);
  EXPECT_EQ(a.counts, (std::array<int32_t, 7>{1, 1, 1, 1, 2, 2, 2}));
  a.InitEvenly(5, 3);
  // The type is written to all seven slots even where the share is 0, so a set type alone does not
  // mean that a slot holds creatures.
  EXPECT_EQ(a.types, (std::array<int32_t, 7>{5, 5, 5, 5, 5, 5, 5}));
  EXPECT_EQ(a.counts, (std::array<int32_t, 7>{0, 0, 0, 0, 1, 1, 1}));
  a.InitEvenly(5, 0);
  EXPECT_FALSE(a.HasAnyCreature());
}

TEST_F(ArmyTest, AddSwapAndCounts) {
  Army a = Make({{1, 5}, {2, 3}, {1, 4}});
  EXPECT_EQ(a.CountOfType(1), 9);
  EXPECT_EQ(a.GetTotalCount(), 12);
  EXPECT_EQ(a.CountStacks(), 3);
  // With -1 as the slot the army picks the place itself: type 2 already stands in slot 1, so 3 + 7
  // = 10 there and no new stack is made.
  EXPECT_TRUE(a.AddCreatures(2, 7, -1));
  EXPECT_EQ(a.counts[1], 10);
  // Seven different types leave no free slot and no stack of type 14 to join, so the add must fail
  // without touching anything.
  Army full = Make({{0, 1}, {2, 1}, {4, 1}, {6, 1}, {8, 1}, {10, 1}, {12, 1}});
  Army before = full;
  EXPECT_FALSE(full.AddCreatures(14, 1, -1));
  EXPECT_EQ(full, before);
  EXPECT_FALSE(full.CanAcceptType(14));
  // The count is above 65535, so the swap also shows that counts keep more than 16 bits.
  Army other = Make({{40, 100000}});
  full.SwapSlots(0, other, 0);
  EXPECT_EQ(full.counts[0], 100000);
  EXPECT_EQ(other.types[0], 0);
  EXPECT_EQ(a.GetTotalValue(), 9 * creatureTraits[1].aiValue + 10 * creatureTraits[2].aiValue);
}

TEST_F(ArmyTest, MergeJoinsDuplicatesOneAtATimeAndFailsWithoutChange) {
  // Two pairs of duplicates make room for exactly two new stacks.
  Army mine = Make({{0, 1}, {0, 2}, {2, 1}, {2, 2}, {4, 1}, {6, 1}, {8, 1}});
  Army two = Make({{10, 5}, {12, 6}});
  ASSERT_TRUE(mine.MergeFrom(two));
  EXPECT_FALSE(two.HasAnyCreature());
  EXPECT_EQ(mine.CountOfType(0), 3);
  EXPECT_EQ(mine.CountOfType(12), 6);

  // Joining the pair of type 0 frees one slot, but seven new types need seven. The merge must
  // refuse as a whole: even the joined pair may not remain, and the other army keeps its stacks.
  Army full = Make({{0, 1}, {0, 2}, {2, 1}, {4, 1}, {6, 1}, {8, 1}, {10, 1}});
  Army newTypes = Make({{14, 1}, {16, 1}, {18, 1}, {20, 1}, {22, 1}, {24, 1}, {26, 1}});
  Army fullBefore = full, newBefore = newTypes;
  EXPECT_FALSE(full.MergeFrom(newTypes));
  EXPECT_EQ(full, fullBefore);
  EXPECT_EQ(newTypes, newBefore);

  // Type 0 joins the stack in slot 0, 1 + 4 = 5, and type 2 takes the next free slot.
  Army same = Make({{0, 1}});
  Army more = Make({{0, 4}, {2, 2}});
  ASSERT_TRUE(same.MergeFrom(more));
  EXPECT_EQ(same.counts[0], 5);
  EXPECT_EQ(same.types[1], 2);
}

TEST_F(ArmyTest, AbsorbStrongestTakesTheMostValuableStacks) {
  // The army is full and shares no type with the other one, so a stack can only come in by pushing
  // another out.
  Army mine = Make({{0, 1}, {2, 1}, {4, 1}, {6, 1}, {8, 1}, {10, 1}, {12, 1}});
  Army other = Make({{27, 10}, {1, 1}});
  mine.AbsorbStrongestFrom(other);
  // The strongest stack replaced the weakest (slot 0), which went to the other army.
  EXPECT_EQ(mine.types[0], 27);
  EXPECT_EQ(mine.counts[0], 10);
  EXPECT_TRUE(other.HasCreatureType(0));
}

TEST_F(ArmyTest, FactionsAndNativeTerrain) {
  uint8_t perTown[9];
  Army mixed = Make({{0, 1}, {14, 1}, {28, 1}, {112, 1}, {118, 1}});
  // Types 0, 14, 28 and 112 each add a faction; 118 adds none, as the next check of 118 and 119
  // shows.
  EXPECT_EQ(mixed.CountFactions(perTown), 4);
  EXPECT_EQ(perTown[0], 1);
  EXPECT_EQ(Make({{118, 1}, {119, 1}}).CountFactions(), 0);
  EXPECT_EQ(Make({{0, 1}, {2, 1}}).GetNativeTerrain(), 2);
  EXPECT_EQ(Make({{0, 1}, {42, 1}}).GetNativeTerrain(), -1);
  // Type 112 counts as a faction but has no native terrain, so it gives -1 just as a mixed army
  // does.
  EXPECT_EQ(Make({{112, 1}}).GetNativeTerrain(), -1);
}

TEST_F(ArmyTest, MoraleWithoutHeroOrTown) {
  struct Case {
    Army army;
    Army enemy;
    int morale;
  } cases[] = {
      {Make({{0, 1}, {14, 1}, {28, 1}, {112, 1}}), Army(), -2},
      {Make({{118, 1}}), Army(), 2},
      {Make({{0, 1}, {14, 1}, {28, 1}, {42, 1}, {56, 1}, {70, 1}}), Army(), -5},  // -4 factions, -1 undead
      {Make({{0, 1}, {12, 1}}), Army(), 2},                                      // one faction +1, angel +1
      {Make({{0, 1}}), Make({{69, 1}}), 0},
  };
  // The last flag limits the result to -3..3, so -5 becomes -3; the flag before it forces the
  // morale to 0 whatever the armies hold.
  for (const Case& c : cases) {
    EXPECT_EQ(c.army.GetMorale(nullptr, nullptr, &c.enemy, false, false), c.morale);
    EXPECT_EQ(c.army.GetMorale(nullptr, nullptr, &c.enemy, false, true), std::clamp(c.morale, -3, 3));
    EXPECT_EQ(c.army.GetMorale(nullptr, nullptr, &c.enemy, true, false), 0);
  }
}

TEST_F(ArmyTest, MoraleAndLuckWithHeroAndTown) {
  Hero hero;
  hero.InitFromTraits(0);  // Leadership 1
  hero.tempMorale = 1;
  Town town;
  town.townType = 0;
  town.built |= BuildingBit(5);
  town.builtOrImplied |= BuildingBit(5) | BuildingBit(22);
  Army army = Make({{0, 1}});
  // Leadership 1, temporary 1, one faction 1, tavern 1, type-0 building 22 gives 2.
  EXPECT_EQ(army.GetMorale(&hero, &town, nullptr, false, false), 6);
  EXPECT_EQ(army.GetMorale(&hero, &town, nullptr, false, true), 3);
  // The morale-blocking artifact zeroes positive stack morale; creature 78 keeps at least 1.
  hero.worn[2] = Artifact{84, -1};
  EXPECT_EQ(army.GetStackMorale(0, &hero, &town, false, false), 0);
  // Five factions alone would give 2 - 5 = -3, which creature 78 lifts to its minimum of 1. No
  // hero is passed, so the artifact plays no part.
  Army minotaurs = Make({{78, 1}, {0, 1}, {14, 1}, {28, 1}, {42, 1}});
  EXPECT_EQ(minotaurs.GetStackMorale(0, nullptr, nullptr, false, false), 1);
  EXPECT_EQ(Make({{32, 1}}).GetStackMorale(0, &hero, &town, false, false), 0);

  Town rampart;
  rampart.townType = 1;
  rampart.builtOrImplied |= BuildingBit(21);
  Hero lucky;
  lucky.InitFromTraits(1);
  lucky.tempLuck = 1;
  Army enemy = Make({{54, 1}});
  // Hero and town together bring 3, the same as in the stack check at the end, and enemy creature
  // 54 takes 1 away. The third argument is the opposing hero, whose artifact 85 brings the luck
  // down to 0.
  EXPECT_EQ(ComputeArmyLuck(&lucky, &rampart, nullptr, &enemy, false, false), 2);
  EXPECT_EQ(ComputeArmyLuck(nullptr, nullptr, nullptr, &enemy, false, false), -1);
  Hero blocker;
  blocker.InitFromTraits(2);
  blocker.worn[5] = Artifact{85, -1};
  EXPECT_EQ(ComputeArmyLuck(&lucky, &rampart, &blocker, &enemy, false, false), 0);
  EXPECT_EQ(ComputeStackLuck(3, &lucky, &rampart, false, false), 3);
}

TEST_F(ArmyTest, SizeBands) {
  // The bounds at 5, 10 and 1000 are tested from both sides, such as 4 in band 0 and 5 in band 1.
  // Zero and negative counts share band 0.
  const std::pair<int, int> cases[] = {{-3, 0}, {0, 0}, {4, 0}, {5, 1}, {9, 1}, {10, 2},
                                       {49, 3}, {99, 4}, {249, 5}, {499, 6}, {999, 7}, {1000, 8}};
  for (auto [count, band] : cases) EXPECT_EQ(GetArmySizeBand(count), band) << count;
}

TEST_F(ArmyTest, SpellRulesOnCreatures) {
  Hero resistant;
  resistant.InitFromTraits(16);
  resistant.worn[2] = Artifact{59, -1};  // resistance 0.15
  resistant.worn[3] = Artifact{57, -1};  // + 0.05
  // The third argument is the casting hero and the fourth the one who leads the target. Spell 41
  // on the same creature and hero keeps its full effect, so resistance does not apply to every
  // spell.
  EXPECT_FLOAT_EQ(SpellEffectivenessOnCreature(15, 16, nullptr, &resistant), 0.6f);
  EXPECT_FLOAT_EQ(SpellEffectivenessOnCreature(41, 16, nullptr, &resistant), 1.0f);
  EXPECT_FLOAT_EQ(SpellEffectivenessOnCreature(24, 56, nullptr, nullptr), 0.0f);   // undead
  EXPECT_FLOAT_EQ(SpellEffectivenessOnCreature(25, 0, nullptr, nullptr), 0.0f);    // living
  EXPECT_FLOAT_EQ(SpellEffectivenessOnCreature(15, 83, nullptr, nullptr), 0.0f);
  EXPECT_FLOAT_EQ(SpellEffectivenessOnCreature(22, 26, nullptr, nullptr), 0.0f);   // level 3
  EXPECT_FLOAT_EQ(SpellEffectivenessOnCreature(26, 26, nullptr, nullptr), 1.0f);   // level 5
  // Artifact 93 on the caster lifts the immunity that creature 83 showed against the same spell
  // above.
  Hero piercing;
  piercing.InitFromTraits(8);
  piercing.worn[3] = Artifact{93, -1};
  EXPECT_FLOAT_EQ(SpellEffectivenessOnCreature(15, 83, &piercing, nullptr), 1.0f);
  Hero dispelGuard;
  dispelGuard.worn[2] = Artifact{92, -1};
  EXPECT_FLOAT_EQ(SpellEffectivenessOnCreature(35, 0, nullptr, &dispelGuard), 0.0f);

  // Each row is damage, spell, creature and expected damage. Creature 112 takes double from spell
  // 17 but the plain 100 from spell 16, while 116 and 117 cut 100 to 15 and 5. Negative damage is
  // accepted and stays negative.
  const int damage[][4] = {{-7, 15, 32, -1}, {100, 15, 33, 50}, {100, 17, 112, 200}, {100, 16, 112, 100},
                           {100, 23, 113, 200}, {100, 20, 114, 200}, {100, 26, 115, 200}, {100, 15, 116, 15},
                           {100, 15, 117, 5}, {100, 15, 0, 100}};
  for (auto& d : damage) EXPECT_EQ(AdjustSpellDamageForCreature(d[0], d[1], d[2]), d[3]) << d[2];
}

TEST_F(ArmyTest, ShortReadLeavesTheArmy) {
  Army a = Make({{3, 9}});
  BinaryWriter w;
  Army().Write(w);
  std::vector<uint8_t> bytes = w.Take();
  // Only the last byte is cut, so a Read that stored values as it went would have overwritten the
  // 9 in slot 0 before it failed.
  bytes.pop_back();
  BinaryReader r(bytes);
  EXPECT_FALSE(a.Read(r));
  EXPECT_EQ(a.counts[0], 9);
}

}  // namespace

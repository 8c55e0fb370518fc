/*
 * Checks how the computer players put a number on artifacts and act on it. A table of terms per
 * artifact is built first, and the worth of an artifact is then worked out from those terms and
 * the hero's army value, so each fixture test sets an army before it asks for a worth. Gains,
 * equipping from the backpack and trading between heroes all rest on that worth. The table is
 * global: it is built before each test and freed after it. The last test compares a hero's
 * serialized bytes to show that valuing leaves no trace.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "WorldRulesFixture.h"
#include "ai/ArtifactValue.h"
#include "ai/HeroValue.h"
#include "engine/core/BinaryReader.h"
#include "world/Hero.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"

namespace {

// The terms of every artifact as the design lists them: {kind, parameters...} per term.
using Terms = std::vector<std::vector<int>>;
// Artifacts with exactly the same terms share one row, so a row reads as a list of terms followed
// by all the ids that carry them.
struct Group {
  Terms terms;
  std::vector<int> artifacts;
};
// An id that appears in no row is expected to have no terms at all. The order of terms inside a
// row matters, because the lists are compared element by element: artifact 24 must give {2, 12}
// before {1, -3}.
const std::vector<Group> kDesignTable = {
    {{{16, 5000, 6}, {17, 0, 5}, {17, 1, 4}, {17, 2, 3}, {17, 3, 2}, {17, 4, 1}, {17, 5, 1}, {17, 6, 1}}, {2}},
    {{{0, 1}}, {7, 13}}, {{{0, 2}}, {8, 14, 37}}, {{{0, 3}}, {9, 15}}, {{{0, 4}}, {10, 16, 38}},
    {{{0, 5}}, {11, 17}}, {{{0, 9}}, {12, 18}}, {{{2, 1}}, {19}}, {{{2, 2}}, {20}}, {{{2, 3}}, {21}},
    {{{2, 4}}, {22}}, {{{2, 5}}, {23}}, {{{2, 12}, {1, -3}}, {24}}, {{{1, 1}}, {25}}, {{{1, 2}}, {26}},
    {{{1, 3}}, {27}}, {{{1, 4}}, {28}}, {{{1, 5}}, {29}}, {{{1, 12}, {2, -3}}, {30}},
    {{{0, 2}, {1, 1}, {2, 1}}, {31}}, {{{0, 4}, {1, 2}, {2, 2}}, {32}}, {{{0, 6}, {1, 3}, {2, 3}}, {33}},
    {{{0, 8}, {1, 4}, {2, 4}}, {34}}, {{{0, 10}, {1, 5}, {2, 5}}, {35}}, {{{0, 12}, {1, 6}, {2, 6}}, {36}},
    {{{0, 6}}, {39}}, {{{0, 8}}, {40}}, {{{1, 1}, {2, 1}}, {41}}, {{{1, 2}, {2, 2}}, {42}},
    {{{1, 3}, {2, 3}}, {43}}, {{{1, 4}, {2, 4}}, {44}}, {{{4, 1}, {3, 1}}, {45}}, {{{4, 1}}, {46, 47, 48}},
    {{{3, 1}}, {49, 50, 51}}, {{{5, 1}}, {52, 53}}, {{{6, 5}}, {54}}, {{{6, 10}}, {55}}, {{{6, 15}}, {56}},
    {{{7, 1}}, {57, 63, 66, 94, 95, 100, 102, 105, 107}}, {{{7, 3}}, {58, 65, 68}},
    {{{7, 5}}, {59, 61, 90, 91, 97, 69, 103, 104, 125}}, {{{7, 2}}, {60, 64, 67, 92, 96}}, {{{7, 7}}, {62}},
    {{{8, 25}}, {98, 71}}, {{{8, 12}}, {70}}, {{{8, 50}}, {72}}, {{{9, 2}}, {73}}, {{{9, 4}}, {74}},
    {{{9, 6}}, {75}}, {{{10, 1}}, {76}}, {{{10, 2}}, {77}}, {{{10, 3}}, {78}}, {{{11, 1, 100}}, {79}},
    {{{11, 8, 100}}, {80}}, {{{11, 2, 100}}, {81}}, {{{11, 4, 100}}, {82}}, {{{13, 3}}, {83}}, {{{14}}, {84}},
    {{{15}}, {85}}, {{{12, 2}}, {86}}, {{{12, 1}}, {87}}, {{{12, 4}}, {88}}, {{{12, 8}}, {89}},
    {{{7, 10}}, {93, 99, 101, 106, 108}}, {{{16, 1, 4}}, {109}}, {{{16, 1, 5}}, {110}}, {{{16, 1, 1}}, {111}},
    {{{16, 1, 2}}, {112}}, {{{16, 1, 3}}, {113}}, {{{16, 1, 0}}, {114}}, {{{16, 1000, 6}}, {115}},
    {{{16, 750, 6}}, {116}}, {{{16, 500, 6}}, {117}}, {{{17, 1, 5}}, {118}}, {{{17, 2, 4}}, {119}},
    {{{17, 3, 3}}, {120}}, {{{17, 4, 2}}, {121}}, {{{17, 5, 1}}, {122}}, {{{8, 5}}, {123}}, {{{9, 20}}, {124}},
    {{{13, 0}}, {126}},
};

// Turns the whole hero into bytes, so that two states can be compared at once without naming the
// fields.
std::vector<uint8_t> Wire(const Hero& h) {
  BinaryWriter w;
  h.WriteWire(w);
  return w.Take();
}

TEST(ArtifactValueTable, TheBuiltTableMatchesTheDesign) {
  BuildArtifactValueTable();
  std::map<int, Terms> expected;
  for (const Group& g : kDesignTable)
    for (int a : g.artifacts) {
      // emplace refuses a key that is already there, which exposes an id typed into two rows;
      // otherwise the second row would be dropped silently.
      EXPECT_TRUE(expected.emplace(a, g.terms).second) << "artifact " << a << " listed twice";
    }
  // 121 of the 127 ids have terms, so the loop below also checks six ids that must come out empty.
  EXPECT_EQ(expected.size(), 121u);
  for (int a = 0; a < 127; ++a) {
    Terms built;
    for (const auto& t : artifactValueTable[a]) {
      std::vector<int> term{t->Kind()};
      // The kind decides how many parameters count, so a field the kind does not use is left out
      // of the comparison. Kind 14 yields {14}, kind 0 yields {0, weight}, kind 16 yields {16,
      // weight, second}.
      int n = ArtifactTermParameterCount(t->Kind());
      if (n > 0) term.push_back(t->weight);
      if (n > 1) term.push_back(t->second);
      built.push_back(term);
    }
    auto it = expected.find(a);
    EXPECT_EQ(built, it == expected.end() ? Terms{} : it->second) << "artifact " << a;
  }
  // The player plans must know their own index by now, as valuing for a player goes by player
  // number.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(aiPlayerPlans[i].player, i);
  FreeArtifactValueTable();
  for (const auto& terms : artifactValueTable) EXPECT_TRUE(terms.empty());
}

// Gives each test a hero of player 0 with no artifacts, army or skills, so a worth comes from what
// the test itself adds.
class ArtifactValueTest : public WorldRulesTest {
 protected:
  void SetUp() override {
    WorldRulesTest::SetUp();
    BuildArtifactValueTable();
    hero = &g->heroes[0];
    // The hero needs an owner because ValueOfArtifactForPlayer looks at a player's heroes; player
    // 5 below has none and gets only the minimum.
    ASSERT_TRUE(hero->GiveToPlayer(0, mappoint::Pack(3, 3, 0), true));
    for (Artifact& a : hero->worn) a = Artifact{};
    for (Artifact& a : hero->backpack) a = Artifact{};
    hero->backpackCount = 0;
    hero->army.Clear();
    hero->skillLevel.fill(0);
    // With -1 no artifact is the goal of the game, so the victory bonus stays out of every worth
    // unless a test turns it on.
    g->victoryCondition.type = -1;
  }
  void TearDown() override {
    FreeArtifactValueTable();
    WorldRulesTest::TearDown();
  }
  // An army of one creature type worth exactly `value`.
  static void SetArmyValue(Hero& h, int value) {
    // Takes the first creature whose aiValue divides the value without remainder, so the count
    // comes out exact. The war machine flag is tested first, so the aiValue of a war machine is
    // never used as a divisor.
    int k = 0;
    while (k < NUM_CREATURES && ((creatureTraits[k].flags & CREATURE_WAR_MACHINE) || value % creatureTraits[k].aiValue))
      ++k;
    ASSERT_GE(k, 0);
    h.army.Clear();
    h.army.AddCreatures(k, value / creatureTraits[k].aiValue, 0);
    ASSERT_EQ(h.army.GetTotalValue(), value);
  }
  void SetArmyValue(int value) { SetArmyValue(*hero, value); }
  // The body slots the artifact may take.
  std::vector<int> SlotsOf(int artifact) {
    // The traits hold a bit mask in which bit s stands for body slot s. Slots come out in
    // ascending order, so for a ring the second entry is the later slot.
    std::vector<int> slots;
    for (int s = 0; s < NUM_BODY_SLOTS; ++s)
      if (artifactTraits[artifact].slots & (1u << s)) slots.push_back(s);
    return slots;
  }
  Hero* hero = nullptr;
};

TEST_F(ArtifactValueTest, TitansGladiusIsWorthNineAttackPoints) {
  SetArmyValue(6000);
  // One attack point is worth a fortieth of the army's value: 6000 x 9 / 40 = 1350.
  EXPECT_EQ(ValueOfArtifactForHero(*hero, false, Artifact{12, -1}, false), 1350);
  EXPECT_EQ(ValueOfArtifactForHero(*hero, false, Artifact{12, -1}, true), 0);
  EXPECT_EQ(ValueOfArtifactForHero(*hero, false, Artifact{-1, -1}, false), 0);
}

TEST_F(ArtifactValueTest, APlayerValuesEveryArtifactAtLeastTen) {
  SetArmyValue(6000);
  EXPECT_EQ(ValueOfArtifactForPlayer(Artifact{3, -1}, 0), 10);   // the catapult has no terms
  EXPECT_EQ(ValueOfArtifactForPlayer(Artifact{12, -1}, 0), 1350);
  // The minimum of 10 holds even when there is no hero to value the artifact for; only the empty
  // artifact, id -1, stays at 0.
  EXPECT_EQ(ValueOfArtifactForPlayer(Artifact{12, -1}, 5), 10);  // a player without heroes
  EXPECT_EQ(ValueOfArtifactForPlayer(Artifact{12, -1}, 9), 10);  // no such player
  EXPECT_EQ(ValueOfArtifactForPlayer(Artifact{-1, -1}, 0), 0);
}

// Artifacts 57, 67 and 97 take either of two slots (like rings) and are worth 1, 2 and 5 % of
// the army's value.
TEST_F(ArtifactValueTest, ARingIsComparedWithTheRingInTheLaterSlot) {
  SetArmyValue(1200);
  std::vector<int> rings = SlotsOf(97);
  // Both rings must fit the same two slots, or the gains below would not compare one pair of
  // places.
  ASSERT_EQ(rings.size(), 2u);
  ASSERT_EQ(SlotsOf(57), rings);
  ASSERT_TRUE(hero->EquipArtifact(Artifact{67, -1}, rings[0]));  // 24
  EXPECT_EQ(ArtifactGainForHero(*hero, false, Artifact{97, -1}), 60);  // a free slot: the whole worth
  ASSERT_TRUE(hero->EquipArtifact(Artifact{57, -1}, rings[1]));  // 12
  // With both slots taken, the 60 is set against the 12 in the later slot, not against the 24 in
  // the earlier one.
  EXPECT_EQ(ArtifactGainForHero(*hero, false, Artifact{97, -1}), 60 - 12);
  EXPECT_EQ(ArtifactGainForHero(*hero, false, Artifact{57, -1}), 0);  // never below 0
}

TEST_F(ArtifactValueTest, TheVictoryArtifactOutweighsEverything) {
  SetArmyValue(6000);
  // Only condition types 0 and 10 make the named artifact a goal. The 5000000 is added to the
  // ordinary worth, and artifact 13, which is not named, keeps its 6000 / 40 = 150.
  for (int type : {0, 10}) {
    g->victoryCondition.type = static_cast<int8_t>(type);
    g->victoryCondition.artifact = 12;
    EXPECT_EQ(ValueOfArtifactForHero(*hero, false, Artifact{12, -1}, false), 5000000 + 1350) << type;
    EXPECT_EQ(ValueOfArtifactForHero(*hero, false, Artifact{13, -1}, false), 150) << type;
  }
  // The artifact field still says 12, but type 1 does not look at it.
  g->victoryCondition.type = 1;
  EXPECT_EQ(ValueOfArtifactForHero(*hero, false, Artifact{12, -1}, false), 1350);
}

// The same two-slot artifacts (their terms count in the equipment's worth).
TEST_F(ArtifactValueTest, EquippingFromTheBackpackReplacesTheWeakerRing) {
  SetArmyValue(1200);
  std::vector<int> rings = SlotsOf(97);
  ASSERT_TRUE(hero->EquipArtifact(Artifact{57, -1}, rings[0]));
  ASSERT_TRUE(hero->EquipArtifact(Artifact{67, -1}, rings[1]));
  ASSERT_TRUE(hero->AddToBackpack(Artifact{97, -1}, -1));
  // The rings are worth 12 and 24 and the backpack holds one worth 60. The weaker ring gives way
  // although it sits in the earlier slot, and it moves to the backpack, so the count there stays
  // 1.
  AiEquipFromBackpack(*hero);
  EXPECT_EQ(hero->worn[rings[0]].id, 97);
  EXPECT_EQ(hero->worn[rings[1]].id, 67);
  EXPECT_EQ(hero->backpackCount, 1);
  EXPECT_EQ(hero->backpack[0].id, 57);
}

TEST_F(ArtifactValueTest, TradingMovesAnArtifactToTheHeroWhoGainsMore) {
  Hero& other = g->heroes[1];
  ASSERT_TRUE(other.GiveToPlayer(0, mappoint::Pack(4, 3, 0), true));
  for (Artifact& a : other.worn) a = Artifact{};
  for (Artifact& a : other.backpack) a = Artifact{};
  other.backpackCount = 0;
  SetArmyValue(600);
  SetArmyValue(other, 6000);
  int slot = SlotsOf(93).front();
  ASSERT_TRUE(hero->EquipArtifact(Artifact{93, -1}, slot));  // 10 % of the army: 60 here, 600 there
  // Both heroes belong to player 0, and the move raises the artifact's worth from 60 to 600.
  AiTradeArtifacts(*hero, other);
  EXPECT_FALSE(hero->OwnsArtifact(93));
  EXPECT_EQ(other.worn[slot].id, 93);
}

// Valuing a hero, and trials that come to nothing, leave every byte of him as it was.
TEST_F(ArtifactValueTest, ValuingNeverChangesAHero) {
  SetArmyValue(6000);
  // Artifact 0 is the spell book. The hero gets a known spell, a scroll and worn artifacts so that
  // trying things on has plenty of state to disturb.
  hero->worn[17] = Artifact{0, -1};
  hero->learned.fill(0);
  hero->inBook.fill(0);
  hero->learned[15] = hero->inBook[15] = 1;
  hero->primary = {3, 3, 4, 4};
  hero->spellPoints = 7;
  ASSERT_TRUE(hero->EquipArtifact(Artifact{1, 16}, SlotsOf(1).front()));  // a scroll puts its spell in the book
  ASSERT_TRUE(hero->EquipArtifact(Artifact{86, -1}, SlotsOf(86).front()));
  ASSERT_TRUE(hero->EquipArtifact(Artifact{35, -1}, SlotsOf(35).front()));
  // The snapshot comes after the last EquipArtifact, since equipping itself changes the hero.
  const std::vector<uint8_t> before = Wire(*hero);
  AiEquipmentWorth(*hero);
  for (int a = 0; a < 127; ++a) {
    ValueOfArtifactForPlayer(Artifact{a, a == 1 ? 20 : -1}, 0);
    ValueOfArtifactForHero(*hero, true, Artifact{a, -1}, true);
  }
  int32_t worth = AiEquipmentWorth(*hero);
  // Artifact 7 adds one attack point, 150 for this army, far short of the billion passed last. The
  // attempt therefore fails, and anything it tried on must be off again before the bytes are
  // compared.
  EXPECT_FALSE(AiTryEquip(*hero, worth, Artifact{7, -1}, nullptr, NUM_BODY_SLOTS, nullptr, 1000000000));
  EXPECT_EQ(Wire(*hero), before);
}

}  // namespace

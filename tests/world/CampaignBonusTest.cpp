// The starting bonuses of campaign scenarios on a small fixture game: each kind of gift, the
// carried artifact, bonuses whose target is missing, and the heroes and artifact that a won
// scenario carries into the next one.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "WorldRulesFixture.h"
#include "world/CampaignState.h"
#include "world/MapPoint.h"

namespace {

class CampaignBonusTest : public WorldRulesTest {
 protected:
  void SetUp() override {
    WorldRulesTest::SetUp();
    g->players[0].isHuman = 1;
    g->players[0].isLocal = 1;
    localPlayerIndex = 0;
  }
  void TearDown() override {
    localPlayerIndex = 0;
    WorldRulesTest::TearDown();
  }
  void Choose(int campaignNumber, int scenario, int bonus) {
    campaign::SetCurrent(*g, campaignNumber, scenario);
    campaign::SetChosenBonus(*g, bonus);
  }
  Hero& PlaceHero(int id, int x, int y, int level = 0) {
    Hero& h = g->heroes[id];
    h.owner = 0;
    h.placement.x = static_cast<int16_t>(x);
    h.placement.y = static_cast<int16_t>(y);
    h.placement.level = static_cast<int16_t>(level);
    // The bonus positions lie beyond the fixture's small map: there the hero only holds them.
    if (g->map.IsOnMap(x, y, level)) {
      g->PlaceOnMap(h.placement, 34, id);
    } else {
      h.placement.placed = 1;
      h.placement.cellPosition = mappoint::Pack(x, y, level);
    }
    Player& p = g->players[0];
    p.heroIds[static_cast<size_t>(p.heroCount++)] = id;
    return h;
  }
  Town& AddTown(int x, int y, int level = 0) {
    Town t;
    t.townId = static_cast<uint8_t>(g->towns.size());
    t.townOwner = 0;
    t.townType = 0;
    t.townX = static_cast<uint8_t>(x);
    t.townY = static_cast<uint8_t>(y);
    t.townLevel = static_cast<uint8_t>(level);
    g->towns.push_back(t);
    return g->towns.back();
  }
};

int CountOf(const Army& army, int type) { return army.CountOfType(type); }

TEST_F(CampaignBonusTest, EachKindOfBonusReachesItsTarget) {
  // A hero, artifact: campaign 0 scenario 0 bonus 0 gives artifact 6 to the hero at (64, 57).
  PlaceHero(10, 64, 57);
  Choose(0, 0, 0);
  campaign::GrantStartingBonus(*g);
  EXPECT_TRUE(g->heroes[10].OwnsArtifact(6));

  // Creatures join the hero's stack of that type.
  g->heroes[10].army.Clear();
  g->heroes[10].army.AddCreatures(0, 5, 3);
  Choose(0, 0, 1);
  campaign::GrantStartingBonus(*g);
  EXPECT_EQ(g->heroes[10].army.types[3], 0);
  EXPECT_EQ(g->heroes[10].army.counts[3], 19);

  // Resources go to the current player: 5 each of mercury, sulfur, crystal and gems.
  const auto before = g->players[0].resources;
  Choose(0, 0, 2);
  campaign::GrantStartingBonus(*g);
  for (int r : {1, 3, 4, 5}) EXPECT_EQ(g->players[0].resources[r], before[r] + 5) << r;
  for (int r : {0, 2, 6}) EXPECT_EQ(g->players[0].resources[r], before[r]) << r;

  // A scroll is artifact 1 carrying the spell.
  PlaceHero(11, 7, 35);
  Choose(0, 1, 2);
  campaign::GrantStartingBonus(*g);
  bool scroll = false;
  for (const Artifact& a : g->heroes[11].worn) scroll |= a.id == 1 && a.spell == 48;
  for (const Artifact& a : g->heroes[11].backpack) scroll |= a.id == 1 && a.spell == 48;
  EXPECT_TRUE(scroll);

  // A skill at a level.
  PlaceHero(12, 63, 20);
  Choose(1, 2, 0);
  campaign::GrantStartingBonus(*g);
  EXPECT_EQ(g->heroes[12].GetSkillLevel(2), 3);

  // Creatures to a town's defenders, and a building on the underground level.
  Town& fort = AddTown(14, 95);
  fort.garrison.AddCreatures(5, 10, 0);
  AddTown(51, 59, 1);
  Choose(3, 1, 0);
  campaign::GrantStartingBonus(*g);
  EXPECT_EQ(CountOf(g->towns[0].garrison, 5), 45);
  Choose(4, 1, 1);
  campaign::GrantStartingBonus(*g);
  EXPECT_TRUE(g->towns[1].TestBuildingBit(0, false));

  // One bonus, several towns: building 0 in each of the three.
  for (auto [x, y] : {std::pair{12, 10}, {12, 35}, {8, 92}}) AddTown(x, y);
  Choose(1, 3, 1);
  campaign::GrantStartingBonus(*g);
  for (size_t t = 2; t < 5; ++t) EXPECT_TRUE(g->towns[t].TestBuildingBit(0, false)) << t;

  // Gold.
  const int gold = g->players[0].resources[6];
  Choose(6, 0, 1);
  campaign::GrantStartingBonus(*g);
  EXPECT_EQ(g->players[0].resources[6], gold + 5000);
}

TEST_F(CampaignBonusTest, AMissingTargetOrStackOrBonusGivesNothing) {
  Hero& hero = PlaceHero(10, 64, 57);
  hero.army.Clear();
  hero.army.AddCreatures(3, 4, 0);
  const Army army = hero.army;
  const auto resources = g->players[0].resources;
  auto unchanged = [&] {
    EXPECT_EQ(g->heroes[10].army.types, army.types);
    EXPECT_EQ(g->heroes[10].army.counts, army.counts);
    EXPECT_EQ(g->players[0].resources, resources);
    EXPECT_FALSE(g->heroes[10].OwnsArtifact(6));
  };
  // Creatures of a type the hero's army does not hold are lost.
  Choose(0, 0, 1);
  campaign::GrantStartingBonus(*g);
  unchanged();
  // No hero at the bonus's cell (an unplaced hero there does not count).
  g->heroes[10].placement.x = 65;
  g->heroes[20].placement = MapPlacement{};
  g->heroes[20].placement.x = 64, g->heroes[20].placement.y = 57;
  Choose(0, 0, 0);
  campaign::GrantStartingBonus(*g);
  unchanged();
  EXPECT_FALSE(g->heroes[20].OwnsArtifact(6));
  // A town that is not on the map; no bonus chosen; a scenario without bonuses.
  Choose(3, 1, 2);
  campaign::GrantStartingBonus(*g);
  Choose(0, 0, -1);
  campaign::GrantStartingBonus(*g);
  Choose(2, 2, 0);
  campaign::GrantStartingBonus(*g);
  unchanged();
}

TEST_F(CampaignBonusTest, TheCarriedArtifactGoesToTheFirstHeroAndMarksItsKind) {
  // Carried from the scenario before: artifact 73 with mask entry 2.
  Choose(1, 1, -1);
  Hero& first = PlaceHero(30, 3, 3);
  first.worn.fill(Artifact{});
  PlaceHero(31, 4, 4);
  const uint8_t carried[5] = {73, 0, 0, 0, 2};
  std::copy(std::begin(carried), std::end(carried), g->campaignState.begin() + campaign::KEY_ARTIFACT_OFFSET);
  campaign::GrantStartingBonus(*g);
  EXPECT_TRUE(g->heroes[30].OwnsArtifact(73));
  EXPECT_FALSE(g->heroes[31].OwnsArtifact(73));
  EXPECT_EQ(g->keymasterVisitedBy[2] & 1, 1);
  EXPECT_EQ(g->keymasterVisitedBy[3], 0);
}

// A won scenario is completed; saving it then stores the strongest heroes and the held special
// artifact, and the next scenario takes them in.
TEST_F(CampaignBonusTest, AWonScenarioCarriesItsHeroesAndArtifactIntoTheNext) {
  campaignGameFlag = true;
  Choose(1, 0, 0);
  Hero& strong = PlaceHero(40, 5, 5);
  strong.primary = {9, 9, 9, 9};
  strong.GiveArtifact(Artifact{49, -1}, true);
  PlaceHero(41, 6, 6);
  // Not completed: nothing is carried.
  campaign::CarryHeroesOut(*g);
  EXPECT_EQ(campaign::CarriedKeyArtifact(*g), -1);

  campaign::MarkCurrentCompleted(*g);
  EXPECT_TRUE(campaign::IsCompleted(*g, 1, 0));
  EXPECT_FALSE(campaign::IsCompleted(*g, 1, 1));
  campaign::CarryHeroesOut(*g);
  uint8_t mask = 9;
  EXPECT_EQ(campaign::CarriedKeyArtifact(*g, &mask), 49);
  EXPECT_EQ(mask, 0);

  // Campaign 0: scenario 0 carries out at most 4 heroes into slot 0, which scenario 1 reads.
  Choose(0, 0, -1);
  campaign::MarkCurrentCompleted(*g);
  campaign::CarryHeroesOut(*g);
  ASSERT_EQ(campaign::CarriedHeroCount(*g, 0), 2);
  EXPECT_EQ(campaign::CarriedHeroId(*g, 0, 0), 40);
  Choose(0, 1, 0);
  EXPECT_TRUE(campaign::IsCarriedIntoScenario(*g, 40));
  EXPECT_TRUE(campaign::IsCarriedIntoScenario(*g, 41));
  EXPECT_FALSE(campaign::IsCarriedIntoScenario(*g, 42));
}

}  // namespace

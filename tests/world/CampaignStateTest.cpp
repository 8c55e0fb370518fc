// The campaign progress block: its size and fresh state, the built-in settings of each
// campaign's scenarios, and what applying a scenario's settings changes (its own choices, a
// branch that the bonus decides once, the difficulty).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "world/CampaignState.h"
#include "world/Game.h"

namespace {

void Choose(Game& g, int campaignNumber, int scenario, int bonus) {
  g.campaignState[campaign::CAMPAIGN_OFFSET] = static_cast<uint8_t>(campaignNumber);
  g.campaignState[campaign::SCENARIO_OFFSET] = static_cast<uint8_t>(scenario);
  campaign::SetChosenBonus(g, bonus);
}

TEST(CampaignState, AFreshGameHoldsTheResetStateAndTheBuiltInSettings) {
  auto g = std::make_unique<Game>();
  ASSERT_EQ(g->campaignState.size(), 26281u);
  EXPECT_EQ(campaign::ChosenBonus(*g), -1);
  EXPECT_EQ(campaign::CarriedKeyArtifact(*g), -1);
  EXPECT_EQ(campaign::CarriedHeroCount(*g, 0), 0);
  EXPECT_EQ(campaign::CarriedHeroCount(*g, 1), 0);
  EXPECT_EQ(g->campaignState[campaign::CARRIED_HEROES_OFFSET], 0xFF);
  EXPECT_EQ(g->campaignState[campaign::PLACED_HEROES_OFFSET + 7], 0xFF);
  EXPECT_EQ(campaign::FileName(*g), "");

  struct Case {
    int campaignNumber, scenario;
    int32_t cap;
    int branch, storeSlot, artifactA, maskA, artifactB, human0, human1, difficulty;
  } cases[] = {{0, 0, 6200, 0, 0, -1, 0, -1, 0, 0, 0},   {1, 1, campaign::NO_EXPERIENCE_CAP, 0, 0, 73, 2, 53, 0, 0, 1},
               {2, 1, 20600, 1, 1, -1, 0, -1, 5, 5, 0}, {2, 2, campaign::NO_EXPERIENCE_CAP, 2, 0, -1, 0, -1, 1, 5, 1},
               {6, 2, campaign::NO_EXPERIENCE_CAP, 0, 0, -1, 0, -1, 6, 6, 1},
               {3, 3, campaign::NO_EXPERIENCE_CAP, 0, 0, -1, 0, -1, 0, 0, 0},  // not built in: cleared
               {7, 31, campaign::NO_EXPERIENCE_CAP, 0, 0, -1, 0, -1, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.campaignNumber << "/" << c.scenario);
    const campaign::ScenarioSettings r = campaign::ReadSettings(*g, c.campaignNumber, c.scenario);
    EXPECT_EQ(r.experienceCap, c.cap);
    EXPECT_EQ(r.branch, c.branch);
    EXPECT_EQ(r.storeSlot, c.storeSlot);
    EXPECT_EQ(r.artifactA, c.artifactA);
    EXPECT_EQ(r.maskA, c.maskA);
    EXPECT_EQ(r.artifactB, c.artifactB);
    EXPECT_EQ(r.human[0], c.human0);
    EXPECT_EQ(r.human[1], c.human1);
    EXPECT_EQ(r.difficulty, c.difficulty);
  }
  Choose(*g, 0, 0, -1);
  EXPECT_EQ(campaign::ExperienceCap(*g), 6200);
}

TEST(CampaignState, ApplyingAScenarioSettlesItsBranchOnceAndItsChoices) {
  auto g = std::make_unique<Game>();
  // No bonus chosen: branch 2 resolves to 0, and stays so after a later bonus 1.
  Choose(*g, 2, 2, -1);
  campaign::ApplyScenarioSettings(*g);
  EXPECT_EQ(campaign::ReadSettings(*g, 2, 2).branch, 0);
  EXPECT_EQ(g->setup.difficulty, 1);
  campaign::SetChosenBonus(*g, 1);
  campaign::ApplyScenarioSettings(*g);
  EXPECT_EQ(campaign::ReadSettings(*g, 2, 2).branch, 0);
  // A fresh campaign 4, scenario 2 with bonus 1: branch 1, town type 5 for colour 2.
  Choose(*g, 4, 2, 1);
  campaign::ApplyScenarioSettings(*g);
  EXPECT_EQ(campaign::ReadSettings(*g, 4, 2).branch, 1);
  EXPECT_EQ(g->setup.townType[2], 5);
  // Campaign 2, scenario 0 reserves the bonus's hero; campaign 0, scenario 2 fixes a town.
  Choose(*g, 2, 0, 1);
  campaign::ApplyScenarioSettings(*g);
  EXPECT_EQ(g->heroPool[123], 64);
  EXPECT_NE(g->heroPool[117], 64);
  EXPECT_EQ(g->setup.difficulty, 0);
  Choose(*g, 0, 2, 0);
  g->setup.townType[2] = -1;
  campaign::ApplyScenarioSettings(*g);
  EXPECT_EQ(g->setup.townType[2], 3);
}

// A campaign state from a saved game is taken only with values the game can use.
TEST(CampaignState, AStateFromOutsideIsCheckedFieldByField) {
  auto g = std::make_unique<Game>();
  std::string why;
  EXPECT_TRUE(campaign::CheckState(g->campaignState, why)) << why;
  struct Case {
    size_t offset;
    uint8_t value;
    const char* what;
  } cases[] = {
      {campaign::CAMPAIGN_OFFSET, 7, "campaign"},
      {campaign::SCENARIO_OFFSET, 32, "scenario"},
      {campaign::CHOSEN_BONUS_OFFSET, 3, "bonus"},
      {campaign::SETTINGS_OFFSET + 5 * campaign::SETTINGS_SIZE + 6, 3, "branch"},
      {campaign::SETTINGS_OFFSET + 200 * campaign::SETTINGS_SIZE + 10, 2, "store slot"},
      {campaign::SETTINGS_OFFSET + 7 * campaign::SETTINGS_SIZE + 25, 8, "human player"},
      {campaign::SETTINGS_OFFSET + 14, 200, "special artifact"},
      {campaign::KEY_ARTIFACT_OFFSET + 3, 0x7F, "carried artifact"},
      {campaign::CARRIED_COUNT_OFFSET + 1, 9, "carried hero count"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> state = g->campaignState;
    state[c.offset] = c.value;
    EXPECT_FALSE(campaign::CheckState(state, why)) << c.what;
    EXPECT_EQ(why.rfind(c.what, 0), 0u) << why;
  }
  std::vector<uint8_t> cut(g->campaignState.begin(), g->campaignState.end() - 1);
  EXPECT_FALSE(campaign::CheckState(cut, why));
}

}  // namespace

// The generated campaigns: every file reads back with its layout's scenarios, and every
// scenario's map starts as a campaign game with a hero or town of the human player wherever
// the scenario's starting bonuses look for one, holding the creatures they add to.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "CampaignData.h"
#include "MapTestFolder.h"
#include "engine/core/Random.h"
#include "engine/media/VideoTable.h"
#include "frontend/campaign/CampaignFile.h"
#include "frontend/campaign/CampaignNarration.h"
#include "world/CampaignState.h"
#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/ScenarioSetup.h"

namespace {

// Every scenario a player can start plays its clip at the clip's own size where the campaign
// screen puts it: the clip is made as large as that part of the screen, which lies on the screen
// and, for the clip set lower down, ends above the narration's band.
TEST(CampaignData, EveryScenarioClipIsMadeAsLargeAsItsPartOfTheScreen) {
  const ClipSizes sizes = datagen::CampaignScenarioClipSizes();
  int scenarios = 0;
  for (int c = 0; c < CAMPAIGN_COUNT; ++c) {
    const std::vector<uint8_t> file = datagen::MakeCampaignFile(c);
    Campaign read;
    std::string error;
    ASSERT_TRUE(ReadCampaignFile(file.data(), file.size(), read, nullptr, error)) << c << ": " << error;
    for (int s = 0; s < read.scenarioCount; ++s) {
      if (read.scenarios[static_cast<size_t>(s)].mapName.empty()) continue;
      SCOPED_TRACE(testing::Message() << "campaign " << c << " scenario " << s);
      ++scenarios;
      const ScenarioClipArea area = ScenarioClipAreaOf(c, s);
      const auto it = sizes.find(videoTable[campaignCatalogue[static_cast<size_t>(c)].firstClip + s].clip);
      ASSERT_NE(it, sizes.end());
      EXPECT_EQ(it->second, std::make_pair(area.width, area.height));
      EXPECT_TRUE(area.x >= 0 && area.y >= 0 && area.x + area.width <= 800 && area.y + area.height <= 600);
      EXPECT_EQ(area.width, 800);
      if (area.y > 0) EXPECT_LE(area.y + area.height, NARRATION_BAND_Y);
    }
  }
  EXPECT_EQ(scenarios, 23);
  EXPECT_EQ(ScenarioClipAreaOf(5, 3).y, 100);
  EXPECT_EQ(ScenarioClipAreaOf(5, 3).height, 400);
}

TEST(CampaignData, EveryScenarioHasTheHeroesAndTownsItsBonusesNeed) {
  MapTestFolder& folder = MapTestFolder::Get();
  for (int c = 0; c < CAMPAIGN_COUNT; ++c) {
    const std::vector<uint8_t> file = datagen::MakeCampaignFile(c);
    Campaign read;
    std::array<std::vector<uint8_t>, MAX_CAMPAIGN_SCENARIOS> maps;
    std::string error;
    ASSERT_TRUE(ReadCampaignFile(file.data(), file.size(), read, &maps, error)) << c << ": " << error;
    ASSERT_EQ(read.scenarioCount, datagen::CampaignScenarioCount(c));
    for (int s = 0; s < read.scenarioCount; ++s) {
      SCOPED_TRACE(testing::Message() << "campaign " << c << " scenario " << s);
      const bool real = !read.scenarios[static_cast<size_t>(s)].mapName.empty();
      EXPECT_EQ(real, !maps[static_cast<size_t>(s)].empty());
      if (!real) continue;
      folder.WriteMap("campaign.tmp", maps[static_cast<size_t>(s)]);
      auto g = std::make_unique<Game>();
      game = g.get();
      campaignGameFlag = true;
      humanPlayerCount = 1;
      SeedRandom(7);
      campaign::SetCurrent(*g, c, s);
      const campaign::ScenarioSettings settings = campaign::ReadSettings(*g, c, s);
      std::snprintf(g->setup.mapFileName.data(), g->setup.mapFileName.size(), "campaign.tmp");
      ASSERT_TRUE(g->ApplyScenarioHeader(nullptr));
      const int human = settings.human[0];
      g->players[human].isHuman = g->players[human].isLocal = 1;
      localPlayerIndex = human;
      SetInitialCurrentPlayer(*g);
      ASSERT_TRUE(g->StartNewGame("campaign.tmp", nullptr, &error)) << error;
      for (int b = 0; b < 3; ++b)
        for (const campaign::BonusGift& gift : campaign::StartingBonusGifts(c, s, b)) {
          if (gift.target == campaign::BonusGift::Target::Hero) {
            const int id = g->FindHeroAt(mappoint::Pack(gift.x, gift.y, gift.level));
            ASSERT_GE(id, 0) << "no hero at " << gift.x << "," << gift.y;
            EXPECT_EQ(g->heroes[id].owner, human);
            if (gift.kind == campaign::BonusGift::Kind::Creatures) EXPECT_TRUE(g->heroes[id].army.HasCreatureType(gift.what));
          } else if (gift.target == campaign::BonusGift::Target::Town) {
            const int t = g->FindTownAt(gift.x, gift.y, gift.level);
            ASSERT_GE(t, 0) << "no town at " << gift.x << "," << gift.y;
            EXPECT_EQ(g->towns[static_cast<size_t>(t)].townOwner, human);
            if (gift.kind == campaign::BonusGift::Kind::Creatures)
              EXPECT_TRUE(g->towns[static_cast<size_t>(t)].GetGarrisonArmy().HasCreatureType(gift.what));
          }
        }
      campaignGameFlag = false;
      localPlayerIndex = 0;
      game = nullptr;
    }
  }
}

}  // namespace

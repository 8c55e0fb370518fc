// The generated campaigns: every file reads back with its layout's scenarios, and every
// scenario's map starts as a campaign game with a hero or town of the human player wherever
// the scenario's starting bonuses look for one, holding the creatures they add to. Every
// scenario is a land to play: towns for each side, mines, dwellings, monsters and places to
// visit, the rival's town reachable over land from the player's, and a victory to be had there.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <queue>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "CampaignData.h"
#include "GameMaps.h"
#include "GameMapsLand.h"
#include "MapTestFolder.h"
#include "DataSet.h"
#include "engine/core/Random.h"
#include "engine/gfx/Bitmap24.h"
#include "engine/media/VideoTable.h"
#include "frontend/campaign/CampaignFile.h"
#include "frontend/campaign/CampaignNarration.h"
#include "world/CampaignState.h"
#include "world/GameMap.h"
#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/ScenarioSetup.h"

namespace {

// The map "campaign.tmp" started as the campaign window starts scenario s of campaign c, as the
// game in play; `human` is the player's colour. Null (with a failure) when it does not start.
std::unique_ptr<Game> StartAsTheCampaignWindowDoes(int c, int s, int& human) {
  auto g = std::make_unique<Game>();
  game = g.get();
  campaignGameFlag = true;
  humanPlayerCount = 1;
  SeedRandom(7);
  campaign::SetCurrent(*g, c, s);
  std::snprintf(g->setup.mapFileName.data(), g->setup.mapFileName.size(), "campaign.tmp");
  std::string error = "no scenario header";
  if (g->ApplyScenarioHeader(nullptr)) {
    human = campaign::ReadSettings(*g, c, s).human[0];
    g->players[human].isHuman = g->players[human].isLocal = 1;
    localPlayerIndex = human;
    SetInitialCurrentPlayer(*g);
    if (g->StartNewGame("campaign.tmp", nullptr, &error)) return g;
  }
  ADD_FAILURE() << error;
  game = nullptr;
  return nullptr;
}

// The scenario selection window's two backdrops are painted lands, one unlike the other: a map
// has thousands of colours where a gradient or flat panels have a few dozen.
TEST(CampaignData, TheSelectionWindowsBackdropsArePaintedLands) {
  DataSet data;
  datagen::AddCampaignData(data);
  std::vector<uint8_t> pictures[2];
  for (int variant = 0; variant < 2; ++variant) {
    const std::string name = "gamselb" + std::to_string(variant) + ".pcx";
    SCOPED_TRACE(name);
    ASSERT_TRUE(data.bitmapArchive.count(name));
    const std::vector<uint8_t>& entry = data.bitmapArchive.at(name);
    std::string error;
    const auto picture = Bitmap24::FromEntry(name.c_str(), entry, error);
    ASSERT_TRUE(picture) << error;
    ASSERT_EQ(entry.size(), PICTURE_HEADER_SIZE + 800u * 600u * 3u);
    std::set<uint32_t> colours;
    for (size_t i = PICTURE_HEADER_SIZE; i + 2 < entry.size(); i += 3)
      colours.insert(entry[i] | entry[i + 1] << 8 | static_cast<uint32_t>(entry[i + 2]) << 16);
    EXPECT_GT(colours.size(), 2000u);
    pictures[variant] = entry;
  }
  size_t differing = 0;
  for (size_t i = PICTURE_HEADER_SIZE; i < pictures[0].size(); i += 3)
    differing += pictures[0][i] != pictures[1][i] || pictures[0][i + 1] != pictures[1][i + 1];
  EXPECT_GT(differing, 800u * 600u / 2);
}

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
      if (area.y > 0) { EXPECT_LE(area.y + area.height, NARRATION_BAND_Y); }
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
      int human = -1;
      const std::unique_ptr<Game> g = StartAsTheCampaignWindowDoes(c, s, human);
      ASSERT_TRUE(g);
      for (int b = 0; b < 3; ++b)
        for (const campaign::BonusGift& gift : campaign::StartingBonusGifts(c, s, b)) {
          if (gift.target == campaign::BonusGift::Target::Hero) {
            const int id = g->FindHeroAt(mappoint::Pack(gift.x, gift.y, gift.level));
            ASSERT_GE(id, 0) << "no hero at " << gift.x << "," << gift.y;
            EXPECT_EQ(g->heroes[id].owner, human);
            if (gift.kind == campaign::BonusGift::Kind::Creatures) { EXPECT_TRUE(g->heroes[id].army.HasCreatureType(gift.what)); }
          } else if (gift.target == campaign::BonusGift::Target::Town) {
            const int t = g->FindTownAt(gift.x, gift.y, gift.level);
            ASSERT_GE(t, 0) << "no town at " << gift.x << "," << gift.y;
            EXPECT_EQ(g->towns[static_cast<size_t>(t)].townOwner, human);
            if (gift.kind == campaign::BonusGift::Kind::Creatures) {
              EXPECT_TRUE(g->towns[static_cast<size_t>(t)].GetGarrisonArmy().HasCreatureType(gift.what));
            }
          }
        }
      campaignGameFlag = false;
      localPlayerIndex = 0;
      game = nullptr;
    }
  }
}

// True when a hero on foot can walk from one cell to the other on the surface of the loaded map:
// water, rock and the closed cells of objects stop him; entrances (a town's gate, a monster, a
// pile to pick up) do not.
bool WalkableWay(const GameMap& map, int fromX, int fromY, int toX, int toY) {
  const int n = map.size;
  std::vector<uint8_t> seen(static_cast<size_t>(n * n), 0);
  std::queue<std::pair<int, int>> queue;
  queue.push({fromX, fromY});
  seen[static_cast<size_t>(fromX + n * fromY)] = 1;
  while (!queue.empty()) {
    const auto [x, y] = queue.front();
    queue.pop();
    if (x == toX && y == toY) return true;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= n || ny >= n || seen[static_cast<size_t>(nx + n * ny)]) continue;
        const MapCell& c = map.Cell(nx, ny, 0);
        const bool open = c.terrain != 8 && c.terrain != 9 && (!(c.flags & CELL_BLOCKED) || (c.flags & CELL_ENTRANCE));
        if (!open) continue;
        seen[static_cast<size_t>(nx + n * ny)] = 1;
        queue.push({nx, ny});
      }
  }
  return false;
}

// Every scenario a player can start, as (campaign, scenario): the named slots of the files.
std::vector<std::pair<int, int>> PlayableScenarios() {
  std::vector<std::pair<int, int>> found;
  for (int c = 0; c < CAMPAIGN_COUNT; ++c) {
    const std::vector<uint8_t> file = datagen::MakeCampaignFile(c);
    Campaign read;
    std::string error;
    EXPECT_TRUE(ReadCampaignFile(file.data(), file.size(), read, nullptr, error)) << c << ": " << error;
    for (int s = 0; s < read.scenarioCount; ++s)
      if (!read.scenarios[static_cast<size_t>(s)].mapName.empty()) found.push_back({c, s});
  }
  return found;
}

TEST(CampaignData, EveryScenarioIsALandToPlay) {
  MapTestFolder& folder = MapTestFolder::Get();
  const std::map<std::string, datagen::MapBytes> sprites = datagen::MakeMapObjectEntries();
  for (const auto& [c, s] : PlayableScenarios()) {
    const datagen::MapFileDef def = datagen::MakeCampaignMap(c, s);
    SCOPED_TRACE(testing::Message() << "campaign " << c << " scenario " << s << " (" << def.name << ")");
    // What the land holds, by object class; every object has its sprite and mask.
    std::map<int, int> count;
    for (const datagen::MapObjectDef& o : def.objects) {
      const datagen::MapTemplateDef& t = def.templates[static_cast<size_t>(o.templateIndex)];
      ++count[t.objectClass];
      EXPECT_TRUE(sprites.count(t.sprite) && sprites.count(t.sprite.substr(0, t.sprite.size() - 3) + "msk")) << t.sprite;
    }
    EXPECT_GE(count[98], 2);
    EXPECT_GE(count[53], 6) << "mines round each town";
    EXPECT_GE(count[17], 2) << "dwellings";
    EXPECT_GE(count[54], 3) << "monsters";
    EXPECT_GE(count[118] + count[119], 5) << "woods and hills";
    int sights = 0;
    for (const auto& [cls, sub] : datagen::gamemaps::LandObjectKinds())
      if (cls != 53 && cls != 17 && cls != 118 && cls != 119 && cls != 103 && cls != 59 && cls != 66 && sub == 0)
        sights += count[cls];
    EXPECT_GE(sights, 3) << "places to visit";
    std::set<int> terrains;
    for (int y = 0; y < def.size; ++y)
      for (int x = 0; x < def.size; ++x) terrains.insert(def.tiles[static_cast<size_t>(x + def.size * y)].terrain);
    EXPECT_GE(terrains.size(), 2u) << "more than one ground";

    // Started as the campaign starts it, the rival's town lies over land from the player's.
    folder.WriteMap("campaign.tmp", datagen::WriteMapFile(def));
    int human = -1;
    const std::unique_ptr<Game> g = StartAsTheCampaignWindowDoes(c, s, human);
    ASSERT_TRUE(g);
    const Town* own = nullptr;
    const Town* rival = nullptr;
    for (const Town& t : g->towns) {
      if (t.townLevel != 0) continue;
      if (t.townOwner == human && !own) own = &t;
      if (t.townOwner >= 0 && t.townOwner != human && !rival) rival = &t;
    }
    ASSERT_TRUE(own && rival);
    EXPECT_TRUE(WalkableWay(g->map, own->townX, own->townY, rival->townX, rival->townY))
        << int{own->townX} << "," << int{own->townY} << " to " << int{rival->townX} << "," << int{rival->townY};
    // A scenario won by taking a town names the rival's.
    if (def.victory[0] == 6) {
      EXPECT_EQ(g->FindTownAt(def.victory[3], def.victory[4], def.victory[5]), rival->townId);
    }
    campaignGameFlag = false;
    localPlayerIndex = 0;
    game = nullptr;
  }
}

}  // namespace

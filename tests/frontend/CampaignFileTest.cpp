// The campaign file: its scenario records and mask bytes by layout, the embedded maps one after
// the other (none for a size of 0), an empty slot read in full, the maps written out (every
// one, or only the chosen one as "campaign.tmp"), and damaged files refused without change.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ToolkitFixture.h"
#include "engine/core/BinaryReader.h"
#include "frontend/campaign/CampaignFile.h"
#include "platform/Paths.h"
#include "world/CampaignState.h"
#include "world/Game.h"

namespace {

namespace fs = std::filesystem;

// One scenario as the builder writes it: the name, map size and mask go into its record, while the
// map's bytes go behind the last record. An empty name marks an empty slot, which may still carry
// a map.
struct ScenarioSpec {
  std::string name;
  std::vector<uint8_t> map;
  std::vector<uint8_t> mask;
};

// Writes the header, then one record per scenario, then the maps. The version takes bytes 0 to 3,
// the layout byte 4, the name's length bytes 5 to 8 and the name starts at 9; the damaged cases
// below patch these offsets, so a change of order here must be carried over there.
std::vector<uint8_t> BuildCampaignFile(int layout, const std::vector<ScenarioSpec>& scenarios, size_t maskBytes) {
  BinaryWriter w;
  w.U32(7);
  w.U8(static_cast<uint8_t>(layout));
  const std::string name = "The Long Road", description = "Three lands to win.";
  w.U32(static_cast<uint32_t>(name.size()));
  w.Bytes(name.data(), name.size());
  w.U32(static_cast<uint32_t>(description.size()));
  w.Bytes(description.data(), description.size());
  for (const ScenarioSpec& s : scenarios) {
    w.U32(static_cast<uint32_t>(s.name.size()));
    w.Bytes(s.name.data(), s.name.size());
    w.U32(static_cast<uint32_t>(s.map.size()));
    std::vector<uint8_t> mask = s.mask;
    // Records must be equally long for a layout, so a short mask is filled with zero bytes and a
    // long one is cut to maskBytes.
    mask.resize(maskBytes);
    w.Bytes(mask.data(), mask.size());
  }
  // The maps carry no offsets: each one's place follows from the sizes before it, so they must
  // stand in record order.
  for (const ScenarioSpec& s : scenarios) w.Bytes(s.map.data(), s.map.size());
  return w.Take();
}

// Layout 1: three scenarios, the second without a map, the third an empty slot.
const std::vector<ScenarioSpec> THREE = {{"first.y7m", {1, 2, 3, 4}, {0}},
                                         {"second.y7m", {}, {1}},
                                         {"", {9, 9}, {3}}};

TEST(CampaignFile, RecordsMasksAndMapsFollowTheLayout) {
  const std::vector<uint8_t> bytes = BuildCampaignFile(1, THREE, 1);
  Campaign campaign;
  std::array<std::vector<uint8_t>, MAX_CAMPAIGN_SCENARIOS> maps{};
  std::string error;
  ASSERT_TRUE(ReadCampaignFile(bytes.data(), bytes.size(), campaign, &maps, error)) << error;
  EXPECT_EQ(campaign.version, 7u);
  EXPECT_EQ(campaign.layout, 1);
  EXPECT_EQ(campaign.name, "The Long Road");
  EXPECT_EQ(campaign.scenarioCount, 3);
  EXPECT_EQ(campaign.MaskByteCount(), 1);
  EXPECT_EQ(campaign.scenarios[1].mapName, "second.y7m");
  EXPECT_EQ(campaign.scenarios[2].mapName, "");
  EXPECT_EQ(campaign.scenarios[2].mapSize, 2u);  // an empty slot is read in full
  // Mask 3 has bits 0 and 1 set, so the slot needs scenarios 0 and 1 but not 2.
  EXPECT_TRUE(campaign.scenarios[2].Requires(0));
  EXPECT_TRUE(campaign.scenarios[2].Requires(1));
  EXPECT_FALSE(campaign.scenarios[2].Requires(2));
  EXPECT_EQ(maps[0], (std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_TRUE(maps[1].empty());  // size 0: the next map follows at once
  EXPECT_EQ(maps[2], (std::vector<uint8_t>{9, 9}));

  // Layout 0 has 31 scenarios and 4 mask bytes each.
  std::vector<ScenarioSpec> many(31, ScenarioSpec{"m.y7m", {}, {0, 0, 0, 0x40}});
  const std::vector<uint8_t> big = BuildCampaignFile(0, many, 4);
  // The maps are optional: with nullptr only the records are kept. The same Campaign is read into
  // again, so the new values must replace those of layout 1.
  ASSERT_TRUE(ReadCampaignFile(big.data(), big.size(), campaign, nullptr, error)) << error;
  EXPECT_EQ(campaign.MaskByteCount(), 4);
  EXPECT_EQ(campaign.scenarios[30].prerequisites.size(), 4u);
  // Scenario n is bit n % 8 of byte n / 8: 0x40 is bit 6 of byte 3, and 3 * 8 + 6 = 30.
  EXPECT_TRUE(campaign.scenarios[30].Requires(30));
}

TEST(CampaignFile, DamagedFilesAreRefusedAndChangeNothing) {
  const std::vector<uint8_t> good = BuildCampaignFile(1, THREE, 1);
  Campaign campaign;
  std::string error;
  // A good read first gives the campaign values that a refused read could spoil.
  ASSERT_TRUE(ReadCampaignFile(good.data(), good.size(), campaign, nullptr, error));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  // One of the last map's two bytes is gone. No maps are asked for below, so the reader has to
  // check their sizes even when it hands none out.
  cases.push_back({"cut in the last map", std::vector<uint8_t>(good.begin(), good.end() - 1)});
  // Seven bytes end in the middle of the name's length, two of its four bytes in.
  cases.push_back({"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 7)});
  std::vector<uint8_t> layout = good;
  // The layouts run from 0 to 7, so 8 is the first number past the table.
  layout[4] = 8;
  cases.push_back({"layout 8", layout});
  std::vector<uint8_t> name = good;
  // In 32 bits, start 9 plus length 0xFFFFFFFF gives 8, so a check that adds the two would pass;
  // the length has to be compared with the bytes left.
  name[5] = name[6] = name[7] = name[8] = 0xFF;  // a name length that wraps
  cases.push_back({"name length", name});
  std::vector<uint8_t> mapSize = BuildCampaignFile(1, {{"a", {}, {}}, {"b", {}, {}}, {"c", {}, {}}}, 1);
  // With no maps the file ends with the last record, whose final five bytes are the four of the
  // map size and one of the mask.
  mapSize[mapSize.size() - 5] = 0x10;  // the last scenario's map size, with no bytes behind it
  cases.push_back({"map size", mapSize});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Campaign before = campaign;
    // Cleared for each case, so that a message left by the case before cannot pass for this one's.
    error.clear();
    EXPECT_FALSE(ReadCampaignFile(c.bytes.data(), c.bytes.size(), campaign, nullptr, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(campaign.name, before.name);
    EXPECT_EQ(campaign.scenarios[0].mapName, before.scenarios[0].mapName);
    EXPECT_EQ(campaign.scenarios[2].mapSize, before.scenarios[2].mapSize);
  }
}

TEST(CampaignFile, TablesAndTexts) {
  EXPECT_EQ(campaignLayouts[0].scenarioCount, 31);
  EXPECT_EQ(campaignLayouts[4].scenarioCount, 7);
  EXPECT_STREQ(campaignLayouts[5].regions[2].stem, "E2D");  // listed before E2C
  EXPECT_EQ(CampaignRegionPicture(campaignLayouts[7].regions[1], 2), "S1C_co.pcx");
  EXPECT_EQ(campaignCatalogue[2].firstBonusText, 50);
  EXPECT_STREQ(campaignNarrationSamples[23], "e2Ae");
  std::vector<std::string> lines = {"head"};
  for (int l = 0; l < 8; ++l) lines.push_back("Title " + std::to_string(l));
  for (int l = 0; l < 8; ++l) {
    lines.push_back("");
    lines.push_back("header");
    for (int r = 0; r < campaignLayouts[static_cast<size_t>(l)].scenarioCount; ++r)
      lines.push_back("L" + std::to_string(l) + "R" + std::to_string(r));
  }
  // The texts go into the global layout table, so it is copied here and put back at the end for
  // the tests that follow.
  const auto saved = campaignLayouts;
  ASSERT_TRUE(ApplyCampaignTexts(lines));
  EXPECT_EQ(campaignLayouts[3].title, "Title 3");
  EXPECT_EQ(campaignLayouts[6].regions[2].text, "L6R2");
  EXPECT_EQ(campaignLayouts[0].regions[30].text, "L0R30");
  campaignLayouts = saved;
}

// The loader, on an archive that holds a campaign file.
class CampaignLoadTest : public ToolkitTest {
 protected:
  // The static folder is built on the first call and shared by the fixture's tests, which is why
  // SetUp has to empty MAPS each time.
  const std::string& FolderPath() override {
    static const toolkit_test::GameFolder folder([](DataSet& data) {
      data.AddBitmapEntry("Good1.y7c", BuildCampaignFile(1, THREE, 1));
    });
    return folder.Path();
  }
  void SetUp() override {
    ToolkitTest::SetUp();
    maps_ = FolderPath() + "/MAPS";
    fs::remove_all(maps_);
    fs::create_directories(maps_);
    // The state must have its full size before SetFileName writes into it at a fixed offset.
    game_.campaignState.assign(26281, 0);
    SetFileName("Good1.y7c");
    saved_ = currentCampaign;
  }
  void TearDown() override {
    currentCampaign = saved_;
    fs::remove_all(maps_);
    ToolkitTest::TearDown();
  }
  // Clears the whole field first: "Missing.y7c" over the longer "../Good1.y7c" would otherwise
  // keep its last "c". The name must fit in FILE_NAME_SIZE, as the copy goes by the name's own
  // length.
  void SetFileName(const std::string& name) {
    std::fill(game_.campaignState.begin() + campaign::FILE_NAME_OFFSET,
              game_.campaignState.begin() + campaign::FILE_NAME_OFFSET + campaign::FILE_NAME_SIZE, 0);
    std::copy(name.begin(), name.end(), game_.campaignState.begin() + campaign::FILE_NAME_OFFSET);
  }
  std::vector<std::string> MapFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(maps_)) names.push_back(entry.path().filename().string());
    // A directory is listed in no set order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }
  Game game_;
  Campaign saved_;
  std::string maps_;
};

TEST_F(CampaignLoadTest, EveryMapOrOnlyTheChosenOneIsWritten) {
  int maskBytes = 0;
  std::string error;
  ASSERT_TRUE(LoadCampaignFile(game_, false, true, &maskBytes, error)) << error;
  EXPECT_EQ(maskBytes, 1);
  // The number is the scenario's index, not a running count: scenario 1 has no map and leaves a
  // gap.
  EXPECT_EQ(MapFiles(), (std::vector<std::string>{"camp00.tmp", "camp02.tmp"}));
  fs::remove_all(maps_);
  fs::create_directories(maps_);
  // Index 2 is the slot without a name; its map is written all the same, since the size decides
  // and not the name.
  game_.campaignState[campaign::SCENARIO_OFFSET] = 2;
  ASSERT_TRUE(LoadCampaignFile(game_, true, true, nullptr, error)) << error;
  EXPECT_EQ(MapFiles(), std::vector<std::string>{"campaign.tmp"});
  std::vector<uint8_t> written;
  ASSERT_TRUE(platform::ReadWholeFile(maps_ + "/campaign.tmp", written));
  EXPECT_EQ(written, (std::vector<uint8_t>{9, 9}));
  // The chosen scenario without a map writes nothing.
  fs::remove(maps_ + "/campaign.tmp");
  game_.campaignState[campaign::SCENARIO_OFFSET] = 1;
  ASSERT_TRUE(LoadCampaignFile(game_, true, true, nullptr, error));
  EXPECT_TRUE(MapFiles().empty());
}

TEST_F(CampaignLoadTest, ANameFromOutsideNeverLeavesTheArchive) {
  std::string error;
  currentCampaign.name = "before";
  // The first name ends in that of a real entry, so a loader that dropped the folder part would
  // find it and fail the test.
  for (const char* name : {"../Good1.y7c", "Missing.y7c", ""}) {
    SCOPED_TRACE(name);
    SetFileName(name);
    error.clear();
    EXPECT_FALSE(LoadCampaignFile(game_, false, true, nullptr, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(currentCampaign.name, "before");
  }
  EXPECT_TRUE(MapFiles().empty());
}

}  // namespace

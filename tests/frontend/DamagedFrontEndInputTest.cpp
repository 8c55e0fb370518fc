// Damaged copies of the front end's files, read as the game reads them: the campaign files of
// the resource archive and the high-score file. Each copy is refused with a message or used
// (its scenarios listed, its rows formatted) without a fault; the tallies are printed per kind.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "DamagedCopies.h"
#include "engine/res/LodArchive.h"
#include "frontend/HighScoreManager.h"
#include "frontend/campaign/CampaignFile.h"

namespace {

using namespace damaged;

class DamagedFrontEndInputTest : public DamagedCopiesTest {};

TEST_F(DamagedFrontEndInputTest, CampaignFiles) {
  const char* dir = std::getenv("TARNHOLT_TEST_GAME_DIR");
  LodArchive archive;
  Bytes campaign;
  if (!dir || archive.Open(std::string(dir) + "/DATA/y7bitmap.lod") != LodArchive::OPEN_OK ||
      !archive.ReadEntry("Good1.y7c", campaign))
    GTEST_SKIP() << "TARNHOLT_TEST_GAME_DIR holds no generated data";
  ReadDamaged("campaign files", campaign, false, [&](const Bytes& bytes, std::string& why) {
    Campaign read;
    std::array<std::vector<uint8_t>, MAX_CAMPAIGN_SCENARIOS> maps;
    if (!ReadCampaignFile(bytes.data(), bytes.size(), read, &maps, why)) return false;
    size_t characters = read.name.size() + read.description.size();
    for (const auto& map : maps) characters += map.size();
    (void)characters;
    return true;
  });
}

// The high-score file is read over the tables as far as it goes; every row's texts end within
// their fields whatever the bytes held.
TEST_F(DamagedFrontEndInputTest, HighScoreFile) {
  HighScoreManager scores;
  for (auto& table : scores.tables)
    for (size_t i = 0; i < table.size(); ++i) {
      HighScoreEntry::SetText(table[i].name, ("Player " + std::to_string(i)).c_str());
      HighScoreEntry::SetText(table[i].title, "The long winter");
      table[i].score = static_cast<int32_t>(1000 - i);
    }
  const Bytes good = scores.Encode();
  ReadDamaged("high-score files", good, false, [&](const Bytes& bytes, std::string&) {
    HighScoreManager read;
    read.Decode(bytes.data(), bytes.size());
    for (const auto& table : read.tables)
      for (const HighScoreEntry& entry : table) {
        EXPECT_NE(std::memchr(entry.name.data(), '\0', entry.name.size()), nullptr);
        EXPECT_NE(std::memchr(entry.title.data(), '\0', entry.title.size()), nullptr);
      }
    return true;
  });
}

}  // namespace

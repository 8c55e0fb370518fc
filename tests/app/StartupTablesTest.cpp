// The tables of the map, battle and front-end screens that start-up loads beside the engine's
// own (tests/engine/res/StartupTextsTest.cpp): each reads the generated table, and a short
// table fails its loader and keeps nothing.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "ResourceTestArchive.h"
#include "adventure/actions/AdventureActionTexts.h"
#include "adventure/screen/AdventureScreenTexts.h"
#include "combat/SiegeWalls.h"
#include "frontend/FrontEndTexts.h"

namespace {

using Loader = bool (*)();
const std::pair<const char*, Loader> LOADERS[] = {
    {"seerhut.txt", LoadSeerHutTexts},           {"advevent.txt", LoadAdventureEventTexts},
    {"artevent.txt", LoadArtifactEventTexts},    {"randsign.txt", LoadRandomSignTexts},
    {"crgen*.txt", LoadCreatureGeneratorTexts},  {"xtrainfo.txt", LoadExtraInfoTexts},
    {"walls.txt", LoadSiegeWallTable},           {"vcdesc.txt", LoadVictoryTexts},
    {"lcdesc.txt", LoadLossTexts},               {"turndur.txt", LoadTurnDurationTexts},
    {"camptext.txt", LoadCampaignTexts},
};

TEST(StartupTables, EveryLoaderReadsTheGeneratedTables) {
  ResourceTestArchive data(GeneratedTextTableEntries());
  for (const auto& [name, loader] : LOADERS) EXPECT_TRUE(loader()) << name;
  EXPECT_TRUE(ResourceTestArchive::Messages().empty());
  // The seer names follow the seven blocks of quest lines; the last wall pieces have 1 hit point.
  EXPECT_EQ(seerHutTexts.names[47], "Wystan");
  EXPECT_EQ(seerHutTexts.declined[0], "The seer is sorry that you will not help.");
  EXPECT_NE(seerHutTexts.cannotPay.find("%s"), std::string::npos);
  EXPECT_EQ(siegeWallTable[7][17].hitPoints, 1);
  EXPECT_GT(siegeWallTable[0][0].hitPoints, 1);
}

TEST(StartupTables, ShortTablesFailTheirLoader) {
  auto lines = [](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "x\ty\r\n";
    return text;
  };
  seerHutTexts.names[0] = "kept";
  ResourceTestArchive data({
      ResourceTestArchive::Text("seerhut.txt", lines(84)),  // the line after the seer names missing
      ResourceTestArchive::Text("walls.txt", lines(160)),   // the last town type's last piece missing
      ResourceTestArchive::Text("vcdesc.txt", lines(11)),
  });
  EXPECT_FALSE(LoadSeerHutTexts());
  EXPECT_FALSE(LoadSiegeWallTable());
  EXPECT_FALSE(LoadVictoryTexts());
  EXPECT_EQ(seerHutTexts.names[0], "kept") << "a failed loader keeps nothing";
}

}  // namespace

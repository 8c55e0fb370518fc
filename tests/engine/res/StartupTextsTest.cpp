/*
 * Runs the loaders that read the game's text tables through the resource cache and publish them in
 * global arrays and lookup functions. Many of these arrays point into cached tables, so they are
 * valid only until the cache is emptied, and ReleaseAll must clear them as well. A loader reports
 * success only if its table exists and is long enough; the tests cover full tables, missing and
 * short ones, and rows that lack a field.
 */
#include "engine/res/StartupTexts.h"

#include <gtest/gtest.h>

#include <map>

#include "ResourceTestArchive.h"
#include "engine/res/CaptionTexts.h"

namespace {

using Loader = bool (*)();
// The loaders take no argument and know their own file; the name here only labels a failure.
const std::pair<const char*, Loader> LOADERS[] = {
    {"genrltxt.txt", LoadGeneralTexts},          {"campbttn.txt", LoadCampaignButtonTexts},
    {"mineevnt.txt", LoadMineEventTexts},        {"regions.txt", LoadRegionTexts},
    {"CampHigh.txt", LoadHighScoreDefaultTexts}, {"terrname.txt", LoadTerrainNames},
    {"objnames.txt", LoadObjectNames},           {"restypes.txt", LoadResourceNames},
    {"minename.txt", LoadMineNames},             {"plcolors.txt", LoadPlayerColorNames},
    {"priskill.txt", LoadPrimarySkillNames},     {"skilllev.txt", LoadSkillLevelNames},
    {"Help.txt", LoadHelpTexts},                 {"bldgneut.txt", LoadNeutralBuildingTexts},
    {"bldgspec.txt", LoadSpecialBuildingTexts},  {"dwelling.txt", LoadDwellingTexts},
    {"townname.txt", LoadTownNames},             {"HeroBios.txt", LoadHeroBiographies},
    {"CastInfo.txt", LoadCastleInfoTexts},       {"TvrnInfo.txt", LoadTavernInfoTexts},
    {"HallInfo.txt", LoadHallInfoTexts},         {"TCommand.txt", LoadTownCommandTexts},
    {"Overview.txt", LoadOverviewTexts},         {"HeroScrn.txt", LoadHeroScreenTexts},
    {"CampDiag.txt", LoadCampaignDialogTexts},   {"Credits.txt", LoadCreditsTexts},
    {"jktext.txt", LoadCaptionTexts},            {"Arraytxt.txt", LoadArrayTexts},
};

}  // namespace

TEST(StartupTexts, EveryLoaderReadsTheGeneratedTables) {
  ResourceTestArchive data(GeneratedTextTableEntries());
  // A non-fatal check, so one failing loader does not hide the results of the others.
  for (const auto& [name, loader] : LOADERS) EXPECT_TRUE(loader()) << name;
  EXPECT_TRUE(ResourceTestArchive::Messages().empty());

  // The lines the engine shows by number say what they are for.
  EXPECT_GE(generalTextCount, 666);
  EXPECT_STREQ(GeneralText(11), "Unable to read or write the file %s.");
  EXPECT_STREQ(GeneralText(223), "Out of memory.");
  // A number past the end gives an empty string and not null, so the result can be printed
  // directly.
  EXPECT_STREQ(GeneralText(100000), "");
  // Player colours are shown with their first letter in upper case.
  for (const char* name : playerColorNames) EXPECT_TRUE(name[0] >= 'A' && name[0] <= 'Z') << name;
  // Skill levels 1 to 3 are the first three lines, level 0 the sixth.
  EXPECT_STREQ(SkillLevelName(1), "Basic");
  EXPECT_STREQ(SkillLevelName(3), "Expert");
  EXPECT_STREQ(SkillLevelName(0), "None");
  // First and last entries of the sectioned tables.
  EXPECT_STREQ(helpTexts[0][0].caption, "New Game");
  EXPECT_STREQ(helpTexts[22][3].help, "The gold you have for paying the scholars.");
  EXPECT_STREQ(arrayTexts[0][0], "Attack raises the damage the hero's creatures deal in combat.");
  EXPECT_STREQ(arrayTexts[23][7], "facing north-west");
  // The town types' section: a random town first, then the types 0 to 7.
  EXPECT_STREQ(arrayTexts[19][0], "Random town");
  // The random town shifts the types by one: type 0 is at index 1 and type 7 at index 8.
  EXPECT_STREQ(arrayTexts[19][1], "Keep");
  // "CampHigh.txt": the standard rows 1-11, the campaign rows 13-23.
  EXPECT_STREQ(highScoreDefaultText[0][10][0], "Sigrun");
  EXPECT_STREQ(highScoreDefaultText[1][10][0], "Kestrel");
  EXPECT_STREQ(captionTexts[CAPTION_TEXT_COUNT - 1].text, "The war machine costs");
  EXPECT_NE(std::string(creditsText[0]).find('\n'), std::string::npos) << "the credits keep their line breaks";
  EXPECT_STRNE(GeneralText(708), "") << "the main menu's low-disk warning";

  // Emptying the cache forgets the arrays that pointed into it.
  ResourceManager::ReleaseAll();
  EXPECT_STREQ(GeneralText(11), "");
  EXPECT_EQ(helpTexts[0], nullptr);
  EXPECT_EQ(captionTexts[0].text, nullptr);
}

TEST(StartupTexts, MissingOrShortTablesFailTheirLoader) {
  std::string help;
  for (int i = 0; i < 565; ++i) help += "a\tb\r\n";  // one row short
  ResourceTestArchive data({
      ResourceTestArchive::Text("mineevnt.txt", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n"),  // one line short
      ResourceTestArchive::Text("Help.txt", help),
  });
  // The table exists but has only seven lines, so this checks the length test and not the fallback
  // for a missing file.
  EXPECT_FALSE(LoadMineEventTexts());
  EXPECT_FALSE(LoadHelpTexts());
  // No caption table is in the archive, which makes this the one call that produces a message.
  EXPECT_FALSE(LoadCaptionTexts());
  // A refused table must not leave the array partly filled with pointers into a table that has
  // been released.
  EXPECT_EQ(mineEventText[0], nullptr);
  EXPECT_EQ(ResourceTestArchive::Messages().size(), 1u) << "only the missing table shows the resource message";
  EXPECT_EQ(ResourceManager::CachedCount(), 0u) << "short tables are given back";
}

TEST(StartupTexts, BuildingRowsWithoutADescriptionGiveEmptyTexts) {
  std::string dwellings;
  // Row 5 has no tab and so only one field. Every other row has both a name and a description.
  for (int i = 0; i < DWELLING_COUNT; ++i) dwellings += i == 5 ? "Lonely name\r\n" : "Name\tDescription\r\n";
  ResourceTestArchive data({ResourceTestArchive::Text("dwelling.txt", dwellings)});
  ASSERT_TRUE(LoadDwellingTexts());
  // The name is present in the row, yet it is dropped too: a row without a description gives two
  // empty texts, and the loader still succeeds.
  EXPECT_STREQ(dwellingNames[5], "");
  EXPECT_STREQ(dwellingDescriptions[5], "");
  // A row far behind the incomplete one is still in its place, so the short row did not shift
  // those after it.
  EXPECT_STREQ(dwellingNames[125], "Name");
  EXPECT_STREQ(dwellingDescriptions[0], "Description");
}

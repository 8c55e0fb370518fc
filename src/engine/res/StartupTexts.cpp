// Start-up text tables. Every loader follows one pattern: get the table through the cache,
// check that it has the lines or rows the loader reads, copy pointers into the global array,
// and keep the table for the whole run (the pointers point into its text).
#include "engine/res/StartupTexts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <numeric>
#include <vector>

#include "engine/res/CaptionTexts.h"
#include "engine/res/ResourceManager.h"
#include "engine/res/TextLines.h"
#include "engine/res/TextTable.h"

// Fills global pointer arrays from cached text resources and answers lookups by number. Most
// loaders go through the templates LoadLines, LoadField and LoadNamesAndDescriptions, which take
// the number of rows from the array's size; the rest map rows to entries themselves.
// GetStartupLines and GetStartupTable turn a short table into null, so a failed load leaves the
// arrays as they were. Keep then parks the table's reference in heldTables, and the pointed-to
// text lives as long as that reference. After ClearStartupTexts the lookup functions give the
// empty text until the loaders run again.
const char* const* generalText = nullptr;
int generalTextCount = 0;

const char* campaignButtonText[CAMPAIGN_BUTTON_TEXT_COUNT];
const char* mineEventText[MINE_EVENT_TEXT_COUNT];
const char* regionText[REGION_TEXT_COUNT];
const char* highScoreDefaultText[HIGH_SCORE_TABLES][HIGH_SCORE_ENTRIES][HIGH_SCORE_FIELDS];
const char* terrainNames[TERRAIN_NAME_COUNT];
const char* objectNames[OBJECT_NAME_COUNT];
const char* resourceNames[RESOURCE_NAME_COUNT];
const char* mineNames[MINE_NAME_COUNT];
const char* playerColorNames[PLAYER_COLOR_NAME_COUNT];
const char* primarySkillNames[PRIMARY_SKILL_NAME_COUNT];
const char* skillLevelNames[SKILL_LEVEL_NAME_COUNT];
const char* neutralBuildingNames[NEUTRAL_BUILDING_NAME_COUNT];
const char* neutralBuildingDescriptions[NEUTRAL_BUILDING_DESCRIPTION_COUNT];
const char* specialBuildingNames[SPECIAL_BUILDING_COUNT];
const char* specialBuildingDescriptions[SPECIAL_BUILDING_COUNT];
const char* dwellingNames[DWELLING_COUNT];
const char* dwellingDescriptions[DWELLING_COUNT];
const char* townNames[TOWN_NAME_COUNT];
const char* heroBiographies[HERO_BIOGRAPHY_COUNT];
const char* castleInfoText[CASTLE_INFO_TEXT_COUNT];
const char* tavernInfoText[TAVERN_INFO_TEXT_COUNT];
const char* hallInfoText[HALL_INFO_TEXT_COUNT];
const char* townCommandText[TOWN_COMMAND_TEXT_COUNT];
const char* overviewText[OVERVIEW_TEXT_COUNT];
const char* heroScreenText[HERO_SCREEN_TEXT_COUNT];
const char* campaignDialogText[CAMPAIGN_DIALOG_TEXT_COUNT];
const char* creditsText[CREDITS_TEXT_COUNT];
const HelpTextPair* helpTexts[HELP_SECTION_COUNT];
const char* const* arrayTexts[ARRAY_TEXT_SECTION_COUNT];

namespace {

// Summed at compile time (constexpr std::accumulate needs C++20), so a changed section size
// resizes the storage and the row check with it. The 23 sizes add up to 519.
constexpr int HELP_PAIR_TOTAL = std::accumulate(std::begin(helpSectionSizes), std::end(helpSectionSizes), 0);
// The 24 section sizes add up to 237.
constexpr int ARRAY_TEXT_TOTAL =
    std::accumulate(std::begin(arrayTextSectionSizes), std::end(arrayTextSectionSizes), 0);

// One flat block for all sections: helpTexts[s] points at the section's first pair, so section 2
// starts at helpPairs[10], after two sections of 5. The block itself never moves, but its pairs
// still point into the held table.
std::array<HelpTextPair, HELP_PAIR_TOTAL> helpPairs;
std::array<const char*, ARRAY_TEXT_TOTAL> arrayTextLines;

// The tables the arrays point into, one slot per loader, held for the whole run.
enum TableSlot {
  // Each loader needs a slot of its own: two loaders sharing one would make Keep release a table
  // that the other's array still points into. SLOT_COUNT stays last, as it sizes heldTables.
  SLOT_GENERAL, SLOT_CAMPAIGN_BUTTONS, SLOT_MINE_EVENTS, SLOT_REGIONS, SLOT_HIGH_SCORES, SLOT_TERRAINS,
  SLOT_OBJECTS, SLOT_RESOURCES, SLOT_MINES, SLOT_PLAYER_COLORS, SLOT_PRIMARY_SKILLS, SLOT_SKILL_LEVELS,
  SLOT_HELP, SLOT_NEUTRAL_BUILDINGS, SLOT_SPECIAL_BUILDINGS, SLOT_DWELLINGS, SLOT_TOWN_NAMES,
  SLOT_HERO_BIOS, SLOT_CASTLE_INFO, SLOT_TAVERN_INFO, SLOT_HALL_INFO, SLOT_TOWN_COMMANDS, SLOT_OVERVIEW,
  SLOT_HERO_SCREEN, SLOT_CAMPAIGN_DIALOG, SLOT_CREDITS, SLOT_ARRAY_TEXTS, SLOT_COUNT
};
std::array<Resource*, SLOT_COUNT> heldTables{};

// Keeps the new table and gives back the one a previous load kept.
void Keep(TableSlot slot, Resource* table) {
  // The array loaders call this after filling their array, so the previous table is given back
  // only when no entry points into it any more. If the cache returned the same table again, it is
  // not released here, because the new pointers lead into it.
  Resource* old = heldTables[slot];
  heldTables[slot] = table;
  if (old && old != table) ResourceManager::Release(old);
}

// The length is deduced from the array's type, so it can't disagree with the declaration, and a
// plain pointer won't compile.
template <size_t N>
void Clear(const char* (&array)[N]) {
  std::fill(std::begin(array), std::end(array), nullptr);
}

// Lines first .. first + N - 1 of a lines table into an array.
template <size_t N>
bool LoadLines(TableSlot slot, const char* name, const char* (&out)[N], size_t first = 0) {
  TextLines* lines = GetStartupLines(name, first + N);
  if (!lines) return false;
  for (size_t i = 0; i < N; ++i) out[i] = lines->Line(first + i);
  Keep(slot, lines);
  return true;
}

// Field `field` of rows first .. first + N - 1 of a table into an array.
template <size_t N>
bool LoadField(TableSlot slot, const char* name, const char* (&out)[N], size_t field, size_t first = 0) {
  // Only the number of rows is checked here, not whether each row has the wanted field.
  TextTable* table = GetStartupTable(name, first + N);
  if (!table) return false;
  for (size_t i = 0; i < N; ++i) out[i] = table->Field(first + i, field);
  Keep(slot, table);
  return true;
}

// Names (field 0) and descriptions (field 1) of a building table; a row with fewer than two
// fields gives the empty text for both.
template <size_t N, size_t D>
bool LoadNamesAndDescriptions(TableSlot slot, const char* name, const char* (&names)[N],
                              const char* (&descriptions)[D]) {
  // The arrays may differ in length, so the longer one sets the minimum. For the neutral
  // buildings, with 19 names and 28 descriptions, 28 rows are needed and rows 19-27 give a
  // description only.
  TextTable* table = GetStartupTable(name, std::max(N, D));
  if (!table) return false;
  for (size_t r = 0; r < std::max(N, D); ++r) {
    // Decided once per row for both columns, so a row holding just a name loses that name as well.
    const bool complete = table->FieldCount(r) >= 2;
    if (r < N) names[r] = complete ? table->Field(r, 0) : "";
    if (r < D) descriptions[r] = complete ? table->Field(r, 1) : "";
  }
  Keep(slot, table);
  return true;
}

}  // namespace

// Also covers a null entry within range, so callers can print the result without a check.
const char* GeneralText(int index) {
  if (!generalText || index < 0 || index >= generalTextCount || !generalText[index]) return "";
  return generalText[index];
}

// The entry is checked against its own section's size because the sections lie back to back:
// ArrayText(0, 4) gives "", where an unchecked read would return entry 0 of section 1. The section
// is checked first, before it is used as an index.
const char* ArrayText(int section, int entry) {
  if (section < 0 || section >= ARRAY_TEXT_SECTION_COUNT || !arrayTexts[section] || entry < 0 ||
      entry >= arrayTextSectionSizes[section])
    return "";
  const char* t = arrayTexts[section][entry];
  return t ? t : "";
}

// Levels 0-3 read entries 2-5 of skillLevelNames; entries 0 and 1 are not reachable from here.
const char* SkillLevelName(int level) {
  if (level < 0 || level > 3) return "";
  const char* text = skillLevelNames[SKILL_LEVEL_NAME_BASE + level];
  return text ? text : "";
}

// On success the caller holds the cache reference and must pass it to Keep or release it. A
// missing table passes through as null with no message from here.
TextLines* GetStartupLines(const char* name, size_t minimum) {
  TextLines* lines = ResourceManager::GetResource(name);
  if (lines && lines->LineCount() < minimum) {
    // Printed before the release, since the message still reads the line count from the table.
    std::fprintf(stderr, "Text table '%s' has %zu lines; at least %zu are needed.\n", name, lines->LineCount(),
                 minimum);
    ResourceManager::Release(lines);
    return nullptr;
  }
  return lines;
}

// The counterpart of GetStartupLines for tables split into fields; it counts rows, and the caller
// owns the result in the same way.
TextTable* GetStartupTable(const char* name, size_t minimum) {
  TextTable* table = ResourceManager::GetResourceTable(name);
  if (table && table->RowCount() < minimum) {
    std::fprintf(stderr, "Text table '%s' has %zu rows; at least %zu are needed.\n", name, table->RowCount(),
                 minimum);
    ResourceManager::Release(table);
    return nullptr;
  }
  return table;
}

bool LoadGeneralTexts() {
  // A minimum of 0 accepts a table of any length. No fixed array is filled, so the range check is
  // made at each lookup in GeneralText, against generalTextCount.
  TextLines* lines = GetStartupLines("genrltxt.txt", 0);
  if (!lines) return false;
  Keep(SLOT_GENERAL, lines);
  generalText = lines->Lines().data();
  generalTextCount = static_cast<int>(lines->LineCount());
  return true;
}

bool LoadCampaignButtonTexts() { return LoadLines(SLOT_CAMPAIGN_BUTTONS, "campbttn.txt", campaignButtonText, 1); }
bool LoadMineEventTexts() { return LoadLines(SLOT_MINE_EVENTS, "mineevnt.txt", mineEventText); }
// The last two arguments are field 0 and first row 1; row 0 is not read.
bool LoadRegionTexts() { return LoadField(SLOT_REGIONS, "regions.txt", regionText, 0, 1); }

bool LoadHighScoreDefaultTexts() {
  // The last row read is 1 * 12 + 1 + 10 = 23, hence 24 rows. Table 0 takes rows 1-11 and table 1
  // rows 13-23; rows 0 and 12 and field 0 are passed over.
  TextTable* table = GetStartupTable("CampHigh.txt", 24);
  if (!table) return false;
  for (int t = 0; t < HIGH_SCORE_TABLES; ++t)
    for (int e = 0; e < HIGH_SCORE_ENTRIES; ++e)
      for (int f = 0; f < HIGH_SCORE_FIELDS; ++f)
        highScoreDefaultText[t][e][f] = table->Field(static_cast<size_t>(t * 12 + 1 + e), static_cast<size_t>(f + 1));
  Keep(SLOT_HIGH_SCORES, table);
  // The high-score manager takes its default tables from here (HighScoreManager::SetDefaults:
  // its campaign table from rows 13-23, its standard table from rows 1-11).
  return true;
}

bool LoadTerrainNames() { return LoadLines(SLOT_TERRAINS, "terrname.txt", terrainNames); }
bool LoadObjectNames() { return LoadLines(SLOT_OBJECTS, "objnames.txt", objectNames); }
bool LoadResourceNames() { return LoadLines(SLOT_RESOURCES, "restypes.txt", resourceNames); }
bool LoadMineNames() { return LoadLines(SLOT_MINES, "minename.txt", mineNames); }

// The capital is written into the table's own text, not into a copy, so whoever else reads this
// cached table sees it too. Loading again changes nothing further.
bool LoadPlayerColorNames() {
  TextLines* lines = GetStartupLines("plcolors.txt", PLAYER_COLOR_NAME_COUNT);
  if (!lines) return false;
  for (int i = 0; i < PLAYER_COLOR_NAME_COUNT; ++i) {
    char* text = lines->Line(static_cast<size_t>(i));
    // The cast matters for letters above 127: as a negative char they would be outside the range
    // toupper accepts. An empty line keeps its terminating zero.
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    playerColorNames[i] = text;
  }
  Keep(SLOT_PLAYER_COLORS, lines);
  return true;
}

bool LoadPrimarySkillNames() { return LoadLines(SLOT_PRIMARY_SKILLS, "priskill.txt", primarySkillNames); }

bool LoadSkillLevelNames() {
  TextLines* lines = GetStartupLines("skilllev.txt", SKILL_LEVEL_NAME_COUNT);
  if (!lines) return false;
  static constexpr size_t ORDER[SKILL_LEVEL_NAME_COUNT] = {3, 4, 5, 0, 1, 2};
  for (int i = 0; i < SKILL_LEVEL_NAME_COUNT; ++i) skillLevelNames[i] = lines->Line(ORDER[i]);
  Keep(SLOT_SKILL_LEVELS, lines);
  return true;
}

bool LoadHelpTexts() {
  // 3 + 519 + 2 * 22 = 566 rows. The gap is counted between sections only, so the table may end
  // right after its last pair.
  constexpr size_t ROWS = HELP_FIRST_ROW + HELP_PAIR_TOTAL + HELP_ROWS_SKIPPED * (HELP_SECTION_COUNT - 1);
  TextTable* table = GetStartupTable("Help.txt", ROWS);
  if (!table) return false;
  // Two counters run side by side: row follows the file and jumps the gaps, pair follows the
  // packed storage and does not. Section 0 reads rows 3-7, section 1 starts at row 10 but at pair
  // 5.
  size_t row = HELP_FIRST_ROW;
  size_t pair = 0;
  for (int s = 0; s < HELP_SECTION_COUNT; ++s) {
    helpTexts[s] = &helpPairs[pair];
    for (int i = 0; i < helpSectionSizes[s]; ++i, ++row, ++pair) helpPairs[pair] = {table->Field(row, 0), table->Field(row, 1)};
    row += HELP_ROWS_SKIPPED;
  }
  Keep(SLOT_HELP, table);
  return true;
}

bool LoadNeutralBuildingTexts() {
  return LoadNamesAndDescriptions(SLOT_NEUTRAL_BUILDINGS, "bldgneut.txt", neutralBuildingNames,
                                  neutralBuildingDescriptions);
}
bool LoadSpecialBuildingTexts() {
  return LoadNamesAndDescriptions(SLOT_SPECIAL_BUILDINGS, "bldgspec.txt", specialBuildingNames,
                                  specialBuildingDescriptions);
}
bool LoadDwellingTexts() {
  return LoadNamesAndDescriptions(SLOT_DWELLINGS, "dwelling.txt", dwellingNames, dwellingDescriptions);
}
bool LoadTownNames() { return LoadField(SLOT_TOWN_NAMES, "townname.txt", townNames, 0); }
bool LoadHeroBiographies() { return LoadLines(SLOT_HERO_BIOS, "HeroBios.txt", heroBiographies); }
bool LoadCastleInfoTexts() { return LoadLines(SLOT_CASTLE_INFO, "CastInfo.txt", castleInfoText); }
bool LoadTavernInfoTexts() { return LoadLines(SLOT_TAVERN_INFO, "TvrnInfo.txt", tavernInfoText); }
bool LoadHallInfoTexts() { return LoadLines(SLOT_HALL_INFO, "HallInfo.txt", hallInfoText); }
bool LoadTownCommandTexts() { return LoadLines(SLOT_TOWN_COMMANDS, "TCommand.txt", townCommandText); }
bool LoadOverviewTexts() { return LoadLines(SLOT_OVERVIEW, "Overview.txt", overviewText); }
bool LoadHeroScreenTexts() { return LoadLines(SLOT_HERO_SCREEN, "HeroScrn.txt", heroScreenText); }
// Here the single trailing argument is the field; the rows start at 0.
bool LoadCampaignDialogTexts() { return LoadField(SLOT_CAMPAIGN_DIALOG, "CampDiag.txt", campaignDialogText, 1); }
bool LoadCreditsTexts() { return LoadLines(SLOT_CREDITS, "Credits.txt", creditsText, 1); }

bool LoadArrayTexts() {
  // 2 + 237 + 23 = 262 lines, again without a gap after the last section.
  constexpr size_t LINES =
      ARRAY_TEXT_FIRST_LINE + ARRAY_TEXT_TOTAL + ARRAY_TEXT_LINES_SKIPPED * (ARRAY_TEXT_SECTION_COUNT - 1);
  TextLines* lines = GetStartupLines("Arraytxt.txt", LINES);
  if (!lines) return false;
  size_t line = ARRAY_TEXT_FIRST_LINE;
  size_t index = 0;
  for (int s = 0; s < ARRAY_TEXT_SECTION_COUNT; ++s) {
    arrayTexts[s] = &arrayTextLines[index];
    for (int i = 0; i < arrayTextSectionSizes[s]; ++i) arrayTextLines[index++] = lines->Line(line++);
    line += ARRAY_TEXT_LINES_SKIPPED;
  }
  Keep(SLOT_ARRAY_TEXTS, lines);
  return true;
}

// The loaders can run again afterwards: with the slots empty, Keep has no old table to release.
void ClearStartupTexts() {
  generalText = nullptr;
  generalTextCount = 0;
  Clear(campaignButtonText);
  Clear(mineEventText);
  Clear(regionText);
  // Walks the two outer dimensions, so that Clear gets the innermost array of 4 fields.
  for (auto& table : highScoreDefaultText)
    for (auto& entry : table) Clear(entry);
  Clear(terrainNames);
  Clear(objectNames);
  Clear(resourceNames);
  Clear(mineNames);
  Clear(playerColorNames);
  Clear(primarySkillNames);
  Clear(skillLevelNames);
  Clear(neutralBuildingNames);
  Clear(neutralBuildingDescriptions);
  Clear(specialBuildingNames);
  Clear(specialBuildingDescriptions);
  Clear(dwellingNames);
  Clear(dwellingDescriptions);
  Clear(townNames);
  Clear(heroBiographies);
  Clear(castleInfoText);
  Clear(tavernInfoText);
  Clear(hallInfoText);
  Clear(townCommandText);
  Clear(overviewText);
  Clear(heroScreenText);
  Clear(campaignDialogText);
  Clear(creditsText);
  // These two hold pointers to pairs and to pointers, types that Clear does not take. Their
  // backing storage is emptied as well, so no pointer into a table's text stays behind in it.
  std::fill(std::begin(helpTexts), std::end(helpTexts), nullptr);
  std::fill(std::begin(arrayTexts), std::end(arrayTexts), nullptr);
  helpPairs.fill({nullptr, nullptr});
  arrayTextLines.fill(nullptr);
  // The cache is being emptied: the held tables go with it, not through Release.
  heldTables.fill(nullptr);
  ClearCaptionTexts();
}

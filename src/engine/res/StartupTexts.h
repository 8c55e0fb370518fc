// The general and screen texts that start-up loads from the text tables and that every
// subsystem shows by number. Each loader keeps its text resource for the whole run; the
// arrays point into it. A loader returns false (and stores nothing) when its table is missing
// or has fewer lines or rows than it reads; start-up then ends with "Initialization failed!".
// The arrays hold null until their loader has run.
#pragma once

#include <cstddef>

class TextLines;
class TextTable;

// Lines of "genrltxt.txt", indexed by line number; null until loaded.
extern const char* const* generalText;
extern int generalTextCount;

// generalText[index], or "" when the table is not loaded or has no such line.
const char* GeneralText(int index);

constexpr int CAMPAIGN_BUTTON_TEXT_COUNT = 67;
constexpr int MINE_EVENT_TEXT_COUNT = 8;
constexpr int REGION_TEXT_COUNT = 23;
constexpr int HIGH_SCORE_TABLES = 2;
constexpr int HIGH_SCORE_ENTRIES = 11;
constexpr int HIGH_SCORE_FIELDS = 4;
constexpr int TERRAIN_NAME_COUNT = 10;
constexpr int OBJECT_NAME_COUNT = 165;
constexpr int RESOURCE_NAME_COUNT = 8;
constexpr int MINE_NAME_COUNT = 8;
constexpr int PLAYER_COLOR_NAME_COUNT = 8;
constexpr int PRIMARY_SKILL_NAME_COUNT = 4;
constexpr int SKILL_LEVEL_NAME_COUNT = 6;
constexpr int NEUTRAL_BUILDING_NAME_COUNT = 19;
constexpr int NEUTRAL_BUILDING_DESCRIPTION_COUNT = 28;
constexpr int SPECIAL_BUILDING_COUNT = 99;  // 9 blocks of 11
constexpr int DWELLING_COUNT = 126;         // 9 blocks of 14
constexpr int TOWN_NAME_COUNT = 128;        // 8 town types of 16 names
constexpr int HERO_BIOGRAPHY_COUNT = 130;
constexpr int CASTLE_INFO_TEXT_COUNT = 7;
constexpr int TAVERN_INFO_TEXT_COUNT = 8;
constexpr int HALL_INFO_TEXT_COUNT = 10;
constexpr int TOWN_COMMAND_TEXT_COUNT = 35;
constexpr int OVERVIEW_TEXT_COUNT = 16;
constexpr int HERO_SCREEN_TEXT_COUNT = 33;
constexpr int CAMPAIGN_DIALOG_TEXT_COUNT = 24;
constexpr int CREDITS_TEXT_COUNT = 2;

extern const char* campaignButtonText[CAMPAIGN_BUTTON_TEXT_COUNT];  // lines 1-67 of "campbttn.txt"
extern const char* mineEventText[MINE_EVENT_TEXT_COUNT];            // "mineevnt.txt"
extern const char* regionText[REGION_TEXT_COUNT];                   // field 0 of rows 1-23 of "regions.txt"
// "CampHigh.txt": [0] rows 1-11, [1] rows 13-23; fields 1-4: name, second text, two numbers.
extern const char* highScoreDefaultText[HIGH_SCORE_TABLES][HIGH_SCORE_ENTRIES][HIGH_SCORE_FIELDS];
extern const char* terrainNames[TERRAIN_NAME_COUNT];          // "terrname.txt"
extern const char* objectNames[OBJECT_NAME_COUNT];            // "objnames.txt", by object class
extern const char* resourceNames[RESOURCE_NAME_COUNT];        // "restypes.txt"
extern const char* mineNames[MINE_NAME_COUNT];                // "minename.txt"
extern const char* playerColorNames[PLAYER_COLOR_NAME_COUNT];  // "plcolors.txt", first letter upper case
extern const char* primarySkillNames[PRIMARY_SKILL_NAME_COUNT];  // "priskill.txt"
// "skilllev.txt" lines 3, 4, 5, 0, 1, 2: index SKILL_LEVEL_NAME_BASE + level for levels 0-3.
extern const char* skillLevelNames[SKILL_LEVEL_NAME_COUNT];
constexpr int SKILL_LEVEL_NAME_BASE = 2;
// The name of a secondary skill level 0 (none) to 3 (expert).
const char* SkillLevelName(int level);
extern const char* neutralBuildingNames[NEUTRAL_BUILDING_NAME_COUNT];                // "bldgneut.txt" field 0
extern const char* neutralBuildingDescriptions[NEUTRAL_BUILDING_DESCRIPTION_COUNT];  // "bldgneut.txt" field 1
extern const char* specialBuildingNames[SPECIAL_BUILDING_COUNT];         // "bldgspec.txt": block x 11 + row
extern const char* specialBuildingDescriptions[SPECIAL_BUILDING_COUNT];
extern const char* dwellingNames[DWELLING_COUNT];  // "dwelling.txt": block x 14 + row
extern const char* dwellingDescriptions[DWELLING_COUNT];
extern const char* townNames[TOWN_NAME_COUNT];  // "townname.txt": town type x 16 + row
extern const char* heroBiographies[HERO_BIOGRAPHY_COUNT];      // "HeroBios.txt"
extern const char* castleInfoText[CASTLE_INFO_TEXT_COUNT];     // "CastInfo.txt"
extern const char* tavernInfoText[TAVERN_INFO_TEXT_COUNT];     // "TvrnInfo.txt"
extern const char* hallInfoText[HALL_INFO_TEXT_COUNT];         // "HallInfo.txt"
extern const char* townCommandText[TOWN_COMMAND_TEXT_COUNT];   // "TCommand.txt"
extern const char* overviewText[OVERVIEW_TEXT_COUNT];          // "Overview.txt"
extern const char* heroScreenText[HERO_SCREEN_TEXT_COUNT];     // "HeroScrn.txt"
extern const char* campaignDialogText[CAMPAIGN_DIALOG_TEXT_COUNT];  // field 1 of "CampDiag.txt"
extern const char* creditsText[CREDITS_TEXT_COUNT];  // "Credits.txt" line 1 (scrolling text), line 2 (closing)

// "Help.txt": 23 sections of (status-bar caption, right-click help) pairs; the first section
// starts at row 3 and two rows are skipped after each.
struct HelpTextPair {
  const char* caption;  // field 0: the status-bar caption
  const char* help;     // field 1: the right-click help text
};
constexpr int HELP_SECTION_COUNT = 23;
constexpr int HELP_FIRST_ROW = 3;
constexpr int HELP_ROWS_SKIPPED = 2;
constexpr int helpSectionSizes[HELP_SECTION_COUNT] = {5,  5,  183, 25, 27, 48, 7, 11, 39, 15, 11, 62,
                                                       17, 3,  8,   20, 3,  6,  5, 5,  5,  5,  4};
// Sections by reader: 0 main menu; 2 scenario selection and information; 3 and 14 multiplayer
// menus; 4 adventure screen, kingdom overview, hero screen and town dialogs; 5 system options;
// 6 adventure options; 7 combat screen bars; 8 combat options; 9 creature stack information;
// 10 spell book; 11 town screen and campaign window; 13 creature recruitment; 15 altar of
// sacrifice; 16 creature transformation; 17-21 the marketplace's five modes; 22 university.
extern const HelpTextPair* helpTexts[HELP_SECTION_COUNT];

// "Arraytxt.txt": 24 sections of texts; the first starts at line 2 and one line is skipped
// after each.
constexpr int ARRAY_TEXT_SECTION_COUNT = 24;
constexpr int ARRAY_TEXT_FIRST_LINE = 2;
constexpr int ARRAY_TEXT_LINES_SKIPPED = 1;
constexpr int arrayTextSectionSizes[ARRAY_TEXT_SECTION_COUNT] = {4, 7, 7, 8, 10, 15, 24, 38, 8, 4, 5, 9,
                                                                 10, 4, 27, 3, 3, 3, 3, 9, 3, 21, 4, 8};
// Sections by reader: 0 primary skill information and rankings; 3, 15 and 23 adventure
// screen; 4, 5 and 8 start of a local turn (4 also the message box); 6 luck; 7 morale;
// 10 scenario information and list; 11 victory descriptions and weekly messages; 12 new week
// and month; 13 thieves' guild rankings; 14 army size words (9 groups of 3); 16 scenario
// information and kingdom overview; 17 and 18 scenario selection; 19 town type names;
// 20 scenario selection window; 22 town status panel and quick view.
extern const char* const* arrayTexts[ARRAY_TEXT_SECTION_COUNT];
// arrayTexts[section][entry], or "" when the table is not loaded or has no such entry.
const char* ArrayText(int section, int entry);

// The loaders, in the order start-up calls them (other subsystems' loaders come between).
bool LoadGeneralTexts();            // "genrltxt.txt"
bool LoadCampaignButtonTexts();     // "campbttn.txt"
bool LoadMineEventTexts();          // "mineevnt.txt"
bool LoadRegionTexts();             // "regions.txt"
bool LoadHighScoreDefaultTexts();   // "CampHigh.txt"
bool LoadTerrainNames();            // "terrname.txt"
bool LoadObjectNames();             // "objnames.txt"
bool LoadResourceNames();           // "restypes.txt"
bool LoadMineNames();               // "minename.txt"
bool LoadPlayerColorNames();        // "plcolors.txt"
bool LoadPrimarySkillNames();       // "priskill.txt"
bool LoadSkillLevelNames();         // "skilllev.txt"
bool LoadHelpTexts();               // "Help.txt"
bool LoadNeutralBuildingTexts();    // "bldgneut.txt"
bool LoadSpecialBuildingTexts();    // "bldgspec.txt"
bool LoadDwellingTexts();           // "dwelling.txt"
bool LoadTownNames();               // "townname.txt"
bool LoadHeroBiographies();         // "HeroBios.txt"
bool LoadCastleInfoTexts();         // "CastInfo.txt"
bool LoadTavernInfoTexts();         // "TvrnInfo.txt"
bool LoadHallInfoTexts();           // "HallInfo.txt"
bool LoadTownCommandTexts();        // "TCommand.txt"
bool LoadOverviewTexts();           // "Overview.txt"
bool LoadHeroScreenTexts();         // "HeroScrn.txt"
bool LoadCampaignDialogTexts();     // "CampDiag.txt"
bool LoadCreditsTexts();            // "Credits.txt"
bool LoadArrayTexts();              // "Arraytxt.txt"

// Forgets every array and held table, the captions included. Only ResourceManager::ReleaseAll
// calls it, just before it deletes the tables the arrays point into.
void ClearStartupTexts();

// For start-up loaders elsewhere: gets a text entry as lines or as a table and checks that it
// has at least `minimum` lines (rows). A short table is released again and reported on
// standard error; the result is then null, as for a missing one.
TextLines* GetStartupLines(const char* name, size_t minimum);
TextTable* GetStartupTable(const char* name, size_t minimum);

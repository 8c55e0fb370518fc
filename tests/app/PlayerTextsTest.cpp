// The texts a player meets: every table line that the built game reads holds
// words of our own, never a stand-in. The generator keeps a line that nobody
// has written yet as a name and a number ("Text 57", "Object 3", "Array
// text 8.6", "Hero screen 12") or as a sentence about its own number
// ("Description of neutral building 4."); the lists below name what the code
// reads, table by table, through the same arrays the code reads them from. A
// new reader of a table adds its lines here.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "DataSet.h"
#include "ResourceTestArchive.h"
#include "SpritesAndFonts.h"
#include "WorldTables.h"
#include "combat/SiegeWalls.h"
#include "adventure/actions/AdventureActionTexts.h"
#include "adventure/screen/AdventureScreenTexts.h"
#include "engine/core/FormatString.h"
#include "engine/gfx/Font.h"
#include "engine/res/CaptionTexts.h"
#include "engine/res/StartupTexts.h"
#include "engine/res/TextTable.h"
#include "frontend/FrontEndTexts.h"
#include "frontend/campaign/CampaignFile.h"
#include "world/Army.h"
#include "world/Hero.h"
#include "world/BuildingDescription.h"
#include "world/Town.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/BuildingNames.h"
#include "world/tables/BuildingTables.h"
#include "world/tables/TownBuildingTable.h"
#include "world/tables/CreatureTraits.h"

namespace {

bool IsPlaceholder(const std::string &text) {
  static const std::regex nameAndNumber(R"(^[A-Z][A-Za-z' ]* \d+(\.\d+)?$)");
  static const std::regex ownNumber(
      R"(\b(number|kind|type|message|control|building|text|line|entry|information|screen) \d+\b)", std::regex::icase);
  return std::regex_search(text, nameAndNumber) || std::regex_search(text, ownNumber);
}

// Collects the lines that fail, so that one run names them all.
class Texts {
 public:
  void Check(const std::string &where, const char *text) {
    std::string t = text ? text : "";
    if (t.empty() || IsPlaceholder(t)) failures_.push_back(where + ": \"" + t + "\"");
  }
  void Range(const std::string &table, int first, int last, const char *(*get)(int)) {
    for (int i = first; i <= last; ++i) Check(table + " " + std::to_string(i), get(i));
  }
  std::string Report() const {
    std::string all;
    for (const std::string &f : failures_) all += f + "\n";
    return all;
  }

 private:
  std::vector<std::string> failures_;
};

// General text lines the code reads by number, alone or as the first of a run.
const std::vector<std::pair<int, int>> GENERAL_TEXTS_READ = {
    {1, 2},     {4, 12},    {14, 14},   {16, 20},   {31, 32},   {36, 36},   {48, 50},   {51, 52},   {55, 56},
    {63, 65},   {67, 67},   {68, 70},   {77, 81},   {83, 88},   {90, 91},   {93, 96},   {101, 105}, {108, 110},
    {127, 127}, {131, 135}, {140, 149}, {150, 150}, {153, 154}, {202, 202}, {205, 205}, {213, 213}, {218, 219},
    {223, 223}, {225, 235}, {242, 243}, {250, 256}, {264, 265}, {276, 294}, {303, 312}, {318, 327}, {329, 329},
    {330, 330}, {347, 347}, {351, 351}, {388, 388}, {391, 392}, {408, 412}, {416, 417}, {426, 426}, {430, 431},
    {438, 438}, {443, 443}, {445, 445}, {456, 456}, {466, 467}, {469, 469}, {493, 503}, {506, 524}, {530, 531},
    {535, 536}, {580, 592}, {595, 595}, {598, 598}, {631, 654}, {656, 658}, {660, 660},
    {663, 665}, {669, 669}, {671, 671}, {674, 674}, {678, 679}, {686, 686}, {688, 696}, {709, 709},
    // battlefield spells, clones and summons
    {189, 189},
    // the creature screens
    {13, 13}, {194, 194}, {199, 201}, {204, 204}, {208, 208}, {257, 258}, {389, 389}, {446, 446}, {611, 611},
    {680, 683},
    // the university, the hill fort and the creature transformation
    {314, 317}, {345, 346}, {433, 433}, {482, 482}, {486, 492}, {603, 610}, {626, 626},
    // the altar of sacrifice
    {123, 123}, {476, 481}, {483, 485},
    // the network transfer and listener
    {40, 40}, {82, 82}, {99, 100}, {352, 352}, {359, 360}, {432, 432}, {471, 471},
    // a spell's damage changed by its target
    {545, 548},
    // the hero screen
    {3, 3}, {22, 23}, {44, 44}, {206, 206}, {313, 313}, {343, 343},
    // the hero trade screen's name lines
    {139, 139},
    // the adventure spells
    {66, 66}, {71, 71}, {124, 126}, {136, 136}, {193, 193}, {334, 339},
    // drops, host changes and the end of a network game
    {332, 332}, {470, 470}, {659, 659}, {661, 661},
    // The system options, the scenario information and the high scores.
    {21, 21},   {76, 76},   {151, 151}, {395, 396}, {434, 437}, {569, 579}, {662, 662}, {667, 667}, {673, 673},
    // The town hall, the building purchase, the fort and the mage guild.
    {53, 53},   {191, 192}, {195, 195}, {214, 215}, {220, 220}, {224, 224}, {593, 594}, {596, 597},
    // the campaign window
    {39, 39}, {72, 72},
    // the battle's popups and its options dialog
    {152, 152}, {381, 388}, {390, 390}, {393, 407}, {578, 578}, {675, 675},
    // the computer players' gifts to their allies
    {361, 361},
    // the marketplace
    {158, 170}, {198, 198}, {268, 274}, {350, 350},
    // the multiplayer menus
    {41, 42}, {179, 179}, {447, 455}, {457, 463},
    // the siege towers' shots
    {376, 376},
    // the spell book: level names, too few spell points, a damage spell's damage
    {173, 177}, {207, 207}, {344, 344},
    // the kingdom overview's labels and buttons, and the quest log's line
    {259, 260}, {262, 263}, {266, 267}, {465, 465},
    // choosing a spell in battle and its target
    {24, 27}, {171, 172}, {178, 178}, {180, 180}, {182, 184}, {186, 186}, {537, 541}, {543, 544}, {549, 551},
    {684, 685},
    // casting spells in battle: the damage, drain, raise, resist and cast lines, the refusal,
    // the creatures' casts, the clone's lack of room and the summons
    {89, 89}, {92, 92}, {112, 113}, {117, 118}, {144, 145}, {187, 190}, {196, 197}, {542, 542}, {552, 568},
    {676, 676},
    // the world view, the puzzle map and the dig
    {57, 57}, {59, 61}, {98, 98}, {248, 248}, {464, 464}, {612, 626}};

// "Arraytxt.txt" entries the code reads, by section: {section, first entry,
// last entry}.
struct ArrayRun {
  int section, first, last;
};
const ArrayRun ARRAY_TEXTS_READ[] = {
    {0, 0, 3},   // primary skill information
    {4, 0, 9},   // month names
    {5, 0, 14},  // week names
    {6, 0, 2},
    {6, 4, 17},
    {6, 19, 23},  // luck: the box, the hero's and the
                  // army's lines
    {7, 0, 2},
    {7, 4, 22},
    {7, 24, 36},  // morale: the same
    {6, 3, 3},
    {6, 18, 18},
    {7, 3, 3},
    {7, 23, 23},  // the morale and luck boxes' headings and their lines without modifiers
    {8, 0, 7},    // the no-town warnings and the week and month announcements
    {10, 0, 4},   // scenario difficulties
    {11, 0, 8},   // map directions
    {14, 0, 26},  // army size words
    {16, 0, 2},
    {17, 0, 2},
    {18, 0, 2},
    {19, 0, 8},
    {20, 0, 2},  // the selection window
};

class PlayerTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<LodWriterEntry> entries = GeneratedTextTableEntries();
    for (const auto &[name, text] : MakeWorldTables())
      entries.push_back({name, std::vector<uint8_t>(text.begin(), text.end()), LodEntryTypeFor(name), true});
    archive_ = std::make_unique<ResourceTestArchive>(std::move(entries));
    using Loader = bool (*)();
    for (Loader load : {LoadGeneralTexts,         LoadTerrainNames,         LoadObjectNames,     LoadResourceNames,
                        LoadPlayerColorNames,     LoadPrimarySkillNames,    LoadSkillLevelNames, LoadHelpTexts,
                        LoadNeutralBuildingTexts, LoadSpecialBuildingTexts, LoadDwellingTexts,   LoadTownNames,
                        LoadHeroScreenTexts,      LoadCreditsTexts,         LoadArrayTexts,      LoadCreatureTraits,
                        LoadArtifactTraits,       LoadVictoryTexts,         LoadLossTexts,       LoadTurnDurationTexts,
                        LoadTownCommandTexts,     LoadHallInfoTexts,        LoadCastleInfoTexts})
      ASSERT_TRUE(load());
  }
  std::unique_ptr<ResourceTestArchive> archive_;
};

TEST_F(PlayerTexts, NoLineTheGameReadsIsAStandIn) {
  Texts t;
  for (auto [first, last] : GENERAL_TEXTS_READ) t.Range("genrltxt.txt", first, last, GeneralText);
  for (const ArrayRun &r : ARRAY_TEXTS_READ)
    for (int i = r.first; i <= r.last; ++i)
      t.Check("Arraytxt.txt section " + std::to_string(r.section) + " entry " + std::to_string(i),
              ArrayText(r.section, i));
  // Help: the main menu, the selection window (its decorations, control 100,
  // say nothing), the adventure screen, the system and adventure options, the combat screen's
  // bars, the creature window, the spell book, the recruitment, the altar of sacrifice and the
  // marketplace's five modes.
  for (int section : {0, 2, 4, 5, 6, 7, 9, 10, 13, 15, 17, 18, 19, 20, 21})
    for (int i = section == 2 ? 1 : 0; i < helpSectionSizes[section]; ++i) {
      std::string where = "Help.txt section " + std::to_string(section) + " pair " + std::to_string(i);
      t.Check(where + " caption", helpTexts[section][i].caption);
      t.Check(where + " help", helpTexts[section][i].help);
    }
  // The multiplayer menus: the menu's buttons, slider and Cancel, and the hot-seat and
  // two-field dialogs' rows.
  for (auto [section, pairs] : {std::pair<int, std::vector<int>>{3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 22, 24}},
                                std::pair<int, std::vector<int>>{14, {1, 2, 3, 4, 5, 6, 7}},
                                // the creature transformation's buttons, and the university's
                                std::pair<int, std::vector<int>>{16, {0, 1, 2}},
                                std::pair<int, std::vector<int>>{22, {0, 1, 2}}})
    for (int i : pairs) {
      std::string where = "Help.txt section " + std::to_string(section) + " pair " + std::to_string(i);
      t.Check(where + " caption", helpTexts[section][i].caption);
      t.Check(where + " help", helpTexts[section][i].help);
    }
  EXPECT_NE(FormatText(GeneralText(460), "10.0.0.7").find("10.0.0.7"), std::string::npos);
  // The combat options: every control's pair (ids 222-224 have no control).
  for (int i = 0; i < helpSectionSizes[8]; ++i) {
    if (i >= 22 && i <= 24) continue;
    std::string where = "Help.txt section 8 pair " + std::to_string(i);
    t.Check(where + " caption", helpTexts[8][i].caption);
    t.Check(where + " help", helpTexts[8][i].help);
  }
  auto names = [&t](const char *table, const char *const *array, int count) {
    for (int i = 0; i < count; ++i) t.Check(std::string(table) + " " + std::to_string(i), array[i]);
  };
  names("terrname.txt", terrainNames, TERRAIN_NAME_COUNT);
  names("objnames.txt", objectNames, OBJECT_NAME_COUNT);
  names("restypes.txt", resourceNames, RESOURCE_NAME_COUNT);
  names("plcolors.txt", playerColorNames, PLAYER_COLOR_NAME_COUNT);
  names("priskill.txt", primarySkillNames, PRIMARY_SKILL_NAME_COUNT);
  names("townname.txt", townNames, TOWN_NAME_COUNT);
  names("Credits.txt", creditsText, CREDITS_TEXT_COUNT);
  // The town screen: its status lines, and every building's name and description.
  names("TCommand.txt", townCommandText, TOWN_COMMAND_TEXT_COUNT);
  // The town hall's and the fort's status lines.
  names("HallInfo.txt", hallInfoText, HALL_INFO_TEXT_COUNT);
  names("CastInfo.txt", castleInfoText, CASTLE_INFO_TEXT_COUNT);
  names("bldgneut.txt name", neutralBuildingNames, NEUTRAL_BUILDING_NAME_COUNT);
  names("bldgneut.txt description", neutralBuildingDescriptions, NEUTRAL_BUILDING_DESCRIPTION_COUNT);
  names("bldgspec.txt name", specialBuildingNames, SPECIAL_BUILDING_COUNT);
  names("bldgspec.txt description", specialBuildingDescriptions, SPECIAL_BUILDING_COUNT);
  names("dwelling.txt name", dwellingNames, DWELLING_COUNT);
  names("dwelling.txt description", dwellingDescriptions, DWELLING_COUNT);
  for (int level = 0; level <= 3; ++level)
    t.Check("skilllev.txt level " + std::to_string(level), SkillLevelName(level));
  for (int line : {11, 14, 15}) t.Check("HeroScrn.txt " + std::to_string(line), heroScreenText[line]);
  for (int type = 0; type < 8; ++type)
    for (int building = 0; building <= 29; ++building)
      t.Check("building " + std::to_string(building) + " of town type " + std::to_string(type),
              GetBuildingName(type, building));
  for (int c = 0; c < NUM_CREATURES; ++c) {
    t.Check("creature " + std::to_string(c), creatureTraits[c].nameSingular.c_str());
    t.Check("creatures " + std::to_string(c), creatureTraits[c].namePlural.c_str());
  }
  for (int a = 0; a < NUM_ARTIFACTS; ++a) t.Check("artifact " + std::to_string(a), artifactTraits[a].name.c_str());
  for (size_t i = 0; i < victoryTexts.size(); ++i) t.Check("vcdesc.txt " + std::to_string(i), victoryTexts[i].c_str());
  for (size_t i = 0; i < lossTexts.size(); ++i) t.Check("lcdesc.txt " + std::to_string(i), lossTexts[i].c_str());
  for (size_t i = 0; i < turnDurationTexts.size(); ++i)
    t.Check("turndur.txt " + std::to_string(i), turnDurationTexts[i].c_str());
  EXPECT_EQ(t.Report(), "");
}

// The campaigns: the bonus texts, the regions' right-click texts, the narrations, and the
// layouts' titles and region texts.
TEST_F(PlayerTexts, TheCampaignTextsAreWritten) {
  ASSERT_TRUE(LoadCampaignButtonTexts());
  ASSERT_TRUE(LoadRegionTexts());
  ASSERT_TRUE(LoadCampaignDialogTexts());
  ASSERT_TRUE(LoadCampaignTexts());
  Texts t;
  for (int i = 0; i < CAMPAIGN_BUTTON_TEXT_COUNT; ++i)
    t.Check("campbttn.txt " + std::to_string(i + 1), campaignButtonText[i]);
  for (int i = 0; i < REGION_TEXT_COUNT; ++i) t.Check("regions.txt " + std::to_string(i + 1), regionText[i]);
  for (int i = 0; i < CAMPAIGN_DIALOG_TEXT_COUNT; ++i) t.Check("CampDiag.txt " + std::to_string(i), campaignDialogText[i]);
  for (size_t l = 0; l < campaignLayouts.size(); ++l) {
    t.Check("camptext.txt title " + std::to_string(l), campaignLayouts[l].title.c_str());
    for (int r = 0; r < campaignLayouts[l].scenarioCount; ++r)
      t.Check("camptext.txt layout " + std::to_string(l) + " region " + std::to_string(r),
              campaignLayouts[l].regions[static_cast<size_t>(r)].text.c_str());
  }
  EXPECT_EQ(t.Report(), "");
}

// The pointer's, the cell information's and the quick views' lines: written, and holding exactly the
// specifiers the code passes (a line with others is shown as it stands, never formatted).
TEST_F(PlayerTexts, ThePointersLinesAreWrittenWithTheSpecifiersTheCodePasses) {
  ASSERT_TRUE(LoadExtraInfoTexts());
  ASSERT_TRUE(LoadCreatureGeneratorTexts());
  Texts t;
  for (int line : {44, 62, 111, 203, 331, 353, 354, 355, 358}) {
    t.Check("genrltxt.txt " + std::to_string(line), GeneralText(line));
    EXPECT_EQ(std::string(GeneralText(line)).find('%'), std::string::npos) << line;
  }
  for (int line : {348, 349, 356, 357}) {
    t.Check("genrltxt.txt " + std::to_string(line), GeneralText(line));
    EXPECT_NE(FormatText(GeneralText(line), "Name"), GeneralText(line)) << line;
  }
  EXPECT_NE(FormatText(GeneralText(16), "Ayla", "Knight"), GeneralText(16));
  // The monster's attitude lines of its quick view: only joining for gold names its price.
  for (int line : {244, 245, 246, 247}) t.Check("genrltxt.txt " + std::to_string(line), GeneralText(line));
  for (int line : {244, 246, 247}) EXPECT_EQ(std::string(GeneralText(line)).find('%'), std::string::npos) << line;
  EXPECT_NE(FormatText(GeneralText(245), 4500).find("4500"), std::string::npos);
  for (int i = 0; i < 3; ++i) t.Check("Arraytxt.txt section 15 entry " + std::to_string(i), ArrayText(15, i));
  for (int k = 0; k < EXTRA_INFO_TEXT_COUNT; ++k) t.Check("xtrainfo.txt " + std::to_string(k), extraInfoTexts[k].c_str());
  for (int k = 0; k < ONE_CREATURE_DWELLING_COUNT; ++k)
    t.Check("crgen1.txt " + std::to_string(k), oneCreatureDwellingNames[k].c_str());
  for (int k = 0; k < FOUR_CREATURE_DWELLING_COUNT; ++k)
    t.Check("crgen4.txt " + std::to_string(k), fourCreatureDwellingNames[k].c_str());
  EXPECT_EQ(t.Report(), "");
}

// The hero screen's lines: its own table, the biographies, its captions and the general
// lines it formats, each with exactly the specifiers the code passes.
TEST_F(PlayerTexts, TheHeroScreensLinesAreWrittenWithTheSpecifiersTheCodePasses) {
  ASSERT_TRUE(LoadHeroBiographies());
  ASSERT_TRUE(LoadCaptionTexts());
  Texts t;
  for (int line = 0; line < HERO_SCREEN_TEXT_COUNT; ++line)
    t.Check("HeroScrn.txt " + std::to_string(line), heroScreenText[line]);
  for (int line = 0; line < HERO_BIOGRAPHY_COUNT; ++line)
    t.Check("HeroBios.txt " + std::to_string(line), heroBiographies[line]);
  for (const CaptionText &caption : captionTexts)
    if (caption.category == 6) t.Check("jktext.txt " + std::to_string(caption.line), caption.text);
  struct Formatted {
    const char *table;
    const char *text;
    std::initializer_list<TextArg> args;
  };
  const Formatted formatted[] = {
      {"HeroScrn.txt 1", heroScreenText[1], {"Attack"}},
      {"HeroScrn.txt 10", heroScreenText[10], {"Pikeman"}},
      {"HeroScrn.txt 12", heroScreenText[12], {"Pikemen"}},
      {"HeroScrn.txt 13", heroScreenText[13], {"Pikeman", "Archer"}},
      {"HeroScrn.txt 15", heroScreenText[15], {"Sword"}},
      {"HeroScrn.txt 16", heroScreenText[16], {"Ala", "Warden"}},
      {"HeroScrn.txt 19", heroScreenText[19], {"Pikemen"}},
      {"HeroScrn.txt 20", heroScreenText[20], {"Pikemen"}},
      {"HeroScrn.txt 21", heroScreenText[21], {"Expert", "Wisdom"}},
      {"genrltxt.txt 3", GeneralText(3), {12, 24320, 21000}},
      {"genrltxt.txt 16", GeneralText(16), {"Ala", "Warden"}},
      {"genrltxt.txt 154", GeneralText(154), {"Sword"}},
      {"genrltxt.txt 206", GeneralText(206), {"Ala", 7, 20}},
      {"genrltxt.txt 343", GeneralText(343), {12, "Warden"}},
      {"genrltxt.txt 139", GeneralText(139), {"Ala", 12, "Warden"}},
  };
  for (const Formatted &f : formatted) {
    const std::string text = FormatTextWith(f.text, f.args);
    EXPECT_EQ(text.find('%'), std::string::npos) << f.table;
    EXPECT_NE(text, f.text) << f.table;
  }
  for (int line : {0, 3, 4, 5, 6, 7, 8, 9, 11, 14, 17, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32})
    EXPECT_EQ(std::string(heroScreenText[line]).find('%'), std::string::npos) << line;
  for (int line : {22, 23, 44, 153, 313}) EXPECT_EQ(std::string(GeneralText(line)).find('%'), std::string::npos) << line;
  EXPECT_EQ(t.Report(), "");
}

// The university's, the hill fort's, the altar's and the transformation's lines hold exactly
// the specifiers their screens pass.
TEST_F(PlayerTexts, TheObjectScreensLinesHoldTheSpecifiersTheCodePasses) {
  struct Formatted {
    const char *table;
    const char *text;
    std::initializer_list<TextArg> args;
  };
  const Formatted formatted[] = {
      {"genrltxt.txt 319", GeneralText(319), {"Pikemen"}},
      {"genrltxt.txt 482", GeneralText(482), {"Pikemen"}},
      {"genrltxt.txt 490", GeneralText(490), {"Pikemen", "Bonewalkers"}},
      {"genrltxt.txt 491", GeneralText(491), {"Pikeman"}},
      {"genrltxt.txt 492", GeneralText(492), {"Pikemen"}},
      {"genrltxt.txt 608", GeneralText(608), {"Basic", "Wisdom", 2000}},
      {"genrltxt.txt 609", GeneralText(609), {"Basic", "Wisdom", 2000}},
      {"genrltxt.txt 610", GeneralText(610), {"Wisdom"}},
      {"Help.txt 564", helpTexts[22][2].help, {"Basic", "Wisdom", 2000}},
      {"genrltxt.txt 123", GeneralText(123), {"1,500"}},
      {"genrltxt.txt 273", GeneralText(273), {"Corwyn"}},
      {"genrltxt.txt 485", GeneralText(485), {"Pikemen"}},
  };
  for (const Formatted &f : formatted) {
    const std::string text = FormatTextWith(f.text, f.args);
    EXPECT_EQ(text.find('%'), std::string::npos) << f.table;
    EXPECT_NE(text, f.text) << f.table;
  }
  for (int line : {243, 314, 315, 316, 317, 345, 346, 433, 476, 477, 478, 479, 480, 481, 483, 484, 486, 487, 488, 489,
                   603, 604, 605, 606, 607, 626})
    EXPECT_EQ(std::string(GeneralText(line)).find('%'), std::string::npos) << line;
}

// The battle screen's status line and log: each line written, and holding exactly the
// specifiers the code passes, so that it is formatted and never shown with its conversions.
TEST_F(PlayerTexts, TheBattleScreensLinesHoldTheSpecifiersTheCodePasses) {
  Texts t;
  struct Formatted {
    int line;
    std::initializer_list<TextArg> args;
  };
  const Formatted formatted[] = {
      {28, {"Curse", "Goblins"}},   {34, {"Goblins"}},          {35, {"Goblins"}},
      {37, {"Goblins", "10-20"}},   {38, {"Goblins", "10-20"}}, {121, {"Goblin", "2"}},
      {122, {"Goblins", "2"}},      {137, {"Goblin"}},          {138, {"Goblins"}},
      {181, {"Goblins", "Curse"}},  {221, {"Goblins"}},         {295, {"Goblins"}},
      {296, {"Goblins"}},           {297, {"Goblins", 4, "10-20"}}, {298, {"Goblin"}},
      {300, {"Goblins"}},           {301, {"Goblins"}},         {302, {"Goblins"}},
      {371, {"Goblin"}},            {372, {"Goblins"}},         {415, {"First Aid Tent", "Goblins", 12}},
      {420, {"Goblins"}},           {697, {"Goblin"}},          {698, {"Goblins"}},
      {700, {"Orb"}},               {702, {"Ghouls"}},          {703, {"Goblin", "Ghouls"}},
      {704, {"Goblins", "Ghouls"}}, {706, {"Monk", "Goblins"}}, {707, {"Monks", "Goblins"}},
      {117, {12, "Ghouls"}},        {118, {1, "Ghoul"}},
      // choosing a spell and its target
      {27, {"Curse"}}, {171, {"Shield Breaker", "Goblins"}}, {172, {"Curse"}}, {178, {"Bless"}},
      {180, {"Revive", "Goblins"}}, {182, {"Fire Wall"}}, {184, {20}}, {537, {"Orb", "Ayla"}},
      {539, {"Ayla", "Sparks", "his"}}, {550, {"Goblins"}}, {684, {"Ayla", "Orb"}},
      // summoning
      {676, {"Ayla", 12, "Sparks"}},
  };
  for (const Formatted &f : formatted) {
    t.Check("genrltxt.txt " + std::to_string(f.line), GeneralText(f.line));
    EXPECT_EQ(FormatTextWith(GeneralText(f.line), f.args).find('%'), std::string::npos) << f.line;
    EXPECT_NE(FormatTextWith(GeneralText(f.line), f.args), GeneralText(f.line)) << f.line;
  }
  for (int line : {157, 299, 413, 418, 419, 699, 705, 24, 25, 26, 183, 186, 538, 540, 541, 543, 544, 549, 551, 685}) {
    t.Check("genrltxt.txt " + std::to_string(line), GeneralText(line));
    EXPECT_EQ(std::string(GeneralText(line)).find('%'), std::string::npos) << line;
  }
  EXPECT_EQ(t.Report(), "");
}

// The visits' lines: the boats', the teleporters' and the shipyard's texts, the notice that a
// player is out, the scholars' spell exchange, the resisted spell's verbs and the raised
// undead, each with exactly the specifiers the code passes; advevent.txt's lines shown as
// they stand.
TEST_F(PlayerTexts, TheVisitsLinesAreWrittenWithTheSpecifiersTheCodePasses) {
  ASSERT_TRUE(LoadAdventureEventTexts());
  Texts t;
  for (int line : {52, 141, 142, 144, 145, 148, 330}) {
    t.Check("genrltxt.txt " + std::to_string(line), GeneralText(line));
    EXPECT_EQ(std::string(GeneralText(line)).find('%'), std::string::npos) << line;
  }
  for (int line : {6, 135, 140, 143, 147, 149}) {
    t.Check("genrltxt.txt " + std::to_string(line), GeneralText(line));
    EXPECT_NE(FormatText(GeneralText(line), "Name"), GeneralText(line)) << line;
  }
  static const std::regex countAndName(R"(^[^%]*%d[^%]*%s[^%]*$)");
  EXPECT_TRUE(std::regex_search(std::string(GeneralText(146)), countAndName)) << GeneralText(146);
  for (int line : {48, 70, 98, 99, 114, 142, 153, 168}) {
    const std::string text = adventureEventTexts[static_cast<size_t>(line)];
    t.Check("advevent.txt " + std::to_string(line), text.c_str());
    EXPECT_EQ(text.find('%'), std::string::npos) << line;
  }
  EXPECT_EQ(t.Report(), "");
}

// The battles' and captures' lines on the map: monsters that join, ask gold or flee, guarded
// mines and dwellings, captives, and the battle results' headings, each with exactly the
// specifiers the code passes.
TEST_F(PlayerTexts, TheBattleAndCaptureLinesHoldTheSpecifiersTheCodePasses) {
  ASSERT_TRUE(LoadAdventureEventTexts());
  Texts t;
  auto event = [](int line) { return adventureEventTexts[static_cast<size_t>(line)].c_str(); };
  for (int line : {2, 69, 84, 85, 87, 89, 102, 103, 104}) {
    t.Check("advevent.txt " + std::to_string(line), event(line));
    EXPECT_EQ(std::string(event(line)).find('%'), std::string::npos) << line;
  }
  for (int line : {408, 409, 410, 411, 412, 425}) {
    t.Check("genrltxt.txt " + std::to_string(line), GeneralText(line));
    EXPECT_EQ(std::string(GeneralText(line)).find('%'), std::string::npos) << line;
  }
  struct Formatted {
    const char *table;
    int line;
    std::initializer_list<TextArg> args;
  };
  const Formatted formatted[] = {
      {"advevent.txt", 35, {"Goblin Huts", "Goblins"}},
      {"advevent.txt", 36, {"Conflux", "Sprites", "Wisps", "Golems", "Imps"}},
      {"advevent.txt", 86, {"Goblins"}},
      {"advevent.txt", 88, {"Goblin", 50}},
      {"advevent.txt", 90, {12, "Goblins", 600}},
      {"advevent.txt", 91, {"Goblins"}},
      {"genrltxt.txt", 422, {"Goblin Huts", "a pack of", "Wolves"}},
      {"genrltxt.txt", 423, {"Goblins"}},
      {"genrltxt.txt", 424, {14, "Goblins"}},
      {"genrltxt.txt", 426, {"Goblins"}},
  };
  for (const Formatted &f : formatted) {
    const char *text = std::string(f.table) == "advevent.txt" ? event(f.line) : GeneralText(f.line);
    t.Check(std::string(f.table) + " " + std::to_string(f.line), text);
    EXPECT_EQ(FormatTextWith(text, f.args).find('%'), std::string::npos) << f.line;
    EXPECT_NE(FormatTextWith(text, f.args), text) << f.line;
  }
  EXPECT_EQ(t.Report(), "");
}

// The army's morale and luck explanations: one line per contribution, in the order the rules
// add them, the stack's own rule last, then the line that accounts for the clamp.
TEST_F(PlayerTexts, ArmyExplanationsNameEveryContribution) {
  auto army = [](std::initializer_list<std::pair<int, int>> stacks) {
    Army a;
    for (auto [type, count] : stacks) a.AddCreatures(type, count, -1);  // each type once
    return a;
  };

  auto morale = [](int entry) { return std::string(ArrayText(7, entry)); };
  // Each line starts with a line break, the first too, so that none sticks to the box's heading.
  auto lines = [](std::initializer_list<std::string> l) {
    std::string text;
    for (const std::string &line : l) text += "\n" + line;
    return text;
  };
  auto name = [](int creature) { return creatureTraits[creature].nameSingular.c_str(); };
  Town keep;
  keep.townType = 0;
  keep.built |= BuildingBit(5);
  keep.builtOrImplied |= BuildingBit(5) | BuildingBit(22);
  Hero blocked;
  blocked.worn[2] = Artifact{84, -1};
  const Army none;
  struct Case {
    const char *what;
    Army army, enemy;
    const Town *town;
    const Hero *hero;
    int creature, shown;
    std::string expected;
  } cases[] = {
      {"four alignments", army({{0, 1}, {14, 1}, {28, 1}, {112, 1}}), none, nullptr, nullptr, -1, -2,
       lines({FormatString(morale(29).c_str(), 4, -2)})},
      {"six alignments and the undead, clamped", army({{0, 1}, {14, 1}, {28, 1}, {42, 1}, {56, 1}, {70, 1}}), none,
       nullptr, nullptr, -1, -3,
       lines({FormatString(morale(29).c_str(), 6, -3), morale(31), FormatString(morale(36).c_str(), 2)})},
      {"a seraph, the enemy's wyrm and the keep's buildings", army({{0, 1}, {12, 1}}), army({{69, 1}}), &keep, nullptr,
       -1, 3,
       lines({morale(30), FormatString(morale(32).c_str(), name(12)), FormatString(morale(33).c_str(), name(69)),
              std::string(GetBuildingName(0, 5)) + " +1", std::string(GetBuildingName(0, 22)) + " +2",
              FormatString(morale(36).c_str(), -1)})},
      {"the artifact that stops good morale", army({{0, 1}}), none, nullptr, &blocked, 0, 0,
       lines({morale(30), FormatString(morale(34).c_str(), artifactTraits[84].name.c_str())})},
      {"a stack that never loses heart", army({{78, 1}, {0, 1}, {14, 1}, {28, 1}, {42, 1}}), none, nullptr, nullptr, 78,
       1,
       lines({FormatString(morale(29).c_str(), 5, -3),
              FormatString(morale(35).c_str(), creatureTraits[78].namePlural.c_str())})},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.army.DescribeMorale(c.creature, c.shown, c.hero, c.town, &c.enemy, false), c.expected);
  }
  EXPECT_EQ(army({{0, 1}}).DescribeMorale(0, 0, nullptr, nullptr, nullptr, true), lines({morale(27)}));
  EXPECT_EQ(army({{32, 1}}).DescribeMorale(32, 0, nullptr, &keep, nullptr, false), lines({morale(28)}));
  EXPECT_FALSE(morale(27).empty());

  // Luck: the enemy's luck-breaker, the grove's fountain, the clamp; a worn charm of the
  // other side silences everything else.
  Town grove;
  grove.townType = 1;
  grove.builtOrImplied |= BuildingBit(21);
  Army enemy = army({{54, 1}});
  EXPECT_EQ(army({{0, 1}}).DescribeLuck(1, nullptr, &grove, nullptr, &enemy, false),
            lines({FormatString(morale(33).c_str(), name(54)), std::string(GetBuildingName(1, 21)) + " +2"}));
  EXPECT_EQ(army({{0, 1}}).DescribeLuck(-1, nullptr, nullptr, nullptr, &enemy, false),
            lines({FormatString(morale(33).c_str(), name(54))}));
  EXPECT_EQ(army({{0, 1}}).DescribeLuck(3, nullptr, nullptr, nullptr, nullptr, false),
            lines({FormatString(morale(36).c_str(), 3)}));
  Hero charmed;
  charmed.worn[5] = Artifact{85, -1};
  EXPECT_EQ(army({{0, 1}}).DescribeLuck(0, nullptr, &grove, &charmed, &enemy, false),
            lines({FormatString(ArrayText(6, 23), artifactTraits[85].name.c_str())}));
  EXPECT_EQ(army({{0, 1}}).DescribeLuck(0, nullptr, nullptr, nullptr, nullptr, true), lines({ArrayText(6, 22)}));
}

// The battle's lines: written, with exactly the conversions the battle passes, in order.
TEST_F(PlayerTexts, TheBattlesLinesAreWrittenWithTheSpecifiersTheCodePasses) {
  const std::pair<int, const char *> lines[] = {
      {29, ""},    {30, ""},    {31, ""},    {33, "sd"},  {34, "s"},    {35, "s"},   {121, "ss"}, {122, "ss"},
      {128, ""},   {129, ""},   {130, "sd"}, {137, "s"},  {138, "s"},   {155, "s"},  {156, "sddd"}, {222, "ss"},
      {303, ""},   {304, ""},   {305, ""},   {306, "sd"}, {307, "s"},   {308, "s"},  {309, "s"},  {310, ""},
      {311, ""},   {312, ""},   {341, "s"},  {342, "s"},  {374, "ss"},  {375, "ss"}, {413, ""},   {414, "s"},
      {415, "ssd"}, {416, "s"}, {417, "s"},
      // casting spells: damage, drain, raise, resist and cast lines, the refusal, the creatures'
      // casts (followed by the target's part when there is one), the clone and the summons
      {89, "d"},   {92, "d"},   {112, "sd"}, {113, "sd"}, {117, "ds"}, {118, "ds"}, {144, ""},  {145, ""},
      {187, "sd"}, {188, "d"},  {189, ""},   {190, "ss"}, {196, "sss"}, {197, "ss"}, {542, "s"}, {552, "sd"},
      {553, "sd"}, {554, "s"},  {555, "s"},  {556, "s"},  {557, "s"},  {558, "s"},  {559, "s"},  {560, "s"},
      {561, "s"},  {562, "s"},  {563, "s"},  {564, "s"},  {565, "s"},  {566, "ss"}, {567, "ss"}, {568, "s"},
      {676, "sds"}};
  Texts t;
  for (auto [line, conversions] : lines) {
    t.Check("genrltxt.txt " + std::to_string(line), GeneralText(line));
    std::string found;
    const std::string text = GeneralText(line);
    for (size_t i = 0; i + 1 < text.size(); ++i)
      if (text[i] == '%') found += text[++i];
    EXPECT_EQ(found, conversions) << line << ": " << text;
  }
  EXPECT_EQ(t.Report(), "");
}

// Every generated table, read by the game today or not, field by field: a line nobody has
// written would reach the player the moment some screen takes it up.
TEST_F(PlayerTexts, NoFieldOfAnyGeneratedTableIsAStandIn) {
  std::vector<LodWriterEntry> entries = GeneratedTextTableEntries();
  for (const auto &[name, text] : MakeWorldTables())
    entries.push_back({name, std::vector<uint8_t>(text.begin(), text.end()), LodEntryTypeFor(name), true});
  ASSERT_GT(entries.size(), 40u);
  std::vector<std::string> failures;
  for (const LodWriterEntry &e : entries) {
    TextTable table(e.name.c_str(), e.bytes);
    for (size_t r = 0; r < table.RowCount(); ++r)
      for (size_t f = 0; f < table.FieldCount(r); ++f)
        if (IsPlaceholder(table.Field(r, f)))
          failures.push_back(e.name + " row " + std::to_string(r) + " field " + std::to_string(f) + ": \"" +
                             table.Field(r, f) + "\"");
  }
  std::string all;
  for (const std::string &f : failures) all += f + "\n";
  EXPECT_EQ(all, "");
}

// The walls' descriptions state what the rules give: the growth each adds to every dwelling,
// worked out from the town's own growth rule, and no gold.
TEST_F(PlayerTexts, TheWallsDescriptionsStateTheGrowthTheRulesGive) {
  Town keep;
  keep.townType = 0;
  keep.townOwner = -1;
  int slot = 0;  // a dwelling whose growth halves exactly
  while (slot < 7 && creatureTraits[GetTownSlotCreature(0, slot)].growth % 2 != 0) ++slot;
  ASSERT_LT(slot, 7);
  keep.built |= BuildingBit(30 + slot);
  keep.builtOrImplied |= BuildingBit(30 + slot);
  const int base = keep.GetWeeklyGrowth(slot);
  ASSERT_GT(base, 0);
  for (int walls : {7, 8, 9}) {
    SCOPED_TRACE(GetBuildingName(0, walls));
    Town t = keep;
    t.built |= BuildingBit(walls);
    t.builtOrImplied |= BuildingBit(walls);
    const int percent = (t.GetWeeklyGrowth(slot) - base) * 100 / base;
    const std::string text = GetBuildingDescription(t, walls, false, false);
    EXPECT_NE(text.find(FormatString("+%d %%", percent)), std::string::npos) << text;
    for (int other : {0, 50, 100}) {
      if (other == percent) continue;
      EXPECT_EQ(text.find(FormatString("+%d %%", other)), std::string::npos) << text;
    }
    EXPECT_EQ(t.GetGoldIncome(false), keep.GetGoldIncome(false));
    EXPECT_NE(text.find("no gold"), std::string::npos) << text;
  }
}

// The silo's description says, town kind by town kind, exactly what that kind's silo yields: each
// kind is named in one clause (clauses end at ';'), and that clause names its yield and no other.
TEST_F(PlayerTexts, TheSilosDescriptionNamesWhatEachTownsSiloGives) {
  Town any;
  any.townType = 0;
  const std::string text = GetBuildingDescription(any, 15, false, false);
  auto word = [](int r) {  // "Gems" is counted as "1 gem"
    std::string w = resourceNames[r];
    for (char &c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (w.size() > 1 && w.back() == 's') w.pop_back();
    return w;
  };
  auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  for (int type = 0; type < TOWN_TYPE_COUNT; ++type) {
    const std::string kind = ArrayText(19, type + 1);
    SCOPED_TRACE(kind);
    size_t at = text.find(kind);
    while (at != std::string::npos && ((at > 0 && isLetter(text[at - 1])) ||
                                       (at + kind.size() < text.size() && isLetter(text[at + kind.size()]))))
      at = text.find(kind, at + 1);
    ASSERT_NE(at, std::string::npos) << text;
    const size_t open = text.find_last_of(":;", at), close = text.find(';', at);
    const std::string part = text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    const auto &yield = GetSiloProductionOfType(type);
    for (int r = 0; r < static_cast<int>(yield.size()); ++r) {
      const bool named = part.find(" " + word(r)) != std::string::npos;
      if (yield[r] > 0) {
        EXPECT_NE(part.find(std::to_string(yield[r]) + " " + word(r)), std::string::npos) << part;
      } else {
        EXPECT_FALSE(named) << part;
      }
    }
  }
}

// Each special building says what it does: no two different buildings (told apart by name)
// share one description.
TEST_F(PlayerTexts, EverySpecialBuildingHasADescriptionOfItsOwn) {
  std::map<std::string, std::string> owner;  // description -> the name it belongs to
  for (int i = 0; i < SPECIAL_BUILDING_COUNT; ++i) {
    const std::string name = specialBuildingNames[i], text = specialBuildingDescriptions[i];
    auto [it, fresh] = owner.emplace(text, name);
    EXPECT_TRUE(fresh || it->second == name)
        << "rows of \"" << it->second << "\" and \"" << name << "\" share \"" << text << "\"";
  }
}

// A building's description fits the purchase window's box (332 x 70 pixels of the message font),
// where a longer one would lose its end; the hall's and the pop-ups' boxes are larger.
TEST_F(PlayerTexts, EveryBuildingsDescriptionFitsThePurchaseWindow) {
  DataSet fonts;
  AddGameFonts(fonts);
  std::string error;
  const auto font = Font::Decode("medfont.fnt", fonts.bitmapArchive.at("medfont.fnt"), &error);
  ASSERT_TRUE(font) << error;
  const int lines = 70 / font->LineHeight();
  std::string overflow;
  auto check = [&](const std::string &table, const char *const *rows, int count) {
    for (int i = 0; i < count; ++i)
      if (rows[i] && font->CountLines(rows[i], 332) > lines)
        overflow += table + " " + std::to_string(i) + ": \"" + rows[i] + "\"\n";
  };
  check("bldgneut.txt", neutralBuildingDescriptions, NEUTRAL_BUILDING_DESCRIPTION_COUNT);
  check("bldgspec.txt", specialBuildingDescriptions, SPECIAL_BUILDING_COUNT);
  check("dwelling.txt", dwellingDescriptions, DWELLING_COUNT);
  EXPECT_EQ(overflow, "") << lines << " lines fit";
}

// The siege wall table's piece names: the towers' information box names the towers by them.
TEST_F(PlayerTexts, EverySiegeWallPieceHasAName) {
  ASSERT_TRUE(LoadSiegeWallTable());
  Texts t;
  for (int type = 0; type < SIEGE_TOWN_TYPES; ++type)
    for (int piece = 0; piece < SIEGE_WALL_PIECES; ++piece)
      t.Check("walls.txt " + std::to_string(type) + "." + std::to_string(piece),
              siegeWallTable[type][piece].spriteName.c_str());
  EXPECT_EQ(t.Report(), "");
}

TEST(PlaceholderForms, TheGeneratorsStandInsAreKnownAndRealTextsAreNot) {
  for (const char *standIn : {"Text 57", "Array text 8.6", "Object 3", "Hero screen 12", "Neutral building 0",
                              "Description of neutral building 4.", "Help for main menu extra control 1.",
                              "Visited object kind 2.", "You pick up an artifact (number 7) lying in the grass."})
    EXPECT_TRUE(IsPlaceholder(standIn)) << standIn;
  for (const char *real : {"%s, your turn has come.", "Week", "Team %d", "1 minute", "Mage Guild, Level 1",
                           "Light handicap", "500-1000 gold", "Gather %d %s."})
    EXPECT_FALSE(IsPlaceholder(real)) << real;
}

}  // namespace

// The creature screens' lines: the creature window, the split dialog and the level-up dialog,
// each written and holding exactly the specifiers the code passes.
TEST_F(PlayerTexts, TheCreatureScreensLinesHoldTheSpecifiersTheCodePasses) {
  Texts t;
  for (int line : {5, 13, 194, 199, 200, 201, 208, 258, 389, 681, 682, 683}) {
    t.Check("genrltxt.txt " + std::to_string(line), GeneralText(line));
    EXPECT_EQ(std::string(GeneralText(line)).find('%'), std::string::npos) << line;
  }
  struct Formatted {
    int line;
    std::initializer_list<TextArg> args;
  };
  const Formatted formatted[] = {
      {204, {"Basic", "Archery"}},       {205, {"Basic", "Archery", "Advanced", "Wisdom"}},
      {257, {"Goblins"}},                {445, {"Ayla"}},
      {446, {"Ayla", 5, "Knight"}},      {611, {"Bless", 3}},
      {680, {"Bless", "until the end"}},
  };
  for (const Formatted &f : formatted) {
    t.Check("genrltxt.txt " + std::to_string(f.line), GeneralText(f.line));
    EXPECT_EQ(FormatTextWith(GeneralText(f.line), f.args).find('%'), std::string::npos) << f.line;
    EXPECT_NE(FormatTextWith(GeneralText(f.line), f.args), GeneralText(f.line)) << f.line;
  }
  for (auto [section, entry] : {std::pair{6, 3}, {7, 3}})
    EXPECT_NE(FormatText(ArrayText(section, entry), "Good"), ArrayText(section, entry)) << section;
  EXPECT_EQ(t.Report(), "");
}

// The pickups', reward records' and learning sites' lines, each with exactly the specifiers
// the code passes, and the text of every artifact found.
TEST_F(PlayerTexts, ThePickupRewardAndSiteLinesHoldTheSpecifiersTheCodePasses) {
  ASSERT_TRUE(LoadAdventureEventTexts());
  ASSERT_TRUE(LoadArtifactEventTexts());
  Texts t;
  auto event = [](int line) { return adventureEventTexts[static_cast<size_t>(line)].c_str(); };
  const int plain[] = {0,   1,   11,  12,  13,  14,  15,  16,  21,  22,  23,  29,  30,  37,  38,  39,  40,  49,
                       50,  51,  52,  53,  54,  55,  56,  57,  58,  59,  60,  62,  63,  64,  65,  66,  67,  68,
                       71,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,  82,  83,  92,  93,  94,  95,  100,
                       101, 110, 111, 115, 116, 118, 126, 127, 128, 129, 130, 131, 132, 133, 134, 136, 137, 138,
                       139, 140, 141, 143, 144, 146, 147, 148, 149, 150, 151, 152, 154, 156, 158, 159, 160, 164,
                       165, 166, 167, 169, 170, 174};
  for (int line : plain) {
    t.Check("advevent.txt " + std::to_string(line), event(line));
    EXPECT_EQ(std::string(event(line)).find('%'), std::string::npos) << line;
  }
  for (int line : {44, 47, 142}) {
    t.Check("genrltxt.txt " + std::to_string(line), GeneralText(line));
    EXPECT_EQ(std::string(GeneralText(line)).find('%'), std::string::npos) << line;
  }
  for (int line : {3, 4, 5, 8, 113, 117, 125, 135, 145, 155, 171, 172, 173, 175, 176, 177, 178, 179, 180, 181, 182,
                   183, 184, 185, 186}) {
    t.Check("advevent.txt " + std::to_string(line), event(line));
    EXPECT_EQ(FormatText(event(line), "Name").find('%'), std::string::npos) << line;
    EXPECT_NE(FormatText(event(line), "Name"), event(line)) << line;
  }
  for (int line : {6, 7}) {
    t.Check("advevent.txt " + std::to_string(line), event(line));
    EXPECT_NE(FormatText(event(line), "Name", "gems"), event(line)) << line;
  }
  t.Check("genrltxt.txt 421", GeneralText(421));
  EXPECT_NE(FormatText(GeneralText(421), "a pack of", "Wolves", "creatures"), GeneralText(421));
  for (int a = 0; a < ARTIFACT_EVENT_TEXT_COUNT; ++a) {
    t.Check("artevent.txt " + std::to_string(a), artifactEventTexts[static_cast<size_t>(a)].c_str());
    EXPECT_EQ(artifactEventTexts[static_cast<size_t>(a)].find('%'), std::string::npos) << a;
  }
  EXPECT_EQ(t.Report(), "");
}

// The tavern's, blacksmith's, shipyard's, town gate's and thieves' guild's lines and captions:
// written, the formatted ones taking what the code passes, and the tavern's hero description
// ending in the plural that one artifact turns into the singular.
TEST_F(PlayerTexts, TheTownShopsLinesAreWrittenWithTheirSpecifiers) {
  ASSERT_TRUE(LoadTavernInfoTexts() && LoadCaptionTexts());
  Texts t;
  for (int line : {52, 127, 185, 330, 599, 600, 601, 687}) {
    t.Check("genrltxt.txt " + std::to_string(line), GeneralText(line));
    EXPECT_EQ(std::string(GeneralText(line)).find('%'), std::string::npos) << line;
  }
  const std::string description = FormatText(GeneralText(216), "Orrin", 4, "Knight", 2);
  EXPECT_NE(description.find("Orrin"), std::string::npos);
  EXPECT_EQ(description.substr(description.size() - 2), "s.");
  for (int line : {217, 274, 275}) EXPECT_NE(FormatText(GeneralText(line), "Ballista"), GeneralText(line)) << line;
  EXPECT_NE(FormatText(townCommandText[31], "Ballista"), townCommandText[31]);
  for (int i = 0; i < TAVERN_INFO_TEXT_COUNT; ++i) t.Check("TvrnInfo.txt " + std::to_string(i), tavernInfoText[i]);
  EXPECT_NE(FormatText(tavernInfoText[1], 8).find('8'), std::string::npos);
  EXPECT_NE(FormatText(tavernInfoText[3], "Orrin", "Knight"), tavernInfoText[3]);
  for (int i = 0; i < 4; ++i) t.Check("Arraytxt.txt section 13 entry " + std::to_string(i), ArrayText(13, i));
  for (const CaptionText& c : captionTexts)
    if (c.category == 12 || c.category == 14 || c.category == 22 || c.category == 24 || c.category == 25)
      t.Check("jktext.txt " + std::to_string(c.line), c.text);
  EXPECT_EQ(t.Report(), "");
}

// The set-up room's and the network waits' lines: written, and holding exactly the specifiers
// the code passes.
TEST_F(PlayerTexts, TheSetUpRoomAndTheNetworkWaitsSayWhatHappens) {
  Texts t;
  for (int line : {73, 328, 472, 473, 525, 532, 533, 534}) {
    t.Check("genrltxt.txt " + std::to_string(line), GeneralText(line));
    EXPECT_EQ(std::string(GeneralText(line)).find('%'), std::string::npos) << line;
  }
  for (int line : {526, 527, 529}) {
    t.Check("genrltxt.txt " + std::to_string(line), GeneralText(line));
    EXPECT_EQ(FormatText(GeneralText(line), "Name").find('%'), std::string::npos) << line;
    EXPECT_NE(FormatText(GeneralText(line), "Name"), GeneralText(line)) << line;
  }
  t.Check("genrltxt.txt 666", GeneralText(666));
  EXPECT_NE(FormatText(GeneralText(666), "0.9", "1.0").find("0.9"), std::string::npos);
  EXPECT_NE(FormatText(GeneralText(666), "0.9", "1.0").find("1.0"), std::string::npos);
  EXPECT_EQ(t.Report(), "");
}

// The computer players' gift lines: written, formatting the giver's colour and, for the one
// resource the giver cannot spare, its name.
TEST_F(PlayerTexts, TheGiftLinesNameTheGiverAndTheResource) {
  Texts t;
  for (int line : {359, 360, 361}) t.Check("genrltxt.txt " + std::to_string(line), GeneralText(line));
  for (int line : {359, 361}) {
    const std::string text = FormatText(GeneralText(line), "Teal");
    EXPECT_NE(text.find("Teal"), std::string::npos) << line;
    EXPECT_EQ(text.find('%'), std::string::npos) << line;
  }
  const std::string one = FormatText(GeneralText(360), "Teal", "gems");
  EXPECT_NE(one.find("Teal"), std::string::npos);
  EXPECT_NE(one.find("gems"), std::string::npos);
  EXPECT_EQ(t.Report(), "");
}

// The guarded sites' and the seers' lines: written, and holding exactly the specifiers the
// code passes; the vault's spell line ends where the spell's quoted name follows.
TEST_F(PlayerTexts, TheGuardedSitesAndSeersLinesHoldTheSpecifiersTheCodePasses) {
  ASSERT_TRUE(LoadAdventureEventTexts());
  ASSERT_TRUE(LoadSeerHutTexts());
  Texts t;
  auto event = [](int line) { return adventureEventTexts[static_cast<size_t>(line)].c_str(); };
  for (int line : {41, 42, 47, 105, 107, 108, 109, 119, 120, 122, 123, 161, 163}) {
    t.Check("advevent.txt " + std::to_string(line), event(line));
    EXPECT_EQ(std::string(event(line)).find('%'), std::string::npos) << line;
  }
  t.Check("genrltxt.txt 425", GeneralText(425));
  struct Formatted {
    std::string where;
    const char *text;
    std::vector<TextArg> args;
  };
  std::vector<Formatted> formatted = {
      {"advevent.txt 32", event(32), {"Hawk Roost"}},
      {"advevent.txt 33", event(33), {"Hawk Roost"}},
      {"advevent.txt 34", event(34), {"Griffins", "3 Pikemen, the Sword and 500 gold"}},
      {"advevent.txt 45", event(45), {"Sword"}},
      {"advevent.txt 162", event(162), {"Sword"}},
      {"seerhut.txt 84", seerHutTexts.cannotPay.c_str(), {"Maren", "Sword"}},
  };
  for (int v = 0; v < SEER_TEXT_VARIANTS; ++v) {
    const std::string n = std::to_string(v);
    formatted.push_back({"seerhut.txt done " + n, seerHutTexts.done[v].c_str(), {"Maren"}});
    formatted.push_back({"seerhut.txt without " + n, seerHutTexts.returnedWithout[v].c_str(), {"Sword"}});
    formatted.push_back({"seerhut.txt offer now " + n, seerHutTexts.afterAccepting[v].c_str(), {"Sword"}});
    formatted.push_back({"seerhut.txt quest " + n, seerHutTexts.question[v].c_str(), {"Sword"}});
    for (const std::string *plain : {&seerHutTexts.rewardOffer[v], &seerHutTexts.stillLacking[v], &seerHutTexts.declined[v]}) {
      t.Check("seerhut.txt variant " + n, plain->c_str());
      EXPECT_EQ(plain->find('%'), std::string::npos) << *plain;
    }
  }
  for (const Formatted &f : formatted) {
    t.Check(f.where, f.text);
    EXPECT_EQ(FormatTextWith(f.text, f.args).find('%'), std::string::npos) << f.where;
    EXPECT_NE(FormatTextWith(f.text, f.args), f.text) << f.where;
  }
  for (int n = 0; n < SEER_NAME_COUNT; ++n) t.Check("seer name " + std::to_string(n), seerHutTexts.names[n].c_str());
  EXPECT_NE(FormatString("%s'%s'.", event(106), "Bless").find(" 'Bless'."), std::string::npos) << event(106);
  EXPECT_EQ(t.Report(), "");
}

// The kingdom overview's and the quest log's lines: "Overview.txt" whole, the mine names, and
// the quest line with the artifact's and the seer's names.
TEST_F(PlayerTexts, TheOverviewAndQuestLogLinesAreWritten) {
  ASSERT_TRUE(LoadOverviewTexts());
  ASSERT_TRUE(LoadMineNames());
  Texts t;
  for (int line = 0; line < OVERVIEW_TEXT_COUNT; ++line) {
    t.Check("Overview.txt " + std::to_string(line), overviewText[line]);
    EXPECT_EQ(std::string(overviewText[line]).find('%'), std::string::npos) << line;
  }
  for (int i = 0; i < MINE_NAME_COUNT; ++i) t.Check("minename.txt " + std::to_string(i), mineNames[i]);
  const std::string quest = FormatText(GeneralText(465), "Sword of Dawn", "Orlo");
  EXPECT_NE(quest.find("Sword of Dawn"), std::string::npos);
  EXPECT_NE(quest.find("Orlo"), std::string::npos);
  EXPECT_EQ(t.Report(), "");
}

// The lines of map knowledge, keys and signs: the barriers', tents', map sellers', shrine's,
// viewpoint hut's, obelisk's and workshop's lines as they stand, the camp's with the names the
// code passes, and every sign text read by column.
TEST_F(PlayerTexts, TheMapKnowledgeKeyAndSignLinesAreWritten) {
  ASSERT_TRUE(LoadAdventureEventTexts());
  ASSERT_TRUE(LoadRandomSignTexts());
  Texts t;
  auto event = [](int line) { return adventureEventTexts[static_cast<size_t>(line)].c_str(); };
  for (int line : {17, 18, 19, 20, 24, 25, 26, 27, 28, 31, 61, 96, 97, 157}) {
    t.Check("advevent.txt " + std::to_string(line), event(line));
    EXPECT_EQ(std::string(event(line)).find('%'), std::string::npos) << line;
  }
  const std::string empty = FormatText(event(44), "Creature Camp");
  const std::string offer = FormatText(event(112), "Creature Camp", "Goblins");
  t.Check("advevent.txt 44", event(44));
  t.Check("advevent.txt 112", event(112));
  EXPECT_NE(empty.find("Creature Camp"), std::string::npos);
  EXPECT_NE(offer.find("Goblins"), std::string::npos);
  EXPECT_EQ((empty + offer).find('%'), std::string::npos);
  for (int i = 0; i < RANDOM_SIGN_TEXT_COUNT; ++i)
    t.Check("randsign.txt " + std::to_string(i), randomSignTexts[static_cast<size_t>(i)].c_str());
  EXPECT_EQ(t.Report(), "");
}

// Within one kind of town no two buildings share a name, so the build window and the town's
// status line never show two different buildings (a dwelling and the building that raises its
// growth, say) under the same name.
TEST_F(PlayerTexts, NoTwoBuildingsOfATownShareAName) {
  for (int type = 0; type < TOWN_TYPE_COUNT; ++type) {
    std::map<std::string, int> seen;
    for (int b = 0; b <= 43; ++b) {
      if (b == 28 || b == 29) continue;  // the halls these accompany: they repeat the halls' names
      std::string name = GetBuildingName(type, b);
      if (name.empty()) continue;
      auto [it, fresh] = seen.emplace(name, b);
      EXPECT_TRUE(fresh) << "town type " << type << ": buildings " << it->second << " and " << b << " are both \""
                         << name << "\"";
    }
  }
}

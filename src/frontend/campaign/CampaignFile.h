// The campaign file (".y7c", an entry of "y7bitmap.lod") and the constant tables of the
// campaigns. A campaign chains up to 32 scenarios whose maps travel inside the file;
// `currentCampaign` holds the file read last, and the tables tie a campaign to its region
// picture, its regions, clips, narrations, bonus texts and music.
//
// The file is read from the archive into memory and parsed there through the bounded reader:
// a damaged file (a layout outside the table, a length beyond the bytes left, a map that runs
// past the end) is refused with a reason and changes nothing. Only the embedded maps are
// written, through a temporary file and a rename, into the maps folder as "camp%02d.tmp" or
// "campaign.tmp". Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "world/GameSetup.h"
#include "world/ScenarioHeader.h"

class Game;

constexpr int MAX_CAMPAIGN_SCENARIOS = 32;
constexpr int CAMPAIGN_LAYOUT_COUNT = 8;
constexpr int CAMPAIGN_COUNT = 7;
constexpr int CAMPAIGN_NARRATION_COUNT = 24;
constexpr int MAX_LAYOUT_REGIONS = 31;

// A region of a layout's background: where its pictures go and their stem.
struct CampaignRegion {
  const char* stem = "";  // pictures: stem + "_en.pcx" available, "_se.pcx" selected, "_co.pcx" completed
  int16_t x = 0;
  int16_t y = 0;
  std::string text;       // from "camptext.txt"
};

struct CampaignLayout {
  std::string title;             // from "camptext.txt"
  const char* background = "";   // 800 x 600
  int scenarioCount = 0;
  std::array<CampaignRegion, MAX_LAYOUT_REGIONS> regions{};
};
// By the file's layout byte.
extern std::array<CampaignLayout, CAMPAIGN_LAYOUT_COUNT> campaignLayouts;

// The region picture of a layout's region: kind 0 available, 1 selected, 2 completed.
std::string CampaignRegionPicture(const CampaignRegion& region, int kind);

// One row per campaign number.
struct CampaignCatalogueEntry {
  const char* file;       // the archive entry
  const char* prefix;     // of the bonus pictures "cbon%s%c%1d.pcx"
  int firstNarration;     // + scenario: narration sample, music, "CampDiag.txt" and "regions.txt" row
  int firstClip;          // + scenario: the video table's clip
  int firstBonusText;     // + 3 scenario + bonus + 1: the line of "campbttn.txt"
  const char* theme;      // the campaign's music theme
};
extern const std::array<CampaignCatalogueEntry, CAMPAIGN_COUNT> campaignCatalogue;

// Where a scenario's clip plays behind its narration, on the 800 x 600 screen: the whole screen,
// but for the evil campaign's fourth scenario, whose clip starts 100 rows down and ends above
// the narration's band. The clips are made at these sizes.
struct ScenarioClipArea {
  int x, y, width, height;
};
ScenarioClipArea ScenarioClipAreaOf(int campaignNumber, int scenario);
extern const std::array<const char*, CAMPAIGN_NARRATION_COUNT> campaignNarrationSamples;
extern const std::array<const char*, CAMPAIGN_NARRATION_COUNT> campaignMusicTracks;

struct CampaignScenario {
  std::string mapName;                 // empty: an empty slot
  uint32_t mapSize = 0;                // bytes of the embedded map; 0 none
  std::vector<uint8_t> prerequisites;  // (n + 7) / 8 bytes: bit k of byte j, scenario 8 j + k first
  // True when scenario `other` must be completed before this one.
  bool Requires(int other) const;
};

struct Campaign {
  Campaign();

  uint32_t version = 0;
  int8_t layout = -1;           // -1 until a file is read
  std::string name;
  std::string description;
  int32_t scenarioCount = 0;    // from the layout, not the file
  std::array<CampaignScenario, MAX_CAMPAIGN_SCENARIOS> scenarios{};
  std::array<ScenarioHeader, MAX_CAMPAIGN_SCENARIOS> headers{};  // filled from the extracted maps
  std::array<GameSetup, MAX_CAMPAIGN_SCENARIOS> setups{};        // fresh new-game set-ups

  // The mask bytes of each scenario record: (n + 7) / 8.
  int MaskByteCount() const { return (scenarioCount + 7) / 8; }
};

extern Campaign currentCampaign;

// Reads a campaign file held in memory into `out` (its headers and set-ups stay as they are)
// and, with `maps`, hands over each scenario's embedded map (empty for none). False, with the
// reason and `out` unchanged, for a file that is damaged or short.
bool ReadCampaignFile(const uint8_t* data, size_t size, Campaign& out,
                      std::array<std::vector<uint8_t>, MAX_CAMPAIGN_SCENARIOS>* maps, std::string& error);

// Reads the campaign file named in the campaign state of the game from the bitmap archive
// into `currentCampaign` and, with `extract`, writes its maps into the maps folder: every map
// to "camp%02d.tmp", or with `chosenOnly` only the current scenario's, to "campaign.tmp". A
// name that is not a plain file name, a missing entry or a damaged file is refused (false,
// with the reason) and changes nothing; a map that cannot be written is skipped.
bool LoadCampaignFile(const Game& game, bool chosenOnly, bool extract, int* maskByteCount, std::string& error);

// The layout titles and region texts of "camptext.txt" (the lines held in campaignTexts):
// line 0 ignored, lines 1-8 the titles of layouts 0-7, then per layout, after its empty lines
// and one header line, one line per region. False (nothing changed) when the text is missing.
bool ApplyCampaignTexts(const std::vector<std::string>& lines);

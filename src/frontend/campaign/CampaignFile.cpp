/*
 * Turns a campaign entry of the bitmap archive into currentCampaign and writes its embedded maps
 * out as files. LoadCampaignFile fetches the bytes, ReadCampaignFile parses them into a copy, and
 * only a complete parse replaces the shared state. The number of scenarios comes from
 * campaignLayouts, which is built from the constant tables at start-up, so parsing depends on
 * those tables. ApplyCampaignTexts later adds titles and region texts to the same layouts and
 * leaves their scenario counts alone.
 */
#include "frontend/campaign/CampaignFile.h"

#include <cstdio>

#include "engine/core/BinaryReader.h"
#include "engine/res/ResourceManager.h"
#include "platform/Paths.h"
#include "world/CampaignState.h"
#include "world/Game.h"

Campaign currentCampaign;

namespace {

constexpr int TURN_DURATION_NO_LIMIT = 10;
// Checked before the buffer is allocated, so a wrong entry size cannot ask for more than
// 67,108,864 bytes.
constexpr uint32_t MAX_CAMPAIGN_FILE_SIZE = 64u << 20;  // far above any campaign

struct RegionPlace {
  const char* stem;
  int16_t x, y;
};

struct LayoutTable {
  const char* background;
  std::vector<RegionPlace> regions;
};

// A row's position is the layout byte of the file, and its number of regions becomes the scenario
// count, so adding or removing a region changes how files are parsed. The order inside a row
// counts too: E2D stands before E2C and therefore takes the third region text. A row may hold at
// most MAX_LAYOUT_REGIONS entries, which the first one fills with 31; BuildLayouts copies without
// a bounds check.
const std::array<LayoutTable, CAMPAIGN_LAYOUT_COUNT>& LayoutTables() {
  static const std::array<LayoutTable, CAMPAIGN_LAYOUT_COUNT> tables = {{
      {"FM_bg.pcx", {{"FMAA", 195, 28},  {"FMAB", 162, 46},  {"FMAC", 207, 155}, {"FMAD", 314, 259}, {"FMAE", 177, 192},
                     {"FMAF", 205, 213}, {"FMAG", 191, 232}, {"FMAH", 226, 245}, {"FMAI", 238, 278}, {"FMAJ", 256, 250},
                     {"FMAK", 264, 275}, {"FMAL", 266, 283}, {"FMAM", 299, 294}, {"FMAN", 285, 294}, {"FMAO", 198, 279},
                     {"FMAP", 240, 295}, {"FMAQ", 284, 302}, {"FMAR", 294, 376}, {"FMAS", 211, 371}, {"FMAT", 239, 366},
                     {"FMAU", 204, 313}, {"FMAV", 117, 184}, {"FMAW", 129, 322}, {"FMAX", 52, 263},  {"FMAY", 92, 295},
                     {"FMAZ", 42, 213},  {"FMBA", 104, 311}, {"FMBB", 117, 362}, {"FMBC", 257, 457}, {"FMBD", 349, 307},
                     {"FMBE", 441, 275}}},
      {"G1_bg.pcx", {{"G1A", 59, 310}, {"G1B", 139, 306}, {"G1C", 46, 159}}},
      {"G2_bg.pcx", {{"G2A", 57, 90}, {"G2B", 317, 49}, {"G2C", 55, 378}, {"G2D", 152, 126}}},
      {"G3_bg.pcx", {{"G3A", 290, 376}, {"G3B", 61, 147}, {"G3C", 132, 202}}},
      {"E1_bg.pcx", {{"E1A", 271, 332}, {"E1B", 139, 113}, {"E1C", 27, 70}, {"E1P1", 257, 127}, {"E1P2", 58, 314},
                     {"E1P3", 138, 310}, {"E1P4", 45, 163}}},
      {"E2_bg.pcx", {{"E2A", 132, 202}, {"E2B", 61, 145}, {"E2D", 219, 307}, {"E2C", 93, 261}}},
      {"N1_bg.pcx", {{"N1A", 43, 94}, {"N1B", 310, 290}, {"N1CD", 189, 202}}},
      {"S1_bg.pcx", {{"S1A", 264, 199}, {"S1C", 83, 152}, {"S1B", 183, 210}}},
  }};
  return tables;
}

std::array<CampaignLayout, CAMPAIGN_LAYOUT_COUNT> BuildLayouts() {
  std::array<CampaignLayout, CAMPAIGN_LAYOUT_COUNT> layouts{};
  for (size_t l = 0; l < layouts.size(); ++l) {
    const LayoutTable& table = LayoutTables()[l];
    layouts[l].background = table.background;
    layouts[l].scenarioCount = static_cast<int>(table.regions.size());
    for (size_t r = 0; r < table.regions.size(); ++r) {
      layouts[l].regions[r].stem = table.regions[r].stem;
      layouts[l].regions[r].x = table.regions[r].x;
      layouts[l].regions[r].y = table.regions[r].y;
    }
  }
  return layouts;
}

// A length-prefixed text, checked against the bytes left.
std::string LengthText(BinaryReader& r, const char* what) {
  // The length is compared with the bytes left before the view is taken, so the error can name the
  // text and its size. A failure returns an empty string and stays in the reader, where the
  // callers look for it after a group of reads.
  const uint32_t length = r.U32();
  if (r.Ok() && length > r.Remaining()) {
    r.Fail(std::string(what) + " of " + std::to_string(length) + " bytes runs past the end");
    return {};
  }
  std::span<const uint8_t> bytes = r.View(length);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

std::array<CampaignLayout, CAMPAIGN_LAYOUT_COUNT> campaignLayouts = BuildLayouts();

const std::array<CampaignCatalogueEntry, CAMPAIGN_COUNT> campaignCatalogue = {{
    {"Good1.y7c", "g1", 0, 24, 0, "GoodTheme"},
    {"Good2.y7c", "g2", 3, 34, 9, "GoodTheme"},
    {"Neutral1.y7c", "n1", 7, 27, 50, "NeutralTheme"},
    {"Good3.y7c", "g3", 10, 38, 21, "GoodTheme"},
    {"Evil1.y7c", "e1", 13, 31, 30, "EvilTheme"},
    {"Evil2.y7c", "e2", 16, 41, 38, "EvilTheme"},
    {"Secret1.y7c", "s1", 20, 45, 58, "SecretTheme"},
}};

const std::array<const char*, CAMPAIGN_NARRATION_COUNT> campaignNarrationSamples = {
    "g1a", "g1b", "g1c", "g2a", "g2b", "g2c", "g2d", "n1a", "n1b", "n1c_d", "g3a", "g3b",
    "g3c", "e1a", "e1b", "e1c", "e2a", "e2b", "e2c", "e2d", "s1a", "s1b", "s1c", "e2Ae"};

// Uses the same index as campaignNarrationSamples, so the two lists must keep the same order; a
// track may appear more than once.
const std::array<const char*, CAMPAIGN_NARRATION_COUNT> campaignMusicTracks = {
    "CampainMusic05", "CampainMusic04", "CampainMusic01", "CampainMusic09", "CampainMusic03", "CampainMusic06",
    "CampainMusic07", "CampainMusic02", "CampainMusic03", "CampainMusic08", "CampainMusic02", "CampainMusic05",
    "CampainMusic08", "CampainMusic07", "CampainMusic08", "CampainMusic03", "CampainMusic02", "CampainMusic09",
    "CampainMusic05", "CampainMusic01", "CampainMusic04", "CampainMusic06", "CampainMusic01", "CampainMusic04"};

ScenarioClipArea ScenarioClipAreaOf(int campaignNumber, int scenario) {
  if (campaignNumber == 5 && scenario == 3) return {0, 100, 800, 400};
  return {0, 0, 800, 600};
}

// A kind outside 0 to 2 falls back to the available picture; stem "G1A" with kind 2 gives
// "G1A_co.pcx".
std::string CampaignRegionPicture(const CampaignRegion& region, int kind) {
  static const char* const SUFFIXES[3] = {"_en.pcx", "_se.pcx", "_co.pcx"};
  return std::string(region.stem) + SUFFIXES[kind >= 0 && kind < 3 ? kind : 0];
}

// Scenario 10 is looked up in byte 10 / 8 = 1, bit 10 % 8 = 2. A negative number or one beyond the
// mask counts as not required, and the size test must stay first because it guards the index.
bool CampaignScenario::Requires(int other) const {
  if (other < 0) return false;
  const size_t byte = static_cast<size_t>(other / 8);
  return byte < prerequisites.size() && (prerequisites[byte] >> (other % 8)) & 1;
}

Campaign::Campaign() {
  for (GameSetup& setup : setups) {
    for (size_t i = 0; i < setup.playerOrder.size(); ++i) setup.playerOrder[i] = static_cast<uint8_t>(i);
    setup.startingBonus.fill(3);
    setup.frontEndSetting = TURN_DURATION_NO_LIMIT;
  }
}

bool ReadCampaignFile(const uint8_t* data, size_t size, Campaign& out,
                      std::array<std::vector<uint8_t>, MAX_CAMPAIGN_SCENARIOS>* maps, std::string& error) {
  BinaryReader r(data, size);
  r.SetRecord("campaign header");
  // Starting from a copy of out carries its headers and set-ups over, and lets every failure
  // return leave out unchanged.
  Campaign read = out;
  read.version = r.U32();
  const int layout = r.I8();
  if (r.Ok() && (layout < 0 || layout >= CAMPAIGN_LAYOUT_COUNT)) r.Fail("layout " + std::to_string(layout) + " is unknown");
  read.name = LengthText(r, "the name");
  read.description = LengthText(r, "the description");
  // This return must come before layout is used as an index into campaignLayouts below, since a
  // failed read may have left it out of range.
  if (!r.Ok()) {
    error = r.Error();
    return false;
  }
  read.layout = static_cast<int8_t>(layout);
  read.scenarioCount = campaignLayouts[static_cast<size_t>(layout)].scenarioCount;
  // Needs the scenario count set just above: 31 scenarios give (31 + 7) / 8 = 4 bytes per record,
  // 3 give 1.
  const size_t maskBytes = static_cast<size_t>(read.MaskByteCount());
  for (int i = 0; i < read.scenarioCount && r.Ok(); ++i) {
    r.SetRecord("scenario " + std::to_string(i));
    CampaignScenario& scenario = read.scenarios[static_cast<size_t>(i)];
    scenario.mapName = LengthText(r, "the map name");
    scenario.mapSize = r.U32();
    std::span<const uint8_t> mask = r.View(maskBytes);
    scenario.prerequisites.assign(mask.begin(), mask.end());
  }
  // Clears slots that a campaign with more scenarios, read earlier into the same object, would
  // otherwise leave behind.
  for (int i = read.scenarioCount; i < MAX_CAMPAIGN_SCENARIOS; ++i) read.scenarios[static_cast<size_t>(i)] = {};
  std::array<std::vector<uint8_t>, MAX_CAMPAIGN_SCENARIOS> embedded{};
  // The maps follow after all the scenario records, in scenario order and without lengths of their
  // own, so each is cut out by the mapSize of its record. The view is taken even when maps is
  // null, because it moves the reader on to the next map.
  for (int i = 0; i < read.scenarioCount && r.Ok(); ++i) {
    const uint32_t mapSize = read.scenarios[static_cast<size_t>(i)].mapSize;
    if (mapSize == 0) continue;
    r.SetRecord("the map of scenario " + std::to_string(i));
    if (mapSize > r.Remaining()) {
      r.Fail(std::to_string(mapSize) + " bytes run past the end");
      break;
    }
    std::span<const uint8_t> map = r.View(mapSize);
    if (maps) embedded[static_cast<size_t>(i)].assign(map.begin(), map.end());
  }
  if (!r.Ok()) {
    error = r.Error();
    return false;
  }
  out = std::move(read);
  if (maps) *maps = std::move(embedded);
  return true;
}

bool LoadCampaignFile(const Game& game, bool chosenOnly, bool extract, int* maskByteCount, std::string& error) {
  const std::string fileName = campaign::FileName(game);
  if (!platform::IsSafeFileName(fileName)) {
    error = "the campaign file name \"" + fileName + "\" is not a plain file name";
    return false;
  }
  const int64_t size = ResourceManager::GetBitmapEntrySize(fileName.c_str());
  if (size < 0 || static_cast<uint64_t>(size) > MAX_CAMPAIGN_FILE_SIZE || !ResourceManager::SeekBitmapEntry(fileName.c_str())) {
    error = "the campaign file " + fileName + " is missing";
    return false;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (ResourceManager::ReadBitmapEntry(bytes.data(), static_cast<uint32_t>(bytes.size())) != 0) {
    error = "the campaign file " + fileName + " cannot be read";
    return false;
  }
  std::array<std::vector<uint8_t>, MAX_CAMPAIGN_SCENARIOS> maps{};
  // Passing a copy of currentCampaign keeps its headers and set-ups through the load.
  Campaign read = currentCampaign;
  if (!ReadCampaignFile(bytes.data(), bytes.size(), read, &maps, error)) {
    error = fileName + ": " + error;
    return false;
  }
  currentCampaign = std::move(read);
  if (maskByteCount) *maskByteCount = currentCampaign.MaskByteCount();
  if (!extract) return true;
  const int current = campaign::CurrentScenario(game);
  for (int i = 0; i < currentCampaign.scenarioCount; ++i) {
    const std::vector<uint8_t>& map = maps[static_cast<size_t>(i)];
    if (map.empty() || (chosenOnly && i != current)) continue;
    char name[24];
    std::snprintf(name, sizeof name, "camp%02d.tmp", i);
    const std::string path = platform::ResolveGamePath(std::string("MAPS/") + (chosenOnly ? "campaign.tmp" : name));
    // A map that cannot be written is skipped; the window finds it missing.
    platform::WriteFileAtomically(path, map.data(), map.size());
  }
  return true;
}

bool ApplyCampaignTexts(const std::vector<std::string>& lines) {
  if (lines.size() <= CAMPAIGN_LAYOUT_COUNT) return false;
  std::array<CampaignLayout, CAMPAIGN_LAYOUT_COUNT> layouts = campaignLayouts;
  for (int l = 0; l < CAMPAIGN_LAYOUT_COUNT; ++l) layouts[static_cast<size_t>(l)].title = lines[static_cast<size_t>(1 + l)];
  size_t at = 1 + CAMPAIGN_LAYOUT_COUNT;
  for (CampaignLayout& layout : layouts) {
    while (at < lines.size() && lines[at].empty()) ++at;
    ++at;  // the layout's header line
    // Empty lines are skipped only before a header; here an empty line is a region's text and
    // still counts. When the lines run out, the remaining regions get empty texts and the call
    // still succeeds.
    for (int r = 0; r < layout.scenarioCount; ++r, ++at)
      layout.regions[static_cast<size_t>(r)].text = at < lines.size() ? lines[at] : std::string();
  }
  campaignLayouts = std::move(layouts);
  return true;
}

// The campaign chosen on the command line: its progress from the newest campaign save, then
// the campaign window in selection mode.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/core/BinaryReader.h"
#include "engine/core/GzipBuffer.h"
#include "frontend/FrontEndHooks.h"
#include "frontend/campaign/CampaignFile.h"
#include "frontend/campaign/TCampaignWindow.h"
#include "platform/Paths.h"
#include "world/CampaignState.h"
#include "world/Game.h"
#include "world/SavedGame.h"
#include "world/ScenarioSetup.h"

namespace {

// The name is a copy, so it can be upper-cased in place. The unsigned char parameter matters, as
// toupper is undefined for negative values. "a.cgm" passes, a bare ".CGM" does not.
bool IsCampaignSaveName(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::toupper(ch); });
  return name.size() > 4 && name.compare(name.size() - 4, 4, ".CGM") == 0;
}

}  // namespace

// Writes name and state only for a match, so they stay untouched when it returns false. A GAMES
// folder that cannot be opened gives no entries and also ends in false.
bool FindNewestCampaignSave(int campaignNumber, std::string& name, std::vector<uint8_t>& state) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::file_time_type newest{};
  bool found = false;
  for (const fs::directory_entry& entry : fs::directory_iterator(platform::ResolveGamePath("GAMES"), ec)) {
    const std::string file = entry.path().filename().string();
    if (!entry.is_regular_file(ec) || !IsCampaignSaveName(file) || !platform::IsSafeFileName(file)) continue;
    const fs::file_time_type when = entry.last_write_time(ec);
    // Comparing times before the header is read spares unpacking older files. Of two equally new
    // saves the one met first stays.
    if (ec || (found && when <= newest)) continue;
    SavedGameHeader header;
    std::string error;
    if (!ReadGzipFileHeader(entry.path().string(), MAX_SAVED_GAME_FILE, MAX_SAVED_HEADER_BYTES,
                            [&header](BinaryReader& r) { return ReadSavedGameHeader(r, header); }, error))
      continue;
    if (!header.campaign || campaign::CurrentCampaignOf(header.campaignState) != campaignNumber) continue;
    newest = when;
    name = file;
    state = std::move(header.campaignState);
    found = true;
  }
  return found;
}

// Without a matching save the campaign state is reset. Otherwise the saved state is taken over,
// and SetCurrent keeps the scenario it names.
int32_t RunCampaignSelection(int campaignNumber) {
  if (!game || campaignNumber < 0 || campaignNumber >= CAMPAIGN_COUNT) return SELECTION_CANCELLED;
  std::string name;
  std::vector<uint8_t> state;
  if (FindNewestCampaignSave(campaignNumber, name, state)) {
    game->campaignState = std::move(state);
  } else {
    campaign::Reset(*game);
  }
  campaign::SetCurrent(*game, campaignNumber, campaign::CurrentScenario(*game));
  // Set before the window runs and taken back unless the player began a scenario.
  campaignGameFlag = true;
  humanPlayerCount = 1;
  if (RunCampaignWindow(false) == CAMPAIGN_BEGIN) return SELECTION_OK;
  campaignGameFlag = false;
  return SELECTION_CANCELLED;
}

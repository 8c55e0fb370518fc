// The front end's flags that the game rules read while a scenario runs.
#pragma once

// True while the running game is a campaign scenario; the front end sets it, the main control
// routine clears it for the demo map and the load menu, the saved-game reader sets it.
extern bool campaignGameFlag;

// Offsets in the campaign progress block (Game::campaignState) that the hero rules read.
constexpr int CAMPAIGN_SCENARIO_OFFSET = 0;         // byte: current scenario index
constexpr int CAMPAIGN_INDEX_OFFSET = 1;            // byte: current campaign index
constexpr int CAMPAIGN_SETTINGS_OFFSET = 1402;      // 256 scenario settings records
constexpr int CAMPAIGN_SETTINGS_SIZE = 27;          // int32 at 0: the experience cap

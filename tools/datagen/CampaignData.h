// CampaignData: the seven campaigns. Each campaign file (".y7c" in the bitmap archive) names
// its layout, holds its name and description and, per scenario, the map's name, its embedded
// map and the scenarios that must be won first. Each scenario map is a land to play, laid by the
// land kit (GameMapsLand.h) from a few words of description: its ground, its river and how it is
// crossed, the rival's seat in the corner farthest from the player, neutral towns, how strongly
// it is guarded. The human player's heroes and towns stand where the campaign's starting bonuses
// look for them, holding the creatures those bonuses add to, against one computer rival; a
// scenario is won by taking the rival's seat or by defeating the rival, as its narration says.
//
// Also here: the layout backgrounds, the region pictures (their non-zero pixels are the
// region's click shape), the briefing panel, the bonus pictures and the window's buttons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "MapWriter.h"
#include "MediaData.h"

struct DataSet;

namespace datagen {

// The campaign file of campaign 0-6, as written into the archive.
std::vector<uint8_t> MakeCampaignFile(int campaignNumber);
// The map of a campaign's scenario (0 for an empty slot).
MapFileDef MakeCampaignMap(int campaignNumber, int scenario);
// The scenarios each campaign holds in its layout, and how many of them are real (the rest
// are empty slots).
int CampaignScenarioCount(int campaignNumber);
// The clips played behind the narration of every scenario a player can start, at the size of the
// part of the screen each plays in.
ClipSizes CampaignScenarioClipSizes();

void AddCampaignData(DataSet& data);
// The scenario selection window's two backdrops ("gamselb0.pcx", "gamselb1.pcx"), one shown at
// random each time it opens: old maps of lands that no campaign visits, dimmed so that the
// window's panels stand out on them. AddCampaignData adds them too.
void AddSelectionBackdrops(DataSet& data);

// The campaign save "Highmoor.CGM" in GAMES: campaign 0's first scenario started with its first
// bonus, as the campaign window starts it. Needs the archives written under `out` and the
// world tables loaded (WriteSavedGames does both). False, with the reason, when it cannot be made.
bool WriteCampaignSave(const std::string& out, std::string& error);

}  // namespace datagen

/*
 * Holds the front end's text tables and fills each from its own text resource, reporting failure
 * when the lines cannot be fetched.
 */
#include "frontend/FrontEndTexts.h"

#include "frontend/campaign/CampaignFile.h"
#include "world/tables/TableRows.h"

std::array<std::string, VICTORY_TEXT_COUNT> victoryTexts;
std::array<std::string, LOSS_TEXT_COUNT> lossTexts;
std::array<std::string, TURN_DURATION_TEXT_COUNT> turnDurationTexts;
std::vector<std::string> campaignTexts;

bool LoadVictoryTexts() { return FetchLinesInto("vcdesc.txt", victoryTexts.data(), VICTORY_TEXT_COUNT); }

bool LoadLossTexts() { return FetchLinesInto("lcdesc.txt", lossTexts.data(), LOSS_TEXT_COUNT); }

bool LoadTurnDurationTexts() {
  return FetchLinesInto("turndur.txt", turnDurationTexts.data(), TURN_DURATION_TEXT_COUNT);
}

bool LoadCampaignTexts() {
  auto lines = FetchLines("camptext.txt");
  if (!lines) return false;
  // The lines are moved out here, so the call below has to read campaignTexts and no longer lines.
  campaignTexts = std::move(*lines);
  // The layouts' titles and region texts.
  ApplyCampaignTexts(campaignTexts);
  return true;
}

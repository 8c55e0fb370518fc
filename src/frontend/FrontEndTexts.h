// The front end's start-up texts: the descriptions of the victory and loss conditions
// ("vcdesc.txt": the standard victory, then types 0-10; "lcdesc.txt": the standard loss, then
// types 0-2), the names of the turn durations ("turndur.txt", indexes 0-10) and the campaign
// texts ("camptext.txt"). Loaded once at start-up and kept for the whole run.
#pragma once

#include <array>
#include <string>
#include <vector>

constexpr int VICTORY_TEXT_COUNT = 12;
constexpr int LOSS_TEXT_COUNT = 4;
constexpr int TURN_DURATION_TEXT_COUNT = 11;

extern std::array<std::string, VICTORY_TEXT_COUNT> victoryTexts;
extern std::array<std::string, LOSS_TEXT_COUNT> lossTexts;
extern std::array<std::string, TURN_DURATION_TEXT_COUNT> turnDurationTexts;
extern std::vector<std::string> campaignTexts;  // the lines of "camptext.txt"; empty when missing

// Each returns false (and keeps nothing) when its text resource is missing or short.
bool LoadVictoryTexts();
bool LoadLossTexts();
bool LoadTurnDurationTexts();
// Start-up goes on without the campaign texts: the result is only for the record.
bool LoadCampaignTexts();

// CampaignState: read access to the campaign progress block that the game keeps whole
// (game.campaignState, 26,281 bytes; the front end fills it). The map reader and the new game
// read the current campaign and scenario, the scenario's settings record and the heroes
// carried between scenarios; nothing here writes the block.
#pragma once

#include <cstdint>

#include "frontend/CampaignFlags.h"

class Game;

namespace campaign {

constexpr int SETTINGS_OFFSET = 1402;        // 27-byte settings per (campaign x 32 + scenario)
constexpr int SETTINGS_SIZE = 27;
constexpr int CARRIED_HEROES_OFFSET = 8319;  // two slots of 8 hero records
constexpr int CARRIED_SLOT_STRIDE = 8976;
constexpr int CARRIED_HERO_SIZE = 1122;
constexpr int CARRIED_HERO_ID_OFFSET = 26;   // int32 id inside a hero record
constexpr int CARRIED_COUNT_OFFSET = 26271;  // one byte per slot
constexpr int MAX_CARRIED_HEROES = 8;

int CurrentScenario(const Game& game);
int CurrentCampaign(const Game& game);
// The slot (0 or 1) whose carried heroes come into the current scenario; -1 when invalid.
int InSlot(const Game& game);
// Artifact k (0 or 1) the current scenario's settings ban, -1 none.
int BannedArtifact(const Game& game, int k);
// Heroes held in a slot, and the id of the k-th (-1 when out of range).
int CarriedHeroCount(const Game& game, int slot);
int CarriedHeroId(const Game& game, int slot, int k);
// Whether the hero is among the heroes carried into the current scenario.
bool IsCarriedIntoScenario(const Game& game, int heroId);

}  // namespace campaign

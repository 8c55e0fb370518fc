// CampaignState: access to the campaign progress block that the game keeps whole
// (game.campaignState, 26,281 bytes; the front end fills it). The map reader and the new game
// read the current campaign and scenario, the scenario's settings record and the heroes
// carried between scenarios. Saving a campaign game writes the heroes that the next scenario
// takes over (CarryHeroesOut); nothing else here writes the block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Game;

// True while the running game is a campaign scenario; the front end sets it, the main control
// routine clears it for the demo map and the load menu, the saved-game reader sets it.
extern bool campaignGameFlag;

namespace campaign {

constexpr int SCENARIO_OFFSET = 0;           // byte: current scenario index (low 5 bits)
constexpr int CAMPAIGN_OFFSET = 1;           // byte: current campaign index (low 3 bits)
constexpr int FILE_NAME_OFFSET = 9;          // the campaign file's name, NUL-terminated
constexpr int FILE_NAME_SIZE = 60;
constexpr int SETTINGS_OFFSET = 1402;        // 27-byte settings per (campaign x 32 + scenario)
constexpr int SETTINGS_SIZE = 27;            // int32 at 0: the experience cap
constexpr int CARRIED_HEROES_OFFSET = 8319;  // two slots of 8 hero records
constexpr int CARRIED_SLOT_STRIDE = 8976;
constexpr int CARRIED_HERO_SIZE = 1122;
constexpr int CARRIED_HERO_ID_OFFSET = 26;   // int32 id inside a hero record
constexpr int CARRIED_COUNT_OFFSET = 26271;  // one byte per slot
constexpr int MAX_CARRIED_HEROES = 8;
constexpr int CARRY_OVER_OFFSET = 110;       // a byte per (campaign x 32 + scenario)
constexpr int KEY_ARTIFACT_OFFSET = 8314;    // int32 artifact id and a byte
constexpr int CHOSEN_BONUS_OFFSET = 1398;    // int32: 0-2, -1 none
constexpr int PLACED_HEROES_OFFSET = 26273;  // 8 bytes: carried heroes given out, -1 none
constexpr int SETTINGS_CAMPAIGNS = 8;
constexpr int CAMPAIGN_COUNT_IN_STATE = 7;  // campaigns 0-6 exist
constexpr int SETTINGS_SCENARIOS = 32;
constexpr int32_t NO_EXPERIENCE_CAP = 2147483647;

// The 27-byte settings record of a campaign's scenario.
struct ScenarioSettings {
  int32_t experienceCap = NO_EXPERIENCE_CAP;  // 0
  uint8_t arriving = 0;                       // 4: heroes expected from the previous scenario
  uint8_t carryOut = 0;                       // 5: at most this many heroes carried out
  int32_t branch = 0;                         // 6: 0 or 1; 2 decided by the chosen bonus
  int32_t storeSlot = 0;                      // 10: the slot this scenario's heroes go to
  int32_t artifactA = -1;                     // 14: carried on when held at the end
  uint8_t maskA = 0;                          // 18
  int32_t artifactB = -1;                     // 19
  uint8_t maskB = 0;                          // 23
  uint8_t human[2] = {0, 0};                  // 24: the human colour for branch 0 and 1
  uint8_t difficulty = 0;                     // 26
};

int CurrentScenario(const Game& game);
// The campaign file's name ("" when the block is too short).
std::string FileName(const Game& game);
int CurrentCampaign(const Game& game);
// The campaign number of a state block (-1 when it is too short).
int CurrentCampaignOf(const std::vector<uint8_t>& state);
// The slot (0 or 1) whose carried heroes come into the current scenario; -1 when invalid.
int InSlot(const Game& game);
// The current scenario's experience cap (int32 at 0 of its settings record), -1 when the block
// is too short.
int ExperienceCap(const Game& game);
// Artifact k (0 or 1) the current scenario's settings ban, -1 none.
int BannedArtifact(const Game& game, int k);
// Heroes held in a slot, and the id of the k-th (-1 when out of range).
int CarriedHeroCount(const Game& game, int slot);
int CarriedHeroId(const Game& game, int slot, int k);
// Whether the hero is among the heroes carried into the current scenario.
bool IsCarriedIntoScenario(const Game& game, int heroId);
// The key artifact recorded as carried by the player (-1 none) and its byte.
int CarriedKeyArtifact(const Game& game, uint8_t* byte = nullptr);

// The settings record of a campaign (0-7) and scenario (0-31); a cleared record when out of
// range. Writing out of range does nothing.
ScenarioSettings ReadSettings(const Game& game, int campaignNumber, int scenario);
void WriteSettings(Game& game, int campaignNumber, int scenario, const ScenarioSettings& settings);
// Whether a campaign state read from outside holds values the game can use: campaign 0-6,
// scenario 0-31, bonus -1 to 2, in every settings record a branch 0-2, a store slot 0-1,
// human players 0-7 and artifacts that exist, a carried artifact that exists and at most 8
// heroes in each carried slot. False with the first fault.
bool CheckState(const std::vector<uint8_t>& state, std::string& why);

// The current campaign (0-7) and scenario (0-31); values out of range are not stored.
void SetCurrent(Game& game, int campaignNumber, int scenario);
void SetFileName(Game& game, const std::string& name);  // cut to 59 characters
// Not 0: the file name was set from elsewhere, not from the campaign's catalogue row.
bool HasExternalFileName(const Game& game);
void SetScenarioCount(Game& game, int count);
// Per scenario of the current campaign: whether it can be chosen now.
bool IsAvailable(const Game& game, int scenario);
void SetAvailable(Game& game, int scenario, bool available);
// Per campaign (0-7) and scenario (0-31): whether it was won.
bool IsCompleted(const Game& game, int campaignNumber, int scenario);
void SetCompleted(Game& game, int campaignNumber, int scenario, bool completed);
// The local player won the current scenario: it is completed, so that saving the game now
// carries its heroes and artifact into the next one.
void MarkCurrentCompleted(Game& game);

// The chosen starting bonus, 0-2, -1 none.
int ChosenBonus(const Game& game);
void SetChosenBonus(Game& game, int bonus);
// The state of a fresh game: no campaign, scenario or progress, no bonus, the built-in
// settings, no carried artifact and both carried-hero slots empty.
void Reset(Game& game);
// The built-in settings of a campaign's scenario (a cleared record for the others).
ScenarioSettings BuiltInSettingsOf(int campaignNumber, int scenario);
// Clears all 256 settings records and sets the 23 built-in ones.
void LoadBuiltInSettings(Game& game);
// Before the map of the chosen scenario is loaded: the scenario's own choices (a town type,
// a reserved starting hero), a branch that the bonus decides resolved once for good, and the
// scenario's difficulty.
void ApplyScenarioSettings(Game& game);

// One gift of a starting bonus: what it is and where it goes.
struct BonusGift {
  enum class Kind : uint8_t { Artifact, Creatures, Scroll, Skill, Building, Resource };
  enum class Target : uint8_t { Hero, Town, Player };  // the hero or town on a cell, or the player's stock
  Kind kind;
  Target target;
  int x, y, level;
  int what;    // artifact, creature type, spell, skill, building or resource
  int amount;  // creatures, skill level or resource amount
};
// The gifts of a campaign's scenario and bonus (0-2); none for combinations without a bonus.
const std::vector<BonusGift>& StartingBonusGifts(int campaignNumber, int scenario, int bonus);

// At the end of a campaign scenario's game start: the artifact carried from the scenario
// before goes to the local player's first hero (and marks the player's visit of its kind),
// then the chosen bonus of the scenario is given. A bonus whose hero or town is not on the
// map gives nothing; creatures join only a stack of their own type.
void GrantStartingBonus(Game& game);

// Marks the 8 carried-hero records of a slot free and the slot empty.
void ClearCarriedHeroes(Game& game, int slot);
// When the current scenario's heroes carry over: the local player's strongest heroes (by
// primary plus secondary skills, then experience), at most the scenario's maximum, go into
// its out-slot, and the first of its key artifacts that a hero of the current player owns is
// recorded. Runs before a campaign game is saved.
void CarryHeroesOut(Game& game);

}  // namespace campaign

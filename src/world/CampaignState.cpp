/*
 * Keeps the progress of a campaign in one byte block, Game::campaignState, and moves heroes and
 * one artifact from a scenario to the next. Fields lie at fixed offsets, with numbers of four
 * bytes stored lowest byte first, and the accessors check the block's size so that a game without
 * campaign data gets defaults. Reset creates the block and fills the scenario records from a
 * built-in table; ApplyScenarioSettings then turns the current record and the chosen bonus into
 * game setup. CarryHeroesOut fills a hero slot that a later scenario reads through InSlot and
 * CarriedHeroId. It does nothing until the current scenario is marked completed, so
 * MarkCurrentCompleted must come first.
 */
#include "world/CampaignState.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/BinaryReader.h"
#include "world/Game.h"
#include "world/tables/ArtifactTraits.h"

bool campaignGameFlag = false;

namespace campaign {

namespace {

// Gives -1 when the four bytes do not fit in the block, the same value the bonus and artifact
// fields use for none. Bytes are joined one at a time because many fields start at unaligned
// offsets, such as 6 or 19 within a record.
int32_t ReadI32(const Game& game, size_t offset) {
  if (offset + 4 > game.campaignState.size()) return -1;
  const uint8_t* p = game.campaignState.data() + offset;
  // The top byte is made unsigned before the shift, since a value of 128 or more shifted by 24
  // does not fit a signed int. Four bytes of 0xFF give -1.
  return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24));
}

// A write that does not fit is dropped whole. Shifting the unsigned value makes -1 come out as
// four 0xFF bytes, which ReadI32 turns back into -1.
void WriteI32(Game& game, size_t offset, int32_t v) {
  if (offset + 4 > game.campaignState.size()) return;
  for (int b = 0; b < 4; ++b) game.campaignState[offset + b] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * b));
}

// Does no range check, so callers must bound slot and k first.
size_t CarriedHeroOffset(int slot, int k) {
  return CARRIED_HEROES_OFFSET + static_cast<size_t>(slot) * CARRIED_SLOT_STRIDE + static_cast<size_t>(k) * CARRIED_HERO_SIZE;
}

// The hero is serialized to a buffer first and copied only if it has exactly the record size and
// fits, so a record is either replaced whole or left alone.
void StoreCarriedHero(Game& game, int slot, int k, const Hero& hero) {
  BinaryWriter w;
  hero.WriteWire(w);
  size_t offset = CarriedHeroOffset(slot, k);
  if (w.Data().size() != CARRIED_HERO_SIZE || offset + CARRIED_HERO_SIZE > game.campaignState.size()) return;
  std::memcpy(game.campaignState.data() + offset, w.Data().data(), CARRIED_HERO_SIZE);
}

// Strongest first: primary skills plus secondary skill levels, then experience.
int CarryRank(const Hero& h) {
  // A primary total of 10 with skills at levels 3, 2 and 1 gives rank 16.
  int total = h.GetPrimarySkillTotal();
  for (uint8_t level : h.skillLevel) total += level;
  return total;
}

// Two heroes equal in both rank and experience compare false either way, as the sort requires.
bool CompareCarriedHeroes(const Hero& a, const Hero& b) {
  int ra = CarryRank(a), rb = CarryRank(b);
  return ra != rb ? ra > rb : a.experience > b.experience;
}

// Start of the current scenario's record: campaign 1 scenario 2 is record 1 * 32 + 2 = 34. It
// addresses the same record as RecordOffset only while SETTINGS_SCENARIOS is 32.
size_t SettingsOffset(const Game& game) {
  int c = CurrentCampaign(game), s = CurrentScenario(game);
  return SETTINGS_OFFSET + static_cast<size_t>((c * 32 + s) * SETTINGS_SIZE);
}

}  // namespace

// The scan stops at the end of the field, so a name that fills it without a closing zero is still
// read correctly.
std::string FileName(const Game& game) {
  const std::vector<uint8_t>& block = game.campaignState;
  if (block.size() < static_cast<size_t>(FILE_NAME_OFFSET + FILE_NAME_SIZE)) return {};
  const char* start = reinterpret_cast<const char*>(block.data() + FILE_NAME_OFFSET);
  size_t length = 0;
  while (length < static_cast<size_t>(FILE_NAME_SIZE) && start[length]) ++length;
  return std::string(start, length);
}

// Only the low five bits count, which keeps the result in 0-31. A block too short to hold the
// field gives scenario 0.
int CurrentScenario(const Game& game) {
  return game.campaignState.size() <= SCENARIO_OFFSET ? 0 : game.campaignState[SCENARIO_OFFSET] & 31;
}
// Works on a bare block and gives -1 when it is too short, so a caller can tell no campaign from
// campaign 0; CurrentCampaign gives 0 in that case.
int CurrentCampaignOf(const std::vector<uint8_t>& state) {
  return state.size() <= CAMPAIGN_OFFSET ? -1 : state[CAMPAIGN_OFFSET] & 7;
}
int CurrentCampaign(const Game& game) {
  return game.campaignState.size() <= CAMPAIGN_OFFSET ? 0 : game.campaignState[CAMPAIGN_OFFSET] & 7;
}

int ExperienceCap(const Game& game) { return ReadI32(game, SettingsOffset(game)); }

// Reads the record's branch field, which names the slot the heroes arrive from. The value 2 means
// the branch still depends on the bonus, so the result is -1 until ApplyScenarioSettings has
// settled it.
int InSlot(const Game& game) {
  int slot = ReadI32(game, SettingsOffset(game) + 6);
  return slot == 0 || slot == 1 ? slot : -1;
}

// The record holds two entries of five bytes, an artifact id and its mask byte, so k = 0 reads at
// 14 and k = 1 at 19.
int BannedArtifact(const Game& game, int k) {
  if (k < 0 || k > 1) return -1;
  return ReadI32(game, SettingsOffset(game) + 14 + static_cast<size_t>(k) * 5);
}

// The byte behind the artifact id goes to `byte`, if given; it is set to 0 when the block is too
// short, so the caller gets a defined value either way.
int CarriedKeyArtifact(const Game& game, uint8_t* byte) {
  if (byte) *byte = game.campaignState.size() > KEY_ARTIFACT_OFFSET + 4u ? game.campaignState[KEY_ARTIFACT_OFFSET + 4] : 0;
  return ReadI32(game, KEY_ARTIFACT_OFFSET);
}

// The stored count is capped so that loops over it stay within the slot's records. Slot -1 from
// InSlot counts as empty.
int CarriedHeroCount(const Game& game, int slot) {
  if (slot < 0 || slot > 1 || game.campaignState.size() <= CARRIED_COUNT_OFFSET + 1u) return 0;
  int n = game.campaignState[CARRIED_COUNT_OFFSET + slot];
  return n > MAX_CARRIED_HEROES ? MAX_CARRIED_HEROES : n;
}

// Takes the id from inside the stored hero record. Records filled with 0xFF, as Reset leaves them,
// read as -1.
int CarriedHeroId(const Game& game, int slot, int k) {
  if (k < 0 || k >= CarriedHeroCount(game, slot)) return -1;
  int id = ReadI32(game, CARRIED_HEROES_OFFSET + static_cast<size_t>(slot) * CARRIED_SLOT_STRIDE +
                             static_cast<size_t>(k) * CARRIED_HERO_SIZE + CARRIED_HERO_ID_OFFSET);
  return id >= 0 && id < MAX_HEROES ? id : -1;
}

// With no valid arrival slot the count is 0 and the answer is false.
bool IsCarriedIntoScenario(const Game& game, int heroId) {
  int slot = InSlot(game);
  for (int k = 0; k < CarriedHeroCount(game, slot); ++k)
    if (CarriedHeroId(game, slot, k) == heroId) return true;
  return false;
}

namespace {

constexpr size_t CARRIED_ARTIFACT_MASK_OFFSET = KEY_ARTIFACT_OFFSET + 4;
constexpr int HERO_POOL_RESERVED = 64;

// Callers must pass InSettingsTable first; a negative campaign or scenario would turn into a huge
// offset.
size_t RecordOffset(int campaignNumber, int scenario) {
  return SETTINGS_OFFSET + static_cast<size_t>((campaignNumber * SETTINGS_SCENARIOS + scenario) * SETTINGS_SIZE);
}

bool InSettingsTable(int campaignNumber, int scenario) {
  return campaignNumber >= 0 && campaignNumber < SETTINGS_CAMPAIGNS && scenario >= 0 && scenario < SETTINGS_SCENARIOS;
}

// The records the campaigns set; every other one stays cleared.
struct BuiltIn {
  int8_t campaignNumber, scenario;
  ScenarioSettings settings;
};

// The parameters run in the order of the record's bytes. They are plain ints so that the table can
// use bare literals, and are narrowed here.
ScenarioSettings Make(int32_t cap, int arriving, int carryOut, int branch, int storeSlot, int artifactA, int maskA,
                      int artifactB, int maskB, int human0, int human1, int difficulty) {
  ScenarioSettings r;
  r.experienceCap = cap;
  r.arriving = static_cast<uint8_t>(arriving);
  r.carryOut = static_cast<uint8_t>(carryOut);
  r.branch = branch;
  r.storeSlot = storeSlot;
  r.artifactA = artifactA;
  r.maskA = static_cast<uint8_t>(maskA);
  r.artifactB = artifactB;
  r.maskB = static_cast<uint8_t>(maskB);
  r.human[0] = static_cast<uint8_t>(human0);
  r.human[1] = static_cast<uint8_t>(human1);
  r.difficulty = static_cast<uint8_t>(difficulty);
  return r;
}

const std::vector<BuiltIn>& BuiltInSettings() {
  constexpr int32_t NONE = NO_EXPERIENCE_CAP;
  // In campaign 0 the first scenario sends out up to 4 heroes and the second takes in 4 and sends
  // out up to 8. Campaigns 2 and 4 store their first two scenarios in slots 0 and 1; their third
  // has branch 2, so the chosen bonus decides which slot arrives. Artifact -1 means none.
  static const std::vector<BuiltIn> table = {
      {0, 0, Make(6200, 0, 4, 0, 0, -1, 0, -1, 0, 0, 0, 0)},     {0, 1, Make(20600, 4, 8, 0, 0, -1, 0, -1, 0, 0, 0, 1)},
      {0, 2, Make(NONE, 8, 0, 0, 0, -1, 0, -1, 0, 0, 0, 1)},     {1, 0, Make(NONE, 0, 0, 0, 0, 49, 0, -1, 0, 0, 0, 1)},
      {1, 1, Make(NONE, 0, 0, 0, 0, 73, 2, 53, 3, 0, 0, 1)},     {1, 2, Make(NONE, 0, 0, 0, 0, 103, 1, 52, 4, 0, 0, 1)},
      {1, 3, Make(NONE, 0, 0, 0, 0, -1, 0, -1, 0, 0, 0, 2)},     {2, 0, Make(20600, 0, 8, 0, 0, -1, 0, -1, 0, 1, 1, 0)},
      {2, 1, Make(20600, 0, 8, 1, 1, -1, 0, -1, 0, 5, 5, 0)},    {2, 2, Make(NONE, 8, 0, 2, 0, -1, 0, -1, 0, 1, 5, 1)},
      {3, 0, Make(NONE, 0, 7, 0, 0, -1, 0, -1, 0, 0, 0, 2)},     {3, 1, Make(NONE, 7, 6, 0, 0, -1, 0, -1, 0, 0, 0, 2)},
      {3, 2, Make(NONE, 6, 0, 0, 0, -1, 0, -1, 0, 0, 0, 2)},     {4, 0, Make(20600, 0, 8, 0, 0, -1, 0, -1, 0, 2, 2, 0)},
      {4, 1, Make(20600, 0, 8, 1, 1, -1, 0, -1, 0, 2, 2, 0)},    {4, 2, Make(NONE, 8, 0, 2, 0, -1, 0, -1, 0, 2, 2, 1)},
      {5, 0, Make(NONE, 0, 0, 0, 0, 84, 0, -1, 0, 5, 5, 1)},     {5, 1, Make(NONE, 0, 0, 0, 0, 76, 2, 53, 3, 5, 5, 1)},
      {5, 2, Make(NONE, 0, 0, 0, 0, 104, 1, 52, 4, 5, 5, 1)},    {5, 3, Make(NONE, 0, 0, 0, 0, -1, 0, -1, 0, 5, 5, 2)},
      {6, 0, Make(NONE, 0, 0, 0, 0, -1, 0, -1, 0, 6, 6, 1)},     {6, 1, Make(NONE, 0, 0, 0, 0, -1, 0, -1, 0, 6, 6, 1)},
      {6, 2, Make(NONE, 0, 0, 0, 0, -1, 0, -1, 0, 6, 6, 1)},
  };
  return table;
}

}  // namespace

// A pair outside the table or a block below full size gives default settings. The fields are
// packed without padding into bytes 0-26, and WriteSettings and CheckState repeat these offsets,
// so a change of layout must be made in all three.
ScenarioSettings ReadSettings(const Game& game, int campaignNumber, int scenario) {
  ScenarioSettings r;
  if (!InSettingsTable(campaignNumber, scenario) || game.campaignState.size() < CAMPAIGN_STATE_SIZE) return r;
  const size_t at = RecordOffset(campaignNumber, scenario);
  const uint8_t* p = game.campaignState.data() + at;
  r.experienceCap = ReadI32(game, at);
  r.arriving = p[4];
  r.carryOut = p[5];
  r.branch = ReadI32(game, at + 6);
  r.storeSlot = ReadI32(game, at + 10);
  r.artifactA = ReadI32(game, at + 14);
  r.maskA = p[18];
  r.artifactB = ReadI32(game, at + 19);
  r.maskB = p[23];
  r.human[0] = p[24];
  r.human[1] = p[25];
  r.difficulty = p[26];
  return r;
}

void WriteSettings(Game& game, int campaignNumber, int scenario, const ScenarioSettings& r) {
  if (!InSettingsTable(campaignNumber, scenario) || game.campaignState.size() < CAMPAIGN_STATE_SIZE) return;
  const size_t at = RecordOffset(campaignNumber, scenario);
  WriteI32(game, at, r.experienceCap);
  game.campaignState[at + 4] = r.arriving;
  game.campaignState[at + 5] = r.carryOut;
  WriteI32(game, at + 6, r.branch);
  WriteI32(game, at + 10, r.storeSlot);
  WriteI32(game, at + 14, r.artifactA);
  game.campaignState[at + 18] = r.maskA;
  WriteI32(game, at + 19, r.artifactB);
  game.campaignState[at + 23] = r.maskB;
  game.campaignState[at + 24] = r.human[0];
  game.campaignState[at + 25] = r.human[1];
  game.campaignState[at + 26] = r.difficulty;
}

namespace {
// One byte for the name flag, then the scenario count in bytes 5-8; from 78 on, one availability
// byte for each scenario.
constexpr size_t EXTERNAL_NAME_OFFSET = 4;
constexpr size_t SCENARIO_COUNT_OFFSET = 5;
constexpr size_t AVAILABLE_OFFSET = 78;
}  // namespace

// Tests a bare block before it is used as game state. It stops at the first bad field and
// describes it in `why`, which is left alone on success. The size must be tested first, because
// the reads below index the block without bounds checks.
bool CheckState(const std::vector<uint8_t>& state, std::string& why) {
  if (state.size() != CAMPAIGN_STATE_SIZE) {
    why = "its size is " + std::to_string(state.size());
    return false;
  }
  auto i32 = [&state](size_t at) {
    return static_cast<int32_t>(state[at] | (state[at + 1] << 8) | (state[at + 2] << 16) | (uint32_t{state[at + 3]} << 24));
  };
  auto artifact = [](int32_t a) { return a >= -1 && a < NUM_ARTIFACTS; };
  auto fail = [&why](const std::string& what, int64_t value) {
    why = what + " " + std::to_string(value) + " is out of range";
    return false;
  };
  // The whole byte is tested here. CurrentCampaign keeps only the low three bits and would read a
  // 9 as campaign 1.
  if (state[CAMPAIGN_OFFSET] >= CAMPAIGN_COUNT_IN_STATE) return fail("campaign", state[CAMPAIGN_OFFSET]);
  if (state[SCENARIO_OFFSET] >= SETTINGS_SCENARIOS) return fail("scenario", state[SCENARIO_OFFSET]);
  // -1 stands for no bonus chosen yet; 0-2 are the choices.
  const int32_t bonus = i32(CHOSEN_BONUS_OFFSET);
  if (bonus < -1 || bonus > 2) return fail("bonus", bonus);
  for (int r = 0; r < SETTINGS_CAMPAIGNS * SETTINGS_SCENARIOS; ++r) {
    const size_t at = SETTINGS_OFFSET + static_cast<size_t>(r) * SETTINGS_SIZE;
    // 2 is valid here as the undecided branch, while the store slot below must already be 0 or 1.
    if (i32(at + 6) < 0 || i32(at + 6) > 2) return fail("branch", i32(at + 6));
    if (i32(at + 10) < 0 || i32(at + 10) > 1) return fail("store slot", i32(at + 10));
    if (!artifact(i32(at + 14)) || !artifact(i32(at + 19))) return fail("special artifact", i32(at + 14));
    if (state[at + 24] >= MAX_PLAYERS || state[at + 25] >= MAX_PLAYERS) return fail("human player", state[at + 24]);
  }
  if (!artifact(i32(KEY_ARTIFACT_OFFSET))) return fail("carried artifact", i32(KEY_ARTIFACT_OFFSET));
  for (int slot = 0; slot < 2; ++slot)
    if (state[CARRIED_COUNT_OFFSET + static_cast<size_t>(slot)] > MAX_CARRIED_HEROES)
      return fail("carried hero count", state[CARRIED_COUNT_OFFSET + static_cast<size_t>(slot)]);
  return true;
}

// Both numbers are checked before either is written, so a bad pair leaves the current scenario as
// it was. Functions that work on the current record use the new one from here on.
void SetCurrent(Game& game, int campaignNumber, int scenario) {
  if (!InSettingsTable(campaignNumber, scenario) || game.campaignState.size() < CAMPAIGN_STATE_SIZE) return;
  game.campaignState[CAMPAIGN_OFFSET] = static_cast<uint8_t>(campaignNumber);
  game.campaignState[SCENARIO_OFFSET] = static_cast<uint8_t>(scenario);
}

// The whole field is cleared first so that nothing of a longer old name remains. At most
// FILE_NAME_SIZE - 1 bytes are copied, which keeps a closing zero; a longer name is cut.
void SetFileName(Game& game, const std::string& name) {
  if (game.campaignState.size() < CAMPAIGN_STATE_SIZE) return;
  uint8_t* p = game.campaignState.data() + FILE_NAME_OFFSET;
  std::fill(p, p + FILE_NAME_SIZE, 0);
  std::memcpy(p, name.data(), std::min(name.size(), static_cast<size_t>(FILE_NAME_SIZE - 1)));
}

bool HasExternalFileName(const Game& game) {
  return game.campaignState.size() > EXTERNAL_NAME_OFFSET && game.campaignState[EXTERNAL_NAME_OFFSET] != 0;
}

void SetScenarioCount(Game& game, int count) { WriteI32(game, SCENARIO_COUNT_OFFSET, count); }

bool IsAvailable(const Game& game, int scenario) {
  return scenario >= 0 && scenario < SETTINGS_SCENARIOS && game.campaignState.size() >= CAMPAIGN_STATE_SIZE &&
         game.campaignState[AVAILABLE_OFFSET + static_cast<size_t>(scenario)] != 0;
}

// The flags have no campaign index, so they describe the current campaign only and have to be set
// again when another one starts.
void SetAvailable(Game& game, int scenario, bool available) {
  if (scenario < 0 || scenario >= SETTINGS_SCENARIOS || game.campaignState.size() < CAMPAIGN_STATE_SIZE) return;
  game.campaignState[AVAILABLE_OFFSET + static_cast<size_t>(scenario)] = available ? 1 : 0;
}

bool IsCompleted(const Game& game, int campaignNumber, int scenario) {
  return InSettingsTable(campaignNumber, scenario) && game.campaignState.size() >= CAMPAIGN_STATE_SIZE &&
         game.campaignState[CARRY_OVER_OFFSET + static_cast<size_t>(campaignNumber * SETTINGS_SCENARIOS + scenario)] != 0;
}

// CarryHeroesOut tests this same flag for the current scenario.
void SetCompleted(Game& game, int campaignNumber, int scenario, bool completed) {
  if (!InSettingsTable(campaignNumber, scenario) || game.campaignState.size() < CAMPAIGN_STATE_SIZE) return;
  game.campaignState[CARRY_OVER_OFFSET + static_cast<size_t>(campaignNumber * SETTINGS_SCENARIOS + scenario)] =
      completed ? 1 : 0;
}

void MarkCurrentCompleted(Game& game) { SetCompleted(game, CurrentCampaign(game), CurrentScenario(game), true); }

int ChosenBonus(const Game& game) { return ReadI32(game, CHOSEN_BONUS_OFFSET); }

void SetChosenBonus(Game& game, int bonus) { WriteI32(game, CHOSEN_BONUS_OFFSET, bonus); }

// A scenario without a built-in record gets default settings, the same as LoadBuiltInSettings
// writes for it.
ScenarioSettings BuiltInSettingsOf(int campaignNumber, int scenario) {
  for (const BuiltIn& b : BuiltInSettings())
    if (b.campaignNumber == campaignNumber && b.scenario == scenario) return b.settings;
  return ScenarioSettings{};
}

// All records are cleared before the listed ones are written, so no older values survive. This
// also puts a branch already settled by ApplyScenarioSettings back to 2.
void LoadBuiltInSettings(Game& game) {
  for (int c = 0; c < SETTINGS_CAMPAIGNS; ++c)
    for (int s = 0; s < SETTINGS_SCENARIOS; ++s) WriteSettings(game, c, s, ScenarioSettings{});
  for (const BuiltIn& b : BuiltInSettings()) WriteSettings(game, b.campaignNumber, b.scenario, b.settings);
}

// The block must get its full size first, because the setters called below ignore a short one.
// Bonus and key artifact need an explicit -1, since the zero fill would read as bonus 0 and
// artifact 0.
void Reset(Game& game) {
  game.campaignState.assign(CAMPAIGN_STATE_SIZE, 0);
  SetChosenBonus(game, -1);
  LoadBuiltInSettings(game);
  WriteI32(game, KEY_ARTIFACT_OFFSET, -1);
  game.campaignState[CARRIED_ARTIFACT_MASK_OFFSET] = 0;
  // Covers both hero slots, so every id in them reads as -1.
  std::fill(game.campaignState.begin() + CARRIED_HEROES_OFFSET,
            game.campaignState.begin() + CARRIED_HEROES_OFFSET + 2 * CARRIED_SLOT_STRIDE, 0xFF);
  game.campaignState[CARRIED_COUNT_OFFSET] = game.campaignState[CARRIED_COUNT_OFFSET + 1] = 0;
  std::fill(game.campaignState.begin() + PLACED_HEROES_OFFSET, game.campaignState.begin() + PLACED_HEROES_OFFSET + 8,
            0xFF);
}

// Needs the campaign, scenario and bonus to be set already, as all three select what is changed.
void ApplyScenarioSettings(Game& game) {
  if (game.campaignState.size() < CAMPAIGN_STATE_SIZE) return;
  const int c = CurrentCampaign(game), s = CurrentScenario(game), bonus = ChosenBonus(game);
  if (c == 0 && s == 2) game.setup.townType[2] = 3;
  // Bonus 0 reserves hero 117 and bonus 1 hero 123; bonus 2 or none chosen reserves neither.
  if (c == 2 && s == 0 && (bonus == 0 || bonus == 1))
    game.heroPool[bonus == 0 ? 117 : 123] = static_cast<uint8_t>(HERO_POOL_RESERVED);
  if (c == 4 && s == 2 && (bonus == 0 || bonus == 1)) game.setup.townType[2] = bonus == 0 ? 3 : 5;
  ScenarioSettings r = ReadSettings(game, c, s);
  // Bonus 1 selects slot 1, and anything else, including none chosen, slot 0. Writing the record
  // back is what lets InSlot return a real slot afterwards.
  if (r.branch == 2) {
    // Decided once: later visits keep the branch the first bonus chose.
    r.branch = bonus == 1 ? 1 : 0;
    WriteSettings(game, c, s, r);
  }
  game.setup.difficulty = r.difficulty;
}

// Overwrites every record of the slot with a default hero, then sets the count to 0 so that
// readers stop before these records.
void ClearCarriedHeroes(Game& game, int slot) {
  if (slot < 0 || slot > 1 || game.campaignState.size() < CAMPAIGN_STATE_SIZE) return;
  const Hero freeRecord;
  for (int k = 0; k < MAX_CARRIED_HEROES; ++k) StoreCarriedHero(game, slot, k, freeRecord);
  game.campaignState[CARRIED_COUNT_OFFSET + slot] = 0;
}

void CarryHeroesOut(Game& game) {
  if (game.campaignState.size() < CAMPAIGN_STATE_SIZE) return;
  const int c = CurrentCampaign(game), s = CurrentScenario(game);
  if (!game.campaignState[CARRY_OVER_OFFSET + c * 32 + s]) return;
  const size_t settings = SettingsOffset(game);
  const int outSlot = ReadI32(game, settings + 10);
  // Read as signed, so a byte of 0xFF becomes -1 and, like 0, carries no heroes.
  const int most = static_cast<int8_t>(game.campaignState[settings + 5]);
  if (outSlot != 0 && outSlot != 1) return;  // a damaged record: nothing to carry into
  // Done even when no hero may be carried, so heroes of an earlier scenario do not linger in this
  // slot. The other slot is not touched.
  ClearCarriedHeroes(game, outSlot);

  if (most > 0) {
    const int local = game.GetLocalPlayerIndex();
    std::vector<Hero> carried;
    for (int id = 0; id < MAX_HEROES; ++id) {
      Hero& h = game.heroes[id];
      // Hero 75 is left behind after the first scenario of campaign 3, even if the local player
      // owns it.
      if (h.owner != local || (c == 3 && s == 0 && id == 75)) continue;
      // The copy keeps the hero's own fields, not those of the cell it stands on.
      const bool onMap = h.placement.placed != 0;
      if (onMap) game.RemoveFromMap(h.placement);
      carried.push_back(h);
      // Puts the live hero back with the same placement, so the running game keeps it on the map
      // after the copy.
      if (onMap) game.PlaceOnMap(h.placement, 34, id);
      // The computer players' working values are not part of a saved hero; leaving them out
      // keeps the carried record the same whether the game was saved before or after a load.
      Hero& copy = carried.back();
      copy.aiExperienceWeight = 0.0f;
      copy.aiThreatValue = 0;
      copy.aiAggression = 0.0f;
      copy.aiPowerWorth = copy.aiDurationWorth = copy.aiKnowledgeWorth = 0;
      copy.aiDoubleManaWorth = copy.aiRestoreManaWorth = 0;
    }
    // Heroes equal in rank and experience stay in id order, so the same game state stores the same
    // records.
    std::stable_sort(carried.begin(), carried.end(), CompareCarriedHeroes);
    // The scenario's limit, the heroes owned and the room in the slot all bound the number. With 5
    // heroes and a limit of 4, the last in the order stays behind.
    const int n = std::min({static_cast<int>(carried.size()), most, MAX_CARRIED_HEROES});
    game.campaignState[CARRIED_COUNT_OFFSET + outSlot] = static_cast<uint8_t>(n);
    for (int k = 0; k < n; ++k) StoreCarriedHero(game, outSlot, k, carried[k]);
  }

  // Cleared before the search, so an artifact from an earlier scenario is not carried again when
  // none of this record's artifacts is owned.
  WriteI32(game, KEY_ARTIFACT_OFFSET, -1);
  game.campaignState[KEY_ARTIFACT_OFFSET + 4] = 0;
  // The entries are tried in order and the first owned artifact wins. For campaign 1 scenario 1
  // that is 73 before 53, even if the player has both.
  for (int k = 0; k < 2; ++k) {
    const size_t entry = settings + 14 + static_cast<size_t>(k) * 5;
    const int artifact = ReadI32(game, entry);
    if (artifact == -1 || currentPlayerIndex < 0 || currentPlayerIndex >= MAX_PLAYERS) continue;
    bool owned = false;
    // One hero of the current player holding the artifact is enough.
    for (const Hero& h : game.heroes) owned |= h.owner == currentPlayerIndex && h.OwnsArtifact(artifact);
    if (!owned) continue;
    WriteI32(game, KEY_ARTIFACT_OFFSET, artifact);
    // The mask byte travels with its artifact; GrantStartingBonus later uses it as the index into
    // keymasterVisitedBy.
    game.campaignState[KEY_ARTIFACT_OFFSET + 4] = game.campaignState[entry + 4];
    break;
  }
}

}  // namespace campaign

#include "world/CampaignState.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/BinaryReader.h"
#include "world/Game.h"

bool campaignGameFlag = false;

namespace campaign {

namespace {

int32_t ReadI32(const Game& game, size_t offset) {
  if (offset + 4 > game.campaignState.size()) return -1;
  const uint8_t* p = game.campaignState.data() + offset;
  return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24));
}

void WriteI32(Game& game, size_t offset, int32_t v) {
  if (offset + 4 > game.campaignState.size()) return;
  for (int b = 0; b < 4; ++b) game.campaignState[offset + b] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * b));
}

size_t CarriedHeroOffset(int slot, int k) {
  return CARRIED_HEROES_OFFSET + static_cast<size_t>(slot) * CARRIED_SLOT_STRIDE + static_cast<size_t>(k) * CARRIED_HERO_SIZE;
}

void StoreCarriedHero(Game& game, int slot, int k, const Hero& hero) {
  BinaryWriter w;
  hero.WriteWire(w);
  size_t offset = CarriedHeroOffset(slot, k);
  if (w.Data().size() != CARRIED_HERO_SIZE || offset + CARRIED_HERO_SIZE > game.campaignState.size()) return;
  std::memcpy(game.campaignState.data() + offset, w.Data().data(), CARRIED_HERO_SIZE);
}

// Strongest first: primary skills plus secondary skill levels, then experience.
int CarryRank(const Hero& h) {
  int total = h.GetPrimarySkillTotal();
  for (uint8_t level : h.skillLevel) total += level;
  return total;
}

bool CompareCarriedHeroes(const Hero& a, const Hero& b) {
  int ra = CarryRank(a), rb = CarryRank(b);
  return ra != rb ? ra > rb : a.experience > b.experience;
}

size_t SettingsOffset(const Game& game) {
  int c = CurrentCampaign(game), s = CurrentScenario(game);
  return SETTINGS_OFFSET + static_cast<size_t>((c * 32 + s) * SETTINGS_SIZE);
}

}  // namespace

std::string FileName(const Game& game) {
  const std::vector<uint8_t>& block = game.campaignState;
  if (block.size() < static_cast<size_t>(FILE_NAME_OFFSET + FILE_NAME_SIZE)) return {};
  const char* start = reinterpret_cast<const char*>(block.data() + FILE_NAME_OFFSET);
  size_t length = 0;
  while (length < static_cast<size_t>(FILE_NAME_SIZE) && start[length]) ++length;
  return std::string(start, length);
}

int CurrentScenario(const Game& game) {
  return game.campaignState.size() <= SCENARIO_OFFSET ? 0 : game.campaignState[SCENARIO_OFFSET] & 31;
}
int CurrentCampaign(const Game& game) {
  return game.campaignState.size() <= CAMPAIGN_OFFSET ? 0 : game.campaignState[CAMPAIGN_OFFSET] & 7;
}

int ExperienceCap(const Game& game) { return ReadI32(game, SettingsOffset(game)); }

int InSlot(const Game& game) {
  int slot = ReadI32(game, SettingsOffset(game) + 6);
  return slot == 0 || slot == 1 ? slot : -1;
}

int BannedArtifact(const Game& game, int k) {
  if (k < 0 || k > 1) return -1;
  return ReadI32(game, SettingsOffset(game) + 14 + static_cast<size_t>(k) * 5);
}

int CarriedKeyArtifact(const Game& game, uint8_t* byte) {
  if (byte) *byte = game.campaignState.size() > KEY_ARTIFACT_OFFSET + 4u ? game.campaignState[KEY_ARTIFACT_OFFSET + 4] : 0;
  return ReadI32(game, KEY_ARTIFACT_OFFSET);
}

int CarriedHeroCount(const Game& game, int slot) {
  if (slot < 0 || slot > 1 || game.campaignState.size() <= CARRIED_COUNT_OFFSET + 1u) return 0;
  int n = game.campaignState[CARRIED_COUNT_OFFSET + slot];
  return n > MAX_CARRIED_HEROES ? MAX_CARRIED_HEROES : n;
}

int CarriedHeroId(const Game& game, int slot, int k) {
  if (k < 0 || k >= CarriedHeroCount(game, slot)) return -1;
  int id = ReadI32(game, CARRIED_HEROES_OFFSET + static_cast<size_t>(slot) * CARRIED_SLOT_STRIDE +
                             static_cast<size_t>(k) * CARRIED_HERO_SIZE + CARRIED_HERO_ID_OFFSET);
  return id >= 0 && id < MAX_HEROES ? id : -1;
}

bool IsCarriedIntoScenario(const Game& game, int heroId) {
  int slot = InSlot(game);
  for (int k = 0; k < CarriedHeroCount(game, slot); ++k)
    if (CarriedHeroId(game, slot, k) == heroId) return true;
  return false;
}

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
  const int most = static_cast<int8_t>(game.campaignState[settings + 5]);
  if (outSlot != 0 && outSlot != 1) return;  // a damaged record: nothing to carry into
  ClearCarriedHeroes(game, outSlot);

  if (most > 0) {
    const int local = game.GetLocalPlayerIndex();
    std::vector<Hero> carried;
    for (int id = 0; id < MAX_HEROES; ++id) {
      Hero& h = game.heroes[id];
      if (h.owner != local || (c == 3 && s == 0 && id == 75)) continue;
      // The copy keeps the hero's own fields, not those of the cell it stands on.
      const bool onMap = h.placement.placed != 0;
      if (onMap) game.RemoveFromMap(h.placement);
      carried.push_back(h);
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
    std::stable_sort(carried.begin(), carried.end(), CompareCarriedHeroes);
    const int n = std::min({static_cast<int>(carried.size()), most, MAX_CARRIED_HEROES});
    game.campaignState[CARRIED_COUNT_OFFSET + outSlot] = static_cast<uint8_t>(n);
    for (int k = 0; k < n; ++k) StoreCarriedHero(game, outSlot, k, carried[k]);
  }

  WriteI32(game, KEY_ARTIFACT_OFFSET, -1);
  game.campaignState[KEY_ARTIFACT_OFFSET + 4] = 0;
  for (int k = 0; k < 2; ++k) {
    const size_t entry = settings + 14 + static_cast<size_t>(k) * 5;
    const int artifact = ReadI32(game, entry);
    if (artifact == -1 || currentPlayerIndex < 0 || currentPlayerIndex >= MAX_PLAYERS) continue;
    bool owned = false;
    for (const Hero& h : game.heroes) owned |= h.owner == currentPlayerIndex && h.OwnsArtifact(artifact);
    if (!owned) continue;
    WriteI32(game, KEY_ARTIFACT_OFFSET, artifact);
    game.campaignState[KEY_ARTIFACT_OFFSET + 4] = game.campaignState[entry + 4];
    break;
  }
}

}  // namespace campaign

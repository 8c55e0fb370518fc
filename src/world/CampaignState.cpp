#include "world/CampaignState.h"

#include "world/Game.h"

namespace campaign {

namespace {

int32_t ReadI32(const Game& game, size_t offset) {
  if (offset + 4 > game.campaignState.size()) return -1;
  const uint8_t* p = game.campaignState.data() + offset;
  return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24));
}

size_t SettingsOffset(const Game& game) {
  int c = CurrentCampaign(game), s = CurrentScenario(game);
  return SETTINGS_OFFSET + static_cast<size_t>((c * 32 + s) * SETTINGS_SIZE);
}

}  // namespace

int CurrentScenario(const Game& game) { return game.campaignState.empty() ? 0 : game.campaignState[0] & 31; }
int CurrentCampaign(const Game& game) { return game.campaignState.size() < 2 ? 0 : game.campaignState[1] & 7; }

int InSlot(const Game& game) {
  int slot = ReadI32(game, SettingsOffset(game) + 6);
  return slot == 0 || slot == 1 ? slot : -1;
}

int BannedArtifact(const Game& game, int k) {
  if (k < 0 || k > 1) return -1;
  return ReadI32(game, SettingsOffset(game) + 14 + static_cast<size_t>(k) * 5);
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

}  // namespace campaign

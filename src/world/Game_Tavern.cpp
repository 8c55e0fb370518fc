// The tavern hero pool: each player's two tavern slots and the game's own pair. Heroes offered
// in a tavern are reserved (pool state 64) so that no other pick takes them; a hero that
// retreated or surrendered waits in its owner's tavern (HERO_IN_TAVERN) and is not released
// by the weekly refresh.
#include <algorithm>

#include "world/Game.h"
#include "world/tables/HeroTraits.h"

namespace {

bool ValidHeroId(int id) { return id >= 0 && id < MAX_HEROES; }

}  // namespace

void Game::ReleaseTavernHeroes(std::array<int32_t, 2>& pair) {
  for (int32_t& slot : pair) {
    if (!ValidHeroId(slot) || (heroes[slot].heroFlags & HERO_IN_TAVERN)) continue;
    heroPool[slot] = HERO_POOL_FREE;
    slot = -1;
  }
}

void Game::RefillTavern(std::array<int32_t, 2>& pair, int townType) {
  for (int i = 0; i < 2; ++i) {
    if (pair[i] != -1) continue;
    int other = pair[1 - i];
    int avoidClass = ValidHeroId(other) ? heroes[other].heroClass : NUM_HERO_CLASSES;
    int id = PickRandomFreeHero(townType, avoidClass, i == 0);
    if (!ValidHeroId(id)) continue;  // no hero is free: the slot stays empty
    pair[i] = id;
    heroPool[id] = HERO_POOL_RESERVED;
    Hero& hero = heroes[id];
    for (int b = BACKPACK_SIZE - 1; b >= 0; --b) {
      Artifact a = hero.backpack[b];
      if (a.id != -1 && hero.EquipArtifact(a, -1)) hero.RemoveBackpackItem(b);
    }
    hero.spellPoints = static_cast<int16_t>(hero.GetSpellPointMaximum());
  }
}

void Game::RefillTavernSlot(std::array<int32_t, 2>& pair, int slot, int townType) {
  if (slot < 0 || slot > 1) return;
  int other = pair[1 - slot];
  int avoidClass = ValidHeroId(other) ? heroes[other].heroClass : NUM_HERO_CLASSES;
  int id = PickRandomFreeHero(townType, avoidClass, false);
  if (!ValidHeroId(id)) {
    pair[slot] = -1;
    return;
  }
  pair[slot] = id;
  heroPool[id] = HERO_POOL_RESERVED;
  heroes[id].spellPoints = static_cast<int16_t>(heroes[id].GetSpellPointMaximum());
}

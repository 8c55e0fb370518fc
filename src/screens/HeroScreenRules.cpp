/*
 * Answers the hero screen's questions from the hero, the army and the global game, and leaves
 * acting on the answers to the caller. HeroDismissAllowed starts from HeroDismissalForbidden and
 * adds conditions of its own. The two army functions share Occupied as their test for a filled
 * slot, so a press and its mark agree on what is empty.
 */
#include "screens/HeroScreenRules.h"

#include <cstring>

#include "world/CampaignState.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/tables/HeroTraits.h"

namespace {

constexpr int TOWN_CLASS = 98;

// A type without creatures counts as empty. The range test comes first so that a bad slot is not
// used as an index.
bool Occupied(const Army& army, int slot) {
  return slot >= 0 && slot < ARMY_SLOTS && army.types[static_cast<size_t>(slot)] >= 0 &&
         army.counts[static_cast<size_t>(slot)] > 0;
}

}  // namespace

bool HeroDismissalForbidden(const Hero& hero, bool callerForbids) {
  if (callerForbids) return true;
  if (hero.placement.placed && hero.placement.savedClass == TOWN_CLASS) return true;
  return game && game->lossCondition.type == 1 && game->lossCondition.heroIndex == hero.id;
}

bool HeroDismissAllowed(const Hero& hero, bool callerForbids, bool viewOnly) {
  if (HeroDismissalForbidden(hero, callerForbids) || viewOnly || !game) return false;
  const Player& local = game->GetLocalPlayer();
  // Dismissing the only hero without owning a town would leave the player with neither.
  return local.townCount >= 1 || local.heroCount != 1;
}

int HeroBiographyLine(const Hero& hero) {
  if (game && campaignGameFlag) {
    const int campaignIndex = campaign::CurrentCampaign(*game), scenario = campaign::CurrentScenario(*game);
    // The campaign lines come before the name comparison, so these heroes get them even when
    // renamed.
    if (campaignIndex == 1 && scenario == 0 && hero.id == 4) return BIOGRAPHY_CAMPAIGN_HERO_4;
    if (campaignIndex == 3 && scenario == 2 && hero.id == 5) return BIOGRAPHY_CAMPAIGN_HERO_5;
  }
  if (hero.id < 0 || hero.id >= NUM_HEROES) return -1;
  const std::string& defaultName = heroTraits[static_cast<size_t>(hero.id)].name;
  return std::strncmp(hero.name, defaultName.c_str(), sizeof hero.name) == 0 ? hero.id : -1;
}

int64_t NextLevelExperience(int level) { return ExperienceForLevel(level + 1); }

HeroArmyAction DecideHeroArmyPress(const Army& army, int slot, int selected, bool right, bool splitMode, bool shift,
                                   bool viewOnly) {
  if (slot < 0 || slot >= ARMY_SLOTS) return HeroArmyAction::NONE;
  if (right) return Occupied(army, slot) ? HeroArmyAction::CREATURE_INFO_POPUP : HeroArmyAction::NONE;
  // Tested before viewOnly, so a second press opens the information window in a view-only screen
  // too.
  if (slot == selected) return HeroArmyAction::CREATURE_INFO;
  if (selected < 0 || viewOnly) return Occupied(army, slot) ? HeroArmyAction::SELECT : HeroArmyAction::NONE;
  const int moving = army.types[static_cast<size_t>(selected)];
  const bool empty = !Occupied(army, slot);
  const bool same = !empty && army.types[static_cast<size_t>(slot)] == moving;
  // With type 5 selected and Shift held, an empty slot or one of type 5 gives SPLIT, while type 7
  // still gives SWAP. Without Shift or split mode, type 5 gives MERGE.
  if ((splitMode || shift) && (empty || same)) return HeroArmyAction::SPLIT;
  if (same) return HeroArmyAction::MERGE;
  return HeroArmyAction::SWAP;
}

bool HeroArmyMarkShown(const Army& army, int slot, int selected, bool splitMode) {
  if (slot < 0 || slot >= ARMY_SLOTS) return false;
  if (!Occupied(army, slot)) return splitMode;
  if (slot == selected) return !splitMode;
  return splitMode && selected >= 0 && selected < ARMY_SLOTS &&
         army.types[static_cast<size_t>(slot)] == army.types[static_cast<size_t>(selected)];
}

// The hero screen's rules that do not need the window: who may dismiss a hero, which
// biography a hero shows, what a press on an army slot does and which army slots are marked.
#pragma once

#include <cstdint>

struct Army;
struct Hero;

// Dismissal is forbidden when the caller says so, for a hero that stands in a town, and for
// the hero whose loss loses the scenario.
bool HeroDismissalForbidden(const Hero& hero, bool callerForbids);
// The dismiss button works when dismissal is not forbidden, the hero is not only shown, and
// the local player owns a town or has other than exactly one hero.
bool HeroDismissAllowed(const Hero& hero, bool callerForbids, bool viewOnly);

// The "HeroBios.txt" line a hero's portrait explains: the two campaign heroes' own lines in
// their scenarios, else the hero's id; -1 when the player renamed the hero (its name is shown).
int HeroBiographyLine(const Hero& hero);
constexpr int BIOGRAPHY_CAMPAIGN_HERO_5 = 128;  // campaign 3, scenario 2, hero 5
constexpr int BIOGRAPHY_CAMPAIGN_HERO_4 = 129;  // campaign 1, scenario 0, hero 4

// The experience a hero of `level` needs for the next level.
int64_t NextLevelExperience(int level);

// What a press on army slot `slot` does.
enum class HeroArmyAction {
  NONE,
  CREATURE_INFO,        // the full information window; the selection is cleared afterwards
  CREATURE_INFO_POPUP,  // the pop-up, the selection kept
  SELECT,
  SPLIT,                // the split dialog between the selected slot and this one
  MERGE,                // the selected stack joins this slot's
  SWAP,                 // the two slots change places (or the stack moves to an empty one)
};
// `selected` is the selected slot (-1 none); shift is a Shift key held with the press.
HeroArmyAction DecideHeroArmyPress(const Army& army, int slot, int selected, bool right, bool splitMode, bool shift,
                                   bool viewOnly);
// Whether the mark of army slot `slot` shows: the selected slot outside split mode; in split
// mode the slots the selected stack may split onto (empty ones and those of its creature).
bool HeroArmyMarkShown(const Army& army, int slot, int selected, bool splitMode);

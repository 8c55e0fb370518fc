// SkillWorth: what a secondary skill is worth to a computer player's hero, whether he should
// take a new one at all (his eight places are few), and his pick between two skills offered
// at a level-up. The object valuation, the university and the level-up share these worths.
//
// `full` weighs a skill against the hero as he stands (his army, shooters, spell worths,
// war machines); without it the worths are the rough ones for a hero not yet measured.
#pragma once

#include <cstdint>

struct Hero;

// The map statistics the terrain skills are weighed by: the share of water among the counted
// cells, and of cells costing more than a plain step at each Pathfinding level 0-2. The map
// analysis fills them when a game starts or is loaded; 0 until then.
struct AiMapFractions {
  double water = 0.0;
  double rough[3] = {0.0, 0.0, 0.0};
};
extern AiMapFractions aiMapFractions;

// The worth of the hero learning `skill` (or raising it by a level): 0 for a skill he has at
// Expert, for one he lacks when his eight places are taken, and for an id outside 0-27.
int32_t SkillWorthForHero(const Hero& hero, int skill, bool full);
// Whether a new skill is among the ones most worth the places the hero has left; always true
// for a skill he has.
bool SkillCanBeLearned(const Hero& hero, int skill, bool full);
// What one more level of the magic school skill adds to the hero's best spell.
int32_t SchoolLevelGain(const Hero& hero, int skill);
// The pick between the two skills offered at a level-up (b may be -1 for a single offer).
int AiChooseLevelUpSkill(const Hero& hero, int a, int b, bool full);

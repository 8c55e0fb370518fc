// The worth of each secondary skill is a rough figure of what it adds in the computer players'
// unit of worth: skills that act in battle scale with the army (e), the archery bonus with the
// shooters (f), the magic skills with what a point of power or knowledge is worth to the hero.
#include "ai/SkillWorth.h"

#include <algorithm>
#include <array>

#include "ai/HeroValue.h"
#include "ai/PlayerPlan.h"
#include "world/Hero.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"

// Scales two worths below: rough, picked by the level held, for pathfinding, and water for
// navigation.
AiMapFractions aiMapFractions;

namespace {

constexpr int EXPERT = 3;
constexpr int BALLISTA = 4, FIRST_AID_TENT = 6;

int32_t Truncate(double v) { return TruncateWorth(v); }

}  // namespace

// The worth is that of the next level, not of the skill as it stands, so a skill at the top level
// is worth 0, as is a new one when the hero has no place left. With full unset, the army,
// artifacts and spells are ignored and fixed rough figures are used, which is much cheaper.
int32_t SkillWorthForHero(const Hero& hero, int skill, bool full) {
  if (skill < 0 || skill >= NUM_SECONDARY_SKILLS) return 0;
  const int level = hero.skillLevel[static_cast<size_t>(skill)];
  if (level >= EXPERT) return 0;
  if (level == 0 && hero.skillCount >= MAX_HERO_SKILLS) return 0;
  // These starting values keep the army skills from falling to nothing for a hero with few troops.
  // Twenty shooters of value 100 raise e to 3000 and f to 2500, so archery not yet learned is
  // worth 2500 x 16 / 100 = 400.
  int64_t e = 1000, f = 500;
  if (full) {
    for (int s = 0; s < ARMY_SLOTS; ++s) {
      const int type = hero.army.types[s];
      if (type < 0 || type >= NUM_CREATURES || hero.army.counts[s] <= 0) continue;
      const int64_t value = int64_t{creatureTraits[static_cast<size_t>(type)].aiValue} * hero.army.counts[s];
      e += value;
      if (creatureTraits[static_cast<size_t>(type)].flags & CREATURE_RANGED) f += value;
    }
  }
  const int64_t power = hero.GetPrimary(2), knowledge = hero.GetPrimary(3);
  const int64_t powerWorth = hero.aiPowerWorth, knowledgeWorth = hero.aiKnowledgeWorth;
  const bool wisdom = hero.skillLevel[SKILL_WISDOM] > 0;
  // Index into the three-entry tables by the level held now: entry 0 is for learning the skill,
  // entry 2 for the last step up.
  const int l = std::min(level, 2);
  int64_t w = 0;
  switch (skill) {
    case SKILL_PATHFINDING: w = Truncate(static_cast<double>(e) * aiMapFractions.rough[l] * 0.25); break;
    case SKILL_ARCHERY: {
      static constexpr int kArchery[3] = {16, 7, 11};
      w = f * kArchery[l] / 100;
      break;
    }
    case SKILL_LOGISTICS: w = e / 10; break;
    case SKILL_SCOUTING: w = e / 20; break;
    case SKILL_DIPLOMACY: w = e / 100; break;
    case SKILL_NAVIGATION: w = Truncate(static_cast<double>(e) * aiMapFractions.water * 0.5); break;
    case SKILL_LEADERSHIP: w = e / 50; break;
    case SKILL_WISDOM: w = full ? power * powerWorth / 2 : 25 * power; break;
    case SKILL_MYSTICISM: w = full ? knowledgeWorth / 10 : 1; break;
    case SKILL_LUCK: w = e / 50; break;
    case SKILL_BALLISTICS: w = e / 8; break;
    case SKILL_EAGLE_EYE: w = !wisdom ? 0 : full ? powerWorth / 5 : 2; break;
    case SKILL_NECROMANCY: w = e / 20; break;
    case SKILL_ESTATES: {
      static constexpr int kEstates[3] = {725, 725, 1550};
      // A hero without a valid owner is valued with the weights of player 0, which keeps the index
      // inside the array.
      const int owner = hero.owner >= 0 && hero.owner < 8 ? hero.owner : 0;
      w = full ? Truncate(aiPlayerPlans[static_cast<size_t>(owner)].weight[6] * kEstates[l]) : kEstates[l];
      break;
    }
    // The four schools are measured on the hero's real spells when full is set. Otherwise wisdom
    // decides: with it they all score 10 x power, without it each has its own small constant.
    case SKILL_FIRE_MAGIC: w = full ? SchoolLevelGain(hero, skill) : wisdom ? 10 * power : 0; break;
    case SKILL_AIR_MAGIC: w = full ? SchoolLevelGain(hero, skill) : wisdom ? 10 * power : 25; break;
    case SKILL_WATER_MAGIC: w = full ? SchoolLevelGain(hero, skill) : wisdom ? 10 * power : 3; break;
    case SKILL_EARTH_MAGIC: w = full ? SchoolLevelGain(hero, skill) : wisdom ? 10 * power : 30; break;
    case SKILL_SCHOLAR: w = !wisdom ? 0 : full ? power * powerWorth / 10 : 5 * power; break;
    case SKILL_TACTICS: w = e / 50; break;
    // In the full valuation the skill is worth nothing without the war machine it serves; the
    // rough one doesn't look. First aid follows the same rule.
    case SKILL_ARTILLERY: w = full && !hero.HasArtifact(BALLISTA) ? 0 : 10 * int64_t{hero.GetPrimary(0)}; break;
    case SKILL_LEARNING: w = e / 20; break;
    case SKILL_OFFENSE:
    case SKILL_ARMORER: w = 7 * e / 100; break;
    case SKILL_INTELLIGENCE: w = full ? knowledge * knowledgeWorth / 4 : 10 * knowledge; break;
    case SKILL_SORCERY: w = full ? power * powerWorth / 20 : 2 * power; break;
    case SKILL_RESISTANCE: w = e / 40; break;
    case SKILL_FIRST_AID: w = full && !hero.HasArtifact(FIRST_AID_TENT) ? 0 : 250; break;
    default: break;
  }
  return static_cast<int32_t>(std::clamp<int64_t>(w, INT32_MIN, INT32_MAX));
}

// Compares the hero's best spell value before and after one more level in the school. It builds
// two spell models and copies the hero, so it is costly to call in a loop.
int32_t SchoolLevelGain(const Hero& hero, int skill) {
  if (skill < 0 || skill >= NUM_SECONDARY_SKILLS) return 0;
  const int32_t before = HeroSpellModel(hero).BestSpellValue(SPELL_CATEGORY_ALL);
  // Measured on a copy: the hero himself never changes.
  Hero raised = hero;
  uint8_t& level = raised.skillLevel[static_cast<size_t>(skill)];
  // At the top level the copy stays as it was, and the gain comes out as 0.
  level = static_cast<uint8_t>(std::min(level + 1, EXPERT));
  const int32_t after = HeroSpellModel(raised).BestSpellValue(SPELL_CATEGORY_ALL);
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{after} - before, INT32_MIN, INT32_MAX));
}

// Assumes the hero fills his free places with the most valuable skills he lacks, and tells whether
// this skill would be among them.
bool SkillCanBeLearned(const Hero& hero, int skill, bool full) {
  // A skill he has takes no new place.
  if (skill >= 0 && skill < NUM_SECONDARY_SKILLS && hero.skillLevel[static_cast<size_t>(skill)] > 0) return true;
  const int heroClass = std::clamp(hero.heroClass, 0, NUM_HERO_CLASSES - 1);
  std::array<int32_t, NUM_SECONDARY_SKILLS> worth{};
  std::array<int, NUM_SECONDARY_SKILLS> order{};
  for (int i = 0; i < NUM_SECONDARY_SKILLS; ++i) {
    order[static_cast<size_t>(i)] = i;
    const bool has = hero.skillLevel[static_cast<size_t>(i)] > 0;
    // Skills the hero's class can't be offered don't compete on worth. The skill asked about is
    // exempt, as it is already on the table.
    const bool noChance = i != skill && heroClassTraits[static_cast<size_t>(heroClass)].skillChance[static_cast<size_t>(i)] == 0;
    worth[static_cast<size_t>(i)] = has || noChance ? 0 : SkillWorthForHero(hero, i, full);
  }
  // Ascending by worth; this exchange sort fixes where equal worths fall, and so which of them
  // counts as more valuable.
  for (int i = 0; i < NUM_SECONDARY_SKILLS; ++i)
    for (int j = i + 1; j < NUM_SECONDARY_SKILLS; ++j)
      if (worth[static_cast<size_t>(order[static_cast<size_t>(j)])] < worth[static_cast<size_t>(order[static_cast<size_t>(i)])])
        std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
  // With two places free, the skill passes if it ranks first or second among those he lacks: the
  // first other skill takes one place, and a second other skill ends the search with false.
  int places = MAX_HERO_SKILLS - hero.skillCount;
  for (int k = NUM_SECONDARY_SKILLS - 1; k >= 0; --k) {
    const int s = order[static_cast<size_t>(k)];
    if (hero.skillLevel[static_cast<size_t>(s)] > 0) continue;
    if (s == skill) return true;
    if (places <= 1) return false;
    --places;
  }
  // Reached only for a skill number out of range, since a valid one has been found or refused by
  // now.
  return true;
}

// An invalid choice yields the other one unexamined, so the result is itself invalid when both
// are.
int AiChooseLevelUpSkill(const Hero& hero, int a, int b, bool full) {
  if (a < 0 || a >= NUM_SECONDARY_SKILLS) return b;
  if (b < 0 || b >= NUM_SECONDARY_SKILLS) return a;
  const bool newA = hero.skillLevel[static_cast<size_t>(a)] == 0;
  const bool newB = hero.skillLevel[static_cast<size_t>(b)] == 0;
  // When just one choice is new, worths aren't compared directly: the new skill wins if it
  // deserves one of the remaining places, else the known one is raised.
  if (newA != newB) {
    const int fresh = newA ? a : b, known = newA ? b : a;
    return SkillCanBeLearned(hero, fresh, full) ? fresh : known;
  }
  // Both are new or both known, so the higher worth decides, and a tie goes to a.
  return SkillWorthForHero(hero, a, full) < SkillWorthForHero(hero, b, full) ? b : a;
}

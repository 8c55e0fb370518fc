// Experience, level-ups and the morale and luck explanations of a hero.
//
// Every level-up reseeds the shared generator from the new level and the hero's fixed
// levelUpSeed, so the raised primary skill and the skills offered at each level are the same on
// every machine of a network game and in every replay. A local human picks an offer in the
// level-up dialog; a computer player (or a timed-out dialog, or a hero being set up) lets the
// computer players' rule choose.
#include <algorithm>
#include <cstdlib>

#include "engine/core/FormatString.h"
#include "engine/core/Random.h"
#include "engine/res/StartupTexts.h"
#include "world/CampaignState.h"
#include "world/ComputerPlayer.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/TurnScreen.h"
#include "world/WorldHooks.h"
#include "world/tables/BuildingNames.h"
#include "world/tables/HeroTraits.h"

namespace {

constexpr int64_t EXPERIENCE_TABLE[12] = {0, 1000, 2000, 3200, 4600, 6200, 8000, 10000, 12200, 14700, 17500, 20600};

bool IsMagicSchool(int skill) { return skill >= SKILL_FIRE_MAGIC && skill <= SKILL_EARTH_MAGIC; }

// The campaign's experience cap for a local human's hero in a campaign game, else -1.
int64_t CampaignExperienceCap(const Hero& h) {
  if (!campaignGameFlag || !game || !game->IsLocalHumanPlayer(h.owner)) return -1;
  return campaign::ExperienceCap(*game);
}

// Weighted draw over skills: n = random 1 to the sum, the first weight that brings n to 0 or
// below wins; -1 for a zero sum.
template <typename Weights>
int DrawWeighted(const Weights& weights) {
  int sum = 0;
  for (const auto& [skill, w] : weights) sum += w;
  if (sum <= 0) return -1;
  int n = RandomInRange(1, sum);
  for (const auto& [skill, w] : weights) {
    n -= w;
    if (n <= 0) return skill;
  }
  return -1;
}

// Builds a morale or luck explanation, one source per line, with the running total of the
// listed sources; the difference to the real bonus comes last.
struct Explanation {
  std::string text;
  int total = 0;
  // Every line starts with a line break, the first too: the box puts the text under its heading.
  void Line(const std::string& line) { text += '\n' + line; }
  void Add(const std::string& line, int amount) {
    Line(line);
    total += amount;
  }
};

bool OwnerHasGrailTown(const Hero& h, int townType) {
  const Player* p = h.GetOwner();
  if (!p || !game) return false;
  for (int i = 0; i < p->townCount && i < MAX_PLAYER_TOWNS; ++i) {
    int t = p->townIds[i];
    if (t < static_cast<int>(game->towns.size()) && game->towns[t].townType == townType &&
        game->towns[t].TestBuildingBit(26, false))
      return true;
  }
  return false;
}

}  // namespace

int64_t ExperienceForLevel(int level) {
  if (level <= 1) return 0;
  if (level <= 12) return EXPERIENCE_TABLE[level - 1];
  int64_t total = EXPERIENCE_TABLE[11], step = EXPERIENCE_TABLE[11] - EXPERIENCE_TABLE[10];
  for (int l = 13; l <= level; ++l) {
    step = step * 12 / 10;  // 1.2 times the step before, truncated
    total += step;
  }
  return total;
}

int64_t ExperienceToNextLevel(int level) { return ExperienceForLevel(level + 1) - ExperienceForLevel(level); }

int LevelForExperience(int64_t experience) {
  int level = 1;
  while (level < MAX_HERO_LEVEL && ExperienceForLevel(level + 1) <= experience) ++level;
  return level;
}

int Hero::GainExperience(int amount, bool runLevelUp, bool message) {
  int64_t cap = CampaignExperienceCap(*this);
  int64_t total = int64_t{experience} + amount;
  if (cap >= 0 && total > cap) {
    if (experience < cap) {
      experience = static_cast<int32_t>(cap);
      if (runLevelUp) CheckLevelUp();
    }
    if (experience > cap) experience = static_cast<int32_t>(cap);
    if (message) worldHooks.showMessage(FormatText(GeneralText(2), name));
    return 0;
  }
  experience = static_cast<int32_t>(std::clamp<int64_t>(total, 0, INT32_MAX));
  int oldLevel = heroLevel;
  int target = LevelForExperience(experience);
  if (runLevelUp) CheckLevelUp();
  return target - oldLevel;
}

int Hero::CheckLevelUp() {
  int target = LevelForExperience(experience);
  const HeroClassTraits& cls = heroClassTraits[std::clamp(heroClass, 0, NUM_HERO_CLASSES - 1)];
  while (heroLevel < target) {
    ++heroLevel;
    std::string text = FormatText(GeneralText(445), name);
    uint32_t seed = static_cast<uint32_t>(heroLevel) * 214013u + uint32_t{levelUpSeed} * 156823u + 154079u;
    SeedRandom(static_cast<int>(seed));

    // Primary skill by the class's chances; a table whose chances fall short stops at knowledge.
    const auto& chance = heroLevel <= 9 ? cls.primaryChanceLow : cls.primaryChanceHigh;
    int r = RandomInRange(1, 100);
    int raised = 0;
    while (raised < 3 && r > chance[raised]) r -= chance[raised++];
    primary[raised] = static_cast<int8_t>(std::min(127, primary[raised] + 1));
    text += FormatString("\n%s +1", primarySkillNames[raised] ? primarySkillNames[raised] : "");

    int offerA = ChooseSkillOffer(1, 3, -1);
    if (offerA < 0) offerA = ChooseSkillOffer(0, 3, -1);
    if (IsMagicSchool(offerA)) lastSchoolOfferLevel = heroLevel;
    int offerB = ChooseSkillOffer(0, 1, offerA);
    if (offerB < 0) offerB = ChooseSkillOffer(0, 3, offerA);
    if (offerA < 0) std::swap(offerA, offerB);
    for (int offer : {offerA, offerB}) {
      if (offer == SKILL_WISDOM) lastWisdomOfferLevel = static_cast<uint8_t>(heroLevel);
      if (IsMagicSchool(offer)) lastSchoolOfferLevel = heroLevel;
    }

    int chosen = offerA;
    if (!startingNewGame && game && game->IsLocalHumanPlayer(owner)) {
      auto frame = [this](int skill) { return skill < 0 ? -1 : 3 + 3 * skill + skillLevel[skill]; };
      if (offerB >= 0)
        text += FormatText(GeneralText(205), SkillLevelName(skillLevel[offerA] + 1),
                             secondarySkillTraits[offerA].name.c_str(), SkillLevelName(skillLevel[offerB] + 1),
                             secondarySkillTraits[offerB].name.c_str());
      int result = Screen().ChooseLevelUpSkill(*this, raised, frame(offerA), frame(offerB), text);
      if (offerB >= 0) {
        if (result == LEVEL_UP_OFFER_A)
          chosen = offerA;
        else if (result == LEVEL_UP_OFFER_B)
          chosen = offerB;
        else
          chosen = Computer().ChooseLevelUpSkill(*this, offerA, offerB, false, false);
      }
    } else if (offerB >= 0) {
      chosen = Computer().ChooseLevelUpSkill(*this, offerA, offerB, false, false);
    }
    if (chosen >= 0) AddSecondarySkill(chosen, 1);
  }
  return heroLevel;
}

int Hero::ChooseSkillOffer(int lowest, int bound, int excluded) {
  if (skillCount >= MAX_HERO_SKILLS) lowest = 1;  // only skills the hero has may be offered
  if (lowest >= bound) return -1;
  const HeroClassTraits& cls = heroClassTraits[std::clamp(heroClass, 0, NUM_HERO_CLASSES - 1)];
  bool odd = (heroClass & 1) != 0;
  int wisdomInterval = odd ? 3 : 6, schoolInterval = odd ? 3 : 4;
  auto inRange = [&](int skill) { return skillLevel[skill] >= lowest && skillLevel[skill] < bound; };

  if (heroLevel >= lastWisdomOfferLevel + wisdomInterval && inRange(SKILL_WISDOM) && excluded != SKILL_WISDOM)
    return SKILL_WISDOM;
  if (heroLevel >= lastSchoolOfferLevel + schoolInterval && !IsMagicSchool(excluded)) {
    std::vector<std::pair<int, int>> weights;
    for (int s = SKILL_FIRE_MAGIC; s <= SKILL_EARTH_MAGIC; ++s)
      if (inRange(s)) weights.emplace_back(s, skillLevel[s] ? 1 : cls.skillChance[s]);
    int school = DrawWeighted(weights);
    if (school >= 0) return school;
  }
  std::vector<std::pair<int, int>> weights;
  for (int s = 0; s < NUM_SECONDARY_SKILLS; ++s)
    if (s != excluded && inRange(s)) weights.emplace_back(s, cls.skillChance[s]);
  return DrawWeighted(weights);
}

std::string Hero::DescribeMorale() const {
  constexpr int MORALE = 7;
  Explanation e;
  if (heroFlags & HERO_MORALE_FORCED) e.Add(GeneralText(438), 500);
  static constexpr int ARTIFACTS[5][3] = {{108, 3, 26}, {45, 1, 4}, {49, 1, 5}, {50, 1, 6}, {51, 1, 7}};
  for (const auto& a : ARTIFACTS)
    if (HasArtifact(a[0])) e.Add(ArrayText(MORALE, a[2]), a[1]);
  static constexpr uint32_t FLAGS[12][3] = {{0x2000000, 1, 8}, {0x4, 1, 9},      {0x80, 1, 10},  {0x100, 1, 11},
                                            {0x4000000, 2, 12}, {0x400, -1u, 13}, {0x200, -1u, 14}, {0x40, 1, 15},
                                            {0x800, -1u, 16},  {0x10000, 1, 17},  {0x4000, 1, 18}, {0x200000, -3u, 19}};
  for (const auto& f : FLAGS)
    if (heroFlags & f[0]) e.Add(ArrayText(MORALE, static_cast<int>(f[2])), static_cast<int>(f[1]));
  int leadership = GetSkillLevel(SKILL_LEADERSHIP);
  if (leadership >= 1) e.Add(ArrayText(MORALE, 19 + leadership), leadership);
  if (OwnerHasGrailTown(*this, 0)) e.Add(FormatString("%s +2", GetBuildingName(0, 26)), 2);
  int d = GetMoraleBonus(false, false) - e.total;
  if (d < 0) e.Line(FormatText(ArrayText(MORALE, 24), -d));
  if (d > 0) e.Line(FormatText(ArrayText(MORALE, 25), d));
  return e.text;
}

std::string Hero::DescribeLuck() const {
  constexpr int LUCK = 6;
  Explanation e;
  if (heroFlags & HERO_LUCK_FORCED) e.Add(GeneralText(438), 500);
  static constexpr int ARTIFACTS[5][3] = {{108, 3, 21}, {45, 1, 4}, {46, 1, 5}, {47, 1, 6}, {48, 1, 7}};
  for (const auto& a : ARTIFACTS)
    if (HasArtifact(a[0])) e.Add(ArrayText(LUCK, a[2]), a[1]);
  // Flag, amount, text; text 10 takes the signed amount.
  static constexpr int FLAGS[10][3] = {{0x8, 2, 8},          {0x10, 1, 9},         {0x20, -1, 10},   {0x8000000, 1, 10},
                                       {0x10000000, 2, 10}, {0x20000000, 3, 10}, {0x1000, -2, 11}, {0x2000, 1, 12},
                                       {0x8000, 1, 13},      {0x10000, 1, 14}};
  for (const auto& f : FLAGS) {
    if (!(heroFlags & static_cast<uint32_t>(f[0]))) continue;
    if (f[2] == 10)
      e.Add(FormatText(ArrayText(LUCK, 10), FormatString("%+d", f[1]).c_str()), f[1]);
    else
      e.Add(ArrayText(LUCK, f[2]), f[1]);
  }
  int luck = GetSkillLevel(SKILL_LUCK);
  if (luck >= 1) e.Add(ArrayText(LUCK, 14 + luck), luck);
  if (OwnerHasGrailTown(*this, 1)) e.Add(FormatString("%s +2", GetBuildingName(1, 26)), 2);
  int d = GetLuckBonus(nullptr, false, false) - e.total;
  if (d < 0) e.Line(FormatText(ArrayText(LUCK, 19), -d));
  if (d > 0) e.Line(FormatText(ArrayText(LUCK, 20), d));
  return e.text;
}

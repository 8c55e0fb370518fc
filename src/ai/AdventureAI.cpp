/*
 * Answers the game rules' questions for computer players, mostly by passing them to free
 * functions, and prepares the figures those players use during a turn. The constructor builds the
 * artifact value table and the destructor frees it, so code that reads the table must run between
 * the two. PrepareTurn starts a turn by storing worths in the hero and player records, where later
 * decisions can read them without repeating the spell model's work.
 */
#include "ai/AdventureAI.h"

#include <algorithm>

#include "ai/ArmyManagement.h"
#include "ai/ArtifactValue.h"
#include "ai/BattleSim.h"
#include "ai/HeroValue.h"
#include "ai/PlayerPlan.h"
#include "ai/SkillWorth.h"
#include "ai/VisitAnswers.h"
#include "world/Game.h"

AdventureAI* adventureAI = nullptr;

bool AdventureAI::SimulateBattle(Hero& attacker, Hero* defender, Army& defenderArmy, Town* town, const MapCell* cell) {
  // The leading :: is needed: without it the name would find this member, which would call itself
  // without end.
  return ::SimulateBattle(attacker, defender, defenderArmy, town, cell);
}

void AdventureAI::EquipFromBackpack(Hero& hero) { AiEquipFromBackpack(hero); }

void AdventureAI::ArrangeArmyForBattle(Hero& hero, const Hero* enemy, const Army& enemyArmy) {
  AiArrangeArmyForBattle(hero, enemy, enemyArmy);
}

// The last flag is ignored; only the first reaches the choice.
int AdventureAI::ChooseLevelUpSkill(const Hero& hero, int skillA, int skillB, bool firstFlag, bool) {
  return AiChooseLevelUpSkill(hero, skillA, skillB, firstFlag);
}

void AdventureAI::AcceptJoiningCreatures(Hero& hero, int type, int count) { AiAcceptJoiningCreatures(hero, type, count); }

bool AdventureAI::PrefersNotToFight(Hero& hero, const MapCell& cell, int type, int count, int cost) {
  return AiPrefersNotToFight(hero, cell, type, count, cost);
}

void AdventureAI::VisitOwnTown(Hero& hero, Town& town) { AiVisitOwnTown(hero, town); }
void AdventureAI::RecruitAtDwelling(Hero& hero, Dwelling& dwelling) { AiRecruitAtDwelling(hero, dwelling); }
void AdventureAI::TakeFromGarrison(Hero& hero, Garrison& garrison) { AiTakeFromGarrison(hero, garrison); }

bool AdventureAI::CostExceedsGain(const Hero& hero, int resource, int cost, int gain) {
  return AiCostExceedsGain(hero, resource, cost, gain);
}

int AdventureAI::ChooseBetweenTwo(const Hero& hero) { return AiChooseBetweenTwo(hero); }

void AdventureAI::BuyAtArtifactMerchant(Hero& hero, std::array<int32_t, 7>& offers) {
  AiBuyArtifacts(hero, offers, 5);  // a merchant trades as five market places would
}

void AdventureAI::BuyWarMachines(Hero& hero) { AiBuyWarMachines(hero); }
void AdventureAI::BuyUpgrades(Hero& hero) { AiBuyUpgrades(hero); }
void AdventureAI::AcceptCreatureOffer(Hero& hero, int type, int16_t& count) { AiAcceptCreatureOffer(hero, type, count); }
void AdventureAI::LearnSkills(const MapCell& cell, Hero& hero) { AiLearnSkills(cell, hero); }
void AdventureAI::HeroesMeet(Hero& a, Hero& b) { AiHeroesMeet(a, b); }

AdventureAI::AdventureAI() {
  BuildArtifactValueTable();
  InitAiObjectClassTables();
}

// The pointer is cleared only if it names this object, so a different computer player stays
// installed.
AdventureAI::~AdventureAI() {
  // Deleted at shutdown: the game rules must not reach it any more.
  if (computerPlayer == this) computerPlayer = nullptr;
  FreeArtifactValueTable();
}

// Each worth is a difference: raise one figure of the spell model, ask for the best spell value
// again, subtract the starting value, then put the figure back. A figure left raised would leak
// into the worths after it.
void AdventureAI::SetupHeroForTurn(Hero& hero) {
  hero.aiExperienceWeight = static_cast<float>(ExperienceWeight(hero, hero.army));
  HeroSpellModel model(hero);
  const int32_t base = model.BestSpellValue(SPELL_CATEGORY_ALL);
  auto gain = [&model, base] { return model.BestSpellValue(SPELL_CATEGORY_ALL) - base; };

  ++model.power;
  ++model.duration;
  // Duration is raised here as well, so the worth of power includes a longer effect. The floor of
  // 10 keeps power from looking worthless to a hero who gains nothing now; duration has no such
  // floor.
  hero.aiPowerWorth = std::max(10, gain());
  --model.power;
  hero.aiDurationWorth = gain();
  --model.duration;

  model.spellPoints += 30;  // ten spell points a point of knowledge
  // Thirty spell points stand for three points of knowledge, hence the division. A gain of 45
  // gives 15, while a gain of 24 gives 8 and is lifted to 10.
  hero.aiKnowledgeWorth = std::max(10, gain() / 3);
  const int32_t maximum = model.spellPoints - 30;

  model.spellPoints = hero.spellPoints;
  const int32_t current = model.BestSpellValue(SPELL_CATEGORY_ALL);
  model.spellPoints = maximum;
  // Compares the best spell value at the model's own spell points with that at the hero's present
  // ones. With 20 of 50 points that is the value at 50 less the value at 20; at 50 or more it is
  // 0.
  hero.aiRestoreManaWorth = hero.spellPoints >= maximum ? 0 : model.BestSpellValue(SPELL_CATEGORY_ALL) - current;
  // Doubling is also measured from the present points: with a maximum of 50, a hero holding 60
  // gains nothing from a refill but may still gain from 100.
  model.spellPoints = 2 * maximum;
  hero.aiDoubleManaWorth = hero.spellPoints >= 2 * maximum ? 0 : model.BestSpellValue(SPELL_CATEGORY_ALL) - current;
}

void AdventureAI::PrepareTurn(int player) {
  if (!game || player < 0 || player >= MAX_PLAYERS) return;
  const Player& p = game->players[player];
  // The loop stops at both the hero count and the array's size, and ids outside the hero list are
  // skipped.
  for (int i = 0; i < p.heroCount && i < MAX_PLAYER_HEROES; ++i) {
    int id = p.heroIds[i];
    if (id >= 0 && id < static_cast<int>(game->heroes.size())) SetupHeroForTurn(game->heroes[id]);
  }
  int64_t sum = 0;
  // Ids 7 to 126 are 120 artifacts, which is why the sum is multiplied by 1/120: a sum of 240000
  // averages 2000. The 64-bit sum leaves room for large worths.
  for (int a = 7; a <= 126; ++a) sum += ValueOfArtifactForPlayer(Artifact{a, -1}, player);
  game->players[player].aiAverageArtifactWorth = static_cast<float>(static_cast<double>(sum) * (1.0 / 120.0));
  SetAggressionForDifficulty(game->setup.difficulty);
}

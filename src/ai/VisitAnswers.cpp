// The computer player's answers at visited objects. Each weighs what is offered against its
// price in the player's resource weights and acts at once; the exchange engine does the
// recruiting and the troop moves, the artifact valuation the purchases and the equipping.
#include "ai/VisitAnswers.h"

#include <algorithm>

#include "ai/AdventureAI.h"
#include "ai/ArmyExchange.h"
#include "ai/ArtifactValue.h"
#include "ai/BattleSim.h"
#include "ai/HeroValue.h"
#include "ai/ObjectWorth.h"
#include "ai/SkillWorth.h"
#include "screens/Recruitment.h"
#include "world/CampaignState.h"
#include "world/Game.h"
#include "world/MapRecords.h"
#include "world/ObjectDataBits.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"

namespace {

constexpr int FULL_BACKPACK = 64;
constexpr int UNIVERSITY_PRICE = 2000;

// Null when there is no game or the index is out of range. Every answer below that needs the
// player tests for this and gives up without changing anything.
Player* CurrentPlayer() {
  if (!game || currentPlayerIndex < 0 || currentPlayerIndex >= MAX_PLAYERS) return nullptr;
  return &game->players[static_cast<size_t>(currentPlayerIndex)];
}

bool Covers(const std::array<int32_t, 7>& stock, const std::array<int32_t, 7>& cost) {
  for (int r = 0; r < NUM_RESOURCES; ++r)
    if (stock[static_cast<size_t>(r)] < cost[static_cast<size_t>(r)]) return false;
  return true;
}

// Subtracts without a test, so the caller must have made sure with Covers, or a stock falls below
// 0.
void Pay(std::array<int32_t, 7>& stock, const std::array<int32_t, 7>& cost) {
  for (int r = 0; r < NUM_RESOURCES; ++r) stock[static_cast<size_t>(r)] -= cost[static_cast<size_t>(r)];
}

// The resources valued with the player's weights, each truncated.
int64_t WeighEach(const Player& p, const std::array<int32_t, 7>& amounts) {
  // Truncating each resource by itself matters: weighed amounts of 2.6 and 3.7 give 2 + 3 = 5, not
  // 6.
  int64_t v = 0;
  for (int r = 0; r < NUM_RESOURCES; ++r)
    v += TruncateWorth(amounts[static_cast<size_t>(r)] * p.aiResourceWeight[static_cast<size_t>(r)]);
  return v;
}

bool BackpackFull(const Hero& hero) { return hero.CountBackpackArtifacts(true) >= FULL_BACKPACK; }

}  // namespace

int32_t AiArtifactPurchaseWorth(int artifact, int markets) {
  const Player* p = CurrentPlayer();
  if (!p || artifact < 0 || artifact >= NUM_ARTIFACTS) return 0;
  int resource = RESOURCE_GOLD;
  // The call also sets `resource` to the one the price is asked in, so the stock and the weight
  // below must be read with it and not with gold.
  const int32_t price = ArtifactPriceForAi(artifact, markets, resource);
  if (p->resources[static_cast<size_t>(resource)] < price) return 0;
  // An artifact worth 3000 at a price of 10 units weighing 250 each leaves 500. A loss comes out
  // as 0, which AiBuyArtifacts never buys.
  const double worth = ValueOfArtifactForPlayer(Artifact{artifact, -1}, currentPlayerIndex) -
                       price * p->aiResourceWeight[static_cast<size_t>(resource)];
  return std::max(0, TruncateWorth(worth));
}

void AiBuyArtifacts(Hero& hero, std::array<int32_t, 7>& offers, int markets) {
  Player* p = CurrentPlayer();
  if (!p) return;
  // Every purchase lowers a stock, so all offers are weighed anew before the next. Each round
  // turns one offer into -1, which ends the loop after seven purchases at the latest.
  while (!BackpackFull(hero)) {
    int best = -1;
    int32_t bestWorth = 0;
    for (int i = 0; i < 7; ++i) {
      const int32_t worth = offers[static_cast<size_t>(i)] < 0 ? 0 : AiArtifactPurchaseWorth(offers[static_cast<size_t>(i)], markets);
      // Only a strictly greater worth replaces the choice, so the first of equal offers wins and
      // an offer worth 0 is left.
      if (worth > bestWorth) {
        best = i;
        bestWorth = worth;
      }
    }
    if (best < 0) break;
    const int artifact = offers[static_cast<size_t>(best)];
    int resource = RESOURCE_GOLD;
    const int32_t price = ArtifactPriceForAi(artifact, markets, resource);
    p->resources[static_cast<size_t>(resource)] -= price;
    hero.GiveArtifact(Artifact{artifact, -1}, false);
    offers[static_cast<size_t>(best)] = -1;
  }
  AiEquipFromBackpack(hero);
}

// Affordability is tested whatever the route cost, while the price is weighed only above 500. A
// machine that adds 800 and weighs 1000 is worth 800 at a route cost of 400 and 0 at 600.
int32_t AiValueOfWarMachinePurchase(const Hero& hero, int machine, int32_t routeCost) {
  const Player* p = CurrentPlayer();
  if (!p || hero.OwnsArtifact(machine) || game->setup.difficulty == 0) return 0;
  const int creature = GetOfferedCreatureType(machine);
  if (creature < 0) return 0;
  const int32_t d = ValueOfArtifactForHero(hero, false, Artifact{machine, -1}, true);
  std::array<int32_t, 7> price{};
  GetCreatureCost(creature, price);
  if (!Covers(p->resources, price)) return 0;
  const int64_t q = routeCost <= 500 ? 0 : WeighEach(*p, price);
  return d >= q ? ClampWorth(d - q) : 0;
}

void AiBuyWarMachines(Hero& hero) {
  Player* p = CurrentPlayer();
  if (!p) return;
  // The order is a priority: what is paid for machine 4 is gone when 6 and then 5 are considered.
  for (int machine : {4, 6, 5}) {
    // The route cost of 0 keeps the price out of the worth, so any machine that adds something and
    // can be paid is bought. A result above 0 also proves that the stock covers the price, as Pay
    // needs.
    if (AiValueOfWarMachinePurchase(hero, machine, 0) <= 0) continue;
    std::array<int32_t, 7> price{};
    GetCreatureCost(GetOfferedCreatureType(machine), price);
    Pay(p->resources, price);
    hero.GiveArtifact(Artifact{machine, -1}, true);
  }
}

void AiBuyUpgrades(Hero& hero) {
  if (Player* p = CurrentPlayer()) AiUpgradeArmy(hero.army, p->resources);
}

int AiChooseBetweenTwo(const Hero& hero) { return hero.aiPowerWorth < hero.aiKnowledgeWorth ? 3 : 2; }

int32_t AiLoseThirtyPercent(const Hero& hero, Army& army) {
  int64_t hitPoints = 0;
  for (int s = 0; s < ARMY_SLOTS; ++s) {
    const int type = army.types[s], count = army.counts[s];
    // A single creature is left alone, since 7 tenths of 1 round down to 0 and would empty the
    // stack.
    if (type < 0 || type >= NUM_CREATURES || count <= 1) continue;
    // Of 15 creatures 10 stay and 5 are lost; of 2, one stays. The product is made in 64 bits so
    // that a large count can't overflow.
    const int kept = static_cast<int>(int64_t{count} * 7 / 10);
    hitPoints += int64_t{count - kept} * creatureTraits[static_cast<size_t>(type)].hitPoints;
    army.counts[s] = kept;
  }
  return TruncateWorth(static_cast<double>(hitPoints) * hero.GetLearningFactor());
}

// Compares the estimated gain of the battle with the army's value less the weighed price. With a
// gain of 1200, an army worth 2000 and a price of 500 gold at weight 1.0, joining gives 1500 and
// wins; on a tie he fights.
bool AiPrefersNotToFight(const Hero& hero, const MapCell& cell, int creature, int count, int price) {
  const Player* p = CurrentPlayer();
  if (!p || creature < 0 || creature >= NUM_CREATURES) return false;
  Army army;
  army.InitEvenly(creature, count);
  const int32_t fight = EstimateBattleGain(hero, nullptr, army, nullptr, &cell);
  const int32_t join = TruncateWorth(army.GetTotalValue() - price * p->aiResourceWeight[RESOURCE_GOLD]);
  return fight < join;
}

bool AiCostExceedsGain(const Hero& hero, int resource, int amount, int experience) {
  const Player* p = CurrentPlayer();
  // Without a player or a valid resource the cost counts as too high, so the offer is refused.
  if (!p || resource < 0 || resource >= NUM_RESOURCES) return true;
  // The comparison is strict: when both sides truncate to the same number, the cost does not
  // exceed the gain.
  return TruncateWorth(experience * static_cast<double>(hero.aiExperienceWeight)) <
         TruncateWorth(amount * p->aiResourceWeight[static_cast<size_t>(resource)]);
}

// A skill he already has is refused here, which also keeps AiLearnSkills from choosing the same
// one twice.
bool AiMayLearnAtUniversity(const Hero& hero, int skill) {
  if (skill < 0 || skill >= NUM_SECONDARY_SKILLS || hero.skillLevel[static_cast<size_t>(skill)] > 0) return false;
  const int heroClass = std::clamp(hero.heroClass, 0, NUM_HERO_CLASSES - 1);
  // A chance of 0 in the class table rules the skill out, whatever it would be worth.
  if (heroClassTraits[static_cast<size_t>(heroClass)].skillChance[static_cast<size_t>(skill)] == 0) return false;
  return SkillCanBeLearned(hero, skill, true);
}

void AiLearnSkills(const MapCell& cell, Hero& hero) {
  Player* p = CurrentPlayer();
  if (!p || hero.skillCount >= MAX_HERO_SKILLS) return;
  const uint32_t index = ObjectDataBits(cell.data, 13, 12);
  // The index comes from the map cell's data, so it is checked before it picks a university.
  if (index >= game->universities.size()) return;
  const auto& offered = game->universities[index].skills;
  // Worths are taken again in each round, because a learned skill changes the hero and fills a
  // place. With 5000 gold he learns at most two skills and keeps 1000.
  while (p->resources[RESOURCE_GOLD] >= UNIVERSITY_PRICE && hero.skillCount < MAX_HERO_SKILLS) {
    int best = -1;
    int32_t bestWorth = 0;
    for (int skill : offered) {
      if (!AiMayLearnAtUniversity(hero, skill)) continue;
      const int32_t worth = SkillWorthForHero(hero, skill, true);
      // The later of two equal offers wins, and the first acceptable skill is taken even at a
      // worth of 0.
      if (best < 0 || worth >= bestWorth) {
        best = skill;
        bestWorth = worth;
      }
    }
    if (best < 0) return;
    hero.AddSecondarySkill(best, 1);
    p->resources[RESOURCE_GOLD] -= UNIVERSITY_PRICE;
  }
}

// The exchange is set up from the dwelling and then buys straight from the player's own resources,
// so the purchase is final when this returns.
void AiRecruitAtDwelling(Hero& hero, Dwelling& dwelling) {
  Player* p = CurrentPlayer();
  if (!p) return;
  AiArmyExchange e;
  e.InitFromDwelling(currentPlayerIndex, dwelling);
  e.BuyTroops(hero.army, hero.GetMoraleBonus(false, true), nullptr, p->resources, true);
}

void AiAcceptCreatureOffer(Hero& hero, int creature, int16_t& count) {
  Player* p = CurrentPlayer();
  if (!p || creature < 0 || creature >= NUM_CREATURES) return;
  AiArmyExchange e;
  e.InitWithOffer(currentPlayerIndex, creature, &count, false);
  e.BuyTroops(hero.army, hero.GetMoraleBonus(false, true), nullptr, p->resources, true);
}

void AiAcceptJoiningCreatures(Hero& hero, int creature, int count) {
  Player* p = CurrentPlayer();
  if (!p || creature < 0 || creature >= NUM_CREATURES || count <= 0) return;
  // The exchange takes a 16-bit count, so a larger number is capped at 32767 before the cast,
  // which could otherwise turn it negative.
  int16_t offered = static_cast<int16_t>(std::min(count, 32767));
  AiArmyExchange e;
  e.InitWithOffer(currentPlayerIndex, creature, &offered, true);
  // The exchange works on this copy, so the player's real stock stays as it is whatever is
  // deducted.
  std::array<int32_t, 7> purse = p->resources;  // free creatures: nothing is paid
  e.BuyTroops(hero.army, hero.GetMoraleBonus(false, false), nullptr, purse, false);
}

void AiTakeFromGarrison(Hero& hero, Garrison& garrison) {
  // Nothing is taken from a garrison of another owner, nor from any while campaignGameFlag is set.
  if (garrison.owner != hero.owner || campaignGameFlag) return;
  AiArmyExchange e;
  e.TakeTroops(hero, garrison.army, nullptr);
}

void AiHeroesMeet(Hero& a, Hero& b) {
  const int totalA = a.GetPrimarySkillTotal(), totalB = b.GetPrimarySkillTotal();
  // With equal skill totals neither hero counts as the stronger and no troops move, but artifacts
  // are still traded both ways.
  if (totalA != totalB) {
    Hero& taker = totalA > totalB ? a : b;
    Hero& giver = totalA > totalB ? b : a;
    AiArmyExchange e;
    e.TakeTroops(taker, giver.army, &giver);
  }
  AiTradeArtifacts(a, b);
  AiTradeArtifacts(b, a);
}

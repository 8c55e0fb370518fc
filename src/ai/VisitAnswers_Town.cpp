// A computer hero's visit to a town of his side. Only a town his owner owns sells him anything
// or takes his grail: in an ally's town he would pay for the ally's buildings and hand over
// the grail. Every visit ends with the town's visit bonuses for the heroes there.
#include <algorithm>

#include "adventure/screen/AdvManager.h"
#include "ai/AdventureAI.h"
#include "ai/ArmyExchange.h"
#include "ai/ArtifactValue.h"
#include "ai/HeroValue.h"
#include "ai/ObjectWorth.h"
#include "ai/PlayerPlan.h"
#include "ai/VisitAnswers.h"
#include "screens/Recruitment.h"
#include "town/TBlacksmithDialog.h"
#include "world/Game.h"
#include "world/WorldHooks.h"
#include "world/tables/CreatureTraits.h"

namespace {

constexpr int SPELL_BOOK = 0, GRAIL = 2, BALLISTA = 4;
constexpr int MAGE_GUILD = 0, MARKETPLACE = 14, BLACKSMITH = 16, ARTIFACT_MARKET = 17, GRAIL_BUILDING = 26;
constexpr int UPGRADED_DWELLING_1 = 37;
constexpr int SPELL_BOOK_PRICE = 500;
constexpr int MAX_MARKETS = 10;

bool Covers(const std::array<int32_t, 7>& stock, const std::array<int32_t, 7>& cost) {
  for (int r = 0; r < NUM_RESOURCES; ++r)
    if (stock[static_cast<size_t>(r)] < cost[static_cast<size_t>(r)]) return false;
  return true;
}

Player& Current() { return game->players[static_cast<size_t>(currentPlayerIndex)]; }

bool HasCurrentPlayer() { return game && currentPlayerIndex >= 0 && currentPlayerIndex < MAX_PLAYERS; }

// The grail becomes the town's grail building; the scenario may be won by it.
void BuildGrail(Hero& hero, Town& town) {
  if (!hero.OwnsArtifact(GRAIL) || town.TestBuildingBit(GRAIL_BUILDING, false) || !town.IsAllowed(GRAIL_BUILDING))
    return;
  hero.RemoveArtifact(GRAIL);
  town.Build(GRAIL_BUILDING, false, true);
  if (game->victoryCondition.CheckGrailBuilt(*game)) worldHooks.checkGameOver();
}

// Each stack of a basic creature whose upgraded dwelling stands becomes the upgrade, paying the
// difference of the two prices.
void UpgradeAtDwellings(Hero& hero, const Town& town) {
  Player& p = Current();
  for (int level = 0; level < 7; ++level) {
    if (!town.TestBuildingBit(UPGRADED_DWELLING_1 + level, true)) continue;
    const int basic = GetTownCreatureType(town.townType, level);
    const int upgrade = GetUpgradedCreature(basic);
    if (basic < 0 || upgrade < 0) continue;
    std::array<int32_t, 7> low{}, high{};
    GetCreatureCost(basic, low);
    GetCreatureCost(upgrade, high);
    for (int s = 0; s < ARMY_SLOTS; ++s) {
      if (hero.army.types[s] != basic || hero.army.counts[s] <= 0) continue;
      std::array<int32_t, 7> cost{};
      for (int r = 0; r < NUM_RESOURCES; ++r)
        cost[static_cast<size_t>(r)] = std::max(0, high[static_cast<size_t>(r)] - low[static_cast<size_t>(r)]) * hero.army.counts[s];
      if (!Covers(p.resources, cost)) continue;
      for (int r = 0; r < NUM_RESOURCES; ++r) p.resources[static_cast<size_t>(r)] -= cost[static_cast<size_t>(r)];
      hero.army.types[s] = upgrade;
    }
  }
}

// The building by which a town type rewards a hero's first visit, when it is worth its price.
void BuyVisitorBonusBuilding(Hero& hero, Town& town) {
  const Player& p = Current();
  int building = 23;
  double gain = 0;
  const double levelWorth = static_cast<double>(ExperienceToNextLevel(hero.heroLevel)) * hero.aiExperienceWeight;
  switch (town.townType) {
    case 2: gain = hero.aiKnowledgeWorth; break;
    case 3: gain = hero.aiPowerWorth; break;
    case 5: gain = 1000.0 * hero.aiExperienceWeight; break;
    case 6: gain = levelWorth; break;
    case 7: building = 17; gain = levelWorth; break;
    default: return;
  }
  if (town.CanBuild(building) && p.ValueOfResources(town.GetBuildingCost(building)) < gain) town.BuyBuilding(building);
}

int MarketsOfCurrentPlayer() {
  int m = 0;
  for (const Town* t : AiTownsOf(currentPlayerIndex))
    if (t->TestBuildingBit(MARKETPLACE, true)) ++m;
  return std::min(m, MAX_MARKETS);
}

}  // namespace

void AiGarrisonVictoryTown(Hero& hero, Town& town) {
  if (!HasCurrentPlayer() || Current().heroCount < 2 || game->setup.difficulty == 0) return;
  Hero* garrisonHero = town.garrisonHero >= 0 ? game->GetHero(town.garrisonHero) : nullptr;
  if (garrisonHero && garrisonHero->GetPrimarySkillTotal() >= hero.GetPrimarySkillTotal()) return;
  if (!game->victoryCondition.IsCaptureTarget(*game, town)) return;
  if (StrongestHeroOfPlayer(currentPlayerIndex) == &hero) return;
  hero.movementLeft = 0;
  AiArmyExchange e;
  e.TakeTroops(hero, town.GetGarrisonArmy(), garrisonHero);
  // Without a garrison hero the town's own stacks join too, as far as the hero has room; what
  // does not fit stays in the town.
  if (!garrisonHero) hero.army.AbsorbStrongestFrom(town.GetGarrisonArmy());
}

void AiBuyArtifactsInTown(Hero& hero, Town& town) {
  if (town.townType != 2 && town.townType != 5) return;
  Player& p = Current();
  const int markets = MarketsOfCurrentPlayer();
  if (!town.TestBuildingBit(ARTIFACT_MARKET, false)) {
    const auto& price = town.GetBuildingCost(ARTIFACT_MARKET);
    if (!town.CanBuild(ARTIFACT_MARKET) || !Covers(p.resources, price)) return;
    // The offers weighed with what would be left after paying for the market.
    const std::array<int32_t, 7> before = p.resources;
    for (int r = 0; r < NUM_RESOURCES; ++r) p.resources[static_cast<size_t>(r)] -= price[static_cast<size_t>(r)];
    int64_t s = 0;
    for (int offer : game->townMerchantStock) s += AiArtifactPurchaseWorth(offer, markets);
    p.resources = before;
    if (s < p.ValueOfResources(price) || !town.BuyBuilding(ARTIFACT_MARKET)) return;
  }
  AiBuyArtifacts(hero, game->townMerchantStock, markets);
}

void AiBuyFromTownBuilding(Hero& hero, Town& town, int building, int artifact) {
  if (hero.OwnsArtifact(artifact) || ValueOfArtifactForHero(hero, false, Artifact{artifact, -1}, true) == 0) return;
  const int creature = GetOfferedCreatureType(artifact);
  if (creature < 0) return;
  std::array<int32_t, 7> price{};
  GetCreatureCost(creature, price);
  Player& p = Current();
  if (!Covers(p.resources, price)) return;
  if (!town.TestBuildingBit(building, true)) {
    if (!town.BuyBuilding(building) || !Covers(p.resources, price)) return;
  }
  for (int r = 0; r < NUM_RESOURCES; ++r) p.resources[static_cast<size_t>(r)] -= price[static_cast<size_t>(r)];
  hero.GiveArtifact(Artifact{artifact, -1}, true);
}

void AiVisitOwnTown(Hero& hero, Town& town) {
  if (!HasCurrentPlayer()) return;
  Hero* garrisonHero = town.garrisonHero >= 0 ? game->GetHero(town.garrisonHero) : nullptr;
  if (town.townOwner >= 0 && town.townOwner == hero.owner) {
    BuildGrail(hero, town);
    AiGarrisonVictoryTown(hero, town);
    if (hero.movementLeft > 0) {
      AIPlayerPlan& plan = aiPlayerPlans[static_cast<size_t>(hero.owner)];
      plan.ExchangeWithOwnTown(hero, town);
      plan.BuildMageGuildForHero(hero, town);
    }
    Player& p = Current();
    if (p.resources[RESOURCE_GOLD] >= SPELL_BOOK_PRICE && town.TestBuildingBit(MAGE_GUILD, true) &&
        !hero.HasArtifact(SPELL_BOOK)) {
      hero.GiveArtifact(Artifact{SPELL_BOOK, -1}, true);
      p.resources[RESOURCE_GOLD] -= SPELL_BOOK_PRICE;
      town.TeachSpells(&hero);
    }
    if (hero.movementLeft > 0) {
      UpgradeAtDwellings(hero, town);
      if (!town.builtToday) BuyVisitorBonusBuilding(hero, town);
      AiBuyArtifactsInTown(hero, town);
      if (game->setup.difficulty > 0) {
        if (garrisonHero) {
          AiTradeArtifacts(hero, *garrisonHero);
          AiTradeArtifacts(*garrisonHero, hero);
        }
        const int type = std::clamp<int>(town.townType, 0, BLACKSMITH_TOWN_TYPES - 1);
        AiBuyFromTownBuilding(hero, town, BLACKSMITH, blacksmithArtifact[static_cast<size_t>(type)]);
        if (town.townType == 6) AiBuyFromTownBuilding(hero, town, 22, BALLISTA);
      }
    }
  }
  if (advManager) advManager->PutSelectedHeroOnMap(false, false);
  if (garrisonHero) town.GrantVisitBonuses(*garrisonHero);
  if (Hero* visitor = town.visitingHero >= 0 ? game->GetHero(town.visitingHero) : nullptr)
    town.GrantVisitBonuses(*visitor);
}

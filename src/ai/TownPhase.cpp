// The computer player's town phase: threatened garrisons reinforced, buildings bought one at a
// time by worth per cost, a hero hired from the tavern, surplus shared with allies.
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "adventure/actions/PathFinder.h"
#include "ai/AdventureAI.h"
#include "ai/AiMapQueries.h"
#include "ai/ArmyExchange.h"
#include "ai/ArmyManagement.h"
#include "ai/ArtifactValue.h"
#include "ai/BuildingChoice.h"
#include "ai/PlayerPlan.h"
#include "engine/res/StartupTexts.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/Town.h"
#include "world/tables/BuildingTables.h"
#include "world/tables/CreatureTraits.h"

namespace {

// The constants from here down to AI_BUILDINGS' use below are plain building ids, tested with
// TestBuildingBit and bought with BuyBuilding.
constexpr int TAVERN = 5;
constexpr int MARKETPLACE = 14;
// Indexed by Difficulty(), which is clamped to 0-4. At difficulty 0 a player with 2 heroes hires
// no more; at 4 he stops at 6.
constexpr std::array<int, 5> HEROES_PER_PLAYER = {2, 3, 4, 5, 6};
// The same index, but for the heroes of all undefeated computer players together.
// ConsiderHiringHero skips this limit for a player who has no hero.
constexpr std::array<int, 5> HEROES_OF_ALL_COMPUTERS = {8, 11, 14, 17, 20};
constexpr int HIRE_SEARCH_RADIUS = 32767;  // a hero thought of in a town looks over the whole map

// From day 5 the dwelling, upgrade and fort worths also count the growth to come, not just what
// can be had now.
bool GrowthIsNear() { return game && game->day >= 5; }

int Difficulty() { return game ? std::clamp<int>(game->setup.difficulty, 0, 4) : 0; }

// A slot without a creature (id below 0) counts as blocked, so callers may index creatureTraits
// once this has returned false. Ids from AI_BLOCK_TYPES up have no entry and are not blocked.
bool Blocked(const AiRecruitBlocks& blocks, int creature) {
  return creature < 0 || (creature < AI_BLOCK_TYPES && blocks[creature]);
}

// Adds to what `cost` already holds instead of replacing it. The sum is made in 64 bits and
// clamped to 0 and INT32_MAX, so large counts can't wrap round.
void AddCost(AiResources& cost, int creature, int64_t count) {
  if (creature < 0 || creature >= NUM_CREATURES) return;
  for (int i = 0; i < 7; ++i)
    cost[i] = static_cast<int32_t>(std::clamp<int64_t>(cost[i] + count * creatureTraits[creature].cost[i], 0, INT32_MAX));
}

int32_t Worth(int creature, int64_t count) {
  if (creature < 0 || creature >= NUM_CREATURES) return 0;
  return static_cast<int32_t>(std::clamp<int64_t>(count * creatureTraits[creature].aiValue, INT32_MIN, INT32_MAX));
}

// The victory condition is to build up the town at this position.
bool TownWinsGame(const Town& t) {
  const VictoryCondition& v = game->victoryCondition;
  return v.type == 3 && v.townX == t.townX && v.townY == t.townY && v.townLevel == t.townLevel;
}

// The sum over a player's towns of weekly growth x creature value.
int64_t WeeklyGrowthValue(int player) {
  // Each slot's worth is clamped to 32 bits by Worth, but the sum stays in 64, so many towns can't
  // overflow it.
  int64_t sum = 0;
  for (const Town* t : AiTownsOf(player))
    for (int level = 0; level < TOWN_CREATURE_SLOTS; ++level)
      sum += Worth(GetTownSlotCreature(t->townType, level), t->GetWeeklyGrowth(level));
  return sum;
}

// The node the search reached at a packed point, where the hero may stop or else passing over.
const PathNode* ReachedAnyLayer(const PathFinder& f, uint32_t p) {
  // Layer 0 is tried first, so a node where the hero may stop wins over one he only passes over.
  for (int layer : {0, 1}) {
    const PathNode* n = f.NodeAt(mappoint::X(p), mappoint::Y(p), mappoint::Level(p), layer);
    if (n && (n->flags & NODE_REACHED) && mappoint::Equals(n->position, p)) return n;
  }
  return nullptr;
}

bool OwnHeroAt(int player, uint32_t p) {
  for (const Hero* h : AiHeroesOf(player))
    if (h->placement.placed && mappoint::Equals(AiHeroPoint(*h), p)) return true;
  return false;
}

}  // namespace

// Worn artifacts and those in the backpack count alike, and an id below 0 is an empty place. The
// sum is kept in 64 bits and capped at INT32_MAX before it is returned.
int32_t AiArtifactWorthOfHero(const Hero& hero, int player) {
  int64_t sum = 0;
  for (const Artifact& a : hero.backpack)
    if (a.id >= 0) sum += ValueOfArtifactForPlayer(a, player);
  for (const Artifact& a : hero.worn)
    if (a.id >= 0) sum += ValueOfArtifactForPlayer(a, player);
  return static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
}

// Marks the creature types whose growth the player's income can't carry. The table is cleared
// first, so an invalid player leaves nothing blocked.
void AiComputeRecruitBlocks(int player, AiRecruitBlocks& blocks) {
  blocks.fill(0);
  if (!game || player < 0 || player >= MAX_PLAYERS) return;
  const Player& p = game->players[player];
  std::array<int64_t, 7> weekly{};
  // Seven days of income, less the price of buying every town's whole weekly growth. With an
  // income of 2 a day and growth costing 15 of that resource, 14 - 15 leaves -1, and each creature
  // that costs it is blocked.
  for (int i = 0; i < 7; ++i) weekly[i] = 7 * int64_t{p.income[i]};
  for (const Town* t : AiTownsOf(player))
    for (int level = 0; level < TOWN_CREATURE_SLOTS; ++level) {
      const int g = t->GetWeeklyGrowth(level);
      const int creature = GetTownSlotCreature(t->townType, level);
      if (g > 0 && creature >= 0)
        for (int i = 0; i < 7; ++i) weekly[i] -= int64_t{g} * creatureTraits[creature].cost[i];
    }
  // At the easiest level a computer player without a human ally never outgrows the humans.
  const bool holdBack =
      Difficulty() == 0 && !game->TeamHasHumanPlayer(game->scenarioHeader.team[currentPlayerIndex & 7]);
  int64_t humanGrowth = 0, ownGrowth = 0;
  if (holdBack) {
    // The human side is measured by its strongest undefeated player, not by the sum of them.
    for (int q = 0; q < MAX_PLAYERS; ++q)
      if (game->IsHumanPlayer(q) && !game->playerDefeated[q]) humanGrowth = std::max(humanGrowth, WeeklyGrowthValue(q));
    ownGrowth = WeeklyGrowthValue(player);
  }
  for (int t = 0; t < AI_BLOCK_TYPES; ++t) {
    const CreatureTraits& c = creatureTraits[t];
    // The loop ends before the seventh resource, so a shortage of that one blocks nothing.
    for (int i = 0; i < 6; ++i)
      if (c.cost[i] > 0 && weekly[i] <= 0) blocks[t] = 1;
    // Level 6 is blocked outright when holding back. Otherwise the test adds one dwelling's growth
    // to what the player has: against a human growth of 10000, an own growth of 9000 and a
    // creature worth 300 growing by 4 give 10200, so it is blocked.
    if (holdBack && (c.level == 6 || int64_t{c.aiValue} * c.growth + ownGrowth > humanGrowth)) blocks[t] = 1;
  }
}

// Returns the worth of the creatures the dwelling would bring and adds their price to `cost`,
// which BuildBestBuilding later scores together with the building's own price. -1 means the
// dwelling is not to be considered.
int32_t AiWorthOfDwelling(const Town& town, int level, const AiRecruitBlocks& blocks, AiResources& cost) {
  const int k = GetTownSlotCreature(town.townType, level);
  if (Blocked(blocks, k)) return -1;
  int64_t n = creatureTraits[k].growth;
  // With a growth of 8 and a fort bonus of 4, the dwelling counts 8 creatures before day 5 and 2 *
  // 8 + 4 = 20 from then on.
  if (GrowthIsNear()) n = 2 * n + town.GetFortGrowthBonus(k);
  AddCost(cost, k, n);
  return Worth(k, n);
}

// `level` is the upgraded slot, 7 or more, and level - 7 is the basic slot whose creatures would
// be upgraded. The worth and the cost are both differences: 10 creatures going from a value of 100
// to 130 give 300.
int32_t AiWorthOfDwellingUpgrade(const Town& town, int level, AiResources& cost) {
  const int u = GetTownSlotCreature(town.townType, level), k = GetTownSlotCreature(town.townType, level - 7);
  if (u < 0 || k < 0) return -1;
  int64_t n = town.available[level - 7];
  if (GrowthIsNear()) n += town.GetWeeklyGrowth(level - 7);
  // The difference in price may be negative for a resource, so the running cost is held at 0 or
  // above.
  for (int i = 0; i < 7; ++i)
    cost[i] = static_cast<int32_t>(std::clamp<int64_t>(
        cost[i] + n * (creatureTraits[u].cost[i] - creatureTraits[k].cost[i]), 0, INT32_MAX));
  return Worth(u, n) - Worth(k, n);
}

// Outside the winning town the fort has a worth only from day 5, when each slot that grows adds
// one creature and its price. A slot without growth adds nothing.
int32_t AiWorthOfFortLevel(const Town& town, AiResources& cost) {
  int64_t worth = 0;
  const VictoryCondition& v = game->victoryCondition;
  // The required fort level maps to a building id by adding 7, so level 1 asks for building 8. The
  // huge worth outweighs ordinary buildings until that one stands.
  if (TownWinsGame(town) && !town.TestBuildingBit(7 + v.fortLevel, true)) worth = 5000000;
  if (GrowthIsNear())
    for (int level = 0; level < TOWN_CREATURE_SLOTS; ++level) {
      if (town.GetWeeklyGrowth(level) <= 0) continue;
      const int creature = GetTownSlotCreature(town.townType, level);
      worth += Worth(creature, 1);
      AddCost(cost, creature, 1);
    }
  return static_cast<int32_t>(std::min<int64_t>(worth, INT32_MAX));
}

// Worth and price of the extra growth alone. A building without horde data, or with a blocked
// creature, gives -1 and leaves `cost` untouched.
int32_t AiWorthOfHorde(const Town& town, int building, const AiRecruitBlocks& blocks, AiResources& cost) {
  const HordeInfo* h = town.GetHordeInfo(building);
  if (!h || Blocked(blocks, h->creature)) return -1;
  AddCost(cost, h->creature, h->growth);
  return Worth(h->creature, h->growth);
}

// Building 19 looks at 18 and building 25 at 24: when the bit of the one before is set, this one
// is not considered.
int32_t AiWorthOfSecondHorde(const Town& town, int building, const AiRecruitBlocks& blocks, AiResources& cost) {
  if (!town.GetHordeInfo(building) || town.TestBuildingBit(building - 1, false)) return -1;
  return AiWorthOfHorde(town, building, blocks, cost);
}

// Buys at most one building per call, the best found over all the player's towns. A false result
// ends the loop in RunTownPhase, also when the best choice can't be paid: the next best is not
// tried in its place.
bool AIPlayerPlan::BuildBestBuilding(const AiRecruitBlocks& blocks) {
  if (!game || player < 0 || player >= MAX_PLAYERS) return false;
  Player& p = game->players[player];
  int32_t best = 0;
  Town* chosenTown = nullptr;
  int chosen = -1;
  for (Town* t : AiTownsOf(player)) {
    if (t->builtToday) continue;
    const uint64_t buildable = t->GetBuildableMask();
    const bool threatened = t->aiThreatCount != 0;
    std::array<int32_t, AI_BUILDINGS> worth;
    worth.fill(-1);
    std::array<AiResources, AI_BUILDINGS> creatureCost{};
    for (int b = 0; b < AI_BUILDINGS; ++b) {
      if (!t->IsAllowed(b) || t->TestBuildingBit(b, true) || b == 26) continue;
      // A reference into creatureCost, so what the worth functions add here is still there when
      // the scores are made below.
      AiResources& cost = creatureCost[b];
      // Only worths above 0 are scored later, so -1 and 0 both drop a building as a goal of its
      // own. A threatened town gives up silo, hordes and dwellings this way, while fort levels
      // keep their worth.
      if (b == 8 || b == 9) worth[b] = AiWorthOfFortLevel(*t, cost);
      else if (b >= 10 && b <= 13)
        worth[b] = AiWorthOfHall(b, threatened, TownWinsGame(*t) && b >= game->victoryCondition.hallLevel + 11,
                                 weight[RESOURCE_GOLD]);
      else if (b == 15) worth[b] = threatened ? -1 : 7 * p.ValueOfResources(t->GetSiloProduction());
      else if (b == 18 || b == 24) worth[b] = threatened ? -1 : AiWorthOfHorde(*t, b, blocks, cost);
      else if (b == 19 || b == 25) worth[b] = threatened ? -1 : AiWorthOfSecondHorde(*t, b, blocks, cost);
      else if (b >= 30 && b <= 36) worth[b] = threatened ? -1 : AiWorthOfDwelling(*t, b - 30, blocks, cost);
      else if (b >= 37 && b <= 43) worth[b] = threatened ? -1 : AiWorthOfDwellingUpgrade(*t, b - 30, cost);
      else worth[b] = 0;
      // The buildings special to a town type.
      const int type = t->townType;
      // Buildings 17, 21 and 22 leave the chain above with a worth of 0, so the branches here give
      // them their only worth, by town type. On day 7, 20000 gold at a weight of 1.0 makes
      // building 22 of type 1 worth 2000.
      if (type == 1 && b == 22)
        worth[b] = game->day == 7 ? static_cast<int32_t>(p.resources[RESOURCE_GOLD] * weight[RESOURCE_GOLD] * 0.1) : 0;
      else if (type == 1 && b == 17) worth[b] = 2 * p.aiAverageWeight;
      else if (type == 2 && b == 21) worth[b] = 100;
      else if (type == 4 && b == 21) {
        worth[b] = 0;
        // Each of the player's heroes of class 9 adds 1000; without one the building stays at 0.
        for (const Hero* h : AiHeroesOf(player)) worth[b] += h->heroClass == 9 ? 1000 : 0;
      } else if (type == 4 && b == 17) worth[b] = 10;
      else if (type == 6 && b == 17) worth[b] = threatened && t->garrisonHero >= 0 ? 5000 : 0;
      else if (type == 7 && (b == 21 || b == 22)) worth[b] = threatened ? t->GetGarrisonArmy().GetTotalValue() / 20 : 0;
    }
    // Each building's closure is scored with its own creature costs added to the buildings'.
    std::array<int32_t, AI_BUILDINGS> score{};
    // The worths are spread one building at a time, because the creature costs in `extra` belong
    // to that goal alone. All calls write into the same `score`.
    for (int b = 0; b < AI_BUILDINGS; ++b) {
      if (worth[b] <= 0) continue;
      std::array<int32_t, AI_BUILDINGS> one;
      one.fill(-1);
      one[b] = worth[b];
      const AiBuildingCost& extra = creatureCost[b];
      AiSpreadBuildingScores(
          one, buildingTables.requirements[std::clamp<int>(t->townType, 0, 7)], t->allowed, t->builtOrImplied,
          [t](int k) -> const AiBuildingCost& { return t->GetBuildingCost(k); },
          [this, &extra](int32_t w, const AiBuildingCost& c) {
            // The total is a copy: adding the creature costs to the town's own cost table would
            // change the real price.
            AiResources total = c;
            for (int i = 0; i < 7; ++i) total[i] += extra[i];
            return ScoreCost(w, total);
          },
          score);
    }
    // `best` and `chosen` are handed on from town to town, so a later town competes with the
    // choice so far. chosenTown must change together with `chosen`, as the id means nothing
    // without its town.
    if (AiPickBuilding(score, buildable, best, chosen)) chosenTown = t;
  }
  if (!chosenTown || chosen < 0) return false;
  // Only the building's own price is traded for and tested. The creature costs weighed in the
  // score are not paid here.
  const AiResources cost = chosenTown->GetBuildingCost(chosen);
  TradeFor(cost, 1);
  if (chosenTown->builtToday) return false;
  // Buildings 10-15 may use up the reserve. Any other must leave it whole: with a reserve of 5, a
  // cost of 10 and a stock of 14, 15 > 14 refuses the purchase.
  if (chosen >= 10 && chosen <= 15) {
    if (!chosenTown->CanAffordBuilding(chosen)) return false;
  } else {
    for (int i = 0; i < 7; ++i)
      if (int64_t{reserve[i]} + cost[i] > p.resources[i]) return false;
  }
  if (!chosenTown->BuyBuilding(chosen)) return false;
  // The purchase has changed the stocks, so the weights are renewed before the next call scores
  // anything.
  UpdateResourceWeights();
  return true;
}

// Picks one tavern hero after the gold and hero limits have passed, then leaves the choice of
// town, and the last word on hiring, to HireHero.
bool AIPlayerPlan::ConsiderHiringHero() {
  if (!game || player < 0 || player >= MAX_PLAYERS) return false;
  const Player& p = game->players[player];
  const int d = Difficulty();
  if (p.heroCount >= MAX_PLAYER_HEROES || p.resources[RESOURCE_GOLD] < heroHireCost || p.heroCount >= HEROES_PER_PLAYER[d])
    return false;
  if (p.heroCount > 0) {
    int all = 0;
    for (int q = 0; q < MAX_PLAYERS; ++q)
      if (!game->IsHumanPlayer(q) && !game->playerDefeated[q]) all += game->players[q].heroCount;
    if (all >= HEROES_OF_ALL_COMPUTERS[d]) return false;
  }
  Hero* chosen = nullptr;
  int32_t bestWorth = 0;
  for (int id : p.tavernHeroIds) {
    Hero* h = game->GetHero(id);
    if (!h) continue;
    const int32_t w = AiArtifactWorthOfHero(*h, player);
    // Artifact worth decides first, primary skills break a tie, and on a full tie the earlier
    // tavern hero stays chosen.
    if (!chosen || w > bestWorth ||
        (w == bestWorth && h->GetPrimarySkillTotal() > chosen->GetPrimarySkillTotal())) {
      chosen = h;
      bestWorth = w;
    }
  }
  return chosen && HireHero(player, *chosen);
}

// Finds the town where the hero brings the most and hires him there, buying a tavern first if that
// town lacks one. The result is false when no town beats the threshold.
bool AIPlayerPlan::HireHero(int playerIndex, Hero& hero) {
  if (!game || playerIndex < 0 || playerIndex >= MAX_PLAYERS) return false;
  Player& p = game->players[playerIndex];
  const AIPlayerPlan& plan = aiPlayerPlans[playerIndex];
  int64_t worth = AiArtifactWorthOfHero(hero, playerIndex);
  for (int s = 0; s < ARMY_SLOTS; ++s) {
    const int type = hero.army.types[s];
    if (type < 0 || type >= NUM_CREATURES || hero.army.counts[s] <= 0) continue;
    // His army is valued by what it would cost to buy, in the player's weights: 10 creatures at
    // 100 gold with a gold weight of 1.0 add 1000.
    for (int i = 0; i < 7; ++i)
      worth = static_cast<int64_t>(worth + double(hero.army.counts[s]) * creatureTraits[type].cost[i] * plan.weight[i]);
  }
  // Each hero already owned raises the bar by one weighed hire price, so a player without heroes
  // has a threshold of 0.
  const int64_t threshold = static_cast<int64_t>(p.heroCount * plan.weight[RESOURCE_GOLD] * heroHireCost);
  // A hero below the threshold is still looked at when the player's gold covers the hire price
  // once for each hero he has.
  if (worth < threshold && p.resources[RESOURCE_GOLD] < p.heroCount * heroHireCost) return false;

  std::unique_ptr<PathFinder> finder;
  // Starting from the threshold means a town must beat it strictly, not just equal it.
  int64_t best = threshold;
  Town* where = nullptr;
  for (Town* t : AiTownsOf(playerIndex)) {
    if (t->visitingHero >= 0) continue;
    int64_t v;
    // A standing tavern costs nothing more; one still to be built takes its weighed price off the
    // worth for that town.
    if (t->TestBuildingBit(TAVERN, true)) v = worth;
    else if (t->CanBuild(TAVERN) && t->CanAffordBuilding(TAVERN)) v = worth - p.ValueOfResources(t->GetBuildingCost(TAVERN));
    else continue;
    // The grids are allocated only when a first town qualifies and are then shared by all later
    // towns.
    if (!finder) {
      finder = std::make_unique<PathFinder>();
      finder->AllocateGrids();
    }
    const int64_t w = AiWorthOfHeroInTown(*t, hero, *finder);
    if (v + w > best) {
      best = v + w;
      where = t;
    }
  }
  if (!where) return false;
  if (!where->TestBuildingBit(TAVERN, true)) {
    // The tavern's price has left the stock by now, so the gold for the hero is tested again.
    if (!where->BuyBuilding(TAVERN) || p.resources[RESOURCE_GOLD] < heroHireCost) return false;
  }
  return where->HireHero(hero.id, playerIndex);
}

// Plays the hire through on the real hero, player and town, then puts the saved state back. Any
// return added between the saving and the restoring would leave the trial's changes in the game.
int32_t AiWorthOfHeroInTown(Town& town, Hero& hero, PathFinder& finder) {
  if (!game || town.townOwner < 0 || town.townOwner >= MAX_PLAYERS) return 0;
  const int owner = town.townOwner;
  Player& p = game->players[owner];
  const Army savedArmy = hero.army;
  const AiResources savedResources = p.resources;
  const auto savedAvailable = town.available;
  const int8_t savedOwner = hero.owner;
  const MapPlacement savedPlacement = hero.placement;
  hero.owner = town.townOwner;
  hero.aiExperienceWeight = 0.0f;  // left at 0 after the trial, as the turn's worths expect
  // Taken off before the troops are bought, so the trial spends only what would be left after the
  // hire.
  p.resources[RESOURCE_GOLD] -= heroHireCost;

  // A copy, so the trial can empty it without touching the town's real garrison. That is why it is
  // absent from the saved state.
  Army garrison = town.GetGarrisonArmy();
  AiArmyExchange e;
  e.target = &hero.army;
  e.source = &garrison;
  e.morale = static_cast<int16_t>(hero.GetMoraleBonus(false, false));
  e.advantage = static_cast<int16_t>(hero.GetPrimarySkillTotal());
  // Free garrison troops come first, and only then are troops bought with the remaining resources,
  // for the slots as the exchange left them.
  e.MoveWhileGaining();
  AiArrangeArmy(hero.army);
  e.InitFromTown(town.townOwner, town);
  e.BuyTroops(hero.army, e.morale, &garrison, p.resources, false);

  // What the hero would find from the town, each target at the same distance. The hero is only
  // thought to stand there: nothing is written into the map.
  hero.placement = MapPlacement{};
  hero.placement.x = town.townX;
  hero.placement.y = town.townY;
  hero.placement.level = town.townLevel;
  std::vector<AiGoalEntry> goals;
  // The search leaves its result in `finder` as well as in `goals`; the node lookups below depend
  // on both coming from this call.
  AdventureAI::CollectGoals(hero, finder, goals, HIRE_SEARCH_RADIUS, true, 0, false);

  // Targets behind a guard count, together, only for what they are worth beyond the guard; a
  // hero of the player that is a target gives its worth to the meeting.
  std::map<uint32_t, int64_t> penalties;  // route penalties as the count changes them, by node
  // A changed penalty in the map replaces the node's own value; the nodes themselves are never
  // written.
  auto penaltyOf = [&penalties](const PathNode& n) {
    const auto it = penalties.find(n.position);
    return it != penalties.end() ? it->second : int64_t{n.value};
  };
  auto blockerOf = [&finder](const PathNode& n) -> const PathNode* {
    return mappoint::Equals(n.target, NO_TARGET) ? nullptr : ReachedAnyLayer(finder, n.target);
  };
  std::vector<uint32_t> blockers;
  int64_t total = 0;
  for (const AiGoalEntry& goal : goals) {
    const PathNode* n = ReachedAnyLayer(finder, goal.position);
    if (!n) continue;
    if (OwnHeroAt(owner, goal.position)) {
      // An own hero's worth is stored at his node instead of added to the total. The loop over
      // heroes below reads it back through penaltyOf.
      penalties[n->position] = goal.worth;
    } else if (penaltyOf(*n) >= 0 || mappoint::Equals(n->target, NO_TARGET)) {
      total += goal.worth;
    } else if (const PathNode* b = blockerOf(*n)) {
      // Worths behind one guard gather on his penalty. From -3000, targets of 2000 and 2500 bring
      // it to -1000 and then 1500, so the guard adds 1500; the first target alone would add 0.
      penalties[b->position] = penaltyOf(*b) + goal.worth;
      // Each guard is listed once, or his gathered sum would be added once for every target behind
      // him.
      if (std::find(blockers.begin(), blockers.end(), b->position) == blockers.end()) blockers.push_back(b->position);
    }
  }
  for (uint32_t b : blockers) total += std::max<int64_t>(0, penalties[b]);

  // The worth is shared with the player's heroes who get to the town, and the best meeting
  // with one of them adds to it.
  int count = 1;
  int64_t bestHero = 0;
  for (const Hero* h : AiHeroesOf(owner)) {
    if (h == &hero || h->placement.level != town.townLevel) continue;
    const PathNode* n = ReachedAnyLayer(finder, AiHeroPoint(*h));
    if (!n) continue;
    ++count;
    int64_t s = penaltyOf(*n);
    // A guard on the way to the other hero can only lower the meeting's worth: a penalty above 0
    // counts as 0 here.
    if (const PathNode* b = blockerOf(*n)) s += std::min<int64_t>(0, penaltyOf(*b));
    bestHero = std::max(bestHero, s);
  }

  // Everything the trial changed goes back before the result is returned, except
  // aiExperienceWeight.
  hero.army = savedArmy;
  p.resources = savedResources;
  town.available = savedAvailable;
  hero.owner = savedOwner < 0 ? -1 : savedOwner;
  hero.placement = savedPlacement;
  // The division comes last: a total of 6000 and a best meeting of 1500, shared with two heroes
  // who get there, give 7500 / 3 = 2500.
  return static_cast<int32_t>(std::clamp<int64_t>((total + bestHero) / count, INT32_MIN, INT32_MAX));
}

// Runs the phase in a fixed order: reserves and blocks first, then buildings, a hero from the gold
// that remains, and gifts last, so allies get only from what the player didn't use.
void AIPlayerPlan::RunTownPhase() {
  if (!game || player < 0 || player >= MAX_PLAYERS) return;
  game->UpdatePlayerIncome();
  Player& p = game->players[player];
  // The day's income covers part of what is held back: a reserve of 10 with an income of 2 falls
  // to 8, and it never goes below 0.
  for (int i = 0; i < 7; ++i) reserve[i] = std::max(0, reserve[i] - p.income[i]);
  AiRunTownThreatWalkers(player);
  AiRecruitBlocks blocks{};
  // Worked out once for the whole phase, so a dwelling bought in the loop below does not change
  // which creatures are blocked.
  AiComputeRecruitBlocks(player, blocks);
  // Each round buys one building and renews the weights; the first failure ends it, and 64 rounds
  // are the upper bound.
  for (int guard = 0; guard < 64 && BuildBestBuilding(blocks); ++guard) {
  }
  ConsiderHiringHero();
  UpdateResourceWeights();

  // Gifts, once, when one of the player's towns has a marketplace: computer allies first.
  bool market = false;
  for (const Town* t : AiTownsOf(player)) market |= t->TestBuildingBit(MARKETPLACE, true);
  if (market) {
    for (bool human : {false, true})
      for (int j = 0; j < MAX_PLAYERS; ++j)
        if (j != player && !game->playerDefeated[j] && SameTeam(*game, j, player) && game->IsHumanPlayer(j) == human)
          GiveResourcesToAlly(j);
  }

  // No stock may be left below 0; one that is goes to the log, not to the player's screen.
  for (int i = 0; i < 7; ++i)
    if (p.resources[i] < 0)
      std::fprintf(stderr, "Warning!  AI player has %d %s.\n", p.resources[i],
                   resourceNames[i] ? resourceNames[i] : "");
}

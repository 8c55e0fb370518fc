/*
 * Prepares a computer player's turn: it weighs his resources, sets aside money for recruits,
 * values unexplored ground, finds the towns that enemy heroes could take and shares surplus with
 * allies. StartTurn runs the steps in order, because the threat walkers may spend resources and
 * troops that the reserve and the weights are then worked out from. The weights are stored in the
 * plan and also copied to the Player. Gifts build on the available, desired and reserve amounts
 * left by those steps. InitAiObjectClassTables must have run before scouting values take objects
 * into account.
 */
#include "ai/PlayerPlan.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "adventure/actions/PathFinder.h"
#include "ai/AiKept.h"
#include "ai/ArmyExchange.h"
#include "ai/BattleSim.h"
#include "engine/core/FormatString.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "net/CDPlaySession.h"
#include "net/NetMsgCatalogue.h"
#include "net/TurnTimer.h"
#include "screens/MarketRates.h"
#include "screens/Recruitment.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/TurnNetwork.h"
#include "world/tables/BuildingTables.h"
#include "world/tables/CreatureTraits.h"

AiGiftBoxShower aiShowGiftBox = [](const char* text, const std::vector<std::pair<int, int>>& items, int timeOut) {
  ShowMessageBoxList(text, items, -1, -1, timeOut);
};

// Indexed by object class and all zero until InitAiObjectClassTables runs; until then each hidden
// cell counts as 1, whatever stands on it.
std::array<int32_t, 165> aiExploreWeight{};
std::array<uint8_t, 165> aiClaimableClass{};

namespace {

constexpr int TEXT_GIFT_RECEIVED = 359;      // "%s": the giver's colour
constexpr int TEXT_GIFT_ONE_MISSING = 360;   // "%s" the giver's colour, "%s" the resource
constexpr int TEXT_GIFT_SOME_MISSING = 361;  // "%s": the giver's colour
constexpr int GIFT_BOX_TIME_OUT_MS = 15000;
constexpr int SCOUTED_CLASS = 27;  // the objects a visit to a class-37 object reveals around

// The result goes into a "%s" text, so an unknown player or a null name becomes an empty string.
const char* ColourName(int player) {
  return player >= 0 && player < PLAYER_COLOR_NAME_COUNT && playerColorNames[player] ? playerColorNames[player] : "";
}

// A player's day of the week is 5 or later: the weekly growth is near.
bool GrowthIsNear() { return game && game->day >= 5; }

}  // namespace

// The pointers lead into game->towns and last only as long as that vector is not resized. Ids past
// its end are dropped, so the list can be shorter than townCount.
std::vector<Town*> AiTownsOf(int player) {
  std::vector<Town*> towns;
  if (!game || player < 0 || player >= MAX_PLAYERS) return towns;
  const Player& p = game->players[player];
  for (int i = 0; i < p.townCount && i < MAX_PLAYER_TOWNS; ++i)
    if (p.townIds[i] < game->towns.size()) towns.push_back(&game->towns[p.townIds[i]]);
  return towns;
}

std::vector<Hero*> AiHeroesOf(int player) {
  std::vector<Hero*> heroes;
  if (!game || player < 0 || player >= MAX_PLAYERS) return heroes;
  const Player& p = game->players[player];
  for (int i = 0; i < p.heroCount && i < MAX_PLAYER_HEROES; ++i)
    if (Hero* h = game->GetHero(p.heroIds[i])) heroes.push_back(h);
  return heroes;
}

// A player without markets is rated as if he had one, and more than ten add nothing.
double AiMarketFactor(int markets) { return MarketEfficiency(resourceMarketEfficiency, std::clamp(markets, 1, 10)); }

// How scarce a resource is: 1 when stock equals need, more when short, down to f when nothing is
// wanted. With f = 0.5, having 10 and wanting 40 gives min(4, 2) = 2; having 40 and wanting 10
// gives (30 x 0.5 + 10) / 40 = 0.625. A stock of 1 or less is not divided by, which also covers
// zero and negative stocks.
double AiResourceRatio(double have, double want, double f) {
  if (want <= 0) return f;
  if (want > have) return std::min(have > 1 ? want / have : want, 1.0 / f);
  return ((have - want) * f + want) / have;
}

void AIPlayerPlan::StartTurn() {
  if (!game || player < 0 || player >= MAX_PLAYERS) return;
  // Every hero wakes, and no goal is held to at any price any more: a town that had to be
  // defended yesterday is weighed again today.
  auto wake = [](Hero& h) { h.asleep = h.routeMark = 0; };
  for (Hero* h : AiHeroesOf(player)) wake(*h);
  // Heroes stationed in a garrison are found through their towns and woken as well.
  for (Town* t : AiTownsOf(player))
    if (Hero* h = t->garrisonHero >= 0 ? game->GetHero(t->garrisonHero) : nullptr) wake(*h);
  // Income has to be current before UpdateResourceWeights, which counts two days of it as
  // available.
  game->UpdatePlayerIncome();
  scoutingValue = ComputeScoutingValue(player, game->setup.difficulty > 0 && game->players[player].townCount > 0);
  AiRunTownThreatWalkers(player);
  ComputeRecruitReserve();
  UpdateResourceWeights();
}

void AIPlayerPlan::UpdateResourceWeights() {
  if (!game || player < 0 || player >= MAX_PLAYERS) return;
  Player& p = game->players[player];
  for (int i = 0; i < 7; ++i) {
    // Stock plus two days of income: 3000 with 1000 a day counts as 5000. The sum is made in 64
    // bits and clamped so that it cannot overflow.
    available[i] = static_cast<int32_t>(std::clamp<int64_t>(int64_t{p.resources[i]} + 2 * int64_t{p.income[i]},
                                                            INT32_MIN, INT32_MAX));
    desired[i] = 0;
  }
  const std::vector<Town*> towns = AiTownsOf(player);
  // The dearest building the player could buy, per resource.
  for (const Town* t : towns) {
    // The highest price is taken for each resource on its own, not a sum: buildings at 5000 and
    // 3000 gold ask for 5000, and the wood may come from yet another building.
    const uint64_t buildable = t->GetBuildableMask();
    for (int b = 0; b < NUM_BUILDINGS; ++b)
      if (buildable & BuildingBit(b))
        for (int i = 0; i < 7; ++i) desired[i] = std::max(desired[i], t->GetBuildingCost(b)[i]);
  }
  // The three most valuable kinds of creature on offer.
  std::array<int32_t, NUM_MAP_CREATURES> onOffer{};
  for (const Town* t : towns)
    for (int level = 0; level < TOWN_CREATURE_SLOTS; ++level) {
      // The same creature is added up over all towns, and from day 5 the coming growth counts as
      // if it were already for sale.
      const int n = t->available[level] + (GrowthIsNear() ? t->GetWeeklyGrowth(level) : 0);
      const int type = GetTownSlotCreature(t->townType, level);
      if (n > 0 && type >= 0 && type < NUM_MAP_CREATURES) onOffer[type] += n;
    }
  std::vector<std::pair<int64_t, int>> worths;
  for (int type = 0; type < NUM_MAP_CREATURES; ++type)
    if (onOffer[type] > 0) worths.emplace_back(int64_t{onOffer[type]} * creatureTraits[type].aiValue, type);
  // Ranked by the value of the whole stock, so many weak creatures can outrank a few strong ones.
  // The stable sort leaves equal stocks in order of creature id.
  std::stable_sort(worths.begin(), worths.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t k = 0; k < worths.size() && k < 3; ++k) {
    const int type = worths[k].second;
    // Unlike buildings, creatures are added in full: 10 on offer at 200 gold each put 2000 on top
    // of the dearest building.
    for (int i = 0; i < 7; ++i)
      desired[i] = static_cast<int32_t>(std::min<int64_t>(
          desired[i] + int64_t{onOffer[type]} * creatureTraits[type].cost[i], INT32_MAX));
  }

  int markets = 0;
  for (const Town* t : towns) markets += t->IsAllowed(14) ? 1 : 0;
  const double f = AiMarketFactor(markets);
  int32_t sum = 0;
  for (int i = 0; i < 7; ++i) {
    weight[i] = GetResourceValue(i) * AiResourceRatio(available[i], desired[i], f);
    p.aiResourceWeight[i] = weight[i];
    if (i < 6) sum = static_cast<int32_t>(sum + weight[i]);
  }
  p.aiAverageWeight = sum / 5;
}

// Sets aside the price of the two most valuable stacks of a single town. Each resource keeps the
// highest amount over the towns, not the total: towns that need 4000 and 6000 gold reserve 6000.
// GiveResourcesToAlly holds this back from gifts.
void AIPlayerPlan::ComputeRecruitReserve() {
  reserve.fill(0);
  for (const Town* t : AiTownsOf(player)) {
    std::vector<std::pair<int64_t, int>> stacks;  // worth, level
    for (int level = 0; level < TOWN_CREATURE_SLOTS; ++level) {
      const int type = GetTownSlotCreature(t->townType, level);
      if (t->available[level] > 0 && type >= 0)
        stacks.emplace_back(int64_t{t->available[level]} * creatureTraits[type].aiValue, level);
    }
    std::stable_sort(stacks.begin(), stacks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::array<int64_t, 7> sum{};
    // The sort is ascending, so the last two entries are the most valuable; a town with fewer
    // stacks starts at 0 and uses what it has.
    for (size_t k = stacks.size() > 2 ? stacks.size() - 2 : 0; k < stacks.size(); ++k) {
      const int level = stacks[k].second;
      const CreatureTraits& c = creatureTraits[GetTownSlotCreature(t->townType, level)];
      for (int i = 0; i < 7; ++i) sum[i] += int64_t{t->available[level]} * c.cost[i];
    }
    for (int i = 0; i < 7; ++i) reserve[i] = static_cast<int32_t>(std::max<int64_t>(reserve[i], std::min<int64_t>(sum[i], INT32_MAX)));
  }
}

int32_t AiUnexploredValueAround(int player, int radius, uint32_t centre) {
  if (!game || player < 0 || player >= MAX_PLAYERS) return 0;
  const GameMap& map = game->map;
  const int cx = mappoint::X(centre), cy = mappoint::Y(centre), level = mappoint::Level(centre);
  // A visibility array shorter than the cells would be read past its end below, so such a map is
  // worth 0.
  if (!map.IsOnMap(cx, cy, level) || map.visibility.size() < map.cells.size()) return 0;
  // The half cell rounds the circle off. For radius 10 the limit is 110.25, so a cell 10 across
  // and 3 down (109) is in, and one 10 across and 4 down (116) is out.
  const double reach = radius + 0.5;
  int64_t total = 0;
  for (int y = std::max(cy - radius, 0); y < std::min(cy + radius + 1, map.size); ++y)
    for (int x = std::max(cx - radius, 0); x < std::min(cx + radius + 1, map.size); ++x) {
      const double dx = x - cx, dy = y - cy;
      if (dx * dx + dy * dy > reach * reach) continue;
      const int index = map.CellIndex(x, y, level);
      if (map.visibility[index] & (1u << player)) continue;
      ++total;
      const MapCell& cell = map.cells[index];
      // Only the entrance cell brings the class weight, so an object covering several cells counts
      // once. Three hidden cells, one of them an entrance of class 10, give 3 + 500 = 503.
      if ((cell.flags & CELL_ENTRANCE) && cell.objectClass >= 0 && cell.objectClass < 165)
        total += aiExploreWeight[cell.objectClass];
    }
  return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

int32_t AIPlayerPlan::ComputeScoutingValue(int player, bool boost) {
  if (!game) return 0;
  const GameMap& map = game->map;
  int64_t sum = 0;
  for (int level = 0; level < map.Levels(); ++level)
    for (int y = 0; y < map.size; ++y)
      for (int x = 0; x < map.size; ++x) {
        const MapCell& cell = map.Cell(x, y, level);
        // Circles are summed object by object, so a hidden cell near two of these objects counts
        // twice.
        if (cell.objectClass == SCOUTED_CLASS && (cell.flags & CELL_ENTRANCE))
          sum += AiUnexploredValueAround(player, 10, mappoint::Pack(x, y, level));
      }
  // With the boost the size of the sum no longer matters: a single hidden cell in range is enough
  // for the fixed value.
  if (boost && sum > 0) return 1000000;
  return static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
}

// Refresh leaves the boost out, so the value can fall from 1000000 to the plain sum once StartTurn
// has passed.
void AIPlayerPlan::Refresh() { scoutingValue = ComputeScoutingValue(player, false); }

void InitAiObjectClassTables() {
  // Cleared first, so a repeated call gives the same tables and unlisted classes stay at 0.
  aiExploreWeight.fill(0);
  aiClaimableClass.fill(0);
  static constexpr int claimable[] = {5,  6,  9,  10, 12, 13, 16, 22, 24, 29, 37, 39, 42,  48,  53,  54,  55,  57, 58,
                                      59, 60, 62, 63, 79, 80, 81, 82, 84, 85, 86, 93, 99, 101, 105, 108, 109, 112};
  static constexpr std::pair<int, int> explore[] = {
      {2, 1},    {4, 100},  {5, 200},  {6, 400},  {8, 100},  {10, 500},  {11, 1},   {12, 10},  {13, 1000}, {14, 1},
      {15, 1},   {16, 10},  {17, 10},  {20, 10},  {22, 1},   {23, 100},  {24, 10},  {25, 10},  {28, 1},    {29, 5},
      {30, 1},   {31, 1},   {32, 100}, {35, 1},   {36, 1000}, {37, 200}, {38, 1},   {39, 1},   {41, 400},  {42, 10},
      {43, 50},  {45, 100}, {47, 50},  {48, 10},  {49, 10},  {51, 100},  {52, 1},   {53, 20},  {55, 10},   {56, 1},
      {57, 10},  {58, 100}, {60, 100}, {61, 100}, {62, 200}, {63, 10},   {64, 1},   {78, 10},  {79, 10},   {81, 20},
      {82, 10},  {83, 10},  {84, 10},  {85, 10},  {86, 10},  {88, 10},   {89, 10},  {90, 10},  {93, 10},   {94, 10},
      {96, 1},   {98, 200}, {100, 50}, {101, 20}, {102, 100}, {104, 50}, {105, 1},  {106, 1},  {107, 50},  {108, 10},
      {109, 10}, {110, 1},  {111, 50}, {112, 10}, {113, 50}};
  for (int c : claimable) aiClaimableClass[c] = 1;
  for (const auto& [c, w] : explore) aiExploreWeight[c] = w;
}

// ---- Threats to the towns ----

bool AiCanHeroTakeTown(Hero& hero, Town& town) {
  if (!game) return false;
  const MapCell* cell = game->map.IsOnMap(town.townX, town.townY, town.townLevel)
                            ? &game->map.Cell(town.townX, town.townY, town.townLevel)
                            : nullptr;
  // The fight is played on copies, so neither the hero's nor the town's real army loses anything.
  // The defending side is given no hero, even when one is stationed in the town.
  Army attackerArmy = hero.army, defenderArmy = town.GetGarrisonArmy();
  BattleSimSide attacker(&hero, attackerArmy, 1.25, nullptr, &town, cell);
  BattleSimSide defender(nullptr, defenderArmy, 0.75, &hero, nullptr, cell);
  attacker.Fight(defender);
  return attacker.GetStrength() > 0;
}

// Searches each enemy hero's reach once, then lets the walkers use the result one after another.
// All of them must belong to the same player, because the towns and the enemies are picked for the
// first walker's player.
void AiTownThreatWalker::RunAll(std::span<AiTownThreatWalker* const> walkers) {
  if (walkers.empty()) return;
  if (!game) {
    for (AiTownThreatWalker* w : walkers) w->Reset();
    return;
  }
  const int player = walkers.front()->player;
  AiKept<PathFinder> kept;
  PathFinder* finder = pathFinder;
  // Without a shared path finder a kept one is used, and its grids have to be prepared before the
  // first search.
  if (!finder) {
    finder = &*kept;
    finder->PrepareGrids();
  }
  // Each enemy hero's search, once: which of the player's towns it reaches. Nothing a walker
  // does (buying troops, counting) moves anything on the map, so every walker may use it.
  struct Reach {
    Hero* hero;
    bool onMap;
    std::vector<uint8_t> towns;  // per town of AiTownsOf(player): reached
  };
  std::vector<Reach> reaches;
  const std::vector<Town*> towns = AiTownsOf(player);
  // A hero farther from every town than its search could walk would reach none: no search.
  const RouteFloor floor = GetRouteFloor();
  for (int q = 0; q < MAX_PLAYERS; ++q) {
    if (SameTeam(*game, q, player) || game->playerDefeated[q] || game->players[q].heroCount <= 0) continue;
    for (Hero* h : AiHeroesOf(q)) {
      // A hero off the map is still listed, with an empty town list, so that the loop below clears
      // his old threat value.
      Reach& r = reaches.emplace_back(Reach{h, game->map.IsOnMap(h->placement.x, h->placement.y, h->placement.level), {}});
      if (!r.onMap) continue;
      // The search goes 800 beyond a full day's movement: a hero with 1500 is followed up to 2300.
      const int movement = h->GetMaxMovementPoints(), limit = movement + 800;
      const uint32_t from = mappoint::Pack(h->placement.x, h->placement.y, h->placement.level);
      const bool nearAny = std::any_of(towns.begin(), towns.end(), [&](const Town* t) {
        return floor.Between(from, mappoint::Pack(t->townX, t->townY, t->townLevel)) <= limit;
      });
      if (!nearAny) {
        // CheckReach reads this list by town index, so it needs one entry per town even when no
        // search is made.
        r.towns.assign(towns.size(), 0);
        continue;
      }
      // The same hero's reach serves every player until the ground near it changes.
      const std::vector<uint32_t>& cells = finder->ReachedCellsKept(*h, limit, movement, 3, floor);
      r.towns.reserve(towns.size());
      for (Town* t : towns) {
        const uint32_t at = mappoint::Pack(t->townX, t->townY, t->townLevel);
        r.towns.push_back(std::find(cells.begin(), cells.end(), at) != cells.end() ? 1 : 0);
      }
    }
  }
  for (AiTownThreatWalker* w : walkers) {
    w->Reset();
    for (Reach& r : reaches) {
      // Cleared again for every walker, so the value that remains comes from the last walker's
      // pass.
      r.hero->aiThreatValue = 0;
      if (!r.onMap) continue;
      // OnThreat may strengthen a garrison, in which case the heroes checked afterwards, and the
      // walkers that follow, fight the reinforced town.
      w->CheckReach(*r.hero, towns, r.towns);
    }
  }
}

void AiTownThreatWalker::CheckReach(Hero& hero, const std::vector<Town*>& towns, const std::vector<uint8_t>& reached) {
  for (size_t i = 0; i < towns.size(); ++i) {
    Town& t = *towns[i];
    if (Skip(t)) continue;
    // Reach is tested first so that a battle is simulated only for towns the hero can get to.
    if (!reached[i] || !AiCanHeroTakeTown(hero, t)) continue;
    // One town's share of 5000000: with 4 towns it is 1250000. It is set, not added, so
    // threatening several towns gives the same value as threatening one.
    hero.aiThreatValue = 5000000 / static_cast<int32_t>(towns.size());
    OnThreat(t);
  }
}

// The reinforcer comes first, so the counter counts only the threats that remain after its
// purchases.
void AiRunTownThreatWalkers(int player) {
  AiGarrisonReinforcer reinforcer(player);
  AiTownThreatCounter counter(player);
  AiTownThreatWalker* walkers[] = {&reinforcer, &counter};
  AiTownThreatWalker::RunAll(walkers);
}

void AiTownThreatCounter::Reset() {
  // Clears every town in the game, not just the player's, so counts from another player's run do
  // not linger.
  if (game)
    for (Town& t : game->towns) t.aiThreatCount = 0;
}

void AiTownThreatCounter::OnThreat(Town& town) {
  // The count stops at 255 and cannot wrap round.
  if (town.aiThreatCount < 255) ++town.aiThreatCount;
}

// Works on the real garrison and the player's real resources, unlike the valuations, which run on
// copies.
void AiGarrisonReinforcer::OnThreat(Town& town) {
  if (!game || player < 0 || player >= MAX_PLAYERS) return;
  AiArmyExchange e;
  e.InitFromTown(player, town);
  e.chargeWorth = 0;
  e.BuyTroops(town.GetGarrisonArmy(), 0, nullptr, game->players[player].resources, true);
}

// ---- Gifts to allies ----

void AIPlayerPlan::GiveResourcesToAlly(int ally) {
  // Relies on available, desired and reserve as last worked out for the giver. A computer ally
  // takes only what he lacks; a human ally gets the whole gift and is told what the giver himself
  // is short of.
  if (!game || player < 0 || player >= MAX_PLAYERS || ally < 0 || ally >= MAX_PLAYERS || ally == player) return;
  Player& giver = game->players[player];
  Player& taker = game->players[ally];
  AiResources gift{};
  bool any = false;
  for (int i = 0; i < 7; ++i) {
    const int64_t surplus = int64_t{available[i]} - desired[i];
    if (surplus <= 0) {
      // A shortage is kept as a negative gift; the notices at the end pick out what is missing by
      // that sign.
      gift[i] = static_cast<int32_t>(std::max<int64_t>(surplus, INT32_MIN));
      continue;
    }
    const bool gold = i == RESOURCE_GOLD;
    // Gold example: surplus 40000, giver 60000, ally 4000, reserve 5000. Half the gap is 28000,
    // the 10000 that must stay allows 50000, and less the reserve 23000 remain. That passes the
    // minimum of 1000 and five times the ally's stock (20000), so 23000 is offered.
    int64_t g = std::min<int64_t>(surplus, (int64_t{giver.resources[i]} - taker.resources[i]) / 2);
    g = std::min<int64_t>(g, int64_t{giver.resources[i]} - (gold ? 10000 : 20));
    g -= reserve[i];
    if (g < (gold ? 1000 : 5)) g = 0;
    if (g < 5 * int64_t{taker.resources[i]}) g = 0;
    gift[i] = static_cast<int32_t>(std::max<int64_t>(g, 0));
    any |= gift[i] > 0;
  }
  // Without at least one real gift nothing is sent, and the ally is not told of shortages either.
  if (!any) return;

  if (!taker.IsHuman()) {
    AIPlayerPlan& other = aiPlayerPlans[ally];
    // The player number has to be set first, as UpdateResourceWeights works on the plan's own
    // player and gives up on an invalid one.
    other.player = static_cast<int16_t>(ally);
    other.UpdateResourceWeights();
    for (int i = 0; i < 7; ++i) {
      // Limited to the ally's fresh shortage: if he wants 12000 and counts 7000 as available, an
      // offer of 23000 hands over 5000. Negative entries drop out at the next test.
      const int64_t g = std::min<int64_t>(gift[i], int64_t{other.desired[i]} - other.available[i]);
      if (g <= 0) continue;
      giver.resources[i] -= static_cast<int32_t>(g);
      taker.resources[i] += static_cast<int32_t>(g);
    }
    return;
  }

  // The resources change hands here in either case; a player at this machine gets one box for all
  // gifts, a remote one a message per resource.
  const bool here = taker.IsLocalHuman();
  std::vector<std::pair<int, int>> given;
  for (int i = 0; i < 7; ++i) {
    if (gift[i] <= 0) continue;
    giver.resources[i] -= gift[i];
    taker.resources[i] += gift[i];
    if (here) {
      given.emplace_back(i, gift[i]);
    } else if (networkGameFlag) {
      NetMsg msg;
      msg.InitHeader(MSG_RESOURCES_SENT, 32);
      msg.SetField(NET_MSG_HEADER_SIZE, currentPlayerIndex);
      msg.SetField(NET_MSG_HEADER_SIZE + 4, i);
      msg.SetField(NET_MSG_HEADER_SIZE + 8, gift[i]);
      SendNetMsg(msg, ally, false, true);
    }
  }
  if (here && !given.empty())
    aiShowGiftBox(FormatText(GeneralText(TEXT_GIFT_RECEIVED), ColourName(player)).c_str(), given, 0);

  std::vector<std::pair<int, int>> missing;
  // A negative gift marks a resource the giver lacks himself. It is listed with amount 0, since
  // only its kind matters.
  for (int i = 0; i < 7; ++i) {
    if (gift[i] >= 0) continue;
    if (here) {
      missing.emplace_back(i, 0);
    } else if (networkGameFlag) {
      NetMsg msg;
      msg.InitHeader(MSG_GIFT_NOTICE, 28);
      msg.SetField(NET_MSG_HEADER_SIZE, currentPlayerIndex);
      msg.SetField(NET_MSG_HEADER_SIZE + 4, i);
      SendNetMsg(msg, ally, false, true);
    }
  }
  if (!here || missing.empty()) return;
  // A single shortage is named in the text itself; for several the text stays general and the list
  // shows which they are.
  const std::string text =
      missing.size() == 1
          ? FormatText(GeneralText(TEXT_GIFT_ONE_MISSING), ColourName(player),
                       resourceNames[missing[0].first] ? resourceNames[missing[0].first] : "")
          : FormatText(GeneralText(TEXT_GIFT_SOME_MISSING), ColourName(player));
  // The box gets its 15 second limit only while the turn timer is on; otherwise 0 is passed, as
  // for the gift box.
  aiShowGiftBox(text.c_str(), missing, turnTimer.IsEnabled() ? GIFT_BOX_TIME_OUT_MS : 0);
}

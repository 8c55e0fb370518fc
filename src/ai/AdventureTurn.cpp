// A computer player's turn on the adventure map: the hero loops around the town phase, the
// choice of the next hero, the housekeeping of one hero's move (selection, danger map, boat
// marks, the garrison hand-over), the goal search with its widening radius and the sleep of
// heroes with nothing to do; the keep-alive of long computations and the map statistics.
#include <algorithm>
#include <cstdlib>

#include "adventure/actions/PathFinder.h"
#include "adventure/screen/AdvManager.h"
#include "adventure/screen/MapViewTables.h"
#include "ai/AdventureAI.h"
#include "ai/AiMapQueries.h"
#include "ai/PlayerPlan.h"
#include "ai/SkillWorth.h"
#include "ai/VisitAnswers.h"
#include "engine/core/Settings.h"
#include "engine/loop/IdleTick.h"
#include "engine/loop/MainWindow.h"
#include "engine/loop/MouseManager.h"
#include "platform/Clock.h"
#include "world/BoatSites.h"
#include "world/Game.h"
#include "world/GameOver.h"
#include "world/MoveCost.h"

namespace {

// Buildings, resources and boat prices are plain array indices and amounts here, so SetBoatMarks
// can add the price of a boat to that of a shipyard, resource by resource.
constexpr int SHIPYARD = 6;
constexpr int RESOURCE_WOOD = 0;
constexpr int BOAT_WOOD = 10;
constexpr int BOAT_GOLD = 1000;
constexpr uint16_t CELL_BOAT_MARK = 0x800;  // a cell where the player can get a boat this turn
constexpr int MIN_SEARCH_RADIUS = 1000;
constexpr int WHOLE_MAP_RADIUS = 32000;
constexpr int RADIUS_DOUBLINGS = 4;
constexpr int WEEK_END_SLEEP_WORTH = 75;  // a hero in a town waits for the new week below this

// The last two skills count as at least 1 and none counts above 99, so one extreme value cannot
// distort the order in which ChooseNextHero sends heroes out.
int SkillSum(const Hero& h) {
  return std::clamp<int>(h.primary[0], 0, 99) + std::clamp<int>(h.primary[1], 0, 99) +
         std::clamp<int>(h.primary[2], 1, 99) + std::clamp<int>(h.primary[3], 1, 99);
}

Town* TownAtHero(const Hero& h) { return AiTownAt(AiHeroPoint(h)); }

void PutSelectedHeroBack() {
  if (advManager) advManager->PutSelectedHeroOnMap(false, false);
}

// The boat spots of the player's owned flagged objects.
template <typename F>
void ForEachOwnedBoatSite(const Player& p, F&& f) {
  for (uint32_t at : p.flaggedObjects) {
    const uint32_t spot = FlaggedObjectBoatSpot(at);
    if (mappoint::Differs(spot, mappoint::INVALID))
      f(game->map.Cell(mappoint::X(spot), mappoint::Y(spot), mappoint::Level(spot)));
  }
}

// Town ids outside the town list and boat spots off the map are skipped, so the callback may write
// to the cell without checking it.
template <typename F>
void ForEachTownBoatSpot(const Player& p, F&& f) {
  for (int i = 0; i < p.townCount && i < MAX_PLAYER_TOWNS; ++i) {
    size_t t = p.townIds[static_cast<size_t>(i)];
    if (t >= game->towns.size()) continue;
    Town& town = game->towns[t];
    if (town.HasBoatSpot() && game->map.IsOnMap(town.boatX, town.boatY, town.townLevel))
      f(town, game->map.Cell(town.boatX, town.boatY, town.townLevel));
  }
}

// Marks the cells where the player could get a boat today: a town's shipyard spot (built, or
// affordable with the boat), and the boat spots of the sites the player owns.
void SetBoatMarks(const Player& p) {
  const auto& res = p.resources;
  // Without the price of the boat itself no spot can be used today, and nothing is marked.
  if (res[RESOURCE_WOOD] < BOAT_WOOD || res[RESOURCE_GOLD] < BOAT_GOLD) return;
  ForEachTownBoatSpot(p, [&res](Town& town, MapCell& cell) {
    bool mark = town.TestBuildingBit(SHIPYARD, true);
    if (!mark && town.CanBuild(SHIPYARD)) {
      const auto& cost = town.GetBuildingCost(SHIPYARD);
      mark = true;
      for (int r = 0; r < NUM_RESOURCES; ++r) {
        // The yard and the boat must be paid for together: a yard costing 20 wood needs 30 in
        // stock. The sum is 64-bit, so it cannot overflow.
        int64_t need = cost[static_cast<size_t>(r)] + (r == RESOURCE_WOOD ? BOAT_WOOD : 0) +
                       (r == RESOURCE_GOLD ? BOAT_GOLD : 0);
        if (res[static_cast<size_t>(r)] < need) mark = false;
      }
    }
    // An unaffordable spot has its mark removed as well, so an old mark cannot survive this pass.
    if (mark) cell.flags |= CELL_BOAT_MARK;
    else cell.flags &= static_cast<uint16_t>(~CELL_BOAT_MARK);
  });
  ForEachOwnedBoatSite(p, [](MapCell& cell) { cell.flags |= CELL_BOAT_MARK; });
}

// There is no resource test here, unlike in SetBoatMarks: the hero's move may have spent the wood
// or gold in between, and the marks must go all the same.
void ClearBoatMarks(const Player& p) {
  ForEachTownBoatSpot(p, [](Town&, MapCell& cell) { cell.flags &= static_cast<uint16_t>(~CELL_BOAT_MARK); });
  ForEachOwnedBoatSite(p, [](MapCell& cell) { cell.flags &= static_cast<uint16_t>(~CELL_BOAT_MARK); });
}

// Without a map screen the player's record is written directly, because MoveHero compares
// selectedHero with the hero's id to decide whether the danger map is still valid.
void SelectForMove(Hero& h) {
  if (advManager) {
    advManager->PutSelectedHeroOnMap(false, false);
    advManager->SelectHero(h.id, false, false, true);
  } else if (Player* p = h.GetOwner()) {
    p->selectedHero = static_cast<uint8_t>(h.id);
  }
}

bool ReplanAllowed(int player) {
  return game->setup.difficulty > 0 && game->players[static_cast<size_t>(player)].townCount > 0;
}

// Both hero loops: a hero is chosen and moved until none is left or the game ends.
void HeroLoop(int player, std::vector<int32_t>& danger, bool& replan) {
  // Each move either uses movement, puts a hero to sleep or takes a hero out of a garrison;
  // the bound only guards against a move that changes nothing at all.
  for (int guard = 0; guard < 10000; ++guard) {
    // The flag is judged afresh for each pass, since the previous move may have put heroes to
    // sleep or used up their movement.
    bool onlyOne = false;
    Hero* hero = AdventureAI::ChooseNextHero(player, onlyOne);
    if (!hero) break;
    AdventureAI::MoveHero(*hero, danger, onlyOne, replan);
    if (gameOver) break;
  }
}

}  // namespace

// Long computations call this often, so it does real work only when more than 15 ms have passed or
// a map animation tick is due. The times are subtracted before the signed comparison, which keeps
// the test right when the 32-bit clock wraps: from 0xFFFFFFF8 to 0x10 is 24 ms.
void PumpWhileBusy(bool keepWalkFrame) {
  static uint32_t lastPump = platform::TimeGetTime();
  const uint32_t now = platform::TimeGetTime();
  const bool tickDue = advManager && static_cast<int32_t>(now - nextMapAnimationTime) >= 0;
  if (static_cast<int32_t>(now - lastPump) <= 15 && !tickDue) return;
  // The turn's own work is what comes next: the pump must not rest waiting for input.
  PumpMessages(false);
  IdleTick();
  if (tickDue) {
    if (!keepWalkFrame) advManager->walkFrame = 0;
    // The next tick counts from now and not from the missed due time, so a long computation is not
    // followed by a burst of overdue ticks.
    nextMapAnimationTime = now + MAP_ANIMATION_TICK_MS;
  }
  lastPump = now;
}

// Shares are taken over passable cells that are not rock, water included: 100 water cells among
// 400 give 0.25. The rough shares use the same total, so on a map with much water they are low.
void AdventureAI::AnalyseMap() {
  aiMapFractions = AiMapFractions{};
  if (!game) return;
  const GameMap& map = game->map;
  int64_t counted = 0, water = 0, rough[3] = {0, 0, 0};
  for (int level = 0; level < map.Levels(); ++level)
    for (int y = 0; y < map.size; ++y)
      for (int x = 0; x < map.size; ++x) {
        const MapCell& c = map.Cell(x, y, level);
        if (!(c.flags & CELL_PASSABLE) || c.terrain == TERRAIN_ROCK) continue;
        ++counted;
        if (c.terrain == TERRAIN_WATER) {
          ++water;
          continue;
        }
        for (int i = 0; i < 3; ++i) {
          // The first level i at which the cell costs 100 or less ends the count. A cell costing
          // 150 at level 0 and 100 at level 1 adds to rough[0] only, so the shares never rise with
          // i.
          if (GetMoveCost(c, 0, 9999, i, 0, -1, -1, -1) <= 100) break;
          ++rough[i];
        }
      }
  if (counted == 0) return;  // nothing to weigh: the fractions stay 0
  aiMapFractions.water = static_cast<double>(water) / static_cast<double>(counted);
  for (int i = 0; i < 3; ++i) aiMapFractions.rough[i] = static_cast<double>(rough[i]) / static_cast<double>(counted);
}

// Heroes on the map that are awake and can move come first, and only when there are none is a hero
// fetched from a garrison. onlyOne tells the caller that a single candidate was found, which lets
// its search cover the whole map at once.
Hero* AdventureAI::ChooseNextHero(int player, bool& onlyOne) {
  onlyOne = true;
  if (!game || player < 0 || player >= MAX_PLAYERS) return nullptr;
  Player& p = game->players[static_cast<size_t>(player)];
  Hero* best = nullptr;
  int candidates = 0;
  for (Hero* h : AiHeroesOf(player)) {
    if (h->movementLeft <= 0 || h->asleep) continue;
    if (++candidates == 2) onlyOne = false;
    if (!best) {
      best = h;
      continue;
    }
    bool patrol = h->patrolX != 255, bestPatrol = best->patrolX != 255;
    // A hero without a patrol goes before one with a patrol; among equals the lower skill sum goes
    // first, so 7 moves before 12. On a tie the earlier hero in the list stays.
    if (patrol != bestPatrol ? !patrol : SkillSum(*h) < SkillSum(*best)) best = h;
  }
  if (best) return best;

  onlyOne = false;
  PutSelectedHeroBack();
  p.selectedHero = 255;
  // A garrison hero needs a free place among the heroes on the map, so a full list ends the
  // choice.
  if (p.heroCount >= MAX_PLAYER_HEROES || p.townCount <= 0) return nullptr;
  for (int i = 0; i < p.townCount && i < MAX_PLAYER_TOWNS; ++i) {
    size_t t = p.townIds[static_cast<size_t>(i)];
    if (t >= game->towns.size()) continue;
    Town& town = game->towns[t];
    Hero* g = town.garrisonHero >= 0 ? game->GetHero(town.garrisonHero) : nullptr;
    // The town's visitor place must be free, and the hero needs an army and movement, or bringing
    // him out would serve nothing.
    if (!g || town.visitingHero >= 0 || g->army.GetTotalCount() <= 0 || g->movementLeft == 0 || g->asleep) continue;
    town.MoveGarrisonHeroOut();
    return g;
  }
  return nullptr;
}

// A hero on a route looks as far as that route needs plus 200: movement 1500 and a shortfall of
// 300 give 2000, while 400 and 100 give 700, raised to 1000. The patrol limit is applied last and
// may push the result below the minimum.
int AdventureAI::FirstSearchRadius(const Hero& hero, bool onlyOne) {
  int r = MIN_SEARCH_RADIUS;
  if (hero.destX >= 0) r = std::max<int>(MIN_SEARCH_RADIUS, hero.movementLeft + hero.routeShortfall + 200);
  if (onlyOne) r = WHOLE_MAP_RADIUS;
  return std::min(r, PatrolSearchLimit(hero));
}

// The limit allows 200 per cell of distance from the patrol point and of patrol radius: 3 across,
// 2 down and radius 5 give 2000. An x of 255 means no patrol.
int AdventureAI::PatrolSearchLimit(const Hero& hero) {
  if (hero.patrolX == 255) return WHOLE_MAP_RADIUS;
  return 200 * (std::abs(hero.placement.x - hero.patrolX) + std::abs(hero.placement.y - hero.patrolY) +
                hero.patrolRadius);
}

bool AdventureAI::WaitsForNewWeek(const Hero& hero, int32_t worth) {
  return worth < WEEK_END_SLEEP_WORTH && game->day == 7 && TownAtHero(hero);
}

// The search starts small because a wide one is costly, and widens only while it finds nothing
// acceptable: 1000, 2000, 4000, 8000, 16000, unless the patrol limit comes first.
void AdventureAI::FollowBestGoal(Hero& hero, bool onlyOne, bool& replan) {
  if (hero.destX < 0) hero.routeMark = 0;
  const int limit = PatrolSearchLimit(hero);
  int radius = FirstSearchRadius(hero, onlyOne);
  AiGoal goal;
  int32_t value = 0;
  for (int i = 0; i <= RADIUS_DOUBLINGS; ++i) {
    int32_t worth = FindBestGoal(hero, radius, goal, value, 1, replan);
    if (goal.HasTarget() && (worth >= 0 || goal.accept)) break;
    // If the radius did not cut the last search short, a larger one would reach no further cells.
    if (!pathFinder || !pathFinder->cutByLimit || radius >= limit) break;
    radius = std::min(limit, 2 * radius);
  }
  // Only a missing target clears the destination and puts the hero to sleep here; a target of
  // negative worth left by the last search is still followed.
  if (!goal.HasTarget()) {
    hero.destX = hero.destY = -1;
    hero.asleep = 1;
    return;
  }
  // This is read before the walk, because the walk itself may uncover the goal.
  const bool unexplored = !AiExploredByCurrentPlayer(goal.position);
  if (WaitsForNewWeek(hero, value)) {
    hero.asleep = 1;
    return;
  }
  MoveTowardsGoal(hero, goal, value, replan);
  // Newly seen ground can change what is worth doing, so the plan is refreshed and sleeping heroes
  // are woken to choose again. Clearing replan keeps this from repeating at each discovery.
  if (unexplored && replan && AiExploredByCurrentPlayer(goal.position)) {
    AIPlayerPlan& plan = aiPlayerPlans[static_cast<size_t>(currentPlayerIndex)];
    plan.Refresh();
    replan = false;
    for (Hero* h : AiHeroesOf(currentPlayerIndex)) h->asleep = 0;
  }
}

// The order matters: the town visit comes before the search so that the hero sets out with the
// troops he gained, and the garrison hand-over comes last, once his day is finished.
void AdventureAI::MoveHero(Hero& hero, std::vector<int32_t>& danger, bool& onlyOne, bool& replan) {
  const int owner = hero.owner;
  if (owner < 0 || owner >= MAX_PLAYERS) return;
  Player& p = game->players[static_cast<size_t>(owner)];
  const bool cursorShown = mouseManager && mouseManager->hiddenCount == 0;
  const MapPlacement before = hero.placement;
  const int32_t movementBefore = hero.movementLeft;

  if (Town* town = TownAtHero(hero)) AiVisitOwnTown(hero, *town);
  // A patrol of radius 0 holds its cell: the hero still visits his town, then loses his movement
  // so that he is not chosen again.
  if (hero.patrolX != 255 && hero.patrolRadius == 0) {
    hero.movementLeft = 0;
    return;
  }
  if (gameOver) return;

  if (hero.movementLeft > 0) {
    if (p.selectedHero != hero.id) {
      SelectForMove(hero);
      // FillDangerMap adds to what is there, so the previous hero's values must be zeroed first.
      // When the same hero is chosen again the map is kept, and the search starts at the normal
      // radius.
      std::fill(danger.begin(), danger.end(), 0);
      const int team = game->scenarioHeader.team[static_cast<size_t>(owner)];
      if (game->setup.difficulty > 0 || game->TeamHasHumanPlayer(team)) FillDangerMap(hero, danger);
    } else {
      onlyOne = false;
    }
    SetBoatMarks(p);
    // The path finder only borrows the vector's memory for this search; the pointer is taken back
    // afterwards so that later searches do not read this hero's dangers.
    if (pathFinder) pathFinder->cellValues = danger.empty() ? nullptr : danger.data();
    FollowBestGoal(hero, onlyOne, replan);
    if (pathFinder) pathFinder->cellValues = nullptr;
    ClearBoatMarks(p);
  }

  // A move that changed nothing would be chosen again and again: it ends the hero's day.
  if (hero.owner == owner && hero.movementLeft == movementBefore && !hero.asleep && hero.placement.x == before.x &&
      hero.placement.y == before.y && hero.placement.level == before.level) {
    hero.movementLeft = 0;
    if (onStalledMove) onStalledMove(hero);
  }

  // The owner is compared again because the hero may have been lost during the move.
  if (hero.owner == owner && (hero.movementLeft <= 0 || hero.asleep)) {
    if (Town* town = TownAtHero(hero)) {
      PutSelectedHeroBack();
      Hero* g = town->garrisonHero >= 0 ? game->GetHero(town->garrisonHero) : nullptr;
      if (!g) {
        if (town->townOwner == owner) p.MoveHeroIntoGarrison(*town);
      } else {
        Army& garrison = town->GetGarrisonArmy();
        // The garrison hero comes out if he can still act today, or if the stronger army should
        // stay behind to hold the town.
        if ((g->movementLeft > 0 && !g->asleep) ||
            (garrison.GetTotalCount() > 0 && garrison.GetTotalValue() < hero.army.GetTotalValue()))
          town->SwapHeroes();
      }
    }
  }
  if (cursorShown && mouseManager && mouseManager->hiddenCount > 0) mouseManager->Show(false);
}

// Heroes move once before the town phase and once after it, so those with movement left can use
// what the towns have just bought. The danger grid is allocated once and serves both loops; a map
// of 72 by 72 with two levels needs 10368 entries.
void AdventureAI::PlayTurn(int player) {
  if (!game || player < 0 || player >= MAX_PLAYERS || game->playerDefeated[static_cast<size_t>(player)]) return;
  IdleTick();
  if (gameOver) return;
  std::vector<int32_t> danger(static_cast<size_t>(game->map.size) * static_cast<size_t>(game->map.size) *
                              static_cast<size_t>(game->map.Levels()));
  AIPlayerPlan& plan = aiPlayerPlans[static_cast<size_t>(player)];
  plan.player = static_cast<int16_t>(player);
  plan.StartTurn();
  PrepareTurn(player);
  bool replan = ReplanAllowed(player);
  HeroLoop(player, danger, replan);
  PutSelectedHeroBack();
  // After the game has ended nothing more is bought or walked.
  if (!gameOver) {
    plan.RunTownPhase();
    // The first loop may have used up its replan, or towns may have changed hands, so the
    // permission is worked out again.
    replan = ReplanAllowed(player);
    HeroLoop(player, danger, replan);
    PutSelectedHeroBack();
  }
  if (mouseManager) mouseManager->Show(true);
}

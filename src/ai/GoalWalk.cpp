// The walk of a computer hero towards his goal: step by step along the route, through town
// gates, buying the boats the route takes, and planning again where the hero could stop. The
// movement spells a route may need are cast through AiCastRouteSpell.
#include <algorithm>

#include "adventure/actions/HeroWalk.h"
#include "adventure/actions/PathFinder.h"
#include "adventure/actions/VisitBoats.h"
#include "adventure/actions/Visits.h"
#include "adventure/screen/AdvManager.h"
#include "ai/AdventureAI.h"
#include "ai/AiMapQueries.h"
#include "ai/PlayerPlan.h"
#include "engine/loop/MouseManager.h"
#include "world/BoatSites.h"
#include "world/Game.h"
#include "world/MoveCost.h"

namespace {

constexpr int BOAT_CLASS = 8;
constexpr int SCOUTING_CLASS = 37;
constexpr int SHIPYARD = 6;
constexpr int TOWN_GATE = 22;
constexpr int RESOURCE_WOOD = 0;
constexpr int BOAT_WOOD = 10;
constexpr int BOAT_GOLD = 1000;
constexpr uint16_t CELL_BOAT_MARK = 0x800;
constexpr int SPELL_SUMMON_BOAT = 0;
constexpr int SPELL_FLY = 6;
constexpr int SPELL_WATER_WALK = 7;
constexpr int SPELL_JUMP = 8;
constexpr int SPELL_TOWN_PORTAL = 9;
constexpr int TOWN_GATE_STEP_COST = 100;
constexpr int WALK_STEP_GUARD = 4096;  // no walk has this many steps and re-plans

// The route from the shared path finder in walking order, copied: a re-planning search
// overwrites the finder's nodes.
std::vector<PathNode> BuildRoute(Hero& h) {
  std::vector<PathNode> route;
  if (!pathFinder || pathFinder->BuildHeroRoute(h, 99999) == 0) {
    h.movementLeft = 0;
    return route;
  }
  for (auto it = pathFinder->route.rbegin(); it != pathFinder->route.rend(); ++it) route.push_back(**it);
  return route;
}

// Movement spells of the walk: summon boat, fly, water walk, jump, town portal. The adventure
// spells are not castable by the computer players yet, so a route that needs one ends there.
bool AiCastRouteSpell(Hero& hero, int spell, uint32_t target) {
  (void)hero;
  (void)spell;
  (void)target;
  return false;
}

// A town-to-town transfer: both towns need the gate; the hero goes only when both have it.
bool PassTownGate(Hero& h, const PathNode& node) {
  Town* from = AiTownAt(AiHeroPoint(h));
  Town* to = AiTownAt(node.position);
  bool open = from && to;
  for (Town* t : {from, to})
    if (t && !t->TestBuildingBit(TOWN_GATE, true) && !t->BuyBuilding(TOWN_GATE)) open = false;
  if (!open) {
    h.movementLeft = 0;
    return false;
  }
  h.movementLeft = std::max(0, h.movementLeft - TOWN_GATE_STEP_COST);
  TeleportHero(h, node.position, nullptr, false, true, false);
  return true;
}

// A spell the route needs for the segment starting at node i: walked on when the effect is
// already on, else cast. At the route's start a spell that cannot be had ends the day.
bool UseRouteSpell(Hero& h, size_t i, int spell, bool active, uint32_t target) {
  if (active || AiCastRouteSpell(h, spell, target)) return true;
  if (i == 0) h.movementLeft = 0;
  return false;
}

// One step; false when the walk stops here (a visit, a guard, the end of the movement).
bool StepAlongRoute(Hero& h, const PathNode& node, bool last, bool first) {
  if (!advManager) return false;
  const int direction = node.Direction();
  if (mouseManager && mouseManager->hiddenCount == 0 && advManager->IsStepVisible(h, direction)) mouseManager->Hide();
  const MapCell& cell = game->map.Cell(mappoint::X(node.position), mappoint::Y(node.position), mappoint::Level(node.position));
  if ((node.flags & NODE_BOAT) && !(h.heroFlags & HERO_ABOARD) &&
      !(cell.objectClass == BOAT_CLASS && (cell.flags & CELL_ENTRANCE))) {
    advManager->ResetWalkAnimation(false);
    if (h.CanSummonBoat()) {
      if (first) AiCastRouteSpell(h, SPELL_SUMMON_BOAT, node.position);
      return false;
    }
    if (cell.flags & CELL_BOAT_MARK)
      AdventureAI::BuyBoatAt(h, mappoint::X(node.position), mappoint::Y(node.position), mappoint::Level(node.position));
  }
  const int owner = h.owner;
  uint32_t visitPoint = 0;
  bool exhausted = false, guarded = false;
  MapCell* visit = MoveHeroStep(direction, last, visitPoint, exhausted, true, guarded, false);
  if (owner != currentPlayerIndex || h.owner != owner) return false;
  if (visit) {
    const int visitedClass = visit->objectClass;
    VisitObjectQuietly(h, visit, visitPoint);
    if (currentPlayer && currentPlayer->selectedHero != 255 && h.owner == owner) {
      if (visitedClass == SCOUTING_CLASS) aiPlayerPlans[static_cast<size_t>(owner)].scoutingValue = 0;
      AdventureAI::SetupHeroForTurn(h);
    }
    return false;
  }
  if (exhausted) {
    h.movementLeft = 0;
    return false;
  }
  return !guarded && !advManager->eventStop;
}

}  // namespace

void AdventureAI::BuyBoatAt(Hero& hero, int x, int y, int level) {
  Player* p = hero.GetOwner();
  if (!p || hero.IsOwnedByHuman()) return;
  const uint32_t spot = mappoint::Pack(x, y, level);
  if (Town* town = PlayerTownWithBoatSpot(hero.owner, spot)) {
    if (!town->TestBuildingBit(SHIPYARD, true) && !town->BuyBuilding(SHIPYARD)) return;
  } else if (!PlayerOwnsBoatSite(hero.owner, spot)) {
    return;
  }
  if (p->resources[RESOURCE_WOOD] < BOAT_WOOD || p->resources[RESOURCE_GOLD] < BOAT_GOLD) return;
  if (game->AddBoat(x, y, level, hero.owner, false, 0) < 0) return;
  p->resources[RESOURCE_WOOD] -= BOAT_WOOD;
  p->resources[RESOURCE_GOLD] -= BOAT_GOLD;
}

void AdventureAI::MoveTowardsGoal(Hero& hero, AiGoal& goal, int32_t& value, bool& replan) {
  Player* p = hero.GetOwner();
  if (!p) return;
  const uint32_t home = AiHeroPoint(hero);
  if (mappoint::Equals(p->grailEstimate, home) && hero.destX == hero.placement.x && hero.destY == hero.placement.y &&
      hero.destLevel == hero.placement.level) {
    // Digging is not open to the computer players yet: the hero waits on the spot.
    hero.movementLeft = 0;
    return;
  }
  std::vector<PathNode> route = BuildRoute(hero);
  if (route.empty()) return;
  const int replanRadius =
      std::max(350, std::min<int>(hero.movementLeft, route[std::min<size_t>(route.size() - 1, 7)].cost));
  int walked = 0;
  bool first = true;
  size_t steps = 0;
  for (size_t i = 0; i < route.size() && ++steps < WALK_STEP_GUARD; ++i) {
    const PathNode& node = route[i];
    if (node.flags & NODE_TOWN_GATE) {
      PassTownGate(hero, node);
      return;
    }
    if ((node.flags & NODE_TOWN_PORTAL) && i == 0) {
      if (AiCastRouteSpell(hero, SPELL_TOWN_PORTAL, node.position)) return;
      hero.movementLeft = 0;
      return;
    }
    if (node.flags & NODE_JUMP) {
      if (!UseRouteSpell(hero, i, SPELL_JUMP, false, node.position)) return;
      return;  // the jump carried the hero; the next move plans from where he landed
    }
    const bool aboard = (hero.heroFlags & HERO_ABOARD) != 0;
    if ((node.flags & NODE_FLYING) &&
        !UseRouteSpell(hero, i, SPELL_FLY, !aboard && (hero.flyLevel >= 0 || hero.HasArtifact(ARTIFACT_FLYING)),
                       node.position))
      return;
    if ((node.flags & NODE_WATER_WALKING) &&
        !UseRouteSpell(hero, i, SPELL_WATER_WALK,
                       !aboard && (hero.flyLevel >= 0 || hero.HasArtifact(ARTIFACT_FLYING) || hero.waterWalkLevel >= 0 ||
                                   hero.HasArtifact(ARTIFACT_WATER_WALKING)),
                       node.position))
      return;
    const bool last = i + 1 == route.size() || hero.movementLeft < route[i + 1].cost - walked;
    if (!StepAlongRoute(hero, node, last, first) || last) return;
    first = false;
    goal.distance = std::max(0, goal.distance - (node.cost - walked));
    walked = node.cost;
    if (node.Stoppable() && hero.movementLeft >= 100 && !goal.accept) {
      const uint32_t before = goal.position;
      FindBestGoal(hero, replanRadius, goal, value, 0, replan);
      if (mappoint::Differs(goal.position, before)) {
        route = BuildRoute(hero);
        if (route.empty()) return;
        walked = 0;
        first = true;
        i = static_cast<size_t>(-1);  // from the new route's first node
      }
    }
  }
}

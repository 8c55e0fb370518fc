// The walk of a computer hero towards his goal: step by step along the route, through town
// gates, buying the boats the route takes, casting the movement spells the route needs (summon
// boat, flight, water walking, the jump and the town teleport), digging for the grail where the
// hero stands on its estimate, and planning again where the hero could stop.
#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "adventure/actions/AdventureSpells.h"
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
#include "world/tables/SpellTraits.h"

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
constexpr int SPELL_POINT_MARGIN = 20;  // what a computer hero keeps over a spell's cost
constexpr int JUMP_COLUMNS = 9, JUMP_ROWS = 8;
constexpr int JUMP_PRICE = 200;          // the movement a jump is reckoned to take
constexpr int SHRINE_JUMP_SAVING = 200;  // enough for a jump towards a spell shrine
constexpr int SHRINE_CLASSES[] = {48, 49};
constexpr int TOWN_GATE_STEP_COST = 100;
constexpr int WALK_STEP_GUARD = 4096;  // no walk has this many steps and re-plans

int SpellLevelHere(const Hero& h, int spell) {
  return h.GetSpellSchoolLevel(spell, h.GetSpecialGround() == EXPERT_GROUND);
}
int SpellValueHere(const Hero& h, int spell) {
  return spellTraits[static_cast<size_t>(spell)].effect[static_cast<size_t>(std::clamp(SpellLevelHere(h, spell), 0, 3))];
}
bool Aboard(const Hero& h) { return (h.heroFlags & HERO_ABOARD) != 0; }
bool IsEntrance(uint32_t p) {
  const MapCell* cell = game->GetCell(p);
  return cell && (cell->flags & CELL_ENTRANCE);
}

// The class of the object at the hero's remembered goal; -1 off the map.
int RememberedGoalClass(const Hero& h) {
  if (h.destX < 0 || h.destY < 0 || !game->map.IsOnMap(h.destX, h.destY, h.destLevel)) return -1;
  return game->map.Cell(h.destX, h.destY, h.destLevel).objectClass;
}

// The route from the shared path finder in walking order, copied: a re-planning search
// overwrites the finder's nodes. A flight that goes on beyond a teleporter or gate ends at its
// entrance, which becomes the goal: the hero is carried from there.
std::vector<PathNode> BuildRoute(Hero& h, AiGoal& goal) {
  std::vector<PathNode> route;
  if (!pathFinder || pathFinder->BuildHeroRoute(h, 99999) == 0) {
    h.movementLeft = 0;
    return route;
  }
  for (auto it = pathFinder->route.rbegin(); it != pathFinder->route.rend(); ++it) {
    const PathNode& n = **it;
    const bool carried = std::abs(mappoint::X(n.parent) - mappoint::X(n.position)) > 1 ||
                         std::abs(mappoint::Y(n.parent) - mappoint::Y(n.position)) > 1 ||
                         mappoint::Level(n.parent) != mappoint::Level(n.position);
    if ((n.flags & NODE_FLYING) && !(n.flags & (NODE_JUMP | NODE_TOWN_GATE | NODE_TOWN_PORTAL)) && carried) {
      goal.position = n.parent;
      h.destX = mappoint::X(n.parent);
      h.destY = mappoint::Y(n.parent);
      h.destLevel = static_cast<int16_t>(mappoint::Level(n.parent));
      break;
    }
    route.push_back(n);
  }
  return route;
}

// Answers the adventure spells' target pickers for a computer hero's cast: the cell or the town
// the route chose; never a boat to sink.
class RouteSpellTargets : public AdventureSpellTargets {
 public:
  explicit RouteSpellTargets(uint32_t point) : point_(point) {}
  bool PickCell(uint32_t& point) override {
    point = point_;
    return true;
  }
  bool PickBoat(uint32_t&) override { return false; }
  int ChooseTown(const std::vector<int>& towns) override {
    const Town* town = AiTownAt(point_);
    if (!town || std::find(towns.begin(), towns.end(), town->townId) == towns.end()) return -1;
    return town->townId;
  }

 private:
  uint32_t point_;
};

// Casts one of the walk's spells for the hero (the current player's selected hero) at the
// route's cell `target`; whether it took effect. A hero who does not know the spell or cannot
// pay for it casts nothing.
bool AiCastRouteSpell(Hero& hero, int spell, uint32_t target) {
  if (!currentPlayer || currentPlayer->selectedHero != hero.id || !hero.inBook[static_cast<size_t>(spell)] ||
      hero.spellPoints < GetSpellCostHere(hero, spell))
    return false;
  const uint32_t from = AiHeroPoint(hero);
  const int16_t points = hero.spellPoints;
  RouteSpellTargets answers(target);
  AdventureSpellTargets* saved = adventureSpellTargets;
  adventureSpellTargets = &answers;
  CastAdventureSpell(spell);
  adventureSpellTargets = saved;
  switch (spell) {
    case SPELL_FLY: return hero.flyLevel >= 0;
    case SPELL_WATER_WALK: return HasWaterWalk(hero);
    case SPELL_JUMP:
    case SPELL_TOWN_PORTAL: return mappoint::Differs(AiHeroPoint(hero), from);
    default: return hero.spellPoints != points;
  }
}

// The landings a jump from just before route node `first` could reach: stoppable nodes within
// reach on the hero's level and layer, no object entrance. `winner` is the last one worth the
// jump (a step only a jump passes lies before it, or it saves at least `threshold`, or it is
// the cell before a spell shrine goal and saves anything); `lastSaving` the saving of the last
// landing.
struct JumpScan {
  int winner = -1;
  bool landing = false;
  int32_t lastSaving = 0;
};

JumpScan ScanJumpLandings(const Hero& h, const std::vector<PathNode>& route, size_t first, int64_t threshold,
                          bool shrineGoal) {
  JumpScan scan;
  const uint32_t origin = first == 0 ? AiHeroPoint(h) : route[first - 1].position;
  const int32_t originCost = first == 0 ? 0 : route[first - 1].cost;
  bool passedJump = false;
  for (size_t j = first; j < route.size(); ++j) {
    const PathNode& n = route[j];
    if (n.flags & NODE_JUMP) passedJump = true;
    if (!n.Stoppable() || mappoint::Level(n.position) != mappoint::Level(origin) ||
        std::abs(mappoint::X(n.position) - mappoint::X(origin)) > JUMP_COLUMNS ||
        std::abs(mappoint::Y(n.position) - mappoint::Y(origin)) > JUMP_ROWS || IsEntrance(n.position) ||
        ((n.flags & NODE_BOAT) != 0) != Aboard(h))
      continue;
    const int32_t saving = n.cost - (originCost + JUMP_PRICE);
    scan.landing = true;
    scan.lastSaving = saving;
    if (passedJump || saving >= threshold || (shrineGoal && saving > 0 && j + 2 == route.size()))
      scan.winner = static_cast<int>(j);
  }
  return scan;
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

bool AdventureAI::UseRouteSpell(Hero& hero, const std::vector<PathNode>& route, size_t start, int spell,
                                bool active) {
  size_t end = start;
  while (end < route.size() && !route[end].Stoppable()) ++end;
  if (end >= route.size()) return false;
  const int64_t segment = int64_t{route[end].cost} - (start > 0 ? route[start - 1].cost : 0);
  int64_t movement = hero.movementLeft;
  if (!active) movement = movement * SpellValueHere(hero, spell) / 100;
  if (movement >= segment) {
    if (active) return true;
    if (advManager) advManager->ResetWalkAnimation(false);
    if (AiCastRouteSpell(hero, spell, route[start].position)) return true;
  }
  if (start == 0) hero.movementLeft = 0;
  return false;
}

bool AdventureAI::TryJumpSpell(Hero& hero, const std::vector<PathNode>& route, size_t i) {
  if (i >= route.size() || !(route[i].flags & NODE_PARENT_STOPPABLE) || !hero.inBook[SPELL_JUMP]) return false;
  const int cost = GetSpellCostHere(hero, SPELL_JUMP);
  if (cost <= 0 || hero.spellPoints < cost + SPELL_POINT_MARGIN) return false;
  if (hero.teleportCasts >= SpellValueHere(hero, SPELL_JUMP)) {
    // No jump is left today: a step that only a jump passes ends the walk here.
    if (!(route[i].flags & NODE_JUMP)) return false;
    if (i == 0) hero.movementLeft = 0;
    return true;
  }
  const int casts = std::min(6, (hero.spellPoints - SPELL_POINT_MARGIN) / cost);
  const int goalClass = RememberedGoalClass(hero);
  const bool shrineGoal = std::find(std::begin(SHRINE_CLASSES), std::end(SHRINE_CLASSES), goalClass) !=
                          std::end(SHRINE_CLASSES);
  int64_t threshold = int64_t{JumpThresholdPercent(casts)} * hero.maxMovement / 100;
  if (shrineGoal && casts >= 2) threshold = SHRINE_JUMP_SAVING;
  const JumpScan jump = ScanJumpLandings(hero, route, i, threshold, shrineGoal);
  if (jump.winner < 0) return false;
  // Walking on to a later stopping place may give a jump that saves more.
  for (size_t k = i; k < static_cast<size_t>(jump.winner); ++k) {
    const PathNode& n = route[k];
    if (!n.Stoppable() || (n.flags & NODE_JUMP) || mappoint::Level(n.position) != hero.placement.level ||
        ((n.flags & NODE_BOAT) != 0) != Aboard(hero))
      continue;
    const JumpScan later = ScanJumpLandings(hero, route, k + 1, threshold, shrineGoal);
    if (later.landing && later.lastSaving > jump.lastSaving) return false;
  }
  return AiCastRouteSpell(hero, SPELL_JUMP, route[static_cast<size_t>(jump.winner)].position);
}

void AdventureAI::MoveTowardsGoal(Hero& hero, AiGoal& goal, int32_t& value, bool& replan) {
  Player* p = hero.GetOwner();
  if (!p) return;
  const uint32_t home = AiHeroPoint(hero);
  if (mappoint::Equals(p->grailEstimate, home) && hero.destX == hero.placement.x && hero.destY == hero.placement.y &&
      hero.destLevel == hero.placement.level) {
    // A dig takes a whole day's movement: a hero who has moved waits for the next day.
    if (hero.movementLeft == hero.maxMovement && advManager && currentPlayer && currentPlayer->selectedHero == hero.id)
      advManager->Dig();
    else
      hero.movementLeft = 0;
    return;
  }
  std::vector<PathNode> route = BuildRoute(hero, goal);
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
      if (!AiCastRouteSpell(hero, SPELL_TOWN_PORTAL, node.position)) hero.movementLeft = 0;
      return;
    }
    if (TryJumpSpell(hero, route, i)) return;  // the next move plans from where the hero landed
    if (node.flags & NODE_JUMP) {
      // A step that only a jump passes, and no jump: the day ends here.
      if (i == 0) hero.movementLeft = 0;
      return;
    }
    const bool aboard = Aboard(hero);
    const bool flying = !aboard && (hero.flyLevel >= 0 || hero.HasArtifact(ARTIFACT_FLYING));
    if ((node.flags & NODE_FLYING) && !UseRouteSpell(hero, route, i, SPELL_FLY, flying)) return;
    if ((node.flags & NODE_WATER_WALKING) &&
        !UseRouteSpell(hero, route, i, SPELL_WATER_WALK,
                       flying || (!aboard && (hero.waterWalkLevel >= 0 || hero.HasArtifact(ARTIFACT_WATER_WALKING)))))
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
        route = BuildRoute(hero, goal);
        if (route.empty()) return;
        walked = 0;
        first = true;
        i = static_cast<size_t>(-1);  // from the new route's first node
      }
    }
  }
}

#include "adventure/actions/HeroWalk.h"

#include <algorithm>
#include <iterator>

#include "adventure/actions/ActionLogReplay.h"
#include "adventure/actions/MonsterEncounters.h"
#include "adventure/actions/RewardRecords.h"
#include "adventure/actions/Visits.h"
#include "adventure/screen/AdvManager.h"
#include "adventure/screen/MapViewTables.h"
#include "engine/loop/MainWindow.h"
#include "net/MapMessages.h"
#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/MoveCost.h"
#include "world/WalkRules.h"

HeroWalkActions heroWalkActions;

namespace {

constexpr int LANDING_CLASS = 3;
constexpr int BOAT_CLASS = 8;
constexpr int GARRISON_CLASS = 33;
constexpr int HERO_CLASS = 34;
constexpr int TOWN_CLASS = 98;
constexpr uint16_t GUARDED_CELL = 0x100;  // visibility bit: next to a wandering monster

// Scenery and decoration classes that a step never visits.
constexpr int kNeverVisitedClasses[] = {116, 118, 119, 120, 124, 126, 128, 131, 133,
                                        134, 136, 147, 148, 150, 153, 155, 158};

bool IsNeverVisited(int objectClass) {
  return std::find(std::begin(kNeverVisitedClasses), std::end(kNeverVisitedClasses), objectClass) !=
         std::end(kNeverVisitedClasses);
}

Hero* CurrentSelectedHero() {
  if (!game || !currentPlayer || currentPlayer->selectedHero >= MAX_HEROES) return nullptr;
  return &game->heroes[currentPlayer->selectedHero];
}

bool LocalHumanPlays() { return currentPlayer && currentPlayer->IsLocalHuman(); }

bool AtDestination(const Hero& h) {
  return h.placement.x == h.destX && h.placement.y == h.destY && h.placement.level == h.destLevel;
}

// A flying hero on land (in a boat nobody flies).
bool Flies(const Hero& h) { return GetHeroMoveLevels(h).fly >= 0; }

// The step is paid; when what is left cannot pay the cheapest step on, the day's walk is over.
void PayStep(Hero& h, int cost, int cheapestNext, bool& lastStep) {
  h.movementLeft -= cost;
  if (h.movementLeft < cheapestNext) {
    h.movementLeft = 0;
    lastStep = true;
  }
}

// The hero leaves its boat for the landing cell ahead: the boat stays at the shore, and the
// change is recorded as the hero taken off, the boat moved and the hero put on land.
void LeaveBoat(Hero& hero, uint32_t target, bool remote) {
  const uint32_t shore = mappoint::Pack(hero.placement.x, hero.placement.y, hero.placement.level);
  Boat* boat = game->FindBoat(hero.id, 1);
  if (networkGameFlag && remote) {
    game->RemoveFromMap(hero.placement);
    hero.heroFlags &= ~HERO_ABOARD;
  }
  game->RecordHeroRemoved(hero, hero.owner);
  if (boat) game->RecordBoatMoved(*boat, shore);
  game->RecordHeroPlaced(hero, hero.owner, target, false);
  if (boat) {
    game->RemoveFromMap(boat->placement);
    boat->placement.x = hero.placement.x;
    boat->placement.y = hero.placement.y;
    boat->placement.level = hero.placement.level;
    game->PlaceOnMap(boat->placement, BOAT_CLASS, boat->index);
    boat->direction = hero.direction;
    boat->occupied = 0;
  }
  advManager->heroDrawnByWalk = false;
  advManager->ResetWalkAnimation(true);
  advManager->DrawMapView(false);
  advManager->UpdateMapViewOnScreen();
}

}  // namespace

void SendHeroStepMsg(const Hero& hero, int direction, bool lastStep, uint32_t from) {
  MapMessage m;
  m.type = MSG_HERO_STEP;
  m.hero = hero.id;
  m.direction = direction;
  m.lastStep = lastStep ? 1 : 0;
  m.point = from;
  BroadcastMapMessage(m);
}

MapCell* FinishStep(Hero& hero, MapCell* visit, bool remote, int oldX, int oldY, bool lastStep, bool& stoppedByGuard) {
  if (advManager) advManager->DrawRadar(false);
  const GameMap& map = game->map;
  const int x = hero.placement.x, y = hero.placement.y, level = hero.placement.level;
  const bool moved = x != oldX || y != oldY;
  if (!remote && moved && map.IsOnMap(x, y, level) && (map.visibility[map.CellIndex(x, y, level)] & GUARDED_CELL) &&
      !(hero.heroFlags & HERO_ABOARD) && !(visit && visit->objectClass == BOAT_CLASS)) {
    // A flying hero is not held by guards it flies over on its way.
    if (!Flies(hero) || lastStep || AtDestination(hero)) {
      AttackGuardingMonster(stoppedByGuard);
      if (hero.owner != currentPlayerIndex) visit = nullptr;
    }
  }
  if (LocalHumanPlays()) EnableMenuItems(true);
  return visit;
}

MapCell* VisitFromBeside(Hero& hero, MapCell* cell, bool remote, bool lastStep, bool& stoppedByGuard, int stepCost,
                         int cheapestNext) {
  advManager->ResetWalkAnimation(true);
  if (advManager->stepVisible) advManager->CentreOn(hero.placement.x, hero.placement.y, hero.placement.level);
  hero.destX = hero.destY = -1;
  advManager->DrawMapView(false);
  PayStep(hero, stepCost, cheapestNext, lastStep);
  return FinishStep(hero, cell, remote, hero.placement.x, hero.placement.y, lastStep, stoppedByGuard);
}

int AttackGuardingMonster(bool& stoppedByGuard) {
  Hero* hero = CurrentSelectedHero();
  if (!hero || !advManager) return 0;
  uint32_t monster = 0;
  if (!AdvManager::FindGuardingMonster(mappoint::Pack(hero->placement.x, hero->placement.y, hero->placement.level),
                                       monster, mappoint::INVALID))
    return 0;
  advManager->ResetWalkAnimation(true);
  hero->destX = hero->destY = -1;
  advManager->DrawMapView(false);
  advManager->UpdateMapViewOnScreen();
  stoppedByGuard = true;
  MapCell* cell = game->GetCell(monster);
  if (!cell) return 0;
  return EncounterGuardingMonster(*cell, *hero, monster & mappoint::FIELD_BITS, currentPlayer->IsLocalHuman());
}

MapCell* MoveHeroStep(int direction, bool lastStep, uint32_t& visitPoint, bool& movementExhausted, bool automatic,
                      bool& stoppedByGuard, bool remote) {
  movementExhausted = stoppedByGuard = false;
  AdvManager* adv = advManager;
  Hero* selected = CurrentSelectedHero();
  if (!adv || !selected) return nullptr;
  Hero& hero = *selected;
  adv->eventStop = false;
  if (LocalHumanPlays()) EnableMenuItems(false);
  GameMap& map = game->map;
  const int d = direction & 7;
  const int dx = DirectionOffsets[d][0], dy = DirectionOffsets[d][1];
  const int oldX = hero.placement.x, oldY = hero.placement.y, level = hero.placement.level;
  const int tx = oldX + dx, ty = oldY + dy;
  visitPoint = mappoint::Pack(tx, ty, level);
  adv->stepVisible = adv->IsStepVisible(hero, d);
  if (!map.IsOnMap(oldX, oldY, level) || !map.IsOnMap(tx, ty, level)) {
    // Over the map's edge: refused as the walking rules refuse it.
    if (automatic) hero.movementLeft = 0;
    return FinishStep(hero, nullptr, false, oldX, oldY, lastStep, stoppedByGuard);
  }
  const bool aboard = (hero.heroFlags & HERO_ABOARD) != 0;
  const bool flying = Flies(hero);
  const HeroMoveLevels levels = GetHeroMoveLevels(hero);
  const int cost = GetHeroStepCost(hero, d, mappoint::Pack(oldX, oldY, level), hero.movementLeft);
  const int cheapestNext = GetCellMoveCost(visitPoint, hero.movementLeft - cost, levels.pathfinding,
                                           aboard ? -1 : hero.flyLevel, aboard ? -1 : hero.waterWalkLevel);
  if (!remote && hero.movementLeft < cost) {
    movementExhausted = true;
    hero.movementLeft = 0;
    adv->ResetWalkAnimation(true);
    return FinishStep(hero, nullptr, false, oldX, oldY, lastStep, stoppedByGuard);
  }

  adv->EnsureSelection(true, false, true);
  if (adv->stepVisible) adv->heroDrawnByWalk = true;
  adv->SetWalkDirection(d);
  hero.direction = static_cast<uint8_t>(d);

  MapCell& target = map.Cell(tx, ty, level);
  bool boatChange = false;
  if (aboard && target.objectClass == LANDING_CLASS) {
    LeaveBoat(hero, visitPoint, remote);
    boatChange = true;
  }
  if (adv->routeShown) adv->ClearRouteMark(tx, ty, level);

  // Objects: a flying hero passes over all but its destination; otherwise the entrance ahead
  // decides whether the hero steps onto it or visits it from here.
  const bool toDestination = tx == hero.destX && ty == hero.destY && level == hero.destLevel;
  if (!(flying && !toDestination) && (target.flags & CELL_ENTRANCE) && CanEnterCell(*game, hero, d)) {
    const int cls = target.objectClass;
    const bool flyingNoStop = flying && !hero.CanStopOnCurrentCell();
    auto beside = [&] { return VisitFromBeside(hero, &target, remote, lastStep, stoppedByGuard, cost, cheapestNext); };
    if (cls == BOAT_CLASS) {
      if (aboard) return FinishStep(hero, nullptr, remote, oldX, oldY, lastStep, stoppedByGuard);
      // Boarding: the hero leaves the map and joins the boat, which leaves it too.
      const Boat* boat = target.data >= 0 && static_cast<size_t>(target.data) < game->boats.size()
                             ? &game->boats[target.data]
                             : nullptr;
      game->RecordHeroRemoved(hero, hero.owner);
      if (boat) game->RecordBoatRemoved(*boat);
      game->RecordHeroPlaced(hero, hero.owner, visitPoint, true);
      boatChange = true;
      if (networkGameFlag && remote) {
        game->RemoveFromMap(hero.placement);  // the boat's visit completes the boarding
      } else {
        adv->ResetWalkAnimation(true);
        adv->heroDrawnByWalk = false;
        PlayVanishEffect(0);  // the hero fades from the shore into the boat
      }
    } else if (cls == HERO_CLASS) {
      const Hero* other = game->GetHero(target.data);
      const bool otherAboard = other && (other->heroFlags & HERO_ABOARD);
      // Heroes meet in boats or on land, never across the shore.
      if (aboard && !otherAboard) return FinishStep(hero, nullptr, remote, oldX, oldY, lastStep, stoppedByGuard);
      if (aboard || !flyingNoStop) return beside();
    } else if (cls == TOWN_CLASS) {
      const int32_t index = GetBaseObjectData(*game, target);
      Town* town = index >= 0 && static_cast<size_t>(index) < game->towns.size() ? &game->towns[index] : nullptr;
      if (town && !SameTeam(*game, town->townOwner, currentPlayerIndex) && town->HasDefenders()) return beside();
    } else if (IsVisitFromBesideClass(cls) && !flyingNoStop) {
      return beside();
    }
  }

  // The plain step.
  if (!remote) {
    if (!CanStep(*game, hero, d, false)) {
      if (automatic) hero.movementLeft = 0;
      return FinishStep(hero, nullptr, false, oldX, oldY, lastStep, stoppedByGuard);
    }
    SendHeroStepMsg(hero, d, lastStep, mappoint::Pack(oldX, oldY, level));
  } else if (networkGameFlag) {
    game->RemoveFromMap(hero.placement);
  }
  if (!boatChange) game->RecordHeroStep(hero, d, visitPoint);
  game->RevealCircle(tx, ty, level, hero.owner, hero.GetScoutingRadius(), remote);
  if (remote && networkGameFlag) {
    if (SameTeam(*game, hero.owner, game->GetLocalPlayerIndex())) adv->DrawRadar(false);
    if (!LocalHumanPlays()) {
      // Another machine's step is applied without animation; its boarding is completed by the
      // boat's visit.
      hero.placement.x = static_cast<int16_t>(tx);
      hero.placement.y = static_cast<int16_t>(ty);
      adv->PutSelectedHeroOnMap(false, false);
      return nullptr;
    }
  }
  adv->StartStepAnimation(hero.placement, d, dx, dy);
  PayStep(hero, cost, cheapestNext, lastStep);
  const bool eventStep = !remote && IsEventActiveForCurrentPlayer(*game, target);
  if (eventStep && !automatic) lastStep = true;
  if (lastStep) {
    adv->ResetWalkAnimation(true);
    if (automatic && adv->stepVisible) adv->DrawMapView(false);
  }
  const MapCell* centre =
      adv->GetMapCell(adv->viewX + AdvManager::CENTRE_COLUMN, adv->viewY + AdvManager::CENTRE_ROW, adv->viewLevel);
  if (centre && centre->terrain != adv->terrainMusicIndex) {
    adv->PlayTerrainMusic(centre->terrain);
    // The walk goes on with the new ground's sound (a last step's sound is over already).
    if (!lastStep) adv->ChooseWalkSample(AdvManager::WalkSampleFor(hero));
  }
  adv->UpdateAmbientSoundsAtViewCentre(false);
  adv->viewShiftX = adv->viewShiftY = 0;

  // The cell to visit.
  const int cls = target.objectClass;
  MapCell* visit = nullptr;
  if ((target.flags & CELL_ENTRANCE) || ((hero.heroFlags & HERO_ABOARD) && cls == LANDING_CLASS)) visit = &target;
  if (flying && !AtDestination(hero)) visit = nullptr;
  if (IsVisitFromBesideClass(cls) && flying && !hero.CanStopOnCurrentCell() && cls != BOAT_CLASS) visit = nullptr;
  // A human's hero passes through its own side's garrisons on the way elsewhere.
  if (visit && cls == GARRISON_CLASS && !AtDestination(hero) &&
      SameTeam(*game, GetCellOwner(*game, target), currentPlayerIndex) && currentPlayer->IsHuman())
    visit = nullptr;
  if (IsNeverVisited(cls)) visit = nullptr;
  MapCell* result = FinishStep(hero, visit, remote, oldX, oldY, lastStep, stoppedByGuard);
  if (eventStep) {
    // The walk stops on the event, which fires for a hero still standing there (a guard that
    // stopped the step may have beaten it), quietly for a computer's step.
    adv->eventStop = true;
    adv->ResetWalkAnimation(true);
    if (hero.owner == currentPlayerIndex && hero.placement.x == tx && hero.placement.y == ty &&
        hero.placement.level == level)
      RunCellEvent(hero, target, visitPoint, !automatic);
  }
  return result;
}

MapCell* HeroWalkActions::MoveHeroStep(int direction, bool lastStep, uint32_t& visitPoint, bool& movementExhausted,
                                       bool automatic, bool& stoppedByGuard, bool remote) {
  return ::MoveHeroStep(direction, lastStep, visitPoint, movementExhausted, automatic, stoppedByGuard, remote);
}

void HeroWalkActions::VisitObject(MapCell* cell, uint32_t point) { ::VisitObject(cell, point); }

void HeroWalkActions::ReplayActionLog() { ::ReplayActionLog(); }

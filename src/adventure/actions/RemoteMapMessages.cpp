#include "adventure/actions/RemoteMapMessages.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "adventure/actions/ActionLogReplay.h"
#include "adventure/actions/HeroWalk.h"
#include "adventure/actions/KnowledgeSites.h"
#include "adventure/actions/VisitBoats.h"
#include "adventure/actions/Visits.h"
#include "adventure/screen/AdvManager.h"
#include "adventure/screen/MapActions.h"
#include "net/MapMessages.h"
#include "net/NetMsgCatalogue.h"
#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/MoveCost.h"

namespace {

constexpr int LANDING_CLASS = 3;
constexpr int BOAT_CLASS = 8;
constexpr int HERO_CLASS = 34;
constexpr int MSG_IGNORED_BEFORE = 1049, MSG_IGNORED_AFTER = 1063;

void Redraw() {
  if (!advManager) return;
  advManager->DrawMapView(false);
  advManager->UpdateMapViewOnScreen();
}

bool HeroAt(const Hero& h, uint32_t point) {
  return mappoint::Equals(mappoint::Pack(h.placement.x, h.placement.y, h.placement.level), point);
}

// An empty boat that another machine took off the map (scuttled, or summoned to another
// cell, which arrives as a new boat): its record is freed. False when no boat waits there.
bool TakeBoatOffMap(uint32_t point) {
  const MapCell* cell = game->GetCell(point);
  if (!cell || cell->objectClass != BOAT_CLASS || !(cell->flags & CELL_ENTRANCE)) return false;
  Boat* boat = game->GetBoat(cell->data);
  if (!boat || !boat->present) return false;
  game->RemoveFromMap(boat->placement);
  boat->present = 0;
  return true;
}

}  // namespace

void OnRemoteHeroStep(const MapMessage& m) {
  Hero& hero = game->heroes[m.hero];
  // Only the turn owner's own heroes walk, and only from where this machine has them.
  if (hero.owner != currentPlayerIndex || !HeroAt(hero, m.point) || !advManager) return;
  advManager->SelectHero(m.hero, false, false, false);
  // What the step leads onto, as it is before the step: a boat boarded, or a landing cell
  // reached from a boat, is visited quietly once the hero stands there.
  const int d = m.direction & 7;
  const int tx = hero.placement.x + DirectionOffsets[d][0], ty = hero.placement.y + DirectionOffsets[d][1];
  const int level = hero.placement.level;
  MapCell* target = game->map.IsOnMap(tx, ty, level) ? &game->map.Cell(tx, ty, level) : nullptr;
  const bool boarding = target && target->objectClass == BOAT_CLASS && (target->flags & CELL_ENTRANCE) &&
                        !(hero.heroFlags & HERO_ABOARD);
  const bool landing = target && target->objectClass == LANDING_CLASS && (hero.heroFlags & HERO_ABOARD);
  uint32_t visitPoint = 0;
  bool exhausted = false, guard = false;
  Actions().MoveHeroStep(m.direction, m.lastStep != 0, visitPoint, exhausted, true, guard, true);
  if ((!boarding && !landing) || !HeroAt(hero, visitPoint)) return;
  // The cell's own object is visited: the hero steps off it meanwhile. A hero that boarded
  // stands on the water where the boat was.
  Hero* lifted = LiftHeroFromCell(*target, visitPoint);
  VisitObjectQuietly(hero, target, visitPoint);
  PutHeroBack(lifted);
}

bool OnRemoteMapMsg(const uint8_t* bytes, size_t size, int sender) {
  if (!game || !bytes) return false;
  if (size >= 12) {
    const int32_t type = static_cast<int32_t>(bytes[8] | bytes[9] << 8 | bytes[10] << 16 | uint32_t{bytes[11]} << 24);
    if (type == MSG_IGNORED_BEFORE || type == MSG_IGNORED_AFTER) return true;
  }
  MapMessage m;
  std::string error;
  if (!DecodeMapMessage(bytes, size, sender, CurrentTurnHolder(), *game, m, error)) {
    std::fprintf(stderr, "dropped %s\n", error.c_str());
    return false;
  }
  const int x = mappoint::X(m.point), y = mappoint::Y(m.point), level = mappoint::Level(m.point);
  switch (m.type) {
    case MSG_HERO_STEP:
      OnRemoteHeroStep(m);
      break;
    case MSG_HERO_TELEPORT:
      TeleportHero(game->heroes[m.hero], m.point, nullptr, true, true, false);
      break;
    case MSG_MINE_OWNER:
      game->SetMineOwner(m.index, m.owner, 2);  // neither recorded nor sent again
      Redraw();
      break;
    case MSG_TOWN_OWNER:
      game->SetTownOwner(m.index, m.owner, true, false);
      Redraw();
      break;
    case MSG_DWELLING_OWNER:
      game->SetDwellingOwner(m.index, m.owner);
      break;
    case MSG_GARRISON_OWNER:
      game->SetGarrisonOwner(m.index, m.owner);
      break;
    case MSG_FLAGGED_OBJECT_OWNER:
      game->SetFlaggedObjectOwner(m.point, m.owner);
      break;
    case MSG_BOAT_ADD:
      game->AddBoat(x, y, level, m.player, true, 0);
      Redraw();
      break;
    case MSG_OBJECT_PICKUP:
      if (!TakeBoatOffMap(m.point)) RemoveMapObjectUnrecorded(game->GetCell(m.point), m.point);
      Redraw();
      break;
    case MSG_HERO_REMOVE:
      if (HeroAt(game->heroes[m.hero], m.point)) {
        game->heroes[m.hero].RemoveFromGame(false, true);
        Redraw();
      }
      break;
    case MSG_HERO_GIVEN: {
      // The hero arrives on land, facing east, whatever its state on the sender.
      Hero& h = game->heroes[m.hero];
      game->RemoveFromMap(h.placement);
      h.placement.MoveTo(m.point);
      h.heroFlags = 0;
      h.direction = 2;
      h.owner = static_cast<int8_t>(m.owner);
      game->PlaceOnMap(h.placement, HERO_CLASS, h.id);
      break;
    }
    case MSG_PLAYER_OUT_NOTICE:
      ShowPlayerNotice(m.player);
      break;
    case MSG_HERO_TO_GARRISON:
      game->RemoveFromMap(game->heroes[m.hero].placement);
      break;
    case MSG_TELEPORT_REVEAL:
      game->RevealCircle(x, y, level, m.player, m.radius, true);
      Redraw();
      break;
    case MSG_OBJECT_REVEAL:
      CastShroud(m.point, m.player, m.radius, true);
      Redraw();
      break;
  }
  return true;
}

void HeroWalkActions::OnRemoteMessage(const uint8_t* bytes, size_t size, int sender) {
  if (!game || !bytes || size < 12) return;
  const int32_t type = static_cast<int32_t>(bytes[8] | bytes[9] << 8 | bytes[10] << 16 | uint32_t{bytes[11]} << 24);
  if (type != MSG_HERO_MEETING) {
    OnRemoteMapMsg(bytes, size, sender);
    return;
  }
  // Both heroes come whole from the machine where they met; each replaces the hero of its id.
  Hero visitor;
  Hero other;
  std::string error;
  if (!DecodeHeroMeeting(bytes, size, sender, CurrentTurnHolder(), visitor, other, error)) {
    std::fprintf(stderr, "dropped %s\n", error.c_str());
    return;
  }
  if (static_cast<size_t>(std::max(visitor.id, other.id)) >= game->heroes.size()) return;
  Hero& first = game->heroes[static_cast<size_t>(visitor.id)];
  Hero& second = game->heroes[static_cast<size_t>(other.id)];
  first = visitor;
  second = other;
  OpenHeroTrade(first, second);
}

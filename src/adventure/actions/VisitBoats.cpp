#include "adventure/actions/VisitBoats.h"

#include <algorithm>

#include "adventure/actions/HeroWalk.h"
#include "adventure/actions/MapTownDialogs.h"
#include "adventure/actions/Visits.h"
#include "adventure/screen/AdvManager.h"
#include "adventure/screen/MapViewTables.h"
#include "engine/core/FormatString.h"
#include "engine/res/StartupTexts.h"
#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/Player.h"
#include "world/WorldHooks.h"
#include "world/tables/CreatureTraits.h"

namespace {

constexpr int BOAT_CLASS = 8;
constexpr int HERO_CLASS = 34;
constexpr int GATE_CLASS = 103;
constexpr int WOOD = 0;
constexpr int SHIPYARD_NO_SPOT_TEXT = 135;
constexpr int SHIPYARD_SPOT_TAKEN_TEXT = 52;
constexpr int SHIPYARD_TOO_POOR_TEXT = 330;
constexpr int SPOT_TAKEN_BOX_X = 208, SPOT_TAKEN_BOX_Y = 40;
constexpr int EXIT_REVEAL_RADIUS = 1;
constexpr uint32_t NO_SPOT = 255;

bool UnlimitedMovement(const Hero& hero) { return (hero.heroFlags & HERO_UNLIMITED_MOVEMENT) != 0; }

// A hero standing on the exit is met first: the area around it is explored for the current
// player's team and told to the other machines, then the heroes meet. False when the exit is
// off the map, or when the visitor lost the meeting's battle (it has no owner any more).
bool MeetHeroAtExit(Hero& hero, uint32_t exit, bool withMessages) {
  MapCell* cell = game->GetCell(exit);
  if (!cell) return false;
  if (cell->objectClass != HERO_CLASS) return true;
  worldHooks.broadcast(WorldMessage::TeleportReveal,
                       {static_cast<int32_t>(exit), currentPlayerIndex, EXIT_REVEAL_RADIUS});
  game->RevealCircle(mappoint::X(exit), mappoint::Y(exit), mappoint::Level(exit), currentPlayerIndex,
                     EXIT_REVEAL_RADIUS);
  VisitHero(hero, cell, exit, withMessages);
  return hero.owner >= 0;
}

// The teleport to the exit, unless a hero still stands there (an ally, or an enemy that was
// not beaten): nobody is put onto another hero's cell.
void TeleportUnlessHeroStands(Hero& hero, uint32_t exit, const char* sound) {
  const MapCell* cell = game->GetCell(exit);
  if (!cell || cell->objectClass == HERO_CLASS) return;
  if (advManager) advManager->ResetWalkAnimation(true);
  TeleportHero(hero, exit, sound, false, true, false);
}

void EnterTeleport(Hero& hero, bool found, uint32_t exit, bool withMessages) {
  if (found && MeetHeroAtExit(hero, exit, withMessages)) TeleportUnlessHeroStands(hero, exit, "telptout.wav");
}

}  // namespace

void BoardBoat(Hero& hero, MapCell& cell) {
  if (!game || cell.data < 0 || static_cast<size_t>(cell.data) >= game->boats.size()) return;
  Boat& boat = game->boats[cell.data];
  if (!boat.present || boat.occupied) return;
  game->RemoveFromMap(boat.placement);
  hero.heroFlags |= HERO_ABOARD;
  hero.flyLevel = hero.waterWalkLevel = -1;
  if (!UnlimitedMovement(hero)) hero.movementLeft = 0;
  boat.heroAboard = hero.id;
  boat.occupied = 1;
  boat.owner = hero.owner;
  AdvManager* adv = advManager;
  if (adv && game->IsLocalHumanPlayer(hero.owner)) {
    adv->walkClass = BOAT_CLASS;
    adv->walkFacing = boat.direction;
    adv->walkFrame = 0;
    adv->walkGroup = boat.GetSpriteGroup();
    adv->DrawMapView(false);
    adv->UpdateMapViewOnScreen();
  }
}

void LandFromBoat(Hero& hero, MapCell&, uint32_t) {
  if (!(hero.heroFlags & HERO_ABOARD)) return;
  hero.heroFlags &= ~static_cast<uint32_t>(HERO_ABOARD);
  if (!UnlimitedMovement(hero)) hero.movementLeft = 0;
  if (AdvManager* adv = advManager) {
    hero.direction = static_cast<uint8_t>(adv->walkFacing & 7);
    adv->walkClass = HERO_CLASS;
    adv->walkFrame = 0;
    adv->walkGroup = hero.GetSpriteGroup();
  }
  if (showMoves) PlayVanishSampleAndFade("killfade.82M");
  bool stopped = false;
  AttackGuardingMonster(stopped);
}

void VisitShipyard(MapCell& cell, uint32_t point, bool withMessages) {
  if (!game || !currentPlayer) return;
  if (advManager) advManager->EnsureSelection(true, false, withMessages);
  ShowAdventureCursor();
  const int owner = static_cast<int8_t>(cell.data & 0xFF);
  if (!SameTeam(*game, owner, currentPlayerIndex)) game->SetFlaggedObjectOwner(point, currentPlayerIndex);
  if (!withMessages) return;

  const uint32_t spotX = (static_cast<uint32_t>(cell.data) >> 8) & 0xFF;
  const uint32_t spotY = (static_cast<uint32_t>(cell.data) >> 16) & 0xFF;
  const int level = mappoint::Level(point);
  MapCell* spot = spotX == NO_SPOT ? nullptr : game->GetCell(mappoint::Pack(spotX, spotY, level));
  if (!spot) {
    // No spot, or one off the map.
    const Hero* selected =
        currentPlayer->selectedHero < MAX_HEROES ? &game->heroes[currentPlayer->selectedHero] : nullptr;
    Dialogs().Tell(FormatText(GeneralText(SHIPYARD_NO_SPOT_TEXT), selected ? selected->name : ""));
    return;
  }
  // The boat list's limit holds whatever stands on the spot: a purchase that could not add a
  // boat is never offered.
  if (BoatSpotTaken(*spot) || game->CountBoats() >= MAX_BOATS_ON_MAP) {
    Dialogs().Tell(GeneralText(SHIPYARD_SPOT_TAKEN_TEXT), SPOT_TAKEN_BOX_X, SPOT_TAKEN_BOX_Y);
    return;
  }
  auto& resources = currentPlayer->resources;
  if (resources[RESOURCE_GOLD] < BOAT_PRICE_GOLD || resources[WOOD] < BOAT_PRICE_WOOD) {
    Dialogs().Tell(GeneralText(SHIPYARD_TOO_POOR_TEXT));
    return;
  }
  if (!TownDialogs().OfferBoat()) return;
  // The window may have stayed open a while: the price is tested again when it is paid.
  if (resources[RESOURCE_GOLD] < BOAT_PRICE_GOLD || resources[WOOD] < BOAT_PRICE_WOOD) return;
  if (game->AddBoat(static_cast<int>(spotX), static_cast<int>(spotY), level, currentPlayerIndex, false, 0) < 0) return;
  resources[RESOURCE_GOLD] -= BOAT_PRICE_GOLD;
  resources[WOOD] -= BOAT_PRICE_WOOD;
  if (advManager) {
    advManager->DrawMapView(false);
    advManager->UpdateMapViewOnScreen();
  }
}

void EnterOneWayTeleport(Hero& hero, MapCell& cell, uint32_t, bool withMessages) {
  uint32_t exit = 0;
  const bool found = game && game->PickOneWayTeleportExit(cell.subtype, exit);
  if (game) EnterTeleport(hero, found, exit, withMessages);
}

void EnterTwoWayTeleport(Hero& hero, MapCell& cell, uint32_t, bool withMessages) {
  uint32_t exit = 0;
  const bool found = game && game->PickTwoWayTeleportExit(cell.subtype, cell.data, exit);
  if (game) EnterTeleport(hero, found, exit, withMessages);
}

void EnterGate(Hero& hero, MapCell& cell, bool withMessages) {
  if (!game) return;
  const uint32_t exit = game->GetLinkedGateExit(cell);
  if (mappoint::X(exit) == 255) {
    ShowAdventureEventText(GATE_WITHOUT_PARTNER_TEXT, withMessages);
    return;
  }
  if (!MeetHeroAtExit(hero, exit, withMessages)) return;
  const MapCell* target = game->GetCell(exit);
  if (target && target->objectClass == GATE_CLASS) TeleportHero(hero, exit, nullptr, false, true, false);
}

void EnterVortex(Hero& hero, MapCell& cell, bool withMessages) {
  if (!game) return;
  PayVortexToll(hero, withMessages);
  uint32_t exit = 0;
  // A vortex's exit may hold an enemy hero: the toll is paid, but nobody is put onto it.
  if (game->PickTollTeleportExit(cell.data, exit)) TeleportUnlessHeroStands(hero, exit, nullptr);
}

void PayVortexToll(Hero& hero, bool withMessages) {
  if (!game || hero.owner < 0 || hero.owner >= MAX_PLAYERS || !game->IsHumanPlayer(hero.owner)) return;
  if (hero.HasArtifact(VORTEX_WARD_ARTIFACT)) return;
  Army& army = hero.army;
  int chosen = -1, stacks = 0;
  int64_t least = 0;
  for (int s = 0; s < ARMY_SLOTS; ++s) {
    if (army.counts[s] <= 0) continue;
    ++stacks;
    const int type = army.types[s];
    const int64_t worth = type >= 0 && type < NUM_CREATURES
                              ? static_cast<int64_t>(army.counts[s]) * creatureTraits[type].fightValue
                              : 0;
    if (chosen < 0 || worth < least) {
      chosen = s;
      least = worth;
    }
  }
  if (chosen < 0) return;
  int32_t& count = army.counts[chosen];
  if (stacks > 1) {
    if (count < 2) {
      army.types[chosen] = -1;
      count = 0;
    } else {
      count /= 2;
    }
  } else if (count > 1) {
    count /= 2;
  }
  ShowAdventureEventText(VORTEX_TEXT, withMessages);
}

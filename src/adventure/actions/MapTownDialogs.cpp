/*
 * Lets map objects open town dialogs without testing for a town layer: TownDialogs returns the
 * installed object, or else one shared default object whose base-class methods give the fallback
 * answers.
 */
#include "adventure/actions/MapTownDialogs.h"

#include "adventure/actions/Visits.h"
#include "engine/res/StartupTexts.h"
#include "world/GameMap.h"

MapTownDialogs* mapTownDialogs = nullptr;

namespace {
constexpr int SHIPYARD_BUILDING = 6;  // the shipyard's row of the neutral buildings
constexpr int BOAT_CLASS = 8, HERO_CLASS = 34;
}  // namespace

bool MapTownDialogs::OfferBoat() {
  // A null description becomes an empty question.
  const char* offer = neutralBuildingDescriptions[SHIPYARD_BUILDING];
  return Dialogs().Ask(offer ? offer : "");
}

MapTownDialogs& TownDialogs() {
  static MapTownDialogs silent;
  return mapTownDialogs ? *mapTownDialogs : silent;
}

bool BoatSpotTaken(const MapCell& spot) {
  return (spot.flags & CELL_ENTRANCE) && (spot.objectClass == BOAT_CLASS || spot.objectClass == HERO_CLASS);
}

/*
 * Routes calls to the installed map actions, or to a do-nothing default, so callers need no null
 * test.
 */
#include "adventure/screen/MapActions.h"

MapActions* mapActions = nullptr;

MapCell* MapActions::MoveHeroStep(int, bool, uint32_t&, bool&, bool, bool&, bool) { return nullptr; }

void MapActions::VisitObject(MapCell*, uint32_t) {}

MapActions& Actions() {
  static MapActions silent;
  return mapActions ? *mapActions : silent;
}

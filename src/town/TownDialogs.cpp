#include "town/TownDialogs.h"

#include "engine/core/InputEvent.h"
#include "engine/core/Manager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TWindow.h"
#include "world/Town.h"

const char* HallInfo(int line) {
  const char* text = line >= 0 && line < HALL_INFO_TEXT_COUNT ? hallInfoText[line] : nullptr;
  return text ? text : "";
}

int HallInfoRefusal(const Town& town, int building) {
  if (building == 13 && town.OwnerHasCapitol()) return HALL_INFO_CAPITOL;
  if (building == 6 && !town.HasBoatSpot()) return HALL_INFO_NO_BOAT_SPOT;
  if (!town.IsAllowed(building)) return HALL_INFO_NOT_ALLOWED;
  return -1;
}

int ControlUnderPointer(TWindow& window, const InputEvent& event) {
  InputEvent probe = event;
  return window.DispatchEvent(probe) == EVENT_REWRITTEN && probe.type == EVENT_MOUSE_MOVE ? probe.item : -1;
}

const char* TownPictureSuffix(int townType) {
  static const char* const SUFFIXES[8] = {"cstl", "ramp", "towr", "infr", "necr", "dung", "strn", "fort"};
  return SUFFIXES[townType >= 0 && townType < 8 ? townType : 0];
}

std::string HallPictureName(int townType) { return std::string("hall") + TownPictureSuffix(townType) + ".def"; }

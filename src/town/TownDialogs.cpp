/*
 * Looks up hall texts and picture names, finds the control under the mouse, and builds and updates
 * the status bar. Lookups with an index out of range fall back to a default. ShowStatusText
 * reaches its controls by id, so it needs the two ids that AddStatusBarAndExit was given.
 */
#include "town/TownDialogs.h"

#include "engine/core/InputEvent.h"
#include "engine/core/Manager.h"
#include "engine/core/ScanCodes.h"
#include "engine/gfx/Font.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TTextWidget.h"
#include "engine/ui/TWindow.h"
#include "town/TTownWindow.h"
#include "world/Town.h"

const char* HallInfo(int line) {
  const char* text = line >= 0 && line < HALL_INFO_TEXT_COUNT ? hallInfoText[line] : nullptr;
  return text ? text : "";
}

int HallInfoRefusal(const Town& town, int building) {
  // The first match decides: a second capitol gives the capitol line even when the town may not
  // have building 13 at all.
  if (building == 13 && town.OwnerHasCapitol()) return HALL_INFO_CAPITOL;
  if (building == 6 && !town.HasBoatSpot()) return HALL_INFO_NO_BOAT_SPOT;
  if (!town.IsAllowed(building)) return HALL_INFO_NOT_ALLOWED;
  return -1;
}

int ControlUnderPointer(TWindow& window, const InputEvent& event) {
  // Dispatching can rewrite the event, so a copy is sent and the caller's event stays as it came.
  InputEvent probe = event;
  return window.DispatchEvent(probe) == EVENT_REWRITTEN && probe.type == EVENT_MOUSE_MOVE ? probe.item : -1;
}

const char* TownPictureSuffix(int townType) {
  static const char* const SUFFIXES[8] = {"cstl", "ramp", "towr", "infr", "necr", "dung", "strn", "fort"};
  // Types outside 0 to 7 use entry 0: type 8 gives "cstl", and so "hallcstl.def".
  return SUFFIXES[townType >= 0 && townType < 8 ? townType : 0];
}

std::string HallPictureName(int townType) { return std::string("hall") + TownPictureSuffix(townType) + ".def"; }

void AddStatusBarAndExit(TWindow& window, int pictureId, const DialogRect& picture, int textId, const DialogRect& text,
                         int exitX) {
  constexpr int TEXT_WHITE = 1, EXIT_Y = 556, EXIT_W = 48, EXIT_H = 40;
  window.Own(new TPicture(picture.x, picture.y, picture.width, picture.height, pictureId, "TStatBar.pcx", 0));
  window.Own(new TTextWidget(text.x, text.y, text.width, text.height, "", "smalfont.fnt", TEXT_WHITE, textId,
                             TEXT_ALIGN_CENTRE, 0));
  auto* exit =
      window.Own(new TButton(exitX, EXIT_Y, EXIT_W, EXIT_H, TOWN_EXIT, "TPMage1.def", 0, 1, true, SCAN_ENTER, 0));
  exit->AddHotKey(SCAN_ESCAPE);
}

void ShowStatusText(TWindow& window, int pictureId, int textId, const std::string& text, const DialogRect& shown) {
  // The command carries the address of the characters as an integer, so the string must stay alive
  // during the call.
  window.SendEvent(EVENT_COMMAND, CMD_SET_TEXT, textId, reinterpret_cast<intptr_t>(text.c_str()));
  window.Redraw(false, pictureId, textId);
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(shown.x, shown.y, shown.width, shown.height);
}

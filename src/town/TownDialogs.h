// What the town's building dialogs share: the lines of "HallInfo.txt" and the reasons a
// building can never be bought here, the control under the pointer, and the town type's
// picture names.
#pragma once

#include <string>

class TWindow;
struct InputEvent;
struct Town;

// Lines of "HallInfo.txt".
enum : int {
  HALL_INFO_CAPITOL = 0,       // a second capitol for the same owner
  HALL_INFO_NO_BOAT_SPOT = 1,  // a shipyard where no boat can be launched
  HALL_INFO_NOT_ALLOWED = 2,   // never in this town
  HALL_INFO_BUILT = 4,         // "%s" the building
  HALL_INFO_MISSING = 5,       // "%s": its requirements are missing
  HALL_INFO_TOO_DEAR = 6,      // "%s": the treasury cannot pay
  HALL_INFO_BUYABLE = 7,       // "%s"
  HALL_INFO_EXIT = 8,
  HALL_INFO_OTHER = 9,
};

// Line `line` of the hall texts ("" when missing).
const char* HallInfo(int line);
// The hall text that says why `building` can never be bought in the town (a second capitol,
// a shipyard without a boat spot, a building the town may not have); -1 when none applies.
int HallInfoRefusal(const Town& town, int building);
// The control of the window under the pointer of a mouse move (dimmed ones included); -1 for
// none.
int ControlUnderPointer(TWindow& window, const InputEvent& event);
// The town type's suffix of its building pictures ("cstl", "ramp", ... "fort"), and the
// picture sprite itself ("hallcstl.def" ...).
const char* TownPictureSuffix(int townType);
std::string HallPictureName(int townType);

struct DialogRect {
  int x, y, width, height;
};
// The status bar of the full-screen town dialogs (its picture and its text, ids given) and
// their exit door (closes on Enter and Esc), added to the window's controls.
void AddStatusBarAndExit(TWindow& window, int pictureId, const DialogRect& picture, int textId, const DialogRect& text,
                         int exitX);
// The status bar shows `text`: set, redrawn, and the rectangle `shown` of the screen updated.
void ShowStatusText(TWindow& window, int pictureId, int textId, const std::string& text, const DialogRect& shown);

// TTownHallDialog: the town's build menu. A full-screen picture per town type with up to 18
// slots, each showing the next building the player can aim for in one line of development (a
// dwelling or its upgrade, the next guild, fort or hall level, the market and silo, and the
// town type's own buildings), with its picture, name, a coloured bar and a state mark. A press
// on a slot opens the building purchase dialog (TBuildingPurchaseDialog.h); a right-click shows
// it while the button is held. A purchase closes the hall, and the town manager builds the
// building with its animation once the hall is gone.
//
// The slots' contents are worked out by HallSlotBuilding and HallSlotState (town rules only, no
// screen), which the town manager's FillTownHall puts on the controls.
#pragma once

#include <array>
#include <cstdint>

#include "engine/ui/TStandardDialog.h"

struct Town;

constexpr int HALL_MAX_SLOTS = 18;

// Control ids: per slot j the bar, name, picture and mark at these bases + j.
enum : int {
  HALL_BACKDROP = 0,
  HALL_BAR = 400,
  HALL_STATUS_PICTURE = 501,
  HALL_STATUS = 502,
  HALL_TITLE = 503,
  HALL_NAME = 600,
  HALL_PICTURE = 700,
  HALL_MARK = 800,
};

// The state of a slot: its mark frame (none for a buyable building); the bar's frames are
// HALL_BAR_*.
enum : int {
  HALL_STATE_BUILT = 0,
  HALL_STATE_NOT_BUILDABLE = 1,
  HALL_STATE_NOT_AFFORDABLE = 2,
  HALL_STATE_BUYABLE = 3,
};
enum : int {
  HALL_BAR_BUILT = 0,
  HALL_BAR_BUYABLE = 1,
  HALL_BAR_LATER = 2,  // can be built once its requirements stand
  HALL_BAR_NEVER = 3,
};

// A slot's base building and its place (column 0-6, row 0-4) for a town type.
struct HallSlotPlace {
  int building;
  int column;
  int row;
};

// The number of slots of a town type (16-18; 0 for a type outside 0-7).
int HallSlotCount(int townType);
// The base building and place of slot `slot`.
HallSlotPlace HallSlotBase(int townType, int slot);
// The screen position of a slot's picture.
int HallColumnX(int column);
int HallRowY(int row);
// The building slot `slot` shows in this town: the next step of its line of development, or
// the last one when the line is complete.
int HallSlotBuilding(const Town& town, int slot);
// The state of a slot showing `building`, given what can be built today and what the current
// player can pay for (masks of building bits).
int HallSlotState(const Town& town, int building, uint64_t buildableMask, uint64_t affordableMask);
// The bar's frame for a slot in that state.
int HallBarFrame(const Town& town, int building, int state);

class TTownHallDialog : public TStandardDialog {
 public:
  explicit TTownHallDialog(int townType);
  ~TTownHallDialog() override;

  // Status texts, purchases on a slot, help on the resource bar, the exit button.
  int HandleEvent(InputEvent& event) override;
  // The building of a slot's name, picture or mark control; -1 for any other control.
  int BuildingOfControl(int id) const;
  // The status bar's text for the control under the pointer.
  void UpdateStatusText(int id);

  int townType;
  int slotCount;
  std::array<uint8_t, HALL_MAX_SLOTS> hallSlotBuildings{};
};

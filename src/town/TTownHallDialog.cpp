/*
 * Lays out a town's buildings as a grid of slots and handles hovering, presses and the exit. Fixed
 * tables give each slot a base building and a position, and HallSlotBuilding works out from the
 * town's current state which step of that line the slot should show. HallSlotState and
 * HallBarFrame then grade that building from the masks they are given. The dialog itself keeps the
 * building per slot in hallSlotBuildings, and BuildingOfControl uses it to turn a control id into
 * a building. Purchases go through the shared TownManager, whose masks decide whether buying is
 * offered.
 */
#include "town/TTownHallDialog.h"

#include <string>

#include "engine/core/FormatString.h"
#include "engine/core/ScanCodes.h"
#include "engine/gfx/Font.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "town/TTownWindow.h"
#include "town/TownDialogs.h"
#include "town/TownManager.h"
#include "town/TownStatusText.h"
#include "world/Town.h"
#include "world/tables/BuildingNames.h"
#include "world/tables/BuildingTables.h"

namespace {

constexpr int TEXT_WHITE = 1;
constexpr int TEXT_HALL_TITLE = 593, TEXT_BUILT_TODAY = 224;
constexpr int STATUS_X = 8, STATUS_Y = 556, STATUS_W = 734, STATUS_H = 18;

const char* const BACKDROPS[8] = {"TPTHBkCs.pcx", "TPTHBkRm.pcx", "TPTHBkTw.pcx", "TPTHBkTw.pcx",
                                  "TPTHBkTw.pcx", "TPTHBkTw.pcx", "TPTHBkTw.pcx", "TPTHBkRm.pcx"};

// Columns step by 97 pixels while a picture is 150 wide, so slots in the same row must stand at
// least two columns apart or their pictures overlap.
constexpr int COLUMN_X[7] = {34, 131, 228, 325, 422, 519, 616};
constexpr int ROW_Y[5] = {37, 141, 245, 349, 453};

// Slots 0-6: the dwellings of levels 1-7, the same for every type.
constexpr HallSlotPlace DWELLING_SLOTS[7] = {{30, 0, 3}, {31, 2, 3}, {32, 4, 3}, {33, 6, 3},
                                             {34, 1, 4}, {35, 3, 4}, {36, 5, 4}};
// Slots 7 on, by town type; a building of -1 ends the list.
constexpr HallSlotPlace OTHER_SLOTS[8][11] = {
    {{0, 3, 1}, {5, 4, 0}, {6, 5, 1}, {14, 1, 1}, {7, 2, 0}, {10, 0, 0}, {16, 6, 0}, {18, 4, 2}, {21, 2, 2}, {-1, 0, 0}},
    {{0, 3, 1}, {5, 4, 0}, {14, 1, 1}, {7, 2, 0}, {10, 0, 0}, {16, 6, 0}, {18, 5, 2}, {24, 3, 2}, {22, 1, 2}, {17, 5, 1},
     {-1, 0, 0}},
    {{0, 2, 1}, {5, 4, 0}, {22, 4, 1}, {14, 0, 1}, {7, 2, 0}, {10, 0, 0}, {16, 6, 0}, {18, 5, 2}, {21, 3, 2}, {23, 6, 1},
     {17, 1, 2}},
    {{0, 2, 1}, {5, 4, 0}, {14, 0, 1}, {7, 2, 0}, {10, 0, 0}, {16, 6, 0}, {18, 3, 2}, {21, 6, 1}, {22, 1, 2}, {23, 4, 1},
     {24, 5, 2}},
    {{0, 2, 1}, {5, 4, 0}, {6, 6, 1}, {14, 0, 1}, {7, 2, 0}, {10, 0, 0}, {16, 6, 0}, {18, 5, 2}, {21, 4, 1}, {22, 3, 2},
     {17, 1, 2}},
    {{0, 2, 1}, {5, 4, 0}, {14, 0, 1}, {7, 2, 0}, {10, 0, 0}, {16, 6, 0}, {18, 5, 2}, {17, 1, 2}, {21, 4, 1}, {22, 6, 1},
     {23, 3, 2}},
    {{0, 2, 1}, {5, 4, 0}, {14, 0, 1}, {7, 2, 0}, {10, 0, 0}, {16, 6, 0}, {18, 5, 2}, {21, 1, 2}, {22, 3, 2}, {23, 4, 1},
     {17, 6, 1}},
    {{0, 3, 1}, {5, 4, 0}, {6, 5, 1}, {14, 1, 1}, {7, 2, 0}, {10, 0, 0}, {16, 6, 0}, {18, 5, 2}, {21, 3, 2}, {17, 1, 2},
     {-1, 0, 0}},
};

// A type's own step: slot `slot` shows `to` in place of its base building when the town holds
// any of `when` (in the built mask with builtOnly, else in the built-or-implied mask).
struct SpecialStep {
  int type, slot, to;
  // A -1 pads the second place when one building is enough, and HallSlotBuilding skips it.
  std::array<int, 2> when;
  bool builtOnly;
};
// In the first entry, slot 14 of type 0 has base building 18 and shows 19 once the town holds 39,
// the upgrade of dwelling 32. Slot numbers include the seven dwellings, so slot 14 is entry 7 of
// OTHER_SLOTS; reordering that table breaks these rows.
constexpr SpecialStep SPECIAL_STEPS[] = {
    {0, 14, 19, {39, -1}, false}, {0, 8, 22, {5, -1}, false},   {0, 9, 17, {6, -1}, false},
    {1, 13, 19, {38, -1}, false}, {1, 14, 25, {41, -1}, false}, {1, 16, 21, {17, 21}, true},
    {2, 14, 19, {38, -1}, false}, {3, 13, 19, {37, -1}, false}, {3, 17, 25, {39, -1}, false},
    {4, 14, 19, {37, -1}, false}, {5, 13, 19, {37, -1}, false}, {6, 13, 19, {37, -1}, false},
    {7, 14, 19, {37, -1}, false}, {7, 15, 22, {21, 22}, true},
};

// Guards every index into the tables that have one entry per town type.
bool ValidType(int t) { return t >= 0 && t < 8; }

// The next step of a mage guild, fort, hall or market line, or the dwelling's upgrade.
int NextInLine(const Town& town, int b) {
  const int t = town.townType;
  // The two helpers read different masks: built only what was built itself, present also what the
  // town's other buildings imply.
  auto built = [&town](int k) { return town.TestBuildingBit(k, false); };
  auto present = [&town](int k) { return town.TestBuildingBit(k, true); };
  // Dwelling 30 is followed by its upgrade 37, and so on up to 36 and 43. Once upgraded, the slot
  // goes on showing the upgrade.
  if (b >= 30 && b <= 36) return present(b) ? b + 7 : b;
  switch (b) {
    // Lower steps are tested first, so this relies on the built mask holding only the latest step
    // of the line: with bits 0 and 1 both set it would answer 1. Types 6 and 7 end at building 2
    // and type 0 at 3; the others go on to 4. A town with none of them starts at 0.
    case 0:
      if (built(0)) return 1;
      if (built(1)) return 2;
      if (built(2)) return t == 6 || t == 7 ? 2 : 3;
      if (present(3)) return t == 0 ? 3 : 4;
      return 0;
    // The same pattern over three steps: with 7 built it shows 8, with 8 present it shows 9, and
    // otherwise 7. The last step stays on show once it is reached.
    case 7: return built(7) ? 8 : present(8) ? 9 : 7;
    case 10: return built(10) ? 11 : built(11) ? 12 : present(12) ? 13 : 10;
    case 14: return present(14) ? 15 : 14;
    default: return b;
  }
}

}  // namespace

int HallSlotCount(int townType) {
  if (!ValidType(townType)) return 0;
  int n = 7;
  // Rows with fewer than eleven entries need the -1, because the rest of the array is zero-filled
  // and would read as building 0. Full rows have no marker and end with the array. Type 0 gives 7
  // + 9 = 16 slots, type 2 gives 18.
  for (const HallSlotPlace& p : OTHER_SLOTS[townType]) {
    if (p.building < 0) break;
    ++n;
  }
  return n;
}

HallSlotPlace HallSlotBase(int townType, int slot) {
  // An unknown type or slot gives building -1, which HallSlotBuilding passes on as "no building".
  if (!ValidType(townType) || slot < 0 || slot >= HallSlotCount(townType)) return {-1, 0, 0};
  return slot < 7 ? DWELLING_SLOTS[slot] : OTHER_SLOTS[townType][slot - 7];
}

int HallColumnX(int column) { return column >= 0 && column < 7 ? COLUMN_X[column] : 0; }
int HallRowY(int row) { return row >= 0 && row < 5 ? ROW_Y[row] : 0; }

int HallSlotBuilding(const Town& town, int slot) {
  const int t = town.townType;
  const HallSlotPlace base = HallSlotBase(t, slot);
  if (base.building < 0) return -1;
  // The general line is applied first, then the type's own steps may replace its answer. For a
  // dwelling or fort slot no special step matches and the line's answer stands.
  int b = NextInLine(town, base.building);
  for (const SpecialStep& s : SPECIAL_STEPS) {
    if (s.type != t || s.slot != slot) continue;
    for (int k : s.when)
      if (k >= 0 && town.TestBuildingBit(k, !s.builtOnly)) b = s.to;
  }
  return b;
}

// The order of the tests matters: a building the town already has counts as built whatever the
// masks say, and one that is not buildable is reported so even if it could be paid for.
int HallSlotState(const Town& town, int b, uint64_t buildableMask, uint64_t affordableMask) {
  if (town.TestBuildingBit(b, true)) return HALL_STATE_BUILT;
  if (!(buildableMask & BuildingBit(b))) return HALL_STATE_NOT_BUILDABLE;
  if (!(affordableMask & BuildingBit(b))) return HALL_STATE_NOT_AFFORDABLE;
  return HALL_STATE_BUYABLE;
}

int HallBarFrame(const Town& town, int b, int state) {
  if (state == HALL_STATE_BUILT) return HALL_BAR_BUILT;
  if (state == HALL_STATE_BUYABLE) return HALL_BAR_BUYABLE;
  // Both the not-buildable and the not-affordable state end up here, so the bar shows only whether
  // the building can still come later or never will.
  return town.CanEverBuild(b) ? HALL_BAR_LATER : HALL_BAR_NEVER;
}

// An invalid type falls back to 0. slotCount is computed from the corrected member, not from the
// argument, so townType has to be declared before slotCount in the class.
TTownHallDialog::TTownHallDialog(int type)
    : TStandardDialog(0, 0, 800, 600, 0), townType(ValidType(type) ? type : 0), slotCount(HallSlotCount(townType)) {
  const std::string pictures = HallPictureName(townType);
  Own(new TPicture(0, 0, 800, 600, HALL_BACKDROP, BACKDROPS[townType], 0));
  for (int j = 0; j < slotCount; ++j) {
    const HallSlotPlace p = HallSlotBase(townType, j);
    const int x = HallColumnX(p.column), y = HallRowY(p.row);
    // Starts out as the base building, so the controls can be looked up from the moment they
    // exist.
    hallSlotBuildings[static_cast<size_t>(j)] = static_cast<uint8_t>(p.building);
    // The four controls of a slot share its index: id minus HALL_BAR, HALL_NAME, HALL_PICTURE or
    // HALL_MARK gives j. Dwelling slot 0 is at column 0, row 3, so its picture is at 34, 349, its
    // bar at 33, 420 and its mark at 169, 403.
    Own(new TSpriteWidget(x - 1, y + 71, 150, 17, HALL_BAR + j, "TPTHBar.def", 0, 0, false, 0, SPRITE_PLACE_CORNER));
    Own(new TTextWidget(x, y + 71, 150, 17, "", "smalfont.fnt", TEXT_WHITE, HALL_NAME + j, TEXT_ALIGN_CENTRE, 0));
    Own(new TSpriteWidget(x, y, 150, 70, HALL_PICTURE + j, pictures.c_str(), p.building, 0, false, 0, SPRITE_PLACE_CORNER));
    Own(new TSpriteWidget(x + 135, y + 54, 16, 16, HALL_MARK + j, "TPTHChk.def", 0, 0, false, 0, SPRITE_PLACE_CORNER));
  }
  Own(new TTextWidget(0, 0, 800, 30, GeneralText(TEXT_HALL_TITLE), "bigfont.fnt", TEXT_WHITE, HALL_TITLE,
                      TEXT_ALIGN_CENTRE, 0));
  AddStatusBarAndExit(*this, HALL_STATUS_PICTURE, {3, 555, 741, 18}, HALL_STATUS, {3, 555, 741, 18}, 748);
  AttachAllWidgets();
}

TTownHallDialog::~TTownHallDialog() { DeleteWidgets(); }

// The bar is not looked up here, only the name, picture and mark. Ids are checked against
// slotCount, so types with fewer slots never reach unused entries.
int TTownHallDialog::BuildingOfControl(int id) const {
  for (int base : {HALL_NAME, HALL_PICTURE, HALL_MARK})
    if (id >= base && id < base + slotCount) return hallSlotBuildings[static_cast<size_t>(id - base)];
  return -1;
}

void TTownHallDialog::UpdateStatusText(int id) {
  TownManager* m = townManager;
  if (!m || !m->town) return;
  const Town& town = *m->town;
  const int b = BuildingOfControl(id);
  // These buildings get no status text, so the previous one stays; HandleEvent ignores them in the
  // same way.
  if (b == 20 || (b >= 26 && b <= 29)) return;
  std::string text;
  if (b < 0) {
    if (const int entry = ResourceBarHelpEntry(id); entry >= 0) {
      const HelpTextPair* help = TownHelpEntry(entry);
      text = help && help->caption ? help->caption : "";
    } else {
      text = HallInfo(id == TOWN_EXIT ? HALL_INFO_EXIT : HALL_INFO_OTHER);
    }
  } else {
    const char* name = GetBuildingName(town.townType, b);
    // The first matching reason wins: once the town has built today, that message replaces all
    // others, even over a building it already has.
    if (town.builtToday) text = GeneralText(TEXT_BUILT_TODAY);
    else if (town.TestBuildingBit(b, false)) text = FormatText(HallInfo(HALL_INFO_BUILT), name);
    else if (!(m->buildableMask & BuildingBit(b))) {
      const int refusal = HallInfoRefusal(town, b);
      // A negative refusal means there is no specific reason, so the general missing-requirements
      // text with the building's name is used.
      text = refusal >= 0 ? HallInfo(refusal) : FormatText(HallInfo(HALL_INFO_MISSING), name);
    } else {
      text = FormatText(HallInfo(m->affordableMask & BuildingBit(b) ? HALL_INFO_BUYABLE : HALL_INFO_TOO_DEAR), name);
    }
  }
  ShowStatusText(*this, HALL_STATUS_PICTURE, HALL_STATUS, text, {STATUS_X, STATUS_Y, STATUS_W, STATUS_H});
}

int TTownHallDialog::HandleEvent(InputEvent& event) {
  const int answer = TStandardDialog::HandleEvent(event);
  if (answer != EVENT_UNUSED) return answer;
  TownManager* m = townManager;
  if (!m || !m->town) return EVENT_USED;

  if (event.type == EVENT_MOUSE_MOVE) {
    const int id = ControlUnderPointer(*this, event);
    // The last hovered id is kept in the town manager rather than in this dialog, so the text is
    // refreshed only when it differs from what the manager last recorded.
    if (id != m->lastHoverId) {
      m->lastHoverId = id;
      UpdateStatusText(id);
    }
    return EVENT_USED;
  }
  if (event.type != EVENT_COMMAND) return EVENT_USED;
  const bool right = (event.modifiers & MOD_RIGHT_BUTTON) != 0;
  if (event.subtype == CMD_PRESSED || event.subtype == CMD_RIGHT_CLICK) {
    const int b = BuildingOfControl(event.item);
    if (b == 20 || (b >= 26 && b <= 29)) return EVENT_USED;
    if (b < 0) {
      if (const int entry = ResourceBarHelpEntry(event.item); entry >= 0)
        m->ShowTownHelp(entry, right ? MESSAGE_BOX_STYLE_POPUP : MESSAGE_BOX_STYLE_OK);
      return EVENT_USED;
    }
    const Town& town = *m->town;
    // All three conditions are read from the manager at the moment of the press. If one fails, the
    // purchase window still opens, but with its second argument set because buying is not
    // possible.
    const bool canBuy = !town.TestBuildingBit(b, true) && (m->buildableMask & BuildingBit(b)) &&
                        (m->affordableMask & BuildingBit(b));
    // A true answer closes the hall as well: the event becomes the same close command that the
    // exit button produces. On false the hall stays open.
    if (m->OpenBuildingPurchase(b, !canBuy, right)) {
      event.type = EVENT_COMMAND;
      event.subtype = CMD_CLOSE;
      event.item = TOWN_EXIT_VALUE;
      return EVENT_REWRITTEN;
    }
    return EVENT_USED;
  }
  if (event.subtype == CMD_RELEASED && event.item == TOWN_EXIT) {
    event.subtype = CMD_CLOSE;
    event.item = TOWN_EXIT_VALUE;
    return EVENT_REWRITTEN;
  }
  return EVENT_USED;
}

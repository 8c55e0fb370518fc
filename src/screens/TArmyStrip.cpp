/*
 * Turns an army and its owner's picture into commands sent by control id to a parent window. The
 * layout picks the id set, and slot controls are found by adding the slot number to the set's
 * first id. Init stores the state and calls Update, which redoes the owner and the seven slots,
 * hiding the marks as it goes, and then shows the marks that apply. Refresh does the same and also
 * updates the screen. The strip keeps plain pointers to the army and the window, so both must
 * outlive its use of them.
 */
#include "screens/TArmyStrip.h"

#include <cstdio>
#include <string>

#include "engine/loop/HeroWindowManager.h"
#include "engine/ui/TWidget.h"
#include "engine/ui/TWindow.h"
#include "world/Army.h"
#include "world/tables/HeroTraits.h"

namespace {

// Each run covers seven slots: slot 3 of this set has creature 104, count 111 and mark 118.
constexpr TArmyStripIds UPPER_IDS{100, 122, 123, 101, 108, 115};
constexpr TArmyStripIds LOWER_IDS{-1, 124, 125, 126, 133, 140};
// The hero trade screen's two armies: the portrait and the slots, without marks.
constexpr TArmyStripIds TRADE_LEFT_IDS{-1, 1, -1, 13, 63, -1};
constexpr TArmyStripIds TRADE_RIGHT_IDS{-1, 2, -1, 20, 70, -1};

}  // namespace

// A layout without a case of its own gets the upper set.
const TArmyStripIds& ArmyStripIds(int layout) {
  switch (layout) {
    case 1: return LOWER_IDS;
    case STRIP_TRADE_LEFT: return TRADE_LEFT_IDS;
    case STRIP_TRADE_RIGHT: return TRADE_RIGHT_IDS;
    default: return UPPER_IDS;
  }
}

int TArmyStrip::MarkId(int slot) const {
  const int first = ArmyStripIds(layout).firstMark;
  return first < 0 ? -1 : first + slot;
}

// Negative ids stop here, so the rest of the code can show or hide a control its layout lacks
// without checking.
void TArmyStrip::Send(int32_t subCode, int id, intptr_t value) {
  if (window && id >= 0) window->SendEvent(EVENT_COMMAND, subCode, id, value);
}
void TArmyStrip::Show(int id) { Send(CMD_SET_FLAGS, id, WIDGET_VISIBLE); }
void TArmyStrip::Hide(int id) { Send(CMD_CLEAR_FLAGS, id, WIDGET_VISIBLE); }

void TArmyStrip::Init(int newX, int newY, int newLayout, int newOwnerKind, int newPortrait, int newOwnerPlayer,
                      Army* newArmy, bool redraw, TWindow* newWindow, int hero) {
  x = newX;
  y = newY;
  layout = newLayout;
  ownerKind = newOwnerKind;
  portrait = newPortrait;
  heroId = hero;
  ownerPlayer = newOwnerPlayer;
  army = newArmy;
  window = newWindow;
  selectedSlot = STRIP_NONE;
  Update(redraw, -1);
}

// Shows at most one of crest and portrait. A negative picture, or a crest in a layout without one,
// hides both.
void TArmyStrip::UpdateOwner(int newPortrait) {
  const TArmyStripIds& ids = ArmyStripIds(layout);
  bool crest = ownerKind == STRIP_OWNER_CREST;
  if (newPortrait < 0 || (crest && ids.crest < 0)) {
    Hide(ids.crest);
    Hide(ids.portrait);
  } else if (crest) {
    Send(CMD_SET_FRAME, ids.crest, newPortrait);
    Show(ids.crest);
    Hide(ids.portrait);
  } else {
    // The picture control copies the name it is given.
    const char* name = newPortrait < NUM_HEROES ? heroTraits[newPortrait].largePortrait.c_str() : "";
    Send(CMD_SET_PICTURE, ids.portrait, reinterpret_cast<intptr_t>(name));
    Show(ids.portrait);
    Hide(ids.crest);
  }
  Hide(ids.ownerMark);
}

void TArmyStrip::UpdateSlot(int slot, int frame) {
  const TArmyStripIds& ids = ArmyStripIds(layout);
  if (frame != 0) {
    Send(CMD_SET_FRAME, ids.firstCreature + slot, frame);
    Show(ids.firstCreature + slot);
  } else {
    Hide(ids.firstCreature + slot);
    Hide(ids.firstCount + slot);
  }
  Hide(MarkId(slot));
}

// UpdateOwner and UpdateSlot hide marks, so a mark must be shown after the call for its slot.
void TArmyStrip::Update(bool redraw, int movingType) {
  const TArmyStripIds& ids = ArmyStripIds(layout);
  UpdateOwner(portrait);
  for (int i = 0; i < ARMY_SLOTS; ++i) {
    if (!army) {
      UpdateSlot(i, 0);
      continue;
    }
    int type = army->types[i], count = army->counts[i];
    if (type == -1 || count < 1) {
      UpdateSlot(i, 0);
      if (movingType != -1) Show(MarkId(i));  // an empty slot takes any stack
      continue;
    }
    UpdateSlot(i, type + 2);
    // This buffer lasts for one pass of the loop, so the control must take its text during the
    // send. Sixteen bytes hold any 32-bit number with its sign.
    char text[16];
    std::snprintf(text, sizeof text, "%d", count);
    Send(CMD_SET_TEXT, ids.firstCount + i, reinterpret_cast<intptr_t>(text));
    Show(ids.firstCount + i);
    if (movingType == type && i != selectedSlot) Show(MarkId(i));  // the stacks it can join
  }
  if (army && movingType == -1 && selectedSlot >= STRIP_OWNER_SLOT)
    Show(selectedSlot == STRIP_OWNER_SLOT ? ids.ownerMark : MarkId(selectedSlot));
  if (redraw && window) window->Redraw(false, -TWindow::ALL_IDS, TWindow::ALL_IDS);
}

void TArmyStrip::Refresh(int movingType) {
  Update(true, movingType);
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(x, y, WIDTH, HEIGHT);
}

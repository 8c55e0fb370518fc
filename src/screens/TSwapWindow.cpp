/*
 * Builds the hero trade screen's controls, keeps unhandled keys and presses from going further,
 * and switches the turn arrows. The constructor creates the controls with placeholder content and
 * fixed ids, by which they can be filled later; pointers are kept for just the few that are
 * addressed directly. Which of those pointers are set depends on the kind of trade, and
 * UpdateTurnArrows relies on that to do nothing in a local one.
 */
#include "screens/TSwapWindow.h"

#include "adventure/screen/TAdvChatLine.h"
#include "engine/core/ScanCodes.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "world/Hero.h"
#include "world/tables/ArtifactTraits.h"

namespace {

constexpr int PICTURE_TYPE = 0x800;
constexpr int BUTTON_TYPE = 2;
constexpr int NO_ID = -1;
constexpr int ALIGN_LEFT = 0, ALIGN_CENTRE = 1, ALIGN_RIGHT = 2, ALIGN_TOP_LEFT = 8;
constexpr int COLOUR_PLAIN = 1, COLOUR_CHAT = 13;
constexpr int ARROW_X = 366, ARROW_Y = 250, ARROW_W = 67, ARROW_H = 271;

// Both tables are indexed by worn slot and give the left hero's places; an entry in one belongs
// with the same entry in the other.
constexpr int WORN_X[NUM_BODY_SLOTS] = {174, 233, 174, 48, 227, 174, 96, 275, 180, 48, 64, 80, 96, 229, 275, 275, 275, 275};
constexpr int WORN_Y[NUM_BODY_SLOTS] = {180, 392, 230, 219, 334, 281, 219, 334, 445, 293, 343, 394, 445, 180, 180, 226, 272, 461};
constexpr int RIGHT_HALF_SHIFT = 432;

}  // namespace

// Slot 0 lies at x 174 on the left and at 174 + 432 = 606 on the right. The slot is not checked,
// so it must be within 0 to NUM_BODY_SLOTS - 1.
int SwapWornSlotX(int side, int slot) { return WORN_X[slot] + (side == 1 ? RIGHT_HALF_SHIFT : 0); }
int SwapWornSlotY(int slot) { return WORN_Y[slot]; }

// Order matters in two ways: the controls are created from the background upward, and
// AttachAllWidgets comes last so that it covers all of them.
TSwapWindow::TSwapWindow(bool network, bool oneRightArrow) : TWindow(0, 0, 800, 600, WINDOW_BASE) {
  auto text = [this](int x, int y, int w, int h, const char* font, int colour, int id, int align) {
    return Own(new TTextWidget(x, y, w, h, "", font, colour, id, align, 0));
  };
  auto sprite = [this](int x, int y, int w, int h, int id, const char* name, int frame) {
    Own(new TSpriteWidget(x, y, w, h, id, name, frame, 0, false, 0, SPRITE_PLACE_CORNER));
  };
  auto button = [this](int x, int y, int w, int h, int id, const char* name, bool close, int hotKey) {
    return Own(new TButton(x, y, w, h, id, name, 0, 1, close, hotKey, BUTTON_TYPE));
  };
  auto picture = [this](int x, int y, int w, int h, int id, const char* name) {
    return Own(new TPicture(x, y, w, h, id, name, PICTURE_TYPE));
  };

  picture(0, 0, 800, 600, SWAP_BACKGROUND, "trade.pcx");
  // In a network trade both arrows share one rectangle, so UpdateTurnArrows has to show one and
  // hide the other. A local trade leaves leftArrow null and has at most the right arrow.
  if (network) {
    leftArrow = picture(ARROW_X, ARROW_Y, ARROW_W, ARROW_H, NO_ID, "trarrowl.pcx");
    rightArrow = picture(ARROW_X, ARROW_Y, ARROW_W, ARROW_H, NO_ID, "trarrowr.pcx");
  } else if (oneRightArrow) {
    rightArrow = picture(ARROW_X, ARROW_Y, ARROW_W, ARROW_H, NO_ID, "trarrowr.pcx");
  }
  chatHistory = text(325, 250, 148, 306, "smalfont.fnt", COLOUR_CHAT, SWAP_CHAT_HISTORY, ALIGN_TOP_LEFT);
  // Ids in a row are the base plus the index, here 113 to 116, so a row can be filled or
  // recognised by simple arithmetic.
  for (int k = 0; k < 4; ++k) sprite(384, 17 + 36 * k, 32, 32, SWAP_PRIMARY_ICON + k, "pskil32.def", k);
  // The left hero; the right hero's controls below mirror them.
  sprite(67, 45, 32, 32, SWAP_SPECIALTY, "un32.def", 0);
  sprite(103, 45, 32, 32, SWAP_EXPERIENCE_ICON, "pskil32.def", 4);
  sprite(139, 45, 32, 32, SWAP_SPELL_POINTS_ICON, "pskil32.def", 5);
  sprite(176, 45, 30, 20, SWAP_MORALE, "imrl30.def", 3);
  sprite(212, 45, 30, 20, SWAP_LUCK, "ilck30.def", 3);
  for (int k = 0; k < 4; ++k) text(330, 27 + 36 * k, 46, 20, "smalfont.fnt", COLOUR_PLAIN, SWAP_LEFT_PRIMARY + k, ALIGN_CENTRE);
  text(44, 17, 200, 20, "smalfont.fnt", COLOUR_PLAIN, SWAP_NAME, ALIGN_RIGHT);
  text(103, 63, 32, 20, "smalfont.fnt", COLOUR_PLAIN, SWAP_EXPERIENCE, ALIGN_CENTRE);
  text(139, 63, 32, 20, "smalfont.fnt", COLOUR_PLAIN, SWAP_SPELL_POINTS, ALIGN_CENTRE);
  button(10, 44, 52, 36, SWAP_QUEST_LOG, "hsbtns4.def", false, -1);
  button(10, 132, 48, 30, SWAP_SPLIT, "tsbtns.def", false, -1);
  button(46, 515, 22, 46, SWAP_BACKPACK_BACK, "hsbtns3.def", false, -1);
  button(299, 515, 22, 46, SWAP_BACKPACK_ON, "hsbtns5.def", false, -1);

  // Single controls of the right hero use the left id plus 1. Their positions are written out
  // rather than shifted by a constant, so moving a control on the left calls for a matching change
  // here.
  sprite(558, 45, 32, 32, SWAP_SPECIALTY + 1, "un32.def", 0);
  sprite(593, 45, 32, 32, SWAP_EXPERIENCE_ICON + 1, "pskil32.def", 4);
  sprite(629, 45, 32, 32, SWAP_SPELL_POINTS_ICON + 1, "pskil32.def", 5);
  sprite(666, 45, 30, 20, SWAP_MORALE + 1, "imrl30.def", 3);
  sprite(702, 45, 30, 20, SWAP_LUCK + 1, "ilck30.def", 3);
  for (int k = 0; k < 4; ++k) text(424, 26 + 36 * k, 46, 20, "smalfont.fnt", COLOUR_PLAIN, SWAP_RIGHT_PRIMARY + k, ALIGN_CENTRE);
  text(555, 17, 200, 20, "smalfont.fnt", COLOUR_PLAIN, SWAP_NAME + 1, ALIGN_LEFT);
  text(593, 63, 32, 20, "smalfont.fnt", COLOUR_PLAIN, SWAP_EXPERIENCE + 1, ALIGN_CENTRE);
  text(629, 63, 32, 20, "smalfont.fnt", COLOUR_PLAIN, SWAP_SPELL_POINTS + 1, ALIGN_CENTRE);
  button(740, 44, 52, 36, SWAP_QUEST_LOG + 1, "hsbtns4.def", false, -1);
  button(740, 132, 48, 30, SWAP_SPLIT + 1, "tsbtns.def", false, -1);
  button(477, 515, 22, 46, SWAP_BACKPACK_BACK + 1, "hsbtns3.def", false, -1);
  button(730, 515, 22, 46, SWAP_BACKPACK_ON + 1, "hsbtns5.def", false, -1);

  // The portraits have no picture name yet, as they depend on the heroes that meet.
  picture(257, 13, 58, 64, SWAP_PORTRAIT, nullptr);
  picture(485, 13, 58, 64, SWAP_PORTRAIT + 1, nullptr);
  for (int side = 0; side < 2; ++side) {
    const int army = side ? SWAP_RIGHT_ARMY : SWAP_LEFT_ARMY, count = side ? SWAP_RIGHT_COUNT : SWAP_LEFT_COUNT;
    // The icons start 4 pixels right of SWAP_ARMY_FRAME_X and 2 below SWAP_ARMY_FRAME_Y, with the
    // same step of 36; the header's constants must move along with these numbers.
    const int x = side ? 487 : 69;
    for (int k = 0; k < ARMY_SLOTS; ++k) sprite(x + 36 * k, 131, 32, 32, army + k, "cprsmall.def", 0);
    for (int k = 0; k < ARMY_SLOTS; ++k)
      text(x + 1 + 36 * k, 153, 29, 20, "tiny.fnt", COLOUR_PLAIN, count + k, ALIGN_RIGHT);
  }
  // A lower sprite for every worn slot is created before the upper ones at the same places. Its id
  // is the upper id plus SWAP_WORN_LOWER: slot 0 has 27 and 150 on the left, 45 and 168 on the
  // right.
  for (int side = 0; side < 2; ++side)
    for (int s = 0; s < NUM_BODY_SLOTS; ++s)
      sprite(SwapWornSlotX(side, s), WORN_Y[s], 44, 44, (side ? SWAP_RIGHT_WORN : SWAP_LEFT_WORN) + s + SWAP_WORN_LOWER,
             "artifact.def", 0);
  for (int side = 0; side < 2; ++side)
    for (int s = 0; s < NUM_BODY_SLOTS; ++s)
      sprite(SwapWornSlotX(side, s), WORN_Y[s], 44, 44, (side ? SWAP_RIGHT_WORN : SWAP_LEFT_WORN) + s, "artifact.def", 0);
  for (int k = 0; k < 5; ++k) sprite(68 + 46 * k, 515, 44, 44, SWAP_LEFT_BACKPACK + k, "artifact.def", 0);
  for (int k = 0; k < 5; ++k) sprite(500 + 46 * k, 515, 44, 44, SWAP_RIGHT_BACKPACK + k, "artifact.def", 0);
  // The sixteen skill icons share one id run: the left hero has 200 to 207 and the right hero
  // starts at 200 + 8.
  for (int k = 0; k < 8; ++k) sprite(30 + 36 * k, 87, 32, 32, SWAP_SKILL + k, "secsk32.def", 0);
  for (int k = 0; k < 8; ++k) sprite(484 + 36 * k, 87, 32, 32, SWAP_SKILL + 8 + k, "secsk32.def", 0);
  picture(SWAP_STATUS_X, SWAP_STATUS_Y, SWAP_STATUS_W, SWAP_STATUS_H, SWAP_STATUS_BAR, "TStatBar.pcx");
  text(SWAP_STATUS_X, SWAP_STATUS_Y, SWAP_STATUS_W, SWAP_STATUS_H, "smalfont.fnt", COLOUR_PLAIN, SWAP_STATUS_LINE,
       ALIGN_CENTRE);
  button(732, 567, 64, 30, SWAP_OK, "iOkay.def", true, SCAN_ENTER);
  // The chat line occupies the status line's rectangle and is given the ids of the bar and the
  // text that are already there.
  chatLine = Own(new TAdvChatLine(this, SWAP_STATUS_X, SWAP_STATUS_Y, SWAP_STATUS_W, SWAP_STATUS_H, "TStatBar.pcx",
                                  SWAP_CHAT_LINE, SWAP_STATUS_BAR, SWAP_STATUS_LINE));
  if (network) handOver = button(351, 189, 98, 48, SWAP_HAND_OVER, "trrecb.def", false, -1);
  AttachAllWidgets();
}

// The control pointers kept in the members refer to widgets released here, so they must not be
// used afterwards.
TSwapWindow::~TSwapWindow() { DeleteWidgets(); }

// The controls get the event first, and whatever answer they give other than EVENT_UNUSED is
// returned unchanged.
int TSwapWindow::DispatchEvent(InputEvent& event) {
  const int answer = TWindow::DispatchEvent(event);
  if (answer != EVENT_UNUSED) return answer;
  // Keys and presses stop here: the adventure window under the screen never sees them, and
  // the trade manager that follows the window manager takes them as they are.
  switch (event.type) {
    case EVENT_KEY_DOWN:
    case EVENT_KEY_UP:
    case EVENT_LEFT_PRESS:
    case EVENT_LEFT_RELEASE:
    case EVENT_RIGHT_PRESS:
    case EVENT_RIGHT_RELEASE:
      return EVENT_REWRITTEN;
    // Other events, such as mouse moves, stay unused.
    default:
      return EVENT_UNUSED;
  }
}

void TSwapWindow::UpdateTurnArrows(bool hasControl, bool localOwnsLeft) {
  // A trade without both arrows leaves here, so a local trade's single arrow keeps its state.
  if (!leftArrow || !rightArrow) return;
  // The owner of the left hero acts while this machine has control and owns it, or has not
  // and does not.
  const bool leftOwnerActs = hasControl == localOwnsLeft;
  // Both flags change together, so the arrow that is hidden is inactive too.
  const uint16_t shown = WIDGET_ACTIVE | WIDGET_VISIBLE;
  if (leftOwnerActs) {
    leftArrow->flags &= static_cast<uint16_t>(~shown);
    rightArrow->flags |= shown;
  } else {
    leftArrow->flags |= shown;
    rightArrow->flags &= static_cast<uint16_t>(~shown);
  }
  // Depends on control alone, not on which hero this machine owns.
  if (handOver) handOver->SetEnabled(hasControl);
}

// TSwapWindow: the 800x600 hero trade screen. The hero that moved into the meeting stands on the
// left half, the other on the right: portrait, name line, experience, spell points, specialty,
// morale, luck, secondary skills, army, the eighteen worn artifact slots and five backpack
// places each; the middle column shows both heroes' primary skills and, in a network game, the
// chat history, the turn arrows and the hand-over button. The trade manager (SwapManager) fills
// the controls and acts on their presses; the window only holds them.
//
// While it is shown, no key or press that its controls leave alone reaches the adventure window
// under it: the map's command buttons rest until the trade ends.
#pragma once

#include "engine/ui/TWindow.h"

class TAdvChatLine;
class TButton;
class TPicture;
class TTextWidget;

// Control ids of the trade screen; the right hero's ids follow the left's where the two differ
// by one (portrait, name, experience, spell points, quest log, split, backpack arrows,
// specialty, morale, luck, experience and spell points icons).
enum : int {
  SWAP_BACKGROUND = 0,
  SWAP_PORTRAIT = 1,          // 1 left, 2 right
  SWAP_LEFT_PRIMARY = 3,      // 3-6
  SWAP_RIGHT_PRIMARY = 8,     // 8-11
  SWAP_LEFT_ARMY = 13,        // 13-19
  SWAP_RIGHT_ARMY = 20,       // 20-26
  SWAP_LEFT_WORN = 27,        // 27-44: worn slots 0-17 (the lower layer: + 123)
  SWAP_RIGHT_WORN = 45,       // 45-62
  SWAP_WORN_LOWER = 123,      // added to a worn slot's upper id
  SWAP_LEFT_COUNT = 63,       // 63-69
  SWAP_RIGHT_COUNT = 70,      // 70-76
  SWAP_EXPERIENCE = 79,       // 79, 80
  SWAP_SPELL_POINTS = 81,     // 81, 82
  SWAP_QUEST_LOG = 83,        // 83, 84
  SWAP_NAME = 85,             // 85, 86
  SWAP_LEFT_BACKPACK = 87,    // 87-91
  SWAP_RIGHT_BACKPACK = 92,   // 92-96
  SWAP_BACKPACK_BACK = 97,    // 97, 98: the last entry to the front
  SWAP_BACKPACK_ON = 99,      // 99, 100: the first entry to the back
  SWAP_SPLIT = 101,           // 101, 102
  SWAP_SPECIALTY = 103,       // 103, 104
  SWAP_MORALE = 105,          // 105, 106
  SWAP_LUCK = 107,            // 107, 108
  SWAP_EXPERIENCE_ICON = 109, // 109, 110
  SWAP_SPELL_POINTS_ICON = 111,  // 111, 112
  SWAP_PRIMARY_ICON = 113,    // 113-116
  SWAP_STATUS_BAR = 120,
  SWAP_STATUS_LINE = 121,
  SWAP_SKILL = 200,           // 200-207 left, 208-215 right
  SWAP_CHAT_LINE = 300,
  SWAP_CHAT_HISTORY = 301,
  SWAP_HAND_OVER = 302,
  SWAP_OK = 30720,
};

// Where the screen's places are: the army slots' frames, the status line's rectangle.
constexpr int SWAP_ARMY_FRAME_X[2] = {65, 483};
constexpr int SWAP_ARMY_FRAME_Y = 129;
constexpr int SWAP_ARMY_STEP = 36;
constexpr int SWAP_STATUS_X = 4, SWAP_STATUS_Y = 578, SWAP_STATUS_W = 724, SWAP_STATUS_H = 18;

class TSwapWindow : public TWindow {
 public:
  // `network`: a trade between two machines, with turn arrows and the hand-over button.
  // `rightArrow`: a local trade where the right hero is not this machine's player's, marked by
  // the right-pointing arrow alone.
  TSwapWindow(bool network, bool rightArrow);
  ~TSwapWindow() override;

  // Every key and press its controls leave alone ends here, passed on to the trade manager.
  int DispatchEvent(InputEvent& event) override;

  // The arrows and the hand-over button for who acts now: the right-pointing arrow while the
  // left hero's owner acts, the left-pointing one while the right hero's owner acts; the button
  // works only on the machine that acts. Nothing in a trade without them.
  void UpdateTurnArrows(bool hasControl, bool localOwnsLeft);

  TTextWidget* chatHistory = nullptr;
  TAdvChatLine* chatLine = nullptr;
  TPicture* leftArrow = nullptr;   // network trade only
  TPicture* rightArrow = nullptr;  // network trade, or the local trade's one arrow
  TButton* handOver = nullptr;     // network trade only
};

// The worn slot's place on the screen for side 0 (left) or 1 (right).
int SwapWornSlotX(int side, int slot);
int SwapWornSlotY(int slot);

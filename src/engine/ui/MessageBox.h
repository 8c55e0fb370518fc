// ShowMessageBox: the one modal message box of the game: a framed window with a centred text,
// up to three pictured components (eight through ShowMessageBoxList) with captions, the buttons
// of its style and an optional footer line. It runs in the window manager's modal loop and
// leaves its answer in the window manager's result id. Style 4 is the right-click popup that
// stays until a mouse button is pressed or released. In network games, while a turn timer runs
// and in automatic play, a box answers MESSAGE_BOX_TIMED_OUT when its deadline passes, and
// answers by its style when the network needs the screen. Boxes nest: a box opened from a box
// (a description popup) saves and restores the outer box's state. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/InputEvent.h"
#include "engine/ui/AutoPlay.h"
#include "engine/ui/MessageBoxLayout.h"

// Answers and control ids.
enum : int32_t {
  MESSAGE_BOX_CLOSE = 30720,      // a close button of screens that use these callbacks
  MESSAGE_BOX_CANCEL = 30721,     // Cancel (styles 3, 6, 10), and every answer of style 5 and 6
  MESSAGE_BOX_OK = 30722,         // OK (styles 1, 3, 5, 7, 10)
  MESSAGE_BOX_YES = 30725,        // OK of style 2
  MESSAGE_BOX_NO = 30726,         // Cancel of style 2
  MESSAGE_BOX_CHOICE = 30729,     // + component index: the components of styles 7 and 10
  MESSAGE_BOX_TIMED_OUT = 9999,   // the deadline passed
  MESSAGE_BOX_TEXT_ID = 1,        // the text control
  MESSAGE_BOX_FRAME_OFFSET = 100, // a button's frame picture has the button's id + 100
};

// Styles.
enum : int32_t {
  MESSAGE_BOX_STYLE_OK = 1,
  MESSAGE_BOX_STYLE_YES_NO = 2,
  MESSAGE_BOX_STYLE_OK_CANCEL = 3,
  MESSAGE_BOX_STYLE_POPUP = 4,
  MESSAGE_BOX_STYLE_OK_ONLY = 5,       // answers Cancel
  MESSAGE_BOX_STYLE_CANCEL_ONLY = 6,
  MESSAGE_BOX_STYLE_CHOOSE = 7,        // OK once a component is chosen
  MESSAGE_BOX_STYLE_WAIT = 8,          // no buttons: only the deadline or the network closes it
  MESSAGE_BOX_STYLE_WAIT_TOO = 9,
  MESSAGE_BOX_STYLE_CHOOSE_OR_CANCEL = 10,
};


// What the box asks of the turn timer, the game and the local player, and what it tells the
// adventure screen. The subsystems that answer are installed by app/Seams.cpp; until then there
// is no turn timer, no game over and no local player. (Whether a network game runs and holds a
// message for the screen comes from engine/loop/SessionLink.h.)
struct MessageBoxHooks {
  std::function<bool()> turnTimerEnabled = [] { return false; };        // a turn timer is set
  std::function<bool()> turnExpired = [] { return false; };             // the local turn has run out
  std::function<bool(int)> turnEndsWithin = [](int) { return false; };  // the turn ends within that many ms
  std::function<bool()> gameOver = [] { return false; };
  std::function<int()> localPlayerColour = [] { return -1; };           // -1 without a local player
  std::function<void()> animateAdventureScreen = [] {};  // the adventure screen's status panel moves on
  std::function<void(const std::string&)> shown = [](const std::string&) {};  // a box with this text opens
  std::function<void(const std::string&)> captionShown = [](const std::string&) {};  // ... with an item so captioned
};
extern MessageBoxHooks messageBoxHooks;

void ShowMessageBox(const char* text, int style, int x, int y, int kind1, int value1, int kind2, int value2,
                    int footer, int timeOut, int kind3, int value3);
// The same with the time-out in third place.
void ShowTimedMessageBox(const char* text, int style, int timeOut, int x, int y, int kind1, int value1, int kind2,
                         int value2, int footer, int kind3, int value3);
// Shows style-1 boxes of up to 8 components each, one after another; the first shows the text.
void ShowMessageBoxList(const char* text, const std::vector<std::pair<int, int>>& components, int x, int y,
                        int timeOut);
// The arranged boxes ShowMessageBoxList shows: 8 components to a box, the text on the first.
std::vector<MessageBoxLayout> PageMessageBoxList(const char* text, const std::vector<std::pair<int, int>>& components,
                                                 int x, int y, int timeOut);
// Runs an arranged box.
void RunMessageBox(MessageBoxLayout& layout);
// Asks whether closing the window may end the game being played (general text 70, Yes and
// No; a playing video pauses meanwhile): true for Yes. Closing the window asks it during a
// game screen (closeRequestHooks, engine/loop/MainWindow.h).
bool ConfirmCloseDuringGame();

// Tells the player a file could not be read or written (general text 11 with the file's name)
// in an OK box; returns when the player closes it.
void ShowFileError(const char* fileName);

// Entry `index` of the game palette "game.pal" in the display format; 0 when it is missing.
uint16_t GamePaletteColour(int index);

// The right-click description of a component, as a popup (nothing when it has none).
void ShowComponentDescription(int kind, int value);

// The modal loops' callbacks (answers like Manager::Main).
int MessageBoxNetworkCallback(InputEvent& event);
int ResolveMessageBoxButton(InputEvent& event);
int HandleStandardDialogButton(InputEvent& event);
int MessageBoxStyle5Callback(InputEvent& event);

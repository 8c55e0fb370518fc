// The main window's procedure and the program's ways of waiting. MainWindowProc receives every
// message of the window (platform/WindowMessages.h) and turns it into the program's reaction:
// keys and mouse to the input manager, focus changes to sound, video and cursor, closing the
// window to the exit path (after a question while a game screen is open). PumpMessages,
// WaitUntil and WaitFor let the window go on working while the program waits. Main thread
// only; any screen may see its state change during a pump.
//
// There is no menu bar: its commands stay reachable by their keys (F1 the manual, F4 full
// screen) and the window's close button; the menu state is kept for the modal loops that
// enable and disable it.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/WindowMessages.h"

// Menu commands.
enum : int {
  MENU_FULL_SCREEN = 40009,  // F4
  MENU_MANUAL = 40052,       // F1
  MENU_ABOUT = 40053,
  MENU_QUIT = 40140,
};

// Menu bars: the main one and the one shown while a battle is open.
enum : int {
  MENU_BAR_NONE = 0,
  MENU_BAR_MAIN = 110,
  MENU_BAR_BATTLE = 112,
};

// What the graphics layer lets the window procedure do; each does nothing until the graphics
// layer is installed (app/Seams.cpp).
struct DisplayHooks {
  std::function<bool()> toggleFullScreen = [] { return true; };  // F4: switch and save the setting; false on failure
  std::function<void()> leaveFullScreen = [] {};  // before a fatal box: windowed, setting unchanged
  std::function<bool()> hasScreen = [] { return false; };  // true once the window manager's screen exists
  std::function<void()> paint = [] {};     // show the window's contents again
  std::function<void()> shutdown = [] {};  // the exit path's last release of the display
};
extern DisplayHooks displayHooks;

// What closing the window asks while a game screen is open (IsGameScreenActive): whether the
// player agrees to end the game. The toolkit's question box answers (app/Seams.cpp); until it
// is installed the window closes at once.
struct CloseRequestHooks {
  std::function<bool()> confirmClose = [] { return true; };
};
extern CloseRequestHooks closeRequestHooks;

extern bool appDeactivated;  // sound, video and cursor were paused by a deactivation
extern bool menusDisabled;   // EnableMenuItems last disabled the menu commands
extern int currentMenuBar;   // MENU_BAR_*: the bar the window should show (none in full screen)

// The window procedure; platform::SetMessageHandler installs it.
void MainWindowProc(const platform::WindowMessage& message);
// What the window's creation does: seeds the shared generator from the clock.
void OnMainWindowCreated();

// Runs a menu command (also reached by the hot keys). Returns 0.
int HandleMenuCommand(int command);
// The commands HandleMenuCommand leaves to the game: MENU_QUIT closes the window.
int HandleGameCommand(int command);

// With a bar, remembers it; with MENU_BAR_NONE, takes the remembered one.
void SetMainMenuBar(int menuBar);
// Enables every menu command, or disables all but the four that always work.
void EnableMenuItems(bool enable);
void TearDownMenus();
// Shuts the graphics layer down, then the menus. Called by the exit path.
void ShutdownDisplay();

// Delivers every waiting message; while the window is minimised outside a network game it
// waits for messages instead. Then serves a playing video and returns its answer. With no
// message waiting the pump rests a little (platform::DispatchPendingMessages); a caller busy
// with work of its own passes `mayRest` false. First it presents what is held back for the
// idle point (PresentHeld; busy, only what is overdue).
bool PumpMessages(bool mayRest = true);
// Work goes on at once after the present step (a computer player's turn comes next): the next
// pump, wherever it is made, acts as a busy caller's, neither resting nor presenting early.
void ContinueBusy();
// Pumps messages and runs the idle tick until the clock reaches `time`; returns by how many
// milliseconds it passed it (0 or more).
int WaitUntil(uint32_t time);
// WaitUntil of now plus `milliseconds`.
int WaitFor(int milliseconds);

// TMainMenu: the main menu, the full-screen window between games: three large picture buttons
// at the right edge (new game, load game, quit) over the backdrop the main control routine has
// drawn. Its run ends with the choice as the window manager's result id: CHOICE_NEW_GAME,
// CHOICE_LOAD_GAME or CHOICE_QUIT (103 high scores and 104 credits are answered too, but this
// edition has no button for them). The window handles no event itself: MainMenuCallback does
// it all (help on a right-click, the hover highlight, the quit question, the one low-disk
// check of the program's run). Built, run and destroyed once per visit; main thread only.
#pragma once

#include <cstdint>

#include "engine/core/InputEvent.h"
#include "engine/ui/TWindow.h"

// The control ids of the main menu: each is the choice it makes.
enum : int32_t {
  MAIN_MENU_NEW_GAME = 101,     // "mmenung.def", hot key N
  MAIN_MENU_LOAD_GAME = 102,    // "mmenulg.def", hot key L
  MAIN_MENU_HIGH_SCORES = 103,  // no button in this edition
  MAIN_MENU_CREDITS = 104,      // no button in this edition
  MAIN_MENU_QUIT = 105,         // "mmenuqt.def", hot key Esc
};

// The main menu quits at its first showing in a run when less than this is free.
constexpr uint32_t MAIN_MENU_LOW_DISK_BYTES = 5242880;

class TMainMenu : public TWindow {
 public:
  TMainMenu();
  ~TMainMenu() override;
  // Plays the menu music and runs the menu modally; returns the choice.
  int32_t Run();
};

// The main menu being shown, or null.
extern TMainMenu* mainMenu;

// The modal loop's callback: 0 not handled, 1 handled, 2 the event became the close command.
int MainMenuCallback(InputEvent& event);

// The callback's state for the whole run: the low-disk check is still to come, and the control
// under the mouse at the last move. Tests put it back.
void ResetMainMenuState();
// Where the low-disk check asks for the free bytes (GetFreeDiskSpace by default).
extern uint32_t (*mainMenuFreeSpace)();

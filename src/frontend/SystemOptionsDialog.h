// The system options dialog of the adventure screen (button O): the player's settings and the
// game-level commands. The adventure manager runs it through AdvManager::OpenSystemOptions and
// acts on its result. The dialog itself comes with the front end's option screens; until then
// running it changes nothing and answers "return to the game".
#pragma once

#include <cstdint>

#include "frontend/FrontEndHooks.h"

// Results of the dialog besides the menu loop's choices it shares (CHOICE_LOAD_GAME,
// CHOICE_QUIT, CHOICE_RESTART, CHOICE_MAIN_MENU).
enum : int32_t {
  SYSTEM_OPTIONS_SAVE = 106,          // save the game, then play on
  SYSTEM_OPTIONS_RETURN = SELECTION_OK,  // back to the game
};

// Runs the dialog modally and answers the chosen command; settings it changed are saved.
int32_t RunSystemOptionsDialog();

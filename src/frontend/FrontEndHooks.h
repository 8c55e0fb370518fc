// What the menu loop (app/RunMain.h) and the screens of the front end share: the choices of
// the menu loop, the results of the selection windows, the game-end request the adventure
// screen leaves for the loop, and `frontEndHooks`: the operations the loop runs and the boxes
// the front end and the adventure screen show. app/Seams.cpp installs each hook from the
// subsystem that does the work; until then each does nothing (the main menu answers
// CHOICE_QUIT, a question Cancel, a load Cancelled, a start false, and there is no game
// screen). Tests install recorders. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

class Manager;

// Choices of the menu loop: the main menu's results and the game-end requests.
enum : int32_t {
  CHOICE_NONE = -1,
  CHOICE_NEW_GAME = 101,
  CHOICE_LOAD_GAME = 102,
  CHOICE_HIGH_SCORES = 103,
  CHOICE_CREDITS = 104,
  CHOICE_QUIT = 105,
  CHOICE_RESTART = 107,    // restart the scenario (from the adventure screen)
  CHOICE_MAIN_MENU = 108,  // back to the main menu
  CHOICE_CAMPAIGN = 109,   // the campaign window of the campaign named on the command line
};
// Results of the selection windows.
constexpr int32_t SELECTION_CANCELLED = 30721;
constexpr int32_t SELECTION_OK = 30722;

// Set by the adventure screen when the player ends a game from it: a CHOICE_* for the next
// pass of the menu loop; CHOICE_NONE when none.
extern int32_t pendingGameEndRequest;

struct FrontEndHooks {
  // The main menu: CHOICE_NEW_GAME .. CHOICE_QUIT.
  std::function<int32_t()> runMainMenu = [] { return int32_t{CHOICE_QUIT}; };
  // The load window: SELECTION_CANCELLED, or the game is loaded.
  std::function<int32_t()> runLoadSelection = [] { return SELECTION_CANCELLED; };
  // The new-game window of a network game's set-up: SELECTION_CANCELLED, or the game is set up.
  std::function<int32_t()> runNewGameSelection = [] { return SELECTION_CANCELLED; };
  std::function<void()> showHighScores = [] {};
  std::function<void(const char* text)> showMessage = [](const char*) {};  // an OK box
  std::function<bool(const char* text)> askOkCancel = [](const char*) { return false; };  // true for OK
  std::function<void(const char* text)> showPopup = [](const char*) {};  // closes when the mouse button comes up
  // Chooses the first player and starts the game from the map in the setup; with the chosen
  // heroes on a restart. False (after telling the player) when the map cannot be read.
  std::function<bool(bool withChosenHeroes)> startGame = [](bool) { return false; };
  // The campaign window in selection mode for campaign 0-6: SELECTION_OK when a scenario was
  // started, else SELECTION_CANCELLED.
  std::function<int32_t(int campaignNumber)> runCampaign = [](int) { return SELECTION_CANCELLED; };
  // The manager that plays a started game.
  std::function<Manager*()> gameScreen = []() -> Manager* { return nullptr; };
};
extern FrontEndHooks frontEndHooks;

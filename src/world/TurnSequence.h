// The turn sequence: one turn per player and day, all human players in index order, then all
// computer players in index order, then a new day (Game::NewDay) and the humans again.
// Game::EndTurn closes the current player's turn (condition tests, autosave) and opens the
// next; a computer player's turn is played by the adventure manager between two EndTurn
// calls. The screen-side steps go through Screen() (TurnScreen.h).
#pragma once

#include <cstdint>

#include "engine/ui/AutoPlay.h"

// The player whose view the adventure screen draws, and its bit.
extern int32_t viewingPlayerIndex;
extern uint8_t viewingPlayerBit;
// The index of the player to whom this machine last passed the turn.
extern int32_t networkTurnHolder;
// The computer plays the turns of human player autoPlayPlayer while autoPlayFlag is set.
extern int32_t autoPlayPlayer;
// Set while the local human's turn controls are enabled.
extern bool turnButtonsEnabled;
// The computer players' per-turn counter.
extern int32_t aiTurnCounter;
// General text lines of the turn sequence.
constexpr int TEXT_HOT_SEAT_TURN = 14;     // "%s" the player's name
constexpr int TEXT_AUTOPLAY_GO_ON = 663;

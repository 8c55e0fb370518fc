// GameEnd: the news of a network game's end that travel between machines: a human player out of
// the game (PlayerEliminatedMsg), a special victory or loss condition met at another machine
// (VictoryConditionMetMsg, LossConditionMetMsg) and a winner by the standard ending
// (PlayerWonMsg). The adventure screen's listener hands each received message here; the turn
// sequence's own announcements (SessionTurnNetwork) send them. Whatever the game does on the
// game-over flag is the adventure screen's. Main thread only.
#pragma once

#include "net/NetMsg.h"

constexpr int TEXT_ELIMINATED = 6;        // "%s": the player out of the game
constexpr int TEXT_LOCAL_ELIMINATED = 96;
constexpr int TEXT_TEAM_WON = 660;
constexpr int TEXT_OTHER_PLAYER_WON = 661;
constexpr int ELIMINATED_NOTICE_MS = 5000;

// Player `index` is out. This machine's own player: the session is left, the loss shown (with
// `showMessage`) and the game is over here. Another player: a 5-second notice unless
// `showMessage` is clear or the computer plays for this machine's player.
void OnPlayerEliminatedMsg(int index, bool showMessage);
// The condition record of the message becomes the game's, the game is over, and the local
// player has won or lost by it.
void OnVictoryConditionMetMsg(const NetMsg& msg);
void OnLossConditionMetMsg(const NetMsg& msg);
// The game is over: won when the winner is on this machine's player's team, else lost.
void OnPlayerWonMsg(const NetMsg& msg);
// Player `index` left a network game after its last turn (the game it sent asked the receiver
// to go on): another machine's player is out for everyone (PlayerEliminatedMsg and its handling
// here); for this machine's own player nothing is done here.
void PassTurnInNetworkGame(int index, bool showMessage);

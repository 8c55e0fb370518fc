// PlayerDrop: a network game goes on when a player leaves. The session reports the departure as
// a PlayerDroppedMsg, and whichever screen reads it calls HandlePlayerDrop: the chat log names
// the player, the player records follow the session's members, and when the dropped player held
// the turn the previous live human takes it over. The host decides who: it tells that player's
// machine with a PlayerDropUpdateMsg (or acts itself when the player is its own), and that
// machine reloads the last network copy of the game and plays on. When the host itself leaves,
// the session makes another machine the host (a NewHostMsg there), which repeats the decision
// when the turn's player is gone too.
//
// The turn's player as far as recovery is concerned is `turnOwner` (CDPlaySession.h); a machine
// that already began its own turn this day (`localTurnBegun`) ends it at once with the game sent
// to every player instead of playing it twice.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>

constexpr int TEXT_PLAYER_LEFT = 470;     // "%s": the player who left
constexpr int TEXT_NEW_HOST_NOTICE = 471;
constexpr int TEXT_RECOVERING = 659;

// What the recovery needs of the screens above the network code; app/Seams.cpp installs them,
// tests install recorders.
struct DropRecoveryHooks {
  // The recovery notice (general text 659) with the busy cursor, shown (true) and taken down.
  std::function<void(bool shown)> notice = [](bool) {};
  // This machine's player takes up the turn (the adventure screen's TakeTurnFromNetwork).
  std::function<void()> takeTurn = [] {};
  // The turn ends at once and the game goes to every player (Game::EndTurn).
  std::function<void()> endTurn;
};
extern DropRecoveryHooks dropRecoveryHooks;

// A player left (its network id): the chat line, the records synchronised with the session and,
// when it held the turn, the turn passed back to the previous live human. Nothing for an id
// that names no player.
void HandlePlayerDrop(uint32_t id);
// Every player record whose network id is not among the session's members loses its network
// identity (named by general text 469, no id, neither human nor local); the network player
// count becomes the member count. Nothing when the session cannot list its members.
void SyncPlayersWithSession();
// This machine takes over the turn after a drop (the dropped player's network id, or -1 after
// a host change): it reloads the last network copy (the sent one, else the received one; the
// game in memory when neither loads), makes its player current and plays, or ends its turn
// when it already began it today.
void OnPlayerDropUpdateMsg(int32_t droppedId);
// This machine became the host: when the turn's player is gone, the previous live human from
// the current player takes the turn over; the chat log says that the host changed.
void OnNewHost();
// The first human player looking backwards from `from` (from itself, then from - 1, ...,
// wrapping from 0 to 7, each slot once), or -1 when no human is left.
int PreviousHumanPlayer(int from);


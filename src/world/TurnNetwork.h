// TurnNetwork: what the turn sequence asks of network play: the announcement that a computer
// player's turn begins, and the hand-over of the game to the machine of the human who plays
// next. The turn sequence calls it only while a network game runs (networkGameFlag); the
// network code installs its own through `turnNetwork`, and until it does the calls reach one
// that sends nothing. Tests install a recording one.
//
// Only the main thread calls it.
#pragma once

constexpr int NET_ALL_PLAYERS = 127;  // message target: every player

class TurnNetwork {
 public:
  virtual ~TurnNetwork() = default;

  // TurnStartMsg to every player: the turn of computer player `player` begins.
  virtual void AnnounceTurnStart(int player) { (void)player; }
  // Saves the game in the data folder and sends it to `target` (a player, or
  // NET_ALL_PLAYERS); `lastSender`: no human plays after this machine's player today.
  // False when the game could not be saved or sent.
  virtual bool SendSavedGame(int target, bool first, bool delta, bool lastSender) {
    (void)target;
    (void)first;
    (void)delta;
    (void)lastSender;
    return false;
  }
};

// When set, the next hand-over sends the game to every player; the hand-over clears it.
extern bool sendGameToAllPending;

// The installed network side, or null for the silent one.
extern TurnNetwork* turnNetwork;
// The installed network side, or the silent one.
TurnNetwork& Network();

// TurnNetwork: what the turn sequence and the end of the game ask of network play: the
// announcement that a computer player's turn begins, the hand-over of the game to the machine
// of the human who plays next, and the news that a player is out, that a special condition
// was met or that this machine's player won; and the start and reset of the turn timer. The
// game rules send messages only while a network game runs (networkGameFlag); the network code
// installs its own through `turnNetwork`, and until it does the calls reach one that sends
// nothing and keeps no timer. Tests install a recording one.
//
// Only the main thread calls it.
#pragma once

constexpr int NET_ALL_PLAYERS = 127;  // message target: every player

// True while a network game runs; the network session sets and clears it, everyone reads it.
extern bool networkGameFlag;
// The number of players in the network session (1 while this machine is alone in it).
extern int networkPlayerCount;
// Set while this machine performs the current turn's actions and tells the other machines about
// them (always outside a network game); UpdateLocalTurnFlag decides it.
extern bool localTurnFlag;
// Whether this machine holds the turn of the current player a: outside a network game always;
// when a is defeated, when the first live human after a plays here; when a is human, when a
// plays here; when a is a computer, when the last live human in index order plays here (the
// computers play after every human, at that human's machine).
void UpdateLocalTurnFlag();

struct VictoryCondition;
struct LossCondition;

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
  // PlayerOutNoticeMsg: computer player `player` is out of the game.
  virtual void AnnounceComputerOut(int player) { (void)player; }
  // PlayerEliminatedMsg to every player, and its handling here: the human of another machine
  // is out of the game.
  virtual void AnnounceHumanOut(int player) { (void)player; }
  // VictoryConditionMetMsg and LossConditionMetMsg: a special condition met at this machine.
  virtual void AnnounceVictory(int winner, const VictoryCondition& condition) {
    (void)winner;
    (void)condition;
  }
  virtual void AnnounceLoss(int loser, const LossCondition& condition) {
    (void)loser;
    (void)condition;
  }
  // PlayerWonMsg: this machine's player won by the standard ending.
  virtual void AnnounceWinner(int player) { (void)player; }
  // This machine's player is out and the game went on elsewhere: leave the session (which
  // ends the network game here).
  virtual void LeaveSession() {}

  // The turn timer of a local human's turn: started when the turn begins, reset when it ends
  // (in every game; it warns only when a network game set a turn length).
  virtual void StartTurnTimer() {}
  virtual void ResetTurnTimer() {}
};

// When set, the next hand-over sends the game to every player; the hand-over clears it.
extern bool sendGameToAllPending;

// The installed network side, or null for the silent one.
extern TurnNetwork* turnNetwork;
// The installed network side, or the silent one.
TurnNetwork& Network();

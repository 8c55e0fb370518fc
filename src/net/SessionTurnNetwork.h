// SessionTurnNetwork: the network side of the turn sequence (world/TurnNetwork): the turn
// timer, leaving the session, the computer player's exit and the hand-over of the game.
// One instance, `sessionTurnNetwork`, installed at start-up. Main thread only.
#pragma once

#include "world/TurnNetwork.h"

class SessionTurnNetwork : public TurnNetwork {
 public:
  // TurnStartMsg to every player.
  void AnnounceTurnStart(int player) override;
  void StartTurnTimer() override;
  void ResetTurnTimer() override;
  void LeaveSession() override;
  // Message 1061 to the other machines (while this one holds the turn).
  void AnnounceComputerOut(int player) override;
  // PlayerEliminatedMsg to every player, then its handling here without a notice.
  void AnnounceHumanOut(int player) override;
  // VictoryConditionMetMsg, LossConditionMetMsg and PlayerWonMsg to every player.
  void AnnounceVictory(int winner, const VictoryCondition& condition) override;
  void AnnounceLoss(int loser, const LossCondition& condition) override;
  void AnnounceWinner(int player) override;
  // The saved-game transfer (net/GameTransfer.h); `lastSender` makes the game the new base copy.
  bool SendSavedGame(int target, bool first, bool delta, bool lastSender) override;
};

extern SessionTurnNetwork sessionTurnNetwork;

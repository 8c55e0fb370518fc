// SessionTurnNetwork: the network side of the turn sequence (world/TurnNetwork). Until network
// play is built it keeps the turn timer and leaves the session; the messages of a network game
// stay silent.
// One instance, `sessionTurnNetwork`, installed at start-up. Main thread only.
#pragma once

#include "world/TurnNetwork.h"

class SessionTurnNetwork : public TurnNetwork {
 public:
  void StartTurnTimer() override;
  void ResetTurnTimer() override;
  void LeaveSession() override;
  // Message 1061 to the other machines (while this one holds the turn).
  void AnnounceComputerOut(int player) override;
};

extern SessionTurnNetwork sessionTurnNetwork;

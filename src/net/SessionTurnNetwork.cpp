#include "net/SessionTurnNetwork.h"

#include "net/CDPlaySession.h"
#include "net/GameTransfer.h"
#include "net/MapMessages.h"
#include "net/TurnTimer.h"

SessionTurnNetwork sessionTurnNetwork;

void SessionTurnNetwork::StartTurnTimer() { turnTimer.Start(); }

void SessionTurnNetwork::ResetTurnTimer() { turnTimer.Reset(); }

void SessionTurnNetwork::LeaveSession() { LeaveNetworkSession(); }

void SessionTurnNetwork::AnnounceComputerOut(int player) {
  MapMessage m;
  m.type = MSG_PLAYER_OUT_NOTICE;
  m.player = player;
  BroadcastMapMessage(m);
}

bool SessionTurnNetwork::SendSavedGame(int target, bool first, bool delta, bool lastSender) {
  return ::SendSavedGame(target, first, delta, lastSender);
}

#include "net/SessionTurnNetwork.h"

#include "net/CDPlaySession.h"
#include "net/TurnTimer.h"

SessionTurnNetwork sessionTurnNetwork;

void SessionTurnNetwork::StartTurnTimer() { turnTimer.Start(); }

void SessionTurnNetwork::ResetTurnTimer() { turnTimer.Reset(); }

void SessionTurnNetwork::LeaveSession() { LeaveNetworkSession(); }

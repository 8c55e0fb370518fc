/*
 * Carries the turn sequence's news and requests over to the network code. Announcements are
 * encoded and sent through SendToAll, except a computer player's exit, which travels as a map
 * message. The turn timer, leaving the session and the game transfer are passed straight on to the
 * code that does them.
 */
#include "net/SessionTurnNetwork.h"

#include "net/CDPlaySession.h"
#include "net/GameEnd.h"
#include "net/GameTransfer.h"
#include "net/MapMessages.h"
#include "net/NetMessages.h"
#include "net/TurnTimer.h"

SessionTurnNetwork sessionTurnNetwork;

namespace {

// Game-flow news go to every other player, plain and guaranteed.
template <class T>
void SendToAll(const T& body) {
  NetMsg msg = EncodeNetMsg(body);
  SendNetMsg(msg, NET_ALL_PLAYERS, false, true);
}

}  // namespace

void SessionTurnNetwork::AnnounceTurnStart(int player) { SendToAll(TurnStartMsg{player}); }

void SessionTurnNetwork::AnnounceHumanOut(int player) {
  // The message reaches only the other machines, so this one has to run the handler itself.
  SendToAll(PlayerEliminatedMsg{player});
  OnPlayerEliminatedMsg(player, false);
}

void SessionTurnNetwork::AnnounceVictory(int winner, const VictoryCondition& condition) {
  SendToAll(VictoryConditionMetMsg{winner, condition});
}

// The loser's number is not sent: the message holds the condition alone.
void SessionTurnNetwork::AnnounceLoss(int, const LossCondition& condition) { SendToAll(LossConditionMetMsg{condition}); }

void SessionTurnNetwork::AnnounceWinner(int player) { SendToAll(PlayerWonMsg{player}); }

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
  // The leading :: picks the free function; without it the call would find this method again and
  // never end.
  return ::SendSavedGame(target, first, delta, lastSender);
}

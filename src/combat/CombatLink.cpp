/*
 * Carries battle messages between the battle and the network session.
 */
#include "combat/CombatLink.h"

#include "net/CDPlaySession.h"

CombatLink* combatLink = nullptr;
SessionCombatLink sessionCombatLink;

bool CombatLink::Send(int, const std::vector<uint8_t>&) { return true; }

NetMsgPtr CombatLink::Receive() { return ReceiveBattleMsg(); }

bool SessionCombatLink::Send(int playerIndex, const std::vector<uint8_t>& message) {
  NetMsg msg;
  msg.block = message;
  return SendNetMsg(msg, playerIndex, false, true);
}

// The pointer is read on each call, so a link installed later takes effect at once.
CombatLink& BattleLink() {
  static CombatLink silent;
  return combatLink ? *combatLink : silent;
}

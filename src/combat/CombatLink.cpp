#include "combat/CombatLink.h"

#include "net/CDPlaySession.h"

CombatLink* combatLink = nullptr;

bool CombatLink::Send(int, const std::vector<uint8_t>&) { return true; }

NetMsgPtr CombatLink::Receive() { return ReceiveNetMsg(); }

CombatLink& BattleLink() {
  static CombatLink silent;
  return combatLink ? *combatLink : silent;
}

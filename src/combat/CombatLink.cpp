#include "combat/CombatLink.h"

CombatLink* combatLink = nullptr;

bool CombatLink::Send(int, const std::vector<uint8_t>&) { return true; }

CombatLink& BattleLink() {
  static CombatLink silent;
  return combatLink ? *combatLink : silent;
}

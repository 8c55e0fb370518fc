#include "combat/CombatManager.h"

CombatManager* combatManager = nullptr;

CombatManager::CombatManager() = default;
CombatManager::~CombatManager() = default;

int CombatManager::Open(int newPriority) {
  priority = newPriority;
  state = MANAGER_OPEN;
  return 0;
}

void CombatManager::Close() { state = MANAGER_CLOSED; }

int CombatManager::Main(InputEvent&) { return EVENT_UNUSED; }

// What the turn loop asks of the battle's window: the log's scrolling and time-out, and the
// side pop-ups of the hovered stack, which show nothing until the window has its pop-ups.
#include "combat/CombatManager.h"
#include "combat/TCombatWindow.h"

void CombatManager::ScrollLog(int delta) {
  if (combatWindow) combatWindow->ScrollLog(delta);
}

void CombatManager::CheckLogTimeout() {
  if (combatWindow) combatWindow->CheckLogTimeout();
}

void CombatManager::ShowPopups(int) {}

void CombatManager::HidePopups() {}

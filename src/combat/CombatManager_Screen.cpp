// What the turn loop asks of the battle's window and of the battlefield drawing: the status
// line of the cursor, the idle animations (which guard themselves against re-entry), the
// mouse-hex marker, the grid and reach shading, the log's scrolling and time-out and the side
// pop-ups. Here in their least form: the battle is drawn in DrawBattlefield, and the window
// with its log, pop-ups and bars replaces these.
#include "combat/CombatManager.h"

void CombatManager::ShowStatusText(int, int) {}

void CombatManager::RunIdleAnimationStep() {}

void CombatManager::MarkMouseHex(int, bool) {}

bool CombatManager::DrawGridAndShading(bool, bool) { return false; }

void CombatManager::ScrollLog(int) {}

void CombatManager::CheckLogTimeout() {}

void CombatManager::ShowPopups(int) {}

void CombatManager::HidePopups() {}

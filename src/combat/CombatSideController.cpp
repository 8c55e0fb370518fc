#include "combat/CombatSideController.h"

CombatSideController* combatSideController = nullptr;

void CombatSideController::PlanMoveToAttack(CombatStack&, CombatStack&, CombatAction&) {}

CombatSideController& SideController() {
  static CombatSideController silent;
  return combatSideController ? *combatSideController : silent;
}

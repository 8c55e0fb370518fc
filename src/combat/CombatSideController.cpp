/*
 * Gives the harmless default answers (false, -1, an untouched action) that a battle gets while
 * `combatSideController` is null. SideController() reads the pointer on every call, so installing
 * or clearing a controller takes effect at the next question.
 */
#include "combat/CombatSideController.h"

CombatSideController* combatSideController = nullptr;

void CombatSideController::PlanMoveToAttack(CombatStack&, CombatStack&, CombatAction&) {}

bool CombatSideController::ChooseStackAction(CombatManager&) { return false; }

bool CombatSideController::ShouldRetreat(CombatManager&) { return false; }

bool CombatSideController::TryHeroSpell(CombatManager&) { return false; }

int CombatSideController::ChooseTowerTarget(CombatManager&, int, int, int) { return -1; }

void CombatSideController::BeginDecision() {}

void CombatSideController::EndDecision() {}

CombatSideController& SideController() {
  static CombatSideController silent;
  return combatSideController ? *combatSideController : silent;
}

// CombatSideController: what the battle asks of the computer that fights for a side. For now
// the one question the stack rules put: the move-and-attack a berserk stack makes on a stack
// it cannot shoot. The combat AI answers it once it is installed through
// `combatSideController`; until then the calls reach a silent controller that leaves the
// action as it stands. Tests install their own.
//
// Only the main thread calls it, during a battle.
#pragma once

#include "combat/stacks/CombatStack.h"

struct CombatAction;

class CombatSideController {
 public:
  virtual ~CombatSideController() = default;

  // Fills `action` with the stack's way to attack `target` (moving first when it must).
  virtual void PlanMoveToAttack(CombatStack& stack, CombatStack& target, CombatAction& action);
};

// The installed controller, or null for the silent one.
extern CombatSideController* combatSideController;
// The installed controller, or the silent one.
CombatSideController& SideController();

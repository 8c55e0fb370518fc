// CombatSideController: what the battle asks of the computer that fights for a side: the acting
// stack's own action, the hero's spell before it, whether the side wants to leave the battle,
// the siege towers' target, and the move-and-attack a berserk stack makes on a stack it cannot
// shoot; the questions for one acting stack are bracketed as one decision. The combat AI
// answers once it is installed through `combatSideController`; until then the calls reach a
// silent controller that chooses nothing (the battle then keeps its own least choice). Tests
// install their own.
//
// Only the main thread calls it, during a battle.
#pragma once

#include "combat/stacks/CombatStack.h"

class CombatManager;
struct CombatAction;

class CombatSideController {
 public:
  virtual ~CombatSideController() = default;

  // Fills `action` with the stack's way to attack `target` (moving first when it must).
  virtual void PlanMoveToAttack(CombatStack& stack, CombatStack& target, CombatAction& action);
  // Writes the acting stack's action into the manager's current action; false when it chose
  // nothing.
  virtual bool ChooseStackAction(CombatManager& cm);
  // The acting side wants to leave the battle.
  virtual bool ShouldRetreat(CombatManager& cm);
  // Writes a spell cast by the acting side's hero; false when the hero casts nothing.
  virtual bool TryHeroSpell(CombatManager& cm);
  // The slot of the stack of `targetSide` that a siege tower shoots, -1 none.
  virtual int ChooseTowerTarget(CombatManager& cm, int targetSide, int attack, int damage);
  // One choice for the acting stack begins and ends: the hero's spell, the wish to leave and the
  // stack's action are asked in between, and nothing on the battlefield moves meanwhile.
  virtual void BeginDecision();
  virtual void EndDecision();
};

// The installed controller, or null for the silent one.
extern CombatSideController* combatSideController;
// The installed controller, or the silent one.
CombatSideController& SideController();

// Begins a decision of the installed controller and ends it when it goes out of scope.
class SideDecision {
 public:
  SideDecision() { SideController().BeginDecision(); }
  ~SideDecision() { SideController().EndDecision(); }
  SideDecision(const SideDecision&) = delete;
  SideDecision& operator=(const SideDecision&) = delete;
};

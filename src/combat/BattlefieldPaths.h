// BattlefieldPaths: the battlefield's path search and flights, as the stacks' walks, moves and
// the berserk choice ask for them: a route within a number of steps, the search's stop marks,
// the cost of reaching every hex, and the flight and teleport of a stack. The search itself is
// a later part of the combat subsystem; until one is installed through `battlefieldPaths` the
// calls reach a silent instance that finds no route, reaches nothing and lets nobody fly.
// Tests install their own.
//
// Only the main thread calls it, during a battle.
#pragma once

#include <array>
#include <vector>

#include "combat/stacks/CombatStack.h"

class BattlefieldPaths {
 public:
  virtual ~BattlefieldPaths() = default;

  // A route for the stack from its hex to `hex` of at most `maxSteps` steps: the neighbour
  // direction of every step, from the last step (entry 0) back to the first. False when none.
  virtual bool SearchRoute(const CombatStack& stack, int hex, int maxSteps, std::vector<int>& steps);
  // The last search's stop mark on a hex: a walk that steps onto it ends there.
  virtual bool IsStopMarked(int hex) const;
  // Steps the stack needs to reach each hex with no limit on its speed, -1 where it cannot; a
  // hex holding another stack counts as reached when the stack can get next to it.
  virtual void MarkReachable(const CombatStack& stack, std::array<int, NUM_COMBAT_HEXES>& costs);
  // Whether the stack may fly (or teleport) to the hex this turn, and the flight itself: off
  // its hexes, auras and bindings left, onto the new hexes, auras linked again.
  virtual bool CanFlyTo(const CombatStack& stack, int hex);
  virtual void FlyTo(CombatStack& stack, int hex, bool turnBack);
  virtual void TeleportTo(CombatStack& stack, int hex, bool turnBack);
};

// The installed path search, or null for the silent one.
extern BattlefieldPaths* battlefieldPaths;
// The installed path search, or the silent one.
BattlefieldPaths& BattlePaths();

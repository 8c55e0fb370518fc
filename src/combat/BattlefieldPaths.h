// BattlefieldPaths: the battlefield's path search and flights, as the stacks' walks, moves,
// attacks and the automatic choices ask for them: a route within a number of steps, the
// search's stop marks (moat, gate row, obstacles), the cost of reaching every hex, the reach
// marks the shading and the computer read, and the flight and jump of a stack.
//
// `BattlePaths()` answers with the installed search or, when none is installed, with the
// battle's own one; tests install a subclass to give routes of their own. The nodes, the open
// list and the route live as long as the search object and are reused by every search, so a
// search allocates nothing once the open list has grown.
//
// Only the main thread calls it, during a battle.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "combat/stacks/CombatStack.h"

// The opposite of a neighbour direction: (d + 3) mod 6 for 0-5; 6 and 7 are each other's.
int OppositeDirection(int direction);

class BattlefieldPaths {
 public:
  // Entries the open list holds at most; further neighbours are dropped until some are taken.
  static constexpr int MAX_OPEN_NODES = 500;
  // Turns answered for a hex that cannot be reached, or by a stack that cannot move.
  static constexpr int UNREACHABLE_TURNS = 1000;

  virtual ~BattlefieldPaths() = default;

  // --- What the stack rules ask (tests may answer these themselves) ---
  // A route for the stack from its hex to the free `hex` of at most `maxSteps` steps: the
  // neighbour direction of every step, from the last step (entry 0) back to the first. False
  // when none.
  virtual bool SearchRoute(const CombatStack& stack, int hex, int maxSteps, std::vector<int>& steps);
  // The last search's stop mark on a hex: a walk that steps onto it ends there.
  virtual bool IsStopMarked(int hex) const;
  // Steps the stack needs to reach each hex with no limit on its speed, -1 where it cannot; a
  // hex holding another stack counts as reached when the stack can get next to it.
  virtual void MarkReachable(const CombatStack& stack, std::array<int, NUM_COMBAT_HEXES>& costs);
  // Whether the stack may fly (or jump) to the hex this turn: within its speed in a straight
  // line (any distance in the tactics phase) and room to stand there.
  virtual bool CanFlyTo(const CombatStack& stack, int hex);
  // The flight and the jump of flyers and of creatures 54 and 55: off the hexes (auras and
  // bindings left), turned toward the hex when it lies behind, onto the new hexes, turned back
  // with `turnBack`, auras linked again; the hazards of the new hexes strike. A flight is
  // animated while the battle is shown; a jump is placed at once.
  virtual void FlyTo(CombatStack& stack, int hex, bool turnBack);
  virtual void TeleportTo(CombatStack& stack, int hex, bool turnBack);

  // --- The search ---
  // Best-first search from the stack's hex for `side`, toward `target` (-1: every hex it can
  // reach). With `ignoreLimits` (the tactics phase) cost and speed are 1000; otherwise speed -1
  // is the stack's speed and maxCost -1 that speed; a stack that cannot move reaches nothing.
  // True when the target was reached: a free hex itself, or a stack's hex from a hex beside it
  // (the route then ends with the step onto the stack).
  bool SearchCombat(const CombatStack& stack, int side, int target, bool ignoreLimits, int maxCost, int speed);
  // The reach marks of every hex the stack can end its move on this turn (its second hex's
  // side marked apart), and every live enemy's hexes for a stack that can shoot.
  void MarkCombatReachable(const CombatStack& stack, int side, int maxCost, bool ignoreLimits, int speed);
  // The free hexes a teleport may put the stack on, and the hexes of the other side's stacks
  // next to such a hex.
  void MarkEnemyReach(const CombatStack& stack, int side);
  // Turns the stack needs for a hex after a search: max(1, ceil(cost / speed)); a large value
  // for a hex the search did not reach or a stack that cannot move.
  int TurnsToReach(const CombatStack& stack, int hex) const;
  // The drawbridge is down: the moat hexes in front of the gate stop nobody any more.
  void OpenGateHexes();
  // The stop marks for the stack: the moat (the gate row only for an attacker at the closed
  // gate), the obstacles, none on its own hexes and none at all for flyers and jumpers.
  void MarkStopHexes(const CombatStack& stack);
  // Inserts or improves the node of a hex; false when dropped (off the grid, over the cost,
  // no better than the node already there, or the open list full).
  bool PushCombatNode(int hex, int direction, int cost, int flights, int maxCost);

  // The results of the last search.
  bool IsVisited(int hex) const { return IsFieldHex(hex) && nodes[hex].visited; }
  int NodeCost(int hex) const { return IsFieldHex(hex) ? nodes[hex].cost : 0; }
  bool IsReachable(int hex) const { return IsFieldHex(hex) && reachable[hex] != 0; }
  bool IsReachableBySecondHex(int hex) const { return IsFieldHex(hex) && reachableBySecond[hex] != 0; }
  // The route's hexes from the destination (entry 0) back to the hex after the start.
  const std::vector<int>& Route() const { return route; }

 protected:
  struct Node {
    bool visited = false;
    int8_t direction = 0;     // the direction it was entered by
    int8_t flights = 0;       // occupied hexes flown over in a row to reach it
    uint16_t cost = 0;
  };
  struct OpenEntry {
    int16_t hex;
    uint16_t cost;
  };

  void ClearSearch();
  // The hex beside `hex` on the stack's second-hex side, -1 off its row.
  static int SecondHexBeside(const CombatStack& stack, int hex);

  std::array<Node, NUM_COMBAT_HEXES> nodes{};
  std::vector<OpenEntry> open;        // by descending cost; the cheapest is taken from the end
  std::vector<int> route;
  std::array<uint8_t, NUM_COMBAT_HEXES> stopMarks{};
  std::array<uint8_t, NUM_COMBAT_HEXES> reachable{};
  std::array<uint8_t, NUM_COMBAT_HEXES> reachableBySecond{};
};

// The installed path search, or null for the battle's own.
extern BattlefieldPaths* battlefieldPaths;
// The installed path search, or the battle's own.
BattlefieldPaths& BattlePaths();

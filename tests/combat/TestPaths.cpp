#include "TestPaths.h"

#include <algorithm>
#include <deque>

namespace {

// Where a stack is during a search: its own hex and its facing.
struct Place {
  int hex;
  int facing;
};

bool Free(const CombatStack& stack, int hex) {
  if (hex < 0 || hex >= NUM_COMBAT_HEXES || combatManager->IsHexBlocked(hex)) return false;
  const CombatStack* occupant = combatManager->GetStackOnHex(hex);
  return !occupant || occupant == &stack;
}

// The place one step in `direction` leads to, as StepInDirection takes it: a stack turns first
// when the step points behind it (a two-hex stack's own hex moving to the other of its pair).
// Hex -1 when the stack does not fit there.
Place StepFrom(const CombatStack& stack, Place at, int direction) {
  const bool facesRight = direction <= 2;
  if ((at.facing == 1) != facesRight) {
    if (stack.IsTwoHex()) at.hex += at.facing == 1 ? 1 : -1;
    at.facing = 1 - at.facing;
  }
  const int next = combatManager->neighbours[at.hex][direction];
  if (!Free(stack, next)) return {-1, at.facing};
  if (stack.IsTwoHex()) {
    const int second = at.facing == 1 ? next + 1 : next - 1;
    if (second / COMBAT_COLUMNS != next / COMBAT_COLUMNS || !Free(stack, second)) return {-1, at.facing};
  }
  return {next, at.facing};
}

// Breadth-first over (hex, facing) from the stack's place: the step that reached each place
// and where from.
struct Search {
  std::array<std::array<int, 2>, NUM_COMBAT_HEXES> cost;
  std::array<std::array<Place, 2>, NUM_COMBAT_HEXES> from;
  std::array<std::array<int, 2>, NUM_COMBAT_HEXES> step;

  explicit Search(const CombatStack& stack) {
    for (auto& c : cost) c.fill(-1);
    std::deque<Place> open{{stack.hex, stack.facing}};
    cost[stack.hex][stack.facing] = 0;
    while (!open.empty()) {
      const Place at = open.front();
      open.pop_front();
      for (int d = 0; d < HEX_DIRECTIONS; ++d) {
        const Place next = StepFrom(stack, at, d);
        if (next.hex < 0 || cost[next.hex][next.facing] >= 0) continue;
        cost[next.hex][next.facing] = cost[at.hex][at.facing] + 1;
        from[next.hex][next.facing] = at;
        step[next.hex][next.facing] = d;
        open.push_back(next);
      }
    }
  }

  int Cost(int hex) const {
    const int a = cost[hex][0], b = cost[hex][1];
    return a < 0 ? b : b < 0 ? a : std::min(a, b);
  }
};

}  // namespace

std::optional<std::vector<int>> TestPaths::ShortestRoute(const CombatStack& stack, int hex) {
  if (hex < 0 || hex >= NUM_COMBAT_HEXES || stack.hex < 0) return std::nullopt;
  const Search search(stack);
  int facing = -1;
  for (int f = 0; f < 2; ++f)
    if (search.cost[hex][f] > 0 && (facing < 0 || search.cost[hex][f] < search.cost[hex][facing])) facing = f;
  if (facing < 0) return std::nullopt;
  std::vector<int> steps;
  for (Place at{hex, facing}; at.hex != stack.hex || at.facing != stack.facing;) {
    steps.push_back(search.step[at.hex][at.facing]);
    at = search.from[at.hex][at.facing];
  }
  return steps;
}

bool TestPaths::SearchRoute(const CombatStack& stack, int hex, int maxSteps, std::vector<int>& steps) {
  stepLimits.push_back(maxSteps);
  steps.clear();
  std::optional<std::vector<int>> route = givenRoute ? givenRoute : ShortestRoute(stack, hex);
  if (!route || route->empty() || (!givenRoute && static_cast<int>(route->size()) > maxSteps)) return false;
  steps = *route;
  return true;
}

void TestPaths::MarkReachable(const CombatStack& stack, std::array<int, NUM_COMBAT_HEXES>& costs) {
  costs.fill(-1);
  if (stack.hex < 0) return;
  const Search search(stack);
  for (int h = 0; h < NUM_COMBAT_HEXES; ++h) costs[h] = search.Cost(h);
  // A hex holding another stack is reached where the stack gets next to it.
  for (int h = 0; h < NUM_COMBAT_HEXES; ++h) {
    if (costs[h] < 0 || (h != stack.hex && search.Cost(h) < 0)) continue;
    for (int d = 0; d < HEX_DIRECTIONS; ++d) {
      const int n = combatManager->neighbours[h][d];
      const CombatStack* other = n >= 0 ? combatManager->GetStackOnHex(n) : nullptr;
      if (!other || other == &stack) continue;
      for (int held : {other->hex, other->GetSecondHex()})
        if (held >= 0 && (costs[held] < 0 || costs[held] > search.Cost(h))) costs[held] = search.Cost(h);
    }
  }
}

void TestPaths::FlyTo(CombatStack& stack, int hex, bool) {
  flights.push_back(hex);
  stack.UnlinkAura();
  stack.UnlinkBinding();
  combatManager->MoveStackToHex(stack, hex);
  stack.LinkAura();
}

void TestPaths::TeleportTo(CombatStack& stack, int hex, bool turnBack) {
  teleports.push_back(hex);
  FlyTo(stack, hex, turnBack);
  flights.pop_back();
}

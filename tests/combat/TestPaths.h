// A battlefield path search for the tests, standing in for the one a later part of the combat
// subsystem brings: routes found breadth-first over the neighbour table (or the route a test
// gives), stop marks a test sets, flights and teleports straight onto the hex. It installs
// itself while it lives and records what it was asked.
#pragma once

#include <array>
#include <optional>
#include <set>
#include <vector>

#include "combat/BattlefieldPaths.h"
#include "combat/CombatManager.h"

class TestPaths : public BattlefieldPaths {
 public:
  TestPaths() { battlefieldPaths = this; }
  ~TestPaths() override { battlefieldPaths = nullptr; }

  bool SearchRoute(const CombatStack& stack, int hex, int maxSteps, std::vector<int>& steps) override;
  bool IsStopMarked(int hex) const override { return stops.count(hex) != 0; }
  void MarkReachable(const CombatStack& stack, std::array<int, NUM_COMBAT_HEXES>& costs) override;
  bool CanFlyTo(const CombatStack&, int) override { return flightsAllowed; }
  void FlyTo(CombatStack& stack, int hex, bool turnBack) override;
  void TeleportTo(CombatStack& stack, int hex, bool turnBack) override;

  // The step directions of the shortest route over free hexes (first step last), or nothing.
  static std::optional<std::vector<int>> ShortestRoute(const CombatStack& stack, int hex);

  std::optional<std::vector<int>> givenRoute;  // answered (within the steps) instead of a search
  std::set<int> stops;
  bool flightsAllowed = true;
  std::vector<int> stepLimits;                 // maxSteps of every search
  std::vector<int> flights;                    // hexes flown to
  std::vector<int> teleports;                  // hexes teleported to
};

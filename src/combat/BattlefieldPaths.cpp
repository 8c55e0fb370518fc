#include "combat/BattlefieldPaths.h"

BattlefieldPaths* battlefieldPaths = nullptr;

bool BattlefieldPaths::SearchRoute(const CombatStack&, int, int, std::vector<int>& steps) {
  steps.clear();
  return false;
}

bool BattlefieldPaths::IsStopMarked(int) const { return false; }

void BattlefieldPaths::MarkReachable(const CombatStack&, std::array<int, NUM_COMBAT_HEXES>& costs) { costs.fill(-1); }

bool BattlefieldPaths::CanFlyTo(const CombatStack&, int) { return false; }

void BattlefieldPaths::FlyTo(CombatStack&, int, bool) {}

void BattlefieldPaths::TeleportTo(CombatStack&, int, bool) {}

BattlefieldPaths& BattlePaths() {
  static BattlefieldPaths silent;
  return battlefieldPaths ? *battlefieldPaths : silent;
}

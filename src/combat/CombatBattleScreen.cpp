#include "combat/CombatBattleScreen.h"

#include "combat/CombatManager.h"
#include "engine/loop/Executive.h"
#include "world/MapPoint.h"

CombatBattleScreen combatBattleScreen;

BattleOutcome CombatBattleScreen::Fight(const BattleRequest& r) {
  if (!combatManager || !executive) return {};
  // The battle's random draws follow from its map cell, so that two machines fight it alike.
  combatManager->Init(r.position, r.attacker, r.attackerArmy, r.defenderOwner, r.town, r.defender, r.defenderArmy,
                      mappoint::X(r.position), mappoint::Y(r.position), r.surrounded);
  if (executive->current)
    executive->RunInPlaceOfCurrent(combatManager);
  else
    executive->RunModal(combatManager);
  const CombatManager& m = *combatManager;
  BattleOutcome o;
  o.fought = true;
  o.winner = m.battleResult == 0 || m.battleResult == 1 ? m.battleResult : -1;
  o.raisedCount = m.raisedCount;
  o.raisedCreature = m.raisedCreature;
  o.retreated = m.retreated[0] || m.retreated[1];
  o.surrendered = m.surrendered[0] || m.surrendered[1];
  return o;
}

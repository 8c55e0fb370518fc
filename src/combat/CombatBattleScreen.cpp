#include "combat/CombatBattleScreen.h"

#include <cstdio>
#include <cstdlib>

#include "combat/CombatManager.h"
#include "engine/loop/Executive.h"
#include "net/CDPlaySession.h"
#include "world/Army.h"
#include "world/MapPoint.h"

CombatBattleScreen combatBattleScreen;

BattleOutcome CombatBattleScreen::Fight(const BattleRequest& r) {
  if (!combatManager || !executive) return {};
  // The battle's random draws follow from its map cell, so that two machines fight it alike.
  combatManager->Init(r.position, r.attacker, r.attackerArmy, r.defenderOwner, r.town, r.defender, r.defenderArmy,
                      mappoint::X(r.position), mappoint::Y(r.position), r.surrounded);
  // The machines of a network battle's two sides, as the battle start recorded them: the orders
  // of each side go to the other's.
  combatManager->sidePlayers = battlePlayers;
  if (executive->current)
    executive->RunInPlaceOfCurrent(combatManager);
  else
    executive->RunModal(combatManager);
  // What the other machine sent for this battle and it did not read belongs to no later one.
  ForgetKeptBattleMsgs();
  const CombatManager& m = *combatManager;
  BattleOutcome o;
  o.fought = true;
  o.winner = m.battleResult == 0 || m.battleResult == 1 ? m.battleResult : -1;
  o.raisedCount = m.raisedCount;
  o.raisedCreature = m.raisedCreature;
  o.retreated = m.retreated[0] || m.retreated[1];
  o.surrendered = m.surrendered[0] || m.surrendered[1];
  // Scripted runs compare the outcome on every machine that fought the battle.
  if (std::getenv("TARNHOLT_TRACE"))
    std::fprintf(stderr, "tarnholt: battle over: winner %d, attacker%s, defender%s\n", o.winner,
                 r.attackerArmy->ListSlots().c_str(), r.defenderArmy->ListSlots().c_str());
  return o;
}

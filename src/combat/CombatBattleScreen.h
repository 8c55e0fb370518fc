// CombatBattleScreen: the battle screen that the map's battle start hands a battle with a
// human side to: the combat manager records the battle and runs in place of the adventure
// screen (or on its own when no screen runs), and its end is reported back. Installed by app
// as `battleScreen`. Main thread only.
#pragma once

#include "adventure/actions/BattleStart.h"

class CombatBattleScreen : public BattleScreen {
 public:
  BattleOutcome Fight(const BattleRequest& request) override;
};

extern CombatBattleScreen combatBattleScreen;

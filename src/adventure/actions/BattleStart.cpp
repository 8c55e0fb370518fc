#include "adventure/actions/BattleStart.h"

#include "adventure/screen/AdvManager.h"
#include "adventure/screen/MapViewTables.h"
#include "engine/core/Random.h"
#include "net/TurnTimer.h"
#include "world/ComputerPlayer.h"
#include "world/Game.h"
#include "world/GameOver.h"
#include "world/Hero.h"
#include "world/MapPoint.h"

namespace {

bool IsHumanSide(int owner) { return owner >= 0 && game && game->IsHumanPlayer(owner); }

const MapCell* CellAt(uint32_t position) {
  const int x = mappoint::X(position), y = mappoint::Y(position), level = mappoint::Level(position);
  return game->map.IsOnMap(x, y, level) ? &game->map.Cell(x, y, level) : nullptr;
}

// The turn timer stands still while a battle runs, whichever way the battle leaves.
struct TimerPause {
  TimerPause() { turnTimer.Pause(); }
  ~TimerPause() { turnTimer.Resume(); }
  TimerPause(const TimerPause&) = delete;
  TimerPause& operator=(const TimerPause&) = delete;
};

}  // namespace

int StartBattle(uint32_t position, Hero* attacker, Army* attackerArmy, int defenderOwner, Town* town, Hero* defender,
                Army* defenderArmy, int seed, bool /*applyToMap*/, bool /*surrounded*/) {
  if (!game || !attacker || !attackerArmy || !defenderArmy) return -1;
  TimerPause pause;
  const int attackerOwner = attacker->owner;
  if (seed == -1) seed = RandomInRange(1, 1000);
  if (advManager) {
    advManager->PutSelectedHeroOnMap(false, true);
    advManager->InvalidateRouteSearch();
  }
  if (IsHumanSide(attackerOwner) || IsHumanSide(defenderOwner) || soloPlay) return -1;

  // Nobody watches: the simulation decides and writes everything back itself.
  const bool attackerWon = Computer().SimulateBattle(*attacker, defender, *defenderArmy, town, CellAt(position));
  const int result = attackerWon ? 0 : 1;
  Hero* defeated = attackerWon ? defender : attacker;
  const int winnerOwner = attackerWon ? attackerOwner : defenderOwner;
  if (defeated && game->victoryCondition.CheckHeroDefeated(*game, winnerOwner, *defeated)) CheckGameOver(GAME_OVER_EVALUATE);
  if (advManager) advManager->EnsureSelection(false, false, true);
  return result;
}

/*
 * Gives the game's rules one shared set of hooks and fills in the victory test and the game-over
 * check. Until InstallGameRuleHooks runs, the default test answers false and TestVictory does
 * nothing more.
 */
#include "world/WorldHooks.h"

#include "world/Game.h"
#include "world/GameOver.h"

WorldHooks worldHooks;

void TestVictory(VictoryTest test, int argument) {
  if (worldHooks.victoryTest(test, argument)) worldHooks.checkGameOver();
}

void InstallGameRuleHooks() {
  // The argument goes unused, since each check is handed the whole game; without a game the answer
  // is false.
  worldHooks.victoryTest = [](VictoryTest test, int) {
    if (!game) return false;
    VictoryCondition& v = game->victoryCondition;
    switch (test) {
      case VictoryTest::TownCaptured: return v.CheckTownCaptured(*game);
      case VictoryTest::MinesFlagged: return v.CheckMinesFlagged(*game);
      case VictoryTest::DwellingsFlagged: return v.CheckDwellingsFlagged(*game);
      case VictoryTest::ArtifactFound: return v.CheckArtifact(*game);
      case VictoryTest::TownUpgraded: return v.CheckTownUpgrade(*game);
      case VictoryTest::GrailBuilt: return v.CheckGrailBuilt(*game);
    }
    return false;
  };
  worldHooks.checkGameOver = [] { CheckGameOver(GAME_OVER_EVALUATE); };
}

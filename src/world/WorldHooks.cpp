#include "world/WorldHooks.h"

WorldHooks worldHooks;

void TestVictory(VictoryTest test, int argument) {
  if (worldHooks.victoryTest(test, argument)) worldHooks.checkGameOver();
}

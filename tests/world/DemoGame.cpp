/*
 * Builds a playable game in a fixed order and resets the shared state that headless turns depend
 * on. StartMapGame does the work and StartDemoGame only supplies the map's name. The seed comes
 * before the heroes, the scenario header before the set-up values written after it, and the
 * current player before StartNewGame. A header that fails to load ends the start early.
 */
#include "DemoGame.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "MapTestFolder.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/ui/AutoPlay.h"
#include "world/GameOver.h"
#include "world/TurnScreen.h"
#include "world/DemoMap.h"
#include "world/Game.h"
#include "world/ScenarioSetup.h"

bool StartDemoGame(Game& g, int seed, std::string* error) { return StartMapGame(g, DEMO_MAP_NAME, seed, error); }

bool StartMapGame(Game& g, const std::string& map, int seed, std::string* error) {
  // The global keeps a bare pointer, so `g` must outlive its use there; a start that fails still
  // leaves the pointer set.
  game = &g;
  // The heroes draw their temper from the seeded generator too.
  SeedRandom(seed);
  for (int id = 0; id < MAX_HEROES; ++id) g.heroes[id].InitFromTraits(id);
  g.day = g.week = g.month = 1;
  std::snprintf(g.setup.mapFileName.data(), g.setup.mapFileName.size(), "%s", map.c_str());
  humanPlayerCount = 1;
  if (!g.ApplyScenarioHeader(nullptr)) {
    if (error) *error = map + " has no scenario header";
    return false;
  }
  g.setup.difficulty = 1;
  g.setup.chosenHero.fill(255);
  g.setup.startingBonus.fill(1);
  g.players[0].isHuman = g.players[0].isLocal = 1;
  SetInitialCurrentPlayer(g);
  return g.StartNewGame(map, nullptr, error);
}

void PrepareHeadlessTurns(TurnScreen& screen) {
  MapTestFolder::Get();
  turnScreen = &screen;
  gameOver = localPlayerWon = wonByConquest = false;
  gameOverChecksEnabled = true;
  autoPlayFlag = false;
  localPlayerIndex = 0;
  settings.autosave = 0;
}

int CountPickupEntrances(const Game& g) {
  static const int kClasses[] = {5, 12, 22, 29, 39, 55, 79, 81, 82, 86, 93, 101, 105, 109, 112};
  int n = 0;
  for (const MapCell& c : g.map.cells)
    if ((c.flags & CELL_ENTRANCE) && std::find(std::begin(kClasses), std::end(kClasses), c.objectClass) != std::end(kClasses))
      ++n;
  return n;
}

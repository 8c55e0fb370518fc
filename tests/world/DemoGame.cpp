#include "DemoGame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/Random.h"
#include "world/DemoMap.h"
#include "world/Game.h"
#include "world/ScenarioSetup.h"

std::unique_ptr<Game> StartDemoGame(int seed) {
  auto g = std::make_unique<Game>();
  game = g.get();
  for (int id = 0; id < MAX_HEROES; ++id) g->heroes[id].InitFromTraits(id);
  g->day = g->week = g->month = 1;
  std::snprintf(g->setup.mapFileName.data(), g->setup.mapFileName.size(), "%s", DEMO_MAP_NAME);
  humanPlayerCount = 1;
  SeedRandom(seed);
  EXPECT_TRUE(g->ApplyScenarioHeader(nullptr));
  g->setup.difficulty = 1;
  g->setup.chosenHero.fill(255);
  g->setup.startingBonus.fill(1);
  g->players[0].isHuman = g->players[0].isLocal = 1;
  SetInitialCurrentPlayer(*g);
  std::string error;
  EXPECT_TRUE(g->StartNewGame(DEMO_MAP_NAME, nullptr, &error)) << error;
  return g;
}

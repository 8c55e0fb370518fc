// A computer player (1) whose turn runs, with one hero (id 3) stripped to a plain army of
// 20 creatures 0, no skills and no artifacts, and every player weighing resources the same.
#pragma once

#include "TestArmies.h"
#include "WorldRulesFixture.h"
#include "ai/ArtifactValue.h"
#include "ai/PlayerPlan.h"
#include "world/Hero.h"

class ComputerHeroTest : public WorldRulesTest {
 protected:
  static constexpr int AI = 1;

  void SetUp() override {
    WorldRulesTest::SetUp();
    BuildArtifactValueTable();
    InitAiObjectClassTables();
    for (Player& p : g->players) {
      p.isHuman = p.isLocal = 0;
      p.resources.fill(0);
      p.aiResourceWeight = {2.0, 3.0, 2.0, 3.0, 3.0, 3.0, 0.5};
      p.aiAverageWeight = 100;
      p.aiAverageArtifactWorth = 1000.0f;
    }
    g->day = g->week = g->month = 1;
    g->setup.difficulty = 2;
    currentPlayerIndex = AI;
    currentPlayer = &g->players[AI];
    aiPlayerPlans[AI] = AIPlayerPlan{};
    hero = &g->heroes[3];
    hero->owner = AI;
    hero->army = MakeArmy({{0, 20}});
    hero->skillLevel.fill(0);
    hero->skillSlot.fill(0);
    hero->skillCount = 0;
    for (Artifact& a : hero->worn) a = Artifact{};
    for (Artifact& a : hero->backpack) a = Artifact{};
    hero->backpackCount = 0;
    hero->heroFlags = 0;
    hero->tempMorale = hero->tempLuck = 0;
    hero->movementLeft = hero->maxMovement = 1500;
    g->players[AI].heroIds[0] = hero->id;
    g->players[AI].heroCount = 1;
  }
  void TearDown() override {
    FreeArtifactValueTable();
    WorldRulesTest::TearDown();
  }
  Player& Ai() { return g->players[AI]; }

  Hero* hero = nullptr;
};

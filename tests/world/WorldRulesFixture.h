// A game with the generated tables, a small all-grass map, the shared `game` pointing at it and
// the world hooks recording what the rules tell the rest of the game.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "world/Game.h"
#include "world/WorldHooks.h"

struct RecordedMessage {
  WorldMessage kind;
  std::vector<int32_t> fields;
};

class WorldRulesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sets a cell's terrain (8 water) and flags.
  void SetCell(int x, int y, int terrain, uint16_t flags = CELL_PASSABLE);

  std::unique_ptr<Game> g;
  std::vector<RecordedMessage> messages;
  std::vector<std::pair<int, int>> townOwnerLog, mineOwnerLog;
  std::vector<int> placedLog, removedLog;
  std::vector<std::string> shown;
  std::vector<VictoryTest> victoryTests;
};

// The hand-built sample game (SampleGame.h) as the shared game of a test: a temporary game
// folder, the generated world tables, a screen that records the message boxes, and the turn
// and game-end globals back to a game in progress. The saved-game and turn tests build on it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "world/Game.h"
#include "world/TurnScreen.h"

// Answers every message box with OK and records it.
class RecordingScreen : public TurnScreen {
 public:
  struct Shown {
    int textId;     // general text line, -1 for another text
    std::string text;
    int day;        // day number when shown
    int player;     // current player when shown
  };
  int ShowMessage(const ScreenMessage& m) override;
  // How many boxes showed general text `textId`.
  int Count(int textId) const;
  std::vector<Shown> shown;
};

class SampleGameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TempDir dir;
  RecordingScreen screen;
  std::unique_ptr<Game> g;
};

// HighScoreManager: the two high-score tables (a placeholder until the front end is built).
// Created once at start-up and deleted at shutdown; reached through `highScoreManager`.
#pragma once

class HighScoreManager {
 public:
  HighScoreManager();
  ~HighScoreManager();
  HighScoreManager(const HighScoreManager&) = delete;
  HighScoreManager& operator=(const HighScoreManager&) = delete;
};

extern HighScoreManager* highScoreManager;

#include "frontend/HighScoreManager.h"

HighScoreManager* highScoreManager = nullptr;

HighScoreManager::HighScoreManager() = default;
HighScoreManager::~HighScoreManager() = default;

// New day, week and month (see NewDay.h).
#include "world/NewDay.h"

#include "world/Game.h"

int32_t weekThemeKind = 0;
int32_t weekThemeArgument = 0;
int32_t monthThemeKind = 0;
int32_t monthThemeArgument = 0;

void Game::ResetThemes() { weekThemeKind = weekThemeArgument = monthThemeKind = monthThemeArgument = 0; }

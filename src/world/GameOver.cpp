// Elimination and the end of a game (see GameOver.h).
#include "world/GameOver.h"

bool gameOver = false;
bool localPlayerWon = false;
bool wonByConquest = false;
bool gameOverChecksEnabled = true;
bool heroRetreated = false;
bool heroSurrendered = false;

// A new game on the generated demo map with its default set-up, player 0 the local human, for
// tests that need a real game (its turns, its saved games). The map tests' folder
// (MapTestFolder) must be current. The returned game is also the global `game`.
#pragma once

#include <memory>

class Game;

std::unique_ptr<Game> StartDemoGame(int seed);

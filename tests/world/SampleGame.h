// A small game built by hand for the saved-game and turn tests: a map with an underground,
// object templates and objects entered into their cells, two towns, heroes standing on the
// map, every record list filled, map events and rumours. Player 0 is the local human,
// players 1 and 2 computers; the current player is 0.
#pragma once

class Game;

// Positions the tests refer to.
constexpr int SAMPLE_SIZE = 12;
constexpr int SAMPLE_SHIPYARD_X = 10, SAMPLE_SHIPYARD_Y = 2;  // owned by player 2
constexpr int SAMPLE_HERO_OF_PLAYER_0 = 5;
constexpr int SAMPLE_HERO_OF_PLAYER_1 = 20;
constexpr int SAMPLE_MONSTER_X = 6, SAMPLE_MONSTER_Y = 9;

// Fills `g` (reset first). The world tables must be loaded.
void BuildSampleGame(Game& g);

// The demo map (or another) started as the main menu's demo does it: a new game with the
// map's default set-up, player 0 the local human and the current player. Shared by the tests
// and the benchmarks; the map must be in the game folder's MAPS and the world tables loaded.
#pragma once

#include <string>

class Game;
class TurnScreen;

// Resets `g`, makes it the shared game and starts the demo map with the shared generator
// seeded by `seed`. False, with the reason, when the map cannot be started.
bool StartDemoGame(Game& g, int seed, std::string* error);
// The same for another map of the folder's MAPS.
bool StartMapGame(Game& g, const std::string& map, int seed, std::string* error);

// The entrances of the objects a hero picks up (resources, chests, artifacts and the like) on
// the game's map.
int CountPickupEntrances(const Game& g);

// Turns played headless on the map folder's maps: the folder ready, `screen` answering the
// turns' messages, the game not over, no auto play, no autosave, player 0 this machine's.
void PrepareHeadlessTurns(TurnScreen& screen);

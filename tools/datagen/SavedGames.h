// SavedGames: the saved games of the GAMES folder, made by the game's own new-game and saving
// code from the generated maps and tables, so that a scenario can be opened straight from the
// load window.
#pragma once

#include <string>

namespace datagen {

// The saved game "t-towns.GM1": a new game on "t-towns.y7m" on its first day, the first
// player human, with a purse large enough to try every building screen; and "hotseat.GM3": the
// demo map as three players at one machine play it, for the hot-seat table. Needs the archives
// and maps already written under `out`. False, with the reason, when it cannot be made.
bool WriteSavedGames(const std::string& out, std::string& error);

}  // namespace datagen

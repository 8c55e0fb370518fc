// The tavern rumours: the first 256 lines of "randtvrn.txt", kept for the whole run and
// indexed 0-255 by the game's rumourUsed flags.
#pragma once

#include <array>
#include <string>
#include <vector>

constexpr int NUM_TAVERN_RUMOURS = 256;

extern std::array<std::string, NUM_TAVERN_RUMOURS> tavernRumours;

// False (nothing changed) when fewer than 256 lines are given: every index 0-255 must exist.
bool ParseTavernRumours(const std::vector<std::string>& lines);
bool LoadTavernRumours();

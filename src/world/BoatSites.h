// Where a player can get a boat: the shipyard spots of his towns and the boat spots his owned
// flagged objects name in their cell data (second byte x, third byte y, 255 none).
#pragma once

#include <cstdint>

struct Town;

// The boat spot (packed, on the object's level) that the cell data of the flagged object at a
// packed position names; mappoint::INVALID when it names none or lies off the map.
uint32_t FlaggedObjectBoatSpot(uint32_t objectPosition);
// The town of `player` whose shipyard boat spot is the packed point; null when none.
Town* PlayerTownWithBoatSpot(int player, uint32_t spot);
// Whether one of the player's owned flagged objects names the packed point as its boat spot.
bool PlayerOwnsBoatSite(int player, uint32_t spot);

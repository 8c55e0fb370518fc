// The adventure map's own art, drawn by code: terrain tiles of the ten terrains (with edge
// pieces and variants, water and lava in palette ranges the idle tick cycles), rivers and
// roads, the border around the map, route arrows, the shroud and its edge pieces, heroes,
// boats with their wakes, the hero and boat flags in the player colours, the radar's view
// frames, the view corners and the attacked-monster marker.
#pragma once

#include <cstdint>

struct DataSet;

// Terrain tile frames: 0-19 edge pieces (on water: coast, the side or corner f mod 8 shore),
// 20-79 open ground.
constexpr int TERRAIN_FRAMES = 80;
constexpr int TERRAIN_EDGE_FRAMES = 20;

void AddAdventureArt(DataSet& data);

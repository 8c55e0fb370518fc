// The sprite names of map objects whose look follows their class and subtype: wandering
// monsters by creature, artifacts by id, resources by kind, towns by type and fortification,
// holes by terrain.
// A template whose object changes (a random object resolved, a town fortified) takes its
// sprite from here; the data generator draws every one of them.
#pragma once

#include <string>

constexpr int NUM_CREATURE_MAP_SPRITES = 118;

extern const char* const creatureMapSprites[NUM_CREATURE_MAP_SPRITES];
extern const char* const resourceMapSprites[7];
// [0] with the capitol, [1] with a fort, [2] otherwise; by town type 0-7.
extern const char* const townMapSprites[3][8];
// Holes dug into the ground, by the terrain 0-7 of the cell.
extern const char* const holeMapSprites[8];
// "ava%04d.def" for an artifact id.
std::string ArtifactMapSprite(int artifact);

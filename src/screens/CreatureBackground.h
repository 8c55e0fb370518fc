// The backgrounds that creature pictures stand on in the creature screens: one per town type
// and one for the neutral creatures.
#pragma once

constexpr int CREATURE_BACKGROUND_COUNT = 9;

// Indexed by the creature's town type + 1: the neutral creatures' first, then town types 0-7.
extern const char* const CreatureBackgroundPictures[CREATURE_BACKGROUND_COUNT];

// The background of a creature; an id outside the table takes the neutral one.
const char* CreatureBackgroundPicture(int creature);

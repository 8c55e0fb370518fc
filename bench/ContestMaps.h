// Maps of 144 x 144 for the computer players' benchmarks: 3, 5 or 7 players, each with a town
// and two heroes on a ring round the centre, and between them the usual finds (resources,
// mines, wandering monsters) strewn with a fixed seed, so every run plays the same map.
#pragma once

#include <string>

// Writes the map for `players` players (2-8) into the benchmark folder's MAPS and answers its
// name there.
std::string WriteContestMap(int players);

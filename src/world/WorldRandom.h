// The shared random generator as the world rules use it: SeedRandom and RandomInRange of the
// engine (our 15-bit linear congruential generator, the same sequence on every machine).
// RandomInRange(lo, hi) returns lo without drawing when hi <= lo.
#pragma once

#if __has_include("engine/Random.h")
#include "engine/Random.h"
#else
#include <cstdint>

// Stand-in until the engine's generator is built; same formula and names.
inline uint32_t& SharedRandomState() {
  static uint32_t state = 1;
  return state;
}
inline void SeedRandom(uint32_t seed) { SharedRandomState() = seed; }
inline int RandomInRange(int lo, int hi) {
  if (hi <= lo) return lo;
  uint32_t& s = SharedRandomState();
  s = s * 214013u + 2531011u;
  int value = static_cast<int>((s >> 16) & 0x7FFF);
  return lo + value % (hi - lo + 1);
}
#endif

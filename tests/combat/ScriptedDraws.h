// Drives the shared generator from a test: ScriptDraws seeds it so that its next draws, each
// over its own range, come out as listed, and DrewExactly checks afterwards that the code under
// test made just those draws (no more, no fewer).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Random.h"

struct ScriptedDraw {
  int lo, hi, value;
};

class ScriptedDraws {
 public:
  // False when no seed below the search limit gives the list (an impossible or very long one).
  bool Script(const std::vector<ScriptedDraw>& draws) {
    for (int seed = 0; seed < SEARCH_LIMIT; ++seed) {
      SeedRandom(seed);
      bool fits = true;
      for (const ScriptedDraw& d : draws)
        if (RandomInRange(d.lo, d.hi) != d.value) {
          fits = false;
          break;
        }
      if (!fits) continue;
      after_ = SharedRandomState();
      SeedRandom(seed);
      return true;
    }
    return false;
  }

  // The generator is where the scripted draws leave it.
  bool DrewExactly() const { return SharedRandomState() == after_; }

 private:
  static constexpr int SEARCH_LIMIT = 1 << 20;
  uint32_t after_ = 0;
};

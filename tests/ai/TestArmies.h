// Armies for the computer players' tests, written as (creature, count) pairs from slot 0 on.
#pragma once

#include <utility>
#include <vector>

#include "world/Army.h"

inline Army MakeArmy(const std::vector<std::pair<int, int>>& stacks) {
  Army a;
  for (size_t i = 0; i < stacks.size(); ++i) {
    a.types[i] = stacks[i].first;
    a.counts[i] = stacks[i].second;
  }
  return a;
}

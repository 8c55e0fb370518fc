// Sums of amounts that come from files and messages (resources, creature counts, growth): a
// damaged saved game or map may hold values near the integer limit, and adding the day's
// income or another stack to them must stop at the limit rather than wrap around.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// a + b, held within the range of int32_t.
constexpr int32_t AddSaturated(int64_t a, int64_t b) {
  const int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(std::clamp(a, lo, hi) + std::clamp(b, lo, hi), lo, hi));
}

// a x b, held within the range of int32_t.
constexpr int32_t MultiplySaturated(int64_t a, int64_t b) {
  const int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(std::clamp(a, lo, hi) * std::clamp(b, lo, hi), lo, hi));
}

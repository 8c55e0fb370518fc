// ObjectDataBits: the fields of a map object's 32-bit data word, whose layout each object
// class gives: `count` bits from bit `first`, as an unsigned or a signed (two's complement)
// value.
#pragma once

#include <cstdint>

inline uint32_t ObjectDataBits(int32_t data, int first, int count) {
  return (static_cast<uint32_t>(data) >> first) & (count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1u);
}

inline int SignedObjectDataBits(int32_t data, int first, int count) {
  const int v = static_cast<int>(ObjectDataBits(data, first, count));
  return count < 32 && v >= (1 << (count - 1)) ? v - (1 << count) : v;
}

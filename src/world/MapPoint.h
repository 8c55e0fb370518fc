// MapPoint: a map position packed into 32 bits (x in bits 0-9, y in bits 16-25, level in bits
// 26-29). Files store positions as bytes; the packed form is what cells, heroes and messages
// pass around. "Invalid" has every field bit set; the bits outside the fields are carried but
// never compared.
#pragma once

#include <cstdint>

namespace mappoint {

constexpr uint32_t X_MASK = 0x3FF;
constexpr uint32_t Y_SHIFT = 16;
constexpr uint32_t LEVEL_SHIFT = 26;
constexpr uint32_t LEVEL_MASK = 0xF;
constexpr uint32_t FIELD_BITS = X_MASK | (X_MASK << Y_SHIFT) | (LEVEL_MASK << LEVEL_SHIFT);
constexpr uint32_t INVALID = FIELD_BITS;

constexpr uint32_t Pack(int x, int y, int level) {
  return (static_cast<uint32_t>(x) & X_MASK) | ((static_cast<uint32_t>(y) & X_MASK) << Y_SHIFT) |
         ((static_cast<uint32_t>(level) & LEVEL_MASK) << LEVEL_SHIFT);
}
// Packs position bytes as condition records hold them: a byte of 255 becomes all ones.
constexpr uint32_t PackBytes(uint8_t x, uint8_t y, uint8_t level) {
  return Pack(x == 255 ? 0x3FF : x, y == 255 ? 0x3FF : y, level == 255 ? 0xF : level);
}
constexpr int X(uint32_t p) { return static_cast<int>(p & X_MASK); }
constexpr int Y(uint32_t p) { return static_cast<int>((p >> Y_SHIFT) & X_MASK); }
constexpr int Level(uint32_t p) { return static_cast<int>((p >> LEVEL_SHIFT) & LEVEL_MASK); }

// x, y and level all equal; the other bits are ignored.
constexpr bool Equals(uint32_t a, uint32_t b) { return ((a ^ b) & FIELD_BITS) == 0; }
constexpr bool Differs(uint32_t a, uint32_t b) { return !Equals(a, b); }

}  // namespace mappoint

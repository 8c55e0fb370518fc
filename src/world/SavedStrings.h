// Strings in saved games: an int16 length and the bytes, no terminating zero. A negative
// length reads as an empty string (the writer never produces one); a length above the
// caller's limit fails the read.
#pragma once

#include <string>

#include "engine/core/BinaryReader.h"

inline void WriteShortString(BinaryWriter& w, const std::string& s) {
  size_t n = s.size() > 32767 ? 32767 : s.size();
  w.I16(static_cast<int16_t>(n));
  w.Bytes(s.data(), n);
}

inline std::string ReadShortString(BinaryReader& r, size_t maxLength) {
  int16_t n = r.I16();
  if (!r.Ok() || n <= 0) return {};
  if (static_cast<size_t>(n) > maxLength) {
    r.Fail("text of " + std::to_string(n) + " characters exceeds " + std::to_string(maxLength));
    return {};
  }
  auto bytes = r.View(static_cast<size_t>(n));
  return std::string(bytes.begin(), bytes.end());
}

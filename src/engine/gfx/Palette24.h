// Palette24: 256 colours as red, green, blue bytes: the source from which a display-format
// Palette is built, and rebuilt when the display format changes. Loaded from ".pal" entries
// (24 bytes of header, then 256 entries of red, green, blue and one unused byte) or taken from
// the 768-byte palette of an 8-bit picture.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Resource.h"

// Always unnamed: it is never cached by name.
class Palette24 : public Resource {
 public:
  static constexpr int COLOURS = 256;
  static constexpr size_t PAL_HEADER_SIZE = 24;    // bytes before the colours in a ".pal" entry
  static constexpr size_t PAL_ENTRY_SIZE = 1048;   // the whole ".pal" entry

  Palette24() = default;
  Palette24(const Palette24& other) : Resource(), rgb(other.rgb) {}
  Palette24& operator=(const Palette24& other) {
    rgb = other.rgb;
    return *this;
  }
  // From 768 bytes of triples (red, green, blue).
  static Palette24 FromTriples(std::span<const uint8_t, 768> triples);
  // From 256 four-byte entries (red, green, blue, unused).
  static Palette24 FromQuads(std::span<const uint8_t, 1024> quads);

  // Reads a ".pal" entry (the name is not kept). On bad data answers null and says why.
  static std::unique_ptr<Palette24> FromEntry(const char* name, std::span<const uint8_t> entry, std::string& error);

  std::array<uint8_t, 768> rgb{};  // red, green, blue of each colour
};

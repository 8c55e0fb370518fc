// FontWriter: writes ".fnt" entries from a FontDef (line height, vertical offset, A/B/C widths
// and glyph bytes per character code), and renders FontDefs from a TrueType face with FreeType.
// Glyph bytes: 0 transparent, 255 text colour, 1 shade (drawn in the palette's shade entry).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

struct FontDef {
  struct Glyph {
    int32_t a = 0;                // space before the glyph
    int32_t b = 0;                // glyph width
    int32_t c = 0;                // space after the glyph
    std::vector<uint8_t> pixels;  // b x lineHeight bytes, rows from the top
  };
  int lineHeight = 0;
  int verticalOffset = 0;
  std::array<Glyph, 256> glyphs;
};

// The whole ".fnt" entry.
std::vector<uint8_t> WriteFont(const FontDef& font);

// Renders printable ASCII and Latin-1 (codes 32-126 and 160-255) from the face at fontPath at
// the given pixel size; shadow adds a shade pixel to the lower right of every lit pixel. With
// mono the face's own hinting for one-bit pixels draws the glyphs, which keeps the strokes of
// very small sizes whole (smoothed glyphs cut at a threshold lose thin stems: "d" reads "a").
// Aborts the generator when the face cannot be read.
FontDef RenderFont(const std::string& fontPath, int pixelSize, bool shadow, bool mono = false);

}  // namespace datagen

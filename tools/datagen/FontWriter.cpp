/*
 * Rasterises a font file through FreeType into one-byte-per-pixel glyphs and serialises such
 * glyphs into a binary font. RenderFont fills a FontDef whose bitmaps all share the line height,
 * so a glyph needs only its width and spacing. WriteFont then emits a 32-byte header, the spacing
 * triples, the offsets and the pixels, in that order.
 */
#include "FontWriter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/BinaryReader.h"

namespace datagen {

std::vector<uint8_t> WriteFont(const FontDef& font) {
  BinaryWriter w;
  w.Zeros(5);
  w.U8(static_cast<uint8_t>(font.lineHeight));
  w.I8(static_cast<int8_t>(font.verticalOffset));
  w.Zeros(32 - 7);
  for (const auto& g : font.glyphs) {
    w.I32(g.a);
    w.I32(g.b);
    w.I32(g.c);
  }
  // Offsets count from the start of the pixel block, so pixels must follow in this same glyph
  // order; empty glyphs store 0 and do not advance it.
  uint32_t offset = 0;
  for (const auto& g : font.glyphs) {
    w.U32(g.pixels.empty() ? 0 : offset);
    offset += static_cast<uint32_t>(g.pixels.size());
  }
  for (const auto& g : font.glyphs) w.Bytes(g.pixels.data(), g.pixels.size());
  return w.Take();
}

FontDef RenderFont(const std::string& fontPath, int pixelSize, bool shadow, bool mono) {
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, fontPath.c_str(), 0, &face) != 0) {
    std::fprintf(stderr, "datagen: cannot read the font %s (package fonts-dejavu-core)\n", fontPath.c_str());
    std::abort();
  }
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
  // Metrics are in 64ths of a pixel and round up: 833 gives 14.
  const int ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  const int descender = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
  const int extra = shadow ? 1 : 0;

  FontDef font;
  font.lineHeight = ascender + descender + extra;
  for (int ch = 0; ch < 256; ++ch) {
    if (ch < 32 || (ch >= 127 && ch < 160)) continue;
    const FT_Int32 target = mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL;
    if (FT_Load_Char(face, static_cast<FT_ULong>(ch), FT_LOAD_RENDER | target) != 0) continue;
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    int advance = static_cast<int>((slot->advance.x + 32) >> 6);
    auto& g = font.glyphs[ch];
    g.a = slot->bitmap_left;
    g.b = bm.width > 0 ? static_cast<int>(bm.width) + extra : 0;
    // Keeps a + b + c equal to the advance: with advance 9, a 1 and a shadowed width of 7 + 1, c
    // is 0.
    g.c = advance - g.a - g.b;
    if (g.b == 0) continue;
    g.pixels.assign(static_cast<size_t>(g.b) * font.lineHeight, 0);
    auto lit = [&](int x, int y) {  // coverage of the rendered glyph at (x, y) of the line cell
      // Aligns baselines: with ascender 14 and bitmap_top 10, the bitmap starts at row 4.
      int by = y - (ascender - slot->bitmap_top);
      if (x < 0 || by < 0 || x >= static_cast<int>(bm.width) || by >= static_cast<int>(bm.rows)) return false;
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO) return ((bm.buffer[by * bm.pitch + x / 8] >> (7 - x % 8)) & 1) != 0;
      return bm.buffer[by * bm.pitch + x] >= 112;
    };
    for (int y = 0; y < font.lineHeight; ++y) {
      for (int x = 0; x < g.b; ++x) {
        uint8_t v = 0;
        // The glyph wins over its shadow, which falls one pixel right and down into the extra
        // column and row.
        if (lit(x, y)) v = 255;
        else if (shadow && lit(x - 1, y - 1)) v = 1;
        g.pixels[static_cast<size_t>(y) * g.b + x] = v;
      }
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return font;
}

}  // namespace datagen

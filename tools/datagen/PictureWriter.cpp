/*
 * Pixels go from the drawing calls into a canvas, and the Write functions turn a finished canvas
 * or palette into the bytes of an archive entry. Rectangles, frames and gradients come down to
 * Put, which drops whatever falls outside the canvas, so callers may draw past its edges. Text of
 * both canvases and TextWidth share RenderText, which knows nothing of canvases and passes each
 * covered pixel to a callback. The canvases keep no state between calls beyond their pixels, and
 * later drawing covers earlier.
 */
#include "PictureWriter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <functional>

#include "engine/core/BinaryReader.h"

namespace {

const char* FontPath(bool bold) {
  return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
              : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// Renders each glyph of text and hands its coverage (0..255) per pixel to plot. Answers the
// advance width. Without the font file nothing is drawn (and the width is 0).
int RenderText(int x, int y, int size, const std::string& text, bool bold,
               const std::function<void(int, int, uint8_t)>& plot) {
  // The library and face are opened and closed again within each call, so every early return has
  // to release what was opened before it.
  FT_Library library;
  if (FT_Init_FreeType(&library) != 0) return 0;
  FT_Face face;
  if (FT_New_Face(library, FontPath(bold), 0, &face) != 0) {
    std::fprintf(stderr, "datagen: cannot open %s\n", FontPath(bold));
    FT_Done_FreeType(library);
    return 0;
  }
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
  int penX = x;
  // FreeType gives metrics in 1/64 pixel, hence the shift by 6. Adding the ascender makes y the
  // top of the text line, not its baseline.
  int baseline = y + static_cast<int>(face->size->metrics.ascender >> 6);
  // Each byte is looked up as one character code, so multi-byte UTF-8 text would come out as
  // several glyphs. The unsigned type keeps bytes above 127 from turning negative.
  for (unsigned char ch : text) {
    if (FT_Load_Char(face, ch, FT_LOAD_RENDER) != 0) continue;
    FT_GlyphSlot g = face->glyph;
    // TextWidth passes no callback: the glyphs still advance the pen, but no pixel is handed out.
    if (plot) {
      for (unsigned row = 0; row < g->bitmap.rows; ++row)
        for (unsigned col = 0; col < g->bitmap.width; ++col) {
          uint8_t coverage = g->bitmap.buffer[row * g->bitmap.pitch + col];
          if (coverage) plot(penX + g->bitmap_left + static_cast<int>(col), baseline - g->bitmap_top + static_cast<int>(row), coverage);
        }
    }
    penX += static_cast<int>(g->advance.x >> 6);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return penX - x;
}

uint8_t Blend(uint8_t under, uint8_t over, uint8_t alpha) {
  // Adding 127 rounds to the nearest value: 100 under 200 at alpha 128 gives (12700 + 25600 + 127)
  // / 255 = 150. Alpha 0 returns under and 255 returns over exactly.
  return static_cast<uint8_t>((under * (255 - alpha) + over * alpha + 127) / 255);
}

}  // namespace

RgbCanvas::RgbCanvas(int w, int h, Rgb fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

void RgbCanvas::Put(int x, int y, Rgb colour) {
  if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<size_t>(y) * width + x] = colour;
}

void RgbCanvas::FillRect(int x, int y, int w, int h, Rgb colour) {
  for (int row = y; row < y + h; ++row)
    for (int col = x; col < x + w; ++col) Put(col, row, colour);
}

void RgbCanvas::FrameRect(int x, int y, int w, int h, Rgb colour, int thickness) {
  // The frame grows inward from the given size, so w and h are its outer measures; the four bars
  // overlap at the corners.
  FillRect(x, y, w, thickness, colour);
  FillRect(x, y + h - thickness, w, thickness, colour);
  FillRect(x, y, thickness, h, colour);
  FillRect(x + w - thickness, y, thickness, h, colour);
}

void RgbCanvas::Gradient(int x, int y, int w, int h, Rgb top, Rgb bottom) {
  for (int row = 0; row < h; ++row) {
    // The last row must reach 255 to show the bottom colour in full: with h = 5, t runs 0, 63,
    // 127, 191, 255. A single row takes the top colour and avoids dividing by zero.
    uint8_t t = static_cast<uint8_t>(h > 1 ? row * 255 / (h - 1) : 0);
    FillRect(x, y + row, w, 1, {Blend(top.red, bottom.red, t), Blend(top.green, bottom.green, t), Blend(top.blue, bottom.blue, t)});
  }
}

void RgbCanvas::Text(int x, int y, int size, const std::string& text, Rgb colour, bool bold) {
  RenderText(x, y, size, text, bold, [&](int px, int py, uint8_t a) {
    // The bounds are checked here because blending reads the old pixel before writing it, which
    // Put cannot do.
    if (px < 0 || py < 0 || px >= width || py >= height) return;
    Rgb& p = pixels[static_cast<size_t>(py) * width + px];
    p = {Blend(p.red, colour.red, a), Blend(p.green, colour.green, a), Blend(p.blue, colour.blue, a)};
  });
}

IndexedCanvas::IndexedCanvas(int w, int h, uint8_t fill) : width(w), height(h), indices(static_cast<size_t>(w) * h, fill) {}

void IndexedCanvas::Put(int x, int y, uint8_t index) {
  if (x >= 0 && y >= 0 && x < width && y < height) indices[static_cast<size_t>(y) * width + x] = index;
}

void IndexedCanvas::FillRect(int x, int y, int w, int h, uint8_t index) {
  for (int row = y; row < y + h; ++row)
    for (int col = x; col < x + w; ++col) Put(col, row, index);
}

void IndexedCanvas::FrameRect(int x, int y, int w, int h, uint8_t index, int thickness) {
  FillRect(x, y, w, thickness, index);
  FillRect(x, y + h - thickness, w, thickness, index);
  FillRect(x, y, thickness, h, index);
  FillRect(x + w - thickness, y, thickness, h, index);
}

void IndexedCanvas::Text(int x, int y, int size, const std::string& text, uint8_t index, bool bold) {
  RenderText(x, y, size, text, bold, [&](int px, int py, uint8_t a) {
    // A palette index cannot be blended, so coverage is cut at half and the edges stay hard.
    if (a >= 128) Put(px, py, index);
  });
}

int TextWidth(int size, const std::string& text, bool bold) { return RenderText(0, 0, size, text, bold, nullptr); }

std::vector<uint8_t> WritePicture8(const IndexedCanvas& canvas) {
  BinaryWriter w;
  // The size field counts the pixels alone, without the palette: a 48x32 picture stores 1536,
  // though 768 bytes of palette follow.
  w.U32(static_cast<uint32_t>(canvas.indices.size()));
  w.U32(static_cast<uint32_t>(canvas.width));
  w.U32(static_cast<uint32_t>(canvas.height));
  w.Bytes(canvas.indices.data(), canvas.indices.size());
  for (const Rgb& c : canvas.palette) {
    w.U8(c.red);
    w.U8(c.green);
    w.U8(c.blue);
  }
  return w.Take();
}

std::vector<uint8_t> WritePicture24(const RgbCanvas& canvas) {
  BinaryWriter w;
  w.U32(static_cast<uint32_t>(canvas.pixels.size() * 3));
  w.U32(static_cast<uint32_t>(canvas.width));
  w.U32(static_cast<uint32_t>(canvas.height));
  for (const Rgb& c : canvas.pixels) {
    w.U8(c.blue);
    w.U8(c.green);
    w.U8(c.red);
  }
  return w.Take();
}

std::vector<uint8_t> WritePalette(const PaletteColours& colours) {
  BinaryWriter w;
  w.Zeros(24);
  for (const Rgb& c : colours) {
    w.U8(c.red);
    w.U8(c.green);
    w.U8(c.blue);
    w.U8(0);
  }
  return w.Take();
}

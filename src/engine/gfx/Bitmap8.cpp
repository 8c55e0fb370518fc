/*
 * Draws pictures of 8-bit indices into 16-bit buffers by looking each index up in 256 ready-made
 * 16-bit colours. FromEntry reads header, indices and palette in the order they are stored. Blit
 * clips first, then hands opaque draws to LookUpRows, which picks the wide or the scalar loop;
 * neither loop checks bounds, so the clip must come before them. Transparent and mask draws go
 * pixel by pixel and skip index 0. MarkCoveredCells draws nothing and only samples the indices.
 */
#include "engine/gfx/Bitmap8.h"

#include <algorithm>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/core/BinaryReader.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Bitmap24.h"
#include "engine/gfx/BlitClip.h"

namespace {

uint16_t* TargetRow(uint16_t* target, int y, int pitch) {
  return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(target) + static_cast<ptrdiff_t>(y) * pitch);
}

// Draws rows of indices through the colours. The full-screen pictures of the menus and
// screens go through here, so where the processor has 512-bit word permutes the 256 colours
// are held in eight registers and 32 pixels are looked up at a time: four 64-colour lookups
// on the low six bits of each index, then the top two bits choose among them.
void LookUpRowScalar(const uint8_t* from, uint16_t* to, int count, const uint16_t* colours) {
  for (int i = 0; i < count; ++i) to[i] = colours[from[i]];
}

#if defined(__x86_64__)
// The attribute enables these instructions for this function alone, so the rest of the program
// still runs on processors without them. Calling it is allowed only after HasWidePermutes has
// returned true.
__attribute__((target("avx512f,avx512bw"))) void LookUpRowsWide(const uint8_t* from, int fromPitch, uint8_t* to,
                                                                 int toPitch, int width, int height,
                                                                 const uint16_t* colours) {
  __m512i table[8];
  // Register t holds colours 32 * t to 32 * t + 31, so the array must have all 256 entries.
  for (int t = 0; t < 8; ++t) table[t] = _mm512_loadu_si512(colours + 32 * t);
  const __m512i bit6 = _mm512_set1_epi16(0x40), bit7 = _mm512_set1_epi16(0x80);
  for (int row = 0; row < height; ++row, from += fromPitch, to += toPitch) {
    uint16_t* out = reinterpret_cast<uint16_t*>(to);
    int i = 0;
    for (; i + 32 <= width; i += 32) {
      // The permutes work on 16-bit lanes, so 32 index bytes are widened to 32 words first.
      __m512i idx = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i)));
      // Each permute ignores the index bits above the low six, so all four lookups run for every
      // pixel. Index 200 has low bits 8 and fetches colours 8, 72, 136 and 200; bit 6 is set,
      // which keeps 72 and 200, and bit 7 is set, which picks 200.
      __m512i c0 = _mm512_permutex2var_epi16(table[0], idx, table[1]);
      __m512i c1 = _mm512_permutex2var_epi16(table[2], idx, table[3]);
      __m512i c2 = _mm512_permutex2var_epi16(table[4], idx, table[5]);
      __m512i c3 = _mm512_permutex2var_epi16(table[6], idx, table[7]);
      __mmask32 high6 = _mm512_test_epi16_mask(idx, bit6);
      __mmask32 high7 = _mm512_test_epi16_mask(idx, bit7);
      __m512i low = _mm512_mask_blend_epi16(high6, c0, c1);
      __m512i high = _mm512_mask_blend_epi16(high6, c2, c3);
      _mm512_storeu_si512(out + i, _mm512_mask_blend_epi16(high7, low, high));
    }
    // Finishes the pixels that do not fill a block of 32: a row of 100 has 96 done above and 4
    // here. A wide load at the row's end could read and write past it.
    LookUpRowScalar(from + i, out + i, width - i, colours);
  }
}

bool HasWidePermutes() {
  // A function-local static, so the processor is queried on the first call and the answer is
  // reused.
  static const bool has = __builtin_cpu_supports("avx512bw");
  return has;
}
#endif

void LookUpRows(const uint8_t* from, int fromPitch, uint16_t* to, int toPitch, int width, int height,
                const uint16_t* colours) {
  uint8_t* toBytes = reinterpret_cast<uint8_t*>(to);
#if defined(__x86_64__)
  if (width >= 64 && HasWidePermutes()) {
    LookUpRowsWide(from, fromPitch, toBytes, toPitch, width, height, colours);
    return;
  }
#endif
  for (int row = 0; row < height; ++row, from += fromPitch, toBytes += toPitch)
    LookUpRowScalar(from, reinterpret_cast<uint16_t*>(toBytes), width, colours);
}

}  // namespace

Bitmap8::Bitmap8(const char* name, int w, int h, const uint8_t* indices, const Palette& colours, size_t size)
    : Resource(name, RESOURCE_BITMAP8),
      dataSize(static_cast<int>(size ? size : static_cast<size_t>(w) * h)),
      pixelSize(w * h),
      width(w),
      height(h),
      pitch(w),
      pixels(indices, indices + (size ? size : static_cast<size_t>(w) * h)),
      palette(colours) {
  // Missing indices become 0, which transparent and mask draws leave out.
  pixels.resize(std::max(pixels.size(), static_cast<size_t>(pixelSize)), 0);  // draws read width x height
}

std::unique_ptr<Bitmap8> Bitmap8::FromEntry(const char* name, std::span<const uint8_t> entry, std::string& error) {
  BinaryReader reader(entry);
  reader.SetRecord("8-bit picture");
  PictureHeader h = ReadPictureHeader(reader, 1);
  std::span<const uint8_t> indices = reader.View(h.dataSize);
  reader.SetRecord("8-bit picture palette");
  // 256 colours of three bytes each.
  std::span<const uint8_t> triples = reader.View(768);
  // The palette ends the entry: bytes inserted before it or appended after it would have it
  // read from the wrong place.
  if (reader.Ok() && reader.Remaining() != 0)
    reader.Fail(std::to_string(reader.Remaining()) + " bytes after the palette");
  if (!reader.Ok()) {
    error = reader.Error();
    return nullptr;
  }
  // first<768>() requires at least 768 bytes, which holds only because the Ok() test above has
  // passed.
  Palette24 source = Palette24::FromTriples(triples.first<768>());
  auto bitmap = std::make_unique<Bitmap8>(name, h.width, h.height, indices.data(), Palette::PaletteFromRgb(source),
                                          indices.size());
  bitmap->SetSourcePalette(source);
  return bitmap;
}

void Bitmap8::Blit(int sourceX, int sourceY, int w, int h, uint16_t* target, int targetX, int targetY,
                   int targetWidth, int targetHeight, int targetPitch, bool transparent) const {
  BlitRect r{sourceX, sourceY, w, h, targetX, targetY};
  if (!target || !ClipBlit(r, width, height, targetWidth, targetHeight)) return;
  const uint16_t* colours = palette.colours.data();
  const uint8_t* first = pixels.data() + static_cast<size_t>(r.sourceY) * pitch + r.sourceX;
  // Both start pointers already include the clipped offsets, so the loops below count rows and
  // columns from 0.
  uint16_t* firstTarget = TargetRow(target, r.targetY, targetPitch) + r.targetX;
  if (!transparent) {
    LookUpRows(first, pitch, firstTarget, targetPitch, r.width, r.height, colours);
    return;
  }
  for (int row = 0; row < r.height; ++row) {
    const uint8_t* from = first + static_cast<size_t>(row) * pitch;
    // Stepping by the pitch in bytes from a pointer inside the row keeps its column offset.
    uint16_t* to = TargetRow(firstTarget, row, targetPitch);
    for (int i = 0; i < r.width; ++i)
      if (from[i] != 0) to[i] = colours[from[i]];
  }
}

void Bitmap8::BlitTo(int sourceX, int sourceY, int w, int h, Bitmap16& target, int targetX, int targetY,
                     bool transparent) const {
  Blit(sourceX, sourceY, w, h, target.pixels, targetX, targetY, target.width, target.height, target.pitch,
       transparent);
}

// Draws the picture's silhouette in one colour: the indices only decide which pixels are written,
// and the palette is not used.
void Bitmap8::FillMask(int sourceX, int sourceY, int w, int h, uint16_t* target, int targetX, int targetY,
                       int targetWidth, int targetHeight, int targetPitch, uint16_t colour) const {
  BlitRect r{sourceX, sourceY, w, h, targetX, targetY};
  if (!target || !ClipBlit(r, width, height, targetWidth, targetHeight)) return;
  for (int row = 0; row < r.height; ++row) {
    const uint8_t* from = pixels.data() + static_cast<size_t>(r.sourceY + row) * pitch + r.sourceX;
    uint16_t* to = TargetRow(target, r.targetY + row, targetPitch) + r.targetX;
    for (int i = 0; i < r.width; ++i)
      if (from[i] != 0) to[i] = colour;
  }
}

void Bitmap8::DrawMaskToScreen(int sourceX, int sourceY, int w, int h, uint16_t* screen, int targetX, int targetY,
                               uint16_t colour) const {
  // The screen size is fixed here: 800 pixels of two bytes make the 1600-byte pitch, so the buffer
  // must have exactly that layout.
  FillMask(sourceX, sourceY, w, h, screen, targetX, targetY, 800, 600, 1600, colour);
}

// Replaces the lookup colours and leaves the indices alone, so the new colours show from the next
// draw on.
void Bitmap8::SetPaletteColours(std::span<const uint16_t, 256> colours) { palette = Palette(colours); }

// Clears the flag of each cell whose centre falls on a non-zero index when the picture is placed
// at (x, y). Flags are never set here, so the caller fills them beforehand and can pass the same
// array for several pictures, adding up their cover. The array needs COVER_ROWS * COVER_COLUMNS
// bytes.
void Bitmap8::MarkCoveredCells(uint8_t* flags, int x, int y) const {
  constexpr int CELL = 32, AREA_WIDTH = 608, AREA_HEIGHT = 544;
  for (int row = 0; row < COVER_ROWS; ++row) {
    // One pixel stands for the whole cell. Row 16 has its centre at 528, inside the area; row 17
    // would be at 560 and ends the loop.
    const int cy = CELL * row + CELL / 2;
    if (cy >= AREA_HEIGHT) break;
    const int py = cy - y;
    if (py < 0 || py >= height) continue;
    for (int column = 0; column < COVER_COLUMNS; ++column) {
      const int cx = CELL * column + CELL / 2;
      // Turns the centre into a picture column: with x = 100, column 3 has its centre at 112 and
      // samples pixel 12, while column 2 at 80 gives -20 and is skipped.
      const int px = cx - x;
      if (cx >= AREA_WIDTH || px < 0 || px >= width) continue;
      const size_t at = static_cast<size_t>(py) * static_cast<size_t>(pitch > 0 ? pitch : width) + static_cast<size_t>(px);
      if (at < pixels.size() && pixels[at] != 0) flags[row * COVER_COLUMNS + column] = 0;
    }
  }
}

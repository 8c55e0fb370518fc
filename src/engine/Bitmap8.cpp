/*
 * Holds pictures of one palette index per pixel and draws them onto 16-bit surfaces by looking
 * each index up in the palette. Decode reads the header, the indices and the palette from an entry
 * and builds the bitmap only if all the reads succeeded. Blit and FillMask do the drawing: both
 * clip the rectangle first and then work row by row, while BlitTo and DrawMaskToScreen only supply
 * the target's measures. Colours are looked up at drawing time, so a replaced palette shows from
 * the next Blit on.
 */
#include "engine/Bitmap8.h"

#include <algorithm>

#include "engine/BinaryReader.h"
#include "engine/Bitmap16.h"
#include "engine/Bitmap24.h"
#include "engine/BlitClip.h"

namespace {

// The pitch counts bytes, not pixels, hence the step through a byte pointer.
uint16_t* TargetRow(uint16_t* target, int y, int pitch) {
  return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(target) + static_cast<ptrdiff_t>(y) * pitch);
}

}  // namespace

// A size of 0 means width times height, and indices must hold as many bytes as are copied. Shorter
// data is padded with index 0: a 10 by 10 picture with 90 bytes gets 10 zeros.
Bitmap8::Bitmap8(int w, int h, const uint8_t* indices, const Palette& colours, size_t size)
    : dataSize(static_cast<int>(size ? size : static_cast<size_t>(w) * h)),
      pixelSize(w * h),
      width(w),
      height(h),
      pitch(w),
      pixels(indices, indices + (size ? size : static_cast<size_t>(w) * h)),
      palette(colours) {
  pixels.resize(std::max(pixels.size(), static_cast<size_t>(pixelSize)), 0);  // draws read width x height
}

std::unique_ptr<Bitmap8> Bitmap8::Decode(std::span<const uint8_t> entry, std::string* error) {
  BinaryReader reader(entry);
  reader.SetRecord("8-bit picture");
  PictureHeader h = ReadPictureHeader(reader, 1);
  std::span<const uint8_t> indices = reader.View(h.dataSize);
  reader.SetRecord("8-bit picture palette");
  std::span<const uint8_t> triples = reader.View(768);
  // One check covers the header and both views, so nothing read is used before it.
  if (!reader.Ok()) {
    if (error) *error = reader.Error();
    return nullptr;
  }
  Palette24 source = Palette24::FromTriples(triples.first<768>());
  auto bitmap = std::make_unique<Bitmap8>(h.width, h.height, indices.data(), Palette::PaletteFromRgb(source),
                                          indices.size());
  bitmap->SetSourcePalette(source);
  return bitmap;
}

void Bitmap8::Blit(int sourceX, int sourceY, int w, int h, uint16_t* target, int targetX, int targetY,
                   int targetWidth, int targetHeight, int targetPitch, bool transparent) const {
  // ClipBlit trims this rectangle, so the loops below must use its fields and not the parameters.
  BlitRect r{sourceX, sourceY, w, h, targetX, targetY};
  if (!target || !ClipBlit(r, width, height, targetWidth, targetHeight)) return;
  const uint16_t* colours = palette.colours.data();
  for (int row = 0; row < r.height; ++row) {
    const uint8_t* from = pixels.data() + static_cast<size_t>(r.sourceY + row) * pitch + r.sourceX;
    uint16_t* to = TargetRow(target, r.targetY + row, targetPitch) + r.targetX;
    if (transparent) {
      for (int i = 0; i < r.width; ++i)
        if (from[i] != 0) to[i] = colours[from[i]];
    } else {
      for (int i = 0; i < r.width; ++i) to[i] = colours[from[i]];
    }
  }
}

void Bitmap8::BlitTo(int sourceX, int sourceY, int w, int h, Bitmap16& target, int targetX, int targetY,
                     bool transparent) const {
  Blit(sourceX, sourceY, w, h, target.pixels, targetX, targetY, target.width, target.height, target.pitch,
       transparent);
}

// Paints the picture's shape in a single colour: index 0 leaves the target as it is, and the
// palette plays no part.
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
  // The screen is 800 by 600 pixels of two bytes each, which makes 1600 bytes a row.
  FillMask(sourceX, sourceY, w, h, screen, targetX, targetY, 800, 600, 1600, colour);
}

void Bitmap8::SetPaletteColours(std::span<const uint16_t, 256> colours) { palette = Palette(colours); }

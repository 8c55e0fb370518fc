/*
 * Decodes 24-bit picture entries and converts rectangles of them to 16-bit pixels. FromEntry reads
 * the header, takes a view of the pixels and checks for leftover bytes, then tests the reader once
 * for a failure in any of these steps. ReadPictureHeader also serves the 8-bit loader, which
 * passes one byte per pixel.
 */
#include "engine/gfx/Bitmap24.h"

#include <algorithm>
#include <cstring>

#include "engine/core/BinaryReader.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/BlitClip.h"
#include "engine/gfx/PixelFormat.h"

PictureHeader ReadPictureHeader(BinaryReader& reader, int bytesPerPixel) {
  // Starts zeroed and is returned even on failure, perhaps partly filled, so callers must test the
  // reader before they use it.
  PictureHeader h{};
  h.dataSize = reader.U32();
  uint32_t w = reader.U32();
  uint32_t ht = reader.U32();
  if (!reader.Ok()) return h;
  if (w < 1 || w > MAX_PICTURE_SIDE || ht < 1 || ht > MAX_PICTURE_SIDE) {
    reader.Fail("picture size " + std::to_string(w) + "x" + std::to_string(ht) + " is out of range");
    return h;
  }
  h.width = static_cast<int>(w);
  h.height = static_cast<int>(ht);
  // The side limit caps this at 8192 x 8192 x 3 = 201326592, which also fits the int sizes the
  // bitmaps store.
  uint64_t needed = static_cast<uint64_t>(w) * ht * bytesPerPixel;
  // The pixels are exactly width x height: a header that states more or less is damaged.
  if (h.dataSize != needed) {
    reader.Fail("data size " + std::to_string(h.dataSize) + " is not the " + std::to_string(needed) + " bytes of a " +
                std::to_string(w) + "x" + std::to_string(ht) + " picture");
  }
  return h;
}

Bitmap24::Bitmap24(const char* name, int w, int h, const uint8_t* data, size_t size)
    : Resource(name, RESOURCE_BITMAP24),
      dataSize(static_cast<int>(size ? size : static_cast<size_t>(w) * h * 3)),
      pixelSize(w * h * 3),
      width(w),
      height(h),
      pixels(data, data + (size ? size : static_cast<size_t>(w) * h * 3)) {
  // Data shorter than the picture is padded with black, and longer data is kept whole. A 2x2
  // picture given 9 bytes grows to 12.
  pixels.resize(std::max(pixels.size(), static_cast<size_t>(pixelSize)), 0);  // draws read every pixel
}

std::unique_ptr<Bitmap24> Bitmap24::FromEntry(const char* name, std::span<const uint8_t> entry, std::string& error) {
  BinaryReader reader(entry);
  reader.SetRecord("24-bit picture");
  PictureHeader h = ReadPictureHeader(reader, 3);
  std::span<const uint8_t> data = reader.View(h.dataSize);
  // Tested only while the reader is still good, so an earlier failure keeps its own message.
  if (reader.Ok() && reader.Remaining() != 0)
    reader.Fail(std::to_string(reader.Remaining()) + " bytes after the pixels");
  if (!reader.Ok()) {
    error = reader.Error();
    return nullptr;
  }
  return std::make_unique<Bitmap24>(name, h.width, h.height, data.data(), data.size());
}

void Bitmap24::BlitTo(int sourceX, int sourceY, int w, int h, uint16_t* target, int targetX, int targetY,
                      int targetWidth, int targetHeight, int targetPitch) const {
  BlitRect r{sourceX, sourceY, w, h, targetX, targetY};
  if (!target || !ClipBlit(r, width, height, targetWidth, targetHeight)) return;
  const PixelFormat& f = DisplayPixelFormat();
  for (int row = 0; row < r.height; ++row) {
    // Rows are packed without padding, so width takes the place of a pitch: in a picture 10 wide,
    // pixel (3, 2) starts at byte (2 * 10 + 3) * 3 = 69.
    const uint8_t* from = pixels.data() + (static_cast<size_t>(r.sourceY + row) * width + r.sourceX) * 3;
    uint16_t* to = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(target) +
                                               static_cast<ptrdiff_t>(r.targetY + row) * targetPitch) +
                   r.targetX;
    // The triples are stored blue first, so the indices run backwards to pass red, green, blue.
    for (int i = 0; i < r.width; ++i, from += 3) to[i] = f.FromRgb(from[2], from[1], from[0]);
  }
}

void Bitmap24::BlitTo(int sourceX, int sourceY, int w, int h, Bitmap16& target, int targetX, int targetY) const {
  BlitTo(sourceX, sourceY, w, h, target.pixels, targetX, targetY, target.width, target.height, target.pitch);
}

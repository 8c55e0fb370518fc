// PixelTarget: a 16-bit pixel buffer that sprites and fonts draw into (the screen bitmap or a
// picture), given as its first pixel, its size and its pitch in bytes. It borrows the pixels;
// the caller keeps them alive for the draw. Every blitter clips against width and height.
#pragma once

#include <cstdint>

#include "engine/gfx/Bitmap16.h"

struct PixelTarget {
  uint16_t* pixels = nullptr;  // top-left pixel, rows from the top
  int width = 0;               // pixels per row that may be written
  int height = 0;              // rows that may be written
  int pitch = 0;               // bytes from one row to the next

  uint16_t* Row(int y) const {
    return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) + static_cast<intptr_t>(y) * pitch);
  }
  // The whole of a bitmap (an empty bitmap gives a target nothing is drawn into).
  static PixelTarget Of(Bitmap16& bitmap) { return {bitmap.pixels, bitmap.width, bitmap.height, bitmap.pitch}; }
};

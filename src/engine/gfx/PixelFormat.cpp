/*
 * Derives each channel's width and position from its mask and holds the program's current format,
 * which the setter replaces as a whole.
 */
#include "engine/gfx/PixelFormat.h"

#include <bit>

namespace {

PixelFormat current = PixelFormat::FromMasks(0xF800, 0x07E0, 0x001F);

}  // namespace

PixelFormat PixelFormat::FromMasks(uint32_t red, uint32_t green, uint32_t blue) {
  PixelFormat f;
  f.redMask = red;
  f.greenMask = green;
  f.blueMask = blue;
  f.redBits = std::popcount(red);
  f.greenBits = std::popcount(green);
  f.blueBits = std::popcount(blue);
  // countr_zero(0) is 32, unusable as a shift, so an empty mask gets 0; 0x07E0 gives 5.
  f.redShift = red ? std::countr_zero(red) : 0;
  f.greenShift = green ? std::countr_zero(green) : 0;
  f.blueShift = blue ? std::countr_zero(blue) : 0;
  return f;
}

const PixelFormat& DisplayPixelFormat() { return current; }

void SetDisplayPixelFormat(uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
  current = PixelFormat::FromMasks(redMask, greenMask, blueMask);
}

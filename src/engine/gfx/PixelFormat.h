// PixelFormat: the display's 16-bit pixel layout (5-6-5 or 5-5-5), described by its red, green
// and blue channel masks, with each channel's bit count and shift derived from them. There is
// one current format for the whole program: every colour conversion and shading operation reads
// it at the time of the call. The resource manager sets it when the graphics layer reports the
// display format; until then it is 5-6-5.
#pragma once

#include <cstdint>

struct PixelFormat {
  uint32_t redMask = 0xF800;    // bits of red in a pixel
  uint32_t greenMask = 0x07E0;  // bits of green; 0x7E0 means 5-6-5, anything else 5-5-5
  uint32_t blueMask = 0x001F;   // bits of blue
  int redBits = 5;              // derived: number of set bits in redMask
  int greenBits = 6;            // derived
  int blueBits = 5;             // derived
  int redShift = 11;            // derived: position of the lowest set bit of redMask
  int greenShift = 5;           // derived
  int blueShift = 0;            // derived

  static PixelFormat FromMasks(uint32_t red, uint32_t green, uint32_t blue);
  static PixelFormat Rgb565() { return FromMasks(0xF800, 0x07E0, 0x001F); }
  static PixelFormat Rgb555() { return FromMasks(0x7C00, 0x03E0, 0x001F); }

  bool Is565() const { return greenMask == 0x7E0; }

  // RGB bytes to a pixel: each byte times the bit just above its channel's mask, shifted right
  // by 8 and masked, so the top bits of the byte land in the channel and nothing is rounded.
  uint16_t FromRgb(uint8_t red, uint8_t green, uint8_t blue) const {
    return static_cast<uint16_t>(ScaleByte(red, redMask) | ScaleByte(green, greenMask) | ScaleByte(blue, blueMask));
  }
  // Each channel halved with no bit crossing into its neighbour: (pixel >> 1) & HalfMask().
  uint16_t HalfMask() const {
    return static_cast<uint16_t>(((redMask >> 1) & redMask) | ((greenMask >> 1) & greenMask) |
                                 ((blueMask >> 1) & blueMask));
  }

  static uint32_t ScaleByte(uint8_t value, uint32_t mask) {
    uint32_t above = (mask * 2) & ~mask;
    return ((value * above) >> 8) & mask;
  }
};

// A pixel's channels scaled to 31 bits: channel bits x (0x7FFFFFFF / channel mask), integer
// division, so a full channel of any width maps to about 2^31; the way back divides by the same
// factor and masks, giving the channel's own bits again. The hue, saturation and value
// operations on palettes and bitmaps work in this scale.
struct ScaledColour {
  uint32_t red;
  uint32_t green;
  uint32_t blue;
};

struct ChannelScaling {
  uint32_t redMask, greenMask, blueMask;
  uint32_t redFactor, greenFactor, blueFactor;

  explicit ChannelScaling(const PixelFormat& f)
      : redMask(f.redMask), greenMask(f.greenMask), blueMask(f.blueMask),
        redFactor(Factor(f.redMask)), greenFactor(Factor(f.greenMask)), blueFactor(Factor(f.blueMask)) {}

  ScaledColour Scale(uint16_t colour) const {
    return {(colour & redMask) * redFactor, (colour & greenMask) * greenFactor, (colour & blueMask) * blueFactor};
  }
  uint16_t Unscale(const ScaledColour& c) const {
    return static_cast<uint16_t>(Back(c.red, redFactor, redMask) | Back(c.green, greenFactor, greenMask) |
                                 Back(c.blue, blueFactor, blueMask));
  }

 private:
  static uint32_t Factor(uint32_t mask) { return mask ? 0x7FFFFFFFu / mask : 0u; }
  static uint32_t Back(uint32_t v, uint32_t factor, uint32_t mask) { return factor ? (v / factor) & mask : 0u; }
};

const PixelFormat& DisplayPixelFormat();
void SetDisplayPixelFormat(uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

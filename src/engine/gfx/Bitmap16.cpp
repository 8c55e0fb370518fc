/*
 * Stores 16-bit pixels and draws on them, mostly by clipping a rectangle and then walking its rows
 * through PixelAddress. That steps by pitch in bytes, so owned and borrowed memory are handled
 * alike. Archive pictures pass through a temporary Bitmap24, whose BlitTo packs them into the
 * display format. Darkening and colouring ask DisplayPixelFormat for the channel layout on each
 * call, so the pixels must already be in that format; ConvertPixelFormat re-packs them in place.
 */
#include "engine/gfx/Bitmap16.h"

#include <algorithm>
#include <cstring>

#include "engine/gfx/Bitmap24.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/gfx/BlitClip.h"
#include "engine/gfx/Palette.h"
#include "engine/gfx/PixelFormat.h"

Bitmap16::Bitmap16(int w, int h) : Bitmap16(nullptr, w, h) {}

Bitmap16::Bitmap16(const char* name, int w, int h) : Resource(name, RESOURCE_BITMAP16) {
  // With a side of 0 or less the fields keep their defaults: pixels stays null, which the drawing
  // methods test before they touch memory.
  if (w > 0 && h > 0) {
    owned_.assign(static_cast<size_t>(w) * h, 0);
    // Points into owned_, so resizing that vector would leave pixels dangling.
    pixels = owned_.data();
    width = w;
    height = h;
    pitch = 2 * w;
    dataSize = pixelSize = w * h * 2;
  }
}

Bitmap16::~Bitmap16() = default;

std::unique_ptr<Bitmap16> Bitmap16::Bitmap16Named(const char* name, int w, int h) {
  return std::unique_ptr<Bitmap16>(new Bitmap16(name, w, h));
}

std::unique_ptr<Bitmap16> Bitmap16::FromEntry(const char* name, std::span<const uint8_t> entry, std::string& error) {
  std::unique_ptr<Bitmap24> source = Bitmap24::FromEntry(nullptr, entry, error);
  if (!source) return nullptr;
  std::unique_ptr<Bitmap16> bitmap(new Bitmap16(name, source->width, source->height));
  source->BlitTo(0, 0, source->width, source->height, *bitmap, 0, 0);
  return bitmap;
}

void Bitmap16::AttachPixels(int w, int h, int p, uint16_t* memory) {
  owned_.clear();
  owned_.shrink_to_fit();
  width = w;
  height = h;
  pitch = p;
  pixels = memory;
  // Counts the visible pixels only; when p is more than 2 * w, the padding at the row ends is not
  // included.
  dataSize = pixelSize = w * h * 2;
  borrowed = true;
}

void Bitmap16::BlitTo(int sourceX, int sourceY, int w, int h, uint16_t* target, int targetX, int targetY,
                      int targetWidth, int targetHeight, int targetPitch, int key) const {
  BlitRect r{sourceX, sourceY, w, h, targetX, targetY};
  if (!pixels || !target || !ClipBlit(r, width, height, targetWidth, targetHeight)) return;
  // Only the low byte of key counts: 0x105 compares against 5, and 0x100 becomes 0, which means a
  // plain copy.
  uint16_t keyValue = static_cast<uint8_t>(key);
  for (int row = 0; row < r.height; ++row) {
    const uint16_t* from = PixelAddress(r.sourceX, r.sourceY + row);
    uint16_t* to = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(target) +
                                               static_cast<ptrdiff_t>(r.targetY + row) * targetPitch) +
                   r.targetX;
    if (keyValue == 0) {
      // Unlike memcpy, memmove allows the two ranges of a row to overlap, as they can when a
      // bitmap is blitted onto itself.
      std::memmove(to, from, static_cast<size_t>(r.width) * 2);
    } else {
      for (int i = 0; i < r.width; ++i)
        if (from[i] != keyValue) to[i] = from[i];
    }
  }
}

void Bitmap16::BlitToBitmap(int sourceX, int sourceY, int w, int h, Bitmap16& target, int targetX, int targetY,
                            int key) const {
  BlitTo(sourceX, sourceY, w, h, target.pixels, targetX, targetY, target.width, target.height, target.pitch, key);
}

void Bitmap16::CopyFromBuffer(const uint16_t* source, int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                              int sourcePitch) {
  // The region of the source with this bitmap's size, read into this bitmap at (0, 0).
  BlitRect r{sourceX, sourceY, width, height, 0, 0};
  if (!pixels || !source || !ClipBlit(r, sourceWidth, sourceHeight, width, height)) return;
  for (int row = 0; row < r.height; ++row) {
    const uint16_t* from = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(source) +
                                                             static_cast<ptrdiff_t>(r.sourceY + row) * sourcePitch) +
                           r.sourceX;
    std::memmove(PixelAddress(r.targetX, r.targetY + row), from, static_cast<size_t>(r.width) * 2);
  }
}

void Bitmap16::FillRect(int x, int y, int w, int h, uint16_t colour) {
  if (!pixels || !ClipRect(x, y, w, h, width, height)) return;
  for (int row = 0; row < h; ++row) std::fill_n(PixelAddress(x, y + row), w, colour);
}

void Bitmap16::FrameRect(int x, int y, int w, int h, uint16_t colour) {
  if (!pixels || !ClipRect(x, y, w, h, width, height)) return;
  // The outline follows the clipped rectangle, not the requested one. A frame asked for at x = -5
  // with width 20 gets its left side in column 0.
  for (int row = 0; row < h; ++row) {
    uint16_t* line = PixelAddress(x, y + row);
    if (row == 0 || row == h - 1) {
      std::fill_n(line, w, colour);
    } else {
      line[0] = colour;
      line[w - 1] = colour;
    }
  }
}

void Bitmap16::Darken(int x, int y, int w, int h) {
  if (!pixels || !ClipRect(x, y, w, h, width, height)) return;
  uint16_t half = DisplayPixelFormat().HalfMask();
  for (int row = 0; row < h; ++row) {
    uint16_t* line = PixelAddress(x, y + row);
    // The shift pushes each channel's lowest bit into the top of the channel below, and the mask
    // clears those strays. In 5-6-5, white 0xFFFF shifts to 0x7FFF, and masking with 0x7BEF leaves
    // each channel at half.
    for (int i = 0; i < w; ++i) line[i] = static_cast<uint16_t>((line[i] >> 1) & half);
  }
}

void Bitmap16::DarkenUnderMask(int x, int y, int w, int h, const Bitmap8& mask, int maskX, int maskY) {
  BlitRect r{maskX, maskY, w, h, x, y};
  if (!pixels || !ClipBlit(r, mask.width, mask.height, width, height)) return;
  uint16_t half = DisplayPixelFormat().HalfMask();
  for (int row = 0; row < r.height; ++row) {
    const uint8_t* indices = mask.pixels.data() + static_cast<size_t>(r.sourceY + row) * mask.pitch + r.sourceX;
    uint16_t* line = PixelAddress(r.targetX, r.targetY + row);
    for (int i = 0; i < r.width; ++i)
      if (indices[i] != 0) line[i] = static_cast<uint16_t>((line[i] >> 1) & half);
  }
}

void Bitmap16::SetHueSaturation(int x, int y, int w, int h, float hue, float saturation) {
  if (!pixels || !ClipRect(x, y, w, h, width, height)) return;
  ChannelScaling scaling(DisplayPixelFormat());
  for (int row = 0; row < h; ++row) {
    uint16_t* line = PixelAddress(x, y + row);
    for (int i = 0; i < w; ++i) {
      ScaledColour c = scaling.Scale(line[i]);
      // The brightest channel must be read before the next call, which writes the new colour over
      // c.
      uint32_t v = std::max({c.red, c.green, c.blue});
      HsvToRgb(c.red, c.green, hue, saturation, static_cast<float>(v) / 2147483648.0f, c.blue);
      line[i] = scaling.Unscale(c);
    }
  }
}

void Bitmap16::Colourise(int x, int y, int w, int h, uint16_t colour) {
  const PixelFormat& f = DisplayPixelFormat();
  auto fraction = [](uint32_t bits, uint32_t mask) {
    // Dividing by the mask itself cancels the channel's position: green bits 0x0400 under mask
    // 0x07E0 give 1024 / 2016, the same as 32 / 63. A zero mask yields 0 instead of a division by
    // zero.
    return mask ? static_cast<float>(bits & mask) / static_cast<float>(mask) : 0.0f;
  };
  float red = fraction(colour, f.redMask), green = fraction(colour, f.greenMask), blue = fraction(colour, f.blueMask);
  float max = std::max({red, green, blue});
  float min = std::min({red, green, blue});
  float saturation = max == 0.0f ? 0.0f : (max - min) / max;
  float hue = 0.0f;
  // A grey or black colour has saturation 0 and skips this block, where max - min would be a zero
  // divisor; its hue stays 0.
  if (saturation != 0.0f) {
    if (red == max) {
      hue = 60.0f * (green - blue) / (max - min);
    } else if (green == max) {
      hue = 60.0f * (blue - red) / (max - min) + 120.0f;
    } else {
      hue = 60.0f * (red - green) / (max - min) + 240.0f;
    }
    // Magenta has red = blue = 1 and green = 0, so the red branch gives 60 * (0 - 1) / 1 = -60,
    // which wraps to 300 degrees.
    if (hue < 0.0f) hue += 360.0f;
  }
  SetHueSaturation(x, y, w, h, hue / 360.0f, saturation);
}

// The pixels carry no record of their format, so this must run once per change: a second call with
// the same argument would shift the channels again.
void Bitmap16::ConvertPixelFormat(int sourceGreenBits) {
  if (!pixels) return;
  for (int row = 0; row < height; ++row) {
    uint16_t* line = PixelAddress(0, row);
    for (int i = 0; i < width; ++i) {
      uint16_t p = line[i];
      // Red and green move together as one 10-bit group while blue stays put. Going to 5-5-5 drops
      // green's lowest bit, so 0xFFFF becomes 0x7FFF. Going to 5-6-5 ignores bit 15 and leaves the
      // new green bit 0, so 0x7FFF becomes 0xFFDF, not full white.
      line[i] = sourceGreenBits == 6 ? static_cast<uint16_t>(((p >> 6) << 5) | (p & 0x1F))
                                     : static_cast<uint16_t>((((p >> 5) & 0x3FF) << 6) | (p & 0x1F));
    }
  }
}

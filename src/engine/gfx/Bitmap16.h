// Bitmap16: a picture of 16-bit pixels in the display format, and the drawing surface. The
// window manager's 800x600 screen bitmap is a Bitmap16 that borrows the graphics layer's back
// buffer (AttachPixels); 16-bit pictures loaded from the bitmap archive are Bitmap16s built
// from 24-bit entries. A bitmap owns its pixels from construction until AttachPixels, after
// which it borrows memory that its owner keeps alive.
//
// Blits clip against the target buffer and against this bitmap, so a rectangle that asks for
// more than the picture holds draws only what is there. The rectangle operations clip to the
// bitmap on every side.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Resource.h"

class Bitmap8;

class Bitmap16 : public Resource {
 public:
  // An unnamed bitmap; owns width x height pixels (cleared to black) when both are above 0.
  Bitmap16(int width, int height);
  // The resource form: named, type 18.
  static std::unique_ptr<Bitmap16> Bitmap16Named(const char* name, int width, int height);
  ~Bitmap16() override;

  // Reads a 24-bit picture entry and converts it into a new bitmap of the same size in the
  // current display format, named (type 18) when a name is given. Null on bad data, with the
  // reason in `error`.
  static std::unique_ptr<Bitmap16> FromEntry(const char* name, std::span<const uint8_t> entry, std::string& error);

  // Frees owned pixels and borrows the given ones (pitch in bytes).
  void AttachPixels(int width, int height, int pitch, uint16_t* pixels);

  uint16_t* PixelAddress(int x, int y) {
    return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitch) + x;
  }
  const uint16_t* PixelAddress(int x, int y) const { return const_cast<Bitmap16*>(this)->PixelAddress(x, y); }
  uint16_t Pixel(int x, int y) const { return *PixelAddress(x, y); }

  // Copies a rectangle of this bitmap into a 16-bit buffer (pitch in bytes). A non-zero key
  // (one byte, widened) leaves the target pixel where the source pixel equals it.
  void BlitTo(int sourceX, int sourceY, int width, int height, uint16_t* target, int targetX, int targetY,
              int targetWidth, int targetHeight, int targetPitch, int key) const;
  void BlitToBitmap(int sourceX, int sourceY, int width, int height, Bitmap16& target, int targetX, int targetY,
                    int key) const;
  // Fills this bitmap from the region of another buffer that starts at (sourceX, sourceY).
  void CopyFromBuffer(const uint16_t* source, int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                      int sourcePitch);

  void FillRect(int x, int y, int width, int height, uint16_t colour);
  // A one-pixel outline: first and last rows full, the others their first and last pixel.
  void FrameRect(int x, int y, int width, int height, uint16_t colour);
  // Every channel halved.
  void Darken(int x, int y, int width, int height);
  // Darken where the mask's index at (maskX + column, maskY + row) is not 0.
  void DarkenUnderMask(int x, int y, int width, int height, const Bitmap8& mask, int maskX, int maskY);
  // Gives every pixel the hue and saturation of the colour, keeping its value.
  void Colourise(int x, int y, int width, int height, uint16_t colour);
  // Gives every pixel the hue and saturation (0..1), keeping its value (brightest channel).
  void SetHueSaturation(int x, int y, int width, int height, float hue, float saturation);
  // 6: every 5-6-5 pixel becomes 5-5-5; any other value: 5-5-5 becomes 5-6-5.
  void ConvertPixelFormat(int sourceGreenBits);

  int dataSize = 0;    // width x height x 2
  int pixelSize = 0;   // the same
  int width = 0;       // pixels
  int height = 0;      // pixels
  int pitch = 0;       // bytes from one row to the next
  uint16_t* pixels = nullptr;  // rows top to bottom; null when the bitmap is empty
  bool borrowed = false;       // the pixels belong to someone else

 private:
  Bitmap16(const char* name, int width, int height);
  std::vector<uint16_t> owned_;
};

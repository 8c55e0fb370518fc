// SpriteFrame: one frame of a sprite, a rectangle of palette indices stored trimmed inside a
// larger full-size frame and encoded in one of four formats (0 raw, 1 byte-coded runs, 2 packed
// runs, 3 packed runs in 32-pixel segments). Run codes 0-7 are special: transparency, shadows
// and the selection outline. Frames are immutable once made, and Create refuses data whose row
// tables or runs would lead a blitter outside the frame, so the blitters never check bounds.
//
// The blitters draw into a 16-bit PixelTarget through a 256-entry palette of display colours.
// Each takes a source rectangle in full-frame coordinates (of the mirrored or flipped frame when
// asked) and the target position of its top-left corner, and clips against the target and the
// stored rectangle. A blitter given a format it does not decode hands the frame on to the one
// that does, as the table in SpriteFrame_Blit.cpp says.
//
// Frames are cached resources of their own (type 64, "sprite"), shared by name between sprites.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Resource.h"
#include "engine/gfx/PixelTarget.h"

// Special run codes.
enum SpriteCode : uint8_t {
  SPRITE_TRANSPARENT = 0,
  SPRITE_LIGHT_SHADOW = 1,  // target to three quarters
  SPRITE_SHADOW = 4,        // target halved
  SPRITE_OUTLINE = 5,       // outline colour when given, else transparent
  SPRITE_OUTLINE_SHADOW = 6,       // outline colour when given, else shadow
  SPRITE_OUTLINE_LIGHT_SHADOW = 7  // format 1 only: outline colour when given, else light shadow
};

// Sets the masks the shadows and blends work with, from the display's channel masks.
void SetShadowMasks(uint32_t redMask, uint32_t greenMask, uint32_t blueMask);
uint16_t ShadowHalfMask();
uint16_t ShadowQuarterMask();

// Pixel operations on packed 16-bit pixels.
inline uint16_t ShadeHalf(uint16_t t) { return static_cast<uint16_t>((t >> 1) & ShadowHalfMask()); }
inline uint16_t ShadeThreeQuarters(uint16_t t) {
  return static_cast<uint16_t>(((t >> 2) & ShadowQuarterMask()) + ((t >> 1) & ShadowHalfMask()));
}
inline uint16_t Blend(uint16_t s, uint16_t t) {
  return static_cast<uint16_t>(((s >> 1) & ShadowHalfMask()) + ((t >> 1) & ShadowHalfMask()));
}

class SpriteFrame : public Resource {
 public:
  static constexpr int kResourceType = 64;
  static constexpr int kHeaderSize = 32;   // eight 32-bit values before the encoded data
  static constexpr int kMaxSide = 0x7FFF;  // largest width or height a frame may state
  static constexpr int kSegment = 32;      // pixels per segment of format 3

  // The 32-byte header that stands before a frame's data in a sprite entry.
  struct Header {
    uint32_t dataSize;      // bytes of encoded data after the header (0: stored width x height)
    uint32_t format;        // 0, 1, 2 or 3
    uint32_t fullWidth;     // size of the whole frame
    uint32_t fullHeight;
    uint32_t storedWidth;   // size of the stored rectangle
    uint32_t storedHeight;
    uint32_t left;          // position of the stored rectangle inside the full frame
    uint32_t top;
  };

  // Checks the header and the encoded data and makes the frame; null with *error set when the
  // data is not a well-formed frame. The data is copied.
  static std::unique_ptr<SpriteFrame> Create(const std::string& name, const Header& header,
                                             std::span<const uint8_t> data, std::string* error);
  // A frame whose full and stored sizes are equal (left and top 0).
  static std::unique_ptr<SpriteFrame> CreateUntrimmed(const std::string& name, int width, int height,
                                                      int format, std::span<const uint8_t> data,
                                                      std::string* error);

  int Format() const { return format_; }
  int FullWidth() const { return fullWidth_; }
  int FullHeight() const { return fullHeight_; }
  int StoredWidth() const { return storedWidth_; }
  int StoredHeight() const { return storedHeight_; }
  int Left() const { return left_; }
  int Top() const { return top_; }
  int DataSize() const { return dataSize_; }

  // Blitters. (srcX, srcY, width, height) is in full-frame coordinates; (x, y) is where its
  // corner goes in the target. An outline colour of 0 means none.
  void Draw(int srcX, int srcY, int width, int height, const PixelTarget& target, int x, int y,
            const uint16_t* palette, bool mirror, bool transparent) const;
  void DrawWithShadow(int srcX, int srcY, int width, int height, const PixelTarget& target, int x, int y,
                      const uint16_t* palette, bool mirror, uint16_t outline) const;
  void DrawObject(int srcX, int srcY, int width, int height, const PixelTarget& target, int x, int y,
                  const uint16_t* palette, bool mirror, uint16_t outline) const;
  void DrawObjectTranslucent(int srcX, int srcY, int width, int height, const PixelTarget& target, int x,
                             int y, const uint16_t* palette, bool mirror, uint16_t outline) const;
  void DrawObjectShadow(int srcX, int srcY, int width, int height, const PixelTarget& target, int x, int y,
                        bool mirror) const;
  void DrawTile(int srcX, int srcY, int width, int height, const PixelTarget& target, int x, int y,
                const uint16_t* palette, bool mirror, bool flip) const;
  void DrawTileShadow(int srcX, int srcY, int width, int height, const PixelTarget& target, int x, int y,
                      bool mirror, bool flip) const;
  void DrawTranslucent(int srcX, int srcY, int width, int height, const PixelTarget& target, int x, int y,
                       const uint16_t* palette, bool mirror, bool translucent) const;

 private:
  // What is left to draw after clipping: stored columns [col0, col1) of `rows` rows starting at
  // stored row `row` (moving by rowStep), written from `dst` moving by dstStep per column.
  struct Span {
    int rows;
    int row;
    int rowStep;
    int col0;
    int col1;
    uint16_t* dst;
    int dstStep;
    int pitch;
  };

  explicit SpriteFrame(const std::string& name) : Resource(name.c_str(), kResourceType) {}
  bool Clip(int srcX, int srcY, int width, int height, const PixelTarget& target, int x, int y, bool mirror,
            bool flip, Span& span) const;
  template <class Op>
  void Blit(int srcX, int srcY, int width, int height, const PixelTarget& target, int x, int y, bool mirror,
            bool flip, Op& op) const;
  template <class Op>
  void BlitRow(int row, int col0, int col1, uint16_t* dst, int step, Op& op) const;
  template <class Op>
  void BlitRuns(const uint8_t* p, int pos, int col0, int col1, uint16_t* dst, int step, Op& op) const;

  int dataSize_ = 0;      // the header's data size, or stored width x height when it was 0
  int pixelCount_ = 0;    // stored width x stored height
  int format_ = 0;
  int fullWidth_ = 0;
  int fullHeight_ = 0;
  int storedWidth_ = 0;
  int storedHeight_ = 0;
  int left_ = 0;
  int top_ = 0;
  int rowStride_ = 0;     // bytes per row of format 0 (the stored width)
  std::vector<uint8_t> data_;  // encoded data, owned copy
};

// SpriteWriter: writes ".def" sprite entries. Frames are drawn as FramePictures (full-size
// pictures of palette indices and special run codes) and encoded in any of the four frame
// formats: 0 raw, 1 byte-coded runs, 2 packed runs, 3 packed runs in 32-pixel segments. The
// encoders trim run-coded frames to the box of everything not transparent. Frames with the
// same name inside one sprite are written once and listed twice.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

// A full-size frame: each pixel is a palette index (0-255) or Code(c), a special run code.
struct FramePicture {
  static constexpr uint16_t kCodeBit = 0x100;
  static constexpr uint16_t Code(int c) { return static_cast<uint16_t>(kCodeBit | c); }
  static constexpr uint16_t kTransparent = kCodeBit;  // Code(0)

  FramePicture() = default;
  FramePicture(int w, int h, uint16_t fill = kTransparent)
      : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

  uint16_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  uint16_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  void Set(int x, int y, uint16_t v) {
    if (x >= 0 && y >= 0 && x < width && y < height) At(x, y) = v;
  }
  void FillRect(int x, int y, int w, int h, uint16_t v);
  void FrameRect(int x, int y, int w, int h, uint16_t v);

  int width = 0;
  int height = 0;
  std::vector<uint16_t> pixels;  // rows from the top
};

// Encodes a frame: the 32-byte header followed by its data. Format 0 keeps the whole picture
// (codes become their index); format 3 needs a full width that is a multiple of 32 or wide
// enough for the trimmed box rounded up to 32; formats 2 and 3 cannot carry code 7.
std::vector<uint8_t> EncodeFrame(const FramePicture& picture, int format);

struct SpriteFrameDef {
  std::string name;  // at most 12 characters, unique across the whole data set
  FramePicture picture;
  int format = 1;
};

struct SpriteGroupDef {
  int index = 0;
  std::vector<SpriteFrameDef> frames;
};

struct SpriteDef {
  int type = 71;
  int width = 0;
  int height = 0;
  std::array<uint8_t, 768> palette{};  // red, green, blue
  std::vector<SpriteGroupDef> groups;
};

// The whole ".def" entry.
std::vector<uint8_t> WriteSprite(const SpriteDef& sprite);

}  // namespace datagen

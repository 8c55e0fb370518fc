// Bitmap24: a picture of blue, green, red byte triples, held only while a 16-bit picture is
// built from a 24-bit archive entry. Picture entries (named ".pcx" but not PCX files) are a
// 12-byte header (data size, width, height, little-endian 32-bit) followed by the pixels, rows
// from the top, no padding; the entry does not say whether it is 8-bit or 24-bit, the loader
// that reads it decides.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Resource.h"

class Bitmap16;

// Largest width or height a picture entry may state; larger values are taken as damage.
constexpr int MAX_PICTURE_SIDE = 8192;
constexpr size_t PICTURE_HEADER_SIZE = 12;

struct PictureHeader {
  uint32_t dataSize;  // pixel bytes that follow the header
  int width;          // pixels, 1..MAX_PICTURE_SIDE
  int height;         // pixels, 1..MAX_PICTURE_SIDE
};

class BinaryReader;
// Reads and checks the 12-byte header: the sides must be 1..MAX_PICTURE_SIDE and the data size
// must cover width x height x bytesPerPixel. Sets the reader's error otherwise.
PictureHeader ReadPictureHeader(BinaryReader& reader, int bytesPerPixel);

class Bitmap24 : public Resource {
 public:
  // Type 17 (unnamed when name is null); copies dataSize bytes of triples (width x height x 3
  // when dataSize is 0).
  Bitmap24(const char* name, int width, int height, const uint8_t* data, size_t dataSize);

  // Reads a 24-bit picture entry. Null on bad data, with the reason in `error`.
  static std::unique_ptr<Bitmap24> FromEntry(const char* name, std::span<const uint8_t> entry, std::string& error);

  // Converts a rectangle into a 16-bit buffer in the current display format (pitch in bytes).
  void BlitTo(int sourceX, int sourceY, int width, int height, uint16_t* target, int targetX, int targetY,
              int targetWidth, int targetHeight, int targetPitch) const;
  void BlitTo(int sourceX, int sourceY, int width, int height, Bitmap16& target, int targetX, int targetY) const;

  int dataSize = 0;   // stated size of the pixel data
  int pixelSize = 0;  // width x height x 3
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // blue, green, red per pixel, rows top to bottom
};

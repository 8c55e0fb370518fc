// Writers for the picture and palette entries of the bitmap archive, and the two canvases the
// generator draws them on. Picture entries (named ".pcx") are a 12-byte header (data size,
// width, height) and the pixels, rows from the top; 8-bit ones add 768 bytes of palette
// triples, 24-bit ones store blue, green, red. Palette entries (".pal") are 24 bytes of header
// and 256 entries of red, green, blue and a zero byte.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct Rgb {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};

using PaletteColours = std::array<Rgb, 256>;

// A true-colour picture to be written as a 24-bit entry.
struct RgbCanvas {
  RgbCanvas(int width, int height, Rgb fill);
  void Put(int x, int y, Rgb colour);
  void FillRect(int x, int y, int w, int h, Rgb colour);
  void FrameRect(int x, int y, int w, int h, Rgb colour, int thickness = 1);
  // Vertical blend from top to bottom colour.
  void Gradient(int x, int y, int w, int h, Rgb top, Rgb bottom);
  // Draws text in DejaVu Sans at the pixel size, blending over what is there.
  void Text(int x, int y, int size, const std::string& text, Rgb colour, bool bold = false);
  Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

  int width;
  int height;
  std::vector<Rgb> pixels;  // rows top to bottom
};

// A palettised picture to be written as an 8-bit entry.
struct IndexedCanvas {
  IndexedCanvas(int width, int height, uint8_t fill);
  void Put(int x, int y, uint8_t index);
  void FillRect(int x, int y, int w, int h, uint8_t index);
  void FrameRect(int x, int y, int w, int h, uint8_t index, int thickness = 1);
  // Draws text in DejaVu Sans; pixels more than half covered take the index.
  void Text(int x, int y, int size, const std::string& text, uint8_t index, bool bold = false);

  int width;
  int height;
  std::vector<uint8_t> indices;  // rows top to bottom
  PaletteColours palette{};
};

std::vector<uint8_t> WritePicture8(const IndexedCanvas& canvas);
std::vector<uint8_t> WritePicture24(const RgbCanvas& canvas);
std::vector<uint8_t> WritePalette(const PaletteColours& colours);

// Measures text drawn by Text at the pixel size: the advance width in pixels.
int TextWidth(int size, const std::string& text, bool bold = false);

// Bitmap8: a palettised picture: one palette index per pixel, its own display-format Palette
// and the Palette24 it was built from (kept to rebuild the colours when the display format
// changes). Drawn by looking every index up in its palette; index 0 is transparent in
// transparent draws and in masks. Each picture owns its palettes, so player colours and colour
// adjustments change this picture only.
//
// 8-bit picture entries: the 12-byte header, width x height indices, then 768 bytes of red,
// green, blue triples at 12 + data size.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Resource.h"
#include "engine/gfx/Palette.h"
#include "engine/gfx/Palette24.h"

class Bitmap16;

class Bitmap8 : public Resource {
 public:
  // Type 16 (unnamed when name is null); copies dataSize indices (width x height when 0) and
  // the palette. The source palette stays unset until SetSourcePalette.
  Bitmap8(const char* name, int width, int height, const uint8_t* indices, const Palette& palette,
          size_t dataSize = 0);
  ~Bitmap8() override = default;

  // Reads an 8-bit picture entry; the palette is converted for the current display format.
  // Null on bad data, with the reason in `error`.
  static std::unique_ptr<Bitmap8> FromEntry(const char* name, std::span<const uint8_t> entry, std::string& error);

  // Draws a rectangle through the palette into a 16-bit buffer (pitch in bytes); when
  // transparent, index 0 leaves the target pixel as it was.
  void Blit(int sourceX, int sourceY, int width, int height, uint16_t* target, int targetX, int targetY,
            int targetWidth, int targetHeight, int targetPitch, bool transparent) const;
  void BlitTo(int sourceX, int sourceY, int width, int height, Bitmap16& target, int targetX, int targetY,
              bool transparent) const;
  // Writes one colour wherever the index is not 0.
  void FillMask(int sourceX, int sourceY, int width, int height, uint16_t* target, int targetX, int targetY,
                int targetWidth, int targetHeight, int targetPitch, uint16_t colour) const;
  // FillMask into an 800x600 screen buffer of pitch 1600 bytes.
  virtual void DrawMaskToScreen(int sourceX, int sourceY, int width, int height, uint16_t* screen, int targetX,
                                int targetY, uint16_t colour) const;

  // The puzzle's covered cells: `flags` holds 19 x 17 bytes (19 per row), one per 32-pixel
  // cell of a 608 x 544 area; the picture lies at (x, y) in that area. Each cell whose centre
  // pixel (32 c + 16) falls on a non-transparent pixel of the picture gets flag 0.
  static constexpr int COVER_COLUMNS = 19;
  static constexpr int COVER_ROWS = 17;
  void MarkCoveredCells(uint8_t* flags, int x, int y) const;

  void SetPaletteColours(std::span<const uint16_t, 256> colours);
  void SetSourcePalette(const Palette24& source) { sourcePalette = source; }
  // Rebuilds the display colours from the source palette for the current display format.
  void RebuildPalette() { palette = Palette::PaletteForDisplay(sourcePalette); }

  int dataSize = 0;   // stated size of the index data
  int pixelSize = 0;  // width x height
  int width = 0;
  int height = 0;
  int pitch = 0;      // equal to the width
  std::vector<uint8_t> pixels;  // palette indices, rows top to bottom
  Palette palette;              // display-format colours
  Palette24 sourcePalette;      // RGB colours the display colours come from
};

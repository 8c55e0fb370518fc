// Font: a bitmap font from a ".fnt" entry: per-character A (space before), B (glyph width) and
// C (space after) widths, one line height, glyphs as bytes (0 transparent, 255 text colour, any
// other value palette entry 32) and a palette of its own, which the resource cache fills with
// the game palette. It draws single glyphs, one line clipped to a box, or a whole text in a box
// with word wrap, alignment, a caret and "{" "}" highlight markers; it also measures texts for
// layouts. Every drawing call also clips to the target, whatever box the caller gives.
//
// Colour arguments: a value with 0x100 set names a palette entry (its low byte); otherwise
// colour n is entry n + 9. The highlight colour is the entry after the text colour.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Resource.h"
#include "engine/gfx/Palette.h"
#include "engine/gfx/PixelTarget.h"

// Alignment values of Font::DrawText.
enum TextAlign : int {
  TEXT_ALIGN_LEFT = 0,
  TEXT_ALIGN_CENTRE = 1,
  TEXT_ALIGN_RIGHT = 2,
  TEXT_ALIGN_VCENTRE = 4,  // added: centred vertically in the box
  TEXT_ALIGN_BOTTOM = 8    // added: at the bottom of the box
};

class Font : public Resource {
 public:
  static constexpr int kResourceType = 80;
  static constexpr size_t kHeaderSize = 4128;  // 32 header bytes, 256 A/B/C records, 256 offsets
  static constexpr int kShadeEntry = 32;       // palette entry of glyph bytes 1..254
  static constexpr int kMaxWidth = 0x7FFF;     // largest A, B or C a font may state (absolute)

  // Per-character widths.
  struct Widths {
    int32_t a;  // space before the glyph (may be negative)
    int32_t b;  // glyph width in pixels
    int32_t c;  // space after the glyph (may be negative)
  };

  // Builds a font from a ".fnt" entry; null with *error set when the entry is damaged (cut
  // short, a negative or oversized width, a glyph outside the glyph data).
  static std::unique_ptr<Font> Decode(const std::string& name, std::span<const uint8_t> entry, std::string* error);
  // The same for the resource cache (ResourceManager::GetFont).
  static std::unique_ptr<Font> FromEntry(const char* name, std::span<const uint8_t> entry, std::string& error) {
    return Decode(name, entry, &error);
  }

  int LineHeight() const { return lineHeight_; }
  int VerticalOffset() const { return verticalOffset_; }
  const Widths& CharWidths(int ch) const { return widths_[ch & 0xFF]; }

  // Copies the 256 colours into the font's palette (the game palette, given by the cache).
  void SetPalette(const Palette& palette) {
    palette_ = palette;
    hasPalette_ = true;
  }
  bool HasPalette() const { return hasPalette_; }
  const Palette& GetPalette() const { return palette_; }

  // Palette entry of a colour argument, and of its highlight.
  static int ColourEntry(int colour);

  // Draws glyph ch at column x + A, rows y .. y + line height - 1, in a palette entry.
  void DrawGlyph(int ch, const PixelTarget& target, int x, int y, int entry) const;
  // One line, clipped to the box; caret is an index into the line or -1.
  void DrawLine(std::string_view line, const PixelTarget& target, int x, int y, int colour, int boxX, int boxY,
                int boxWidth, int boxHeight, int caret) const;
  // A whole text in the box, wrapped and aligned; answers how much of the text was laid out
  // (all of it, or less when the box is full).
  int DrawText(std::string_view text, const PixelTarget& target, int x, int y, int width, int height, int colour,
               int alignment, int caret) const;
  // The same into a bitmap.
  void DrawGlyph(int ch, Bitmap16& target, int x, int y, int entry) const {
    DrawGlyph(ch, PixelTarget::Of(target), x, y, entry);
  }
  void DrawLine(std::string_view line, Bitmap16& target, int x, int y, int colour, int boxX, int boxY, int boxWidth,
                int boxHeight, int caret) const {
    DrawLine(line, PixelTarget::Of(target), x, y, colour, boxX, boxY, boxWidth, boxHeight, caret);
  }
  int DrawText(std::string_view text, Bitmap16& target, int x, int y, int width, int height, int colour,
               int alignment, int caret) const {
    return DrawText(text, PixelTarget::Of(target), x, y, width, height, colour, alignment, caret);
  }

  // Measuring.
  int GetCharWidth(int ch) const;                      // the advance A + B + C
  int GetStringWidth(std::string_view text) const;     // every byte, braces and newlines too
  int GetTextWidth(std::string_view text) const;       // braces and newlines count nothing
  int GetLongestLineWidth(std::string_view text) const;
  int GetLongestWordWidth(std::string_view text) const;
  int CountLines(std::string_view text, int width) const;
  int GetWrappedWidth(std::string_view text, int width) const;

 private:
  // One line found by the wrap: text [start, end) is drawn, the next line starts at next.
  struct Line {
    size_t end;
    size_t next;
    int width;
  };
  // Wraps the line that starts at p. drawing adds the |A| and |C| overhangs and the rule that
  // fills the box's last line (lastLine) even inside a word.
  Line WrapLine(std::string_view text, size_t p, int width, bool drawing, bool lastLine) const;
  // Glyph drawn with its columns and rows cut to the clip rectangle.
  void DrawGlyphClipped(int ch, const PixelTarget& target, int x, int y, int entry, int clipX0, int clipY0,
                        int clipX1, int clipY1) const;

  explicit Font(const std::string& name) : Resource(name.c_str(), kResourceType) {}

  int lineHeight_ = 0;
  int verticalOffset_ = 0;
  std::array<uint8_t, 32> header_{};
  std::array<Widths, 256> widths_{};
  std::array<uint32_t, 256> offsets_{};
  std::vector<uint8_t> glyphs_;
  Palette palette_;
  bool hasPalette_ = false;
};

// The shared fonts, held from the main control routine's start to the exit path.
extern Font* tinyFont;    // "tiny.fnt"
extern Font* smallFont;   // "smalfont.fnt"
extern Font* mediumFont;  // "medfont.fnt"
extern Font* bigFont;     // "bigfont.fnt"
extern Font* scriptFont;  // "Calli10R.fnt"

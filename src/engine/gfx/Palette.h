// Palette: 256 colours in the display's 16-bit format, ready to draw 8-bit pictures, sprites and
// fonts. Every picture, sprite and font owns its own copy, so adjusting colours or setting a
// player colour changes one picture only. The hue, saturation and value adjustments leave
// entries 0 to 9 alone (the fixed interface colours); entries 224 to 255 are the
// player-coloured part of a picture.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Resource.h"
#include "engine/gfx/Palette24.h"

// Named (type 96) when loaded by name, unnamed otherwise; copies are always unnamed.
class Palette : public Resource {
 public:
  static constexpr int COLOURS = 256;
  static constexpr int FIRST_ADJUSTED = 10;      // entries below stay as they are in adjustments
  static constexpr int FIRST_PLAYER_COLOUR = 224;  // entries 224..255 carry the player colour
  static constexpr int PLAYER_COLOURS = 32;        // colours per player colour

  Palette() = default;
  explicit Palette(std::span<const uint16_t, 256> colours);  // PaletteFromColours
  Palette(const Palette& other) : Resource(), colours(other.colours) {}
  Palette& operator=(const Palette& other) {
    colours = other.colours;
    return *this;
  }

  // Each colour = (byte >> (8 - bits)) << shift per channel.
  static Palette PaletteFromRgb(const Palette24& source, int redBits, int redShift, int greenBits, int greenShift,
                                int blueBits, int blueShift);
  // The same with the bit counts and shifts of the current display format.
  static Palette PaletteFromRgb(const Palette24& source);
  // Each channel converted with the current masks as 24-bit picture pixels are.
  static Palette PaletteForDisplay(const Palette24& source);
  // Named, type 96: the conversion of PaletteFromRgb.
  static std::unique_ptr<Palette> PaletteNamed(const char* name, const Palette24& source, int redBits, int redShift,
                                               int greenBits, int greenShift, int blueBits, int blueShift);
  // Reads a ".pal" entry and converts it for the current display format, named (type 96) when
  // a name is given. Null on bad data, with the reason in `error`.
  static std::unique_ptr<Palette> FromEntry(const char* name, std::span<const uint8_t> entry, std::string& error);

  // Colour cycling: steps > 0 moves entries first+1..last down one place per step (the old
  // first goes to last); steps < 0 moves first..last-1 up one place per step.
  void Rotate(int first, int last, int steps);
  // Entries 10..255: saturation times factor (factor > 1 moves toward 1 instead).
  void AdjustSaturation(float factor);
  // Entries 10..255: hue moved toward targetHue by weight (none when weight < 0) the short way
  // round; saturation and value by their factors (unchanged when a factor is negative).
  void AdjustHsv(float targetHue, float weight, float saturationFactor, float valueFactor);
  // Entries 10..255 become greys at the brightness of their brightest channel.
  void MakeGrey();

  std::array<uint16_t, 256> colours{};  // display-format colours

 private:
  explicit Palette(const char* name) : Resource(name, RESOURCE_PALETTE) {}
};

// Channels scaled to 31 bits (see Palette.cpp), converted to and from hue, saturation and
// value in 0..1. HsvToRgb leaves its outputs as they were for a hue of 1 or more.
void RgbToHsv(uint32_t red, uint32_t green, uint32_t blue, float& hue, float& saturation, float& value);
void HsvToRgb(uint32_t& red, uint32_t& green, float hue, float saturation, float value, uint32_t& blue);

// The players' colours: entries 32p..32p+31 are player colour p (0..7). Loaded once at start
// ("Players.pal"); null until then.
extern Palette* playersPalette;
extern Palette24* playersPalette24;
// The game's palette ("game.pal"), held from the main control routine's start to the exit path.
extern Palette* gamePalette;

// Copies player colour p's 32 colours into entries 224..255. Nothing when p is out of range
// or the players' palette is not loaded.
void ApplyPlayerColours(std::span<uint16_t, 256> colours, int playerColour);
void ApplyPlayerColours24(Palette24& palette, int playerColour);

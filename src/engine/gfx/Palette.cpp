// Colour adjustments work on channels scaled to 31 bits (ChannelScaling); the hue, saturation
// and value arithmetic is single precision.
#include "engine/gfx/Palette.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/PixelFormat.h"

// Turns 24-bit RGB tables into 256-entry tables of 16-bit display colours and recolours those
// tables in place. The adjustments share one path: a colour is scaled up by ChannelScaling,
// usually taken through hue, saturation and value, changed, and packed back into the same entry.
// Packing and unpacking both follow DisplayPixelFormat, so a table must already be in the current
// format when it is adjusted. No RGB copy is kept here, so successive adjustments compound. Player
// colours are copied in from shared tables that must be loaded first.
Palette* playersPalette = nullptr;
Palette24* playersPalette24 = nullptr;
Palette* gamePalette = nullptr;

namespace {

constexpr float TWO_POW_31 = 2147483648.0f;

// Zero and below answer 0, since converting a negative value would wrap to a huge channel.
uint32_t RoundToUnsigned(float v) {
  if (v <= 0.0f) return 0;
  return static_cast<uint32_t>(std::lround(static_cast<double>(v)));
}

// A factor k <= 1 scales a component; k > 1 moves it toward 1 without passing it.
float ApplyFactor(float component, float k) { return k <= 1.0f ? component * k : 1.0f - (1.0f - component) / k; }

}  // namespace

// Value is the largest channel over 2^31 and saturation the spread over the largest channel. Hue
// starts from the dominant channel's third of the circle (red 0, green 1/3, blue 2/3) and shifts
// by up to 1/6 either way. Full red with half green and no blue gives (1 - 0.5) / 6, about 0.083.
void RgbToHsv(uint32_t red, uint32_t green, uint32_t blue, float& hue, float& saturation, float& value) {
  uint32_t max = std::max({red, green, blue});
  uint32_t min = std::min({red, green, blue});
  float fmax = static_cast<float>(max);
  value = fmax / TWO_POW_31;
  saturation = max == 0 ? 0.0f : (fmax - static_cast<float>(min)) / fmax;
  // Greys have no hue, and the range divided by below would be zero.
  if (max == min) {
    hue = 0.0f;
    return;
  }
  float range = fmax - static_cast<float>(min);
  float rc = (fmax - static_cast<float>(red)) / range;
  float gc = (fmax - static_cast<float>(green)) / range;
  float bc = (fmax - static_cast<float>(blue)) / range;
  if (red == max) {
    hue = (bc - gc) / 6.0f;
  } else if (green == max) {
    hue = (rc - bc) / 6.0f + 1.0f / 3.0f;
  } else {
    hue = (gc - rc) / 6.0f + 2.0f / 3.0f;
  }
  // Red with more blue than green comes out negative: half blue and no green gives -0.083, stored
  // as about 0.917.
  if (hue < 0.0f) hue += 1.0f;
}

// Hue times 6 picks one of six sectors, and the fraction f places the middle channel between p
// (lowest) and V (highest). Hue 0.083 gives sector 0 with f 0.5, so at full saturation green is
// half of red and blue is 0, undoing the RgbToHsv example.
void HsvToRgb(uint32_t& red, uint32_t& green, float hue, float saturation, float value, uint32_t& blue) {
  float v = value * TWO_POW_31;
  if (saturation == 0.0f) {
    red = green = blue = RoundToUnsigned(v);
    return;
  }
  float h6 = hue * 6.0f;
  int sector = static_cast<int>(h6);
  float f = h6 - static_cast<float>(sector);
  uint32_t V = RoundToUnsigned(v);
  uint32_t p = RoundToUnsigned((1.0f - saturation) * v);
  uint32_t q = RoundToUnsigned((1.0f - saturation * f) * v);
  uint32_t t = RoundToUnsigned((1.0f - saturation * (1.0f - f)) * v);
  switch (sector) {
    case 0: red = V, green = t, blue = p; break;
    case 1: red = q, green = V, blue = p; break;
    case 2: red = p, green = V, blue = t; break;
    case 3: red = p, green = q, blue = V; break;
    case 4: red = t, green = p, blue = V; break;
    case 5: red = V, green = p, blue = q; break;
    default: break;
  }
}

Palette::Palette(std::span<const uint16_t, 256> source) { std::copy(source.begin(), source.end(), colours.begin()); }

// Keeps the top bits of each byte: red 200 with 5 bits and shift 11 becomes 25 << 11. Bit counts
// above 8 would make the right shift negative.
Palette Palette::PaletteFromRgb(const Palette24& source, int redBits, int redShift, int greenBits, int greenShift,
                                int blueBits, int blueShift) {
  Palette p;
  for (int i = 0; i < COLOURS; ++i) {
    uint32_t r = source.rgb[i * 3], g = source.rgb[i * 3 + 1], b = source.rgb[i * 3 + 2];
    p.colours[i] = static_cast<uint16_t>(((r >> (8 - redBits)) << redShift) | ((g >> (8 - greenBits)) << greenShift) |
                                         ((b >> (8 - blueBits)) << blueShift));
  }
  return p;
}

Palette Palette::PaletteFromRgb(const Palette24& source) {
  const PixelFormat& f = DisplayPixelFormat();
  return PaletteFromRgb(source, f.redBits, f.redShift, f.greenBits, f.greenShift, f.blueBits, f.blueShift);
}

Palette Palette::PaletteForDisplay(const Palette24& source) {
  const PixelFormat& f = DisplayPixelFormat();
  Palette p;
  for (int i = 0; i < COLOURS; ++i) p.colours[i] = f.FromRgb(source.rgb[i * 3], source.rgb[i * 3 + 1], source.rgb[i * 3 + 2]);
  return p;
}

std::unique_ptr<Palette> Palette::PaletteNamed(const char* name, const Palette24& source, int redBits, int redShift,
                                               int greenBits, int greenShift, int blueBits, int blueShift) {
  std::unique_ptr<Palette> p(new Palette(name));
  p->colours = PaletteFromRgb(source, redBits, redShift, greenBits, greenShift, blueBits, blueShift).colours;
  return p;
}

// The RGB table is only a temporary, so a later change of display format needs the entry read
// again.
std::unique_ptr<Palette> Palette::FromEntry(const char* name, std::span<const uint8_t> entry, std::string& error) {
  std::unique_ptr<Palette24> source = Palette24::FromEntry(nullptr, entry, error);
  if (!source) return nullptr;
  const PixelFormat& f = DisplayPixelFormat();
  return PaletteNamed(name, *source, f.redBits, f.redShift, f.greenBits, f.greenShift, f.blueBits, f.blueShift);
}

void Palette::Rotate(int first, int last, int steps) {
  if (steps == 0 || first < 0 || last >= COLOURS || first >= last) return;
  int length = last - first + 1;
  int shift = steps % length;  // a full turn of the range changes nothing
  // Brings a backward turn into 0..length-1, as std::rotate needs: over 5 entries, -1 becomes 4
  // places left, which equals one place right.
  if (shift < 0) shift += length;
  auto begin = colours.begin() + first;
  std::rotate(begin, begin + shift, begin + length);
}

void Palette::AdjustSaturation(float factor) {
  ChannelScaling scaling(DisplayPixelFormat());
  for (int i = FIRST_ADJUSTED; i < COLOURS; ++i) {
    ScaledColour c = scaling.Scale(colours[i]);
    float h, s, v;
    RgbToHsv(c.red, c.green, c.blue, h, s, v);
    s = ApplyFactor(s, factor);
    HsvToRgb(c.red, c.green, h, s, v, c.blue);
    colours[i] = scaling.Unscale(c);
  }
}

void Palette::AdjustHsv(float targetHue, float weight, float saturationFactor, float valueFactor) {
  ChannelScaling scaling(DisplayPixelFormat());
  for (int i = FIRST_ADJUSTED; i < COLOURS; ++i) {
    ScaledColour c = scaling.Scale(colours[i]);
    float h, s, v;
    RgbToHsv(c.red, c.green, c.blue, h, s, v);
    if (weight >= 0.0f) {
      float moved = h + weight * (targetHue - h);
      // The direct path crosses more than half the circle, so this sends it the other way round.
      // From 0.9 to 0.1 at weight 0.5, moved is 0.5, plus 0.5 makes 1.0, which wraps to 0.0,
      // midway on the short side.
      if (std::fabs(targetHue - h) > 0.5f) moved += targetHue > h ? 1.0f - weight : weight;
      // HsvToRgb writes nothing for a hue of 1 or more, so the entry would keep its old colour.
      if (moved >= 1.0f) moved -= 1.0f;
      h = moved;
    }
    if (saturationFactor >= 0.0f) s = ApplyFactor(s, saturationFactor);
    if (valueFactor >= 0.0f) v = ApplyFactor(v, valueFactor);
    HsvToRgb(c.red, c.green, h, s, v, c.blue);
    colours[i] = scaling.Unscale(c);
  }
}

void Palette::MakeGrey() {
  ChannelScaling scaling(DisplayPixelFormat());
  for (int i = FIRST_ADJUSTED; i < COLOURS; ++i) {
    ScaledColour c = scaling.Scale(colours[i]);
    uint32_t max = std::max({c.red, c.green, c.blue});
    colours[i] = scaling.Unscale({max, max, max});
  }
}

// Colour 2, for example, copies entries 64..95 over 224..255.
void ApplyPlayerColours(std::span<uint16_t, 256> colours, int playerColour) {
  if (!playersPalette || playerColour < 0 || playerColour >= 8) return;
  const uint16_t* from = playersPalette->colours.data() + Palette::PLAYER_COLOURS * playerColour;
  std::copy(from, from + Palette::PLAYER_COLOURS, colours.begin() + Palette::FIRST_PLAYER_COLOUR);
}

// Works on bytes, three per colour: colour 2 copies bytes 192..287 over 672..767. A picture whose
// display colours are rebuilt from its RGB palette keeps its player colour only if that palette
// was changed too.
void ApplyPlayerColours24(Palette24& palette, int playerColour) {
  if (!playersPalette24 || playerColour < 0 || playerColour >= 8) return;
  const uint8_t* from = playersPalette24->rgb.data() + 3 * Palette::PLAYER_COLOURS * playerColour;
  std::copy(from, from + 3 * Palette::PLAYER_COLOURS, palette.rgb.begin() + 3 * Palette::FIRST_PLAYER_COLOUR);
}

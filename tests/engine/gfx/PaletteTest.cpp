/*
 * Exercises palette loading, colour adjustment, range rotation and player colours against values
 * worked out by hand. Colours are stored as 5-6-5 words, so tests that think in hue and saturation
 * go through ColourOf to build an input and HueOf or SaturationOf to read the result back, with a
 * tolerance for the lost bits. The player colour test also sets two global palette pointers that
 * the code under test reads.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DisplayPictures.h"
#include "PictureWriter.h"
#include "engine/gfx/Palette.h"
#include "engine/gfx/PixelFormat.h"

namespace {

// A palette whose every entry is a distinct saturated colour.
Palette Rainbow() {
  Palette p;
  // Bits 3 to 10 hold i itself, which is what keeps the 256 values distinct; entry 10 becomes
  // 0x8052. Bit 15 keeps red at 16 throughout.
  for (int i = 0; i < 256; ++i) p.colours[i] = static_cast<uint16_t>(0x8000 | (i << 3) | (i & 7));
  return p;
}

float HueOf(uint16_t colour) {
  ChannelScaling scaling(DisplayPixelFormat());
  ScaledColour c = scaling.Scale(colour);
  float h, s, v;
  RgbToHsv(c.red, c.green, c.blue, h, s, v);
  return h;
}

float SaturationOf(uint16_t colour) {
  ChannelScaling scaling(DisplayPixelFormat());
  ScaledColour c = scaling.Scale(colour);
  float h, s, v;
  RgbToHsv(c.red, c.green, c.blue, h, s, v);
  return s;
}

// A colour of the given hue and saturation at full value.
uint16_t ColourOf(float hue, float saturation) {
  uint32_t r = 0, g = 0, b = 0;
  // Blue is the last argument here, after the hue, saturation and value, not next to red and
  // green.
  HsvToRgb(r, g, hue, saturation, 0.999f, b);
  ScaledColour c{r, g, b};
  return ChannelScaling(DisplayPixelFormat()).Unscale(c);
}

}  // namespace

TEST(Palette, ReadsPalEntriesWhateverTheHeaderHolds) {
  PaletteColours colours{};
  for (int i = 0; i < 256; ++i) colours[i] = {static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i)};
  std::vector<uint8_t> entry = WritePalette(colours);
  // 1048 is a 24-byte header plus 256 entries of 4 bytes.
  ASSERT_EQ(entry.size(), 1048u);
  std::fill(entry.begin(), entry.begin() + 24, 0xAB);
  entry[24 + 4 * 7 + 3] = 0xFF;  // the unused byte of an entry is ignored
  std::string error;
  std::unique_ptr<Palette> p = Palette::FromEntry("game.pal", entry, error);
  ASSERT_TRUE(p) << error;
  EXPECT_EQ(p->Type(), RESOURCE_PALETTE);
  EXPECT_EQ(Palette(*p).Type(), RESOURCE_NULL);  // copies are unnamed
  EXPECT_EQ(p->colours[0], 0x001F);
  EXPECT_EQ(p->colours[255], 0xF800);
  // Entry 128 was written as (128, 0, 127), which gives red 16 and blue 15 in five bits.
  EXPECT_EQ(p->colours[128], (128 >> 3) << 11 | (127 >> 3));
  std::unique_ptr<Palette24> p24 = Palette24::FromEntry("game.pal", entry, error);
  ASSERT_TRUE(p24);
  EXPECT_EQ(p24->rgb[7 * 3], 7);
  EXPECT_EQ(p24->rgb[7 * 3 + 2], 248);

  // One byte short of the full size is enough for a refusal, and the reason must be given.
  entry.pop_back();
  EXPECT_EQ(Palette::FromEntry("game.pal", entry, error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(Palette, AdjustmentsLeaveTheFirstTenEntries) {
  Palette original = Rainbow();
  // The unary plus turns each lambda into a plain function pointer. Without it the three would
  // have different types and the braced list could not be deduced.
  auto adjustments = {+[](Palette& p) { p.AdjustSaturation(0.3f); }, +[](Palette& p) { p.AdjustHsv(0.5f, 0.5f, 2.0f, 0.5f); },
                      +[](Palette& p) { p.MakeGrey(); }};
  for (auto adjust : adjustments) {
    Palette p = original;
    adjust(p);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(p.colours[i], original.colours[i]) << i;
    // Guards against an adjustment that passes the loop above by changing nothing.
    EXPECT_NE(p.colours, original.colours);
  }
}

TEST(Palette, HueMovesTheShortWayRound) {
  struct Case {
    float hue, target, weight, expected;
  };
  // From 0.9 to 0.1 the short way is +0.2 through 1.0, so a weight of 0.25 lands on 0.95 and 0.5
  // on 1.0, which is 0.0 again. A weight of -1 leaves the hue alone.
  const Case cases[] = {
      {0.9f, 0.1f, 0.25f, 0.95f}, {0.9f, 0.1f, 0.5f, 0.0f}, {0.1f, 0.9f, 0.25f, 0.05f},
      {0.2f, 0.4f, 0.5f, 0.3f},   {0.3f, 0.1f, -1.0f, 0.3f},
  };
  for (const Case& c : cases) {
    Palette p;
    p.colours.fill(ColourOf(c.hue, 1.0f));
    p.AdjustHsv(c.target, c.weight, -1.0f, -1.0f);
    float got = HueOf(p.colours[100]);
    float distance = std::fabs(got - c.expected);
    // Hue is a circle: 0.99 against an expected 0.0 is 0.01 away, not 0.99.
    EXPECT_LT(std::min(distance, 1.0f - distance), 0.02f) << c.hue << " toward " << c.target << " by " << c.weight;
  }
}

TEST(Palette, SaturationFactors) {
  struct Case {
    float factor;
    bool viaAdjustHsv;
    float expected;
  };
  // From a saturation of 0.5, a factor of 2 gives 0.75, half the way to full, while 0.5 scales it
  // down to 0.25. Through AdjustHsv a factor of -1 means no change.
  const Case cases[] = {{2.0f, false, 0.75f}, {0.5f, false, 0.25f}, {1.0f, false, 0.5f},
                        {2.0f, true, 0.75f},  {-1.0f, true, 0.5f}};
  for (const Case& c : cases) {
    Palette p;
    p.colours.fill(ColourOf(0.0f, 0.5f));
    if (c.viaAdjustHsv)
      p.AdjustHsv(0.0f, -1.0f, c.factor, -1.0f);
    else
      p.AdjustSaturation(c.factor);
    EXPECT_NEAR(SaturationOf(p.colours[50]), c.expected, 0.04f) << c.factor;
  }
}

TEST(Palette, MakeGreyTakesTheBrightestChannel) {
  Palette p;
  // Entries 10 and 11 are used because the adjustment skips the first ten.
  p.colours[10] = 0x8000;  // half red
  p.colours[11] = 0x001F;  // full blue
  p.MakeGrey();
  EXPECT_EQ(p.colours[10], 0x840F);  // the way back from 31 bits truncates
  EXPECT_EQ(p.colours[11], 0xFFFF);
}

TEST(Palette, RotateCyclesARange) {
  Palette original = Rainbow();
  Palette p = original;
  p.Rotate(229, 240, -1);
  EXPECT_EQ(p.colours[229], original.colours[240]);
  for (int i = 230; i <= 240; ++i) EXPECT_EQ(p.colours[i], original.colours[i - 1]) << i;
  EXPECT_EQ(p.colours[228], original.colours[228]);
  EXPECT_EQ(p.colours[241], original.colours[241]);
  // The range is inclusive and holds 12 entries, so these 11 steps and the one above bring it full
  // circle.
  for (int step = 1; step < 12; ++step) p.Rotate(229, 240, -1);
  EXPECT_EQ(p.colours, original.colours);

  p.Rotate(10, 13, 1);
  EXPECT_EQ(p.colours[13], original.colours[10]);
  EXPECT_EQ(p.colours[10], original.colours[11]);
  p.Rotate(10, 13, -1);
  EXPECT_EQ(p.colours, original.colours);
  p.Rotate(200, 300, 1);  // a range past the palette changes nothing
  EXPECT_EQ(p.colours, original.colours);
}

TEST(Palette, PlayerColoursCopyTheirThirtyTwoEntries) {
  Palette players = Palette::PaletteFromRgb(Palette24::FromTriples(std::span<const uint8_t, 768>(
      reinterpret_cast<const uint8_t*>(PlayersPalette().data()), 768)));
  Palette24 players24 = Palette24::FromTriples(
      std::span<const uint8_t, 768>(reinterpret_cast<const uint8_t*>(PlayersPalette().data()), 768));
  // ApplyPlayerColours gets no source palette as an argument and finds it through these globals.
  // They point at locals of this test.
  playersPalette = &players;
  playersPalette24 = &players24;

  for (int player : {2, 7}) {
    Palette p = Rainbow();
    Palette24 p24;
    ApplyPlayerColours(p.colours, player);
    ApplyPlayerColours24(p24, player);
    for (int i = 0; i < 224; ++i) ASSERT_EQ(p.colours[i], Rainbow().colours[i]) << i;
    for (int i = 0; i < 32; ++i) {
      // Player 2 owns source entries 64 to 95 and player 7 entries 224 to 255; both land in 224 to
      // 255 of the target.
      EXPECT_EQ(p.colours[224 + i], players.colours[32 * player + i]) << player << "/" << i;
      EXPECT_EQ(p24.rgb[3 * (224 + i) + 1], players24.rgb[3 * (32 * player + i) + 1]) << player << "/" << i;
    }
  }
  playersPalette = nullptr;
  playersPalette24 = nullptr;
}

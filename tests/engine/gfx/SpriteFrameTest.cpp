// Golden pixels for the frame encodings and blitters: hand-encoded frames of each format with
// their exact output, and a sweep of every format x blitter x mirror/flip x clipped edge against
// a per-pixel model of what each blitter does with each run.
#include "engine/gfx/SpriteFrame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SpriteWriter.h"
#include "engine/core/BinaryReader.h"

namespace {

using datagen::FramePicture;

constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kOutline = 0xF800;

std::array<uint16_t, 256> TestPalette() {
  std::array<uint16_t, 256> p{};
  // Setting the low bit keeps every entry nonzero, so a drawn pixel can't be mistaken for black or
  // for a missing colour.
  for (int i = 0; i < 256; ++i) p[i] = static_cast<uint16_t>((i * 40503 + 12345) | 1);
  return p;
}
const std::array<uint16_t, 256> kPal = TestPalette();

struct Canvas {
  Canvas(int w, int h, uint16_t fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
  // The last field is the row pitch in bytes, hence two per pixel. The target points into this
  // canvas and must not outlive it.
  PixelTarget Target() { return PixelTarget{pixels.data(), width, height, width * 2}; }
  uint16_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  int width, height;
  std::vector<uint16_t> pixels;
};

std::unique_ptr<SpriteFrame> FrameFromBytes(std::vector<uint8_t> bytes) {
  BinaryReader r(bytes);
  // Braces matter here: they fix the order of the eight reads from left to right, which a
  // parenthesised call would not. The fields take 32 bytes and the frame data follows.
  SpriteFrame::Header h{r.U32(), r.U32(), r.U32(), r.U32(), r.U32(), r.U32(), r.U32(), r.U32()};
  std::string error;
  auto f = SpriteFrame::Create("test", h, std::span(bytes).subspan(32), &error);
  // A refusal records a failure and still returns null, so callers assert the pointer before using
  // it. Tests that expect a refusal call Create themselves.
  EXPECT_TRUE(f) << error;
  return f;
}

std::vector<uint8_t> Header(uint32_t size, uint32_t format, uint32_t fw, uint32_t fh, uint32_t sw, uint32_t sh,
                            uint32_t left, uint32_t top, std::vector<uint8_t> data) {
  BinaryWriter w;
  // The size is written as passed, not taken from data, so that a test can declare a size that
  // doesn't match. The order is size, format, full size, stored size, then the stored rectangle's
  // left and top.
  for (uint32_t v : {size, format, fw, fh, sw, sh, left, top}) w.U32(v);
  w.Bytes(data.data(), data.size());
  return w.Take();
}

TEST(ShadowMasks, HalveThreeQuartersAndBlendWithoutCrossingChannels) {
  SetShadowMasks(0xF800, 0x07E0, 0x001F);
  // After a shift right by one, each channel's lowest bit falls into the top bit of its neighbour;
  // 0x7BEF clears those top bits. The quarter mask clears two per channel in the same way.
  EXPECT_EQ(ShadowHalfMask(), 0x7BEF);
  EXPECT_EQ(ShadowQuarterMask(), 0x39E7);
  EXPECT_EQ(ShadeHalf(kWhite), 0x7BEF);            // 15, 31, 15
  // Three quarters is a half plus a quarter, each rounded down: 15 + 7 = 22 for red and blue, 31 +
  // 15 = 46 for green.
  EXPECT_EQ(ShadeThreeQuarters(kWhite), 0xB5D6);   // 22, 46, 22
  EXPECT_EQ(Blend(kWhite, 0), 0x7BEF);             // white with black: every channel halved
  // The 5-5-5 layout, where green has five bits as well and the masks move with it.
  SetShadowMasks(0x7C00, 0x03E0, 0x001F);
  EXPECT_EQ(ShadowHalfMask(), 0x3DEF);
  EXPECT_EQ(ShadowQuarterMask(), 0x1CE7);
  // The masks are shared state, so 5-6-5 is put back for the tests that shade pixels afterwards.
  SetShadowMasks(0xF800, 0x07E0, 0x001F);
}

// Hand-encoded frames of every format and what a blitter makes of them over white.
struct HandCase {
  const char* name;
  std::vector<uint8_t> bytes;
  std::function<void(const SpriteFrame&, const PixelTarget&)> draw;
  std::vector<uint16_t> expected;  // the first row of the target
};

TEST(SpriteFrameFormats, HandEncodedFramesDrawExactPixels) {
  const uint16_t half = ShadeHalf(kWhite), light = ShadeThreeQuarters(kWhite);
  // Returns a drawing function with the outline colour bound by value; 0 stands for no outline
  // colour.
  auto shadow = [](uint16_t outline) {
    return [outline](const SpriteFrame& f, const PixelTarget& t) {
      f.DrawWithShadow(0, 0, f.FullWidth(), f.FullHeight(), t, 0, 0, kPal.data(), false, outline);
    };
  };
  auto opaque = [](const SpriteFrame& f, const PixelTarget& t) {
    f.Draw(0, 0, f.FullWidth(), f.FullHeight(), t, 0, 0, kPal.data(), false, false);
  };
  // Format 0 is bare indices. Format 1 starts with a 4-byte offset per row, then pairs of code and
  // length minus one; code 0xFF is a literal run followed by its indices, so 0xFF, 1, 10, 11 draws
  // entries 10 and 11. Format 2 has 2-byte row offsets and packs a run into one byte, the code in
  // the top three bits and length minus one in the low five: 0xE1 is code 7 with length 2, 0x81 is
  // code 4 with length 2. Offsets count from the start of the data.
  std::vector<HandCase> cases = {
      {"raw rows, index 0 drawn", Header(6, 0, 3, 2, 3, 2, 0, 0, {0, 2, 3, 4, 5, 6}), opaque,
       {kPal[0], kPal[2], kPal[3]}},
      {"byte runs: literal, light shadow of 4, shadow of 1",
       Header(12, 1, 7, 1, 7, 1, 0, 0, {4, 0, 0, 0, 0xFF, 1, 10, 11, 1, 3, 4, 0}), shadow(0),
       {kPal[10], kPal[11], light, light, light, light, half}},
      {"byte runs: outline codes without an outline colour",
       Header(10, 1, 3, 1, 3, 1, 0, 0, {4, 0, 0, 0, 5, 0, 6, 0, 7, 0}), shadow(0), {kWhite, half, light}},
      {"byte runs: outline codes with an outline colour",
       Header(10, 1, 3, 1, 3, 1, 0, 0, {4, 0, 0, 0, 5, 0, 6, 0, 7, 0}), shadow(kOutline), {kOutline, kOutline, kOutline}},
      {"byte runs opaque: a code draws its own entry",
       Header(10, 1, 4, 1, 4, 1, 0, 0, {4, 0, 0, 0, 0, 0, 9, 2, 0, 0}), opaque, {kPal[0], kPal[9], kPal[9], kPal[9]}},
      {"packed runs: code 7 is a literal, shadows are not drawn by a tile",
       Header(6, 2, 4, 1, 4, 1, 0, 0, {2, 0, 0xE1, 10, 11, 0x81}), shadow(0), {kPal[10], kPal[11], kWhite, kWhite}},
      {"packed runs: the tile shadow draws only the shadow",
       Header(6, 2, 4, 1, 4, 1, 0, 0, {2, 0, 0xE1, 10, 11, 0x81}),
       [](const SpriteFrame& f, const PixelTarget& t) { f.DrawTileShadow(0, 0, 4, 1, t, 0, 0, false, false); },
       {kWhite, kWhite, half, half}},
      {"stored rectangle inside the full frame", Header(8, 1, 4, 1, 2, 1, 1, 0, {4, 0, 0, 0, 0xFF, 1, 10, 11}),
       opaque, {kWhite, kPal[10], kPal[11], kWhite}},
  };
  // Format 3, 64 wide: two segment offsets per row; segment 0 a shadow of 32, segment 1 one
  // literal and 31 transparent.
  std::vector<uint8_t> seg = {4, 0, 5, 0, 0x9F, 0xE0, 10, 0x1E};
  // The two expected rows complement each other: the object draw touches just column 32, the
  // shadow draw just columns 0 to 31.
  std::vector<uint16_t> objectRow(64, kWhite), shadowRow(64, kWhite);
  objectRow[32] = kPal[10];
  for (int i = 0; i < 32; ++i) shadowRow[i] = half;
  cases.push_back({"segments: object", Header(8, 3, 64, 1, 64, 1, 0, 0, seg),
                   [](const SpriteFrame& f, const PixelTarget& t) {
                     f.DrawObject(0, 0, 64, 1, t, 0, 0, kPal.data(), false, 0);
                   },
                   objectRow});
  cases.push_back({"segments: shadow only", Header(8, 3, 64, 1, 64, 1, 0, 0, seg),
                   [](const SpriteFrame& f, const PixelTarget& t) { f.DrawObjectShadow(0, 0, 64, 1, t, 0, 0, false); },
                   shadowRow});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto frame = FrameFromBytes(c.bytes);
    ASSERT_TRUE(frame);
    // Two rows, because the raw case is two high; the comparison below reads the first.
    Canvas canvas(static_cast<int>(c.expected.size()), 2, kWhite);
    c.draw(*frame, canvas.Target());
    std::vector<uint16_t> row(canvas.pixels.begin(), canvas.pixels.begin() + canvas.width);
    EXPECT_EQ(row, c.expected);
  }
}

TEST(SpriteFrameFormats, ClipAtTheLeftStartsInsideALiteralRun) {
  // A row that begins with a literal run of 8 (indices 20..27), drawn at x -5.
  auto frame = FrameFromBytes(Header(14, 1, 8, 1, 8, 1, 0, 0, {4, 0, 0, 0, 0xFF, 7, 20, 21, 22, 23, 24, 25, 26, 27}));
  Canvas c(4, 1, kWhite);
  // Five pixels are cut, so drawing must skip into the run and begin with index 25. Three pixels
  // are left, and column 3 keeps its white.
  frame->Draw(0, 0, 8, 1, c.Target(), -5, 0, kPal.data(), false, true);
  EXPECT_EQ(c.pixels, (std::vector<uint16_t>{kPal[25], kPal[26], kPal[27], kWhite}));
}

TEST(SpriteFrameFormats, MirroredWholeFrameKeepsItsFullSizeBox) {
  FramePicture p(64, 1);
  p.FillRect(10, 0, 20, 1, 40);
  std::string error;
  // The encoder trims the picture to its filled columns 10 to 29, which the two asserts confirm.
  // The mirrored draw then has a margin to get wrong.
  auto frame = FrameFromBytes(datagen::EncodeFrame(p, 1));
  ASSERT_EQ(frame->Left(), 10);
  ASSERT_EQ(frame->StoredWidth(), 20);
  for (bool mirror : {false, true}) {
    Canvas c(64, 1, kWhite);
    frame->Draw(0, 0, 64, 1, c.Target(), 0, 0, kPal.data(), mirror, true);
    // Mirroring turns about the full width of 64, not the stored 20: column 29 goes to 63 - 29 =
    // 34, and column 10 to 53.
    int first = mirror ? 34 : 10;
    for (int x = 0; x < 64; ++x) {
      EXPECT_EQ(c.pixels[x], x >= first && x < first + 20 ? kPal[40] : kWhite) << "mirror " << mirror << " x " << x;
    }
  }
}

TEST(SpriteFrameFormats, DamagedFramesAreRefused) {
  struct Bad {
    const char* name;
    std::vector<uint8_t> bytes;
    // A fragment the error must contain, so that a frame refused for some other reason fails the
    // test.
    const char* says;
  };
  // Each frame breaks one rule. The run pair 0, 3 covers four pixels, too many for a row of one
  // and too few for a row of nine. 0xE3 announces four literal bytes where two follow. A two-row
  // table in format 2 needs four bytes and gets three. In format 3, 0x1E fills 31 of a segment's
  // 32 pixels. The huge width is 0x80000000, which doesn't fit a signed 32-bit integer.
  std::vector<Bad> bad = {
      {"raw data shorter than the rectangle", Header(5, 0, 3, 2, 3, 2, 0, 0, {1, 2, 3, 4, 5}), "shorter"},
      {"data size past the bytes given", Header(40, 1, 1, 1, 1, 1, 0, 0, {4, 0, 0, 0, 0, 0}), "data size"},
      {"row offset past the data", Header(6, 1, 1, 1, 1, 1, 0, 0, {90, 0, 0, 0, 0, 0}), "row 0"},
      {"runs longer than the row", Header(6, 1, 1, 1, 1, 1, 0, 0, {4, 0, 0, 0, 0, 3}), "row 0"},
      {"runs shorter than the row", Header(6, 1, 9, 1, 9, 1, 0, 0, {4, 0, 0, 0, 0, 3}), "row 0"},
      {"literal bytes cut off", Header(5, 2, 4, 1, 4, 1, 0, 0, {2, 0, 0xE3, 1, 2}), "row 0"},
      {"row table cut short", Header(3, 2, 1, 2, 1, 2, 0, 0, {2, 0, 0}), "row table"},
      {"segmented width not a multiple of 32", Header(3, 3, 40, 1, 40, 1, 0, 0, {2, 0, 0x1F}), "multiple of 32"},
      {"segment shorter than 32 pixels", Header(3, 3, 32, 1, 32, 1, 0, 0, {2, 0, 0x1E}), "segment 0"},
      {"unknown format", Header(1, 4, 1, 1, 1, 1, 0, 0, {0}), "format"},
      {"stored rectangle outside the frame", Header(1, 0, 1, 1, 1, 1, 1, 0, {0}), "outside"},
      {"huge size", Header(1, 0, 0x80000000u, 1, 1, 1, 0, 0, {0}), "too large"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.name);
    BinaryReader r(b.bytes);
    SpriteFrame::Header h{r.U32(), r.U32(), r.U32(), r.U32(), r.U32(), r.U32(), r.U32(), r.U32()};
    std::string error;
    EXPECT_FALSE(SpriteFrame::Create("bad", h, std::span(b.bytes).subspan(32), &error));
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
  }
}

// ---- The sweep: every format, blitter, mirror/flip and clipped edge against a model ----

enum class Op { Literal, Opaque, Shadow, Object, ObjectBlend, ObjectShadow, TileShadow, Blend, None };

struct Blitter {
  const char* name;
  bool flip;
  // Arguments after the frame: source x and y, width and height, the target, target x and y, and
  // mirror. The flip and outline settings are already bound inside.
  std::function<void(const SpriteFrame&, int, int, int, int, const PixelTarget&, int, int, bool)> draw;
  // The run op this blitter ends up with for a format (after the hand-ons), the outline colour
  // and whether the vertical flip survives.
  std::function<Op(int format, uint16_t& outline, bool& flip)> model;
};

std::vector<Blitter> Blitters() {
  // The lambdas below copy this pointer and the loop variables by value, so they stay usable after
  // the loops and this function end; kPal itself lives as long as the program.
  const uint16_t* pal = kPal.data();
  std::vector<Blitter> b;
  for (bool transparent : {true, false}) {
    b.push_back({transparent ? "Draw transparent" : "Draw opaque", false,
                 [=](const SpriteFrame& f, int sx, int sy, int w, int h, const PixelTarget& t, int x, int y, bool m) {
                   f.Draw(sx, sy, w, h, t, x, y, pal, m, transparent);
                 },
                 [=](int format, uint16_t& k, bool&) {
                   k = 0;
                   // The transparent flag changes the result for format 1 alone, where an opaque
                   // draw paints a code with the palette entry of the same number.
                   if (format == 1) return transparent ? Op::Literal : Op::Opaque;
                   return format == 3 ? Op::Object : Op::Literal;
                 }});
  }
  // Zero is cast so that both list elements have the same type.
  for (uint16_t outline : {uint16_t(0), kOutline}) {
    b.push_back({outline ? "DrawWithShadow outlined" : "DrawWithShadow", false,
                 [=](const SpriteFrame& f, int sx, int sy, int w, int h, const PixelTarget& t, int x, int y, bool m) {
                   f.DrawWithShadow(sx, sy, w, h, t, x, y, pal, m, outline);
                 },
                 [=](int format, uint16_t& k, bool&) {
                   k = outline;
                   // Format 1 is the one format in which this call draws shadows along with the
                   // picture. Format 3 draws literals and outlines, and the rest draw literals.
                   if (format == 1) return Op::Shadow;
                   return format == 3 ? Op::Object : Op::Literal;
                 }});
    b.push_back({outline ? "DrawObject outlined" : "DrawObject", false,
                 [=](const SpriteFrame& f, int sx, int sy, int w, int h, const PixelTarget& t, int x, int y, bool m) {
                   f.DrawObject(sx, sy, w, h, t, x, y, pal, m, outline);
                 },
                 [=](int format, uint16_t& k, bool&) {
                   k = outline;
                   // Same mapping as for DrawWithShadow: the two calls must give equal results in
                   // every format.
                   if (format == 1) return Op::Shadow;
                   return format == 3 ? Op::Object : Op::Literal;
                 }});
    b.push_back({outline ? "DrawObjectTranslucent outlined" : "DrawObjectTranslucent", false,
                 [=](const SpriteFrame& f, int sx, int sy, int w, int h, const PixelTarget& t, int x, int y, bool m) {
                   f.DrawObjectTranslucent(sx, sy, w, h, t, x, y, pal, m, outline);
                 },
                 [=](int, uint16_t& k, bool&) {
                   k = outline;
                   // No format check here: all four formats blend their literals, and the outline
                   // too when a colour is given.
                   return Op::ObjectBlend;
                 }});
  }
  b.push_back({"DrawObjectShadow", false,
               [=](const SpriteFrame& f, int sx, int sy, int w, int h, const PixelTarget& t, int x, int y, bool m) {
                 f.DrawObjectShadow(sx, sy, w, h, t, x, y, m);
               },
               [](int, uint16_t& k, bool&) {
                 k = 0;
                 // Also the same for every format, though format 0 has no codes and so leaves the
                 // target as it was.
                 return Op::ObjectShadow;
               }});
  for (bool flip : {false, true}) {
    b.push_back({flip ? "DrawTile flipped" : "DrawTile", flip,
                 [=](const SpriteFrame& f, int sx, int sy, int w, int h, const PixelTarget& t, int x, int y, bool m) {
                   f.DrawTile(sx, sy, w, h, t, x, y, pal, m, flip);
                 },
                 [](int format, uint16_t& k, bool& fl) {
                   k = 0;
                   // Formats 1 and 3 are drawn upright even when a flip is asked for, so the model
                   // clears the flag; formats 0 and 2 honour it.
                   if (format == 1 || format == 3) fl = false;
                   return format == 3 ? Op::Object : Op::Literal;
                 }});
    b.push_back({flip ? "DrawTileShadow flipped" : "DrawTileShadow", flip,
                 [=](const SpriteFrame& f, int sx, int sy, int w, int h, const PixelTarget& t, int x, int y, bool m) {
                   f.DrawTileShadow(sx, sy, w, h, t, x, y, m, flip);
                 },
                 [](int format, uint16_t& k, bool&) {
                   k = 0;
                   // Tile shadows exist in format 2; for the others the call must leave the target
                   // untouched.
                   return format == 2 ? Op::TileShadow : Op::None;
                 }});
  }
  for (bool translucent : {true, false}) {
    b.push_back({translucent ? "DrawTranslucent" : "DrawTranslucent off", false,
                 [=](const SpriteFrame& f, int sx, int sy, int w, int h, const PixelTarget& t, int x, int y, bool m) {
                   f.DrawTranslucent(sx, sy, w, h, t, x, y, pal, m, translucent);
                 },
                 [=](int format, uint16_t& k, bool&) {
                   k = 0;
                   // With the flag off this is an ordinary draw. With it on, formats 0 and 2 still
                   // come out solid, and just 1 and 3 blend.
                   if (!translucent) return format == 3 ? Op::Object : Op::Literal;
                   if (format == 1) return Op::Blend;
                   return format == 3 ? Op::ObjectBlend : Op::Literal;
                 }});
  }
  return b;
}

uint16_t Apply(Op op, uint16_t v, int format, uint16_t t, uint16_t k) {
  // Computes one target pixel from the picture value v, the pixel t already there and the outline
  // colour k; returning t means not drawn. Format 0 has no codes, so its values are all indices.
  bool literal = format == 0 || !(v & FramePicture::kCodeBit);
  int i = v & 0xFF;
  if (literal) {
    switch (op) {
      case Op::ObjectShadow:
      case Op::TileShadow:
      case Op::None: return t;
      case Op::ObjectBlend:
      case Op::Blend: return Blend(kPal[i], t);
      default: return kPal[i];
    }
  }
  switch (op) {
    // From here on v is a code, and i is its number.
    case Op::Opaque: return kPal[i];
    case Op::Shadow:
      if (i == 1) return ShadeThreeQuarters(t);
      if (i == 4) return ShadeHalf(t);
      // Codes 5 to 7 take the outline colour when there is one. Without it, 5 leaves the target
      // alone, 6 falls back to the half shade and 7 to the light one.
      if (i == 5) return k ? k : t;
      if (i == 6) return k ? k : ShadeHalf(t);
      if (i == 7) return k ? k : ShadeThreeQuarters(t);
      return t;
    // Shadow codes are skipped by this op; a separate shadow draw handles them.
    case Op::Object: return i == 5 && k ? k : t;
    case Op::ObjectBlend: return i == 5 && k ? Blend(k, t) : t;
    case Op::ObjectShadow: return i == 1 ? ShadeThreeQuarters(t) : i == 4 ? ShadeHalf(t) : t;
    // Tiles shade for codes 2 and 3 as well, which the object shadow above leaves alone.
    case Op::TileShadow: return i == 1 || i == 2 ? ShadeThreeQuarters(t) : i == 3 || i == 4 ? ShadeHalf(t) : t;
    // Literal, Blend and None end up here: codes are transparent to them.
    default: return t;
  }
}

// A picture with transparent margins and runs of every code its format can carry, some longer
// than a packed run.
FramePicture SweepPicture(int format) {
  FramePicture p(64, 10, format == 0 ? 0 : FramePicture::kTransparent);
  // Code 9 has no effect of its own and checks that unknown codes stay transparent. The packed
  // formats stop at 6, because their three bits use 7 for literals.
  std::vector<int> codes = format == 1 ? std::vector<int>{0, 1, 2, 4, 5, 6, 7, 9} : std::vector<int>{0, 1, 2, 3, 4, 5, 6};
  uint32_t seed = 12345u + format;
  // A small generator with a fixed seed per format, so a failure repeats exactly. The unsigned
  // arithmetic may wrap, and the result has 15 bits.
  auto next = [&] { return (seed = seed * 214013u + 2531011u) >> 16 & 0x7FFF; };
  // Coded formats are filled in columns 3 to 45 and rows 2 to 8, which leaves a margin on all four
  // sides; the raw format is filled completely.
  int x0 = format == 0 ? 0 : 3, x1 = format == 0 ? 64 : 46, y0 = format == 0 ? 0 : 2, y1 = format == 0 ? 10 : 9;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1;) {
      // Lengths run from 1 to 40, while a packed run holds at most 32, so the encoder has to split
      // some. The row end cuts the last run short.
      int n = 1 + static_cast<int>(next() % 40);
      bool code = format != 0 && next() % 2;
      uint16_t v = code ? FramePicture::Code(codes[next() % codes.size()]) : 0;
      // A code run repeats one value, whereas a literal run draws a new index for each pixel, so
      // that an offset error inside the run shows.
      for (int i = 0; i < n && x < x1; ++i, ++x) p.At(x, y) = code ? v : static_cast<uint16_t>(next() % 256);
    }
  }
  return p;
}

struct Placement {
  const char* name;
  // The source rectangle within the full frame, then the position on the target where its top left
  // corner goes.
  int srcX, srcY, width, height, x, y;
};

TEST(SpriteFrameBlitters, EveryFormatBlitterMirrorAndClippedEdgeMatchesTheRunModel) {
  // Measured against a 64 by 10 frame and an 80 by 16 target: x 40 runs 24 columns past the right
  // edge, y 11 runs 5 rows past the bottom. One source rectangle starts at negative coordinates
  // and extends beyond the frame.
  const std::vector<Placement> placements = {
      {"inside", 0, 0, 64, 10, 8, 3},       {"cut left", 0, 0, 64, 10, -13, 3},  {"cut right", 0, 0, 64, 10, 40, 3},
      {"cut top", 0, 0, 64, 10, 8, -4},     {"cut bottom", 0, 0, 64, 10, 8, 11}, {"part", 10, 3, 30, 5, 20, 4},
      {"part past the frame", -5, -2, 80, 20, 10, 2}, {"off the target", 0, 0, 64, 10, 100, 0},
  };
  for (int format = 0; format < 4; ++format) {
    FramePicture picture = SweepPicture(format);
    auto frame = FrameFromBytes(datagen::EncodeFrame(picture, format));
    ASSERT_TRUE(frame);
    // 4 formats, 15 blitters, 2 mirror states and 8 placements make 960 draws.
    for (const Blitter& b : Blitters()) {
      for (bool mirror : {false, true}) {
        for (const Placement& pl : placements) {
          SCOPED_TRACE(std::string("format ") + std::to_string(format) + ", " + b.name + (mirror ? ", mirrored, " : ", ") +
                       pl.name);
          Canvas got(80, 16, 0), want(80, 16, 0);
          // Both canvases get the same varied background, so shades and blends depend on position
          // and a stray write is likely to show. The multiplication is unsigned and wraps.
          for (int i = 0; i < 80 * 16; ++i) got.pixels[i] = want.pixels[i] = static_cast<uint16_t>(i * 2654435761u >> 7);
          b.draw(*frame, pl.srcX, pl.srcY, pl.width, pl.height, got.Target(), pl.x, pl.y, mirror);

          uint16_t k = 0;
          bool flip = b.flip;
          // Fills in k and may clear flip, so both must be set up before this call and read after
          // it.
          Op op = b.model(format, k, flip);
          for (int ty = 0; ty < 16; ++ty) {
            for (int tx = 0; tx < 80; ++tx) {
              // Walks the target and asks which frame pixel belongs there, the reverse of drawing.
              // With the frame at x -13, target column 0 shows frame column 13.
              int vx = pl.srcX + tx - pl.x, vy = pl.srcY + ty - pl.y;
              if (vx < pl.srcX || vy < pl.srcY || vx >= pl.srcX + pl.width || vy >= pl.srcY + pl.height) continue;
              if (vx < 0 || vy < 0 || vx >= 64 || vy >= 10) continue;
              // Mirror and flip turn about the full 64 by 10 box, not the stored rectangle: column
              // 13 is read from column 50.
              int fx = mirror ? 63 - vx : vx, fy = flip ? 9 - vy : vy;
              // Nothing is drawn outside the stored rectangle. The opaque draw depends on this
              // check: it paints codes within the rectangle but must leave the margin alone.
              if (fx < frame->Left() || fx >= frame->Left() + frame->StoredWidth() || fy < frame->Top() ||
                  fy >= frame->Top() + frame->StoredHeight()) {
                continue;
              }
              // The target pixel is both background and result. Each is visited once, so no shade
              // is applied twice.
              want.At(tx, ty) = Apply(op, picture.At(fx, fy), format, want.At(tx, ty), k);
            }
          }
          int bad = 0;
          for (int i = 0; i < 80 * 16 && bad < 3; ++i) {
            if (got.pixels[i] != want.pixels[i]) {
              ADD_FAILURE() << "pixel (" << i % 80 << ", " << i / 80 << "): " << got.pixels[i] << " != " << want.pixels[i];
              ++bad;
            }
          }
          // Stops the whole sweep at the first combination that differs, after at most three
          // reported pixels, so that one mistake doesn't flood the output.
          if (bad) return;
        }
      }
    }
  }
}

}  // namespace

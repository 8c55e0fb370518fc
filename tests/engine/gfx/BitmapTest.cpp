/*
 * Checks colour conversion, the decoding of picture entries and the drawing operations by
 * comparing single 16-bit pixels with values worked out in the tests. Entries are built in memory,
 * so a test can damage one field and expect a null result with an error message. The clipping
 * tests run several blitters through one table of rectangles and one reference model. The display
 * pixel format outlives a test: expected values are mostly written for 5-6-5, so a test that
 * switches the format has to put it back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PictureWriter.h"
#include "engine/core/BinaryReader.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Bitmap24.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/gfx/PixelFormat.h"

namespace {

// Restores 5-6-5 after tests that switch the display format.
struct FormatGuard {
  // A destructor also runs when a failed ASSERT returns early, so later tests still find red at
  // 0xF800.
  ~FormatGuard() { SetDisplayPixelFormat(0xF800, 0x07E0, 0x001F); }
};

// A source pixel that says where it came from: never 0, so a drawn pixel is told from an
// untouched one.
uint16_t Marker(int x, int y) { return static_cast<uint16_t>(((y + 1) << 8) | (x + 1)); }

// Layout: data size, width and height as 32-bit values, then the indices, then 256 palette
// triples. dataSize is written as given and not compared with the indices, which lets a caller
// build an entry whose fields disagree.
std::vector<uint8_t> Entry8(int w, int h, const std::vector<uint8_t>& indices, uint32_t dataSize) {
  BinaryWriter out;
  out.U32(dataSize);
  out.U32(static_cast<uint32_t>(w));
  out.U32(static_cast<uint32_t>(h));
  out.Bytes(indices.data(), indices.size());
  // Entry i is red i, green 255 - i, blue i / 2, so a test can work out a colour from its index:
  // 128 gives (128, 127, 64) and 255 gives (255, 0, 127).
  for (int i = 0; i < 256; ++i) {
    out.U8(static_cast<uint8_t>(i));
    out.U8(static_cast<uint8_t>(255 - i));
    out.U8(static_cast<uint8_t>(i / 2));
  }
  return out.Take();
}

}  // namespace

TEST(PixelFormat, ConvertsRgbBytesWithoutRounding) {
  struct Case {
    uint8_t r, g, b;
    uint16_t rgb565, rgb555;
  };
  // 8, 4, 8 are the smallest values that reach the lowest bit of each 5-6-5 channel, giving
  // 0x0821; in 5-5-5 green 4 is lost, giving 0x0401. 7, 3, 7 lie just below and must give 0, where
  // rounding to the nearest step would give 1.
  const Case cases[] = {
      {255, 255, 255, 0xFFFF, 0x7FFF}, {8, 4, 8, 0x0821, 0x0401}, {0, 0, 0, 0, 0},
      {255, 0, 0, 0xF800, 0x7C00},     {7, 3, 7, 0, 0},           {0, 255, 0, 0x07E0, 0x03E0},
  };
  for (const Case& c : cases) {
    // The casts to int make a failure print numbers; a uint8_t would be streamed as a character.
    EXPECT_EQ(PixelFormat::Rgb565().FromRgb(c.r, c.g, c.b), c.rgb565) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_EQ(PixelFormat::Rgb555().FromRgb(c.r, c.g, c.b), c.rgb555) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
}

TEST(Bitmap16, ConvertsBetween565And555) {
  Bitmap16 b(3, 1);
  b.pixels[0] = 0xFFFF;  // white
  b.pixels[1] = 0x07E0;  // full green
  b.pixels[2] = 0xF81F;  // magenta
  // Argument 6 takes the pixels from 5-6-5 to 5-5-5, and 5 takes them back. Green loses its low
  // bit on the way: 63 becomes 31, then 62. Magenta has no green, so it survives the round trip
  // unchanged.
  b.ConvertPixelFormat(6);
  EXPECT_EQ(b.pixels[0], 0x7FFF);
  EXPECT_EQ(b.pixels[1], 0x03E0);
  EXPECT_EQ(b.pixels[2], 0x7C1F);
  b.ConvertPixelFormat(5);
  EXPECT_EQ(b.pixels[0], 0xFFDF);  // the low green bit comes back clear
  EXPECT_EQ(b.pixels[1], 0x07C0);
  EXPECT_EQ(b.pixels[2], 0xF81F);
}

TEST(PictureDecoding, ReadsEachKindPixelExact) {
  // An 8-bit entry of 2x2 pixels is 12 + 4 + 768 bytes; its palette is converted for the display.
  std::vector<uint8_t> e8 = Entry8(2, 2, {0, 1, 128, 255}, 4);
  ASSERT_EQ(e8.size(), 784u);
  std::string error;
  std::unique_ptr<Bitmap8> b8 = Bitmap8::FromEntry("pic.pcx", e8, error);
  // ASSERT, not EXPECT: the pointer is dereferenced below.
  ASSERT_TRUE(b8) << error;
  EXPECT_STREQ(b8->Name(), "pic.pcx");
  EXPECT_EQ(b8->Type(), RESOURCE_BITMAP8);
  EXPECT_EQ(b8->width, 2);
  EXPECT_EQ(b8->height, 2);
  EXPECT_EQ(b8->pixels, (std::vector<uint8_t>{0, 1, 128, 255}));
  EXPECT_EQ(b8->palette.colours[255], PixelFormat::Rgb565().FromRgb(255, 0, 127));
  // The source palette keeps the bytes as read, three to an entry in red, green, blue order, so
  // this is the green of entry 128: 255 - 128.
  EXPECT_EQ(b8->sourcePalette.rgb[128 * 3 + 1], 127);
  Bitmap16 screen(2, 2);
  // With false, index 0 is drawn like the others; pixel (0, 0) below depends on that.
  b8->BlitTo(0, 0, 2, 2, screen, 0, 0, false);
  EXPECT_EQ(screen.Pixel(1, 1), PixelFormat::Rgb565().FromRgb(255, 0, 127));
  EXPECT_EQ(screen.Pixel(0, 0), PixelFormat::Rgb565().FromRgb(0, 255, 0));

  // A 24-bit entry of 2x2 pixels is 12 + 12 bytes, blue first.
  RgbCanvas canvas(2, 2, {0, 0, 0});
  canvas.Put(0, 0, {255, 255, 255});
  canvas.Put(1, 0, {8, 4, 8});
  // Pure red and pure blue show up a swapped channel order, and the differing pixels at (1, 0) and
  // (0, 1) a swap of rows and columns.
  canvas.Put(0, 1, {255, 0, 0});
  canvas.Put(1, 1, {0, 0, 255});
  std::vector<uint8_t> e24 = WritePicture24(canvas);
  ASSERT_EQ(e24.size(), 24u);
  std::unique_ptr<Bitmap16> b16 = Bitmap16::FromEntry("pic24.pcx", e24, error);
  ASSERT_TRUE(b16) << error;
  EXPECT_EQ(b16->Type(), RESOURCE_BITMAP16);
  EXPECT_EQ(b16->Pixel(0, 0), 0xFFFF);
  EXPECT_EQ(b16->Pixel(1, 0), 0x0821);
  EXPECT_EQ(b16->Pixel(0, 1), 0xF800);
  EXPECT_EQ(b16->Pixel(1, 1), 0x001F);

  // The same entry on a 5-5-5 display.
  FormatGuard guard;
  SetDisplayPixelFormat(0x7C00, 0x03E0, 0x001F);
  // Decoded again because the pixels take the display format while the entry is read; white now
  // has only 15 bits set.
  b16 = Bitmap16::FromEntry("pic24.pcx", e24, error);
  ASSERT_TRUE(b16) << error;
  EXPECT_EQ(b16->Pixel(0, 0), 0x7FFF);
  EXPECT_EQ(b16->Pixel(0, 1), 0x7C00);
}

TEST(PictureDecoding, RefusesDamagedEntries) {
  std::vector<uint8_t> good = Entry8(2, 2, {1, 2, 3, 4}, 4);
  // Overwrites the 12 header bytes of a good entry and leaves its 784-byte length alone, so only
  // the header is wrong.
  auto withHeader = [&](uint32_t size, uint32_t w, uint32_t h) {
    std::vector<uint8_t> e = good;
    BinaryWriter head;
    head.U32(size);
    head.U32(w);
    head.U32(h);
    std::copy(head.Data().begin(), head.Data().end(), e.begin());
    return e;
  };
  // Leaves the header as it was, so the entry is longer than its fields account for.
  auto inserted = [&](size_t at, size_t n) {
    std::vector<uint8_t> e = good;
    e.insert(e.begin() + static_cast<long>(at), n, 0x77);
    return e;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> entry;
  };
  // The entry with data size 5 really holds five indices, so its length is consistent and only the
  // comparison with 2 x 2 can refuse it. The huge height makes a product of 0xFFFFFFFE, which does
  // not fit a signed 32-bit integer.
  const Case cases[] = {
      {"empty", {}},
      {"bytes inserted after the header", inserted(12, 3)},
      {"bytes appended after the palette", inserted(good.size(), 1)},
      {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
      {"palette cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"data size below width x height", withHeader(3, 2, 2)},
      {"data size past the end", withHeader(5000, 2, 2)},
      {"data size above width x height", Entry8(2, 2, {1, 2, 3, 4, 5}, 5)},
      {"zero width", withHeader(4, 0, 2)},
      {"huge height", withHeader(4, 2, 0x7FFFFFFF)},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that a message from an earlier case cannot pass for this one.
    std::string error;
    EXPECT_EQ(Bitmap8::FromEntry("bad.pcx", c.entry, error), nullptr) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  // A 24-bit reading of the 2x2 8-bit entry: 4 data bytes cannot hold 12 bytes of pixels.
  std::string error;
  EXPECT_EQ(Bitmap16::FromEntry("bad.pcx", good, error), nullptr);
  EXPECT_NE(error.find("is not the 12 bytes"), std::string::npos) << error;
  // A 24-bit picture followed by bytes of something else.
  BinaryWriter wide;
  for (uint32_t v : {12u, 2u, 2u}) wide.U32(v);
  // 2 x 2 pixels take 12 bytes, as the header says; the last two of these 14 are the surplus named
  // in the message.
  for (int i = 0; i < 14; ++i) wide.U8(static_cast<uint8_t>(i));
  error.clear();
  EXPECT_EQ(Bitmap16::FromEntry("bad.pcx", wide.Data(), error), nullptr);
  EXPECT_NE(error.find("2 bytes after the pixels"), std::string::npos) << error;
}

// Every blitter clips the target and the source. Each case is checked against a per-pixel
// model: target pixel (X, Y) shows source (X - tx + sx, Y - ty + sy) exactly when both lie
// inside their buffers and inside the requested rectangle.
struct ClipCase {
  const char* what;
  // Source corner, size and target corner, in the order the blitters take them.
  int sx, sy, w, h, tx, ty;
};

const ClipCase CLIP_CASES[] = {
    {"inside", 1, 1, 3, 2, 2, 3},
    {"target left", 0, 0, 30, 5, -10, 0},
    {"target top", 0, 0, 6, 6, 0, -4},
    {"target right", 0, 0, 8, 3, 7, 0},
    {"target bottom", 0, 0, 4, 9, 0, 5},
    {"source left", -3, 0, 6, 4, 2, 2},
    {"source top", 0, -2, 4, 5, 1, 1},
    {"source right", 4, 0, 10, 3, 0, 0},
    {"source bottom", 0, 3, 3, 10, 0, 0},
    {"all edges at once", -5, -5, 40, 40, -2, -3},
    {"nothing left", 0, 0, 5, 5, 20, 0},
    {"zero size", 0, 0, 0, 4, 0, 0},
};

constexpr int SRC_W = 6, SRC_H = 5, DST_W = 10, DST_H = 8;
// Differs from every value the clipping checks expect to be drawn, so a pixel left alone cannot be
// mistaken for a drawn one.
constexpr uint16_t UNTOUCHED = 0xDEAD;

// draw makes the blit for one case into a DST_W x DST_H buffer; expected gives the colour of a
// source pixel. A failed ASSERT leaves only this helper, so the remaining cases of this blitter
// are skipped but the caller goes on to the next blitter.
template <typename Draw, typename Expected>
void CheckClipping(const char* blitter, Draw draw, Expected expected) {
  for (const ClipCase& c : CLIP_CASES) {
    std::vector<uint16_t> target(DST_W * DST_H, UNTOUCHED);
    draw(c, target.data());
    for (int y = 0; y < DST_H; ++y)
      for (int x = 0; x < DST_W; ++x) {
        // Maps back from target to source. In "source left" (sx -3, w 6, tx 2) column 4 gives -1
        // and stays untouched, columns 5 to 7 give 0 to 2, and column 8 gives 3, which is past the
        // rectangle.
        int sx = x - c.tx + c.sx, sy = y - c.ty + c.sy;
        bool inside = sx >= c.sx && sx < c.sx + c.w && sy >= c.sy && sy < c.sy + c.h && sx >= 0 && sx < SRC_W &&
                      sy >= 0 && sy < SRC_H;
        uint16_t want = inside ? expected(sx, sy) : UNTOUCHED;
        ASSERT_EQ(target[y * DST_W + x], want) << blitter << ", " << c.what << ", at " << x << "," << y;
      }
  }
}

TEST(Blits, ClipSourceAndTargetAtEveryEdge) {
  Bitmap16 b16(SRC_W, SRC_H);
  for (int y = 0; y < SRC_H; ++y)
    for (int x = 0; x < SRC_W; ++x) *b16.PixelAddress(x, y) = Marker(x, y);
  CheckClipping("Bitmap16", [&](const ClipCase& c, uint16_t* t) {
    // The pitch is in bytes, hence DST_W * 2 for 16-bit pixels.
    b16.BlitTo(c.sx, c.sy, c.w, c.h, t, c.tx, c.ty, DST_W, DST_H, DST_W * 2, 0);
  }, Marker);

  std::vector<uint8_t> indices(SRC_W * SRC_H);
  Palette palette;
  for (int i = 0; i < SRC_W * SRC_H; ++i) {
    // Indices start at 1 because index 0 is skipped in a transparent blit. Each index has its own
    // colour: pixel 8, at (2, 1), has index 9 and colour 0x0203.
    indices[i] = static_cast<uint8_t>(i + 1);
    palette.colours[i + 1] = Marker(i % SRC_W, i / SRC_W);
  }
  Bitmap8 b8(nullptr, SRC_W, SRC_H, indices.data(), palette);
  CheckClipping("Bitmap8", [&](const ClipCase& c, uint16_t* t) {
    b8.Blit(c.sx, c.sy, c.w, c.h, t, c.tx, c.ty, DST_W, DST_H, DST_W * 2, true);
  }, Marker);
  CheckClipping("FillMask", [&](const ClipCase& c, uint16_t* t) {
    // No index is 0, so the mask covers the whole source and the one fill colour is expected
    // wherever the clipping lets it through.
    b8.FillMask(c.sx, c.sy, c.w, c.h, t, c.tx, c.ty, DST_W, DST_H, DST_W * 2, 0x1234);
  }, [](int, int) { return uint16_t{0x1234}; });

  std::vector<uint8_t> bgr(SRC_W * SRC_H * 3);
  for (int i = 0; i < SRC_W * SRC_H; ++i) {
    // i reaches 29, so i * 8 is at most 232 and fits a byte. Dropping three bits returns i: pixel
    // 8 has blue 64 and becomes 0xF808.
    bgr[i * 3] = static_cast<uint8_t>(i * 8);      // blue: 5 bits, i
    bgr[i * 3 + 2] = static_cast<uint8_t>(0xF8);  // red full
  }
  Bitmap24 b24(nullptr, SRC_W, SRC_H, bgr.data(), 0);
  CheckClipping("Bitmap24", [&](const ClipCase& c, uint16_t* t) {
    b24.BlitTo(c.sx, c.sy, c.w, c.h, t, c.tx, c.ty, DST_W, DST_H, DST_W * 2);
  }, [](int x, int y) { return static_cast<uint16_t>(0xF800 | (y * SRC_W + x)); });
}

TEST(Blits, WideRowsLookUpEveryIndex) {
  // Rows wide enough for the many-pixels-at-a-time path, at an odd offset, with every index.
  const int w = 301, h = 3;
  std::vector<uint8_t> indices(w * h);
  // 37 is odd, so any 256 pixels in a run between multiples of 256 hold every index once; i / 256
  // shifts the pattern from one run to the next.
  for (int i = 0; i < w * h; ++i) indices[i] = static_cast<uint8_t>(i * 37 + i / 256);
  Palette palette;
  // The largest value is 64012, so nothing wraps: the 256 colours are distinct and none is 0, and
  // a wrong lookup cannot go unseen.
  for (int i = 0; i < 256; ++i) palette.colours[i] = static_cast<uint16_t>(i * 251 + 7);
  Bitmap8 picture(nullptr, w, h, indices.data(), palette);
  Bitmap16 target(w + 5, h);
  picture.BlitTo(0, 0, w, h, target, 3, 0, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ASSERT_EQ(target.Pixel(x + 3, y), palette.colours[indices[y * w + x]]) << x << "," << y;
  // The column just before the picture keeps the 0 of a new bitmap.
  EXPECT_EQ(target.Pixel(2, 0), 0);
}

TEST(Blits, TargetLeftEdgeTakesLaterSourceColumns) {
  Bitmap16 source(30, 1);
  for (int x = 0; x < 30; ++x) source.pixels[x] = static_cast<uint16_t>(100 + x);
  Bitmap16 target(20, 1);
  // Target column 0 takes source column 10, value 110, and column 19 takes column 29, value 129.
  source.BlitToBitmap(0, 0, 30, 1, target, -10, 0, 0);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(target.pixels[x], 110 + x);
}

TEST(Blits, ColourKeysAndTransparency) {
  Bitmap16 source(3, 1);
  source.pixels[0] = 0;
  source.pixels[1] = 1;
  source.pixels[2] = 0x0101;  // only the low byte matches key 1
  Bitmap16 target(3, 1);
  target.FillRect(0, 0, 3, 1, 0x7777);
  // Key 0 means no key: the source pixel of value 0 is drawn over the background.
  source.BlitToBitmap(0, 0, 3, 1, target, 0, 0, 0);
  EXPECT_EQ(std::vector<uint16_t>(target.pixels, target.pixels + 3), (std::vector<uint16_t>{0, 1, 0x0101}));
  // Without this refill, column 1 would still hold the 1 from the blit above and a skipped pixel
  // could not be told from a drawn one.
  target.FillRect(0, 0, 3, 1, 0x7777);
  source.BlitToBitmap(0, 0, 3, 1, target, 0, 0, 1);
  EXPECT_EQ(std::vector<uint16_t>(target.pixels, target.pixels + 3), (std::vector<uint16_t>{0, 0x7777, 0x0101}));

  uint8_t idx[3] = {0, 1, 2};
  Palette palette;
  palette.colours[0] = 0x1111;
  palette.colours[1] = 0x2222;
  palette.colours[2] = 0x3333;
  Bitmap8 b8(nullptr, 3, 1, idx, palette);
  target.FillRect(0, 0, 3, 1, 0x7777);
  b8.BlitTo(0, 0, 3, 1, target, 0, 0, true);
  EXPECT_EQ(std::vector<uint16_t>(target.pixels, target.pixels + 3), (std::vector<uint16_t>{0x7777, 0x2222, 0x3333}));
  // No refill is needed: the transparent blit left 0x7777 in column 0, and an opaque one must
  // replace it with the colour of index 0.
  b8.BlitTo(0, 0, 3, 1, target, 0, 0, false);
  EXPECT_EQ(target.pixels[0], 0x1111);
}

TEST(Bitmap16, CopyFromBufferClipsAtTheSource) {
  std::vector<uint16_t> screen(8 * 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) screen[y * 8 + x] = Marker(x, y);
  Bitmap16 copy(4, 3);
  copy.FillRect(0, 0, 4, 3, UNTOUCHED);
  // The corner (-1, 2) lies in an 8 x 4 source with 16 bytes a row. Copy pixel (x, y) comes from
  // source (x - 1, y + 2), so (3, 1) takes (2, 3) and row 2 would need source row 4.
  copy.CopyFromBuffer(screen.data(), -1, 2, 8, 4, 16);
  // Column 0 and the last row (past the source) are not written.
  EXPECT_EQ(copy.Pixel(0, 0), UNTOUCHED);
  EXPECT_EQ(copy.Pixel(1, 0), Marker(0, 2));
  EXPECT_EQ(copy.Pixel(3, 1), Marker(2, 3));
  EXPECT_EQ(copy.Pixel(1, 2), UNTOUCHED);
}

TEST(Bitmap16, RectangleOperations) {
  Bitmap16 b(4, 4);
  // With one row, the top and bottom edges coincide and the row below must stay clear. The 3 x 2
  // frame further down has no inside, so all six pixels are set.
  b.FrameRect(0, 0, 4, 1, 9);
  EXPECT_EQ(std::vector<uint16_t>(b.pixels, b.pixels + 8), (std::vector<uint16_t>{9, 9, 9, 9, 0, 0, 0, 0}));
  b.FillRect(0, 0, 4, 4, 0);
  b.FrameRect(0, 0, 3, 2, 9);
  EXPECT_EQ(std::vector<uint16_t>(b.pixels, b.pixels + 12), (std::vector<uint16_t>{9, 9, 9, 0, 9, 9, 9, 0, 0, 0, 0, 0}));
  b.FillRect(0, 0, 4, 4, 0);
  b.FrameRect(0, 0, 4, 4, 9);
  EXPECT_EQ(b.Pixel(1, 1), 0);
  EXPECT_EQ(b.Pixel(3, 2), 9);
  // Past the right and bottom edges: cut at the bitmap.
  b.FillRect(2, 2, 100, 100, 5);
  EXPECT_EQ(b.Pixel(3, 3), 5);
  // Still the bottom edge of the earlier frame: the fill began at column 2.
  EXPECT_EQ(b.Pixel(1, 3), 9);

  // Darken halves each channel and drops the low bit: white, then again.
  b.FillRect(0, 0, 4, 4, 0xFFFF);
  b.Darken(0, 0, 1, 1);
  // The channels go from 31, 63, 31 to 15, 31, 15. Shifting the whole word would give 0x7FFF, with
  // low bits running into the next channel.
  EXPECT_EQ(b.Pixel(0, 0), 0x7BEF);
  b.Darken(0, 0, 1, 1);
  EXPECT_EQ(b.Pixel(0, 0), 0x39E7);
  EXPECT_EQ(b.Pixel(1, 0), 0xFFFF);

  // Only where the mask is not 0; a mask smaller than the rectangle limits it.
  uint8_t maskIndices[4] = {1, 0, 0, 3};
  Bitmap8 mask(nullptr, 2, 2, maskIndices, Palette());
  b.FillRect(0, 0, 4, 4, 0xFFFF);
  // Mask (0, 0) falls on (1, 1) and mask (1, 1) on (2, 2), both non-zero. (2, 1) meets a 0, and
  // (3, 3) would need mask (2, 2), outside the 2 x 2 mask.
  b.DarkenUnderMask(1, 1, 3, 3, mask, 0, 0);
  EXPECT_EQ(b.Pixel(1, 1), 0x7BEF);
  EXPECT_EQ(b.Pixel(2, 1), 0xFFFF);
  EXPECT_EQ(b.Pixel(2, 2), 0x7BEF);
  EXPECT_EQ(b.Pixel(3, 3), 0xFFFF);
}

TEST(Bitmap16, ColouriseKeepsValueAndTakesHue) {
  struct Case {
    const char* what;
    uint16_t pixel, colour, expected;
  };
  // The pixel gives the brightness: 0x8410 is about half, which becomes 15 of 31 in blue or 32 of
  // 63 in green. The colour gives saturation as well as hue, so full red tinted with grey comes
  // out nearly white, with channels 31, 61 and 30.
  const Case cases[] = {
      {"white tinted red", 0xFFFF, 0xF800, 0xF800},
      {"grey tinted blue", 0x8410, 0x001F, 0x000F},
      {"grey tinted green", 0x8410, 0x07E0, 0x0400},
      {"black stays black", 0x0000, 0xF800, 0x0000},
      {"red tinted grey", 0xF800, 0x8410, 0xFFBE},
  };
  for (const Case& c : cases) {
    Bitmap16 b(1, 1);
    b.pixels[0] = c.pixel;
    b.Colourise(0, 0, 1, 1, c.colour);
    EXPECT_EQ(b.pixels[0], c.expected) << c.what;
  }
}

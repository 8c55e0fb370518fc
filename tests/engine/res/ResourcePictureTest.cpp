// The picture and palette getters of the resource cache: their fallbacks, the uncached forms,
// the backdrop, and the rebuild after a change of the display's pixel format.
#include <gtest/gtest.h>

#include "PictureWriter.h"
#include "ResourceTestArchive.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/gfx/Palette.h"
#include "engine/gfx/Palette24.h"
#include "engine/gfx/PixelFormat.h"

namespace {

// The channels are multiples of 8, so dropping low bits loses nothing: the colour is 0xF402 in
// 5-6-5 and 0x7A02 in 5-5-5. The two values differ, which lets a test see a change of format.
constexpr Rgb ORANGE{0xF0, 0x80, 0x10};
constexpr Rgb GREY{0x80, 0x80, 0x80};

// The ordinary pictures are 4x3 and 5x2 in orange, the defaults 2x2 in grey, so either size or
// colour shows which one a getter returned. Without defaults, a failed request has nothing to fall
// back to.
std::vector<LodWriterEntry> Pictures(bool withDefaults) {
  IndexedCanvas indexed(4, 3, 1);
  indexed.palette[1] = ORANGE;
  RgbCanvas rgb(5, 2, ORANGE);
  PaletteColours colours{};
  // Only entry 7 is set, here in orange and in the default palette in grey, so this one entry
  // identifies the palette.
  colours[7] = ORANGE;
  std::vector<LodWriterEntry> entries = {
      {"eight.pcx", WritePicture8(indexed), 0, true},
      {"true.pcx", WritePicture24(rgb), 0, true},
      {"game.pal", WritePalette(colours), 0, false},
      {"short.pal", {1, 2, 3}, 0, false},  // damaged: counts as missing
  };
  if (withDefaults) {
    IndexedCanvas d8(2, 2, 1);
    d8.palette[1] = GREY;
    PaletteColours grey{};
    grey[7] = GREY;
    entries.push_back({"default.pcx", WritePicture8(d8), 0, false});
    entries.push_back({"dfault24.pcx", WritePicture24(RgbCanvas(2, 2, GREY)), 0, false});
    entries.push_back({"default.pal", WritePalette(grey), 0, false});
  }
  return entries;
}

std::vector<std::string>& Messages() { return ResourceTestArchive::Messages(); }

}  // namespace

TEST(ResourcePictures, GettersShareDecodeAndFallBack) {
  ResourceTestArchive data(Pictures(true));
  // Pixels are converted to the display format when a picture is decoded, so the format has to be
  // set before the first getter runs.
  SetDisplayPixelFormat(0xF800, 0x07E0, 0x001F);
  Bitmap8* eight = ResourceManager::GetBitmap8("EIGHT.pcx");
  ASSERT_NE(eight, nullptr);
  EXPECT_EQ(eight->Type(), RESOURCE_BITMAP8);
  EXPECT_EQ(eight->width, 4);
  EXPECT_EQ(ResourceManager::GetBitmap8("eight.pcx"), eight);
  Bitmap16* picture = ResourceManager::GetBitmap16("true.pcx");
  ASSERT_NE(picture, nullptr);
  // The entry holds 24-bit colour and its kind is reported as 'bitmap24', but the decoded object
  // has the 16-bit type.
  EXPECT_EQ(picture->Type(), RESOURCE_BITMAP16);
  EXPECT_EQ(picture->Pixel(4, 1), DisplayPixelFormat().FromRgb(ORANGE.red, ORANGE.green, ORANGE.blue));
  EXPECT_TRUE(Messages().empty());

  // Missing and damaged names get the default of their kind, once reported.
  struct Case {
    Resource* got;
    const char* message;
  };
  // Braced initialisers are evaluated from left to right, so the messages arrive in the order of
  // these rows and can be compared by index.
  const Case cases[] = {
      {ResourceManager::GetBitmap8("nosuch.pcx"), "GetBitmap8 could not find the 'bitmap8' resource 'nosuch.pcx'"},
      {ResourceManager::GetBitmap16("nosuch24.pcx"), "GetBitmap16 could not find the 'bitmap24' resource 'nosuch24.pcx'"},
      {ResourceManager::GetPalette("short.pal"), "GetPalette could not find the 'palette' resource 'short.pal'"},
  };
  ASSERT_EQ(Messages().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_NE(cases[i].got, nullptr) << cases[i].message;
    EXPECT_NE(Messages()[i].find(cases[i].message), std::string::npos) << Messages()[i];
  }
  EXPECT_EQ(static_cast<Bitmap16*>(cases[1].got)->width, 2);
  EXPECT_EQ(static_cast<Palette*>(cases[2].got)->colours[7], DisplayPixelFormat().FromRgb(GREY.red, GREY.green, GREY.blue));
  std::unique_ptr<Palette24> source = ResourceManager::LoadPalette24("game.pal");
  ASSERT_NE(source, nullptr);
  // Loading the palette in its 24-bit form succeeded without adding a message to the three above.
  EXPECT_EQ(Messages().size(), 3u);

  // The uncached form is the caller's: a new object every time, count 0.
  std::unique_ptr<Bitmap16> copy(ResourceManager::GetBitmap16("true.pcx", true));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy.get(), picture);
  EXPECT_EQ(copy->References(), 0);
  // Only the first cached request counts here; the uncached copy left the shared picture's count
  // at 1.
  EXPECT_EQ(picture->References(), 1);

  // The backdrop draws the 8-bit picture at (0, 0); a missing one leaves the target alone.
  Bitmap16 target(6, 6);
  ResourceManager::GetBackdrop("eight.pcx", target);
  // (3, 2) is the last pixel of the 4x3 picture and (4, 2) lies just right of it, so the pair
  // checks the edge of the copy.
  EXPECT_EQ(target.Pixel(3, 2), eight->palette.colours[1]);
  EXPECT_EQ(target.Pixel(4, 2), 0);
  // The two references are those of the GetBitmap8 calls at the start of the test.
  EXPECT_EQ(eight->References(), 2) << "the backdrop gave its reference back";
}

TEST(ResourcePictures, MissingDefaultsGiveNull) {
  ResourceTestArchive data(Pictures(false));
  EXPECT_EQ(ResourceManager::GetBitmap16("nosuch.pcx"), nullptr);
  EXPECT_EQ(ResourceManager::LoadPalette24("nosuch.pal"), nullptr);
  // Each of the two requests reports twice, once for the name and once for its default.
  EXPECT_EQ(Messages().size(), 4u);
  Bitmap16 target(2, 2);
  // The fill makes it visible if the failed backdrop writes to the target.
  target.FillRect(0, 0, 2, 2, 0x1234);
  ResourceManager::GetBackdrop("nosuch.pcx", target);
  EXPECT_EQ(target.Pixel(1, 1), 0x1234);
  // The backdrop loads an 8-bit picture, but its message carries its own name, not that of
  // GetBitmap8.
  EXPECT_NE(Messages().back().find("ResourceManager::GetBackdrop could not find the 'bitmap8' resource"),
            std::string::npos);
}

TEST(ResourcePictures, ReloadAllRebuildsColoursInPlace) {
  ResourceTestArchive data(Pictures(true));
  ResourceManager::SetPixelFormat(0xF800, 0x07E0, 0x001F);
  Bitmap8* eight = ResourceManager::GetBitmap8("eight.pcx");
  Bitmap16* picture = ResourceManager::GetBitmap16("true.pcx");
  Palette* palette = ResourceManager::GetPalette("game.pal");
  ASSERT_TRUE(eight && picture && palette);

  ResourceManager::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
  // Setting the format is followed by an explicit reload, which converts the cached colours.
  // Callers keep their pointers, so the objects must be rebuilt where they are and not replaced.
  ResourceManager::ReloadAll();
  const uint16_t orange555 = PixelFormat::Rgb555().FromRgb(ORANGE.red, ORANGE.green, ORANGE.blue);
  EXPECT_EQ(eight->palette.colours[1], orange555);
  EXPECT_EQ(picture->Pixel(0, 0), orange555);
  EXPECT_EQ(palette->colours[7], orange555);
  EXPECT_EQ(ResourceManager::GetPalette("game.pal"), palette) << "the same objects, rebuilt";
  // The display format is global, so it goes back to 5-6-5 for the tests that follow.
  ResourceManager::SetPixelFormat(0xF800, 0x07E0, 0x001F);
}

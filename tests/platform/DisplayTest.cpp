#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/Display.h"
#include "platform/Window.h"
#include "platform/internal/SdlWindow.h"

namespace {

constexpr int W = 800, H = 600;

std::vector<uint8_t> WindowPixels(SDL_Surface* surface) {
  std::vector<uint8_t> pixels;
  const int rowBytes = surface->w * surface->format->BytesPerPixel;
  for (int y = 0; y < surface->h; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    pixels.insert(pixels.end(), row, row + rowBytes);
  }
  return pixels;
}

// A window surface updated by parts holds exactly what the whole frame scaled anew gives: the
// parts cover the window pixels whose frame pixels changed, edges and single pixels included,
// at sizes that scale up by uneven steps and at the frame's own size.
TEST(DisplayTest, FramePresentedByPartsMatchesTheWholeFrame) {
  ASSERT_TRUE(platform::CreateMainWindow(0, 0, false, nullptr));
  SDL_Window* window = platform::MainSdlWindow();
  const platform::DisplayRect parts[] = {{0, 0, 1, 1},     {799, 599, 1, 1}, {0, 300, 800, 1}, {799, 0, 1, 600},
                                         {37, 41, 32, 32}, {400, 0, 33, 7},  {0, 555, 13, 45}, {613, 287, 1, 1}};
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{1024, 768}, Size{1280, 1024}, Size{1366, 768}, Size{800, 600}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    SDL_SetWindowSize(window, size.w, size.h);
    std::vector<uint16_t> frame(W * H);
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint16_t>(i * 2654435761u >> 9);
    auto display = platform::CreateWindowDisplay(platform::PresentPath::WINDOW_SURFACE);
    display->Present(frame.data(), 0, 0, W, H);
    for (const platform::DisplayRect& r : parts)
      for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) frame[y * W + x] = static_cast<uint16_t>(~frame[y * W + x]);
    display->PresentRects(frame.data(), parts, static_cast<int>(std::size(parts)));
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->w, size.w);
    const std::vector<uint8_t> byParts = WindowPixels(surface);

    // A new display fills its surface whole; the grey first shows any pixel it left alone.
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 128, 128, 128));
    platform::CreateWindowDisplay(platform::PresentPath::WINDOW_SURFACE)->Present(frame.data(), 0, 0, W, H);
    const std::vector<uint8_t> whole = WindowPixels(SDL_GetWindowSurface(window));
    ASSERT_EQ(byParts.size(), whole.size());
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < whole.size(); ++i)
      if (byParts[i] != whole[i] && differ++ == 0) first = i;
    EXPECT_EQ(differ, 0u) << "first at byte " << first;

    // And the whole picture is the one SDL's own scaled blit draws, black bars included.
    const platform::PictureRect picture = platform::LetterboxedPicture(size.w, size.h);
    SDL_Surface* from =
        SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), W, H, 16, W * 2, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, surface->format->format);
    ASSERT_TRUE(from && sdl);
    SDL_FillRect(sdl, nullptr, SDL_MapRGB(sdl->format, 0, 0, 0));
    SDL_Rect to{picture.x, picture.y, picture.width, picture.height};
    SDL_BlitScaled(from, nullptr, sdl, &to);
    EXPECT_TRUE(WindowPixels(sdl) == whole);
    SDL_FreeSurface(from);
    SDL_FreeSurface(sdl);

    // The picture's corner pixels show the frame's corners; letterbox bars stay black.
    const int bytes = surface->format->BytesPerPixel;
    auto windowPixel = [&](int x, int y) {
      Uint32 value = 0;
      std::memcpy(&value, static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * bytes, bytes);
      Uint8 r, g, b;
      SDL_GetRGB(value, surface->format, &r, &g, &b);
      return (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
    };
    EXPECT_EQ(windowPixel(picture.x, picture.y), frame[0]);
    EXPECT_EQ(windowPixel(picture.x + picture.width - 1, picture.y + picture.height - 1), frame[W * H - 1]);
    if (picture.x > 0 || picture.y > 0) {
      EXPECT_EQ(windowPixel(0, 0), 0);
    }
  }
  platform::DestroyMainWindow();
}

}  // namespace

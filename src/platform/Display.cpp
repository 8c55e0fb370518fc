// The main window's display. The preferred path is a renderer with a streaming RGB565
// texture. Each present asks the renderer how large its output really is (full screen on a
// desktop without a window manager may leave the window at 800x600, a window manager may
// resize it) and draws the 4:3 picture whole into the largest rectangle that fits, with black
// bars where the aspect differs; mouse positions are mapped back through that rectangle.
// Only the changed rectangle is uploaded. Where no renderer can be made, the frame is copied
// to the window surface the same way; without a window nothing is shown at all, and the game
// runs on.
#include "platform/Display.h"

#include <SDL.h>

#include "platform/internal/SdlWindow.h"

namespace platform {

namespace {

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
constexpr int PITCH = WIDTH * 2;
constexpr SDL_Rect WHOLE{0, 0, WIDTH, HEIGHT};

class WindowDisplay : public Display {
 public:
  WindowDisplay() {
    SDL_Window* window = MainSdlWindow();
    if (!window) return;
    renderer_ = SDL_CreateRenderer(window, -1, 0);
    if (renderer_) {
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, WIDTH, HEIGHT);
      if (!texture_) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
      }
    }
    if (!renderer_) {
      // The software path: our frame as an SDL surface, scaled onto the window's surface.
      frame_ = SDL_CreateRGBSurfaceWithFormatFrom(nullptr, WIDTH, HEIGHT, 16, PITCH, SDL_PIXELFORMAT_RGB565);
    }
  }

  ~WindowDisplay() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (frame_) SDL_FreeSurface(frame_);
  }

  void Present(const uint16_t* frame, int x, int y, int width, int height) override {
    SDL_Window* window = MainSdlWindow();
    if (!window) return;
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(window, &windowW, &windowH);
    if (renderer_) {
      SDL_Rect changed{x, y, width, height};
      if (!SDL_IntersectRect(&changed, &WHOLE, &changed)) changed = WHOLE;
      SDL_UpdateTexture(texture_, &changed, frame + changed.y * WIDTH + changed.x, PITCH);
      int outW = 0, outH = 0;
      if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0 || outW <= 0 || outH <= 0) {
        outW = WIDTH;
        outH = HEIGHT;
      }
      const PictureRect target = LetterboxedPicture(outW, outH);
      const SDL_Rect dst{target.x, target.y, target.width, target.height};
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
      SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
      SDL_RenderPresent(renderer_);
      // The mouse speaks in window coordinates, the renderer in pixels (more on a dense screen).
      SetPictureRect(LetterboxedPicture(windowW > 0 ? windowW : outW, windowH > 0 ? windowH : outH));
      return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || !frame_) return;
    frame_->pixels = const_cast<uint16_t*>(frame);
    const PictureRect target = LetterboxedPicture(surface->w, surface->h);
    SDL_Rect dst{target.x, target.y, target.width, target.height};
    if (dst.w == WIDTH && dst.h == HEIGHT && dst.x == 0 && dst.y == 0) {
      SDL_BlitSurface(frame_, nullptr, surface, nullptr);
    } else {
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
      SDL_BlitScaled(frame_, nullptr, surface, &dst);
    }
    frame_->pixels = nullptr;
    SDL_UpdateWindowSurface(window);
    SetPictureRect(LetterboxedPicture(windowW > 0 ? windowW : surface->w, windowH > 0 ? windowH : surface->h));
  }

  bool SetFullScreen(bool fullScreen) override {
    SDL_Window* window = MainSdlWindow();
    if (!window) return true;  // nothing to switch; the setting alone changes
    return SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
  }

  bool IsMinimized() override {
    SDL_Window* window = MainSdlWindow();
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0;
  }

 private:
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Surface* frame_ = nullptr;
};

}  // namespace

std::unique_ptr<Display> CreateWindowDisplay() { return std::make_unique<WindowDisplay>(); }

bool GetDesktopSize(int& width, int& height) {
  width = WIDTH;
  height = HEIGHT;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
  width = mode.w;
  height = mode.h;
  return true;
}

}  // namespace platform

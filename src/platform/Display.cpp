// The main window's display. The preferred path is a renderer with a streaming RGB565
// texture and a logical size of 800x600: full screen covers the desktop and SDL scales the
// picture (and maps the mouse back to game coordinates). A renderer presents whole frames, so
// every present uploads the whole frame. Where no renderer can be made, the frame is copied
// to the window surface; without a window nothing is shown at all, and the game runs on.
#include "platform/Display.h"

#include <SDL.h>

#include "platform/internal/SdlWindow.h"

namespace platform {

namespace {

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
constexpr int PITCH = WIDTH * 2;

class WindowDisplay : public Display {
 public:
  WindowDisplay() {
    SDL_Window* window = MainSdlWindow();
    if (!window) return;
    renderer_ = SDL_CreateRenderer(window, -1, 0);
    if (renderer_) {
      SDL_RenderSetLogicalSize(renderer_, WIDTH, HEIGHT);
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

  void Present(const uint16_t* frame, int, int, int, int) override {
    SDL_Window* window = MainSdlWindow();
    if (!window) return;
    if (renderer_) {
      SDL_UpdateTexture(texture_, nullptr, frame, PITCH);
      SDL_RenderClear(renderer_);
      SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
      SDL_RenderPresent(renderer_);
      return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || !frame_) return;
    frame_->pixels = const_cast<uint16_t*>(frame);
    if (surface->w == WIDTH && surface->h == HEIGHT) {
      SDL_BlitSurface(frame_, nullptr, surface, nullptr);
    } else {
      SDL_BlitScaled(frame_, nullptr, surface, nullptr);
    }
    frame_->pixels = nullptr;
    SDL_UpdateWindowSurface(window);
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

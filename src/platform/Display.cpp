// The main window's display, in one of two ways (see Display.h). The texture way updates a
// streaming RGB565 texture by the changed rectangles and presents the renderer's whole output:
// each present asks the renderer how large its output really is (full screen on a desktop
// without a window manager may leave the window at 800x600, a window manager may resize it)
// and draws the 4:3 picture whole into the largest rectangle that fits, with black bars where
// the aspect differs. The window-surface way copies only the changed rectangles to the
// window's surface and updates only those, so a 32x32 cursor move costs a 32x32 copy; when the
// window is larger than the picture (full screen) it scales and letterboxes the whole frame as
// the texture way does. Mouse positions are mapped back through the picture's rectangle.
// Without a window nothing is shown at all, and the game runs on.
#include "platform/Display.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/internal/SdlWindow.h"

namespace platform {

void Display::PresentRects(const uint16_t* frame, const DisplayRect* rects, int count) {
  if (count <= 0) return;
  int left = rects[0].x, top = rects[0].y, right = left + rects[0].width, bottom = top + rects[0].height;
  for (int i = 1; i < count; ++i) {
    left = std::min(left, rects[i].x);
    top = std::min(top, rects[i].y);
    right = std::max(right, rects[i].x + rects[i].width);
    bottom = std::max(bottom, rects[i].y + rects[i].height);
  }
  Present(frame, left, top, right - left, bottom - top);
}

namespace {

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
constexpr int PITCH = WIDTH * 2;
constexpr SDL_Rect WHOLE{0, 0, WIDTH, HEIGHT};

// A renderer that draws with the processor: a software renderer, or OpenGL on a software
// rasteriser (as under a virtual X server). Presenting through one costs a whole-window copy
// every time, which the window surface avoids.
bool DrawsInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return true;
  if (info.flags & SDL_RENDERER_SOFTWARE) return true;
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int GL_RENDERER_NAME = 0x1F01;
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(GL_RENDERER_NAME) : nullptr;
  if (!name) return false;
  const char* text = reinterpret_cast<const char*>(name);
  return std::strstr(text, "llvmpipe") || std::strstr(text, "softpipe") || std::strstr(text, "swrast");
}

class WindowDisplay : public Display {
 public:
  explicit WindowDisplay(PresentPath path) {
    SDL_Window* window = MainSdlWindow();
    if (!window) return;
    if (path != PresentPath::WINDOW_SURFACE) {
      renderer_ = SDL_CreateRenderer(window, -1, 0);
      if (renderer_ && path == PresentPath::AUTOMATIC && DrawsInSoftware(renderer_)) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
      }
    }
    if (renderer_) {
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, WIDTH, HEIGHT);
      if (!texture_) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
      }
    }
    if (!renderer_) {
      // The window surface is the window system's own framebuffer, not a texture that SDL
      // would present whole behind our back.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      frame_ = SDL_CreateRGBSurfaceWithFormatFrom(nullptr, WIDTH, HEIGHT, 16, PITCH, SDL_PIXELFORMAT_RGB565);
    }
  }

  ~WindowDisplay() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (frame_) SDL_FreeSurface(frame_);
  }

  void Present(const uint16_t* frame, int x, int y, int width, int height) override {
    const DisplayRect rect{x, y, width, height};
    PresentRects(frame, &rect, 1);
  }

  void PresentRects(const uint16_t* frame, const DisplayRect* rects, int count) override {
    SDL_Window* window = MainSdlWindow();
    if (!window) return;
    // The parts inside the frame; a present that names none shows the whole frame.
    changed_.clear();
    for (int i = 0; i < count; ++i) {
      SDL_Rect r{rects[i].x, rects[i].y, rects[i].width, rects[i].height};
      if (SDL_IntersectRect(&r, &WHOLE, &r)) changed_.push_back(r);
    }
    if (changed_.empty()) changed_.push_back(WHOLE);
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(window, &windowW, &windowH);
    if (renderer_) {
      PresentTexture(frame, windowW, windowH);
      return;
    }
    PresentSurface(window, frame, windowW, windowH);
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
  void PresentTexture(const uint16_t* frame, int windowW, int windowH) {
    for (const SDL_Rect& r : changed_) SDL_UpdateTexture(texture_, &r, frame + r.y * WIDTH + r.x, PITCH);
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
  }

  void PresentSurface(SDL_Window* window, const uint16_t* frame, int windowW, int windowH) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || !frame_) return;
    frame_->pixels = const_cast<uint16_t*>(frame);
    const PictureRect target = LetterboxedPicture(surface->w, surface->h);
    SDL_Rect dst{target.x, target.y, target.width, target.height};
    // A new surface (the window was made or resized) holds nothing of ours yet.
    const bool fresh = surface != shownSurface_ || surface->w != shownW_ || surface->h != shownH_;
    if (!fresh && dst.w == WIDTH && dst.h == HEIGHT && dst.x == 0 && dst.y == 0) {
      for (SDL_Rect r : changed_) {
        SDL_Rect to = r;
        SDL_BlitSurface(frame_, &r, surface, &to);
      }
      SDL_UpdateWindowSurfaceRects(window, changed_.data(), static_cast<int>(changed_.size()));
    } else {
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
      if (dst.w == WIDTH && dst.h == HEIGHT) SDL_BlitSurface(frame_, nullptr, surface, &dst);
      else SDL_BlitScaled(frame_, nullptr, surface, &dst);
      SDL_UpdateWindowSurface(window);
      shownSurface_ = surface;
      shownW_ = surface->w;
      shownH_ = surface->h;
    }
    frame_->pixels = nullptr;
    SetPictureRect(LetterboxedPicture(windowW > 0 ? windowW : surface->w, windowH > 0 ? windowH : surface->h));
  }

  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Surface* frame_ = nullptr;
  // The window surface that was last filled whole, and its size.
  SDL_Surface* shownSurface_ = nullptr;
  int shownW_ = 0, shownH_ = 0;
  std::vector<SDL_Rect> changed_;
};

}  // namespace

std::unique_ptr<Display> CreateWindowDisplay(PresentPath path) { return std::make_unique<WindowDisplay>(path); }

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

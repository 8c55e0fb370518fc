// The main window's display, in one of two ways (see Display.h). The texture way updates a
// streaming RGB565 texture by the changed rectangles and presents the renderer's whole output:
// each present asks the renderer how large its output really is (full screen on a desktop
// without a window manager may leave the window at 800x600, a window manager may resize it)
// and draws the 4:3 picture whole into the largest rectangle that fits, with black bars where
// the aspect differs. The window-surface way copies only the changed rectangles to the
// window's surface and updates only those, so a 32x32 cursor move costs a 32x32 copy; when the
// window is larger than the picture (full screen) it scales only the changed parts, with a
// nearest-neighbour scaler of its own, and letterboxes the picture as the texture way does.
// Mouse positions are mapped back through the picture's rectangle.
// Without a window nothing is shown at all, and the game runs on.
#include "platform/Display.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/internal/SdlWindow.h"

namespace platform {

DisplayRect BoundingRect(const DisplayRect* rects, int count) {
  int left = rects[0].x, top = rects[0].y, right = left + rects[0].width, bottom = top + rects[0].height;
  for (int i = 1; i < count; ++i) {
    left = std::min(left, rects[i].x);
    top = std::min(top, rects[i].y);
    right = std::max(right, rects[i].x + rects[i].width);
    bottom = std::max(bottom, rects[i].y + rects[i].height);
  }
  return {left, top, right - left, bottom - top};
}

void Display::PresentRects(const uint16_t* frame, const DisplayRect* rects, int count) {
  if (count <= 0) return;
  const DisplayRect all = BoundingRect(rects, count);
  Present(frame, all.x, all.y, all.width, all.height);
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
    const bool oneToOne = dst.w == WIDTH && dst.h == HEIGHT;
    const bool scales = !oneToOne && PrepareScaler(surface, dst);
    if (!fresh && oneToOne && dst.x == 0 && dst.y == 0) {
      for (SDL_Rect r : changed_) {
        SDL_Rect to = r;
        SDL_BlitSurface(frame_, &r, surface, &to);
      }
      SDL_UpdateWindowSurfaceRects(window, changed_.data(), static_cast<int>(changed_.size()));
    } else if (!fresh && scales) {
      updated_.clear();
      for (const SDL_Rect& r : changed_) {
        SDL_Rect to = ScaledSpan(r, dst);
        if (to.w <= 0 || to.h <= 0) continue;  // shrunk away: no window pixel shows this part
        Scale(surface, frame, dst, to);
        updated_.push_back(to);
      }
      if (!updated_.empty())
        SDL_UpdateWindowSurfaceRects(window, updated_.data(), static_cast<int>(updated_.size()));
    } else {
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
      if (oneToOne) SDL_BlitSurface(frame_, nullptr, surface, &dst);
      else if (scales) Scale(surface, frame, dst, dst);
      else SDL_BlitScaled(frame_, nullptr, surface, &dst);
      SDL_UpdateWindowSurface(window);
      // Only a surface our own scaler (or the plain copy) filled can be updated by parts.
      shownSurface_ = oneToOne || scales ? surface : nullptr;
      shownW_ = surface->w;
      shownH_ = surface->h;
    }
    frame_->pixels = nullptr;
    SetPictureRect(LetterboxedPicture(windowW > 0 ? windowW : surface->w, windowH > 0 ? windowH : surface->h));
  }

  // The scaled picture is drawn by one nearest-neighbour mapping from window pixel to frame
  // pixel (a table per axis), so the part of the picture redrawn for a changed rectangle
  // matches the whole picture drawn anew pixel for pixel. Colours go through a table of all
  // 65536 frame colours in the surface's format. False for a surface format it cannot write
  // (not 2 or 4 bytes a pixel); such a surface gets SDL's own scaled blit of the whole frame
  // at every present.
  bool PrepareScaler(SDL_Surface* surface, const SDL_Rect& dst) {
    const Uint32 format = surface->format->format;
    const int bytes = surface->format->BytesPerPixel;
    if (bytes != 2 && bytes != 4) return false;
    if (format != colorFormat_) {
      colorFormat_ = format;  // asked once: a table SDL could not fill stays empty
      if (!FillColorTable(format, bytes)) colors_.clear();
    }
    if (colors_.empty()) return false;
    if (dst.w != static_cast<int>(sourceColumn_.size()) || dst.h != static_cast<int>(sourceRow_.size())) {
      NearestSteps(sourceColumn_, WIDTH, dst.w);
      NearestSteps(sourceRow_, HEIGHT, dst.h);
    }
    return true;
  }

  // For each of `scaled` window pixels, the frame pixel nearest its centre, stepped in 16.16
  // fixed point as SDL's own scaled blit steps, so the picture is the one that blit drew.
  static void NearestSteps(std::vector<int>& steps, int whole, int scaled) {
    steps.resize(scaled);
    const int64_t step = (int64_t{whole} << 16) / scaled;
    for (int i = 0; i < scaled; ++i) steps[i] = static_cast<int>((step / 2 + i * step) >> 16);
  }

  // Each frame colour as SDL's own scaled blit writes it into `format`: every colour stands in
  // three neighbouring columns of a strip that SDL stretches to twice its width, so that the
  // middle of each stretched run shows that colour whatever SDL's stepping rounds to.
  bool FillColorTable(Uint32 format, int bytes) {
    constexpr int SPAN = 3, PER_ROW = 256, ROWS = 65536 / PER_ROW;
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormat(0, PER_ROW * SPAN, ROWS, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, PER_ROW * SPAN * 2, ROWS, bytes * 8, format);
    bool done = false;
    if (from && to) {
      for (int y = 0; y < ROWS; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(from->pixels) + y * from->pitch);
        for (int x = 0; x < PER_ROW * SPAN; ++x) row[x] = static_cast<uint16_t>(y * PER_ROW + x / SPAN);
      }
      if (SDL_BlitScaled(from, nullptr, to, nullptr) == 0) {
        colors_.resize(65536);
        for (int y = 0; y < ROWS; ++y) {
          const uint8_t* row = static_cast<const uint8_t*>(to->pixels) + y * to->pitch;
          for (int i = 0; i < PER_ROW; ++i) {
            const uint8_t* pixel = row + (i * SPAN * 2 + SPAN) * bytes;
            uint32_t value = 0;
            if (bytes == 2) {
              uint16_t v;
              std::memcpy(&v, pixel, 2);
              value = v;
            } else {
              std::memcpy(&value, pixel, 4);
            }
            colors_[y * PER_ROW + i] = value;
          }
        }
        done = true;
      }
    }
    if (from) SDL_FreeSurface(from);
    if (to) SDL_FreeSurface(to);
    return done;
  }

  // The window rectangle (inside the picture `dst`) whose pixels show frame pixels of `r`: the
  // mapping only grows, so the first column showing r.x or later up to the first showing
  // anything right of it (rows alike).
  SDL_Rect ScaledSpan(const SDL_Rect& r, const SDL_Rect& dst) const {
    auto first = [](const std::vector<int>& steps, int from) {
      return static_cast<int>(std::lower_bound(steps.begin(), steps.end(), from) - steps.begin());
    };
    const int left = first(sourceColumn_, r.x), right = first(sourceColumn_, r.x + r.w);
    const int top = first(sourceRow_, r.y), bottom = first(sourceRow_, r.y + r.h);
    return SDL_Rect{dst.x + left, dst.y + top, right - left, bottom - top};
  }

  // Draws the window rectangle `to` (inside the picture `dst`) from the frame.
  void Scale(SDL_Surface* surface, const uint16_t* frame, const SDL_Rect& dst, const SDL_Rect& to) {
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    const int bytes = surface->format->BytesPerPixel;
    const int* columns = sourceColumn_.data() + (to.x - dst.x);
    for (int y = to.y; y < to.y + to.h; ++y) {
      uint8_t* out = static_cast<uint8_t*>(surface->pixels) + int64_t{y} * surface->pitch + int64_t{to.x} * bytes;
      const int sourceRow = sourceRow_[y - dst.y];
      if (y > to.y && sourceRow == sourceRow_[y - 1 - dst.y]) {
        // A doubled frame row: the same window pixels as the row above.
        std::memcpy(out, out - surface->pitch, static_cast<size_t>(to.w) * bytes);
        continue;
      }
      const uint16_t* in = frame + sourceRow * WIDTH;
      if (bytes == 4) {
        auto* pixels = reinterpret_cast<uint32_t*>(out);
        for (int x = 0; x < to.w; ++x) pixels[x] = colors_[in[columns[x]]];
      } else {
        auto* pixels = reinterpret_cast<uint16_t*>(out);
        for (int x = 0; x < to.w; ++x) pixels[x] = static_cast<uint16_t>(colors_[in[columns[x]]]);
      }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  }

  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Surface* frame_ = nullptr;
  // The window surface that was last filled whole, and its size.
  SDL_Surface* shownSurface_ = nullptr;
  int shownW_ = 0, shownH_ = 0;
  std::vector<SDL_Rect> changed_;
  std::vector<SDL_Rect> updated_;
  // The scaler's mappings (picture column and row to frame column and row) and its colours.
  std::vector<int> sourceColumn_, sourceRow_;
  std::vector<uint32_t> colors_;
  Uint32 colorFormat_ = SDL_PIXELFORMAT_UNKNOWN;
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

#include "platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

#include "platform/internal/SdlWindow.h"

namespace platform {

namespace {

SDL_Window* window = nullptr;
int mouseX = 0;
int mouseY = 0;

bool HasFlag(Uint32 flag) { return window && (SDL_GetWindowFlags(window) & flag) != 0; }

}  // namespace

SDL_Window* MainSdlWindow() { return window; }

namespace {
PictureRect pictureRect;
}  // namespace

PictureRect LetterboxedPicture(int width, int height) {
  PictureRect r;
  if (width <= 0 || height <= 0) return r;
  // Whichever side limits the picture sets the scale; the other gets the bars.
  if (int64_t{width} * SCREEN_HEIGHT <= int64_t{height} * SCREEN_WIDTH) {
    r.width = width;
    r.height = static_cast<int>(int64_t{width} * SCREEN_HEIGHT / SCREEN_WIDTH);
  } else {
    r.height = height;
    r.width = static_cast<int>(int64_t{height} * SCREEN_WIDTH / SCREEN_HEIGHT);
  }
  r.x = (width - r.width) / 2;
  r.y = (height - r.height) / 2;
  return r;
}

void SetPictureRect(const PictureRect& rect) { pictureRect = rect; }

void WindowToGame(int& x, int& y) {
  const PictureRect& r = pictureRect;
  if (r.width <= 0 || r.height <= 0) return;
  x = std::clamp(static_cast<int>(int64_t{x - r.x} * SCREEN_WIDTH / r.width), 0, SCREEN_WIDTH - 1);
  y = std::clamp(static_cast<int>(int64_t{y - r.y} * SCREEN_HEIGHT / r.height), 0, SCREEN_HEIGHT - 1);
}

bool CreateMainWindow(int x, int y, bool fullScreen, const char** error) {
  if (window) return true;
  // The close button is answered by the game itself (it may ask first), so closing the last
  // window must not turn into a quit request of its own.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  if (fullScreen) {
    // Full screen is asked of the window manager; without one nobody grows the window, so it
    // is made as large as the desktop, at its corner, from the start.
    SDL_DisplayMode desktop;
    const bool known = SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0;
    window = SDL_CreateWindow("Tarnholt", known ? 0 : x, known ? 0 : y, known ? desktop.w : SCREEN_WIDTH,
                              known ? desktop.h : SCREEN_HEIGHT, SDL_WINDOW_SHOWN | SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  // Full screen refused (or not asked for): a window of the game's size.
  if (!window) window = SDL_CreateWindow("Tarnholt", x, y, SCREEN_WIDTH, SCREEN_HEIGHT, SDL_WINDOW_SHOWN);
  if (!window) {
    if (error) *error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

void DestroyMainWindow() {
  if (!window) return;
  SDL_DestroyWindow(window);
  window = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool MainWindowExists() { return window != nullptr; }
bool IsMainWindowMinimized() { return HasFlag(SDL_WINDOW_MINIMIZED); }
bool IsMainWindowMaximized() { return HasFlag(SDL_WINDOW_MAXIMIZED); }
bool IsMainWindowFullScreen() { return HasFlag(SDL_WINDOW_FULLSCREEN); }

void RestoreAndRaiseMainWindow() {
  if (!window) return;
  if (IsMainWindowMinimized()) SDL_RestoreWindow(window);
  SDL_RaiseWindow(window);
}

void GetMainWindowPosition(int& x, int& y) {
  x = y = 0;
  if (window) SDL_GetWindowPosition(window, &x, &y);
}

void CaptureMouse(bool capture) {
  // Not every video driver can capture (the dummy one cannot); the game works without it.
  if (window) SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

void GetMousePosition(int& x, int& y) {
  x = mouseX;
  y = mouseY;
}

void SetMousePosition(int x, int y) {
  mouseX = x;
  mouseY = y;
}

namespace {
bool leftButtonHeld = false;
}  // namespace

bool IsLeftButtonHeld() { return leftButtonHeld; }

void SetLeftButtonHeld(bool held) { leftButtonHeld = held; }

void ShowSystemCursor(bool show) {
  if (window) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void GetModifierKeys(bool& shift, bool& ctrl, bool& alt) {
  SDL_Keymod mod = SDL_GetModState();
  shift = (mod & KMOD_SHIFT) != 0;
  ctrl = (mod & KMOD_CTRL) != 0;
  alt = (mod & KMOD_ALT) != 0;
}

}  // namespace platform

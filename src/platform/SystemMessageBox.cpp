#include "platform/SystemMessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/internal/SdlWindow.h"

namespace platform {

namespace {

std::function<void(const std::string&, const std::string&)>& Hook() {
  static std::function<void(const std::string&, const std::string&)> hook;
  return hook;
}

// Without a display (the dummy driver, asked for or already running) no box can be seen, and
// trying to show one could wait forever for a click.
bool Headless() {
  const char* running = SDL_GetCurrentVideoDriver();
  if (running) return std::strcmp(running, "dummy") == 0 || std::strcmp(running, "offscreen") == 0;
  const char* wanted = std::getenv("SDL_VIDEODRIVER");
  if (wanted && (std::strcmp(wanted, "dummy") == 0 || std::strcmp(wanted, "offscreen") == 0)) return true;
  return !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
}

}  // namespace

void ShowSystemMessageBox(const std::string& title, const std::string& text, BoxIcon icon) {
  if (Hook()) {
    Hook()(title, text);
    return;
  }
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  std::fflush(stderr);
  if (Headless()) return;
  Uint32 flags = icon == BoxIcon::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  SDL_ShowSimpleMessageBox(flags, title.c_str(), text.c_str(), MainSdlWindow());
}

void SetSystemMessageBoxHook(std::function<void(const std::string&, const std::string&)> hook) {
  Hook() = std::move(hook);
}

}  // namespace platform

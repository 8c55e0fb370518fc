// The baseline of the idle screen's processor share: a bare SDL window of the game's size (or
// full screen, as the game starts) that does nothing but wait for its events, either with no
// time-out or waking every N milliseconds as a game loop's rest would. It paints its window
// once and then only waits; idle_screen_cpu.sh measures it beside the game.
//
//   idle_window [--full-screen] [--wake-ms N]     (runs until it is closed or killed)
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  bool fullScreen = false;
  int wakeMs = 0;  // 0: wait for events alone
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--full-screen") == 0) {
      fullScreen = true;
    } else if (std::strcmp(argv[i], "--wake-ms") == 0 && i + 1 < argc) {
      wakeMs = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: idle_window [--full-screen] [--wake-ms N]\n");
      return 2;
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "idle_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("idle window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600,
                                        SDL_WINDOW_SHOWN | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (!window) {
    std::fprintf(stderr, "idle_window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  auto paint = [window] {
    if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 24, 40, 24));
      SDL_UpdateWindowSurface(window);
    }
  };
  paint();
  for (;;) {
    SDL_Event event;
    const int got = wakeMs > 0 ? SDL_WaitEventTimeout(&event, wakeMs) : SDL_WaitEvent(&event);
    if (!got) continue;
    if (event.type == SDL_QUIT) break;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) paint();
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

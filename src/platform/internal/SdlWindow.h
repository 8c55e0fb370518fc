// For platform .cpp files only: the SDL window behind the main window, so that the display
// presenter can create its renderer on it. Null while there is no window.
#pragma once

struct SDL_Window;

namespace platform {

SDL_Window* MainSdlWindow();

}  // namespace platform

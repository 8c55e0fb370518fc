// For platform .cpp files only: the SDL window behind the main window, so that the display
// presenter can create its renderer on it. Null while there is no window.
#pragma once

struct SDL_Window;

namespace platform {

SDL_Window* MainSdlWindow();

// Where the 800x600 picture lies in the window, in window coordinates: the largest 4:3
// rectangle that fits, centred (black bars fill the rest). The display sets it at every
// present from the size the window really has; mouse positions are mapped back through it.
struct PictureRect {
  int x = 0, y = 0, width = 800, height = 600;
};
// The 4:3 rectangle centred in an area of `width` x `height`.
PictureRect LetterboxedPicture(int width, int height);
void SetPictureRect(const PictureRect& rect);
// A window position in game coordinates (outside the picture: clamped to its edge).
void WindowToGame(int& x, int& y);

}  // namespace platform

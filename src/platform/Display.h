// The display: shows the game's 800x600 RGB565 frames in the main window. The graphics layer
// keeps the frame (its front buffer) and hands the whole of it over after every change, with
// the rectangle that changed; a display may copy only that part or present the whole frame.
// Main thread only.
//
// The window's display presents through an SDL renderer with a streaming texture and a
// logical size of 800x600 (so full screen scales the picture and the mouse keeps game
// coordinates); without a renderer it falls back to the window surface, and without a window
// (the dummy video driver) it shows nothing. Tests install a recording display instead.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

class Display {
 public:
  virtual ~Display() = default;
  // `frame` is 800x600 pixels, pitch 1600 bytes; (x, y, width, height) is the part changed.
  virtual void Present(const uint16_t* frame, int x, int y, int width, int height) = 0;
  // Switches the window between full screen (covering the desktop) and windowed play.
  // Answers whether the requested mode is in force.
  virtual bool SetFullScreen(bool fullScreen) = 0;
  virtual bool IsMinimized() = 0;
};

// The display of the main window; never null.
std::unique_ptr<Display> CreateWindowDisplay();

// The desktop's size in pixels; false (and 800x600) when it cannot be asked.
bool GetDesktopSize(int& width, int& height);

}  // namespace platform

// The display: shows the game's 800x600 RGB565 frames in the main window. The graphics layer
// keeps the frame (its front buffer) and hands the whole of it over after every change, with
// the rectangles that changed; a display may copy only those parts or present the whole frame.
// Main thread only.
//
// The window's display has two ways to present: through an SDL renderer with a streaming
// texture (the texture is updated by rectangle, but a renderer always presents its whole
// output), or by copying the changed rectangles to the window's surface and updating only
// those. Either scales the picture to the window with black bars where the aspect differs.
// Without a window (the dummy video driver) it shows nothing. Tests install a recording
// display instead.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// A part of the 800x600 frame.
struct DisplayRect {
  int x, y, width, height;
};

// The smallest rectangle holding all `count` (at least one) rectangles.
DisplayRect BoundingRect(const DisplayRect* rects, int count);

class Display {
 public:
  virtual ~Display() = default;
  // `frame` is 800x600 pixels, pitch 1600 bytes; (x, y, width, height) is the part changed.
  virtual void Present(const uint16_t* frame, int x, int y, int width, int height) = 0;
  // Several changed parts shown together, in one present. This one presents their bounding
  // rectangle; a display that can show parts apart does better.
  virtual void PresentRects(const uint16_t* frame, const DisplayRect* rects, int count);
  // Switches the window between full screen (covering the desktop) and windowed play.
  // Answers whether the requested mode is in force.
  virtual bool SetFullScreen(bool fullScreen) = 0;
  virtual bool IsMinimized() = 0;
};

// How the window's display brings a frame to the window.
enum class PresentPath {
  AUTOMATIC,       // the window surface where the renderer would draw in software, else the texture
  TEXTURE,         // a renderer with a streaming texture
  WINDOW_SURFACE,  // the window's own surface, updated by rectangle
};

// The display of the main window; never null.
std::unique_ptr<Display> CreateWindowDisplay(PresentPath path = PresentPath::AUTOMATIC);

// The desktop's size in pixels; false (and 800x600) when it cannot be asked.
bool GetDesktopSize(int& width, int& height);

}  // namespace platform

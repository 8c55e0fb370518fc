// RecordingDisplay: a display for tests that keeps every frame presented to it, with the
// rectangle that changed (the parts' bounding rectangle, and the parts themselves) and the
// clock's time, and can make each present take a while.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Clock.h"
#include "platform/Display.h"

class RecordingDisplay : public platform::Display {
 public:
  struct Frame {
    int x, y, width, height;        // the rectangle that changed
    uint32_t time;                  // the clock when it was presented
    std::vector<uint16_t> pixels;   // the whole 800x600 frame
    std::vector<platform::DisplayRect> parts;  // the parts presented together
    uint16_t At(int px, int py) const { return pixels[py * 800 + px]; }
  };

  void Present(const uint16_t* frame, int x, int y, int width, int height) override {
    frames.push_back({x, y, width, height, platform::TimeGetTime(), std::vector<uint16_t>(frame, frame + 800 * 600),
                      {{x, y, width, height}}});
    if (presentTakes) platform::SleepMs(presentTakes);
  }
  void PresentRects(const uint16_t* frame, const platform::DisplayRect* rects, int count) override {
    platform::Display::PresentRects(frame, rects, count);  // records the bounding rectangle
    if (!frames.empty()) frames.back().parts.assign(rects, rects + count);
  }
  bool SetFullScreen(bool fullScreen) override {
    fullScreenRequests.push_back(fullScreen);
    return true;
  }
  bool IsMinimized() override { return minimized; }

  std::vector<Frame> frames;
  std::vector<bool> fullScreenRequests;
  bool minimized = false;
  uint32_t presentTakes = 0;  // milliseconds each present lets pass
};

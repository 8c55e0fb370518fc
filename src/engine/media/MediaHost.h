// MediaHost: what sound and video need from the rest of the program: waiting with the interface
// alive (idle tick and message pump), input for skipping a clip, the cursor, the screen bitmap
// and its updates, and a few process-wide flags. The default host is silent: it waits without
// pumping, has no input, draws into an 800x600 screen of its own and shows nothing. The game's
// host (engine/loop/GameMediaHost.h) is installed at start-up; tests install their own.
//
// ShuttingDown, ComputerPlaysLocal and AppActive are read from the sound workers' threads and
// must be safe to call from any thread; everything else is called on the main thread only.
#pragma once

#include <cstdint>

#include "engine/core/InputEvent.h"

// The 16-bit screen bitmap that clips are drawn into (5-6-5 pixels; pitch in pixels).
struct MediaScreen {
  uint16_t* pixels = nullptr;  // first pixel of the top row
  int32_t width = 0;           // pixels
  int32_t height = 0;          // rows
  int32_t pitch = 0;           // pixels from one row to the next
};

class MediaHost {
 public:
  MediaHost();
  virtual ~MediaHost() = default;

  // One pass of the interface while sound or video waits: the idle tick, then the pump.
  virtual void IdleAndPump() {}
  // The next input event (type 0 when none).
  virtual InputEvent GetEvent() { return InputEvent{}; }
  virtual void FlushInput() {}
  virtual void HideCursor() {}
  virtual void ShowCursor() {}

  // The host's own 800x600 screen.
  virtual MediaScreen Screen();
  // Copies a rectangle of the screen bitmap to the display.
  virtual void UpdateScreenRect(int x, int y, int width, int height) {
    (void)x;
    (void)y;
    (void)width;
    (void)height;
  }
  virtual void FadeOut() {}
  virtual void FadeIn() {}
  // A message box with the OK button over the main window.
  virtual void ShowMessage(const char* text, const char* caption) {
    (void)text;
    (void)caption;
  }

  // The program has begun to close (the window is closing or the executive stops).
  virtual bool ShuttingDown() { return false; }
  // The computer plays the local player's turn (sounds are forced on then).
  virtual bool ComputerPlaysLocal() { return false; }
  // The main window is the active one.
  virtual bool AppActive() { return true; }
  // A battle screen is open (music then means a combat track).
  virtual bool CombatOpen() { return false; }
  // The adventure map's current terrain, 0 to 9.
  virtual int CurrentTerrain() { return 0; }

 private:
  uint16_t defaultScreen_[800 * 600];
};

MediaHost& Host();
// Installs a host (null restores the default one). The caller keeps ownership.
void SetMediaHost(MediaHost* host);

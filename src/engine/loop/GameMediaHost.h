// The game's media host: sound and video wait through the idle tick and the message pump, take
// their input from the input manager, draw into the window manager's screen (the host's own
// while that does not exist) and read the exit path's flags. app/Seams.cpp installs it.
#pragma once

#include "engine/media/MediaHost.h"

class GameMediaHost : public MediaHost {
 public:
  void IdleAndPump() override;
  InputEvent GetEvent() override;
  void FlushInput() override;
  MediaScreen Screen() override;
  void UpdateScreenRect(int x, int y, int width, int height) override;
  void FadeOut() override;
  void FadeIn() override;
  void ShowMessage(const char* text, const char* caption) override;
  bool ShuttingDown() override;
  bool AppActive() override;
};

// The one game host.
GameMediaHost& TheGameMediaHost();

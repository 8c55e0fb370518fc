/*
 * Passes idle work, input, shutdown state, messages and a drawing surface on to callers that reach
 * them through Host(). That function returns the object given to SetMediaHost or, with none
 * installed, a default built on first use.
 */
#include "engine/MediaHost.h"

#include <cstdio>
#include <cstring>

#include "engine/IdleTick.h"
#include "engine/InputManager.h"
#include "engine/MainWindow.h"
#include "engine/Startup.h"
#include "platform/SystemMessageBox.h"

MediaHost::MediaHost() { std::memset(defaultScreen_, 0, sizeof(defaultScreen_)); }

void MediaHost::IdleAndPump() {
  IdleTick();
  PumpMessages();
}

InputEvent MediaHost::GetEvent() { return inputManager ? inputManager->GetEvent() : InputEvent{}; }

void MediaHost::FlushInput() {
  if (inputManager) inputManager->Flush();
}

bool MediaHost::ShuttingDown() { return windowClosing || executiveStopping; }

bool MediaHost::AppActive() { return appActive; }

void MediaHost::ShowMessage(const char* text, const char* caption) {
  platform::ShowSystemMessageBox(caption, text, platform::BoxIcon::Error);
}

MediaScreen MediaHost::Screen() { return {defaultScreen_, 800, 600, 800}; }

namespace {
MediaHost* installed = nullptr;
MediaHost& DefaultHost() {
  static MediaHost host;
  return host;
}
}  // namespace

MediaHost& Host() { return installed ? *installed : DefaultHost(); }
// The host is not owned here, so it must outlive its installation; null brings the default back.
void SetMediaHost(MediaHost* host) { installed = host; }

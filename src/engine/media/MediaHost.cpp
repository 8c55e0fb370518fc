#include "engine/media/MediaHost.h"

#include <cstdio>
#include <cstring>

#include "app/Startup.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/loop/InputManager.h"
#include "engine/loop/MainWindow.h"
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

MediaScreen MediaHost::Screen() {
  if (heroWindowManager && heroWindowManager->screen && heroWindowManager->screen->pixels) {
    const Bitmap16& screen = *heroWindowManager->screen;
    return {screen.pixels, screen.width, screen.height, screen.pitch / 2};
  }
  return {defaultScreen_, 800, 600, 800};
}

void MediaHost::UpdateScreenRect(int x, int y, int width, int height) {
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(x, y, width, height);
}

void MediaHost::FadeOut() {
  if (heroWindowManager) heroWindowManager->Fade(1, false);
}

void MediaHost::FadeIn() {
  if (heroWindowManager) heroWindowManager->Fade(0, false);
}

namespace {
MediaHost* installed = nullptr;
MediaHost& DefaultHost() {
  static MediaHost host;
  return host;
}
}  // namespace

MediaHost& Host() { return installed ? *installed : DefaultHost(); }
void SetMediaHost(MediaHost* host) { installed = host; }

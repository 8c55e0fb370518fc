/*
 * Each call looks up the loop's managers afresh, since any of them may be null. Without an input
 * manager the host hands out empty events; without a window manager, updates and fades do nothing.
 */
#include "engine/loop/GameMediaHost.h"

#include "engine/gfx/Bitmap16.h"
#include "engine/loop/ExitPath.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/loop/InputManager.h"
#include "engine/loop/MainWindow.h"
#include "platform/SystemMessageBox.h"

void GameMediaHost::IdleAndPump() {
  IdleTick();
  PumpMessages();
}

InputEvent GameMediaHost::GetEvent() { return inputManager ? inputManager->GetEvent() : InputEvent{}; }

void GameMediaHost::FlushInput() {
  if (inputManager) inputManager->Flush();
}

bool GameMediaHost::ShuttingDown() { return windowClosing || executiveStopping; }

bool GameMediaHost::AppActive() { return appActive; }

void GameMediaHost::ShowMessage(const char* text, const char* caption) {
  platform::ShowSystemMessageBox(caption, text, platform::BoxIcon::Error);
}

MediaScreen GameMediaHost::Screen() {
  if (heroWindowManager && heroWindowManager->screen && heroWindowManager->screen->pixels) {
    const Bitmap16& screen = *heroWindowManager->screen;
    // The pitch counts bytes and a pixel takes two, so a pitch of 1600 becomes a stride of 800
    // pixels.
    return {screen.pixels, screen.width, screen.height, screen.pitch / 2};
  }
  return MediaHost::Screen();
}

void GameMediaHost::UpdateScreenRect(int x, int y, int width, int height) {
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(x, y, width, height);
}

void GameMediaHost::FadeOut() {
  // Without hold the fade leaves holdDark alone, so it does not itself stop later screen updates
  // from reaching the display.
  if (heroWindowManager) heroWindowManager->Fade(1, false);
}

void GameMediaHost::FadeIn() {
  if (heroWindowManager) heroWindowManager->Fade(0, false);
}

GameMediaHost& TheGameMediaHost() {
  static GameMediaHost host;
  return host;
}

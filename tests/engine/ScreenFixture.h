// ScreenTest: the managers and the recording display that every screen test runs over. The
// fixture owns the clock, the input, mouse and window managers, points the game's globals at
// them and opens an 800x600 screen whose presented frames the test can read.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RecordingDisplay.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/InputManager.h"
#include "engine/loop/MainWindow.h"
#include "engine/loop/MouseManager.h"
#include "engine/loop/Vuvidovi.h"
#include "platform/Clock.h"
#include "platform/ScriptDriver.h"

class ScreenTest : public ::testing::Test {
 protected:
  // Opens the screen; with the mouse, the cursor is drawn into the presented frames.
  void OpenScreen(bool withMouse) {
    platform::SetClockSource(&clock);
    platform::SetMessageHandler(MainWindowProc);
    input.Open(-1);
    inputManager = &input;
    mouseManager = &mouse;
    heroWindowManager = &wm;
    auto recording = std::make_unique<RecordingDisplay>();
    display = recording.get();
    InitGraphics(std::move(recording));
    InstallDisplayHooks();
    if (withMouse) mouse.Open(0);
    mouseOpened_ = withMouse;
    wm.Open(1);
    display->frames.clear();
  }
  void CloseScreen() {
    wm.Close();
    if (mouseOpened_) mouse.Close();
    ShutdownGraphics();
    platform::UnloadScript();
    heroWindowManager = nullptr;
    mouseManager = nullptr;
    inputManager = nullptr;
    crossFadesAllowed = false;
    currentMenuBar = MENU_BAR_NONE;
    menusDisabled = false;
    platform::SetClockSource(nullptr);
  }
  // Script input for a modal loop: it begins with a short wait (the loop flushes the queue once
  // before it takes events) and ends with a long one so that it never runs out.
  void Play(const std::string& lines) {
    std::string error;
    ASSERT_TRUE(platform::LoadScriptText("wait 20\n" + lines + "\nwait 100000\n", "test", error)) << error;
  }

  platform::ManualClock clock{1000};
  InputManager input;
  MouseManager mouse;
  HeroWindowManager wm;
  RecordingDisplay* display = nullptr;

 private:
  bool mouseOpened_ = false;
};

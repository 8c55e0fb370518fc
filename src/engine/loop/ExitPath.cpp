#include "engine/loop/ExitPath.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/ThreadStops.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/MainWindow.h"
#include "engine/res/StartupTexts.h"
#include "platform/SystemMessageBox.h"

bool programInitialized = false;
bool exitInProgress = false;
std::atomic<bool> windowClosing{false};
std::atomic<bool> executiveStopping{false};
std::atomic<bool> appActive{true};
bool outOfMemoryReported = false;
int exitStatus = 0;

namespace {

std::vector<std::function<void()>>& ExitSteps() {
  static std::vector<std::function<void()>> steps;
  return steps;
}

// The message of the running exit path, and whether a step has shown it.
const char* exitMessage = nullptr;
bool exitMessageShown = false;

// The one buffer into which the fatal banners are formatted.
char errorText[512];

}  // namespace

void AddExitStep(std::function<void()> step) { ExitSteps().push_back(std::move(step)); }

void ClearExitSteps() { ExitSteps().clear(); }

void ShowExitMessage() {
  if (!exitMessage || exitMessageShown) return;
  exitMessageShown = true;
  // Full screen would hide the box; leaving it here does not change the player's setting.
  if (heroWindowManager && displayHooks.hasScreen()) displayHooks.leaveFullScreen();
  platform::ShowSystemMessageBox("Unexpected Program Termination",
                                 *exitMessage ? exitMessage : "Tarnholt encountered an error.",
                                 platform::BoxIcon::Error);
}

void ShutdownAndExit(const char* message) {
  if (exitInProgress) return;
  exitInProgress = true;
  windowClosing = true;
  executiveStopping = true;
  exitMessage = message;
  exitMessageShown = false;
  // No other thread may run on while the steps free what it uses.
  StopAllThreads();

  // No copy of the list: the exit path also serves running out of memory. Steps add no steps.
  const std::vector<std::function<void()>>& steps = ExitSteps();
  for (size_t i = 0; i < steps.size(); ++i) steps[i]();
  ShowExitMessage();
  exitInProgress = false;
  ExitProcess(message && exitStatus == 0 ? 1 : exitStatus);
}

void FatalOutOfMemory() {
  if (outOfMemoryReported) return;
  outOfMemoryReported = true;
  // The general texts may not be loaded yet (or the allocation that failed was theirs).
  const char* text = GeneralText(223);
  if (!*text) text = "Out of memory.";
  std::snprintf(errorText, sizeof(errorText), "\n%s\n\nTarnholt encountered an error\n\n", text);
  ShutdownAndExit(errorText);
  outOfMemoryReported = false;
}

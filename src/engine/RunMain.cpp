#include "engine/RunMain.h"

#include <cstdlib>

#include "engine/Executive.h"
#include "engine/MainWindow.h"
#include "engine/Startup.h"
#include "engine/TTestDialog.h"

void RunMain() {
  executive->Start();
  SetMainMenuBar(MENU_BAR_MAIN);
  if (!requestedTestDialog.empty()) RunTestDialog(requestedTestDialog);
  // The shared palettes and fonts, the sound manager, the first-run speed test, the logos
  // and the menu loop that starts and ends games come here with their subsystems. Until
  // then the executive's loop runs until the player closes the window or a script ends.
  executive->MainLoop();
  ShutdownAndExit(nullptr);
  std::abort();  // not reached: the exit path ends the process
}

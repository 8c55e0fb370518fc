#include "engine/loop/MainWindow.h"

#include <string>

#include "engine/core/Manager.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/VersionInfo.h"
#include "engine/loop/ExitPath.h"
#include "engine/loop/IdleTick.h"
#include "engine/loop/InputManager.h"
#include "engine/loop/MouseManager.h"
#include "engine/loop/SessionLink.h"
#include "engine/loop/Vuvidovi.h"
#include "engine/media/SoundManager.h"
#include "engine/media/VideoPlayer.h"
#include "platform/Clock.h"
#include "platform/SystemMessageBox.h"
#include "platform/Window.h"
#include "platform/WindowMessages.h"

DisplayHooks displayHooks;
CloseRequestHooks closeRequestHooks;
bool appDeactivated = false;
bool menusDisabled = false;
int currentMenuBar = MENU_BAR_NONE;

namespace {

int rememberedMenuBar = MENU_BAR_NONE;

// The manual of this build: the keys that work everywhere. A fuller manual comes with the
// screens it describes.
constexpr const char* kManualText =
    "Tarnholt\n\n"
    "F1  shows this manual\n"
    "F4  switches between a window and the full screen\n\n"
    "Closing the window ends the game; during a game you are asked first.";

MouseMessage ToMouseMessage(platform::MessageKind kind) {
  switch (kind) {
    case platform::MessageKind::LeftDown: return MouseMessage::LeftDown;
    case platform::MessageKind::LeftUp: return MouseMessage::LeftUp;
    case platform::MessageKind::LeftDoubleClick: return MouseMessage::LeftDoubleClick;
    case platform::MessageKind::RightDown: return MouseMessage::RightDown;
    case platform::MessageKind::RightUp: return MouseMessage::RightUp;
    case platform::MessageKind::RightDoubleClick: return MouseMessage::RightDoubleClick;
    default: return MouseMessage::Move;
  }
}

// The window is going away: the program ends, unless the exit path is what closes it.
void OnDestroy() {
  windowClosing = true;
  if (!executiveStopping) ShutdownAndExit(nullptr);
}

void OnClose() {
  if (IsGameScreenActive() && !closeRequestHooks.confirmClose()) return;
  OnDestroy();
}

void OnMoved(int x, int y) {
  if (!platform::MainWindowExists()) return;
  if (platform::IsMainWindowMinimized() || platform::IsMainWindowMaximized() || windowClosing ||
      platform::IsMainWindowFullScreen())
    return;
  settings.mainGameX = x;
  settings.mainGameY = y;
  settings.Save();
}

void OnActivateApp(bool active) {
  appActive = active;
  if (!active) {
    // Samples and video pause and the system cursor shows.
    if (soundManager) soundManager->PauseSamples();
    VideoPlayer::Pause();
    if (mouseManager) mouseManager->UseSystemCursor(true);
    appDeactivated = true;
  } else if (appDeactivated) {
    // The current music starts again, samples and video resume and the drawn cursor returns.
    if (soundManager) soundManager->ReplayCurrentMusic();
    if (soundManager) soundManager->ResumeSamples();
    VideoPlayer::Resume();
    if (mouseManager) mouseManager->UseSystemCursor(false);
    appDeactivated = false;
  }
}

}  // namespace

void OnMainWindowCreated() { SeedRandom(static_cast<int>(platform::TimeGetTime())); }

void MainWindowProc(const platform::WindowMessage& message) {
  using platform::MessageKind;
  int32_t modifiers = ModifierBits(message.shift, message.ctrl, message.alt);
  switch (message.kind) {
    case MessageKind::KeyDown:
    case MessageKind::KeyUp:
      // A key the input manager does not take goes nowhere: there is no system handling.
      if (inputManager) inputManager->OnKeyMessage(message.kind == MessageKind::KeyDown, message.scanCode, modifiers);
      break;
    case MessageKind::MouseMove:
    case MessageKind::LeftDown:
    case MessageKind::LeftUp:
    case MessageKind::LeftDoubleClick:
    case MessageKind::RightDown:
    case MessageKind::RightUp:
    case MessageKind::RightDoubleClick:
      if (inputManager) inputManager->OnMouseMessage(ToMouseMessage(message.kind), message.x, message.y, modifiers);
      break;
    case MessageKind::Moved:
      OnMoved(message.x, message.y);
      break;
    case MessageKind::Minimized:
    case MessageKind::Restored:
      // The system redraws the window: what the cursor saved under itself is gone.
      if (mouseManager) mouseManager->ResetCursorState();
      break;
    case MessageKind::ActivateApp:
      OnActivateApp(message.active);
      break;
    case MessageKind::Paint:
      displayHooks.paint();
      break;
    case MessageKind::Close:
      OnClose();
      break;
    case MessageKind::Quit:
      if (!executiveStopping) ShutdownAndExit(nullptr);
      break;
    case MessageKind::ScriptEnd:
      ShutdownAndExit(nullptr);
      break;
  }
}

int HandleMenuCommand(int command) {
  switch (command) {
    case MENU_FULL_SCREEN:
      if (!displayHooks.toggleFullScreen())
        platform::ShowSystemMessageBox("Tarnholt",
                                       "This game runs in 65536 color mode. You must switch the desktop to this "
                                       "mode before playing the game.",
                                       platform::BoxIcon::Information);
      break;
    case MENU_MANUAL:
      platform::ShowSystemMessageBox("Tarnholt manual", kManualText, platform::BoxIcon::Information);
      break;
    case MENU_ABOUT:
    {
      // The system cursor shows while the box is open.
      std::string version;
      std::string line = VersionInfo().GetString("ProductVersion", version) ? "Version " + version : "";
      if (mouseManager) mouseManager->UseSystemCursor(true);
      platform::ShowSystemMessageBox("About Tarnholt", "Tarnholt\n\n" + line, platform::BoxIcon::Information);
      if (mouseManager) mouseManager->UseSystemCursor(false);
      break;
    }
    default:
      HandleGameCommand(command);
      break;
  }
  return 0;
}

int HandleGameCommand(int command) {
  if (command == MENU_QUIT) {
    platform::WindowMessage close;
    close.kind = platform::MessageKind::Close;
    MainWindowProc(close);
  }
  return 0;
}

void SetMainMenuBar(int menuBar) {
  if (menuBar != MENU_BAR_NONE) rememberedMenuBar = menuBar;
  currentMenuBar = rememberedMenuBar;
}

void EnableMenuItems(bool enable) {
  if (currentMenuBar == MENU_BAR_NONE || menusDisabled == !enable) return;
  menusDisabled = !enable;
}

void TearDownMenus() { currentMenuBar = MENU_BAR_NONE; }

void ShutdownDisplay() {
  displayHooks.shutdown();
  TearDownMenus();
}

namespace {
bool busyNextPump = false;  // set by ContinueBusy until the next pump
}  // namespace

void ContinueBusy() { busyNextPump = true; }

bool PumpMessages(bool mayRest) {
  if (busyNextPump) {
    busyNextPump = false;
    mayRest = false;
  }
  // Looking at the messages is the idle point: the player sees what was drawn before it. A
  // game busy with work of its own shows it only once it has waited a while.
  if (mayRest) PresentHeld();
  else PresentHeldIfOverdue();
  for (;;) {
    platform::DispatchPendingMessages(mayRest);
    // Minimised, a single-player game stands still; a network game must go on serving its
    // session.
    if (platform::IsMainWindowMinimized() && !Session().NetworkGame()) {
      platform::WaitAndDispatchMessage();
      continue;
    }
    break;
  }
  VideoPlayer::Service();
  return false;
}

int WaitUntil(uint32_t time) {
  for (;;) {
    int32_t past = static_cast<int32_t>(platform::TimeGetTime() - time);
    if (past >= 0) return past;
    platform::WakeBy(time);
    PumpMessages();
    IdleTick();
    // Lets a millisecond pass: the system clock sleeps, a script's clock moves on.
    if (static_cast<int32_t>(platform::TimeGetTime() - time) < 0) platform::SleepMs(1);
  }
}

int WaitFor(int milliseconds) { return WaitUntil(platform::TimeGetTime() + static_cast<uint32_t>(milliseconds)); }

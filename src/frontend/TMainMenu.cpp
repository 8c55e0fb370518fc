#include "frontend/TMainMenu.h"

#include "engine/core/FileQueries.h"
#include "engine/core/ScanCodes.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/loop/MouseManager.h"
#include "engine/media/SoundManager.h"
#include "engine/media/VideoPlayer.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TWidget.h"
#include "frontend/FrontEndHooks.h"
#include "net/CDPlaySession.h"
#include "platform/Clock.h"

TMainMenu* mainMenu = nullptr;
uint32_t (*mainMenuFreeSpace)() = GetFreeDiskSpace;

namespace {

constexpr int BUTTON_X = 520;
constexpr int BUTTON_WIDTH = 250;
constexpr int BUTTON_HEIGHT = 140;
// The rectangle of the buttons' column that a redraw copies to the display.
constexpr int COLUMN_Y = 4;
constexpr int COLUMN_HEIGHT = 567;
constexpr uint32_t LOBBY_AUTO_START_MS = 10000;
constexpr int QUIT_QUESTION = 70;
constexpr int LOW_DISK_WARNING = 708;

bool firstShow = true;
int32_t hoverId = -1;
// The highlight must be taken again from where the pointer is, not from a move: the menu was
// just built, or a box over it has closed.
bool hoverStale = true;
uint32_t builtAt = 0;  // taken only for a lobby launch

bool IsMenuItem(int32_t item) { return item >= MAIN_MENU_NEW_GAME && item <= MAIN_MENU_QUIT; }

// The right-click help of a menu control: the first section of "Help.txt", in id order.
const char* HelpText(int32_t id) {
  const HelpTextPair* section = helpTexts[0];
  return section && section[id - MAIN_MENU_NEW_GAME].help ? section[id - MAIN_MENU_NEW_GAME].help : "";
}

// Asks before quitting (no question for a lobby launch); the clip waits meanwhile.
bool ConfirmQuit() {
  if (lobbyLaunched) return true;
  VideoPlayer::Pause();
  const bool yes = frontEndHooks.askOkCancel(GeneralText(QUIT_QUESTION));
  VideoPlayer::Resume();
  hoverStale = true;
  return yes;
}

// Highlights the menu button at (x, y), and no other; true when that changed what shows.
bool HighlightAt(int x, int y) {
  const int id = mainMenu->WidgetIdAt(x, y);
  if (id == hoverId) return false;
  hoverId = id;
  for (int32_t item = MAIN_MENU_NEW_GAME; item <= MAIN_MENU_QUIT; ++item)
    if (mainMenu->FindWidget(item)) mainMenu->ClearWidgetFlags(item, WIDGET_HIGHLIGHTED);
  if (id != -1) mainMenu->SetWidgetFlags(id, WIDGET_HIGHLIGHTED);
  return true;
}

int EndMenu(InputEvent& event, int32_t choice) {
  heroWindowManager->resultId = choice;
  event = InputEvent{};
  event.type = EVENT_COMMAND;
  event.subtype = CMD_CLOSE;
  event.item = CLOSE_ITEM;
  return EVENT_REWRITTEN;
}

}  // namespace

TMainMenu::TMainMenu() : TWindow(0, 0, 800, 600, 0) {
  mainMenu = this;
  hoverId = -1;
  hoverStale = true;
  Own(new TButton(BUTTON_X, 4, BUTTON_WIDTH, BUTTON_HEIGHT, MAIN_MENU_NEW_GAME, "mmenung.def", 0, 1, false, SCAN_N, 0));
  Own(new TButton(BUTTON_X, 114, BUTTON_WIDTH, BUTTON_HEIGHT, MAIN_MENU_LOAD_GAME, "mmenulg.def", 0, 1, false, SCAN_L,
                  0));
  Own(new TButton(BUTTON_X, 431, BUTTON_WIDTH, BUTTON_HEIGHT, MAIN_MENU_QUIT, "mmenuqt.def", 0, 1, false, SCAN_ESCAPE,
                  0));
  AttachAllWidgets();
  // A lobby launch has no high-score or credits controls to hide in this edition; it starts
  // a new game by itself after a while.
  if (lobbyLaunched) builtAt = platform::TimeGetTime();
}

TMainMenu::~TMainMenu() {
  mainMenu = nullptr;
  DeleteWidgets();
}

int32_t TMainMenu::Run() {
  if (soundManager) soundManager->PlayMusic("MainMenu", 0, true);
  heroWindowManager->RunModal(this, MainMenuCallback, false);
  return heroWindowManager->resultId;
}

void ResetMainMenuState() {
  firstShow = true;
  hoverId = -1;
  hoverStale = true;
  builtAt = 0;
}

int MainMenuCallback(InputEvent& event) {
  if (firstShow) {
    firstShow = false;
    if (mainMenuFreeSpace() < MAIN_MENU_LOW_DISK_BYTES) {
      frontEndHooks.showMessage(GeneralText(LOW_DISK_WARNING));
      return EndMenu(event, CHOICE_QUIT);
    }
  }
  IdleTick();
  if (heroWindowManager->holdDark) heroWindowManager->Fade(0, false);

  bool redraw = false;
  if (event.type == EVENT_COMMAND && (event.modifiers & MOD_RIGHT_BUTTON)) {
    // Help on a right-click, never a choice.
    if ((event.subtype == CMD_PRESSED || event.subtype == CMD_RIGHT_CLICK) && IsMenuItem(event.item) && !lobbyLaunched) {
      frontEndHooks.showPopup(HelpText(event.item));
      hoverStale = true;
    }
  } else if (event.type == EVENT_COMMAND) {
    if (!IsMenuItem(event.item)) return EVENT_UNUSED;
    if (event.subtype == CMD_RELEASED && (event.item != MAIN_MENU_QUIT || ConfirmQuit()))
      return EndMenu(event, event.item);
  } else if (event.type == EVENT_MOUSE_MOVE && mainMenu) {
    redraw = HighlightAt(event.x, event.y);
  }
  if (hoverStale && mainMenu && mouseManager) {
    hoverStale = false;
    hoverId = -2;  // whatever the pointer is over now, draw it so
    redraw = HighlightAt(mouseManager->mouseX, mouseManager->mouseY) || redraw;
  }

  if ((VideoPlayer::IsFrameReady() || redraw) && mainMenu) {
    mainMenu->Redraw(false, MAIN_MENU_NEW_GAME, MAIN_MENU_QUIT);
    heroWindowManager->UpdateScreenRect(BUTTON_X, COLUMN_Y, BUTTON_WIDTH, COLUMN_HEIGHT);
    VideoPlayer::ShowFrame();
  }
  if (lobbyLaunched && !platform::TimeReached(builtAt + LOBBY_AUTO_START_MS, platform::TimeGetTime()))
    return EndMenu(event, CHOICE_NEW_GAME);
  return EVENT_USED;
}

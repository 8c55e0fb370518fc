/*
 * Draws one static screen when opened and then waits for Esc. Main stores the main-menu choice in
 * pendingGameEndRequest and rewrites the key press into an exit request, which the caller receives
 * through the same event object. Other events come back as EVENT_UNUSED.
 */
#include "engine/GameScreenStandIn.h"

#include <string>

#include "engine/Font.h"
#include "engine/HeroWindowManager.h"
#include "engine/RunMain.h"
#include "world/Game.h"

namespace {

constexpr int SCAN_ESCAPE = 1;
constexpr int TEXT_COLOUR = 1;
constexpr int CENTRED_BOTH_WAYS = 5;

void DrawScreen() {
  // Without a window manager or its screen bitmap nothing is drawn, yet Open still reports
  // success.
  Bitmap16* screen = heroWindowManager ? heroWindowManager->screen.get() : nullptr;
  if (!screen) return;
  screen->FillRect(0, 0, 800, 600, 0x0200);  // dark green
  if (bigFont) {
    const std::string text = currentMapName + "\n\nPress Esc to return to the main menu.";
    bigFont->DrawText(text, *screen, 0, 0, 800, 600, TEXT_COLOUR, CENTRED_BOTH_WAYS, -1);
  }
  heroWindowManager->UpdateScreenRect(0, 0, 800, 600);
}

}  // namespace

GameScreenStandIn::GameScreenStandIn() { SetName("gameScreen"); }

int GameScreenStandIn::Open(int newPriority) {
  priority = newPriority;
  kind = MANAGER_ADVENTURE;
  state = MANAGER_OPEN;
  DrawScreen();
  return 0;
}

void GameScreenStandIn::Close() { state = MANAGER_CLOSED; }

int GameScreenStandIn::Main(InputEvent& event) {
  if (event.type != EVENT_KEY_DOWN || event.subtype != SCAN_ESCAPE) return EVENT_UNUSED;
  pendingGameEndRequest = CHOICE_MAIN_MENU;
  // Clears the key press first, so that none of its fields travel on with the exit request.
  event = InputEvent{};
  event.type = EVENT_EXIT_REQUEST;
  event.subtype = EXIT_END_LOOP;
  return EVENT_REWRITTEN;
}

GameScreenStandIn* GetGameScreenStandIn() {
  static GameScreenStandIn screen;
  return &screen;
}

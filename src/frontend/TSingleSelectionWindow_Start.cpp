// The game start from the selection window: the checks of the main button, the load of the
// chosen saved game or the new game from the chosen map, and the set-up table written into
// the game's player records and set-up.
//
// A start that fails leaves the window open and says why. A saved game that cannot be read
// changes nothing of the game (the world's loader reads into a scratch game first); the week
// and month event state is not part of a saved game and survives every load.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/FormatString.h"
#include "engine/loop/MouseManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TWidget.h"
#include "frontend/TSingleSelectionWindow.h"
#include "net/CDPlaySession.h"
#include "net/TurnTimer.h"
#include "world/Game.h"
#include "world/NewDay.h"
#include "world/ScenarioSetup.h"
#include "world/TurnSequence.h"

namespace {

constexpr int WAIT_FRAME = 1;
constexpr uint32_t MS_PER_MINUTE = 60000;

uint32_t TurnLengthMs(int index) {
  if (index < 0 || index >= TURN_DURATION_COUNT) index = TURN_DURATION_NO_LIMIT;
  return static_cast<uint32_t>(turnDurationMinutes[static_cast<size_t>(index)]) * MS_PER_MINUTE;
}

std::string SetupFileName() {
  const auto& name = game->setup.mapFileName;
  return std::string(name.data(), strnlen(name.data(), name.size()));
}

}  // namespace

bool TSingleSelectionWindow::StartGame() {
  if (game->scenarioHeader.version != HEADER_VERSION_OK) return false;
  if (TWidget* main = FindWidget(SEL_MAIN_BUTTON); main && (main->flags & WIDGET_DISABLED)) return false;
  if (list->entryCount == 0) {
    ShowMessage(GeneralText(TEXT_START_EMPTY_LIST));
    return false;
  }
  const SetupPlayerSlot* local = HotSeat() ? &playerSetup->players[0] : playerSetup->LocalSlot();
  if (!loadMode && (!local || local->colour < 0)) {
    ShowMessage(GeneralText(TEXT_START_NO_COLOUR));
    return false;
  }
  if (Multiplayer()) {
    int seated = 0;
    for (const SetupPlayerSlot& slot : playerSetup->players)
      if (slot.playerId != 0 && slot.colour >= 0) ++seated;
    if (seated < 2) {
      ShowMessage(GeneralText(TEXT_START_TOO_FEW));
      return false;
    }
  }
  if (mouseManager) mouseManager->SetCursor(WAIT_FRAME, CURSOR_SET_ADVENTURE);
  ShowLoadingBar();
  const bool started = loadMode ? StartLoadedGame() : StartNewGame();
  if (!started) {
    HideLoadingBar();
    if (mouseManager) mouseManager->SetCursor(0, CURSOR_SET_DEFAULT);
    Redraw(true, -ALL_IDS, ALL_IDS);
    DrawList();
  }
  return started;
}

bool TSingleSelectionWindow::StartLoadedGame() {
  AdvanceLoadingBar(true);
  turnTimer.SetLength(TurnLengthMs(game->setup.frontEndSetting));
  AdvanceLoadingBar(true);
  if (!Multiplayer()) playerSetup->AssignDefaultColours();
  const std::string name = SetupFileName();
  const int32_t events[4] = {weekThemeKind, weekThemeArgument, monthThemeKind, monthThemeArgument};
  std::string error;
  const bool loaded = game->LoadGame(name, false, &error);
  weekThemeKind = events[0];
  weekThemeArgument = events[1];
  monthThemeKind = events[2];
  monthThemeArgument = events[3];
  if (!loaded) {
    ShowMessage(FormatText(GeneralText(TEXT_LOAD_FAILED), name.c_str()));
    return false;
  }
  AdvanceLoadingBar(true);
  // Alone at the table, the player takes the colour whose turn the saved game was at.
  if (!Multiplayer())
    if (SetupPlayerSlot* local = playerSetup->LocalSlot()) local->colour = currentPlayerIndex;
  ApplyPlayerTable(false);
  AdvanceLoadingBar(true);
  return true;
}

bool TSingleSelectionWindow::StartNewGame() {
  turnTimer.SetLength(TurnLengthMs(turnDurationIndex));
  ApplyPlayerTable(true);
  AdvanceLoadingBar(true);
  // The player records, the set-up and the header stay; the rest of the old state goes.
  game->ResetState();
  AdvanceLoadingBar(true);
  lastMapPath = SetupFileName();
  startHeroes.fill(-1);
  for (const SetupPlayerSlot& slot : playerSetup->players)
    if (slot.playerId != 0 && slot.colour >= 0 && slot.colour < MAX_PLAYERS)
      startHeroes[static_cast<size_t>(slot.colour)] = slot.ChosenHero();
  std::string error;
  if (!game->StartNewGame(lastMapPath, &startHeroes, &error)) {
    ShowMessage(FormatText(GeneralText(TEXT_LOAD_FAILED), lastMapPath.c_str()));
    return false;
  }
  AdvanceLoadingBar(true);
  return true;
}

void TSingleSelectionWindow::ApplyPlayerTable(bool firstStart) {
  humanPlayerCount = 0;
  for (Player& player : game->players) player.isLocal = player.isHuman = 0;
  if (HotSeat()) {
    for (int colour = 0; colour < MAX_PLAYERS; ++colour) {
      if (playerSetup->RecordOfColour(colour).playerId == 0) continue;
      game->players[colour].isHuman = game->players[colour].isLocal = 1;
      ++humanPlayerCount;
    }
  } else {
    const SetupPlayerSlot* local = playerSetup->LocalSlot();
    localPlayerIndex = local && local->colour >= 0 && local->colour < MAX_PLAYERS ? local->colour : -1;
    if (localPlayerIndex >= 0) game->players[localPlayerIndex].isHuman = game->players[localPlayerIndex].isLocal = 1;
    humanPlayerCount = 1;
  }
  for (int colour = 0; colour < MAX_PLAYERS; ++colour) {
    const SetupPlayerSlot& record = playerSetup->RecordOfColour(colour);
    Player& player = game->players[colour];
    const std::string name = record.playerId != 0 ? record.name : GeneralText(TEXT_COMPUTER_NAME);
    std::snprintf(player.name, sizeof(player.name), "%s", name.c_str());
    startBonuses[static_cast<size_t>(colour)] = record.startingBonus;
    if (loadMode) continue;
    GameSetup& setup = game->setup;
    setup.startingBonus[colour] = static_cast<uint8_t>(record.startingBonus);
    setup.chosenHero[colour] = 255;
    if (record.townChoice != -1) {
      setup.townType[colour] = record.townChoice;
    } else if (record.playerId == 0 && static_cast<int8_t>(setup.seat[colour]) >= 0) {
      // A person's colour keeps the town of the selected entry's set-up; a computer's random
      // town is drawn now.
      setup.townType[colour] = PickRandomSetBit(game->scenarioHeader.players[colour].allowedTownTypes, false);
    }
    setup.handicap[colour] = record.handicap;
  }
  if (firstStart) SetInitialCurrentPlayer(*game);
  viewingPlayerIndex = HotSeat() || localPlayerIndex < 0 ? currentPlayerIndex : localPlayerIndex;
  viewingPlayerBit = static_cast<uint8_t>(1u << (viewingPlayerIndex & 7));
}

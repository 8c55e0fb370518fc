// The game start from the selection window: the checks of the main button, the load of the
// chosen saved game or the new game from the chosen map, and the set-up table written into
// the game's player records and set-up.
//
// A start that fails leaves the window open and says why. A saved game that cannot be read
// changes nothing of the game (the world's loader reads into a scratch game first); the week
// and month event state is not part of a saved game and survives every load.
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/FormatString.h"
#include "engine/loop/MouseManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TWidget.h"
#include "engine/core/BinaryReader.h"
#include "frontend/SetupRoom.h"
#include "frontend/TSingleSelectionWindow.h"
#include "net/CDPlaySession.h"
#include "net/GameTransfer.h"
#include "net/NetMsgCatalogue.h"
#include "net/TurnTimer.h"
#include "world/Game.h"
#include "world/NewDay.h"
#include "world/SavedGame.h"
#include "world/ScenarioSetup.h"
#include "world/TurnSequence.h"

namespace {

constexpr int WAIT_FRAME = 1;
constexpr uint32_t MS_PER_MINUTE = 60000;

constexpr size_t MAP_HEADER_MSG_TAIL = 32;  // bytes after the header that receivers do not read

NetMsg EmptyMessage(int32_t type) {
  NetMsg msg;
  msg.InitHeader(type, NET_MSG_HEADER_SIZE);
  return msg;
}

void SendToAll(NetMsg msg, bool compress) { SendNetMsgToId(msg, DPID_ALLPLAYERS, compress, true); }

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
  // Nobody may join a game that is being started.
  if (networkGameFlag) SetupRoom::CloseToNewcomers(true);
  ShowLoadingBar();
  const bool started = loadMode ? StartLoadedGame() : StartNewGame();
  if (!started) {
    // A start that failed opens the room again.
    if (networkGameFlag) SetupRoom::CloseToNewcomers(false);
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
  if (networkGameFlag) SendToAll(EmptyMessage(MSG_GAME_STARTING), false);
  const std::string name = SetupFileName();
  const int32_t events[4] = {weekThemeKind, weekThemeArgument, monthThemeKind, monthThemeArgument};
  std::string error;
  platform::FileProblem problem = platform::FileProblem::NONE;
  const bool loaded = game->LoadGame(name, false, &error, &problem);
  weekThemeKind = events[0];
  weekThemeArgument = events[1];
  monthThemeKind = events[2];
  monthThemeArgument = events[3];
  if (!loaded) {
    std::fprintf(stderr, "Tarnholt: the saved game %s is not loaded: %s\n", name.c_str(), error.c_str());
    ShowMessage(SavedGameProblemText(TEXT_LOAD_FAILED, name, problem));
    return false;
  }
  AdvanceLoadingBar(true);
  // Alone at the table, the player takes the colour whose turn the saved game was at.
  if (!Multiplayer())
    if (SetupPlayerSlot* local = playerSetup->LocalSlot()) local->colour = currentPlayerIndex;
  ApplyPlayerTable(false);
  if (networkGameFlag) {
    SendToAll(BuildPlayerTableMsg(playerSetup->players, playerSetup->colourRecords), true);
    if (!SendSavedGame(NET_ALL_PLAYERS, false, false, true)) return false;
  }
  AdvanceLoadingBar(true);
  return true;
}

bool TSingleSelectionWindow::StartNewGame() {
  turnTimer.SetLength(TurnLengthMs(turnDurationIndex));
  ApplyPlayerTable(true);
  AdvanceLoadingBar(true);
  if (networkGameFlag) SendToAll(EmptyMessage(MSG_GAME_STARTING), false);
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
  if (networkGameFlag) {
    // The guests reset their game on the header and take the table; then the game travels to
    // all as the base copy of later turns.
    BinaryWriter header;
    WriteScenarioHeaderFixed(header, game->scenarioHeader);
    header.Zeros(MAP_HEADER_MSG_TAIL);
    NetMsg msg;
    msg.InitHeader(MSG_MAP_HEADER, NET_MSG_HEADER_SIZE + static_cast<int32_t>(header.Size()));
    std::copy(header.Data().begin(), header.Data().end(), msg.block.begin() + NET_MSG_HEADER_SIZE);
    SendToAll(std::move(msg), false);
    SendToAll(BuildPlayerTableMsg(playerSetup->players, playerSetup->colourRecords), true);
    if (!SendSavedGame(NET_ALL_PLAYERS, false, false, true)) return false;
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
  } else if (networkGameFlag) {
    // Each person's colour carries the person's name and network id; this machine's is local.
    for (int colour = 0; colour < MAX_PLAYERS; ++colour) {
      const SetupPlayerSlot& record = playerSetup->RecordOfColour(colour);
      if (record.playerId != 0) {
        game->players[colour].SetNetworkIdentity(record.name, record.playerId);
        ++humanPlayerCount;
      } else {
        game->players[colour].ClearNetworkIdentity();
      }
    }
    const SetupPlayerSlot* local = playerSetup->LocalSlot();
    localPlayerIndex = local && local->colour >= 0 && local->colour < MAX_PLAYERS ? local->colour : -1;
    if (localPlayerIndex >= 0) game->players[localPlayerIndex].isHuman = game->players[localPlayerIndex].isLocal = 1;
    if (IsHost() && firstStart && localPlayerIndex >= 0) currentPlayerIndex = localPlayerIndex;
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

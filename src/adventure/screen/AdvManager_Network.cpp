// The adventure screen in a network game: its listener on the session, and the turn that comes
// to this machine with a received game.
#include <string>

#include "adventure/screen/AdvManager.h"
#include "adventure/screen/AdvNetMsgHook.h"
#include "adventure/screen/AdvTurnScreen.h"
#include "adventure/screen/MapViewTables.h"
#include "adventure/screen/TAdvMapWindow.h"
#include "engine/core/FormatString.h"
#include "engine/core/Settings.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/media/SoundManager.h"
#include "engine/res/StartupTexts.h"
#include "net/CDPlaySession.h"
#include "net/NetMessages.h"
#include "net/TurnTimer.h"
#include "platform/Clock.h"
#include "world/Game.h"
#include "world/NewDay.h"
#include "world/TurnScreen.h"
#include "world/TurnSequence.h"

namespace {

constexpr int TEXT_YOUR_TURN = 14;  // "%s": this machine's player
constexpr int TEXT_TIME_IS_UP = 202;
constexpr int TEXT_CHEAT_USED = 332;
constexpr int TEXT_KEEP_SOLO = 663;
constexpr int TURN_CALL_TIME_OUT_MS = 15000;
constexpr int TIME_IS_UP_BOX_MS = 15000;
constexpr int SOLO_QUESTION_MS = 2000;
constexpr int BOX_TIMED_OUT = 9999;  // the box's answer when its time ran out
constexpr const char* TURN_START_TRACK = "aitheme0";

// A box of one general text line through the turn screen; true for OK (or the time running out).
bool ShowLine(int line, int style, int timeoutMs) {
  ScreenMessage m;
  m.textId = line;
  m.text = GeneralText(line);
  m.style = style;
  m.timeoutMs = timeoutMs;
  return Screen().ShowMessage(m) != MESSAGE_ANSWER_NO;
}

bool cheatNoticeShown = false;  // the cheat notice comes once per run

// The computer has been playing this machine's player (solo play): the player may take the
// game back now. Cancel within 2 s gives the player back its seat; OK or silence keeps the
// computer playing.
void AskAboutSoloPlay() {
  soloPlay = false;
  if (ShowLine(TEXT_KEEP_SOLO, 2, SOLO_QUESTION_MS)) {
    soloPlay = true;
    return;
  }
  if (soloPlayer >= 0 && soloPlayer < MAX_PLAYERS) {
    Player& player = game->players[static_cast<size_t>(soloPlayer)];
    player.isHuman = player.isLocal = 1;
  }
}

// The player at this machine is called to its turn: the box comes back every 15 s until it is
// answered or the turn's time is up.
void AnnounceNetworkTurn() {
  if (soloPlay || !game) return;
  const int local = game->GetLocalPlayerIndex();
  const std::string text = FormatText(GeneralText(TEXT_YOUR_TURN), game->GetPlayerName(local));
  ScreenMessage call;
  call.textId = TEXT_YOUR_TURN;
  call.text = text;
  call.components.push_back({COMPONENT_PLAYER_FLAG, 0, local});
  call.timeoutMs = TURN_CALL_TIME_OUT_MS;
  do {
    if (heroWindowManager) heroWindowManager->resultId = -1;
    Screen().ShowMessage(call);
  } while (heroWindowManager && heroWindowManager->resultId == BOX_TIMED_OUT && !turnTimer.IsExpired());
}

}  // namespace

void AdvManager::OpenNetListener() {
  if (!networkGameFlag || !networkSession || netListener) return;
  netListener = std::make_unique<AdvNetMsgHook>();
  networkSession->SetMessageHook(netListener.get());
}

void AdvManager::CloseNetListener() {
  // The listener unlinks itself when it is still the head.
  netListener.reset();
}

void AdvManager::PollNetListener() {
  if (!netListener || !networkSession || networkSession->GetMessageHook() != netListener.get()) return;
  bool got = false;
  netListener->Poll(false, got);
}

void AdvManager::TakeReceivedGame(bool saveBaseCopy) {
  if (!game) return;
  turnTimer.Reset();
  const int32_t kept[] = {monthThemeKind, monthThemeArgument, weekThemeKind, weekThemeArgument};
  std::string error;
  if (!game->LoadGame(settings.networkReceivedCopyName, false, &error)) {
    // The running game stays; the sender's copy is refused.
    std::fprintf(stderr, "Network: the received game does not load: %s\n", error.c_str());
    return;
  }
  if (saveBaseCopy) game->SaveGame("orig.dat", false, false, false, true);
  monthThemeKind = kept[0];
  monthThemeArgument = kept[1];
  weekThemeKind = kept[2];
  weekThemeArgument = kept[3];
  adventureTurnScreen.OnGameLoaded(currentPlayer && currentPlayer->IsLocalHuman());
  TakeTurnFromNetwork();
}

void AdvManager::TakeTurnFromNetwork() {
  if (!game || !currentPlayer) return;
  if (game->playerDefeated[static_cast<size_t>(currentPlayerIndex)]) UpdateLocalTurnFlag();
  const bool localHuman = currentPlayer->IsLocalHuman();
  if (localHuman) {
    if (soloPlay) AskAboutSoloPlay();
    adventureTurnScreen.EnableTurnControls(true);
    turnButtonsEnabled = true;
    localTurnFlag = true;
    NetMsg turn = EncodeNetMsg(TurnStartMsg{game->GetLocalPlayerIndex()});
    SendNetMsg(turn, NET_ALL_PLAYERS, false, true);
    turnTimer.Start();
    AnnounceNetworkTurn();
    turnOwner = game->GetLocalPlayerIndex();
    localTurnBegun = true;
    adventureTurnScreen.ShowLocalTurn();
  }
  PlayTurnStartMusic();
  game->BeginLocalTurn();
  if (window) window->UpdateResourceBar(true, true);
  if (localHuman) RefreshMouseOver();
  if (soundManager) soundManager->AllowSounds();
  if (game->cheatUsed && !cheatNoticeShown) {
    cheatNoticeShown = true;
    ShowLine(TEXT_CHEAT_USED, 1, -1);
  }
}

void AdvManager::PlayTurnStartMusic() {
  if (!networkGameFlag || !game || !currentPlayer || !currentPlayer->IsLocalHuman()) return;
  const bool gameStart = game->day == 1 && game->week == 1 && game->month == 1;
  if (game->day == 1 && !gameStart) return;
  if (soundManager) {
    soundManager->AllowSounds();
    soundManager->PlayMusic(TURN_START_TRACK, 0, true);
    soundManager->BeginMutedTurn();
  }
  jingleTime = platform::TimeGetTime();
  if (jingleTime == 0) jingleTime = 1;
}

void AdvManager::ResumeMusicAfterJingle() {
  if (jingleTime == 0 || (soundManager && soundManager->SoundClosed()) || settings.musicVolume == 0) return;
  if (platform::TimeGetTime() - jingleTime <= JINGLE_MS) return;
  jingleTime = 0;
  PlayTerrainMusic(terrainMusicIndex);
  UpdateAmbientSoundsAtViewCentre(true);
}

bool AdvManager::EndTurnWhenTimeIsUp() {
  if (!networkGameFlag || !turnTimer.IsExpired()) return false;
  ShowLine(TEXT_TIME_IS_UP, 1, TIME_IS_UP_BOX_MS);
  turnTimer.Reset();
  EndTurn();
  return true;
}

// The drop recovery. Who takes the turn over is decided only by the session's host (or by the
// machine that just became the host), so that two machines never both take it; the machine that
// takes it reloads the last copy of the game that travelled, which every machine that played
// since has seen.
#include "net/PlayerDrop.h"

#include <cstdio>
#include <set>
#include <string>

#include "engine/core/FormatString.h"
#include "engine/core/Settings.h"
#include "engine/res/StartupTexts.h"
#include "net/CDPlaySession.h"
#include "net/ChatLog.h"
#include "net/NetMessages.h"
#include "net/PtrArray.h"
#include "world/Game.h"
#include "world/TurnSequence.h"

DropRecoveryHooks dropRecoveryHooks{.endTurn = [] {
  if (game) game->EndTurn();
}};

namespace {

void DropLog(const std::string& text) { std::fprintf(stderr, "Network: %s\n", text.c_str()); }

bool ValidPlayer(int index) { return index >= 0 && index < MAX_PLAYERS; }

void MakeCurrent(int index) {
  currentPlayerIndex = index;
  currentPlayer = &game->players[static_cast<size_t>(index)];
  currentPlayerBit = static_cast<uint8_t>(1u << index);
}

// The player `index` takes the turn over: this machine itself, or the machine of that player
// told so.
void PassRecoveryTo(int index, int32_t droppedId) {
  if (index == game->GetLocalPlayerIndex()) {
    OnPlayerDropUpdateMsg(droppedId);
    return;
  }
  NetMsg update = EncodeNetMsg(PlayerDropUpdateMsg{droppedId});
  SendNetMsg(update, index, false, true);
}

bool IsHostHere() { return networkSession && networkSession->IsHost(); }

void SayPlayerLeft(int index) {
  chatLog.AddPlayerLeftLine(
      "%s", FormatText(GeneralText(TEXT_PLAYER_LEFT), game->players[static_cast<size_t>(index)].name).c_str());
}

}  // namespace

int PreviousHumanPlayer(int from) {
  if (!game || !ValidPlayer(from)) return -1;
  for (int k = 0; k < MAX_PLAYERS; ++k) {
    const int i = (from - k + MAX_PLAYERS) % MAX_PLAYERS;
    if (game->players[static_cast<size_t>(i)].IsHuman()) return i;
  }
  return -1;
}

void SyncPlayersWithSession() {
  if (!game || !networkSession) return;
  PtrArray<PlayerRecord> members;
  if (!networkSession->EnumPlayers(members)) {
    // Without the member list nobody can be told apart from a departed player.
    DropLog("the session's players cannot be listed; the player records stay as they are");
    return;
  }
  std::set<int32_t> live;
  for (uint32_t i = 0; i < members.Count(); ++i)
    if (const PlayerRecord* m = members.Get(i)) live.insert(static_cast<int32_t>(m->id));
  for (Player& p : game->players)
    if (p.networkId == 0 || !live.count(p.networkId)) p.ClearNetworkIdentity();
  networkPlayerCount = static_cast<int>(members.Count());
  members.Clear(true);
}

void HandlePlayerDrop(uint32_t id) {
  if (!game || id == 0) return;
  const int index = game->FindPlayerByNetworkId(static_cast<int32_t>(id));
  if (!ValidPlayer(index)) return;
  SayPlayerLeft(index);
  SyncPlayersWithSession();
  if (index != turnOwner) return;
  const int next = PreviousHumanPlayer(index);
  if (next < 0) {
    DropLog("no human player is left to take the turn over");
    return;
  }
  MakeCurrent(next);
  turnOwner = next;
  if (IsHostHere()) PassRecoveryTo(next, static_cast<int32_t>(id));
}

void OnNewHost() {
  if (game && !game->IsHumanPlayer(turnOwner) && ValidPlayer(currentPlayerIndex)) {
    const int next = PreviousHumanPlayer(currentPlayerIndex);
    if (next >= 0) {
      MakeCurrent(next);
      PassRecoveryTo(next, -1);
    }
  }
  chatLog.AddSystemLine("%s", GeneralText(TEXT_NEW_HOST_NOTICE));
}

void OnPlayerDropUpdateMsg(int32_t droppedId) {
  if (!game) return;
  dropRecoveryHooks.notice(true);
  std::string error;
  if (!game->LoadGame(settings.networkSentCopyName, false, &error) &&
      !game->LoadGame(settings.networkReceivedCopyName, false, &error)) {
    // Play goes on with the game in memory.
    DropLog("no network copy of the game loads: " + error);
  }
  dropRecoveryHooks.notice(false);
  SyncPlayersWithSession();
  if (droppedId != 0 && droppedId != -1) {
    const int dropped = game->FindPlayerByNetworkId(droppedId);
    if (ValidPlayer(dropped)) {
      // The host's word came before this machine saw the player go (its own notice then finds
      // nobody to name): the player hears who left here.
      SayPlayerLeft(dropped);
      game->players[static_cast<size_t>(dropped)].ClearNetworkIdentity();
    }
  }
  const int local = game->GetLocalPlayerIndex();
  if (!ValidPlayer(local)) return;
  MakeCurrent(local);
  turnOwner = local;
  viewingPlayerIndex = local;
  viewingPlayerBit = currentPlayerBit;
  if (localTurnBegun) {
    // This machine's player has had its turn today: the turn passes on, to every machine.
    sendGameToAllPending = true;
    dropRecoveryHooks.endTurn();
  } else {
    dropRecoveryHooks.takeTurn();
  }
}

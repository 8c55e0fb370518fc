/*
 * Holds the network state that the turn code shares and decides whether this machine performs the
 * current turn. Until a network side is installed, Network() hands out a silent one.
 */
#include "world/TurnNetwork.h"

#include "world/Game.h"

bool networkGameFlag = false;
int networkPlayerCount = 0;
bool localTurnFlag = false;
bool sendGameToAllPending = false;
TurnNetwork* turnNetwork = nullptr;

TurnNetwork& Network() {
  static TurnNetwork silent;
  return turnNetwork ? *turnNetwork : silent;
}

void UpdateLocalTurnFlag() {
  if (!networkGameFlag || !game) {
    localTurnFlag = true;
    return;
  }
  const int a = currentPlayerIndex;
  if (a < 0 || a >= MAX_PLAYERS) {
    localTurnFlag = false;
    return;
  }
  auto live = [](int i) { return !game->playerDefeated[i] && game->IsHumanPlayer(i); };
  if (game->playerDefeated[a]) {
    // Tries each other player once, wrapping round: with eight players and a = 6 the order is 7,
    // 0, 1 and on to 5.
    for (int k = 1; k < MAX_PLAYERS; ++k) {
      const int i = (a + k) % MAX_PLAYERS;
      if (live(i)) {
        localTurnFlag = game->IsLocalHumanPlayer(i);
        return;
      }
    }
    localTurnFlag = false;
    return;
  }
  if (game->IsHumanPlayer(a)) {
    localTurnFlag = game->IsLocalHumanPlayer(a);
    return;
  }
  // The computers play after every human, at the machine of the last human in index order.
  int last = -1;
  for (int i = 0; i < MAX_PLAYERS; ++i)
    if (live(i)) last = i;
  localTurnFlag = last >= 0 && game->IsLocalHumanPlayer(last);
}

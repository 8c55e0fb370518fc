#include "world/TurnNetwork.h"

bool networkGameFlag = false;
int networkPlayerCount = 0;
bool sendGameToAllPending = false;
TurnNetwork* turnNetwork = nullptr;

TurnNetwork& Network() {
  static TurnNetwork silent;
  return turnNetwork ? *turnNetwork : silent;
}

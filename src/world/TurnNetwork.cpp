#include "world/TurnNetwork.h"

bool networkGameFlag = false;
bool sendGameToAllPending = false;
TurnNetwork* turnNetwork = nullptr;

TurnNetwork& Network() {
  static TurnNetwork silent;
  return turnNetwork ? *turnNetwork : silent;
}

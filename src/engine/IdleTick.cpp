#include "engine/IdleTick.h"

bool idleTickRunning = false;

void IdleTick() {
  if (idleTickRunning) return;
  idleTickRunning = true;
  // Each pass polls the mouse manager; palette cycling of the map's water, lava and rivers
  // (every 110 ms in battle, 200 ms elsewhere) and the network and turn-timer poll (every
  // 60 ms) join here with the cursor, the map and network play.
  idleTickRunning = false;
}

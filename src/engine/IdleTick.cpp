#include "engine/IdleTick.h"

#include "engine/MouseManager.h"

bool idleTickRunning = false;

void IdleTick() {
  if (idleTickRunning) return;
  idleTickRunning = true;
  if (mouseManager) mouseManager->Poll();
  // Palette cycling of the map's water, lava and rivers
  // (every 110 ms in battle, 200 ms elsewhere) and the network and turn-timer poll (every
  // 60 ms) join here with the map and network play.
  idleTickRunning = false;
}

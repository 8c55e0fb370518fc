// IdleTick: the background work that every loop of the program runs on every pass (through
// InputManager::GetEvent, WaitUntil, WaitFor and the modal loops): the cursor, palette
// cycling, the network and the turn timer. Main thread only; a call made while it runs (from
// a loop it runs indirectly) returns at once.
#pragma once

extern bool idleTickRunning;  // the re-entrancy guard

void IdleTick();

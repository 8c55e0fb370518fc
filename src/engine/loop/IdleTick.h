// IdleTick: the background work that every loop of the program runs on every pass (through
// InputManager::GetEvent, WaitUntil, WaitFor and the modal loops): the cursor, palette
// cycling of the adventure map's water, lava and rivers, the network and the turn timer. It
// only compares two deadlines unless one is due. Main thread only; a call made while it runs
// (from a loop it runs indirectly) returns at once.
//
// Also here: the table of ten shared clock deadlines (start-up clears it) and the flags that
// other screens set for the idle tick.
#pragma once

#include <cstdint>

extern bool idleTickRunning;        // the re-entrancy guard
extern bool paletteCyclingEnabled;  // the map's visits switch cycling off around their dialogs
extern int32_t screenKind;          // SCREEN_KIND_*: which screen is shown

enum : int32_t {
  SCREEN_KIND_MAP = 0,
  SCREEN_KIND_BATTLE = 1,      // while a battle screen is open
  SCREEN_KIND_WORLD_VIEW = 2,  // while the world view is shown
};

// The shared clock deadlines (milliseconds of platform::TimeGetTime), by slot.
constexpr int SHARED_DEADLINE_COUNT = 10;
enum : int {
  DEADLINE_MAP_ANIMATION = 0,  // the adventure map's 180 ms animation tick
  DEADLINE_PALETTE_CYCLE = 1,  // the idle tick's palette cycling
  DEADLINE_NETWORK = 2,        // the idle tick's network and turn-timer poll
};
extern uint32_t sharedDeadlines[SHARED_DEADLINE_COUNT];
void ClearSharedDeadlines();

// Palette cycling periods and the network poll period.
constexpr uint32_t PALETTE_CYCLE_BATTLE_MS = 110;
constexpr uint32_t PALETTE_CYCLE_MS = 200;
constexpr uint32_t NETWORK_POLL_MS = 60;

void IdleTick();

// One palette-cycling step on the adventure screen's animated terrain sprites (those that are
// loaded): each colour range moves one step backwards.
void CycleTerrainPalettes();

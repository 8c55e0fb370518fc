// IdleTick: the background work that every loop of the program runs on every pass (through
// InputManager::GetEvent, WaitUntil, WaitFor and the modal loops): the cursor, then the tasks
// the game adds on the shared deadlines (the adventure screen's palette cycling, the network's
// poll and the turn timer), in the order of their slots. It only compares the deadlines unless
// one is due. Main thread only; a call made while it runs (from a loop it runs indirectly)
// returns at once.
//
// Also here: the table of ten shared clock deadlines (start-up clears it) and the flags that
// other screens set for the idle tick's tasks.
#pragma once

#include <cstdint>
#include <functional>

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

// The network poll period.
constexpr uint32_t NETWORK_POLL_MS = 60;

// Runs `task` from the idle tick whenever the deadline of `slot` is due, and moves that
// deadline `period` milliseconds past the moment it found it due (the period is asked each
// time). One task to a slot: a second replaces the first. A slot out of range is ignored.
// The pump's rest ends in time for the task's deadline while `wakes` answers true (always
// when it is not given); a task with nothing to do for now lets the pump rest past it.
void AddIdleTask(int slot, std::function<uint32_t()> period, std::function<void()> task,
                 std::function<bool()> wakes = {});
// The same with a fixed period.
void AddIdleTask(int slot, uint32_t periodMs, std::function<void()> task, std::function<bool()> wakes = {});
// Forgets every task.
void ClearIdleTasks();
// Whether a task runs from `slot`.
bool IdleTaskSet(int slot);

void IdleTick();

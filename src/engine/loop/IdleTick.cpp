/*
 * Keeps a table of tasks parallel to sharedDeadlines, so a slot number selects both a task and the
 * time it is next due. IdleTick makes two passes over it: the first runs what is due, the second
 * reports the coming deadlines to the platform.
 */
#include "engine/loop/IdleTick.h"

#include <algorithm>
#include <utility>

#include "engine/loop/MouseManager.h"
#include "platform/Clock.h"
#include "platform/WindowMessages.h"

bool idleTickRunning = false;
bool paletteCyclingEnabled = true;
int32_t screenKind = SCREEN_KIND_MAP;
uint32_t sharedDeadlines[SHARED_DEADLINE_COUNT];

namespace {

struct IdleTask {
  std::function<uint32_t()> period;
  std::function<void()> run;
  std::function<bool()> wakes;  // empty: always
};
IdleTask idleTasks[SHARED_DEADLINE_COUNT];

}  // namespace

void ClearSharedDeadlines() { std::fill(std::begin(sharedDeadlines), std::end(sharedDeadlines), 0u); }

void AddIdleTask(int slot, std::function<uint32_t()> period, std::function<void()> task,
                 std::function<bool()> wakes) {
  if (slot < 0 || slot >= SHARED_DEADLINE_COUNT || !period || !task) return;
  // The slot's deadline is left alone, so a replacement task inherits the time at which the old
  // one was due.
  idleTasks[slot] = {std::move(period), std::move(task), std::move(wakes)};
}

void AddIdleTask(int slot, uint32_t periodMs, std::function<void()> task, std::function<bool()> wakes) {
  AddIdleTask(slot, [periodMs] { return periodMs; }, std::move(task), std::move(wakes));
}

void ClearIdleTasks() { std::fill(std::begin(idleTasks), std::end(idleTasks), IdleTask{}); }

bool IdleTaskSet(int slot) { return slot >= 0 && slot < SHARED_DEADLINE_COUNT && idleTasks[slot].run; }

void IdleTick() {
  if (idleTickRunning) return;
  idleTickRunning = true;
  if (mouseManager) mouseManager->Poll();
  for (int slot = 0; slot < SHARED_DEADLINE_COUNT; ++slot) {
    const IdleTask& task = idleTasks[slot];
    if (!task.run) continue;
    const uint32_t now = platform::TimeGetTime();
    if (!platform::TimeReached(now, sharedDeadlines[slot])) continue;
    // Set before the task runs, so the task may change its own deadline. Missed periods are not
    // made up: a 60 ms task due at 900 but found at 1000 is next due at 1060.
    sharedDeadlines[slot] = now + task.period();
    task.run();
  }
  // The pump's rest ends when the next task is due.
  for (int slot = 0; slot < SHARED_DEADLINE_COUNT; ++slot) {
    // A separate pass, because a task may have moved another slot's deadline.
    const IdleTask& task = idleTasks[slot];
    if (task.run && (!task.wakes || task.wakes())) platform::WakeBy(sharedDeadlines[slot]);
  }
  idleTickRunning = false;
}

// BusyCursor: keeps the cursor alive while the main thread is blocked in a long call (reading
// every header of the scenario list, building a big screen, connecting to a session). The
// caller starts it, does the blocking work and stops it: the start selects the wait cursor and
// starts one worker thread that polls the mouse manager every 41 ms; the stop ends the thread
// and selects the normal cursor again. Starts do not nest: a second start while running does
// nothing, and one stop ends it.
//
// Only the main thread starts and stops it. The worker touches nothing but the mouse manager,
// whose every operation holds its own lock; a poll from the worker only advances the cursor
// frame, and the main thread draws it (no display call is made off the main thread).
#pragma once

#include <cstdint>

constexpr uint32_t BUSY_CURSOR_PERIOD_MS = 41;

void StartBusyCursor();
void StopBusyCursor();
// True while the worker thread runs.
bool BusyCursorRunning();

// Starts the busy cursor for the life of the guard when asked to; stops it on destruction.
class BusyCursorGuard {
 public:
  explicit BusyCursorGuard(bool start = true) : started_(start) {
    if (started_) StartBusyCursor();
  }
  ~BusyCursorGuard() {
    if (started_) StopBusyCursor();
  }
  BusyCursorGuard(const BusyCursorGuard&) = delete;
  BusyCursorGuard& operator=(const BusyCursorGuard&) = delete;

 private:
  bool started_;
};

#include "frontend/BusyCursor.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "engine/core/ThreadStops.h"
#include "engine/loop/MouseManager.h"
#include "engine/media/MediaHost.h"
#include "engine/media/SoundManager.h"

namespace {

constexpr int WAIT_FRAME = 1;
constexpr int NORMAL_FRAME = 0;

// The stop request the worker waits on: a manual-reset event.
struct StopEvent {
  std::mutex lock;
  std::condition_variable wake;
  bool set = false;
};

std::unique_ptr<std::thread> busyCursorThread;   // written by the main thread only
std::shared_ptr<StopEvent> busyCursorStopEvent;  // the worker keeps its own reference

void BusyCursorThread(std::shared_ptr<StopEvent> stop) {
  std::unique_lock hold(stop->lock);
  for (;;) {
    if (stop->wake.wait_for(hold, std::chrono::milliseconds(BUSY_CURSOR_PERIOD_MS), [&] { return stop->set; })) break;
    if (Host().ShuttingDown()) break;
    hold.unlock();
    if (mouseManager) mouseManager->Poll();
    hold.lock();
  }
}

}  // namespace

void StartBusyCursor() {
  if (busyCursorThread) return;
  // Whatever ends the process while the cursor runs stops it first.
  AddThreadStop(StopBusyCursor);
  if (mouseManager) mouseManager->SetCursor(WAIT_FRAME, CURSOR_SET_ADVENTURE);
  busyCursorStopEvent = std::shared_ptr<StopEvent>(new (std::nothrow) StopEvent);
  if (!busyCursorStopEvent) return;
  // Streamed music is fed once just before the blocking work begins.
  if (soundManager) soundManager->Service();
  try {
    busyCursorThread = std::make_unique<std::thread>(BusyCursorThread, busyCursorStopEvent);
  } catch (const std::system_error&) {
    busyCursorStopEvent.reset();
  }
}

void StopBusyCursor() {
  if (!busyCursorThread) return;
  {
    std::lock_guard hold(busyCursorStopEvent->lock);
    busyCursorStopEvent->set = true;
  }
  busyCursorStopEvent->wake.notify_all();
  if (busyCursorThread->get_id() == std::this_thread::get_id()) {
    // Asked from the cursor's own poll (the process ends from there): it cannot wait for
    // itself; the stop request set above ends its loop.
    busyCursorThread->detach();
  } else {
    busyCursorThread->join();
  }
  busyCursorThread.reset();
  busyCursorStopEvent.reset();
  if (mouseManager) mouseManager->SetCursor(NORMAL_FRAME, CURSOR_SET_ADVENTURE);
}

bool BusyCursorRunning() { return busyCursorThread != nullptr; }

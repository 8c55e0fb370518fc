// Executive: keeps the open managers in a chain ordered by priority and runs the event loop,
// offering one input event per pass to the managers from the head of the chain. Besides the
// main loop it runs a manager modally in a private chain, or in place of the manager that is
// running. There is one executive (`executive`), created first at start-up; it and every
// manager live on the main thread only. The input manager is opened by the executive but
// never chained; the mouse and window managers stay in the main chain from Start to Stop.
#pragma once

#include <cstdint>

#include "engine/core/Manager.h"

// Answers of Executive::AddManager.
enum : int {
  ADD_MANAGER_OK = 0,
  ADD_MANAGER_FAILED = 3,  // null manager, or its Open failed; the chain is unchanged
};

class Executive {
 public:
  Executive() = default;
  Executive(const Executive&) = delete;
  Executive& operator=(const Executive&) = delete;

  // Opens the input manager and chains the mouse and window managers. Always 0; a failure
  // ends the program.
  int Start();
  // Closes and unlinks every manager, the input manager last. Called once by the exit path.
  void Stop();

  // Opens the manager (unless it is open already) and links it by priority; -1 means one
  // more than the tail's priority, or 0 in an empty chain. Equal priorities keep the order
  // in which they were added.
  int AddManager(Manager* manager, int priority);
  // Closes the manager and unlinks it from this chain. A null manager is ignored.
  void RemoveManager(Manager* manager);

  // Runs the event loop on this chain until an exit request ends it.
  void MainLoop();
  // Runs the manager in a private chain (mouse manager, window manager, manager) and
  // returns that run's exit value; the main chain is left exactly as it was.
  int RunModal(Manager* manager);
  // Runs the manager in this chain in place of the manager whose Main is running, then puts
  // that one back. A manager that suspends itself in place (Manager::SuspendInPlace) stays
  // chained rather than being removed.
  void RunInPlaceOfCurrent(Manager* manager);

  Manager* head = nullptr;     // first manager of the chain (lowest priority)
  Manager* tail = nullptr;     // last manager
  Manager* current = nullptr;  // the manager offered the current event / whose Main runs
  int32_t exitValue = 0;       // value of the last exit request with subtype 4
};

extern Executive* executive;

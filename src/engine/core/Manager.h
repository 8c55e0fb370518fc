// Manager: a long-lived object that consumes input events. The executive keeps the open
// managers in a chain ordered by priority and offers each event to them from the head.
// Managers are created once at start-up and live for the whole run; only the main thread
// touches them.
#pragma once

#include <cstdint>

#include "engine/core/InputEvent.h"

// Kind bits that the managers' Open sets.
enum : int32_t {
  MANAGER_INPUT = 4,
  MANAGER_SOUND = 16,
  MANAGER_WINDOW = 32,
  MANAGER_MOUSE = 64,
  MANAGER_HERO_TRADE = 256,
  MANAGER_COMBAT = 512,
  MANAGER_ADVENTURE = 1024,
  MANAGER_TOWN = 2048,
  MANAGER_RECRUIT = 0x4000,
};

// Manager states.
enum : int32_t {
  MANAGER_CLOSED = 0,
  MANAGER_OPEN = 1,
  MANAGER_SUSPENDED = 2,  // a manager that suspended itself for an in-place run
};

// Answers of Manager::Main.
enum : int {
  EVENT_UNUSED = 0,
  EVENT_USED = 1,
  EVENT_REWRITTEN = 2,  // used and rewritten in place (a command or an exit request)
};

class Manager {
 public:
  Manager();
  virtual ~Manager();
  Manager(const Manager&) = delete;
  Manager& operator=(const Manager&) = delete;

  // Stores the priority, sets the kind and state 1. Returns 0 on success.
  virtual int Open(int priority) = 0;
  // Undoes Open and sets state 0.
  virtual void Close() = 0;
  // Offered one event; answers EVENT_UNUSED, EVENT_USED or EVENT_REWRITTEN.
  virtual int Main(InputEvent& event) = 0;

  // A manager that stands still under a screen run in its place (Executive::
  // RunInPlaceOfCurrent) suspends itself here and answers true: it keeps its state and its
  // window and stays chained. The default answers false: the manager is removed instead.
  virtual bool SuspendInPlace() { return false; }
  // Takes up again what SuspendInPlace suspended.
  virtual void ResumeInPlace() {}
  // The game screens (adventure, battle, town) answer true.
  virtual bool IsGameScreen() const { return false; }

  void SetName(const char* name);

  Manager* next = nullptr;  // following manager in the chain, null at the tail
  Manager* prev = nullptr;  // preceding manager, null at the head
  int32_t kind = -1;        // MANAGER_* bit, -1 until opened
  int32_t priority = -1;    // -1 until opened
  char name[32];            // "Unknown" until the manager names itself
  int32_t state = MANAGER_CLOSED;
};

// True while a game screen (Manager::IsGameScreen) exists and is open.
bool IsGameScreenActive();

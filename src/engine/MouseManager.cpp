/*
 * Defines the global mouse manager pointer and a manager that records priority and open state and
 * uses no events.
 */
#include "engine/MouseManager.h"

MouseManager* mouseManager = nullptr;

MouseManager::MouseManager() = default;
MouseManager::~MouseManager() = default;

int MouseManager::Open(int newPriority) {
  priority = newPriority;
  state = MANAGER_OPEN;
  return 0;
}

void MouseManager::Close() { state = MANAGER_CLOSED; }

int MouseManager::Main(InputEvent&) { return EVENT_UNUSED; }

/*
 * Defines the global window manager pointer and a manager that records its priority and open state
 * and uses no events.
 */
#include "engine/HeroWindowManager.h"

HeroWindowManager* heroWindowManager = nullptr;

HeroWindowManager::HeroWindowManager() = default;
HeroWindowManager::~HeroWindowManager() = default;

int HeroWindowManager::Open(int newPriority) {
  priority = newPriority;
  state = MANAGER_OPEN;
  return 0;
}

void HeroWindowManager::Close() { state = MANAGER_CLOSED; }

int HeroWindowManager::Main(InputEvent&) { return EVENT_UNUSED; }

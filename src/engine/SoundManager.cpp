/*
 * Defines the global sound manager pointer and a manager that records priority and open state and
 * uses no events.
 */
#include "engine/SoundManager.h"

SoundManager* soundManager = nullptr;

SoundManager::SoundManager() = default;
SoundManager::~SoundManager() = default;

int SoundManager::Open(int newPriority) {
  priority = newPriority;
  state = MANAGER_OPEN;
  return 0;
}

void SoundManager::Close() { state = MANAGER_CLOSED; }

int SoundManager::Main(InputEvent&) { return EVENT_UNUSED; }

#include "adventure/screen/AdvManager.h"

AdvManager* advManager = nullptr;

AdvManager::AdvManager() = default;
AdvManager::~AdvManager() = default;

int AdvManager::Open(int newPriority) {
  priority = newPriority;
  state = MANAGER_OPEN;
  return 0;
}

void AdvManager::Close() { state = MANAGER_CLOSED; }

int AdvManager::Main(InputEvent&) { return EVENT_UNUSED; }

#include "town/TownManager.h"

TownManager* townManager = nullptr;

TownManager::TownManager() = default;
TownManager::~TownManager() = default;

int TownManager::Open(int newPriority) {
  priority = newPriority;
  state = MANAGER_OPEN;
  return 0;
}

void TownManager::Close() { state = MANAGER_CLOSED; }

int TownManager::Main(InputEvent&) { return EVENT_UNUSED; }

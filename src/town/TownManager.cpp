#include "town/TownManager.h"

#include "world/Town.h"

TownManager* townManager = nullptr;
int32_t outlinedBuilding = -1;
int32_t selectedTownIndex = 0;
int32_t townDialogActive = 0;

void AddFixedBuildings(Town& town) {
  if (town.townType == 0 || town.townType == 7) town.SetBuilt(23);
  if (town.townType == 6) town.SetBuilt(27);
}

TownManager::TownManager() = default;
TownManager::~TownManager() = default;

int TownManager::Open(int newPriority) {
  priority = newPriority;
  state = MANAGER_OPEN;
  return 0;
}

void TownManager::Close() { state = MANAGER_CLOSED; }

int TownManager::Main(InputEvent&) { return EVENT_UNUSED; }

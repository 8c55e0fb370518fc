#include "engine/core/Manager.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Every manager that exists, for the questions asked of all of them.
std::vector<Manager*>& LiveManagers() {
  static std::vector<Manager*> managers;
  return managers;
}
}  // namespace

Manager::Manager() {
  SetName("Unknown");
  LiveManagers().push_back(this);
}

Manager::~Manager() { std::erase(LiveManagers(), this); }

void Manager::SetName(const char* newName) { std::snprintf(name, sizeof(name), "%s", newName); }

bool IsGameScreenActive() {
  return std::ranges::any_of(LiveManagers(),
                             [](const Manager* m) { return m->IsGameScreen() && m->state == MANAGER_OPEN; });
}

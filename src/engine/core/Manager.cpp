#include "engine/core/Manager.h"

#include <cstdio>

Manager::Manager() { SetName("Unknown"); }

void Manager::SetName(const char* newName) { std::snprintf(name, sizeof(name), "%s", newName); }

// TownManager: the town screen's manager (a placeholder until towns are built).
// Created once at start-up and deleted at shutdown; reached through `townManager`.
#pragma once

#include "engine/core/Manager.h"

struct Town;

class TownManager : public Manager {
 public:
  TownManager();
  ~TownManager() override;

  int Open(int priority) override;
  void Close() override;
  int Main(InputEvent& event) override;
  bool IsGameScreen() const override { return true; }
};

extern TownManager* townManager;

// The building under the mouse (or the one being built) whose outline is drawn; -1 none.
extern int32_t outlinedBuilding;
// Index of the shown town in the local player's town list.
extern int32_t selectedTownIndex;
// Set while the tavern or fort dialog runs from the town screen: creature information then
// offers no dismissal and the hero screen is read-only.
extern int32_t townDialogActive;

// The buildings a town of some types always has, given on every entry into the town: the
// first and last types their building 23, the seventh type its building 27.
void AddFixedBuildings(Town& town);

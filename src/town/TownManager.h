// TownManager: the town screen's manager (a placeholder until towns are built).
// Created once at start-up and deleted at shutdown; reached through `townManager`.
#pragma once

#include "engine/core/Manager.h"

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

// CombatManager: the battle screen's manager (a placeholder until combat is built).
// Created once at start-up and deleted at shutdown; reached through `combatManager`.
#pragma once

#include "engine/core/Manager.h"

class CombatManager : public Manager {
 public:
  CombatManager();
  ~CombatManager() override;

  int Open(int priority) override;
  void Close() override;
  int Main(InputEvent& event) override;
  bool IsGameScreen() const override { return true; }
};

extern CombatManager* combatManager;

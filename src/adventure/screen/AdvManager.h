// AdvManager: the adventure map screen's manager (a placeholder until the adventure screen is built).
// Created once at start-up and deleted at shutdown; reached through `advManager`.
#pragma once

#include "engine/Manager.h"

class AdvManager : public Manager {
 public:
  AdvManager();
  ~AdvManager() override;

  int Open(int priority) override;
  void Close() override;
  int Main(InputEvent& event) override;
};

extern AdvManager* advManager;

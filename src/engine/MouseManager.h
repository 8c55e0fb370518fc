// MouseManager: the software cursor and its sets (a placeholder until the cursor is built).
// Created once at start-up and deleted at shutdown; reached through `mouseManager`.
#pragma once

#include "engine/Manager.h"

class MouseManager : public Manager {
 public:
  MouseManager();
  ~MouseManager() override;

  int Open(int priority) override;
  void Close() override;
  int Main(InputEvent& event) override;
};

extern MouseManager* mouseManager;

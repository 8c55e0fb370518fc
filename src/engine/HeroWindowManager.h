// HeroWindowManager: the window stack, modal loops and screen updates (a placeholder until the window manager is built).
// Created once at start-up and deleted at shutdown; reached through `heroWindowManager`.
#pragma once

#include "engine/Manager.h"

class HeroWindowManager : public Manager {
 public:
  HeroWindowManager();
  ~HeroWindowManager() override;

  int Open(int priority) override;
  void Close() override;
  int Main(InputEvent& event) override;
};

extern HeroWindowManager* heroWindowManager;

// AdvManager: the adventure map screen's manager (a placeholder until the adventure screen is built).
// Created once at start-up and deleted at shutdown; reached through `advManager`.
#pragma once

#include "engine/Manager.h"

class Sprite;

// The animated terrain sprites whose colours the idle tick cycles.
constexpr int ANIMATED_TERRAIN_COUNT = 5;

class AdvManager : public Manager {
 public:
  AdvManager();
  ~AdvManager() override;

  int Open(int priority) override;
  void Close() override;
  int Main(InputEvent& event) override;

  // "watrtl.def", "lavatl.def", "clrrvr.def", "mudrvr.def", "lavrvr.def"; null while not loaded.
  Sprite* animatedTerrain[ANIMATED_TERRAIN_COUNT] = {};
};

extern AdvManager* advManager;

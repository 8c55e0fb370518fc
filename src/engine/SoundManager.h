// SoundManager: samples, music and their worker threads (a placeholder until sound is built).
// Created once at start-up and deleted at shutdown; reached through `soundManager`.
#pragma once

#include "engine/Manager.h"

class SoundManager : public Manager {
 public:
  SoundManager();
  ~SoundManager() override;

  int Open(int priority) override;
  void Close() override;
  int Main(InputEvent& event) override;
};

extern SoundManager* soundManager;

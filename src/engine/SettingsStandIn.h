// STAND-IN until the settings file and the random generator are built: the three values the
// window needs, at their defaults, and a generator seed that goes nowhere. Replaced by
// engine/Settings.h and engine/Random.h; nothing else may include this file.
#pragma once

#include <cstdint>

class Settings {
 public:
  void Load() {}
  bool Save() { return true; }

  int32_t mainGameX = 10;           // "Main Game X"
  int32_t mainGameY = 10;           // "Main Game Y"
  int32_t mainGameFullScreen = 1;   // "Main Game Full Screen"
};

inline Settings settings;

inline void SeedRandom(int) {}
inline const char* const TARNHOLT_VERSION = "0.1";

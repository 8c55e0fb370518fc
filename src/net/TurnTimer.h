// TurnTimer: the time limit of a network game's turns. Until network play sets turn lengths
// no turn has a limit: Start and Reset keep the start time, and Tick has no warnings to post.
// One instance, `turnTimer`, main thread only.
#pragma once

#include <cstdint>

class TurnTimer {
 public:
  // Starts the current turn's time limit now.
  void Start();
  // Posts the countdown warnings when due (the idle tick calls it every 60 ms).
  void Tick();
  // Clears the start, the last warning and the next warning.
  void Reset();

  uint32_t lengthMs = 0;  // 0: no limit
  uint32_t startMs = 0;   // clock time the turn began; 0 when none
};

extern TurnTimer turnTimer;

// AiGoal: what a computer hero walks towards this move, and the entries of the list the goal
// search chooses it from.
#pragma once

#include <cstdint>

#include "world/MapPoint.h"

// A goal cell's x of 512 or more means none; the search writes 1023.
constexpr uint32_t AI_NO_GOAL = mappoint::Pack(1023, 0, 0);

struct AiGoalEntry {
  uint32_t position = AI_NO_GOAL;  // packed MapPoint
  int32_t worth = 0;
  int32_t distance = 0;   // the route cost the target's valuation counted
  uint8_t accept = 0;     // an enemy hero to attack at once (town defence)
};

struct AiGoal {
  uint32_t position = AI_NO_GOAL;
  int32_t worth = 0;      // before a goal is chosen: 1, or 0 when the hero stands in danger
  int32_t distance = 0;
  uint8_t nearGoal = 0;   // a close goal: near goals beat far ones
  uint8_t accept = 0;
  bool HasTarget() const { return mappoint::X(position) < 512; }
};

// The least route cost in percent of the hero's maximum movement that a jump must save, by the
// number of jumps (1-6) the hero's spell points allow.
int JumpThresholdPercent(int casts);

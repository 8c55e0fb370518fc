// CreatureAnimTraits: per creature the battle animation timing and missile values, read once
// at start-up from "cranim.txt" (the same row layout as "crtraits.txt"). The battle screen
// reads them.
#pragma once

#include <array>
#include <cstdint>

#include "world/tables/CreatureTraits.h"
#include "world/tables/TableRows.h"

struct CreatureAnimTraits {
  std::array<int16_t, 6> animValues{};  // columns 4-9
  std::array<float, 12> animFloats{};   // columns 10-21
  int32_t animInt1 = 0;                 // column 22
  int32_t animInt2 = 0;                 // column 23
  int32_t animTime0 = 0;                // column 0 x 9000, truncated
  int32_t animTime1 = 0;                // column 1 x 500, truncated
  int32_t animTime2 = 0;                // column 2 x 500, truncated
  int32_t animTime3 = 0;                // column 3 x 115, truncated

  // The values the battle reads, by what they mean.
  // Where a shot leaves the creature, relative to its hex: 0 upward, 1 straight, 2 downward.
  int MissileOriginX(int aim) const { return aim >= 0 && aim < 3 ? animValues[2 * aim] : 0; }
  int MissileOriginY(int aim) const { return aim >= 0 && aim < 3 ? animValues[2 * aim + 1] : 0; }
  int CountBoxOffset() const { return animInt1; }   // pixels the count box moves out
  int ShotFrameCount() const { return animInt2; }   // 0: the shot group's own count
  int MovementTime() const { return animTime0; }    // ms of one step
  int AttackTime() const { return animTime2; }      // ms of an attack or a shot
};

extern std::array<CreatureAnimTraits, NUM_CREATURES> creatureAnimTraits;

// False (record unchanged) for an int16 column out of range or a negative time.
bool ParseCreatureAnimRow(int id, const TableRow& row);
bool ParseCreatureAnimTraits(const TableRows& rows);
bool LoadCreatureAnimTraits();

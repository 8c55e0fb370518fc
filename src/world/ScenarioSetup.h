// Scenario set-up: the default new-game choices prepared from a scenario's header (player
// order, playable slots, a random allowed town type each, fixed or choosable seats, the
// difficulty), the small bit-mask helpers the selection window and the new game use, and the
// texts that describe the victory and loss conditions.
#pragma once

#include <cstdint>
#include <string>

// The number of human players of the new-game set-up, set by the front end.
extern int32_t humanPlayerCount;

// The number of set bits among bits 0-7.
int CountBitsInByte(int mask);
// The index of a set bit of the low 8 bits: the lowest with `first`, otherwise the n-th from
// bit 0 with n = RandomInRange(1, count); 0 when no bit is set.
int PickRandomSetBit(int mask, bool first);
// The next (or previous) index after n, counting round through 7 -> 0, whose bit is set; n when
// the mask has no other set bit (also when it has none at all).
int NextSetBitCyclic(int mask, int n);
int PrevSetBitCyclic(int mask, int n);

// CombatActionMsg: the combat action as it travels between the two machines of a network
// battle, with the seed both reseed the shared generator with before running it, so that they
// compute the same outcome without exchanging results. Forty bytes: the message header, then
// kind, p1, p2, p3 and seed, all little-endian int32. TacticsPhaseEndMsg is the bare header.
//
// A received message is read through the network layer's bounded decoder and checked before
// anything of it is used: its size and type, a kind 1-12 and parameters within the ranges of
// that kind.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "combat/CombatManager.h"
#include "net/NetMessages.h"

// Kinds of CombatAction.
enum CombatActionKind : int32_t {
  ACTION_NONE = 0,
  ACTION_CAST_SPELL = 1,         // p1 spell, p2 target hex, p3 second target
  ACTION_MOVE = 2,               // p2 destination hex
  ACTION_DEFEND = 3,
  ACTION_RETREAT = 4,
  ACTION_SURRENDER = 5,          // p1 gold paid
  ACTION_MOVE_AND_ATTACK = 6,    // p1 hex to move to (-1 stay), p2 target hex
  ACTION_ATTACK = 7,             // p2 target hex
  ACTION_WAIT = 8,
  ACTION_WALL_SHOT = 9,          // p2 wall target hex or tower zone 254/255
  ACTION_CREATURE_ABILITY = 10,  // p2 target hex
  ACTION_HEAL = 11,              // p2 target hex
  ACTION_SKIP = 12,
  NUM_ACTION_KINDS = 13,
};

struct CombatActionMsg {
  static constexpr int32_t TYPE = MSG_COMBAT_ACTION;
  CombatAction action;
  int32_t seed = 0;

  void WriteBody(BinaryWriter& w) const;
  // Fails the reader for an action no stack could take.
  void ReadBody(BinaryReader& r);
};

using TacticsPhaseEndMsg = EmptyNetMsg<MSG_TACTICS_PHASE_END>;

// The message the acting side sends: sender -1 and id 0 (the session stamps them).
std::vector<uint8_t> EncodeCombatActionMsg(const CombatAction& action, int32_t seed);
// Reads and checks a received message; false (with the reason) for anything malformed.
bool DecodeCombatActionMsg(std::span<const uint8_t> bytes, CombatActionMsg& out, std::string& error);
std::vector<uint8_t> EncodeTacticsPhaseEndMsg();
bool DecodeTacticsPhaseEndMsg(std::span<const uint8_t> bytes, std::string& error);
// Whether the parameters are within what the kind allows (hexes 0-186, the hero and tower
// zones 252-255 where the kind may name them, -1 where a parameter may be absent).
bool IsValidCombatAction(const CombatAction& action);

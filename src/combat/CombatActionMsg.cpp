/*
 * Turns a combat action with its seed into message bytes and back. WriteBody and ReadBody handle
 * the same five int32 values and must keep the same order. Decoding copies the bytes into a NetMsg
 * for DecodeNetMsg, and ReadBody rejects an action that IsValidCombatAction refuses. Encoding
 * checks nothing, so a bad action is noticed only when it is read.
 */
#include "combat/CombatActionMsg.h"

#include "engine/core/BinaryReader.h"

namespace {

bool IsZone(int v) { return v >= HEX_ZONE_LEFT_HERO && v <= HEX_ZONE_UPPER_TOWER; }
bool IsHexOrNone(int v) { return v == -1 || IsFieldHex(v); }

}  // namespace

// Only the parameters a kind uses are checked: a move with param2 = 50 passes whatever param1 and
// param3 hold. Kinds without a case, ACTION_NONE among them, are refused.
bool IsValidCombatAction(const CombatAction& a) {
  switch (a.kind) {
    case ACTION_CAST_SPELL:
      return a.param1 >= 0 && a.param1 < NUM_SPELLS && (IsHexOrNone(a.param2) || IsZone(a.param2)) &&
             IsHexOrNone(a.param3);
    case ACTION_MOVE:
    case ACTION_ATTACK:
    case ACTION_CREATURE_ABILITY:
    case ACTION_HEAL:
      return IsFieldHex(a.param2);
    case ACTION_MOVE_AND_ATTACK:
      return IsHexOrNone(a.param1) && IsFieldHex(a.param2);
    case ACTION_WALL_SHOT:
      return IsFieldHex(a.param2) || a.param2 == HEX_ZONE_KEEP || a.param2 == HEX_ZONE_UPPER_TOWER;
    case ACTION_DEFEND:
    case ACTION_RETREAT:
    case ACTION_SURRENDER:  // the gold is the receiver's to work out, never the message's
    case ACTION_WAIT:
    case ACTION_SKIP:
      return true;
    default:
      return false;
  }
}

namespace {

template <class T>
bool Decode(std::span<const uint8_t> bytes, T& out, std::string& error) {
  NetMsg msg;
  msg.block.assign(bytes.begin(), bytes.end());
  return DecodeNetMsg(msg, out, &error);
}

}  // namespace

void CombatActionMsg::WriteBody(BinaryWriter& w) const {
  for (int32_t v : {action.kind, action.param1, action.param2, action.param3, seed}) w.I32(v);
}

void CombatActionMsg::ReadBody(BinaryReader& r) {
  action.kind = r.I32();
  action.param1 = r.I32();
  action.param2 = r.I32();
  action.param3 = r.I32();
  seed = r.I32();
  // Judged only once all five reads succeeded, because values left by a failed read say nothing
  // about the action.
  if (r.Ok() && !IsValidCombatAction(action))
    r.Fail("kind " + std::to_string(action.kind) + " with parameters out of range");
}

std::vector<uint8_t> EncodeCombatActionMsg(const CombatAction& action, int32_t seed) {
  return EncodeNetMsg(CombatActionMsg{action, seed}).block;
}

bool DecodeCombatActionMsg(std::span<const uint8_t> bytes, CombatActionMsg& out, std::string& error) {
  return Decode(bytes, out, error);
}

std::vector<uint8_t> EncodeTacticsPhaseEndMsg() { return EncodeNetMsg(TacticsPhaseEndMsg{}).block; }

bool DecodeTacticsPhaseEndMsg(std::span<const uint8_t> bytes, std::string& error) {
  TacticsPhaseEndMsg m;
  return Decode(bytes, m, error);
}

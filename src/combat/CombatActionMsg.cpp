#include "combat/CombatActionMsg.h"

#include "engine/core/BinaryReader.h"

namespace {

bool IsZone(int v) { return v >= HEX_ZONE_LEFT_HERO && v <= HEX_ZONE_UPPER_TOWER; }
bool IsHexOrNone(int v) { return v == -1 || IsFieldHex(v); }

}  // namespace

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

// The header the sender fills: sender -1 and id 0 (the session stamps them), no compression.
void WriteHeader(BinaryWriter& w, int32_t type, int32_t size) {
  for (int32_t v : {-1, 0, type, size, 0}) w.I32(v);
}

// Reads the header; false unless it is of the type and size and the bytes are that long.
bool ReadHeader(BinaryReader& r, size_t bytes, int32_t type, int32_t size, const char* what, std::string& error) {
  if (bytes != static_cast<size_t>(size)) {
    error = std::string(what) + ": " + std::to_string(bytes) + " bytes, not " + std::to_string(size);
    return false;
  }
  r.I32();  // sender and id: the transport's word counts, not these
  r.I32();
  const int32_t gotType = r.I32();
  const int32_t total = r.I32();
  r.I32();
  if (r.Ok() && gotType == type && total == size) return true;
  error = std::string(what) + ": type " + std::to_string(gotType) + ", size " + std::to_string(total);
  return false;
}

}  // namespace

std::vector<uint8_t> EncodeTacticsPhaseEndMsg() {
  BinaryWriter w;
  WriteHeader(w, MSG_TACTICS_PHASE_END, NET_MSG_HEADER_SIZE);
  return w.Take();
}

bool DecodeTacticsPhaseEndMsg(std::span<const uint8_t> bytes, std::string& error) {
  BinaryReader r(bytes);
  return ReadHeader(r, bytes.size(), MSG_TACTICS_PHASE_END, NET_MSG_HEADER_SIZE, "tactics phase end message", error);
}

std::vector<uint8_t> EncodeCombatActionMsg(const CombatAction& action, int32_t seed) {
  BinaryWriter w;
  WriteHeader(w, MSG_COMBAT_ACTION, COMBAT_ACTION_MSG_SIZE);
  w.I32(action.kind);
  w.I32(action.param1);
  w.I32(action.param2);
  w.I32(action.param3);
  w.I32(seed);
  return w.Take();
}

bool DecodeCombatActionMsg(std::span<const uint8_t> bytes, CombatActionMsg& out, std::string& error) {
  BinaryReader r(bytes);
  r.SetRecord("combat action message");
  if (!ReadHeader(r, bytes.size(), MSG_COMBAT_ACTION, COMBAT_ACTION_MSG_SIZE, "combat action message", error))
    return false;
  CombatActionMsg m;
  m.action.kind = r.I32();
  m.action.param1 = r.I32();
  m.action.param2 = r.I32();
  m.action.param3 = r.I32();
  m.seed = r.I32();
  if (!r.Ok()) {
    error = r.Error();
    return false;
  }
  if (!IsValidCombatAction(m.action)) {
    error = "combat action message: kind " + std::to_string(m.action.kind) + " with parameters out of range";
    return false;
  }
  out = m;
  return true;
}

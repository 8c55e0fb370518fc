// NetMessages: the bodies of the network layer's own messages (the saved-game transfer, chat,
// the ready signals, the session's local events, the turn and game-end notices, the ping and
// the keep-alive), each written and read field by field at the offsets the protocol fixes.
// Decoding goes through the bounded reader and checks every field that later code uses as an
// index or a length; a message that fails is refused whole and nothing of it is kept.
//
//   NetMsg msg = EncodeNetMsg(TurnStartMsg{3});
//   TurnStartMsg m;
//   if (DecodeNetMsg(msg, m)) ...
//
// The bodies that belong to other subsystems (battles, map changes, hero trade, the set-up
// room) have their entries in NetMsgCatalogue.h and their codecs with those subsystems.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/BinaryReader.h"
#include "net/NetMsg.h"
#include "net/NetMsgCatalogue.h"
#include "world/Conditions.h"
#include "world/SavedGame.h"

constexpr int32_t TRANSMIT_BLOCK_BYTES = 996;  // the bytes of a saved game one block carries
constexpr int32_t CHAT_TEXT_LENGTH = 127;      // characters a chat message carries at most
// Largest file the transfer announces (no saved game is larger) and the highest block index.
constexpr int32_t MAX_TRANSMIT_FILE_SIZE = static_cast<int32_t>(MAX_SAVED_GAME_BYTES);
constexpr int32_t MAX_TRANSMIT_BLOCK_INDEX = MAX_TRANSMIT_FILE_SIZE / TRANSMIT_BLOCK_BYTES;
constexpr int32_t MAX_NET_PLAYER = 7;

// Writes a message's header (sender index -1, id 0, its type, its size, plain) and body.
template <class T>
NetMsg EncodeNetMsg(const T& body) {
  BinaryWriter w;
  w.I32(-1);
  w.I32(0);
  w.I32(T::TYPE);
  w.I32(0);
  w.I32(0);
  body.WriteBody(w);
  w.PatchU32(NET_MSG_SIZE, static_cast<uint32_t>(w.Size()));
  NetMsg msg;
  msg.block = w.Take();
  return msg;
}

// Reads a plain message of T's type: false, with the reason, when the type differs, a field is
// out of range, or the block is shorter or longer than the body. `out` is left as it was then.
template <class T>
bool DecodeNetMsg(const NetMsg& msg, T& out, std::string* why = nullptr) {
  BinaryReader r(msg.block);
  const NetMsgTypeInfo* info = FindNetMsgType(T::TYPE);
  r.SetRecord(info ? info->name : "message");
  if (msg.Type() != T::TYPE) r.Fail("type " + std::to_string(msg.Type()));
  if (msg.IsCompressed() || msg.Size() != static_cast<int32_t>(msg.block.size())) r.Fail("size field");
  r.Seek(NET_MSG_HEADER_SIZE);
  T body;
  body.ReadBody(r);
  if (r.Ok() && r.Remaining() != 0) r.Fail(std::to_string(r.Remaining()) + " bytes after the body");
  if (!r.Ok()) {
    if (why) *why = r.Error();
    return false;
  }
  out = std::move(body);
  return true;
}

// A message without a body.
template <int32_t Type>
struct EmptyNetMsg {
  static constexpr int32_t TYPE = Type;
  void WriteBody(BinaryWriter&) const {}
  void ReadBody(BinaryReader&) {}
};

// A message whose body is one int32 in [Min, Max].
template <int32_t Type, int32_t Min = INT32_MIN, int32_t Max = INT32_MAX>
struct Int32NetMsg {
  static constexpr int32_t TYPE = Type;
  int32_t value = 0;
  void WriteBody(BinaryWriter& w) const { w.I32(value); }
  void ReadBody(BinaryReader& r) {
    value = r.I32();
    if (r.Ok() && (value < Min || value > Max)) r.Fail("value " + std::to_string(value) + " out of range");
  }
};

// 1000: a saved game is coming.
struct GameTransmitStartMsg {
  static constexpr int32_t TYPE = MSG_GAME_TRANSMIT_START;
  int32_t fileSize = 0;      // +20 bytes of the file, 0 to MAX_TRANSMIT_FILE_SIZE
  uint32_t crc = 0;          // +24 CRC-32 of the file
  int32_t continueTurn = 0;  // +28 the receiver takes the turn afterwards
  uint8_t delta = 0;         // +32 the file is a delta against the receiver's base copy
  uint8_t newBase = 0;       // +33 both sides keep this game as the new base copy
  void WriteBody(BinaryWriter& w) const;  // +34: 2 bytes of padding
  void ReadBody(BinaryReader& r);
};

// 1001: one block of the saved game.
struct GameTransmitBlockMsg {
  static constexpr int32_t TYPE = MSG_GAME_TRANSMIT_BLOCK;
  int32_t index = 0;           // +20 block index from 0
  std::vector<uint8_t> bytes;  // +24 length (at most 996), +28 the bytes
  void WriteBody(BinaryWriter& w) const;
  void ReadBody(BinaryReader& r);
};

// 1002: the receiver misses the block of this index; RESEND_WHOLE_GAME: the delta did not
// rebuild the sender's game, send the whole game.
constexpr int32_t RESEND_WHOLE_GAME = -1;
using GameTransmitResendMsg = Int32NetMsg<MSG_GAME_TRANSMIT_RESEND, RESEND_WHOLE_GAME, MAX_TRANSMIT_BLOCK_INDEX>;

// 1003: the end of the blocks (and, echoed back, the confirmation): the event state of the
// current month and week, which the saved game does not hold.
struct GameTransmitEndMsg {
  static constexpr int32_t TYPE = MSG_GAME_TRANSMIT_END;
  int32_t monthEventKind = 0;      // +20
  int32_t monthEventArgument = 0;  // +24
  int32_t weekEventKind = 0;       // +28
  int32_t weekEventArgument = 0;   // +32
  void WriteBody(BinaryWriter& w) const;
  void ReadBody(BinaryReader& r);
};

// 1004: a chat line, at most 127 characters and a NUL; the size is the length + 21.
struct ChatMsg {
  static constexpr int32_t TYPE = MSG_CHAT;
  std::string text;  // cut to CHAT_TEXT_LENGTH when written
  void WriteBody(BinaryWriter& w) const;
  void ReadBody(BinaryReader& r);
};

// 1009: the sender's quick-combat setting (not 0: on).
using QuickCombatSettingMsg = Int32NetMsg<MSG_QUICK_COMBAT_SETTING>;
// 1012, 1013: a guest is ready; the host saw every player ready.
using PlayerReadyMsg = EmptyNetMsg<MSG_PLAYER_READY>;
using AllPlayersReadyMsg = EmptyNetMsg<MSG_ALL_PLAYERS_READY>;
// 1014 (local): the network id of the player that left, also in the header's sender id.
using PlayerDroppedMsg = Int32NetMsg<MSG_PLAYER_DROPPED>;
// 1015 (local): this machine became the session's host.
using NewHostMsg = EmptyNetMsg<MSG_NEW_HOST>;
// 1016: the player whose turn begins.
using TurnStartMsg = Int32NetMsg<MSG_TURN_START, 0, MAX_NET_PLAYER>;
// 1017: the network id of a dropped player, or -1.
using PlayerDropUpdateMsg = Int32NetMsg<MSG_PLAYER_DROP_UPDATE>;
// 1018: the player eliminated.
using PlayerEliminatedMsg = Int32NetMsg<MSG_PLAYER_ELIMINATED, 0, MAX_NET_PLAYER>;

// 1019: a special victory condition was met.
struct VictoryConditionMetMsg {
  static constexpr int32_t TYPE = MSG_VICTORY_CONDITION_MET;
  int32_t winner = 0;            // +20 player 0-7
  VictoryCondition condition;    // +24 the scenario's 36-byte record
  void WriteBody(BinaryWriter& w) const;
  void ReadBody(BinaryReader& r);
};

// 1020: a special loss condition was met.
struct LossConditionMetMsg {
  static constexpr int32_t TYPE = MSG_LOSS_CONDITION_MET;
  LossCondition condition;  // +24 the scenario's 12-byte record
  // +20 carries the record's last byte (the loser) sign-extended; receivers go by the record.
  void WriteBody(BinaryWriter& w) const;
  void ReadBody(BinaryReader& r);
};

// 1071: the sender's player is still at a long turn.
using KeepAliveMsg = EmptyNetMsg<MSG_KEEP_ALIVE>;
// 1072, 1073: the sender's millisecond clock, and its echo.
using PingMsg = Int32NetMsg<MSG_PING>;
using PingReplyMsg = Int32NetMsg<MSG_PING_REPLY>;
// 1076 (local): the session was lost.
using SessionLostMsg = EmptyNetMsg<MSG_SESSION_LOST>;
// 1078: the player who won by the standard ending.
using PlayerWonMsg = Int32NetMsg<MSG_PLAYER_WON, 0, MAX_NET_PLAYER>;
// 1079: the network id of a player removed after a transfer time-out.
using RemovePlayerMsg = Int32NetMsg<MSG_REMOVE_PLAYER>;

// The body check of a type for the catalogue: whether DecodeNetMsg accepts the message.
template <class T>
bool CheckNetMsgBody(const NetMsg& msg, std::string& why) {
  T body;
  return DecodeNetMsg(msg, body, &why);
}

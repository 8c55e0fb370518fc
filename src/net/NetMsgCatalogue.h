// NetMsgCatalogue: the one table of every message type of the network protocol, consulted
// before any screen sees a message. For each type it holds the size (or the range of sizes) of
// the whole block, how its senders deliver it (guaranteed, compressed), who may send it (any
// player, the session's host only, or this machine's session alone: the local event messages
// never come from the wire), whether the session answers it itself, and the field checks of
// its body.
//
// A block from the wire passes two gates. CheckWireHeader runs on the bytes as received: the
// header's sizes (at least the header, no more than arrived, an uncompressed size within the
// cap), a known type that may come from the wire, a size the type allows and a sender index
// of a player. CheckWireBody runs once the body is inflated: the size again, then the body's
// own checks through the bounded reader (player indexes 0-7, hero ids 0-127, skill levels 0-3,
// resource kinds 0-6 and amounts not negative, terminated chat text, block lengths).
#pragma once

#include <cstdint>
#include <span>
#include <string>

struct NetMsg;

// Message types.
enum : int32_t {
  MSG_GAME_TRANSMIT_START = 1000,
  MSG_GAME_TRANSMIT_BLOCK = 1001,
  MSG_GAME_TRANSMIT_RESEND = 1002,
  MSG_GAME_TRANSMIT_END = 1003,
  MSG_CHAT = 1004,
  MSG_BATTLE_SETUP = 1005,
  MSG_COMBAT_ACTION = 1006,
  MSG_TACTICS_PHASE_END = 1008,
  MSG_QUICK_COMBAT_SETTING = 1009,
  MSG_HERO_SKILLS = 1011,
  MSG_PLAYER_READY = 1012,
  MSG_ALL_PLAYERS_READY = 1013,
  MSG_PLAYER_DROPPED = 1014,
  MSG_NEW_HOST = 1015,
  MSG_TURN_START = 1016,
  MSG_PLAYER_DROP_UPDATE = 1017,
  MSG_PLAYER_ELIMINATED = 1018,
  MSG_VICTORY_CONDITION_MET = 1019,
  MSG_LOSS_CONDITION_MET = 1020,
  MSG_TELEPORT_REVEAL = 1021,
  MSG_OBJECT_REVEAL = 1022,
  MSG_GAME_HEADER = 1023,
  MSG_GAME_HEADER_COUNT = 1024,
  MSG_HEADERS_COMPLETE = 1025,
  MSG_GAME_SETUP = 1026,
  MSG_LIST_SELECT = 1027,
  MSG_MAP_HEADER = 1028,
  MSG_HEADER_REQUEST = 1029,
  MSG_GAME_FILE = 1030,
  MSG_LIST_SORT = 1031,
  MSG_LIST_FILTER = 1032,
  MSG_PLAYER_SLOT_REQUEST = 1035,
  MSG_PLAYER_SLOT = 1036,
  MSG_PLAYER_OPTION = 1037,
  MSG_SETUP_NEW_HOST = 1038,
  MSG_PLAYER_TABLE = 1039,
  MSG_NEW_PLAYER = 1040,
  MSG_CONFIRM_REQUEST = 1041,
  MSG_HEADER_CONFIRM = 1042,
  MSG_SETUP_CONTROL = 1043,
  MSG_PLAYER_START_OPTION = 1044,
  MSG_GAME_STARTING = 1045,
  MSG_INCOMPATIBLE_VERSION = 1046,
  MSG_SETUP_PING = 1047,
  MSG_SETUP_PING_REPLY = 1048,
  MSG_HERO_STEP = 1050,
  MSG_HERO_TELEPORT = 1051,
  MSG_MINE_OWNER = 1052,
  MSG_TOWN_OWNER = 1053,
  MSG_DWELLING_OWNER = 1054,
  MSG_GARRISON_OWNER = 1055,
  MSG_FLAGGED_OBJECT_OWNER = 1056,
  MSG_BOAT_ADD = 1057,
  MSG_OBJECT_PICKUP = 1058,
  MSG_HERO_REMOVE = 1059,
  MSG_HERO_GIVEN = 1060,
  MSG_PLAYER_OUT_NOTICE = 1061,
  MSG_HERO_TO_GARRISON = 1062,
  MSG_HERO_MEETING = 1064,
  MSG_HERO_TRADE_DONE = 1065,
  MSG_HERO_TRADE_UPDATE = 1066,
  MSG_HERO_TRADE_CONTROL = 1070,
  MSG_KEEP_ALIVE = 1071,
  MSG_PING = 1072,
  MSG_PING_REPLY = 1073,
  MSG_RESOURCES_SENT = 1074,
  MSG_GIFT_NOTICE = 1075,
  MSG_SESSION_LOST = 1076,
  MSG_PLAYER_WON = 1078,
  MSG_REMOVE_PLAYER = 1079,
};

// Who may send a type.
enum class NetSenders : uint8_t {
  PLAYER,   // any player's machine (sender index 0-7)
  HOST,     // the session's host only (the set-up room's tables, the all-ready signal)
  SESSION,  // this machine's session, as a local event: never from the wire
};

struct NetMsgTypeInfo {
  int32_t type;
  const char* name;
  int32_t minSize;        // total size, header included
  int32_t maxSize;        // equal to minSize for a fixed size
  bool guaranteed;        // its senders ask for guaranteed delivery
  bool compressed;        // its senders ask for a compressed body
  bool sessionInternal;   // answered by the session as it drains the wire, never queued for a screen
  NetSenders senders;
  // The body's field checks (its codec through the bounded reader); null: the size alone.
  bool (*checkBody)(const NetMsg& msg, std::string& why);

  bool LocalOnly() const { return senders == NetSenders::SESSION; }
};

// Every type, in number order.
std::span<const NetMsgTypeInfo> NetMsgTypes();
// The entry of a type; null for a number the protocol does not use.
const NetMsgTypeInfo* FindNetMsgType(int32_t type);

// The first gate for a block as it arrived (`received` bytes). False, with the reason, when the
// block must be refused. With `hostId` not 0, host-only types from another id are refused too.
bool CheckWireHeader(std::span<const uint8_t> received, uint32_t hostId, std::string& why);
// The second gate, on the inflated block: the type's size and its body's checks.
bool CheckWireBody(const NetMsg& msg, std::string& why);

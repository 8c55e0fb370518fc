/*
 * Holds the table of message types and uses it to judge what arrives, in two stages.
 * CheckWireHeader works on the raw received bytes, which may still be compressed, and tests
 * lengths, type, size range and sender. CheckWireBody works on a plain NetMsg, so a compressed one
 * has to be inflated before it, and runs the type's own body check if its row has one. Both find
 * the row through FindNetMsgType, and both return false with a reason in `why`, which they leave
 * untouched when the message passes.
 */
#include "net/NetMsgCatalogue.h"

#include <algorithm>

#include "engine/core/BinaryReader.h"
#include "net/NetMessages.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

constexpr int SECONDARY_SKILLS = 28;
constexpr int MAX_SKILL_LEVEL = 3;

// A reader over the body of a block, named after its type.
BinaryReader BodyReader(const NetMsg& msg, const char* name) {
  BinaryReader r(msg.block);
  r.SetRecord(name);
  r.Seek(NET_MSG_HEADER_SIZE);
  return r;
}

// Ends a body check. The checks read straight through and ask for the outcome once, here, so a
// failure at an earlier field still counts; `why` is written only on failure.
bool Finish(BinaryReader& r, std::string& why) {
  if (r.Ok()) return true;
  why = r.Error();
  return false;
}

// 1011 HeroSkillsMsg: a hero index (-1 none), 28 skill levels 0-3, 4 primary skills and the
// number of secondary skills, at most 8.
bool CheckHeroSkills(const NetMsg& msg, std::string& why) {
  // The fields take 4 + 28 + 4 + 4 = 40 bytes, which with the header gives the 60 in this type's
  // row. Bytes left over are not looked for here, because CheckWireBody matches the size to the
  // row before it calls this.
  BinaryReader r = BodyReader(msg, "HeroSkillsMsg");
  const int32_t hero = r.I32();
  if (hero != -1) r.CheckIndex(hero, MAX_HEROES, "hero");
  for (int i = 0; i < SECONDARY_SKILLS; ++i) r.Count8(MAX_SKILL_LEVEL, "skill level");
  r.Skip(4);
  r.Count32(MAX_HERO_SKILLS, "skill count");
  return Finish(r, why);
}

// 1064 HeroMeetingMsg and 1066 HeroTradeUpdateMsg: two hero records, each copied over the
// hero its own id names, so each id must be one of the game's heroes.
bool CheckHeroPair(const NetMsg& msg, std::string& why) {
  // The records lie back to back in the 2244 bytes after the header, 1122 each, and the one reader
  // runs through both. The heroes read here are only for the check and are dropped afterwards.
  BinaryReader r = BodyReader(msg, "hero records");
  for (int i = 0; i < 2; ++i) {
    Hero hero;
    // ReadWire can return false while the reader is still fine, so that case has to be turned into
    // a reader failure or Finish would accept it. If the reader has already failed, its own reason
    // is kept.
    if (!hero.ReadWire(r) && r.Ok()) r.Fail("hero record out of range");
    if (r.Ok()) r.CheckIndex(hero.id, MAX_HEROES, "hero id");
  }
  return Finish(r, why);
}

// 1074 ResourcesSentMsg: the giver, a resource kind 0-6 and an amount that is not negative.
bool CheckResourcesSent(const NetMsg& msg, std::string& why) {
  BinaryReader r = BodyReader(msg, "ResourcesSentMsg");
  r.CheckIndex(r.I32(), MAX_PLAYERS, "player");
  r.CheckIndex(r.I32(), NUM_RESOURCES, "resource");
  const int32_t amount = r.I32();
  // An amount of 0 passes. The Ok test keeps the range check away from a value that was not
  // properly read.
  if (r.Ok() && amount < 0) r.Fail("negative amount " + std::to_string(amount));
  return Finish(r, why);
}

using S = NetSenders;
constexpr bool G = true;   // guaranteed
constexpr bool U = false;  // not guaranteed
constexpr bool Z = true;   // compressed
constexpr bool P = false;  // plain
constexpr bool I = true;   // session-internal

// Local event messages are never sent, so their delivery columns are unused.
constexpr NetMsgTypeInfo kTypes[] = {
    {MSG_GAME_TRANSMIT_START, "GameTransmitStartMsg", 36, 36, G, P, !I, S::PLAYER, CheckNetMsgBody<GameTransmitStartMsg>},
    // Compressed when the file is a delta: the transfer decides per file.
    {MSG_GAME_TRANSMIT_BLOCK, "GameTransmitBlockMsg", 28, 28 + TRANSMIT_BLOCK_BYTES, G, P, !I, S::PLAYER,
     CheckNetMsgBody<GameTransmitBlockMsg>},
    {MSG_GAME_TRANSMIT_RESEND, "GameTransmitResendMsg", 24, 24, G, P, !I, S::PLAYER, CheckNetMsgBody<GameTransmitResendMsg>},
    {MSG_GAME_TRANSMIT_END, "GameTransmitEndMsg", 36, 36, G, P, !I, S::PLAYER, CheckNetMsgBody<GameTransmitEndMsg>},
    {MSG_CHAT, "ChatMsg", 21, 21 + CHAT_TEXT_LENGTH, U, P, !I, S::PLAYER, CheckNetMsgBody<ChatMsg>},
    {MSG_BATTLE_SETUP, "BattleSetupMsg", 2768, 2768, G, P, !I, S::PLAYER, nullptr},
    {MSG_COMBAT_ACTION, "CombatActionMsg", 40, 40, G, P, !I, S::PLAYER, nullptr},
    {MSG_TACTICS_PHASE_END, "TacticsPhaseEndMsg", 20, 20, G, P, !I, S::PLAYER, nullptr},
    {MSG_QUICK_COMBAT_SETTING, "QuickCombatSettingMsg", 24, 24, G, P, !I, S::PLAYER, CheckNetMsgBody<QuickCombatSettingMsg>},
    {MSG_HERO_SKILLS, "HeroSkillsMsg", 60, 60, G, P, !I, S::PLAYER, CheckHeroSkills},
    {MSG_PLAYER_READY, "PlayerReadyMsg", 20, 20, G, P, !I, S::PLAYER, CheckNetMsgBody<PlayerReadyMsg>},
    {MSG_ALL_PLAYERS_READY, "AllPlayersReadyMsg", 20, 20, G, P, !I, S::HOST, CheckNetMsgBody<AllPlayersReadyMsg>},
    {MSG_PLAYER_DROPPED, "PlayerDroppedMsg", 24, 24, G, P, !I, S::SESSION, CheckNetMsgBody<PlayerDroppedMsg>},
    {MSG_NEW_HOST, "NewHostMsg", 20, 20, G, P, !I, S::SESSION, CheckNetMsgBody<NewHostMsg>},
    {MSG_TURN_START, "TurnStartMsg", 24, 24, G, P, !I, S::PLAYER, CheckNetMsgBody<TurnStartMsg>},
    {MSG_PLAYER_DROP_UPDATE, "PlayerDropUpdateMsg", 24, 24, G, P, !I, S::PLAYER, CheckNetMsgBody<PlayerDropUpdateMsg>},
    {MSG_PLAYER_ELIMINATED, "PlayerEliminatedMsg", 24, 24, G, P, !I, S::PLAYER, CheckNetMsgBody<PlayerEliminatedMsg>},
    {MSG_VICTORY_CONDITION_MET, "VictoryConditionMetMsg", 60, 60, G, P, !I, S::PLAYER,
     CheckNetMsgBody<VictoryConditionMetMsg>},
    {MSG_LOSS_CONDITION_MET, "LossConditionMetMsg", 36, 36, G, P, !I, S::PLAYER, CheckNetMsgBody<LossConditionMetMsg>},
    {MSG_TELEPORT_REVEAL, "TeleportRevealMsg", 32, 32, G, P, !I, S::PLAYER, nullptr},
    {MSG_OBJECT_REVEAL, "ObjectRevealMsg", 32, 32, G, P, !I, S::PLAYER, nullptr},
    {MSG_GAME_HEADER, "GameHeaderMsg", 1364, 1364, G, Z, !I, S::HOST, nullptr},
    {MSG_GAME_HEADER_COUNT, "GameHeaderCountMsg", 28, 28, G, P, !I, S::HOST, nullptr},
    {MSG_HEADERS_COMPLETE, "HeadersCompleteMsg", 20, 20, G, P, !I, S::HOST, nullptr},
    {MSG_GAME_SETUP, "GameSetupMsg", 456, 456, G, P, !I, S::HOST, nullptr},
    {MSG_LIST_SELECT, "ListSelectMsg", 28, 28, G, P, !I, S::HOST, nullptr},
    {MSG_MAP_HEADER, "MapHeaderMsg", 336, 336, G, P, !I, S::HOST, nullptr},
    {MSG_HEADER_REQUEST, "HeaderRequestMsg", 24, 24, G, P, !I, S::PLAYER, nullptr},
    {MSG_GAME_FILE, "GameFileMsg", 128, 128, U, Z, !I, S::PLAYER, nullptr},
    {MSG_LIST_SORT, "ListSortMsg", 28, 28, G, P, !I, S::HOST, nullptr},
    {MSG_LIST_FILTER, "ListFilterMsg", 24, 24, G, P, !I, S::HOST, nullptr},
    {MSG_PLAYER_SLOT_REQUEST, "PlayerSlotRequestMsg", 24, 24, G, P, !I, S::PLAYER, nullptr},
    {MSG_PLAYER_SLOT, "PlayerSlotMsg", 28, 28, G, P, !I, S::PLAYER, nullptr},
    {MSG_PLAYER_OPTION, "PlayerOptionMsg", 28, 28, G, P, !I, S::PLAYER, nullptr},
    {MSG_SETUP_NEW_HOST, "SetupNewHostMsg", 24, 24, G, P, !I, S::HOST, nullptr},
    {MSG_PLAYER_TABLE, "PlayerTableMsg", 1940, 1940, G, Z, !I, S::HOST, nullptr},
    {MSG_NEW_PLAYER, "NewPlayerMsg", 68, 68, G, P, !I, S::PLAYER, nullptr},
    {MSG_CONFIRM_REQUEST, "ConfirmRequestMsg", 20, 20, G, P, !I, S::HOST, nullptr},
    {MSG_HEADER_CONFIRM, "HeaderConfirmMsg", 20, 20, G, P, !I, S::PLAYER, nullptr},
    {MSG_SETUP_CONTROL, "SetupControlMsg", 24, 24, G, P, !I, S::HOST, nullptr},
    {MSG_PLAYER_START_OPTION, "PlayerStartOptionMsg", 28, 28, G, P, !I, S::PLAYER, nullptr},
    {MSG_GAME_STARTING, "GameStartingMsg", 20, 20, G, P, !I, S::HOST, nullptr},
    {MSG_INCOMPATIBLE_VERSION, "IncompatibleVersionMsg", 120, 120, G, P, !I, S::HOST, nullptr},
    {MSG_SETUP_PING, "SetupPingMsg", 24, 24, U, P, !I, S::PLAYER, nullptr},
    {MSG_SETUP_PING_REPLY, "SetupPingReplyMsg", 24, 24, G, P, !I, S::PLAYER, nullptr},
    {MSG_HERO_STEP, "HeroStepMsg", 28, 28, G, P, !I, S::PLAYER, nullptr},
    {MSG_HERO_TELEPORT, "HeroTeleportMsg", 28, 28, G, P, !I, S::PLAYER, nullptr},
    {MSG_MINE_OWNER, "MineOwnerMsg", 28, 28, G, P, !I, S::PLAYER, nullptr},
    {MSG_TOWN_OWNER, "TownOwnerMsg", 28, 28, G, P, !I, S::PLAYER, nullptr},
    {MSG_DWELLING_OWNER, "DwellingOwnerMsg", 28, 28, G, P, !I, S::PLAYER, nullptr},
    {MSG_GARRISON_OWNER, "GarrisonOwnerMsg", 28, 28, G, P, !I, S::PLAYER, nullptr},
    {MSG_FLAGGED_OBJECT_OWNER, "FlaggedObjectOwnerMsg", 28, 28, G, P, !I, S::PLAYER, nullptr},
    {MSG_BOAT_ADD, "BoatAddMsg", 28, 28, G, P, !I, S::PLAYER, nullptr},
    {MSG_OBJECT_PICKUP, "ObjectPickupMsg", 24, 24, G, P, !I, S::PLAYER, nullptr},
    {MSG_HERO_REMOVE, "HeroRemoveMsg", 28, 28, G, P, !I, S::PLAYER, nullptr},
    {MSG_HERO_GIVEN, "HeroGivenMsg", 32, 32, G, P, !I, S::PLAYER, nullptr},
    {MSG_PLAYER_OUT_NOTICE, "PlayerOutNoticeMsg", 24, 24, G, P, !I, S::PLAYER, nullptr},
    {MSG_HERO_TO_GARRISON, "HeroToGarrisonMsg", 24, 24, G, P, !I, S::PLAYER, nullptr},
    {MSG_HERO_MEETING, "HeroMeetingMsg", 2264, 2264, G, Z, !I, S::PLAYER, CheckHeroPair},
    {MSG_HERO_TRADE_DONE, "HeroTradeDoneMsg", 20, 20, G, P, !I, S::PLAYER, nullptr},
    {MSG_HERO_TRADE_UPDATE, "HeroTradeUpdateMsg", 2264, 2264, G, Z, !I, S::PLAYER, CheckHeroPair},
    {MSG_HERO_TRADE_CONTROL, "HeroTradeControlMsg", 20, 20, G, P, !I, S::PLAYER, nullptr},
    {MSG_KEEP_ALIVE, "KeepAliveMsg", 20, 20, U, P, !I, S::PLAYER, CheckNetMsgBody<KeepAliveMsg>},
    {MSG_PING, "PingMsg", 24, 24, U, P, I, S::PLAYER, CheckNetMsgBody<PingMsg>},
    {MSG_PING_REPLY, "PingReplyMsg", 24, 24, U, P, I, S::PLAYER, CheckNetMsgBody<PingReplyMsg>},
    {MSG_RESOURCES_SENT, "ResourcesSentMsg", 32, 32, G, P, !I, S::PLAYER, CheckResourcesSent},
    {MSG_GIFT_NOTICE, "GiftNoticeMsg", 28, 28, G, P, !I, S::PLAYER, nullptr},
    {MSG_SESSION_LOST, "SessionLostMsg", 20, 20, G, P, !I, S::SESSION, CheckNetMsgBody<SessionLostMsg>},
    {MSG_PLAYER_WON, "PlayerWonMsg", 24, 24, G, P, !I, S::PLAYER, CheckNetMsgBody<PlayerWonMsg>},
    {MSG_REMOVE_PLAYER, "RemovePlayerMsg", 24, 24, G, P, I, S::PLAYER, CheckNetMsgBody<RemovePlayerMsg>},
};

// Does not check the bounds, unlike NetMsg::Field, which gives 0 past the end: the caller must
// know that offset + 4 bytes exist. The lowest byte comes first, so 1C 04 00 00 reads as 0x041C,
// type 1052.
int32_t ReadInt32(std::span<const uint8_t> bytes, size_t offset) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v |= uint32_t{bytes[offset + i]} << (8 * i);
  return static_cast<int32_t>(v);
}

// Returns false so that a check can store its reason and leave in one statement.
bool Refuse(std::string& why, std::string reason) {
  why = std::move(reason);
  return false;
}

// Both limits are inclusive and count the header. A chat message may have 21 bytes (header and
// NUL, empty text) to 148 (127 characters more); for a type of fixed size the two limits are
// equal.
bool SizeFits(const NetMsgTypeInfo& info, int32_t size) { return size >= info.minSize && size <= info.maxSize; }

}  // namespace

// The view is of the constant table itself, so it stays valid for the whole run and need not be
// copied.
std::span<const NetMsgTypeInfo> NetMsgTypes() { return kTypes; }

// Binary search, which works only while the rows of kTypes stand in ascending order of type. A row
// added out of order may not be found, and its messages would then be refused as unknown. The
// result is null for a type without a row, so callers test it before use.
const NetMsgTypeInfo* FindNetMsgType(int32_t type) {
  auto it = std::lower_bound(std::begin(kTypes), std::end(kTypes), type,
                             [](const NetMsgTypeInfo& info, int32_t t) { return info.type < t; });
  // The search stops at the first row whose type is not smaller, which may be a different type:
  // 1063 has no row and stops at 1064, so the equality test turns it into null.
  return it != std::end(kTypes) && it->type == type ? &*it : nullptr;
}

bool CheckWireHeader(std::span<const uint8_t> received, uint32_t hostId, std::string& why) {
  // This has to come first, since the five reads below do not check the block's length.
  if (received.size() < static_cast<size_t>(NET_MSG_HEADER_SIZE))
    return Refuse(why, "a block of " + std::to_string(received.size()) + " bytes is shorter than a header");
  const int32_t senderIndex = ReadInt32(received, NET_MSG_SENDER_INDEX);
  const uint32_t senderId = static_cast<uint32_t>(ReadInt32(received, NET_MSG_SENDER_ID));
  const int32_t type = ReadInt32(received, NET_MSG_TYPE);
  const int32_t size = ReadInt32(received, NET_MSG_SIZE);
  const int32_t uncompressed = ReadInt32(received, NET_MSG_UNCOMPRESSED_SIZE);
  // The size field may be smaller than the number of bytes received, but never larger. The exact
  // match with the block's length is left to CheckWireBody.
  if (size < NET_MSG_HEADER_SIZE || static_cast<size_t>(size) > received.size())
    return Refuse(why, "size " + std::to_string(size) + " against " + std::to_string(received.size()) + " bytes received");
  // The same rule as NetMsg::IsCompressed, applied before there is a NetMsg: an uncompressed size
  // equal to the size still means a plain body. Size 900 with uncompressed size 2264 is
  // compressed; 2264 with 2264 is plain.
  const bool compressed = uncompressed != 0 && uncompressed != size;
  // Limits the announced length to 20-65536 bytes before anything is inflated to it; a negative
  // value fails the first comparison.
  if (compressed && (uncompressed < NET_MSG_HEADER_SIZE || uncompressed > NET_MSG_SIZE_CAP))
    return Refuse(why, "uncompressed size " + std::to_string(uncompressed));
  const NetMsgTypeInfo* info = FindNetMsgType(type);
  if (!info) return Refuse(why, "unknown type " + std::to_string(type));
  if (info->LocalOnly()) return Refuse(why, std::string(info->name) + " is this machine's own event");
  // The table's sizes are those of the plain message, so a compressed one is measured by its
  // uncompressed size: a HeroMeetingMsg sent as 900 bytes fits because it announces 2264. The
  // row's compression column is not compared, as a GameTransmitBlockMsg can travel either way.
  if (!SizeFits(*info, compressed ? uncompressed : size))
    return Refuse(why, std::string(info->name) + " of " + std::to_string(compressed ? uncompressed : size) + " bytes");
  // InitHeader and EncodeNetMsg leave the sender index at -1, so a message must have been stamped
  // with its player before it is sent or it is refused here.
  if (senderIndex < 0 || senderIndex >= MAX_PLAYERS)
    return Refuse(why, std::string(info->name) + " from player " + std::to_string(senderIndex));
  // Applies only to rows marked HOST. A hostId of 0 means there is no host id to compare with, and
  // the test is skipped.
  if (info->senders == NetSenders::HOST && hostId != 0 && senderId != hostId)
    return Refuse(why, std::string(info->name) + " from a player who is not the host");
  return true;
}

// Looks the type up again from the message itself, so it does not depend on a row found earlier by
// CheckWireHeader.
bool CheckWireBody(const NetMsg& msg, std::string& why) {
  const NetMsgTypeInfo* info = FindNetMsgType(msg.Type());
  if (!info) return Refuse(why, "unknown type " + std::to_string(msg.Type()));
  // After inflation the header must describe the plain block: an inflated HeroMeetingMsg needs a
  // block and size field of 2264 and an uncompressed size of 0 or 2264. Left at the compressed
  // values, it would be refused here. The body checks rely on this size test having passed.
  if (msg.IsCompressed() || msg.Size() != static_cast<int32_t>(msg.block.size()) || !SizeFits(*info, msg.Size()))
    return Refuse(why, std::string(info->name) + " of " + std::to_string(msg.block.size()) + " bytes");
  // A row with a null checkBody passes on its size alone, so true does not mean that its fields
  // were looked at. Their ranges are for the type's own decoder, as DecodeMapMessage does for the
  // map messages.
  return !info->checkBody || info->checkBody(msg, why);
}

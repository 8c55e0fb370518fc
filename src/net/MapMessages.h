// MapMessages: the small messages by which the machine that holds the turn tells the others
// about each change of the adventure map (types 1050-1062, the reveal 1021 and the shroud
// 1022), their packed bodies after the 20-byte message header, and the check of a received one:
// its exact size, its sender (the machine that holds the turn), the player it speaks for (the
// player whose turn it is, who alone casts a shroud), and every id, index, owner, player,
// position and radius against the receiving game. Anything else is dropped with a reason.
//
// The messages leave through the session's one broadcast (BroadcastNetMsg), under its turn
// flag; tests run them over a loopback transport.
//
// Only the main thread uses it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/NetMsg.h"
#include "net/NetMsgCatalogue.h"
#include "world/WorldHooks.h"

class Game;
struct Hero;

// The types are the catalogue's (MSG_HERO_STEP ... MSG_HERO_TO_GARRISON, MSG_TELEPORT_REVEAL,
// MSG_HERO_MEETING).
constexpr size_t HERO_MEETING_MSG_SIZE = 2264;


// One message's fields, whatever its type; a type uses the fields its layout names.
struct MapMessage {
  int32_t type = 0;
  int32_t hero = -1;      // 1050, 1051, 1059, 1060, 1062
  int32_t index = -1;     // mine, town, dwelling or garrison (1052-1055)
  int32_t owner = -1;     // new owner (1052-1056, 1060)
  int32_t player = -1;    // 1057 the sender's current player, 1061 the player who is out, 1021, 1022
  int32_t direction = 0;  // 1050
  int32_t lastStep = 0;   // 1050
  int32_t radius = 0;     // 1021, 1022
  uint32_t point = 0;     // position (1050 before the step, 1051 destination, 1056-1060, 1021)

  bool operator==(const MapMessage&) const = default;
};

// Who speaks for the turn on the adventure map. `machine` is the player of the machine that
// holds it: the human whose turn the network game is in, whose machine also plays the computer
// players whose turns follow his. `player` is the player whose turn it is: that human, or one
// of those computer players. Outside network play both are the current player.
struct TurnHolder {
  int machine = -1;
  int player = -1;
};
// The turn as this machine sees it: the network turn owner (the current player when none is
// known) and the current player.
TurnHolder CurrentTurnHolder();

// The whole message, header first, at its type's size; empty for a type not listed above.
std::vector<uint8_t> EncodeMapMessage(const MapMessage& m);
// The size of a type's message, 0 for a type not listed above.
size_t MapMessageSize(int32_t type);
// Reads and checks a received message. `sender` is the sending player as the transport knows
// it, `turn` who holds the turn on this machine: the sender must be its machine. False, with
// the reason, when the message is to be dropped.
bool DecodeMapMessage(const uint8_t* bytes, size_t size, int sender, const TurnHolder& turn, const Game& game,
                      MapMessage& out, std::string& error);

// Message 1064: the visiting hero's and the other hero's whole records (the session
// compresses it on the way).
std::vector<uint8_t> EncodeHeroMeeting(const Hero& visitor, const Hero& other);
// Reads both records field by field and checks them: ids 0-127 and different, owners -1..7
// with the visitor the turn's player's, classes, army creatures -1 or 0-121 with counts not
// below 0, skill levels 0-3, artifacts and spells in range; the sender must hold the turn.
// Nothing is written on failure.
bool DecodeHeroMeeting(const uint8_t* bytes, size_t size, int sender, const TurnHolder& turn, Hero& visitor,
                       Hero& other, std::string& error);

// A message of two whole hero records after the header (1064, 1066): 2264 bytes.
std::vector<uint8_t> EncodeHeroPair(int32_t type, const Hero& first, const Hero& second);
// The field checks of a received hero record beyond its own reading: id 0-127, class, army
// creatures -1 or 0-121 with counts not below 0, skill levels 0-3. The first fault, or empty.
std::string CheckHeroRecord(const Hero& hero);

// The messages of the world rules' broadcasts (see WorldMessage).
MapMessage MapMessageOf(WorldMessage kind, const std::vector<int32_t>& fields);

// Sends the message to the other machines through the session's broadcast (only while a network
// game runs and this machine holds the turn), never while the action log is replayed: the
// replay redoes changes the others have already seen.
void BroadcastMapMessage(const MapMessage& m);

// SessionPackets: what the machines of a session say to each other about the session itself,
// under the game's messages: joining (hello, challenge, proof, welcome or refusal), the links
// of the full mesh (new member, link, linked), the session description, and the game's own
// message blocks. Every packet starts with the magic "THNS" and a version; the search's query
// and answer (plain datagrams outside the links) start with "THNQ" and "THNA".
//
// Reading goes through the bounded reader: names are at most 20 characters (a session's name
// 127), member counts at most 8, and a packet with bytes left over is refused whole. Nothing
// here ever carries the session's password: the joiner proves it knows the password with an
// HMAC-SHA-256 of the host's random challenge.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/SessionKeys.h"

using SessionGuid = std::array<uint8_t, 16>;  // the program's id, a session's instance id, a link token

// This program's id: sessions of other programs are never seen or joined.
extern const SessionGuid TARNHOLT_APPLICATION_ID;

constexpr size_t SESSION_PLAYER_NAME_LENGTH = 20;   // a player's name
constexpr size_t SESSION_NAME_LENGTH = 127;         // a session's name ("game" 0xFA "host")
constexpr uint32_t SESSION_MAX_PLAYERS = 8;
constexpr uint8_t SESSION_PROTOCOL_VERSION = 1;
constexpr size_t SESSION_CHALLENGE_BYTES = 32;

// Session description flags this layer acts on.
enum : uint32_t {
  DPSESSION_NEWPLAYERSDISABLED = 0x1,
  DPSESSION_MIGRATEHOST = 0x4,
  DPSESSION_JOINDISABLED = 0x20,
  DPSESSION_KEEPALIVE = 0x40,
  DPSESSION_PASSWORDREQUIRED = 0x400,
};

// The session as the host describes it (never with its password).
struct SessionDesc {
  SessionGuid instance{};
  uint32_t flags = 0;
  uint32_t maxPlayers = SESSION_MAX_PLAYERS;
  uint32_t currentPlayers = 0;
  std::string name;
  bool Closed() const { return (flags & (DPSESSION_NEWPLAYERSDISABLED | DPSESSION_JOINDISABLED)) != 0; }
};

// A member of the session as the others learn it.
struct SessionMember {
  uint32_t id = 0;       // the player id, unique in the session, never 0
  uint32_t order = 0;    // join order: the host that opened the session 0, then 1, 2, ...
  std::string name;
  uint32_t ip = 0;       // where its port is reached (network byte order)
  uint16_t port = 0;
};

enum class SessionPacket : uint8_t {
  HELLO = 1,      // joiner to host: the program's id and the player's name
  CHALLENGE = 2,  // host to joiner: random bytes to prove the password against
  PROOF = 3,      // joiner to host: HMAC-SHA-256 of the challenge keyed by the password
  WELCOME = 4,    // host to joiner: its id, order and token, the host's id, the other members
  REFUSE = 5,     // host to joiner: why it may not join (a result code)
  NEW_MEMBER = 6, // host to members: a joiner to expect, with its link token
  LINK = 7,       // joiner to a member, on a new link: who it is and its token
  LINKED = 8,     // member to joiner: the link is accepted
  DESC = 9,       // host to members: the session description changed
  GAME = 10,      // a game message block
  NAME = 11,      // a member to the others: its player's name
};

struct HelloPacket {
  SessionGuid application{};
  std::string name;
};
struct WelcomePacket {
  SessionDesc desc;
  uint32_t yourId = 0;
  uint32_t yourOrder = 0;
  SessionGuid yourToken{};
  uint32_t hostId = 0;
  std::vector<SessionMember> members;  // every member but the joiner, the host among them
};
struct NewMemberPacket {
  SessionMember member;
  SessionGuid token{};
};
struct LinkPacket {
  SessionGuid application{};
  SessionGuid instance{};
  uint32_t id = 0;
  SessionGuid token{};
};

// The kind of a packet from a link and, through `body`, what follows the kind; nullopt for a
// packet without our magic, of another version or of an unknown kind.
std::optional<SessionPacket> ReadSessionPacketKind(std::span<const uint8_t> packet, std::span<const uint8_t>& body);

std::vector<uint8_t> WriteHello(const HelloPacket& p);
std::vector<uint8_t> WriteChallenge(std::span<const uint8_t> challenge);
std::vector<uint8_t> WriteProof(const platform::Hmac256& proof);
std::vector<uint8_t> WriteWelcome(const WelcomePacket& p);
std::vector<uint8_t> WriteRefuse(uint32_t result);
std::vector<uint8_t> WriteNewMember(const NewMemberPacket& p);
std::vector<uint8_t> WriteLink(const LinkPacket& p);
std::vector<uint8_t> WriteLinked();
std::vector<uint8_t> WriteDesc(const SessionDesc& d);
std::vector<uint8_t> WriteGame(std::span<const uint8_t> block);

// Each reader takes the body after the kind; false, with the reason, when it does not hold.
bool ReadHello(std::span<const uint8_t> body, HelloPacket& out, std::string& why);
bool ReadChallenge(std::span<const uint8_t> body, std::vector<uint8_t>& out, std::string& why);
bool ReadProof(std::span<const uint8_t> body, platform::Hmac256& out, std::string& why);
bool ReadWelcome(std::span<const uint8_t> body, WelcomePacket& out, std::string& why);
bool ReadRefuse(std::span<const uint8_t> body, uint32_t& out, std::string& why);
bool ReadNewMember(std::span<const uint8_t> body, NewMemberPacket& out, std::string& why);
bool ReadLink(std::span<const uint8_t> body, LinkPacket& out, std::string& why);
bool ReadDesc(std::span<const uint8_t> body, SessionDesc& out, std::string& why);

// The search: a query names the program and a number the answer echoes; the answer describes
// the session and names the port its host listens on.
struct SessionQuery {
  SessionGuid application{};
  uint32_t nonce = 0;
};
struct SessionAnswer {
  SessionGuid application{};
  uint32_t nonce = 0;
  SessionDesc desc;
  uint16_t port = 0;
};
std::vector<uint8_t> WriteSessionQuery(const SessionQuery& q);
std::vector<uint8_t> WriteSessionAnswer(const SessionAnswer& a);
// True when the datagram begins with the query's (or the answer's) magic: it is the search's,
// not the link layer's.
bool IsSessionQuery(std::span<const uint8_t> datagram);
// The readers refuse a datagram of another program (another application id).
bool ReadSessionQuery(std::span<const uint8_t> datagram, SessionQuery& out, std::string& why);
bool ReadSessionAnswer(std::span<const uint8_t> datagram, SessionAnswer& out, std::string& why);

std::vector<uint8_t> WriteName(const std::string& name);
bool ReadName(std::span<const uint8_t> body, std::string& out, std::string& why);

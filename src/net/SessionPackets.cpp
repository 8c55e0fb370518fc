/*
 * Turns the session's messages into bytes and back, keeping no state between calls. A link packet
 * is begun by BeginPacket, filled with its fields and handed out by Take; on arrival
 * ReadSessionPacketKind checks the six leading bytes and yields the body, which the caller gives
 * to the reader for that kind. Search datagrams have no kind byte: IsSessionQuery tells them from
 * link traffic and each goes to its own reader. Fields carry no tags, so a writer and its reader
 * must keep the same order and widths, and a change to one needs the same change in the other.
 */
#include "net/SessionPackets.h"

#include "engine/core/BinaryReader.h"

// ReadDatagram compares the whole value, so machines that differ in a single byte refuse each
// other's search datagrams.
const SessionGuid TARNHOLT_APPLICATION_ID = {0x54, 0x61, 0x72, 0x6e, 0x68, 0x6f, 0x6c, 0x74,
                                             0x8e, 0x21, 0x4c, 0x07, 0xb3, 0x5a, 0x19, 0xd4};

namespace {

// The three marks differ in the last letter alone, which is what HasMagic separates link packets,
// queries and answers by.
constexpr uint8_t kLinkMagic[4] = {'T', 'H', 'N', 'S'};
constexpr uint8_t kQueryMagic[4] = {'T', 'H', 'N', 'Q'};
constexpr uint8_t kAnswerMagic[4] = {'T', 'H', 'N', 'A'};

// Bytes 0 to 3 are the magic and byte 4 the version; the readers look for the version at that
// index, so nothing may go between them.
BinaryWriter Begin(const uint8_t (&magic)[4]) {
  BinaryWriter w;
  w.Bytes(magic, 4);
  w.U8(SESSION_PROTOCOL_VERSION);
  return w;
}

// The kind lands at byte 5, so a link packet's body starts at offset 6, where
// ReadSessionPacketKind cuts.
BinaryWriter BeginPacket(SessionPacket kind) {
  BinaryWriter w = Begin(kLinkMagic);
  w.U8(static_cast<uint8_t>(kind));
  return w;
}

void WriteGuid(BinaryWriter& w, const SessionGuid& g) { w.Bytes(g.data(), g.size()); }
SessionGuid ReadGuid(BinaryReader& r) {
  SessionGuid g{};
  r.Bytes(g.data(), g.size());
  return g;
}

// A name: its length in one byte, then its characters (no NUL among them).
void PutName(BinaryWriter& w, const std::string& s, size_t limit) {
  // A longer name is cut, not refused: 25 characters with a limit of 20 go out as the byte 20 and
  // the first 20 characters. The limits in use, 20 and 127, fit the one-byte length; one above 255
  // would not.
  const size_t n = std::min(s.size(), limit);
  w.U8(static_cast<uint8_t>(n));
  w.Bytes(s.data(), n);
}
std::string GetName(BinaryReader& r, size_t limit, const char* what) {
  const uint32_t n = r.Count8(static_cast<uint32_t>(limit), what);
  std::span<const uint8_t> chars = r.View(n);
  std::string s(chars.begin(), chars.end());
  if (r.Ok() && s.find('\0') != std::string::npos) r.Fail(std::string(what) + " holds a NUL");
  return s;
}

void WriteDescFields(BinaryWriter& w, const SessionDesc& d) {
  WriteGuid(w, d.instance);
  w.U32(d.flags);
  w.U32(d.maxPlayers);
  w.U32(d.currentPlayers);
  PutName(w, d.name, SESSION_NAME_LENGTH);
}
void ReadDescFields(BinaryReader& r, SessionDesc& d) {
  d.instance = ReadGuid(r);
  d.flags = r.U32();
  d.maxPlayers = r.U32();
  d.currentPlayers = r.U32();
  // A session has room for 1 to 8 players and may be full but not over: 8 of 8 passes, 9 of 8 and
  // 0 of 0 fail. The counts are judged only when they were really read.
  if (r.Ok() && (d.maxPlayers == 0 || d.maxPlayers > SESSION_MAX_PLAYERS || d.currentPlayers > d.maxPlayers))
    r.Fail("player counts " + std::to_string(d.currentPlayers) + " of " + std::to_string(d.maxPlayers));
  d.name = GetName(r, SESSION_NAME_LENGTH, "session name");
}

void WriteMember(BinaryWriter& w, const SessionMember& m) {
  w.U32(m.id);
  w.U32(m.order);
  PutName(w, m.name, SESSION_PLAYER_NAME_LENGTH);
  w.U32(m.ip);
  w.U16(m.port);
}
void ReadMember(BinaryReader& r, SessionMember& m) {
  m.id = r.U32();
  m.order = r.U32();
  m.name = GetName(r, SESSION_PLAYER_NAME_LENGTH, "player name");
  m.ip = r.U32();
  m.port = r.U16();
  // Zero means no player in the drop handling too (HandlePlayerDrop ignores it), so no member may
  // carry it.
  if (r.Ok() && m.id == 0) r.Fail("player id 0");
}

// Runs a body reader over `body` and insists that it used every byte.
template <class F>
bool ReadBody(std::span<const uint8_t> body, const char* record, std::string& why, F&& read) {
  BinaryReader r(body);
  r.SetRecord(record);
  // Only the reader's state at the end decides. When the result is false the caller's output may
  // be partly filled and must not be used.
  read(r);
  // A refusal of 6 bytes, where 4 are read, fails here with "2 bytes too many".
  if (r.Ok() && r.Remaining() != 0) r.Fail(std::to_string(r.Remaining()) + " bytes too many");
  if (r.Ok()) return true;
  why = r.Error();
  return false;
}

bool HasMagic(std::span<const uint8_t> bytes, const uint8_t (&magic)[4]) {
  // Five bytes, not four, so that callers can read the version at index 4 without a length test of
  // their own.
  return bytes.size() >= 5 && std::equal(magic, magic + 4, bytes.begin());
}

}  // namespace

std::optional<SessionPacket> ReadSessionPacketKind(std::span<const uint8_t> packet, std::span<const uint8_t>& body) {
  // Six bytes are the least a packet can have; LINKED is exactly that, with an empty body.
  if (packet.size() < 6 || !HasMagic(packet, kLinkMagic) || packet[4] != SESSION_PROTOCOL_VERSION) return std::nullopt;
  const uint8_t kind = packet[5];
  // The test relies on the kinds running without a gap from HELLO to NAME: a kind added after NAME
  // needs the upper bound moved, or its packets are dropped.
  if (kind < static_cast<uint8_t>(SessionPacket::HELLO) || kind > static_cast<uint8_t>(SessionPacket::NAME))
    return std::nullopt;
  // A view into the caller's packet, not a copy: the packet's bytes must outlive it. On nullopt
  // `body` stays as it was.
  body = packet.subspan(6);
  return static_cast<SessionPacket>(kind);
}

std::vector<uint8_t> WriteHello(const HelloPacket& p) {
  BinaryWriter w = BeginPacket(SessionPacket::HELLO);
  WriteGuid(w, p.application);
  PutName(w, p.name, SESSION_PLAYER_NAME_LENGTH);
  return w.Take();
}

std::vector<uint8_t> WriteChallenge(std::span<const uint8_t> challenge) {
  BinaryWriter w = BeginPacket(SessionPacket::CHALLENGE);
  // No length goes ahead of the bytes. ReadChallenge takes exactly SESSION_CHALLENGE_BYTES, so the
  // caller must pass 32.
  w.Bytes(challenge.data(), challenge.size());
  return w.Take();
}

std::vector<uint8_t> WriteProof(const platform::Hmac256& proof) {
  BinaryWriter w = BeginPacket(SessionPacket::PROOF);
  w.Bytes(proof.data(), proof.size());
  return w.Take();
}

std::vector<uint8_t> WriteWelcome(const WelcomePacket& p) {
  BinaryWriter w = BeginPacket(SessionPacket::WELCOME);
  WriteDescFields(w, p.desc);
  w.U32(p.yourId);
  w.U32(p.yourOrder);
  WriteGuid(w, p.yourToken);
  w.U32(p.hostId);
  // ReadWelcome accepts at most 7 members, one less than a full session, so the joiner itself must
  // not be in the list.
  w.U8(static_cast<uint8_t>(p.members.size()));
  for (const SessionMember& m : p.members) WriteMember(w, m);
  return w.Take();
}

std::vector<uint8_t> WriteRefuse(uint32_t result) {
  BinaryWriter w = BeginPacket(SessionPacket::REFUSE);
  w.U32(result);
  return w.Take();
}

std::vector<uint8_t> WriteNewMember(const NewMemberPacket& p) {
  BinaryWriter w = BeginPacket(SessionPacket::NEW_MEMBER);
  WriteMember(w, p.member);
  WriteGuid(w, p.token);
  return w.Take();
}

std::vector<uint8_t> WriteLink(const LinkPacket& p) {
  BinaryWriter w = BeginPacket(SessionPacket::LINK);
  WriteGuid(w, p.application);
  WriteGuid(w, p.instance);
  w.U32(p.id);
  WriteGuid(w, p.token);
  return w.Take();
}

std::vector<uint8_t> WriteLinked() { return BeginPacket(SessionPacket::LINKED).Take(); }

std::vector<uint8_t> WriteDesc(const SessionDesc& d) {
  BinaryWriter w = BeginPacket(SessionPacket::DESC);
  WriteDescFields(w, d);
  return w.Take();
}

std::vector<uint8_t> WriteGame(std::span<const uint8_t> block) {
  BinaryWriter w = BeginPacket(SessionPacket::GAME);
  // The block fills the rest of the packet, so its length is the packet's length less the six
  // leading bytes.
  w.Bytes(block.data(), block.size());
  return w.Take();
}

bool ReadHello(std::span<const uint8_t> body, HelloPacket& out, std::string& why) {
  return ReadBody(body, "hello", why, [&](BinaryReader& r) {
    // The program's id is handed over as read; comparing it is left to the caller, where the
    // search readers do it themselves.
    out.application = ReadGuid(r);
    out.name = GetName(r, SESSION_PLAYER_NAME_LENGTH, "player name");
  });
}

bool ReadChallenge(std::span<const uint8_t> body, std::vector<uint8_t>& out, std::string& why) {
  return ReadBody(body, "challenge", why, [&](BinaryReader& r) {
    std::span<const uint8_t> v = r.View(SESSION_CHALLENGE_BYTES);
    // Copied, because the view points into `body` and would not outlast it.
    out.assign(v.begin(), v.end());
  });
}

bool ReadProof(std::span<const uint8_t> body, platform::Hmac256& out, std::string& why) {
  return ReadBody(body, "proof", why, [&](BinaryReader& r) { r.Bytes(out.data(), out.size()); });
}

bool ReadWelcome(std::span<const uint8_t> body, WelcomePacket& out, std::string& why) {
  return ReadBody(body, "welcome", why, [&](BinaryReader& r) {
    ReadDescFields(r, out.desc);
    out.yourId = r.U32();
    out.yourOrder = r.U32();
    out.yourToken = ReadGuid(r);
    out.hostId = r.U32();
    const uint32_t n = r.Count8(SESSION_MAX_PLAYERS - 1, "member");
    out.members.assign(n, {});
    for (SessionMember& m : out.members) ReadMember(r, m);
    // The welcome comes from the host, so a joiner given the host's own id, or either id as 0,
    // makes the whole packet invalid.
    if (r.Ok() && (out.yourId == 0 || out.hostId == 0 || out.yourId == out.hostId)) r.Fail("player ids");
  });
}

bool ReadRefuse(std::span<const uint8_t> body, uint32_t& out, std::string& why) {
  return ReadBody(body, "refusal", why, [&](BinaryReader& r) { out = r.U32(); });
}

bool ReadNewMember(std::span<const uint8_t> body, NewMemberPacket& out, std::string& why) {
  return ReadBody(body, "new member", why, [&](BinaryReader& r) {
    ReadMember(r, out.member);
    out.token = ReadGuid(r);
  });
}

bool ReadLink(std::span<const uint8_t> body, LinkPacket& out, std::string& why) {
  return ReadBody(body, "link", why, [&](BinaryReader& r) {
    out.application = ReadGuid(r);
    out.instance = ReadGuid(r);
    out.id = r.U32();
    out.token = ReadGuid(r);
    if (r.Ok() && out.id == 0) r.Fail("player id 0");
  });
}

bool ReadDesc(std::span<const uint8_t> body, SessionDesc& out, std::string& why) {
  return ReadBody(body, "session description", why, [&](BinaryReader& r) { ReadDescFields(r, out); });
}

std::vector<uint8_t> WriteSessionQuery(const SessionQuery& q) {
  BinaryWriter w = Begin(kQueryMagic);
  WriteGuid(w, q.application);
  w.U32(q.nonce);
  return w.Take();
}

std::vector<uint8_t> WriteSessionAnswer(const SessionAnswer& a) {
  BinaryWriter w = Begin(kAnswerMagic);
  WriteGuid(w, a.application);
  w.U32(a.nonce);
  WriteDescFields(w, a.desc);
  w.U16(a.port);
  return w.Take();
}

bool IsSessionQuery(std::span<const uint8_t> datagram) {
  // The version is not looked at: a search datagram of another version still counts as the
  // search's, and its reader then refuses it.
  return HasMagic(datagram, kQueryMagic) || HasMagic(datagram, kAnswerMagic);
}

namespace {

// A datagram of the search: its magic and version, then a body that must be used up and must
// name this program.
template <class F>
bool ReadDatagram(std::span<const uint8_t> datagram, const uint8_t (&magic)[4], const char* record, std::string& why,
                  F&& read) {
  if (!HasMagic(datagram, magic) || datagram[4] != SESSION_PROTOCOL_VERSION) {
    why = std::string("not a ") + record;
    return false;
  }
  return ReadBody(datagram.subspan(5), record, why, [&](BinaryReader& r) {
    // The id is consumed here, so the body readers start at the nonce. A datagram too short for an
    // id is not blamed on another program.
    if (ReadGuid(r) != TARNHOLT_APPLICATION_ID && r.Ok()) r.Fail("another program's");
    read(r);
  });
}

}  // namespace

bool ReadSessionQuery(std::span<const uint8_t> datagram, SessionQuery& out, std::string& why) {
  // ReadDatagram accepts no other id and does not pass it on, so the field is filled in
  // beforehand.
  out.application = TARNHOLT_APPLICATION_ID;
  return ReadDatagram(datagram, kQueryMagic, "session query", why, [&](BinaryReader& r) { out.nonce = r.U32(); });
}

bool ReadSessionAnswer(std::span<const uint8_t> datagram, SessionAnswer& out, std::string& why) {
  out.application = TARNHOLT_APPLICATION_ID;
  return ReadDatagram(datagram, kAnswerMagic, "session answer", why, [&](BinaryReader& r) {
    out.nonce = r.U32();
    ReadDescFields(r, out.desc);
    out.port = r.U16();
    // Nothing can be connected to at port 0, so such an answer leads to no host.
    if (r.Ok() && out.port == 0) r.Fail("port 0");
  });
}

std::vector<uint8_t> WriteName(const std::string& name) {
  BinaryWriter w = BeginPacket(SessionPacket::NAME);
  // The same cut to 20 characters as in HELLO keeps the name within what ReadName accepts.
  PutName(w, name, SESSION_PLAYER_NAME_LENGTH);
  return w.Take();
}

bool ReadName(std::span<const uint8_t> body, std::string& out, std::string& why) {
  return ReadBody(body, "player name", why,
                  [&](BinaryReader& r) { out = GetName(r, SESSION_PLAYER_NAME_LENGTH, "player name"); });
}

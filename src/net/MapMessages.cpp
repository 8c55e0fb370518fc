/*
 * Carries changes on the adventure map between machines as messages of fixed size. On the way out
 * a world event's list of numbers becomes a MapMessage, is laid out as bytes and broadcast; on the
 * way in the header and the sender's right to the turn are checked first, then the fields are read
 * and held against the game, and the caller's result is written last. Hero meetings take a path of
 * their own with two whole hero records but share the header check. The size table, the writing
 * switch and the reading switch describe one layout and must change together.
 */
#include "net/MapMessages.h"

#include "engine/core/BinaryReader.h"
#include "net/CDPlaySession.h"
#include "world/ActionLog.h"
#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"

namespace {

// These sizes include the 20-byte header, which leaves 4, 8 and 12 bytes for the fields.
constexpr size_t SHORT_SIZE = 24, PLAIN_SIZE = 28, LONG_SIZE = 32;
constexpr int32_t MAX_REVEAL_RADIUS = 255;

bool ValidPlayer(int32_t p) { return p >= 0 && p < MAX_PLAYERS; }
// Unlike ValidPlayer this admits -1, for messages that leave a thing without an owner.
bool ValidOwner(int32_t p) { return p >= -1 && p < MAX_PLAYERS; }
bool ValidHero(int32_t id) { return id >= 0 && id < MAX_HEROES; }
bool OnMap(const Game& g, uint32_t p) { return g.map.IsOnMap(mappoint::X(p), mappoint::Y(p), mappoint::Level(p)); }
bool InList(int32_t i, size_t size) { return i >= 0 && static_cast<size_t>(i) < size; }

// Checks what each type names; the reason of the first fault, or empty.
std::string Check(const MapMessage& m, const Game& g) {
  // Takes an int64_t so that any of the int32 fields can be printed without a cast.
  auto fault = [](const char* what, int64_t v) { return std::string(what) + " " + std::to_string(v); };
  switch (m.type) {
    case MSG_HERO_STEP:
      if (m.direction < 0 || m.direction > 7) return fault("direction", m.direction);
      if (m.lastStep < 0 || m.lastStep > 1) return fault("last step", m.lastStep);
      break;
    case MSG_MINE_OWNER:
      // List indices are checked against the lists of the running game, so a message can only name
      // an entry that exists on this machine.
      if (!InList(m.index, g.mines.size())) return fault("mine", m.index);
      break;
    case MSG_TOWN_OWNER:
      if (!InList(m.index, g.towns.size())) return fault("town", m.index);
      break;
    case MSG_DWELLING_OWNER:
      if (!InList(m.index, g.dwellings.size())) return fault("dwelling", m.index);
      break;
    case MSG_GARRISON_OWNER:
      if (!InList(m.index, g.garrisons.size())) return fault("garrison", m.index);
      break;
    case MSG_BOAT_ADD:
    case MSG_PLAYER_OUT_NOTICE:
    case MSG_TELEPORT_REVEAL:
    case MSG_OBJECT_REVEAL:
      if (!ValidPlayer(m.player)) return fault("player", m.player);
      // Boat and player-out messages share the player check but carry no radius, so theirs is left
      // out of the test.
      if (m.type != MSG_BOAT_ADD && m.type != MSG_PLAYER_OUT_NOTICE && (m.radius < 0 || m.radius > MAX_REVEAL_RADIUS))
        return fault("radius", m.radius);
      break;
    default:
      break;
  }
  const bool names_hero = m.type == MSG_HERO_STEP || m.type == MSG_HERO_TELEPORT || m.type == MSG_HERO_REMOVE ||
                          m.type == MSG_HERO_GIVEN || m.type == MSG_HERO_TO_GARRISON;
  if (names_hero && !ValidHero(m.hero)) return fault("hero", m.hero);
  // The range test relies on the owner messages being numbered in one run from MSG_MINE_OWNER to
  // MSG_FLAGGED_OBJECT_OWNER; a new type put between them would have its owner checked as well.
  const bool names_owner = (m.type >= MSG_MINE_OWNER && m.type <= MSG_FLAGGED_OBJECT_OWNER) || m.type == MSG_HERO_GIVEN;
  if (names_owner && !ValidOwner(m.owner)) return fault("owner", m.owner);
  // The test above lets -1 pass, but a hero can only be given to a real player.
  if (m.type == MSG_HERO_GIVEN && !ValidPlayer(m.owner)) return fault("new owner", m.owner);
  // Mines, towns, dwellings and garrisons are named by index, so their point was never read and
  // must not be judged. A flagged object is named by its point, so its type has to stay outside
  // this range.
  const bool names_point = m.type != MSG_PLAYER_OUT_NOTICE && m.type != MSG_HERO_TO_GARRISON &&
                           (m.type < MSG_MINE_OWNER || m.type > MSG_GARRISON_OWNER);
  if (names_point && !OnMap(g, m.point))
    return "position " + std::to_string(mappoint::X(m.point)) + "," + std::to_string(mappoint::Y(m.point)) + "," +
           std::to_string(mappoint::Level(m.point)) + " off the map";
  return {};
}

}  // namespace

// The whole size in bytes, header included, or 0 for a type that is no map message. The encoder
// answers 0 with an empty result and the header check with a refusal, so a new type does not
// travel until it has a size here.
size_t MapMessageSize(int32_t type) {
  switch (type) {
    case MSG_OBJECT_PICKUP:
    case MSG_PLAYER_OUT_NOTICE:
    case MSG_HERO_TO_GARRISON:
      return SHORT_SIZE;
    case MSG_HERO_GIVEN:
    case MSG_TELEPORT_REVEAL:
    case MSG_OBJECT_REVEAL:
      return LONG_SIZE;
    default:
      return type >= MSG_HERO_STEP && type <= MSG_HERO_REMOVE ? PLAIN_SIZE : 0;
  }
}

std::vector<uint8_t> EncodeMapMessage(const MapMessage& m) {
  const size_t size = MapMessageSize(m.type);
  if (size == 0) return {};
  BinaryWriter w;
  w.I32(-1);  // the session stamps the sender
  w.I32(0);
  w.I32(m.type);
  w.I32(static_cast<int32_t>(size));
  w.I32(0);  // not compressed
  switch (m.type) {
    case MSG_HERO_STEP:
      // Three single bytes and the point take 7 of the 8 field bytes; the closing Zeros call adds
      // the last one.
      w.U8(static_cast<uint8_t>(m.hero));
      w.U8(static_cast<uint8_t>(m.direction));
      w.U8(static_cast<uint8_t>(m.lastStep));
      w.U32(m.point);
      break;
    case MSG_HERO_TELEPORT:
    case MSG_HERO_REMOVE:
    case MSG_HERO_GIVEN:
      w.U8(static_cast<uint8_t>(m.hero));
      w.U32(m.point);
      // The padding brings the fields to 1 + 4 + 3 = 8 bytes, so the message ends at 28, or the
      // new owner follows there and ends it at 32.
      w.Zeros(3);
      if (m.type == MSG_HERO_GIVEN) w.I32(m.owner);
      break;
    // The mine or town index is an int32, so that its first byte means what it always did
    // below 128 and larger lists are named whole.
    case MSG_MINE_OWNER:
    case MSG_TOWN_OWNER:
    case MSG_DWELLING_OWNER:
    case MSG_GARRISON_OWNER:
      w.I32(m.index);
      w.I32(m.owner);
      break;
    case MSG_FLAGGED_OBJECT_OWNER:
      w.U32(m.point);
      w.I32(m.owner);
      break;
    case MSG_BOAT_ADD:
    case MSG_TELEPORT_REVEAL:
    case MSG_OBJECT_REVEAL:
      w.U32(m.point);
      w.I32(m.player);
      // Without a radius the boat message fills 28 bytes; the two reveals need the 4 more that
      // make 32.
      if (m.type != MSG_BOAT_ADD) w.I32(m.radius);
      break;
    case MSG_OBJECT_PICKUP:
      w.U32(m.point);
      break;
    case MSG_PLAYER_OUT_NOTICE:
      w.I32(m.player);
      break;
    case MSG_HERO_TO_GARRISON:
      w.I32(m.hero);
      break;
  }
  // The difference is unsigned, so no case above may write more than the type's size. A hero step
  // has written 27 of 28 bytes here and gets one zero.
  w.Zeros(size - w.Size());  // reserved bytes
  return w.Take();
}

namespace {

// The header of a received message: its type and stated size against the bytes and the type's
// size, and the sender against the machine that holds the turn. The reason of the first fault,
// or empty.
std::string CheckHeader(BinaryReader& r, size_t size, int sender, const TurnHolder& turn, int32_t& type) {
  r.Skip(8);  // sender index and id: the transport's word counts, not the message's
  type = r.I32();
  const int32_t total = r.I32();
  r.Skip(4);
  // A meeting has no entry in MapMessageSize, yet it passes here because both decoders share this
  // check. Each of them must therefore still test the type itself.
  const size_t expected = type == MSG_HERO_MEETING ? HERO_MEETING_MSG_SIZE : MapMessageSize(type);
  if (!r.Ok() || expected == 0 || size != expected || total != static_cast<int32_t>(expected))
    return "map message of type " + std::to_string(type) + " and " + std::to_string(size) + " bytes";
  // Testing the sender's range as well keeps a sender of -1 from matching a turn holder of -1.
  if (sender != turn.machine || !ValidPlayer(sender))
    return "map message " + std::to_string(type) + " from player " + std::to_string(sender) + ", whose turn it is not";
  return {};
}

}  // namespace

// The machine that may send and the player whose turn it is are kept apart, because one machine
// can play another player's turn. With turnOwner 2 and currentPlayerIndex 5 the messages must come
// from sender 2, while the visiting hero of a meeting must belong to player 5.
TurnHolder CurrentTurnHolder() {
  // Before any turn has been seen over the network the current player holds it himself.
  return {ValidPlayer(turnOwner) ? turnOwner : currentPlayerIndex, currentPlayerIndex};
}

// Looks at the record alone, without the game: whether the hero is the right one, and who owns it,
// is for the callers to check. The first fault is returned as text, and empty means none.
std::string CheckHeroRecord(const Hero& h) {
  const std::string who = "hero " + std::to_string(h.id) + ": ";
  if (!ValidHero(h.id)) return who + "id";
  if (h.heroClass < 0 || h.heroClass >= NUM_HERO_CLASSES) return who + "class " + std::to_string(h.heroClass);
  for (int i = 0; i < ARMY_SLOTS; ++i) {
    const int32_t type = h.army.types[i], count = h.army.counts[i];
    // A creature type of -1 is an empty slot and is accepted; a negative count is not.
    if (type < -1 || type >= NUM_CREATURES || count < 0)
      return who + "army slot " + std::to_string(i) + " of " + std::to_string(count) + " x " + std::to_string(type);
  }
  for (uint8_t level : h.skillLevel)
    if (level > 3) return who + "skill level " + std::to_string(level);
  return {};
}

// Serves both the meeting and the trade update, which differ only in the type number. The header
// and the two records must add up to HERO_MEETING_MSG_SIZE, since the receivers compare the real
// byte count with it.
std::vector<uint8_t> EncodeHeroPair(int32_t type, const Hero& first, const Hero& second) {
  BinaryWriter w;
  for (int32_t v : {-1, 0, type, static_cast<int32_t>(HERO_MEETING_MSG_SIZE), 0}) w.I32(v);
  first.WriteWire(w);
  second.WriteWire(w);
  return w.Take();
}

std::vector<uint8_t> EncodeHeroMeeting(const Hero& visitor, const Hero& other) {
  return EncodeHeroPair(MSG_HERO_MEETING, visitor, other);
}

bool DecodeHeroMeeting(const uint8_t* bytes, size_t size, int sender, const TurnHolder& turn, Hero& visitor,
                       Hero& other, std::string& error) {
  BinaryReader r(bytes, size);
  int32_t type = 0;
  error = CheckHeader(r, size, sender, turn, type);
  // The header check accepts map message types too, so the type has to be settled before hero
  // records are read.
  if (error.empty() && type != MSG_HERO_MEETING) error = "message " + std::to_string(type) + " is no hero meeting";
  Hero a, b;
  if (error.empty() && (!a.ReadWire(r) || !b.ReadWire(r))) error = r.Error().empty() ? "hero record" : r.Error();
  if (error.empty()) error = CheckHeroRecord(a);
  if (error.empty()) error = CheckHeroRecord(b);
  if (error.empty() && a.id == b.id) error = "a hero meets itself";
  // Compared with the player and not the machine, so that a machine playing a computer player's
  // turn can send that player's meetings.
  if (error.empty() && a.owner != turn.player) error = "the visiting hero is not the one whose turn it is";
  if (!error.empty()) {
    error = "hero meeting: " + error;
    return false;
  }
  // Both heroes are handed over only after the last check, so a refused message leaves the
  // caller's pair as it was.
  visitor = a;
  other = b;
  return true;
}

bool DecodeMapMessage(const uint8_t* bytes, size_t size, int sender, const TurnHolder& turn, const Game& game,
                      MapMessage& out, std::string& error) {
  BinaryReader r(bytes, size);
  MapMessage m;
  error = CheckHeader(r, size, sender, turn, m.type);
  // A meeting gets through the header check without an error, so it needs a reason set here.
  if (!error.empty() || m.type == MSG_HERO_MEETING) {
    if (error.empty()) error = "a hero meeting is no map message";
    return false;
  }
  switch (m.type) {
    case MSG_HERO_STEP:
      // The bytes are read unsigned: a direction of -1 was written as 255 and fails the range
      // check of 0 to 7.
      m.hero = r.U8();
      m.direction = r.U8();
      m.lastStep = r.U8();
      m.point = r.U32();
      break;
    case MSG_HERO_TELEPORT:
    case MSG_HERO_REMOVE:
    case MSG_HERO_GIVEN:
      m.hero = r.U8();
      m.point = r.U32();
      r.Skip(3);
      // Only the low byte counts, taken as signed: 0xFFFFFFFF gives -1 and 0x00000102 gives 2.
      // Check then refuses whatever is not a real player.
      if (m.type == MSG_HERO_GIVEN) m.owner = static_cast<int8_t>(r.I32() & 0xFF);
      break;
    case MSG_MINE_OWNER:
    case MSG_TOWN_OWNER:
    case MSG_DWELLING_OWNER:
    case MSG_GARRISON_OWNER:
      m.index = r.I32();
      m.owner = r.I32();
      break;
    case MSG_FLAGGED_OBJECT_OWNER:
      m.point = r.U32();
      m.owner = r.I32();
      break;
    case MSG_BOAT_ADD:
    case MSG_TELEPORT_REVEAL:
    case MSG_OBJECT_REVEAL:
      m.point = r.U32();
      m.player = r.I32();
      if (m.type != MSG_BOAT_ADD) m.radius = r.I32();
      break;
    case MSG_OBJECT_PICKUP:
      m.point = r.U32();
      break;
    case MSG_PLAYER_OUT_NOTICE:
      m.player = r.I32();
      break;
    case MSG_HERO_TO_GARRISON:
      m.hero = r.I32();
      break;
  }
  // The reads above are not tested one by one. A failed read ends here with the reader's own
  // error, before its values are used to look anything up in the game.
  error = r.Ok() ? Check(m, game) : r.Error();
  // A shroud covers the other teams' maps: only the player whose turn it is casts one.
  if (error.empty() && m.type == MSG_OBJECT_REVEAL && m.player != turn.player)
    error = "a shroud cast for player " + std::to_string(m.player) + " by another";
  if (!error.empty()) {
    error = "map message " + std::to_string(m.type) + ": " + error;
    return false;
  }
  out = m;
  return true;
}

// Turns the number list of a world event into a message. The position of a number in the list
// decides its meaning, so the code that fills the list must keep the order used here, for instance
// hero, point, owner for a given hero.
MapMessage MapMessageOf(WorldMessage kind, const std::vector<int32_t>& f) {
  // A list that is too short yields -1 for the absent fields instead of a read past its end; as a
  // point that becomes 0xFFFFFFFF.
  auto at = [&f](size_t i) { return i < f.size() ? f[i] : -1; };
  MapMessage m;
  switch (kind) {
    case WorldMessage::DwellingOwner:
    case WorldMessage::GarrisonOwner:
    case WorldMessage::MineOwner:
    case WorldMessage::TownOwner:
      m.type = kind == WorldMessage::DwellingOwner   ? MSG_DWELLING_OWNER
               : kind == WorldMessage::GarrisonOwner ? MSG_GARRISON_OWNER
               : kind == WorldMessage::MineOwner     ? MSG_MINE_OWNER
                                                     : MSG_TOWN_OWNER;
      m.index = at(0);
      m.owner = at(1);
      break;
    case WorldMessage::FlaggedObjectOwner:
      m.type = MSG_FLAGGED_OBJECT_OWNER;
      m.point = static_cast<uint32_t>(at(0));
      m.owner = at(1);
      break;
    case WorldMessage::HeroToGarrison:
      m.type = MSG_HERO_TO_GARRISON;
      m.hero = at(0);
      break;
    case WorldMessage::HeroGiven:
    case WorldMessage::HeroRemove:
      m.type = kind == WorldMessage::HeroGiven ? MSG_HERO_GIVEN : MSG_HERO_REMOVE;
      m.hero = at(0);
      m.point = static_cast<uint32_t>(at(1));
      // A removal shares this case, but the encoder writes the owner only for a given hero, so for
      // a removal it stays on this machine.
      m.owner = at(2);
      break;
    case WorldMessage::BoatAdd:
      m.type = MSG_BOAT_ADD;
      m.point = static_cast<uint32_t>(at(0));
      m.player = at(1);
      break;
    case WorldMessage::HeroTeleport:
      m.type = MSG_HERO_TELEPORT;
      m.hero = at(0);
      m.point = static_cast<uint32_t>(at(1));
      break;
    case WorldMessage::ObjectPickup:
      m.type = MSG_OBJECT_PICKUP;
      m.point = static_cast<uint32_t>(at(0));
      break;
    case WorldMessage::ObjectReveal:
    case WorldMessage::TeleportReveal:
      m.type = kind == WorldMessage::ObjectReveal ? MSG_OBJECT_REVEAL : MSG_TELEPORT_REVEAL;
      m.point = static_cast<uint32_t>(at(0));
      m.player = at(1);
      m.radius = at(2);
      break;
  }
  return m;
}

void BroadcastMapMessage(const MapMessage& m) {
  // Changes made while an action log is replayed stay on this machine.
  if (replayingActionLog) return;
  const std::vector<uint8_t> bytes = EncodeMapMessage(m);
  // The encoder returns nothing for a type without a size, and such a message is dropped silently.
  if (bytes.empty()) return;
  NetMsg msg;
  msg.block = bytes;
  BroadcastNetMsg(msg);
}

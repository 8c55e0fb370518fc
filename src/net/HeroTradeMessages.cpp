/*
 * Builds the messages of a shared hero trade and checks them on arrival. Both decoders run the
 * same header check first and go on only while the error string stays empty, so the first fault
 * found is the one reported. The update decoder reads into local heroes and compares them with
 * this machine's own pair before the caller's heroes are touched.
 */
#include "net/HeroTradeMessages.h"

#include "engine/core/BinaryReader.h"
#include "net/MapMessages.h"
#include "net/NetMsgCatalogue.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

// The header's type and stated size against the bytes, and the sender. The first fault, or empty.
std::string CheckTradeHeader(BinaryReader& r, size_t size, int32_t type, size_t expected, int sender,
                             int expectedSender) {
  r.Skip(8);  // sender index and id: the transport's word counts, not the message's
  const int32_t got = r.I32();
  const int32_t total = r.I32();
  r.Skip(4);
  const std::string what = "trade message " + std::to_string(got);
  // The byte count and the size stated in the header must both equal the expected size, so neither
  // a cut message nor one with a false total gets through.
  if (!r.Ok() || got != type || size != expected || total != static_cast<int32_t>(expected))
    return what + " of " + std::to_string(size) + " bytes where " + std::to_string(type) + " of " +
           std::to_string(expected) + " was due";
  // The range test is needed beside the comparison: with an expectedSender of -1, a sender of -1
  // would otherwise match.
  if (sender < 0 || sender >= MAX_PLAYERS || sender != expectedSender)
    return what + " from player " + std::to_string(sender) + ", who does not own the other hero";
  return {};
}

// Called with left against left and right against right, so the two heroes of this trade in
// swapped order are refused by their ids.
std::string CheckSameHero(const Hero& got, const Hero& ours) {
  if (got.id != ours.id) return "record of hero " + std::to_string(got.id) + " where " + std::to_string(ours.id) + " trades";
  if (got.owner != ours.owner) return "hero " + std::to_string(got.id) + " changed owner";
  return CheckHeroRecord(got);
}

}  // namespace

std::vector<uint8_t> EncodeHeroTradeUpdate(const Hero& left, const Hero& right) {
  return EncodeHeroPair(MSG_HERO_TRADE_UPDATE, left, right);
}

std::vector<uint8_t> EncodeHeroTradeSignal(int32_t type) {
  BinaryWriter w;
  // Five int32 values make the 20 bytes of HERO_TRADE_SIGNAL_SIZE.
  for (int32_t v : {-1, 0, type, static_cast<int32_t>(HERO_TRADE_SIGNAL_SIZE), 0}) w.I32(v);
  return w.Take();
}

bool DecodeHeroTradeUpdate(const uint8_t* bytes, size_t size, int sender, int expectedSender, const Hero& left,
                           const Hero& right, Hero& newLeft, Hero& newRight, std::string& error) {
  BinaryReader r(bytes, size);
  error = CheckTradeHeader(r, size, MSG_HERO_TRADE_UPDATE, HERO_MEETING_MSG_SIZE, sender, expectedSender);
  Hero a, b;
  // An empty string means success here, so a failed read without a text of its own must still get
  // one.
  if (error.empty() && (!a.ReadWire(r) || !b.ReadWire(r))) error = r.Error().empty() ? "hero record" : r.Error();
  if (error.empty()) error = CheckSameHero(a, left);
  if (error.empty()) error = CheckSameHero(b, right);
  if (!error.empty()) {
    error = "hero trade update: " + error;
    return false;
  }
  newLeft = a;
  newRight = b;
  return true;
}

bool DecodeHeroTradeSignal(const uint8_t* bytes, size_t size, int32_t type, int sender, int expectedSender,
                           std::string& error) {
  BinaryReader r(bytes, size);
  error = CheckTradeHeader(r, size, type, HERO_TRADE_SIGNAL_SIZE, sender, expectedSender);
  // The header check proves only that the message has the type the caller asked for; this limits
  // what may be asked for.
  if (error.empty() && type != MSG_HERO_TRADE_DONE && type != MSG_HERO_TRADE_CONTROL)
    error = "message " + std::to_string(type) + " is no trade signal";
  return error.empty();
}

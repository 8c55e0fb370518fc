/*
 * Turns two fixed-size network messages into bytes and back: a whole battle set-up or its outcome,
 * and a hero's skills after a level-up. Both encoders write a shared header and then the fields in
 * a fixed order that the matching decoder repeats, so a change on one side needs the same change
 * on the other. The decoders fill a local record and keep the first failure as text; the caller's
 * record is assigned only once no failure is left. Skills go from HeroSkillsOf through the encoder
 * and decoder to ApplyHeroSkills on the receiving machine.
 */
#include "adventure/actions/BattleSetupMsg.h"

#include <algorithm>

#include "engine/core/BinaryReader.h"
#include "net/NetMsgCatalogue.h"
#include "world/Player.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"

namespace {

constexpr int32_t NO_SENDER = -1;

// Five 32-bit values, 20 bytes in all. The size is the caller's constant, not a measurement, so
// the fields written after the header must add up to it: the skills message is 20 + 4 + 28 + 4 + 4
// = 60.
void WriteHeader(BinaryWriter& w, int32_t type, size_t size) {
  for (int32_t v : {NO_SENDER, 0, type, static_cast<int32_t>(size), 0}) w.I32(v);
}

// The header against the bytes: type, stated size, and the sender. The reason, or empty.
std::string CheckHeader(BinaryReader& r, size_t size, int32_t wantedType, size_t wantedSize, int sender,
                        int expectedSender) {
  r.Skip(8);  // sender index and id: the transport tells who sent it
  const int32_t type = r.I32();
  const int32_t total = r.I32();
  r.Skip(4);
  // The received length and the length stated in the header must both equal the fixed size;
  // neither a longer nor a shorter message passes.
  if (!r.Ok() || type != wantedType || size != wantedSize || total != static_cast<int32_t>(wantedSize))
    return "message of type " + std::to_string(type) + " and " + std::to_string(size) + " bytes";
  // The range test is still needed after the equality test, because an expected sender of -1 would
  // match a sender of -1.
  if (sender != expectedSender || sender < 0 || sender >= MAX_PLAYERS)
    return "sent by player " + std::to_string(sender) + ", not by player " + std::to_string(expectedSender);
  return {};
}

// -1 passes as a side without a player, such as neutral creatures.
bool IsOwner(int32_t owner) { return owner >= -1 && owner < MAX_PLAYERS; }

// What the hero record's own reader does not check.
std::string CheckHero(const Hero& h, const char* which) {
  if (h.id < 0 || h.id >= NUM_HEROES) return std::string(which) + " hero id " + std::to_string(h.id);
  if (h.heroClass < 0 || h.heroClass >= NUM_HERO_CLASSES)
    return std::string(which) + " hero class " + std::to_string(h.heroClass);
  return {};
}

int CountLearned(const std::array<uint8_t, 28>& levels) {
  return static_cast<int>(std::count_if(levels.begin(), levels.end(), [](uint8_t l) { return l > 0; }));
}

}  // namespace

std::vector<uint8_t> EncodeBattleSetup(const BattleSetup& s) {
  BinaryWriter w;
  WriteHeader(w, MSG_BATTLE_SETUP, BATTLE_SETUP_MSG_SIZE);
  w.U32(s.position);
  w.U8(s.attacker ? 1 : 0);
  w.U8(s.town ? 1 : 0);
  w.U8(s.defender ? 1 : 0);
  // Pads the three presence flags to four bytes; the decoder skips this byte.
  w.U8(0);
  w.I32(s.seed);
  w.I32(s.result);
  w.U8(s.retreated ? 1 : 0);
  w.U8(s.surrendered ? 1 : 0);
  w.Zeros(2);
  w.I32(s.attackerOwner);
  w.I32(s.attackerGold);
  w.I32(s.defenderOwner);
  w.I32(s.defenderGold);
  s.attackerArmy.Write(w);
  s.defenderArmy.Write(w);
  // The town's space is filled even without a town, so the hero records after it stay at the same
  // offset.
  if (s.town)
    s.town->WriteWire(w);
  else
    w.Zeros(TOWN_WIRE_SIZE);
  // An absent hero travels as a freshly reset record.
  (s.attacker ? *s.attacker : Hero()).WriteWire(w);
  (s.defender ? *s.defender : Hero()).WriteWire(w);
  w.Zeros(4);
  return w.Take();
}

bool DecodeBattleSetup(const uint8_t* bytes, size_t size, int sender, const TurnHolder& expected, BattleSetup& out,
                       std::string& error) {
  BinaryReader r(bytes, size);
  error = CheckHeader(r, size, MSG_BATTLE_SETUP, BATTLE_SETUP_MSG_SIZE, sender, expected.machine);
  BattleSetup s;
  s.sender = sender;
  if (error.empty()) {
    s.position = r.U32();
    const uint8_t hasAttacker = r.U8(), hasTown = r.U8(), hasDefender = r.U8();
    r.Skip(1);
    s.seed = r.I32();
    // Only the low byte counts, read as signed: 0x000000FF gives -1, just as 0xFFFFFFFF does.
    s.result = static_cast<int8_t>(r.I32() & 0xFF);
    const uint8_t retreated = r.U8(), surrendered = r.U8();
    r.Skip(2);
    s.attackerOwner = r.I32();
    s.attackerGold = r.I32();
    s.defenderOwner = r.I32();
    s.defenderGold = r.I32();
    if (!s.attackerArmy.Read(r) || !s.defenderArmy.Read(r)) error = r.Error();
    Town town;
    // Both hero records are read whatever the flags say, since an absent hero still takes up a
    // full record. They stay in locals until the flags and checks decide whether they enter the
    // set-up.
    Hero attacker, defender;
    // A town slot that is not used holds zeros, which need not read as a town.
    if (error.empty() && !hasTown) r.Skip(TOWN_WIRE_SIZE);
    // A record reader can refuse a value without the byte reader having an error of its own; the
    // fixed text then keeps the error from staying empty, which would count as success.
    if (error.empty() && hasTown && !town.ReadWire(r)) error = r.Error().empty() ? "town record" : r.Error();
    if (error.empty() && !attacker.ReadWire(r)) error = r.Error().empty() ? "attacking hero" : r.Error();
    if (error.empty() && !defender.ReadWire(r)) error = r.Error().empty() ? "defending hero" : r.Error();
    // A flag must be exactly 0 or 1. A town flag of 2 still has its record read above, but the
    // message is refused here.
    if (error.empty() && (hasAttacker > 1 || hasTown > 1 || hasDefender > 1 || retreated > 1 || surrendered > 1))
      error = "presence bytes";
    if (error.empty() && (s.result < -1 || s.result > 1)) error = "result " + std::to_string(s.result);
    if (error.empty() && (!IsOwner(s.attackerOwner) || !IsOwner(s.defenderOwner)))
      error = "owners " + std::to_string(s.attackerOwner) + " and " + std::to_string(s.defenderOwner);
    // The sender fights for himself or for the computer player whose turn his machine plays.
    auto sendersSide = [&](int32_t owner) { return owner == sender || owner == expected.player; };
    if (error.empty() && !sendersSide(s.attackerOwner) && !sendersSide(s.defenderOwner))
      error = "a battle the sender takes no part in";
    if (error.empty() && (s.attackerGold < 0 || s.defenderGold < 0)) error = "negative gold";
    if (error.empty() && hasAttacker) error = CheckHero(attacker, "attacking");
    if (error.empty() && hasDefender) error = CheckHero(defender, "defending");
    if (error.empty() && hasAttacker && attacker.owner != s.attackerOwner) error = "the attacking hero's owner";
    // Ids are compared only when both heroes are present, because an absent one is just a reset
    // record.
    if (error.empty() && hasAttacker && hasDefender && attacker.id == defender.id) error = "a hero fights himself";
    if (error.empty()) {
      s.retreated = retreated != 0;
      s.surrendered = surrendered != 0;
      if (hasTown) s.town = town;
      if (hasAttacker) s.attacker = attacker;
      if (hasDefender) s.defender = defender;
    }
  }
  if (error.empty() && !r.Ok()) error = r.Error();
  if (!error.empty()) {
    error = "battle set-up: " + error;
    return false;
  }
  out = std::move(s);
  return true;
}

HeroSkills HeroSkillsOf(const Hero& hero) {
  HeroSkills s;
  s.heroId = hero.id;
  s.levels = hero.skillLevel;
  // Primary skills travel as unsigned bytes, so -1 would go out as 255, which DecodeHeroSkills
  // refuses.
  for (int i = 0; i < 4; ++i) s.primary[i] = static_cast<uint8_t>(hero.primary[i]);
  s.skillCount = hero.skillCount;
  return s;
}

std::vector<uint8_t> EncodeHeroSkills(const HeroSkills& s) {
  BinaryWriter w;
  WriteHeader(w, MSG_HERO_SKILLS, HERO_SKILLS_MSG_SIZE);
  w.I32(s.heroId);
  w.Bytes(s.levels.data(), s.levels.size());
  w.Bytes(s.primary.data(), s.primary.size());
  w.I32(s.skillCount);
  return w.Take();
}

bool DecodeHeroSkills(const uint8_t* bytes, size_t size, int sender, int expectedSender, int expectedHero,
                      HeroSkills& out, std::string& error) {
  BinaryReader r(bytes, size);
  error = CheckHeader(r, size, MSG_HERO_SKILLS, HERO_SKILLS_MSG_SIZE, sender, expectedSender);
  HeroSkills s;
  if (error.empty()) {
    s.heroId = r.I32();
    r.Bytes(s.levels.data(), s.levels.size());
    r.Bytes(s.primary.data(), s.primary.size());
    s.skillCount = r.I32();
    if (!r.Ok()) error = r.Error();
  }
  if (error.empty() && s.heroId != expectedHero) error = "hero " + std::to_string(s.heroId);
  if (error.empty() && std::any_of(s.levels.begin(), s.levels.end(), [](uint8_t l) { return l > 3; }))
    error = "skill level above 3";
  // The stated count must equal the number of levels above 0: levels 3, 1 and 2 with the rest 0
  // need a count of 3.
  if (error.empty() && (s.skillCount < 0 || s.skillCount > MAX_HERO_SKILLS || s.skillCount != CountLearned(s.levels)))
    error = "skill count " + std::to_string(s.skillCount);
  // Keeps the value within a signed byte, so the cast in ApplyHeroSkills cannot turn it negative.
  if (error.empty() && std::any_of(s.primary.begin(), s.primary.end(), [](uint8_t p) { return p > INT8_MAX; }))
    error = "primary skill out of range";
  if (!error.empty()) {
    error = "hero skills: " + error;
    return false;
  }
  out = s;
  return true;
}

void ApplyHeroSkills(const HeroSkills& s, Hero& hero) {
  // Slots are numbered from 1, and 0 means none. With three slots in use the next is 4, so two new
  // skills take 4 and 5 in the order of their index. The count is taken before the loop starts
  // changing slots.
  int nextSlot = 1 + static_cast<int>(std::count_if(hero.skillSlot.begin(), hero.skillSlot.end(),
                                                    [](uint8_t slot) { return slot > 0; }));
  for (size_t k = 0; k < s.levels.size(); ++k) {
    // A skill that already has a slot keeps it, so a raised level does not move the skill.
    if (s.levels[k] > 0 && hero.skillSlot[k] == 0 && nextSlot <= MAX_HERO_SKILLS)
      hero.skillSlot[k] = static_cast<uint8_t>(nextSlot++);
    if (s.levels[k] == 0) hero.skillSlot[k] = 0;
    hero.skillLevel[k] = s.levels[k];
  }
  for (int i = 0; i < 4; ++i) hero.primary[i] = static_cast<int8_t>(s.primary[i]);
  hero.skillCount = s.skillCount;
}

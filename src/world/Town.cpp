#include "world/Town.h"

#include <cstring>

#include "engine/BinaryReader.h"
#include "world/BuildingTables.h"
#include "world/CreatureTraits.h"
#include "world/Game.h"
#include "world/SpellTraits.h"

Town::Town() { Init(); }

void Town::Init() {
  bannedSpells.fill(0);
  garrison.Clear();
  std::memset(townName, 0, sizeof townName);
  townType = 0;
  weeklyResourceAmount = 0;
  weeklyResourceKind = -1;
  townId = 0;
  townX = townY = townLevel = 0;
  visitingHero = -1;
  built = builtOrImplied = BuildingBit(10);
  guildLevel = 0;
  townOwner = -1;
  garrisonHero = -1;
  featuredCreature = -1;
  builtToday = 0;
  weeklyBonusReady = 1;
  for (auto& level : guildSpells) level.fill(-1);
}

bool Town::TestBuildingBit(int building, bool whichMask) const {
  return ((whichMask ? builtOrImplied : built) & BuildingBit(building)) != 0;
}

const std::array<int32_t, 7>& Town::GetSiloProduction() const { return GetSiloProductionOfType(townType); }

int Town::GetGoldIncome(bool withSilo) const {
  int gold = TestBuildingBit(13, false) ? 4000 : TestBuildingBit(12, false) ? 2000 : TestBuildingBit(11, false) ? 1000 : 500;
  if (withSilo && TestBuildingBit(15, false)) gold += GetSiloProduction()[6];
  if (TestBuildingBit(26, true)) gold += 5000;
  return gold;
}

void Town::AddExtraGrowth(int creature, int amount) {
  for (int slot = 0; slot < TOWN_CREATURE_SLOTS; ++slot)
    if (GetTownSlotCreature(townType, slot) == creature) {
      extraGrowth[slot] += amount;
      if (slot < 7) extraGrowth[slot + 7] += amount;
      return;
    }
}

namespace {

bool InRange(const Town& t) {
  auto spellOk = [](int32_t s) { return s >= -1 && s < NUM_CASTABLE_SPELLS; };
  for (const auto& level : t.guildSpells)
    for (int32_t s : level)
      if (!spellOk(s)) return false;
  for (int32_t type : t.garrison.types)
    if (type < -1 || type >= NUM_CREATURES) return false;
  return t.townOwner >= -1 && t.townOwner < MAX_PLAYERS && t.townType >= 0 && t.townType < 8 &&
         t.garrisonHero >= -1 && t.visitingHero >= -1 && t.guildLevel <= 5 && t.featuredCreature >= -1 &&
         t.featuredCreature < NUM_CREATURES;
}

}  // namespace

void Town::Write(BinaryWriter& w) const {
  for (uint8_t b : {townId, static_cast<uint8_t>(townOwner), builtToday, savedByte, static_cast<uint8_t>(townType),
                    townX, townY, townLevel, boatX, boatY})
    w.U8(b);
  garrison.Write(w);
  w.I8(garrisonHero);
  w.I8(visitingHero);
  w.U8(guildLevel);
  w.U8(ownerChangeMark);
  w.Bytes(townName, TOWN_NAME_SIZE);
  for (int16_t v : available) w.I16(v);
  for (int32_t v : extraGrowth) w.I32(v);
  w.Bytes(guildSpellCount.data(), 5);
  for (uint64_t mask : {built, builtOrImplied, allowed}) {
    w.U32(static_cast<uint32_t>(mask));
    w.U32(static_cast<uint32_t>(mask >> 32));
  }
  for (const auto& level : guildSpells)
    for (int32_t s : level) w.I32(s);
  for (int byte = 0; byte < 70; ++byte) {
    uint8_t v = 0;
    for (int bit = 0; bit < 8; ++bit) {
      int s = byte * 8 + bit;
      if (s < 70 && (bannedSpells[s / 32] >> (s % 32)) & 1) v |= static_cast<uint8_t>(1 << bit);
    }
    w.U8(v);
  }
  w.U8(static_cast<uint8_t>((weeklyBonusReady ? 1 : 0) | ((weeklyResourceAmount & 7) << 1) |
                            ((weeklyResourceKind & 7) << 4)));
  w.I32(featuredCreature);
  w.I16(featuredGrowth);
}

bool Town::Read(BinaryReader& r) {
  Town t = *this;
  t.townId = r.U8();
  t.townOwner = r.I8();
  t.builtToday = r.U8();
  t.savedByte = r.U8();
  t.townType = r.I8();
  t.townX = r.U8();
  t.townY = r.U8();
  t.townLevel = r.U8();
  t.boatX = r.U8();
  t.boatY = r.U8();
  if (!t.garrison.Read(r)) return false;
  t.garrisonHero = r.I8();
  t.visitingHero = r.I8();
  t.guildLevel = r.U8();
  t.ownerChangeMark = r.U8();
  r.Bytes(t.townName, TOWN_NAME_SIZE);
  t.townName[TOWN_NAME_SIZE - 1] = '\0';
  for (int16_t& v : t.available) v = r.I16();
  for (int32_t& v : t.extraGrowth) v = r.I32();
  r.Bytes(t.guildSpellCount.data(), 5);
  for (uint64_t* mask : {&t.built, &t.builtOrImplied, &t.allowed}) {
    *mask = r.U32();
    *mask |= uint64_t{r.U32()} << 32;
  }
  for (auto& level : t.guildSpells)
    for (int32_t& s : level) s = r.I32();
  t.bannedSpells.fill(0);
  for (int byte = 0; byte < 70; ++byte) {
    uint8_t v = r.U8();
    for (int bit = 0; bit < 8; ++bit) {
      int s = byte * 8 + bit;
      if (s < 70 && (v >> bit) & 1) t.bannedSpells[s / 32] |= 1u << (s % 32);
    }
  }
  uint8_t weekly = r.U8();
  t.weeklyBonusReady = weekly & 1;
  t.weeklyResourceAmount = (weekly >> 1) & 7;
  t.weeklyResourceKind = (weekly >> 4) & 7;
  if (t.weeklyResourceKind == 7) t.weeklyResourceKind = -1;
  t.featuredCreature = r.I32();
  t.featuredGrowth = r.I16();
  if (r.Ok() && !InRange(t)) r.Fail("town record out of range");
  if (!r.Ok()) return false;
  *this = t;
  return true;
}

void Town::WriteWire(BinaryWriter& w) const {
  for (uint8_t b : {townId, static_cast<uint8_t>(townOwner), builtToday, savedByte, static_cast<uint8_t>(townType),
                    townX, townY, townLevel, boatX, boatY, static_cast<uint8_t>(garrisonHero),
                    static_cast<uint8_t>(visitingHero), guildLevel})
    w.U8(b);
  w.Zeros(1);
  for (int16_t v : available) w.I16(v);
  w.U8(ownerChangeMark);
  w.U8(weeklyBonusReady);
  w.I32(weeklyResourceAmount);
  w.I32(weeklyResourceKind);
  w.I32(featuredCreature);
  w.I16(featuredGrowth);
  w.Zeros(2);
  for (const auto& level : guildSpells)
    for (int32_t s : level) w.I32(s);
  w.Bytes(guildSpellCount.data(), 5);
  w.Bytes(townName, TOWN_NAME_SIZE);
  w.Zeros(2);
  for (uint32_t v : bannedSpells) w.U32(v);
  garrison.Write(w);
  for (int32_t v : extraGrowth) w.I32(v);
  w.Zeros(4);
  for (uint64_t mask : {built, builtOrImplied, allowed}) {
    w.U32(static_cast<uint32_t>(mask));
    w.U32(static_cast<uint32_t>(mask >> 32));
  }
}

bool Town::ReadWire(BinaryReader& r) {
  Town t;
  t.townId = r.U8();
  t.townOwner = r.I8();
  t.builtToday = r.U8();
  t.savedByte = r.U8();
  t.townType = r.I8();
  t.townX = r.U8();
  t.townY = r.U8();
  t.townLevel = r.U8();
  t.boatX = r.U8();
  t.boatY = r.U8();
  t.garrisonHero = r.I8();
  t.visitingHero = r.I8();
  t.guildLevel = r.U8();
  r.Skip(1);
  for (int16_t& v : t.available) v = r.I16();
  t.ownerChangeMark = r.U8();
  t.weeklyBonusReady = r.U8();
  t.weeklyResourceAmount = r.I32();
  t.weeklyResourceKind = r.I32();
  t.featuredCreature = r.I32();
  t.featuredGrowth = r.I16();
  r.Skip(2);
  for (auto& level : t.guildSpells)
    for (int32_t& s : level) s = r.I32();
  r.Bytes(t.guildSpellCount.data(), 5);
  r.Bytes(t.townName, TOWN_NAME_SIZE);
  t.townName[TOWN_NAME_SIZE - 1] = '\0';
  r.Skip(2);
  for (uint32_t& v : t.bannedSpells) v = r.U32();
  if (!t.garrison.Read(r)) return false;
  for (int32_t& v : t.extraGrowth) v = r.I32();
  r.Skip(4);
  for (uint64_t* mask : {&t.built, &t.builtOrImplied, &t.allowed}) {
    *mask = r.U32();
    *mask |= uint64_t{r.U32()} << 32;
  }
  if (r.Ok() && !InRange(t)) r.Fail("town record out of range");
  if (!r.Ok()) return false;
  *this = t;
  return true;
}

/*
 * Sets up a town record for a new game, answers questions about it and turns it into bytes and
 * back in two layouts. Set-up runs in a fixed order: type, owner, garrison, buildings, then guild.
 * Building questions use two masks, one for what stands and one that adds what those buildings
 * include. Army access goes through the garrison hero when there is one, so changes reach the
 * hero's own troops. Both readers fill a separate record, put it through the same range check and
 * replace the town only on success.
 */
#include "world/Town.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/BinaryReader.h"
#include "engine/core/Random.h"
#include "engine/core/Saturating.h"
#include "engine/res/StartupTexts.h"
#include "world/Game.h"
#include "world/MapDefinitions.h"
#include "world/WorldHooks.h"
#include "world/tables/BuildingTables.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/SpellTraits.h"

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
  // guildSpells has no initializer in the class, so this fill gives a new record its empty slots.
  for (auto& level : guildSpells) level.fill(-1);
}

void Town::InitFromMap(const MapTownDefinition& d) {
  townType = static_cast<int8_t>(std::min<int>(d.townType, 7));
  townOwner = -1;
  extraGrowth.fill(0);
  // Not quiet: the new owner's list, the garrison, the explored cells and the dwelling
  // bonuses are all set here; a new game is being started, so nothing is logged.
  if (game) game->SetTownOwner(townId, d.owner < MAX_PLAYERS ? d.owner : -1, false, false);
  Army& troops = GetGarrisonArmy();
  troops.Clear();
  if (d.hasGarrison) {
    for (int i = 0; i < ARMY_SLOTS; ++i)
      if (d.garrison.counts[i] >= 1 && d.garrison.types[i] >= 0 && d.garrison.types[i] < NUM_CREATURES) {
        troops.types[i] = d.garrison.types[i];
        troops.counts[i] = d.garrison.counts[i];
      }
  } else if (townOwner < 0) {
    // Only an unowned town without a garrison in the map gets random troops. Each level is rolled
    // by itself, so several or none may come: level 0 has a 33 in 100 chance of 8-15 creatures,
    // level 3 a 13 in 100 chance of 1-3.
    static constexpr int CHANCE[4] = {33, 33, 20, 13};
    static constexpr int COUNT[4][2] = {{8, 15}, {5, 7}, {3, 5}, {1, 3}};
    for (int level = 0; level < 4; ++level)
      if (RandomInRange(1, 100) <= CHANCE[level])
        troops.AddCreatures(GetTownSlotCreature(townType, level), RandomInRange(COUNT[level][0], COUNT[level][1]), -1);
  }
  // The order matters: the included buildings are derived from `built`, and the banned spells are
  // in place before the guild's spells are chosen.
  SetUpBuildings(d);
  builtOrImplied = WithIncluded(built);
  bannedSpells = d.spells;
  BuildMageGuild();
}

bool Town::TestBuildingBit(int building, bool whichMask) const {
  return ((whichMask ? builtOrImplied : built) & BuildingBit(building)) != 0;
}

// The reference points into the hero's record or this town, so fetch it again after garrisonHero
// changes.
Army& Town::GetGarrisonArmy() {
  if (game && garrisonHero >= 0 && garrisonHero < MAX_HEROES) return game->heroes[garrisonHero].army;
  return garrison;
}

bool Town::HasDefenders() { return visitingHero != -1 || GetGarrisonArmy().HasAnyCreature(); }

int Town::GetPortraitFrame(bool large) const {
  // Each type has a pair of frames, the second for a town that has built today, and a town without
  // building 7 uses frames 16 further on. Small, type 3, built today, no building 7: 6 + 1 + 16 =
  // 23.
  return 2 * townType + (builtToday ? 1 : 0) + (TestBuildingBit(7, true) ? 0 : 16) + (large ? 2 : 0);
}

int Town::GetNativeTerrain() const {
  static constexpr int TERRAIN[8] = {2, 2, 3, 7, 0, 6, 5, 4};
  return TERRAIN[std::clamp<int>(townType, 0, 7)];
}

const char* Town::GetTypeName() const {
  constexpr int TOWN_TYPE_NAMES = 19;
  const char* const* names = arrayTexts[TOWN_TYPE_NAMES];
  // Entry 0 of the section is skipped, so type 0 reads entry 1. A missing section or entry gives
  // an empty name.
  int k = 1 + std::clamp<int>(townType, 0, 7);
  return names && k < arrayTextSectionSizes[TOWN_TYPE_NAMES] && names[k] ? names[k] : "";
}

void Town::RemoveFromOwner() {
  if (game && townOwner >= 0 && townOwner < MAX_PLAYERS) {
    Player& p = game->players[townOwner];
    int pos = p.FindTown(townId);
    if (pos >= 0) {
      // Closes the gap so the list keeps its order, then marks the freed last place: 4, 9, 6
      // without 9 becomes 4, 6, 255.
      for (int i = pos; i + 1 < p.townCount; ++i) p.townIds[i] = p.townIds[i + 1];
      p.townIds[--p.townCount] = 255;
    }
    if (p.selectedTown == townId) p.selectedTown = 255;
    worldHooks.townListChanged();
  }
  townOwner = -1;
}

void Town::PickOwnedDwellingCreature() {
  std::vector<const Dwelling*> owned;
  if (game)
    for (const Dwelling& d : game->dwellings)
      if (d.owner == townOwner && d.creatures[0] >= 0 && d.creatures[0] < NUM_CREATURES) owned.push_back(&d);
  // Without a match featuredGrowth keeps its old value, so it has a meaning only while
  // featuredCreature is not -1.
  if (owned.empty()) {
    featuredCreature = -1;
    return;
  }
  // The list has one entry per dwelling, so a creature with two dwellings is twice as likely as
  // one with a single dwelling.
  const Dwelling* d = owned[RandomInRange(0, static_cast<int>(owned.size()) - 1)];
  featuredCreature = d->creatures[0];
  featuredGrowth = static_cast<int16_t>(creatureTraits[featuredCreature].growth);
}

const std::array<int32_t, 7>& Town::GetSiloProduction() const { return GetSiloProductionOfType(townType); }

int Town::GetGoldIncome(bool withSilo) const {
  // Only the highest hall pays, so the richest is tested first; building 12 together with building
  // 26 gives 2000 + 5000 = 7000.
  int gold = TestBuildingBit(13, false) ? 4000 : TestBuildingBit(12, false) ? 2000 : TestBuildingBit(11, false) ? 1000 : 500;
  if (withSilo && TestBuildingBit(15, false)) gold += GetSiloProduction()[6];
  if (TestBuildingBit(26, true)) gold += 5000;
  return gold;
}

void Town::AddExtraGrowth(int creature, int amount) {
  for (int slot = 0; slot < TOWN_CREATURE_SLOTS; ++slot)
    if (GetTownSlotCreature(townType, slot) == creature) {
      // At most a full dwelling's worth a week: the growth is added to counts of int16.
      extraGrowth[slot] = std::clamp(AddSaturated(extraGrowth[slot], amount), 0, MAX_EXTRA_GROWTH);
      // A basic slot passes the growth on to its upgrade 7 places later. Slot 2 at 32760 plus 10
      // stops at 32767, and slot 9 gets the same 10; an upgraded creature changes its own slot
      // alone.
      if (slot < 7) extraGrowth[slot + 7] = std::clamp(AddSaturated(extraGrowth[slot + 7], amount), 0, MAX_EXTRA_GROWTH);
      return;
    }
}

namespace {

// Covers numbers that serve as indexes elsewhere, such as townOwner in RemoveFromOwner; -1 passes
// where it stands for none.
bool InRange(const Town& t) {
  auto spellOk = [](int32_t s) { return s >= -1 && s < NUM_CASTABLE_SPELLS; };
  for (const auto& level : t.guildSpells)
    for (int32_t s : level)
      if (!spellOk(s)) return false;
  for (int32_t type : t.garrison.types)
    if (type < -1 || type >= NUM_CREATURES) return false;
  // Growth and the creatures on offer are added up each week: they stay within a count.
  for (int32_t g : t.extraGrowth)
    if (g < 0 || g > MAX_EXTRA_GROWTH) return false;
  for (int16_t a : t.available)
    if (a < 0) return false;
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
  // One bit per spell, low bit first, in a field of 70 bytes: spell 69 is bit 5 of byte 8, and
  // bytes 9-69 stay zero.
  for (int byte = 0; byte < 70; ++byte) {
    uint8_t v = 0;
    for (int bit = 0; bit < 8; ++bit) {
      int s = byte * 8 + bit;
      if (s < 70 && (bannedSpells[s / 32] >> (s % 32)) & 1) v |= static_cast<uint8_t>(1 << bit);
    }
    w.U8(v);
  }
  // Bit 0 is the ready flag, bits 1-3 the amount and bits 4-6 the kind. Kind -1 is masked to 7,
  // which Read turns back: ready, amount 3 and no kind give 1 + 6 + 112 = 119.
  w.U8(static_cast<uint8_t>((weeklyBonusReady ? 1 : 0) | ((weeklyResourceAmount & 7) << 1) |
                            ((weeklyResourceKind & 7) << 4)));
  w.I32(featuredCreature);
  w.I16(featuredGrowth);
}

bool Town::Read(BinaryReader& r) {
  // Starts from the current record, so aiThreatCount, which is not saved, survives the read.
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
  // Ends the name whatever the bytes held, so string functions stop inside the array.
  t.townName[TOWN_NAME_SIZE - 1] = '\0';
  for (int16_t& v : t.available) v = r.I16();
  for (int32_t& v : t.extraGrowth) v = r.I32();
  r.Bytes(t.guildSpellCount.data(), 5);
  // The low half comes first and is read in its own statement, because one expression would not
  // fix the order of the two reads.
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
  // Padding that brings `available` to offset 14; ReadWire must skip the same number of bytes.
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
  // extraGrowth ends at offset 324 and the 8-byte masks start at 328.
  w.Zeros(4);
  for (uint64_t mask : {built, builtOrImplied, allowed}) {
    w.U32(static_cast<uint32_t>(mask));
    w.U32(static_cast<uint32_t>(mask >> 32));
  }
}

bool Town::ReadWire(BinaryReader& r) {
  // Starts from a fresh record, so unlike Read a successful call resets aiThreatCount to 0.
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

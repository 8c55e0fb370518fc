/*
 * Fills dwellings with creatures and guards, and moves the map-object records to and from a saved
 * byte stream. Set-up goes from InitFromObject through the creature lists to Refresh, and for an
 * owned dwelling on to the growth of the owner's towns. Each Write and its Read must name the same
 * fields in the same order and width, since the stream carries no tags. Each Read fills a
 * temporary and assigns it to the record only after the last check, so a failed read leaves the
 * record as it was.
 */
#include "world/MapRecords.h"

#include "engine/core/BinaryReader.h"
#include "world/Game.h"
#include "world/SavedStrings.h"
#include "world/tables/CreatureTraits.h"

namespace {

constexpr int ONE_CREATURE_DWELLINGS[] = {
    106, 96, 74, 66, 68, 10, 14, 112, 12, 94, 54, 104, 16, 113, 52, 18,  114, 30, 36, 86,
    98,  84, 44, 102, 26, 4, 72, 46,  110, 42, 100, 34, 80, 76, 78, 8,  38,  48, 90, 88,
    50,  82, 92, 28,  40, 22, 70, 115, 60, 108, 20, 24, 64, 62, 56, 58, 0,   2,  6};
constexpr int FOUR_CREATURE_DWELLINGS[2][4] = {{112, 114, 113, 115}, {32, 33, 116, 117}};

bool ValidPlayer(int p) { return p >= -1 && p < MAX_PLAYERS; }
bool ValidCreature(int c) { return c >= -1 && c < NUM_CREATURES; }

}  // namespace

// The subtype picks the list position: class 17, subtype 2, entry 0 gives 74, and class 20,
// subtype 1, entry 2 gives 116. A class, subtype or entry outside the lists gives -1, which
// Refresh skips as an empty slot.
int GetDwellingCreature(int objectClass, int subtype, int entry) {
  if (objectClass == 17 && entry == 0 && subtype >= 0 && subtype < static_cast<int>(std::size(ONE_CREATURE_DWELLINGS)))
    return ONE_CREATURE_DWELLINGS[subtype];
  if (objectClass == 20 && subtype >= 0 && subtype < 2 && entry >= 0 && entry < 4)
    return FOUR_CREATURE_DWELLINGS[subtype][entry];
  return -1;
}

// Class and subtype must be set before the call, because they choose the creatures. The owner is
// stored last, and only a valid player number gets that far; other values leave the dwelling
// unowned and no town's growth changes.
void Dwelling::InitFromObject(int newOwner, Game& game) {
  guards.Clear();
  owner = -1;
  spareByte = 255;
  int entries = objectClass == 17 ? 1 : objectClass == 20 ? 4 : 0;
  for (int i = 0; i < entries; ++i) creatures[i] = GetDwellingCreature(objectClass, subtype, i);
  Refresh();
  if (newOwner == 255 || newOwner < 0 || newOwner >= MAX_PLAYERS) return;
  owner = static_cast<int8_t>(newOwner);
  AddGrowthToOwnerTowns(game);
}

// Guards are cleared first, so repeated refills don't pile them up. The town test looks at the
// first creature for all four slots: without a town there, no slot gets guards. A guarded creature
// with growth 2 adds 6 guards.
void Dwelling::Refresh() {
  guards.Clear();
  for (int i = 0; i < 4; ++i) {
    int c = creatures[i];
    if (c < 0 || c >= NUM_CREATURES) continue;
    available[i] = static_cast<int16_t>(creatureTraits[c].growth);
    int first = creatures[0];
    bool firstOfTown = first >= 0 && first < NUM_CREATURES && creatureTraits[first].town >= 0;
    if (creatureTraits[c].level > 3 && firstOfTown) guards.AddCreatures(c, 3 * creatureTraits[c].growth, -1);
  }
}

// Works from the current owner, so a bonus must be taken back with -1 before the owner field
// changes. Only the first creature counts, even in a dwelling that offers four.
void Dwelling::AddGrowthToOwnerTowns(Game& game, int amount) const {
  int first = creatures[0];
  if (owner < 0 || first < 0 || first >= NUM_CREATURES) return;
  int type = creatureTraits[first].town;
  if (type < 0) return;
  for (Town& t : game.towns)
    if (t.townOwner == owner && t.townType == type) t.AddExtraGrowth(first, amount);
}

void Dwelling::Write(BinaryWriter& w) const {
  w.I8(owner);
  w.U8(objectClass);
  w.U8(subtype);
  // One signed byte per creature holds both -1 and the highest listed type, 117.
  for (int32_t c : creatures) w.I8(static_cast<int8_t>(c));
  for (int16_t a : available) w.I16(a);
  w.U8(x);
  w.U8(y);
  w.U8(level);
  guards.Write(w);
  w.U8(spareByte);
}

bool Dwelling::Read(BinaryReader& r) {
  Dwelling d;
  d.owner = r.I8();
  d.objectClass = r.U8();
  d.subtype = r.U8();
  for (int32_t& c : d.creatures) c = r.I8();
  for (int16_t& a : d.available) a = r.I16();
  d.x = r.U8();
  d.y = r.U8();
  d.level = r.U8();
  if (!d.guards.Read(r)) return false;
  d.spareByte = r.U8();
  bool ok = ValidPlayer(d.owner);
  for (int32_t c : d.creatures) ok = ok && ValidCreature(c);
  // The range check reports only when the bytes themselves were read, so an earlier read failure
  // is not reported again as a bad range.
  if (r.Ok() && !ok) r.Fail("dwelling record out of range");
  if (!r.Ok()) return false;
  *this = d;
  return true;
}

void Mine::Write(BinaryWriter& w) const {
  w.I8(owner);
  w.U8(kind);
  w.U8(guarded);
  w.I8(static_cast<int8_t>(guardType));
  w.U8(guardCount);
  w.U8(x);
  w.U8(y);
  w.U8(level);
}

bool Mine::Read(BinaryReader& r) {
  Mine m;
  m.owner = r.I8();
  m.kind = r.U8();
  // Any nonzero byte becomes 1, so writing the record again may give a different byte from the one
  // read.
  m.guarded = r.U8() ? 1 : 0;
  m.guardType = r.I8();
  m.guardCount = r.U8();
  m.x = r.U8();
  m.y = r.U8();
  m.level = r.U8();
  // Kinds 0 to 6 and 100 pass. The default kind 255 does not, so a mine must have its kind set
  // before it is written, or it can't be read back.
  if (r.Ok() && (!ValidPlayer(m.owner) || !ValidCreature(m.guardType) || (m.kind > 6 && m.kind != LIGHTHOUSE_KIND)))
    r.Fail("mine record out of range");
  if (!r.Ok()) return false;
  *this = m;
  return true;
}

void MapSign::Write(BinaryWriter& w) const {
  WriteShortString(w, message);
  w.U8(hasMessage);
}

// The flag is taken from its own byte, not worked out from the text, so code that changes the
// message must keep hasMessage in step.
bool MapSign::Read(BinaryReader& r) {
  MapSign s;
  s.message = ReadShortString(r, MAX_SIGN_LENGTH);
  s.hasMessage = r.U8() ? 1 : 0;
  if (!r.Ok()) return false;
  *this = std::move(s);
  return true;
}

void Garrison::Write(BinaryWriter& w) const {
  w.I8(owner);
  army.Write(w);
  w.U8(x);
  w.U8(y);
  w.U8(level);
}

bool Garrison::Read(BinaryReader& r) {
  Garrison g;
  g.owner = r.I8();
  if (!g.army.Read(r)) return false;
  g.x = r.U8();
  g.y = r.U8();
  g.level = r.U8();
  if (r.Ok() && !ValidPlayer(g.owner)) r.Fail("garrison owner out of range");
  if (!r.Ok()) return false;
  *this = g;
  return true;
}

void Boat::Write(BinaryWriter& w) const {
  w.U8(present);
  w.U8(index);
  w.U8(kind);
  w.U8(direction);
  w.I8(owner);
  w.I16(static_cast<int16_t>(heroAboard));
  w.U8(occupied);
  placement.Write(w);
}

// The placement comes last in the stream although it is the first member. The index must be below
// 64 and the hero -1 or a valid id, but heroAboard and occupied are not compared with each other.
bool Boat::Read(BinaryReader& r) {
  Boat b;
  b.present = r.U8() ? 1 : 0;
  b.index = r.U8();
  b.kind = r.U8();
  b.direction = r.U8();
  b.owner = r.I8();
  b.heroAboard = r.I16();
  b.occupied = r.U8() ? 1 : 0;
  if (!b.placement.Read(r)) return false;
  if (r.Ok() && (!ValidPlayer(b.owner) || b.heroAboard < -1 || b.heroAboard >= MAX_HEROES || b.index >= MAX_BOATS))
    r.Fail("boat record out of range");
  if (!r.Ok()) return false;
  *this = b;
  return true;
}

void UniversitySkills::Write(BinaryWriter& w) const {
  for (int32_t s : skills) w.I32(s);
}

bool UniversitySkills::Read(BinaryReader& r) {
  UniversitySkills u;
  for (int32_t& s : u.skills) {
    s = r.I32();
    // The loop runs on after a failure; testing Ok first keeps a later entry from reporting a
    // second error. Values from -1 to 27 pass.
    if (r.Ok() && (s < -1 || s >= 28)) r.Fail("university skill out of range");
  }
  if (!r.Ok()) return false;
  *this = u;
  return true;
}

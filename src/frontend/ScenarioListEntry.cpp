/*
 * Turns a list entry into a fixed-size byte record and back, for sending over the network. The
 * write and read functions walk the same fields in the same order with the same gaps, so a field
 * moved in one must be moved in the other. Reading fills a local object, checks its ranges and
 * moves it into the target only when the reader has seen no error, so a bad record leaves the
 * target as it was.
 */
#include "frontend/ScenarioListEntry.h"

#include <cstring>

#include "engine/core/BinaryReader.h"

namespace {

constexpr size_t ENTRY_RESERVED_SIZE = 32;

// Eighteen bytes stand before the name. Only the gap after the two flags is padded, so mainTown
// starts at byte 11, unaligned.
void WritePlayerFixed(BinaryWriter& w, const ScenarioPlayer& p) {
  w.U8(p.human);
  w.U8(p.computer);
  w.Zeros(2);
  w.I32(p.aiBehaviour);
  w.U8(p.allowedTownTypes);
  w.U8(p.randomTown);
  w.U8(p.hasMainTown);
  w.U32(p.mainTown);
  w.U8(p.heroAtMainTown);
  w.I8(p.mainHero);
  w.U8(p.mainHeroPortrait);
  w.Bytes(p.mainHeroName, MAIN_HERO_NAME_SIZE);
}

// Flag bytes are brought to 0 or 1, so a byte of 7 reads as 1.
void ReadPlayerFixed(BinaryReader& r, ScenarioPlayer& p) {
  p.human = r.U8() ? 1 : 0;
  p.computer = r.U8() ? 1 : 0;
  r.Skip(2);
  p.aiBehaviour = r.I32();
  p.allowedTownTypes = r.U8();
  p.randomTown = r.U8() ? 1 : 0;
  p.hasMainTown = r.U8() ? 1 : 0;
  p.mainTown = r.U32();
  p.heroAtMainTown = r.U8() ? 1 : 0;
  p.mainHero = r.I8();
  p.mainHeroPortrait = r.U8();
  r.Bytes(p.mainHeroName, MAIN_HERO_NAME_SIZE);
  // The bytes may arrive without a terminator, so the last one is forced to zero.
  p.mainHeroName[MAIN_HERO_NAME_SIZE - 1] = '\0';
}

// A zero-terminated text field of n bytes holding at most n - 1 characters.
void WriteText(BinaryWriter& w, const std::string& s, size_t n) { w.FixedString(s.substr(0, n - 1), n); }

}  // namespace

void WriteScenarioHeaderFixed(BinaryWriter& w, const ScenarioHeader& h) {
  w.I32(h.version);
  w.U8(h.flag);
  w.U8(h.difficulty);
  w.U8(h.playableCount);
  w.U8(h.humanOnlyCount);
  w.U8(h.humanCapableCount);
  w.U8(h.teamCount);
  w.Zeros(2);
  w.Bytes(h.team.data(), h.team.size());
  w.I32(h.size);
  w.U8(h.underground);
  w.Zeros(3);
  for (const ScenarioPlayer& p : h.players) WritePlayerFixed(w, p);
}

bool ReadScenarioHeaderFixed(BinaryReader& r, ScenarioHeader& out) {
  ScenarioHeader h;
  h.version = r.I32();
  h.flag = r.U8() ? 1 : 0;
  h.difficulty = r.U8();
  h.playableCount = r.U8();
  h.humanOnlyCount = r.U8();
  h.humanCapableCount = r.U8();
  h.teamCount = r.U8();
  r.Skip(2);
  r.Bytes(h.team.data(), h.team.size());
  h.size = r.I32();
  h.underground = r.U8() ? 1 : 0;
  r.Skip(3);
  for (ScenarioPlayer& p : h.players) ReadPlayerFixed(r, p);
  bool ok = h.size >= 0 && h.size <= 255 && h.difficulty <= 4 && h.playableCount <= 8 && h.humanOnlyCount <= 8 &&
            h.humanCapableCount <= 8 && h.teamCount <= 8;
  // All eight team bytes must be below 8, even those of colours nobody can play.
  for (uint8_t t : h.team) ok = ok && t < 8;
  // A range error is raised only while the reader is still good, because after a short read the
  // values mean nothing.
  if (r.Ok() && !ok) r.Fail("scenario list header out of range");
  if (!r.Ok()) return false;
  out = std::move(h);
  return true;
}

ScenarioListEntry::ScenarioListEntry() { heroPool.fill(255); }

std::string ScenarioListEntry::FileName() const {
  return std::string(setup.mapFileName.data(), strnlen(setup.mapFileName.data(), setup.mapFileName.size()));
}

// A longer name is cut silently. Clearing the field first removes the tail of an older name and
// leaves the terminating zero.
void ScenarioListEntry::SetFileName(const std::string& fileName) {
  setup.mapFileName.fill(0);
  std::memcpy(setup.mapFileName.data(), fileName.data(), std::min(fileName.size(), setup.mapFileName.size() - 1));
}

void ScenarioListEntry::SetTexts(const std::string& newName, const std::string& newDescription) {
  name = newName.substr(0, ENTRY_NAME_SIZE - 1);
  description = newDescription.substr(0, ENTRY_DESCRIPTION_SIZE - 1);
}

void ScenarioListEntry::Write(BinaryWriter& w) const {
  victory.Write(w);
  loss.Write(w);
  WriteScenarioHeaderFixed(w, header);
  setup.Write(w);
  w.Zeros(ENTRY_RESERVED_SIZE);
  w.Bytes(heroPool.data(), heroPool.size());
  WriteText(w, name, ENTRY_NAME_SIZE);
  WriteText(w, description, ENTRY_DESCRIPTION_SIZE);
  w.U32(static_cast<uint32_t>(fileTime));
  w.U32(static_cast<uint32_t>(fileTime >> 32));
  w.Bytes(playerDefeated.data(), playerDefeated.size());
  for (int32_t f : humanFlags) w.I32(f);
}

bool ScenarioListEntry::Read(BinaryReader& r) {
  ScenarioListEntry e;
  r.SetRecord("scenario list entry");
  bool ok = e.victory.Read(r);
  // The read stands left of the && so that it runs even after an earlier block failed, which keeps
  // the reader in step with the layout.
  ok = e.loss.Read(r) && ok;
  ok = ReadScenarioHeaderFixed(r, e.header) && ok;
  ok = e.setup.Read(r) && ok;
  r.Skip(ENTRY_RESERVED_SIZE);
  r.Bytes(e.heroPool.data(), e.heroPool.size());
  e.name = r.FixedString(ENTRY_NAME_SIZE).substr(0, ENTRY_NAME_SIZE - 1);
  e.description = r.FixedString(ENTRY_DESCRIPTION_SIZE).substr(0, ENTRY_DESCRIPTION_SIZE - 1);
  // The low half needs a statement of its own: the operands of | have no fixed order, so two reads
  // in one expression could swap the halves.
  uint64_t low = r.U32();
  e.fileTime = low | (uint64_t{r.U32()} << 32);
  r.Bytes(e.playerDefeated.data(), e.playerDefeated.size());
  for (int32_t& f : e.humanFlags) f = r.I32();
  for (uint8_t p : e.heroPool) ok = ok && (p < 8 || p == 64 || p == 65 || p == 255);
  if (r.Ok() && !ok) r.Fail("scenario list entry out of range");
  if (!r.Ok()) return false;
  // The fixed header carries no texts, so its copies are filled from the entry's own fields.
  e.header.name = e.name;
  e.header.description = e.description;
  *this = std::move(e);
  return true;
}

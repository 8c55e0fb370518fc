/*
 * Builds a hero from its trait record, carries it through two byte layouts, and keeps its
 * artifacts in step with its primary skills and spell book. Each reader must take the fields in
 * exactly the order its writer put them; it fills a local copy that replaces the hero only after
 * the range checks pass, so a failed read changes nothing. Worn items normally pass through
 * EquipArtifact and UnequipArtifact, which add and subtract the same bonuses. Backpack items give
 * no bonuses; they sit packed from index 0, with backpackCount beside them, and the insert, remove
 * and rotate methods rely on that packing.
 */
#include "world/Hero.h"
#include "world/MapPoint.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/BinaryReader.h"
#include "engine/core/FormatString.h"
#include "engine/core/Random.h"
#include "engine/res/StartupTexts.h"
#include "world/Game.h"
#include "world/WorldHooks.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/SpellTraits.h"

namespace {

// No element count is written, so the reader has to pass an array of the same length. Empty places
// are written as well, with id -1.
void WriteArtifacts(BinaryWriter& w, const Artifact* a, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    w.I32(a[i].id);
    w.I32(a[i].spell);
  }
}

void ReadArtifacts(BinaryReader& r, Artifact* a, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    a[i].id = r.I32();
    a[i].spell = r.I32();
    // Ids and spells later serve as table indexes, so out-of-range values are refused here; -1 is
    // allowed in both as "none". Once the reader has failed the test is skipped, because the
    // values then mean nothing.
    if (r.Ok() && (a[i].id < -1 || a[i].id >= NUM_ARTIFACTS || a[i].spell < -1 || a[i].spell >= NUM_SPELLS))
      r.Fail("artifact " + std::to_string(a[i].id) + " with spell " + std::to_string(a[i].spell));
  }
}

// The values the rules use as indexes into their tables: secondary-skill levels 0-3 and
// display slots 0-8, the levels of the movement spells in effect (-1 none, else 0-3) and the
// hero's level.
bool SkillsInRange(const Hero& h) {
  auto spellLevel = [](int32_t level) { return level >= -1 && level <= 3; };
  return std::all_of(h.skillLevel.begin(), h.skillLevel.end(), [](uint8_t v) { return v <= 3; }) &&
         std::all_of(h.skillSlot.begin(), h.skillSlot.end(), [](uint8_t v) { return v <= MAX_HERO_SKILLS; }) &&
         spellLevel(h.spell4Level) && spellLevel(h.flyLevel) && spellLevel(h.waterWalkLevel) &&
         spellLevel(h.visionsLevel) && h.heroLevel >= 0 && h.heroLevel <= MAX_HERO_LEVEL;
}

}  // namespace

// Changes the coordinates only. The placed flag and the saved cell data keep describing the
// earlier state, so the caller has to deal with them separately.
void MapPlacement::MoveTo(uint32_t point) {
  x = static_cast<int16_t>(mappoint::X(point));
  y = static_cast<int16_t>(mappoint::Y(point));
  level = static_cast<int16_t>(mappoint::Level(point));
}

void MapPlacement::Write(BinaryWriter& w) const {
  w.I16(x);
  w.I16(y);
  w.I16(level);
  w.U8(placed);
  w.U32(cellPosition);
  w.I32(savedClass);
  w.U8(savedEntrance);
  w.I32(savedData);
}

// Reads into a local record and assigns it at the end, so a short or broken stream leaves this
// placement as it was. The two flags are reduced to 0 or 1 whatever byte was stored.
bool MapPlacement::Read(BinaryReader& r) {
  MapPlacement p;
  p.x = r.I16();
  p.y = r.I16();
  p.level = r.I16();
  p.placed = r.U8() ? 1 : 0;
  p.cellPosition = r.U32();
  p.savedClass = r.I32();
  p.savedEntrance = r.U8() ? 1 : 0;
  p.savedData = r.I32();
  if (!r.Ok()) return false;
  *this = p;
  return true;
}

// A bare Hero is not ready for play: it has level 0 and zeros where InitFromTraits later puts its
// "none" values, such as -1 for the destination and the movement spell levels.
Hero::Hero() {
  placement.x = 0;
  placement.y = 0;
  destX = destY = 0;
  patrolX = patrolY = 0;
  patrolRadius = 0;
  direction = 0;
  heroLevel = 0;
  spell4Level = flyLevel = waterWalkLevel = visionsLevel = 0;
}

// Resets the whole hero first, so nothing of an earlier one survives. An id outside the table
// leaves it in that bare constructed state.
void Hero::InitFromTraits(int heroId) {
  *this = Hero();
  if (heroId < 0 || heroId >= NUM_HEROES) return;
  const HeroTraits& t = heroTraits[heroId];
  placement.Reset();
  patrolX = patrolY = 255;
  patrolRadius = -1;
  portrait = static_cast<uint8_t>(heroId);
  id = heroId;
  owner = -1;
  direction = 2;
  // strncpy writes no terminator when the name fills the buffer, so the last byte is set by hand.
  std::strncpy(name, t.name.c_str(), HERO_NAME_SIZE - 1);
  name[HERO_NAME_SIZE - 1] = '\0';
  heroClass = t.heroClass;
  // Only the table index is clamped; heroClass itself keeps the value from the traits.
  const HeroClassTraits& c = heroClassTraits[std::clamp(t.heroClass, 0, NUM_HERO_CLASSES - 1)];
  for (int i = 0; i < 4; ++i) primary[i] = static_cast<int8_t>(std::min<int>(c.primaryStart[i], 99));
  if (t.skill1 != -1) AddSecondarySkill(t.skill1, t.skill1Level);
  if (t.skill2 != -1) AddSecondarySkill(t.skill2, t.skill2Level);
  // Slots 17 and 16 are filled directly, without EquipArtifact, so no primary bonus is added and
  // the spell book is not rebuilt for them.
  if (t.hasSpellBook) worn[17] = Artifact{0, -1};
  if (t.startSpell >= 0 && t.startSpell < NUM_CASTABLE_SPELLS) learned[t.startSpell] = inBook[t.startSpell] = 1;
  // The two draws are separate statements because the order of evaluation inside one expression
  // would be unspecified, and a seeded generator could then give different results. Draws of 90
  // and 120 give 90 / 120 = 0.75 of the class's aggression.
  int r1 = RandomInRange(75, 100);
  int r2 = RandomInRange(100, 125);
  aiAggression = static_cast<float>(r1) * c.aggression / static_cast<float>(r2);
  worn[16] = Artifact{3, -1};
  army.Clear();
  destX = destY = -1;
  heroLevel = 1;
  // Taken after the primary skills, secondary skills and worn items are in place, so that the
  // maximum is worked out from the finished hero.
  spellPoints = static_cast<int16_t>(GetSpellPointMaximum());
  spell4Level = flyLevel = waterWalkLevel = visionsLevel = -1;
  maxMovement = movementLeft = 0;
  teleportCasts = 0;
  asleep = 0;
  battleOptions = 2;
}

void Hero::Write(BinaryWriter& w) const {
  placement.Write(w);
  // Each value is cut to its low byte. A -1 is stored as 255, and Read gets it back by using I8
  // for the signed fields; patrolX and patrolY are read with U8, so their 255 stays 255.
  for (int32_t v : {int32_t{owner}, int32_t{patrolRadius}, int32_t{tempMorale}, int32_t{tempLuck},
                    int32_t{backpackCount}, spell4Level, flyLevel, waterWalkLevel, int32_t{teleportCasts},
                    visionsLevel, id, heroClass, int32_t{portrait}, int32_t{patrolX}, int32_t{patrolY},
                    int32_t{direction}, int32_t{battleOptions}, int32_t{levelUpSeed}, int32_t{lastWisdomOfferLevel}})
    w.U8(static_cast<uint8_t>(v));
  w.I32(destX);
  w.I32(destY);
  w.I16(destLevel);
  w.I16(lastSchoolOfferLevel);
  w.I32(maxMovement);
  w.I32(movementLeft);
  w.I32(experience);
  w.I32(skillCount);
  w.I16(spellPoints);
  w.I16(heroLevel);
  w.U16(routeShortfall);
  for (int32_t v : visitMarks) w.I32(v);
  w.U32(heroFlags);
  army.Write(w);
  w.Bytes(name, HERO_NAME_SIZE);
  w.Bytes(skillLevel.data(), 28);
  w.Bytes(skillSlot.data(), 28);
  w.Bytes(primary.data(), 4);
  w.Bytes(learned.data(), 70);
  w.Bytes(inBook.data(), 70);
  WriteArtifacts(w, worn.data(), worn.size());
  WriteArtifacts(w, backpack.data(), backpack.size());
  w.U8(asleep);
  // Stores the low 48 bits, lowest byte first. A mark in bit 9, for example, goes out as the value
  // 2 in the second byte.
  for (int b = 0; b < 6; ++b) w.U8(static_cast<uint8_t>(townVisitMarks >> (8 * b)));
}

bool Hero::Read(BinaryReader& r) {
  Hero h = *this;  // fields that are not saved keep their values
  if (!h.placement.Read(r)) return false;
  h.owner = r.I8();
  h.patrolRadius = r.I8();
  h.tempMorale = r.I8();
  h.tempLuck = r.I8();
  h.backpackCount = r.U8();
  h.spell4Level = r.I8();
  h.flyLevel = r.I8();
  h.waterWalkLevel = r.I8();
  h.teleportCasts = r.U8();
  h.visionsLevel = r.I8();
  h.id = r.I8();
  h.heroClass = r.I8();
  h.portrait = r.U8();
  h.patrolX = r.U8();
  h.patrolY = r.U8();
  h.direction = r.U8();
  h.battleOptions = r.U8();
  h.levelUpSeed = r.U8();
  h.lastWisdomOfferLevel = r.U8();
  h.destX = r.I32();
  h.destY = r.I32();
  h.destLevel = r.I16();
  h.lastSchoolOfferLevel = r.I16();
  h.maxMovement = r.I32();
  h.movementLeft = r.I32();
  h.experience = r.I32();
  h.skillCount = r.I32();
  h.spellPoints = r.I16();
  h.heroLevel = r.I16();
  h.routeShortfall = r.U16();
  for (int32_t& v : h.visitMarks) v = r.I32();
  h.heroFlags = r.U32();
  if (!h.army.Read(r)) return false;
  r.Bytes(h.name, HERO_NAME_SIZE);
  // The stored bytes need not contain a terminator, so one is forced before the name is used as a
  // string.
  h.name[HERO_NAME_SIZE - 1] = '\0';
  r.Bytes(h.skillLevel.data(), 28);
  r.Bytes(h.skillSlot.data(), 28);
  r.Bytes(h.primary.data(), 4);
  r.Bytes(h.learned.data(), 70);
  r.Bytes(h.inBook.data(), 70);
  ReadArtifacts(r, h.worn.data(), h.worn.size());
  ReadArtifacts(r, h.backpack.data(), h.backpack.size());
  h.asleep = r.U8() ? 1 : 0;
  h.townVisitMarks = 0;
  // The byte is widened to 64 bits before the shift, since shifts of up to 40 would not fit a
  // 32-bit integer. The marks are cleared first because h started as a copy of this hero and the
  // bytes are ORed in.
  for (int b = 0; b < 6; ++b) h.townVisitMarks |= uint64_t{r.U8()} << (8 * b);
  // Tested only while the reader is still good, so that leftovers of a failed read do not raise a
  // second complaint. The limits protect later table lookups by id, owner, class and skill; -1
  // stands for no id, owner or class.
  if (r.Ok() && (h.id < -1 || h.id >= NUM_HEROES || h.owner < -1 || h.owner >= MAX_PLAYERS ||
                 h.heroClass < -1 || h.heroClass >= NUM_HERO_CLASSES || h.skillCount < 0 ||
                 h.skillCount > MAX_HERO_SKILLS || h.backpackCount > BACKPACK_SIZE || !SkillsInRange(h)))
    r.Fail("hero record out of range (id " + std::to_string(h.id) + ")");
  if (!r.Ok()) return false;
  *this = h;
  return true;
}

// Unlike Write, this layout also carries the AI values and routeMark, stores the spell levels as
// 32-bit numbers and keeps all 64 bits of townVisitMarks. The zero bytes are filler that ReadWire
// skips, so both sides must change together.
void Hero::WriteWire(BinaryWriter& w) const {
  w.I16(placement.x);
  w.I16(placement.y);
  w.I16(placement.level);
  w.U8(placement.placed);
  w.U32(placement.cellPosition);
  w.Zeros(1);
  w.I32(placement.savedClass);
  w.U8(placement.savedEntrance);
  w.Zeros(3);
  w.I32(placement.savedData);
  w.I16(spellPoints);
  w.I32(id);
  w.I8(owner);
  w.Bytes(name, HERO_NAME_SIZE);
  w.I32(heroClass);
  w.U8(portrait);
  w.I32(destX);
  w.I32(destY);
  w.I16(destLevel);
  w.I16(lastSchoolOfferLevel);
  w.U16(routeShortfall);
  w.U8(routeMark);
  w.U8(patrolX);
  w.U8(patrolY);
  w.I8(patrolRadius);
  w.U8(direction);
  w.U8(battleOptions);
  w.I32(maxMovement);
  w.I32(movementLeft);
  w.I32(experience);
  w.I16(heroLevel);
  for (int32_t v : visitMarks) w.I32(v);
  w.U8(levelUpSeed);
  w.U8(lastWisdomOfferLevel);
  army.Write(w);
  w.Bytes(skillLevel.data(), 28);
  w.Bytes(skillSlot.data(), 28);
  w.I32(skillCount);
  w.U32(heroFlags);
  w.F32(aiExperienceWeight);
  w.U8(teleportCasts);
  w.I32(spell4Level);
  w.I32(flyLevel);
  w.I32(waterWalkLevel);
  w.I32(visionsLevel);
  w.I8(tempMorale);
  w.I8(tempLuck);
  w.U8(asleep);
  w.I32(aiThreatValue);
  w.U32(static_cast<uint32_t>(townVisitMarks));
  w.U32(static_cast<uint32_t>(townVisitMarks >> 32));
  WriteArtifacts(w, worn.data(), worn.size());
  WriteArtifacts(w, backpack.data(), backpack.size());
  w.U8(backpackCount);
  w.Bytes(learned.data(), 70);
  w.Bytes(inBook.data(), 70);
  w.Bytes(primary.data(), 4);
  w.F32(aiAggression);
  for (int32_t v : {aiPowerWorth, aiDurationWorth, aiKnowledgeWorth, aiDoubleManaWorth, aiRestoreManaWorth}) w.I32(v);
}

bool Hero::ReadWire(BinaryReader& r) {
  // Starts from a fresh hero, not from a copy of this one as Read does, so a field absent from the
  // layout would fall back to its constructed value.
  Hero h;
  h.placement.x = r.I16();
  h.placement.y = r.I16();
  h.placement.level = r.I16();
  h.placement.placed = r.U8();
  h.placement.cellPosition = r.U32();
  r.Skip(1);
  h.placement.savedClass = r.I32();
  h.placement.savedEntrance = r.U8();
  r.Skip(3);
  h.placement.savedData = r.I32();
  h.spellPoints = r.I16();
  h.id = r.I32();
  h.owner = r.I8();
  r.Bytes(h.name, HERO_NAME_SIZE);
  h.name[HERO_NAME_SIZE - 1] = '\0';
  h.heroClass = r.I32();
  h.portrait = r.U8();
  h.destX = r.I32();
  h.destY = r.I32();
  h.destLevel = r.I16();
  h.lastSchoolOfferLevel = r.I16();
  h.routeShortfall = r.U16();
  h.routeMark = r.U8();
  h.patrolX = r.U8();
  h.patrolY = r.U8();
  h.patrolRadius = r.I8();
  h.direction = r.U8();
  h.battleOptions = r.U8();
  h.maxMovement = r.I32();
  h.movementLeft = r.I32();
  h.experience = r.I32();
  h.heroLevel = r.I16();
  for (int32_t& v : h.visitMarks) v = r.I32();
  h.levelUpSeed = r.U8();
  h.lastWisdomOfferLevel = r.U8();
  if (!h.army.Read(r)) return false;
  r.Bytes(h.skillLevel.data(), 28);
  r.Bytes(h.skillSlot.data(), 28);
  h.skillCount = r.I32();
  h.heroFlags = r.U32();
  h.aiExperienceWeight = r.F32();
  h.teleportCasts = r.U8();
  h.spell4Level = r.I32();
  h.flyLevel = r.I32();
  h.waterWalkLevel = r.I32();
  h.visionsLevel = r.I32();
  h.tempMorale = r.I8();
  h.tempLuck = r.I8();
  h.asleep = r.U8();
  h.aiThreatValue = r.I32();
  // The low half comes first; the high half is widened before it is shifted by 32, as shifting a
  // 32-bit value that far is undefined.
  h.townVisitMarks = r.U32();
  h.townVisitMarks |= uint64_t{r.U32()} << 32;
  ReadArtifacts(r, h.worn.data(), h.worn.size());
  ReadArtifacts(r, h.backpack.data(), h.backpack.size());
  h.backpackCount = r.U8();
  r.Bytes(h.learned.data(), 70);
  r.Bytes(h.inBook.data(), 70);
  r.Bytes(h.primary.data(), 4);
  h.aiAggression = r.F32();
  for (int32_t* v : {&h.aiPowerWorth, &h.aiDurationWorth, &h.aiKnowledgeWorth, &h.aiDoubleManaWorth, &h.aiRestoreManaWorth})
    *v = r.I32();
  if (r.Ok() && (h.id < -1 || h.id >= NUM_HEROES || h.owner < -1 || h.owner >= MAX_PLAYERS ||
                 h.skillCount < 0 || h.skillCount > MAX_HERO_SKILLS || h.backpackCount > BACKPACK_SIZE ||
                 !SkillsInRange(h)))
    r.Fail("hero record out of range (id " + std::to_string(h.id) + ")");
  if (!r.Ok()) return false;
  *this = h;
  return true;
}

// --- Artifacts ---------------------------------------------------------------------------

namespace {

// Artifacts whose wearing or removal can alter which spells are in the book. EquipArtifact treats
// id 1 apart because it adds a single known spell.
bool ChangesSpellBook(int artifact) {
  return artifact == 1 || (artifact >= 86 && artifact <= 89) || artifact == 123 || artifact == 124;
}

bool IsWarMachineArtifact(int artifact) { return artifact >= 3 && artifact <= 6; }

const char* ArtifactName(int artifact) {
  return artifact >= 0 && artifact < NUM_ARTIFACTS ? artifactTraits[artifact].name.c_str() : "";
}

}  // namespace

std::string Artifact::FormatName() const {
  auto line = [](int n) { return heroScreenText[n] ? heroScreenText[n] : ""; };
  if (id == -1) return line(11);
  if (id == 0) return line(14);
  return FormatText(line(15), ArtifactName(id));
}

// For a scroll (id 1) the bracketed part of the text is replaced by the spell's name: "Adds [x]."
// with a spell named S becomes "Adds S." Without a valid spell or a complete pair of brackets the
// text is returned unchanged.
std::string Artifact::GetDescription() const {
  if (id < 0 || id >= NUM_ARTIFACTS) return "";
  std::string text = artifactTraits[id].description;
  if (id != 1 || spell < 0 || spell >= NUM_SPELLS) return text;
  size_t open = text.find('[');
  size_t close = open == std::string::npos ? open : text.find(']', open);
  if (close == std::string::npos) return text;
  return text.substr(0, open) + spellTraits[spell].name + text.substr(close + 1);
}

// Looks at worn items only, and for id 0 only at slot 17; OwnsArtifact covers the backpack too.
// Empty places hold -1, so asking for -1 would match one of them.
bool Hero::HasArtifact(int artifact) const {
  if (artifact == 0) return worn[17].id == 0;
  return std::any_of(worn.begin(), worn.end(), [artifact](const Artifact& a) { return a.id == artifact; });
}

bool Hero::OwnsArtifact(int artifact) const {
  return std::any_of(worn.begin(), worn.end(), [artifact](const Artifact& a) { return a.id == artifact; }) ||
         std::any_of(backpack.begin(), backpack.end(), [artifact](const Artifact& a) { return a.id == artifact; });
}

// Bit s of the artifact's slot mask permits body slot s. A negative slot means the first free
// permitted one: with mask 6, slot 1 is tried before slot 2. False means nothing was changed.
bool Hero::EquipArtifact(const Artifact& a, int slot) {
  if (a.id < 0 || a.id >= NUM_ARTIFACTS) return false;
  uint32_t allowed = artifactTraits[a.id].slots;
  if (slot < 0) {
    for (int s = 0; s < NUM_BODY_SLOTS && slot < 0; ++s)
      if (worn[s].id == -1 && (allowed & (1u << s))) slot = s;
    if (slot < 0) return false;
  }
  // The bound is tested first, because the array access and the shift after it both depend on it.
  if (slot >= NUM_BODY_SLOTS || worn[slot].id != -1 || !(allowed & (1u << slot))) return false;
  worn[slot] = a;
  // The sum is not clamped; a cut here would make UnequipArtifact subtract more than was added.
  for (int i = 0; i < 4; ++i) primary[i] = static_cast<int8_t>(primary[i] + artifactTraits[a.id].primaryBonus[i]);
  if (a.id == 1 && a.spell >= 0 && a.spell < NUM_CASTABLE_SPELLS) inBook[a.spell] = 1;
  // Has to follow the change to worn, so that the rebuild sees the new item. A scroll needs no
  // rebuild, as its spell was entered just above.
  if (a.id != 1 && ChangesSpellBook(a.id)) RebuildSpellBook();
  return true;
}

void Hero::UnequipArtifact(int slot) {
  if (slot < 0 || slot >= NUM_BODY_SLOTS) return;
  int id = worn[slot].id;
  if (id < 0 || id >= NUM_ARTIFACTS) return;
  for (int i = 0; i < 4; ++i) primary[i] = static_cast<int8_t>(primary[i] - artifactTraits[id].primaryBonus[i]);
  worn[slot].id = -1;
  // A scroll also needs the full rebuild here: its spell cannot simply be cleared, since the hero
  // may have it from another source.
  if (ChangesSpellBook(id)) RebuildSpellBook();
}

// A negative or too large index takes the first free place; any other inserts there and moves
// later entries up. With three entries, index 10 becomes 3, while index 1 moves entries 1 and 2 to
// places 2 and 3. War machines are refused, so they can only be worn.
bool Hero::AddToBackpack(const Artifact& a, int index) {
  if (backpackCount >= BACKPACK_SIZE || IsWarMachineArtifact(a.id)) return false;
  if (index < 0 || index >= BACKPACK_SIZE) {
    index = 0;
    while (index < BACKPACK_SIZE && backpack[index].id != -1) ++index;
    if (index >= BACKPACK_SIZE) return false;
  } else {
    // The backpack stays without holes: a place past the last entry means the end.
    index = std::min(index, GetLastBackpackIndex() + 1);
    if (index >= BACKPACK_SIZE) return false;
  }
  if (backpack[index].id != -1) {
    int last = BACKPACK_SIZE - 1;
    while (last > index && backpack[last].id == -1) --last;
    // With the final place occupied, the shift below would write past the end of the array.
    if (last == BACKPACK_SIZE - 1) return false;
    // Runs from the back so that each entry is copied before it is overwritten.
    for (int i = last; i >= index; --i) backpack[i + 1] = backpack[i];
  }
  backpack[index] = a;
  ++backpackCount;
  return true;
}

void Hero::RemoveBackpackItem(int index) {
  if (index < 0 || index >= BACKPACK_SIZE || backpack[index].id == -1) return;
  int last = GetLastBackpackIndex();
  // Closes the gap to keep the backpack packed; indexes above the removed one drop by one, which
  // matters to callers that remove in a loop.
  for (int i = index; i < last; ++i) backpack[i] = backpack[i + 1];
  backpack[last] = Artifact{};
  if (backpackCount > 0) --backpackCount;
}

bool Hero::RemoveArtifact(int artifact) {
  if (artifact == 1) return false;  // scrolls differ by spell: removed by index only
  // The backpack is searched first, so when the hero has two copies the worn one stays, along with
  // its bonuses.
  for (int i = 0; i < BACKPACK_SIZE; ++i)
    if (backpack[i].id == artifact) {
      RemoveBackpackItem(i);
      return true;
    }
  for (int s = 0; s < NUM_BODY_SLOTS; ++s)
    if (worn[s].id == artifact) {
      UnequipArtifact(s);
      return true;
    }
  return false;
}

void Hero::GiveArtifact(const Artifact& a, bool equip) {
  // The -1 lets each call choose its own place: the first free permitted body slot, otherwise the
  // first free backpack place.
  if (!equip || !EquipArtifact(a, -1)) AddToBackpack(a, -1);
  TestVictory(VictoryTest::ArtifactFound, id);
}

std::string Hero::GetBackpackAddText(int artifact) const {
  // This is the same count test AddToBackpack starts with, so the text must be fetched before the
  // item is added; afterwards, a hero who had one place left would already look full.
  if (backpackCount < BACKPACK_SIZE) return FormatText(GeneralText(154), ArtifactName(artifact));
  return GeneralText(153);
}

void Hero::TakeArtifactsFrom(Hero& other) {
  // These ids stay with the other hero. Skipping 3 to 6 is also needed because AddToBackpack
  // refuses them, and a refusal ends the whole transfer.
  auto keeps = [](int id) { return id == 0 || (id >= 2 && id <= 6); };
  for (int s = 0; s < NUM_BODY_SLOTS; ++s) {
    const Artifact a = other.worn[s];
    if (a.id == -1 || keeps(a.id)) continue;
    // The item is added here before it is taken from the other hero, so when this backpack is full
    // the remaining items stay where they were.
    if (!AddToBackpack(a, -1)) return;
    other.UnequipArtifact(s);
  }
  // Goes backwards because RemoveBackpackItem moves later entries down; going forwards would skip
  // the entry after each one taken.
  for (int i = BACKPACK_SIZE - 1; i >= 0; --i) {
    const Artifact a = other.backpack[i];
    if (a.id == -1 || keeps(a.id)) continue;
    if (!AddToBackpack(a, -1)) return;
    other.RemoveBackpackItem(i);
  }
}

void Hero::StripArtifacts() {
  // Worn items go through UnequipArtifact so that their bonuses are taken back; ids 0 and 3 stay.
  // The backpack gives no bonuses and can simply be cleared.
  for (int s = 0; s < NUM_BODY_SLOTS; ++s)
    if (worn[s].id != -1 && worn[s].id != 0 && worn[s].id != 3) UnequipArtifact(s);
  backpack.fill(Artifact{});
  backpackCount = 0;
}

// Returns -1 for an empty backpack, so that adding one gives the first free place, 0.
int Hero::GetLastBackpackIndex() const {
  for (int i = BACKPACK_SIZE - 1; i >= 0; --i)
    if (backpack[i].id != -1) return i;
  return -1;
}

void Hero::MoveLastBackpackItemToFront() {
  int last = GetLastBackpackIndex();
  // Rotates only the filled part, so the empty places stay at the end: A B C becomes C A B. With
  // fewer than two entries there is nothing to move.
  if (last > 0) std::rotate(backpack.begin(), backpack.begin() + last, backpack.begin() + last + 1);
}

void Hero::MoveFirstBackpackItemToBack() {
  int last = GetLastBackpackIndex();
  // The reverse step: A B C becomes B C A.
  if (last > 0) std::rotate(backpack.begin(), backpack.begin() + 1, backpack.begin() + last + 1);
}

int Hero::CountEquippedArtifacts(bool all) const {
  if (all) return 0;
  return static_cast<int>(std::count_if(worn.begin(), worn.end(), [](const Artifact& a) {
    return a.id != -1 && a.id != 0 && !IsWarMachineArtifact(a.id);
  }));
}

int Hero::CountBackpackArtifacts(bool useCount) const {
  // The stored count includes whatever lies in the backpack, while the scan below leaves out war
  // machines.
  if (useCount) return backpackCount;
  return static_cast<int>(std::count_if(backpack.begin(), backpack.end(), [](const Artifact& a) {
    return a.id != -1 && !IsWarMachineArtifact(a.id);
  }));
}

// Maps the creature number to the artifact worn for it, for example 120 to artifact 6. A number
// without a case is looked for as an artifact id itself.
void Hero::RemoveWarMachine(int creature) {
  int artifact = creature;
  switch (creature) {
    case 118: return;  // the catapult stays
    case 119: artifact = 4; break;
    case 120: artifact = 6; break;
    case 121: artifact = 5; break;
    default: break;
  }
  for (int s = 0; s < NUM_BODY_SLOTS; ++s)
    if (worn[s].id == artifact) {
      // Goes through UnequipArtifact so that the item's primary bonuses are removed with it.
      UnequipArtifact(s);
      return;
    }
}

// The class data of map objects: what each object class carries in the map file after its
// fixed fields, and what reading it sets up (the object's data word, a record in one of the
// map's or the game's lists, a hero's or town's map settings). Every id that later indexes a
// table (owners, heroes, creatures, artifacts, spells, skills, town types, resources) is
// checked here, so the rules that use the records never see one out of range.
#include <cstring>

#include "engine/core/BinaryReader.h"
#include "engine/core/Random.h"
#include "world/CampaignState.h"
#include "world/Game.h"
#include "world/MapFile.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/SpellTraits.h"

namespace {

// Sets bits [first, first + count) of the word to value.
void SetBits(int32_t& word, int first, int count, uint32_t value) {
  // A count of 32 is handled apart because shifting a 32-bit value by 32 is undefined. For first =
  // 19 and count = 12 the mask is 0x7FF80000.
  uint32_t mask = (count >= 32 ? 0xFFFFFFFFu : ((1u << count) - 1u)) << first;
  // The work is done unsigned so that bit 31 can be shifted and set like any other.
  uint32_t w = static_cast<uint32_t>(word);
  // A value too wide for the field loses its upper bits and does not spill into the neighbours: -1
  // stored in ten bits becomes 1023.
  w = (w & ~mask) | ((value << first) & mask);
  word = static_cast<int32_t>(w);
}

// Marks an object as having a record: bits 19 to 30 hold its index and bit 31 says that there is
// one. Index 5 on a zero word gives 0x80280000. The lower 19 bits stay free for the object's
// class.
void SetIndexBits(int32_t& data, size_t index) {
  SetBits(data, 19, 12, static_cast<uint32_t>(index));
  SetBits(data, 31, 1, 1);
}

void CopyName(char* out, size_t size, const std::string& name) {
  // Clearing the whole buffer and copying at most size - 1 characters guarantees a terminator, so
  // a longer name is cut. The size must be at least 1.
  std::memset(out, 0, size);
  std::strncpy(out, name.c_str(), size - 1);
}

}  // namespace

// Returns the value even when it is refused; callers go on reading and rely on the reader's failed
// state to reject the map.
int MapFileReader::Owner(uint8_t value, const char* what) {
  if (value != 255 && value >= MAX_PLAYERS && r_.Ok())
    r_.Fail(std::string(what) + " owner " + std::to_string(value) + " is neither 0..7 nor 255");
  return value;
}

// The value 255 stands for no artifact and bans nothing. The mark goes into the game being read,
// so it counts only if the map is taken over.
void MapFileReader::MarkBanned(int artifact, const char* what) {
  if (artifact == 255) return;
  if (artifact >= NUM_ARTIFACTS) {
    if (r_.Ok()) r_.Fail(std::string(what) + " artifact " + std::to_string(artifact) + " is outside 0..126");
    return;
  }
  game_.artifactBanned[artifact] = 1;
}

// Each slot is a creature byte and a 16-bit count. An empty slot is the byte 255, which arrives as
// -1 when read signed and is turned into -1 when read unsigned. The caller chooses the reading
// that suits its record.
void MapFileReader::ReadArmyBlock(Army& army, bool signedTypes) {
  army.Clear();
  for (int i = 0; i < ARMY_SLOTS; ++i) {
    int type = signedTypes ? r_.I8() : r_.U8();
    int count = r_.I16();
    if (type == 255) type = -1;
    if (!r_.Ok()) return;
    if (type < -1 || type >= NUM_CREATURES) {
      r_.Fail("creature " + std::to_string(type) + " is outside 0.." + std::to_string(NUM_CREATURES - 1));
      return;
    }
    // A slot with no creature or no positive count stays as Clear left it. Later stacks keep their
    // own slot numbers and do not move up.
    if (type >= 0 && count > 0) {
      army.types[i] = type;
      army.counts[i] = count;
    }
  }
}

// The army is present in the file only when the flag is set, while the message and the four
// trailing bytes are there in either case.
void MapFileReader::ReadGuardBlock(GuardRecord& g) {
  g.message = ReadLongString(r_);
  g.hasGuards = r_.U8() ? 1 : 0;
  g.guards.Clear();
  if (g.hasGuards) ReadArmyBlock(g.guards, true);
  r_.Skip(4);
}

void MapFileReader::ReadRewardBlock(RewardRecord& rr) {
  rr.hasMessage = r_.U8() ? 1 : 0;
  if (rr.hasMessage) {
    // The message and guards have the layout of a guard block, so they are read through a
    // temporary record and copied over. Without the leading flag the whole block is absent.
    GuardRecord g;
    ReadGuardBlock(g);
    rr.message = std::move(g.message);
    rr.hasGuards = g.hasGuards;
    rr.guards = g.guards;
  }
  rr.experience = r_.I32();
  rr.spellPoints = r_.I32();
  rr.morale = r_.I8();
  rr.luck = r_.I8();
  for (int32_t& v : rr.resources) v = r_.I32();
  r_.Bytes(rr.primary.data(), 4);
  // Three lists follow, for skills, artifacts and spells, each with its own count byte and so at
  // most 255 entries. A bad entry is still appended, but it fails the reader, which ends the loop
  // and refuses the map.
  uint32_t n = r_.U8();
  for (uint32_t i = 0; i < n && r_.Ok(); ++i) {
    // The two bytes are read in separate declarators, which C++ evaluates from left to right; as
    // arguments of one call their order would not be fixed.
    int skill = r_.U8(), level = r_.U8();
    if (r_.Ok() && (skill >= 28 || level < 1 || level > 3)) r_.Fail("reward skill out of range");
    rr.skills.push_back({skill, level});
  }
  n = r_.U8();
  for (uint32_t i = 0; i < n && r_.Ok(); ++i) {
    int a = r_.U8();
    if (r_.Ok() && a >= NUM_ARTIFACTS) r_.Fail("reward artifact out of range");
    rr.artifacts.push_back(a);
  }
  n = r_.U8();
  for (uint32_t i = 0; i < n && r_.Ok(); ++i) {
    int s = r_.U8();
    if (r_.Ok() && s >= NUM_CASTABLE_SPELLS) r_.Fail("reward spell out of range");
    rr.spells.push_back(s);
  }
  // Unlike the lists above, the stacks go into a fixed array, so their count is limited to
  // ARMY_SLOTS before anything is stored.
  n = r_.Count8(ARMY_SLOTS, "reward stack");
  rr.creatures.Clear();
  for (uint32_t i = 0; i < n && r_.Ok(); ++i) {
    int type = r_.U8();
    int count = r_.I16();
    // A count of zero is accepted here and the creature type is stored with it, which differs from
    // ReadArmyBlock.
    if (r_.Ok() && (type >= NUM_CREATURES || count < 0)) r_.Fail("reward creature out of range");
    rr.creatures.types[i] = type;
    rr.creatures.counts[i] = count;
  }
  r_.Skip(8);
}

// Sets the data word to 0 first, so callers must write their own low bits after this call. With no
// block the word stays 0, and the clear bit 31 means unguarded.
void MapFileReader::ReadGuardedObject(MapObject& o) {
  o.data = 0;
  if (!r_.U8()) return;
  GuardRecord g;
  ReadGuardBlock(g);
  std::vector<GuardRecord>& list = game_.map.guardRecords;
  // The block has been consumed by now, so the reader stays in step. When the list is full the
  // record is dropped and the object goes unguarded, but the map is still accepted.
  if (!r_.Ok() || list.size() >= MAX_GUARD_RECORDS) return;
  list.push_back(std::move(g));
  SetIndexBits(o.data, list.size() - 1);
}

// Packs a monster into the data word: count in bits 0 to 11, disposition in 12 to 16, two flags in
// 17 and 18, and the message index with its marker in 19 to 31.
void MapFileReader::ReadMonster(MapObject& o) {
  o.data = 0;
  int count = r_.I16();
  int disposition = r_.U8();
  bool hasMessage = r_.U8() != 0;
  MonsterMessage m;
  if (hasMessage) {
    m.message = ReadLongString(r_);
    for (int32_t& v : m.resources) v = r_.I32();
    int artifact = r_.U8();
    if (r_.Ok() && artifact != 255 && artifact >= NUM_ARTIFACTS) r_.Fail("monster artifact out of range");
    m.artifact = artifact == 255 ? -1 : artifact;
  }
  int first = r_.U8(), second = r_.U8();
  r_.Skip(2);
  // One check covers all the fields above, so the word is built and numbers are drawn only from a
  // complete record.
  if (!r_.Ok()) return;
  // Twelve bits hold 0 to 4095; a count of 5000 would be stored as 904.
  SetBits(o.data, 0, 12, static_cast<uint32_t>(count));
  int value;
  // Settings 1 to 3 draw from a range, 0 and 4 are fixed, and higher numbers are taken as the
  // value itself. Only the three ranges use the generator.
  switch (disposition) {
    case 0: value = 28; break;
    case 1: value = RandomInRange(1, 7); break;
    case 2: value = RandomInRange(1, 10); break;
    case 3: value = RandomInRange(4, 10); break;
    case 4: value = 10; break;
    default: value = disposition; break;
  }
  // Five bits hold 0 to 31, enough for the 28 of setting 0. A file value of 40 would be stored as
  // 8.
  SetBits(o.data, 12, 5, static_cast<uint32_t>(value));
  // A message beyond the limit is dropped along with its resources and artifact, and the monster
  // remains without one.
  if (hasMessage && game_.map.monsterMessages.size() < MAX_MONSTER_MESSAGES) {
    game_.map.monsterMessages.push_back(std::move(m));
    SetIndexBits(o.data, game_.map.monsterMessages.size() - 1);
  }
  SetBits(o.data, 17, 1, first & 1);
  SetBits(o.data, 18, 1, second & 1);
}

// The fields overlap by kind: kind 0 keeps its value in bits 3 to 5, kind 1 in 6 to 12 and kind 2
// in 13 to 22. The eight bytes of the record are consumed whatever the kind.
void MapFileReader::ReadMysteryShrine(MapObject& o) {
  int kind = r_.U8();
  int value = r_.U8();
  r_.Skip(6);
  if (!r_.Ok()) return;
  bool random = kind == 255;
  // The kind is drawn before the value, and the range of the second draw depends on the first.
  // Swapping them would change the result for the same seed.
  if (random) kind = RandomInRange(0, 2);
  o.data = -1;
  SetBits(o.data, 0, 3, static_cast<uint32_t>(kind));
  SetBits(o.data, 5, 1, 0);
  // Bits 3, 4 and 6-22 are set already in the -1.
  int signedKind = (kind & 4) ? (kind & 7) - 8 : (kind & 7);
  // The kind is judged as the signed three-bit number stored in the word: 7 becomes -1, matches no
  // branch and leaves no value set.
  if (signedKind == 0) {
    SetBits(o.data, 3, 3, static_cast<uint32_t>(random ? RandomInRange(0, 3) : value));
  } else if (signedKind == 1) {
    if (random) value = RandomInRange(0, 27);
    if (value >= 28) r_.Fail("shrine skill " + std::to_string(value) + " is outside 0..27");
    SetBits(o.data, 6, 7, static_cast<uint32_t>(value));
  } else if (signedKind == 2) {
    if (random) {
      // Only spells of some school; the list is never empty with the game's tables.
      std::vector<int> spells;
      for (int s = 0; s < NUM_CASTABLE_SPELLS; ++s)
        if (spellTraits[s].schools != 0) spells.push_back(s);
      // The draw picks a place in the filtered list, not a spell number. The fallback 1023 is ten
      // set bits, which reads as -1 in a signed ten-bit field.
      value = spells.empty() ? 1023 : spells[RandomInRange(0, static_cast<int>(spells.size()) - 1)];
    } else if (value >= NUM_CASTABLE_SPELLS) {
      r_.Fail("shrine spell " + std::to_string(value) + " is outside 0..69");
    }
    SetBits(o.data, 13, 10, static_cast<uint32_t>(value));
  }
}

void MapFileReader::ReadSeerHut(MapObject& o, const ObjectTemplate& t) {
  SeerHut hut;
  int wanted = r_.U8();
  int kind = r_.U8();
  if (r_.Ok() && kind != 255 && (kind < 1 || kind > SEER_REWARD_KINDS))
    r_.Fail("seer's reward kind " + std::to_string(kind) + " is outside 1..10");
  int32_t v1 = 0, v2 = 0;
  // The reward's length depends on its kind, from nothing for 255 to five bytes for kind 5. A
  // wrong width here would shift every record that follows.
  switch (kind) {
    case 1: case 2: v1 = r_.I32(); break;
    case 3: case 4: case 8: case 9: v1 = r_.U8(); break;
    case 5: v1 = r_.U8(); v2 = r_.I32(); break;
    case 6: case 7: v1 = r_.U8(); v2 = r_.U8(); break;
    case 10: v1 = r_.U8(); v2 = r_.I16(); break;
    default: break;
  }
  r_.Skip(2);
  // Comes before the check of the reader and before the subclass is narrowed to a byte further
  // down.
  CheckSeerTextVariant(r_, t.subclass);
  if (!r_.Ok()) return;
  MarkBanned(wanted, "seer's wanted");
  hut.wantedArtifact = wanted == 255 ? -1 : wanted;
  hut.rewardKind = kind == 255 ? -1 : kind;
  hut.rewardValue1 = v1;
  hut.rewardValue2 = v2;
  hut.textVariant = static_cast<uint8_t>(t.subclass);
  SeerHut::AssignSeerName(hut);
  // A hut that wants nothing or offers nothing counts as finished from the start.
  hut.done = (wanted == 255 || kind == 255) ? 1 : 0;
  hut.completedBy = 255;
  // The size before the append is the index the new hut will have.
  o.data = static_cast<int32_t>(game_.map.seerHuts.size());
  game_.map.seerHuts.push_back(hut);
}

// The whole record is read and checked first; only then is the hero chosen and anything written to
// the game. This keeps the reader in step, and the draws for a random hero come after all his
// fields.
void MapFileReader::ReadHero(MapObject& o, const ObjectTemplate& t) {
  int owner = Owner(r_.U8(), "hero");
  int id = r_.U8();
  bool hasName = r_.U8() != 0;
  std::string name = hasName ? ReadLongString(r_) : std::string();
  int32_t experience = r_.I32();
  bool hasPortrait = r_.U8() != 0;
  int portrait = hasPortrait ? r_.U8() : 0;
  bool hasSkills = r_.U8() != 0;
  int32_t skillCount = 0;
  std::array<uint8_t, 8> skills{}, levels{};
  if (hasSkills) {
    skillCount = r_.I32();
    // Must stop before the loop, because the skill arrays have eight places.
    if (r_.Ok() && (skillCount < 0 || skillCount > 8)) {
      r_.Fail("hero skill count " + std::to_string(skillCount) + " is outside 0..8");
      return;
    }
    for (int i = 0; i < skillCount; ++i) {
      skills[i] = r_.U8();
      levels[i] = r_.U8();
      if (r_.Ok() && (skills[i] >= 28 || levels[i] < 1 || levels[i] > 3)) r_.Fail("hero skill out of range");
    }
  }
  bool hasArmy = r_.U8() != 0;
  Army army;
  if (hasArmy) ReadArmyBlock(army, false);
  uint8_t formation = r_.U8();
  bool hasArtifacts = r_.U8() != 0;
  std::array<uint8_t, 18> worn;
  std::array<uint8_t, 64> backpack;
  // Slot value 255 means empty, so a hero without an artifact block ends up with empty slots and
  // not with artifact 0.
  worn.fill(255);
  backpack.fill(255);
  int backpackCount = 0;
  if (hasArtifacts) {
    r_.Bytes(worn.data(), worn.size());
    backpackCount = r_.I16();
    // Returns before the bytes are read, since they go straight into a buffer of 64.
    if (r_.Ok() && (backpackCount < 0 || backpackCount > 64)) {
      r_.Fail("hero backpack count " + std::to_string(backpackCount) + " is outside 0..64");
      return;
    }
    r_.Bytes(backpack.data(), static_cast<size_t>(backpackCount));
    auto check = [&](uint8_t a) {
      if (a != 255 && a >= NUM_ARTIFACTS && r_.Ok()) r_.Fail("hero artifact " + std::to_string(a) + " is outside 0..126");
    };
    for (uint8_t a : worn) check(a);
    for (int i = 0; i < backpackCount; ++i) check(backpack[i]);
  }
  int8_t patrol = r_.I8();
  r_.Skip(16);
  if (!r_.Ok()) return;
  if (portrait >= MAX_HEROES) r_.Fail("hero portrait " + std::to_string(portrait) + " is outside 0..127");
  if (id != 255 && id >= MAX_HEROES) r_.Fail("hero " + std::to_string(id) + " is outside 0..127");
  if (!r_.Ok()) return;

  bool random = id == 255;
  if (random) {
    // A player's chosen hero goes to the first random hero object of that owner in file order. The
    // choice is then used up, so the owner's next random hero is picked from the pool.
    if (owner < MAX_PLAYERS && heroChoices_[owner] != -1) {
      id = heroChoices_[owner];
      heroChoices_[owner] = -1;
    } else {
      int townType = owner < MAX_PLAYERS ? game_.setup.townType[owner] : -1;
      id = game_.PickHeroForTownType(townType, owner, experience);
    }
    // No hero of the town type is free: the object stays empty.
    if (id < 0 || id >= MAX_HEROES) return;
  }
  // Settings are stored by hero id, so a second object with the same hero would overwrite the
  // first one's record.
  if (heroPlaced_[id]) {
    r_.Fail("hero " + std::to_string(id) + " is placed twice");
    return;
  }
  heroPlaced_[id] = 1;
  MapHeroSettings s;
  s.owner = static_cast<uint8_t>(owner);
  s.heroId = id;
  // A random hero keeps his own name even if the record carries one, because the name was not
  // written for whoever is picked.
  s.hasName = (hasName && !random) ? 1 : 0;
  if (s.hasName) CopyName(s.name, sizeof s.name, name);
  if (campaignGameFlag) {
    // In a campaign anything below 40 counts as not set and is replaced by 40 to 90: a value of 25
    // becomes 0 and then, with a draw of 12, 52. The draw happens only in that case.
    if (experience < 40) experience = 0;
    if (experience == 0) experience = 40 + RandomInRange(0, 50);
  }
  s.experience = experience;
  // The record's portrait is dropped only for a random hero outside a campaign.
  s.hasPortrait = (hasPortrait && !(random && !campaignGameFlag)) ? 1 : 0;
  s.portrait = s.hasPortrait ? static_cast<uint8_t>(portrait) : 0;
  s.hasSkills = hasSkills ? 1 : 0;
  s.skillCount = skillCount;
  s.skills = skills;
  s.skillLevels = levels;
  s.hasArmy = hasArmy ? 1 : 0;
  for (int i = 0; i < ARMY_SLOTS; ++i) {
    s.armyTypes[i] = army.types[i];
    s.armyCounts[i] = static_cast<int16_t>(army.counts[i]);
  }
  s.formation = formation;
  s.hasArtifacts = hasArtifacts ? 1 : 0;
  s.worn = worn;
  s.backpack = backpack;
  s.backpackCount = static_cast<uint8_t>(backpackCount);
  int ex, ey;
  game_.map.GetEntrance(o, ex, ey);
  // Without an entrance cell on the map the hero's settings are kept but their position stays
  // invalid.
  s.position = ex < 0 ? mappoint::INVALID : mappoint::Pack(ex, ey, o.level);
  s.patrolRadius = patrol;
  game_.mapHeroSettings[id] = s;
  // The first hero read for an owner without a chosen hero becomes the chosen one; later heroes do
  // not replace him.
  if (owner < MAX_PLAYERS && game_.setup.chosenHero[owner] == 255) game_.setup.chosenHero[owner] = static_cast<uint8_t>(id);
  // Class 62 gets a marker of its own in the pool; heroes of the other classes are entered under
  // their owner, with 255 for none.
  game_.heroPool[id] = t.objectClass == 62 ? HERO_POOL_IN_OBJECT : static_cast<uint8_t>(owner);
  o.data = id;
}

void MapFileReader::ReadTown(MapObject& o, const ObjectTemplate& t) {
  MapTownDefinition d;
  d.owner = static_cast<uint8_t>(Owner(r_.U8(), "town"));
  d.hasName = r_.U8() ? 1 : 0;
  if (d.hasName) CopyName(d.name, sizeof d.name, ReadLongString(r_));
  d.hasGarrison = r_.U8() ? 1 : 0;
  if (d.hasGarrison) ReadArmyBlock(d.garrison, false);
  d.formation = r_.U8();
  d.hasCustomBuildings = r_.U8();
  // The file holds either two masks of six bytes or a single fort byte, so the branch decides how
  // far the reader moves.
  if (d.hasCustomBuildings) {
    r_.Bytes(d.builtBuildings.data(), 6);
    r_.Bytes(d.disabledBuildings.data(), 6);
  } else {
    d.hasFort = r_.U8();
  }
  uint8_t spellBytes[9];
  r_.Bytes(spellBytes, sizeof spellBytes);
  // Nine bytes hold 72 bits, of which the last two are ignored. Spell 35 is bit 3 of byte 4 in the
  // file and becomes bit 3 of word 1 here.
  for (int i = 0; i < NUM_CASTABLE_SPELLS; ++i)
    if ((spellBytes[i / 8] >> (i % 8)) & 1) d.spells[i / 32] |= 1u << (i % 32);
  if (r_.Ok() && (t.subclass < 0 || t.subclass > 7)) r_.Fail("town type " + std::to_string(t.subclass) + " is outside 0..7");
  d.townType = static_cast<uint8_t>(t.subclass);
  // The town is appended only at the end, but its events need the index now. Nothing else adds a
  // town in between, so the two agree.
  size_t index = game_.mapTownDefinitions.size();
  // With at most 255 towns the highest index is 254, which fits the single byte of townIndex.
  if (r_.Ok() && index >= MAX_MAP_LIST) r_.Fail("more than " + std::to_string(MAX_MAP_LIST) + " towns");
  uint32_t events = r_.Count32(MAX_MAP_EVENTS, "town event");
  for (uint32_t i = 0; i < events && r_.Ok(); ++i) {
    TownEvent e;
    ReadTimedEvent(e.event);
    r_.Bytes(e.buildings.data(), 6);
    for (int16_t& c : e.creatures) c = r_.I16();
    r_.Skip(4);
    e.townIndex = static_cast<uint8_t>(index);
    if (r_.Ok()) game_.map.townEvents.push_back(std::move(e));
  }
  r_.Skip(3);
  if (!r_.Ok()) return;
  game_.mapTownDefinitions.push_back(d);
  o.data = static_cast<int32_t>(index);
}

// Tries the twelve cells in the order of the table and returns the first that suits, so the
// table's order is a preference. For a shipyard at (10, 5) the first candidate is (8, 5), packed
// as 1288.
int MapFileReader::ShipyardBoatCell(int x, int y, int level) const {
  // (2, 1) stands in the second place of (2, -1), which would only try that cell twice.
  static constexpr int OFFSETS[12][2] = {{-2, 0}, {2, 0}, {-2, 1}, {2, -1}, {-1, 1}, {1, 1},
                                         {0, 1},  {-2, -1}, {2, 1}, {-1, -1}, {1, -1}, {0, -1}};
  const GameMap& map = game_.map;
  for (const auto& d : OFFSETS) {
    int cx = x + d[0], cy = y + d[1];
    if (!map.IsOnMap(cx, cy, level)) continue;
    const MapCell& c = map.Cell(cx, cy, level);
    // A cell of terrain 8 counts when it is no entrance, or when the object there is a boat, so a
    // boat already lying there does not rule the cell out.
    if (c.terrain == 8 && (!(c.flags & CELL_ENTRANCE) || c.objectClass == 8)) return cx | (cy << 8);
  }
  return 0xFFFF;
}

// Reads what the object's class adds to its record. No length is stored in the file, so each case
// must consume exactly its own bytes. A case may note an error and go on, because ReadObject
// checks the reader afterwards.
void MapFileReader::ReadClassData(int index) {
  GameMap& map = game_.map;
  MapObject& o = map.objects[index];
  const ObjectTemplate& t = map.templates[o.templateIndex];
  int ex, ey;
  map.GetEntrance(o, ex, ey);
  // 255 stands for no entrance cell in the records that keep their position as bytes.
  const uint8_t entX = static_cast<uint8_t>(ex < 0 ? 255 : ex), entY = static_cast<uint8_t>(ey < 0 ? 255 : ey);
  // Called with the size before the append: the 255th entry is still accepted, the 256th refuses
  // the map.
  auto tooMany = [&](size_t size, const char* what) {
    if (size < MAX_MAP_LIST) return false;
    r_.Fail(std::string("more than ") + std::to_string(MAX_MAP_LIST) + " " + what);
    return true;
  };
  const int cls = t.objectClass;
  switch (cls) {
    case 5: case 65: case 66: case 67: case 68: case 69:
      if (cls == 5 && t.subclass >= NUM_ARTIFACTS) r_.Fail("artifact " + std::to_string(t.subclass) + " is outside 0..126");
      ReadGuardedObject(o);
      break;
    case 93:
      ReadGuardedObject(o);
      // Has to follow ReadGuardedObject, which resets the word; the low eight bits do not touch
      // the guard's index.
      SetBits(o.data, 0, 8, r_.U8());
      r_.Skip(3);
      break;
    case 76: case 79: {
      if (cls == 79 && t.subclass > 6) r_.Fail("resource " + std::to_string(t.subclass) + " is outside 0..6");
      ReadGuardedObject(o);
      int32_t amount = r_.I32();
      r_.Skip(4);
      // The amount shares the word with the guard's index and has the low 19 bits, so the largest
      // amount that fits is 524287.
      SetBits(o.data, 0, 19, static_cast<uint32_t>(amount));
      break;
    }
    case 6: case 26: {
      RewardRecord rr;
      ReadRewardBlock(rr);
      o.data = 0;
      if (cls == 26) {
        // Class 26 keeps its extra fields in bits 10 to 19, above the ten bits of the reward
        // record's index.
        SetBits(o.data, 10, 8, r_.U8());
        SetBits(o.data, 18, 1, r_.U8() & 1);
        SetBits(o.data, 19, 1, r_.U8() & 1);
        r_.Skip(4);
      }
      if (r_.Ok() && map.rewardRecords.size() < MAX_REWARD_RECORDS) {
        map.rewardRecords.push_back(std::move(rr));
        SetBits(o.data, 0, 10, static_cast<uint32_t>(map.rewardRecords.size() - 1));
      }
      break;
    }
    case 54: case 71: case 72: case 73: case 74: case 75: case 162: case 163: case 164:
      if (cls == 54 && t.subclass >= NUM_MAP_CREATURES) r_.Fail("monster " + std::to_string(t.subclass) + " is outside 0..117");
      ReadMonster(o);
      break;
    case 59: case 91: {
      MapSign sign;
      sign.message = ReadLongString(r_);
      sign.hasMessage = sign.message.empty() ? 0 : 1;
      r_.Skip(4);
      if (!r_.Ok() || tooMany(game_.signs.size(), "signs")) break;
      o.data = static_cast<int32_t>(game_.signs.size());
      game_.signs.push_back(std::move(sign));
      break;
    }
    case 17: case 20: {
      int owner = Owner(r_.U8(), "dwelling");
      r_.Skip(3);
      // The size is checked as the index of the next dwelling, so the list stops at
      // MAX_MAP_OBJECTS entries and not at the 255 of the other lists.
      if (!r_.Ok() || !r_.CheckIndex(static_cast<int64_t>(game_.dwellings.size()), MAX_MAP_OBJECTS, "dwelling")) break;
      Dwelling d;
      d.objectClass = static_cast<uint8_t>(cls);
      d.subtype = static_cast<uint8_t>(t.subclass);
      d.x = entX;
      d.y = entY;
      d.level = o.level;
      // Called after class, subtype and position are filled in, so that it can work from them.
      d.InitFromObject(owner, game_);
      o.data = static_cast<int32_t>(game_.dwellings.size());
      game_.dwellings.push_back(d);
      break;
    }
    case 33: {
      Garrison g;
      g.owner = static_cast<int8_t>(Owner(r_.U8(), "garrison"));
      r_.Skip(3);
      ReadArmyBlock(g.army, false);
      r_.Skip(8);
      if (!r_.Ok() || tooMany(game_.garrisons.size(), "garrisons")) break;
      g.x = entX;
      g.y = entY;
      g.level = o.level;
      o.data = static_cast<int32_t>(game_.garrisons.size());
      game_.garrisons.push_back(g);
      break;
    }
    case 42: case 53: {
      uint8_t value = r_.U8();
      r_.Skip(3);
      if (!r_.Ok() || tooMany(game_.mines.size(), "mines")) break;
      Mine m;
      // The same byte has two meanings: for subclass 7 of class 53 it is a mask of possible
      // resources, for the others an owner.
      if (cls == 53 && t.subclass == 7) {
        // An abandoned mine: one resource of the mask, guarded.
        if ((value & 0x7F) == 0 || (value & 0x80)) {
          r_.Fail("abandoned mine resource mask " + std::to_string(value) + " names no resource 0..6");
          break;
        }
        int bits = 0;
        for (int b = 0; b < 7; ++b) bits += (value >> b) & 1;
        // Draws which of the set bits to take, counting from the lowest. For the mask 0x15, bits
        // 0, 2 and 4, a draw of 2 passes bit 0 and stops at bit 2, so the mine yields resource 2.
        // The check above ensures at least one bit.
        int k = RandomInRange(1, bits);
        for (int b = 0; b < 7; ++b)
          if (((value >> b) & 1) && --k == 0) {
            m.kind = static_cast<uint8_t>(b);
            break;
          }
        m.owner = -1;
        m.guarded = 1;
      } else {
        if (cls == 53 && t.subclass > 6) r_.Fail("mine " + std::to_string(t.subclass) + " is outside 0..7");
        int owner = Owner(value, "mine");
        m.owner = static_cast<int8_t>(owner == 255 ? -1 : owner);
        // Lighthouses share the list of mines and are told apart by this kind.
        m.kind = cls == 42 ? LIGHTHOUSE_KIND : static_cast<uint8_t>(t.subclass);
      }
      m.x = entX;
      m.y = entY;
      m.level = o.level;
      o.data = static_cast<int32_t>(game_.mines.size());
      game_.mines.push_back(m);
      break;
    }
    case 87: {
      int owner = Owner(r_.U8(), "shipyard");
      r_.Skip(3);
      o.data = -1;
      SetBits(o.data, 0, 8, static_cast<uint32_t>(owner));
      // Works on the tiles, which ReadBody has read before the objects. Bits 24 to 31 of the word
      // stay set from the -1.
      int cell = ex < 0 ? 0xFFFF : ShipyardBoatCell(ex, ey, o.level);
      SetBits(o.data, 8, 16, static_cast<uint32_t>(cell));
      break;
    }
    case 81:
      ReadMysteryShrine(o);
      break;
    case 83:
      ReadSeerHut(o, t);
      break;
    case 88: case 89: case 90: {
      int8_t spell = r_.I8();
      r_.Skip(3);
      if (r_.Ok() && spell != -1 && (spell < 0 || spell >= NUM_CASTABLE_SPELLS))
        r_.Fail("shrine spell " + std::to_string(spell) + " is outside 0..69");
      o.data = -1;
      // The same ten bits as a spell in ReadMysteryShrine. A spell of -1 is stored as 1023.
      SetBits(o.data, 13, 10, static_cast<uint32_t>(spell));
      break;
    }
    case 36:
      game_.grailRadius = r_.U8();
      r_.Skip(3);
      // Uses the object's anchor, not its entrance. If a map has several such objects, the last
      // one read counts.
      game_.grailX = o.x;
      game_.grailY = o.y;
      game_.grailLevel = o.level;
      break;
    case 8: {
      // A boat is added by its entrance cell, so without one there is no place to put it.
      if (ex < 0) {
        r_.Fail("boat without an entrance cell");
        break;
      }
      int boat = game_.AddBoat(ex, ey, o.level, -1, true, t.subclass);
      if (boat < 0) r_.Fail("more than " + std::to_string(MAX_BOATS) + " boats");
      o.data = boat;
      break;
    }
    case 34: case 62: case 70:
      ReadHero(o, t);
      break;
    case 77: case 98:
      // A town is found, entered and saved by its entrance: one whose mask has none (a mask
      // file missing or damaged) could never be saved, so the map is refused now.
      if (ex < 0) {
        r_.Fail("town at " + std::to_string(o.x) + "," + std::to_string(o.y) + "," + std::to_string(o.level) +
                " has no entrance on the map");
        break;
      }
      ReadTown(o, t);
      break;
    case 44: case 45:
      // Teleporters have no class data to read; only their kind is checked.
      if (t.subclass > 2) r_.Fail("teleporter kind " + std::to_string(t.subclass) + " is outside 0..2");
      break;
    // Other classes add nothing to the record, so the reader already stands at the next object.
    default:
      break;
  }
}

/*
 * Keeps the current map size, saves and loads the records that make up a map, and answers
 * questions about what lies on a cell. Each Write has a Read that takes the same fields in the
 * same order and width, so a change to one needs the same change in the other. A Read fills a
 * local record and assigns it to the object only once the reader is still good, so a failed load
 * leaves the old contents alone. The cell queries go from a cell through its object index to the
 * object and then its template, checking each index on the way. A hero or boat covers what it
 * stands on, so those queries take the covered object's details from the placement record.
 */
#include "world/GameMap.h"

#include "engine/core/BinaryReader.h"
#include "engine/res/ResourceManager.h"
#include "world/Game.h"
#include "world/SavedStrings.h"
#include "world/WorldHooks.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"

int32_t mapWidth = 0;
int32_t mapHeight = 0;
// Set here on a resize and not cleared here. While it stays true, SetMapDimensions calls
// mapResized() again even for an unchanged size.
bool mapSizeChanged = false;

void SetMapDimensions(int width, int height) {
  if (width == mapWidth && height == mapHeight && !mapSizeChanged) return;
  mapWidth = width;
  mapHeight = height;
  mapSizeChanged = true;
  worldHooks.mapResized();
}

void SpriteReleaser::operator()(Sprite* sprite) const {
  if (sprite) ResourceManager::ReleaseSprite(sprite);
}

// Returns the index of an equal template, or of a newly added one, or -1 when the list is full.
int GameMap::AddSharedTemplate(const ObjectTemplate& t) {
  // Objects that change or appear during a game share a template with equal ones, so that a
  // long game does not grow the template list (and the sprite list beside it) without end.
  for (size_t i = 0; i < templates.size(); ++i) {
    const ObjectTemplate& o = templates[i];
    // Compares all the fields that ObjectTemplate::Write stores. A new field that matters to the
    // game has to be added here too, or templates that differ in it would be merged.
    if (o.spriteName == t.spriteName && o.objectClass == t.objectClass && o.subclass == t.subclass &&
        o.masks == t.masks && o.width == t.width && o.height == t.height && o.overlay == t.overlay)
      return static_cast<int>(i);
  }
  // Checked after the search, so a full list can still serve a template it already holds.
  if (templates.size() >= MAX_MAP_TEMPLATES) return -1;
  templates.push_back(t);
  // Pushed together with the template, which keeps one index valid for both lists.
  sprites.emplace_back(ResourceManager::GetSprite(t.spriteName.c_str()));
  return static_cast<int>(templates.size() - 1);
}

namespace {

void WriteMask48(BinaryWriter& w, uint64_t mask) {
  // Byte 5 - j holds row j, bit 7 - i the column i: written high byte first.
  for (int b = 5; b >= 0; --b) w.U8(static_cast<uint8_t>(mask >> (8 * b)));
}

uint64_t ReadMask48(BinaryReader& r) {
  uint64_t mask = 0;
  // The first byte lands in bits 40 to 47, so a first byte of 0x80 sets bit 47. The byte is
  // widened before the shift because a 32-bit value can't be shifted by 40.
  for (int b = 5; b >= 0; --b) mask |= uint64_t{r.U8()} << (8 * b);
  return mask;
}

void WriteResources(BinaryWriter& w, const std::array<int32_t, 7>& res) {
  for (int32_t v : res) w.I32(v);
}
void ReadResources(BinaryReader& r, std::array<int32_t, 7>& res) {
  for (int32_t& v : res) v = r.I32();
}

// A type of -1 is an empty slot and passes. Only types are checked, not counts.
bool ValidArmy(const Army& a) {
  for (int32_t t : a.types)
    if (t < -1 || t >= NUM_CREATURES) return false;
  return true;
}

}  // namespace

void MapCell::Write(BinaryWriter& w) const {
  for (uint8_t b : {terrain, terrainSprite, river, riverSprite, road, roadSprite}) w.U8(b);
  w.U16(flags);
  w.U16(static_cast<uint16_t>(objectClass));
  w.I16(subtype);
  w.I16(objectIndex);
  w.I32(data);
  w.I32(static_cast<int32_t>(drawEntries.size()));
  for (const DrawEntry& e : drawEntries) {
    w.U16(e.objectIndex);
    w.U8(e.offsets);
    w.U8(e.layer);
  }
}

bool MapCell::Read(BinaryReader& r) {
  MapCell c;
  c.terrain = r.U8();
  c.terrainSprite = r.U8();
  c.river = r.U8();
  c.riverSprite = r.U8();
  c.road = r.U8();
  c.roadSprite = r.U8();
  c.flags = r.U16();
  c.objectClass = r.U16();
  c.subtype = r.I16();
  c.objectIndex = r.I16();
  c.data = r.I32();
  uint32_t n = r.Count32(MAX_DRAW_ENTRIES, "draw entry");
  // Testing Ok() on each pass ends the loop as soon as the data runs out, instead of adding
  // entries up to the stored count.
  for (uint32_t i = 0; i < n && r.Ok(); ++i) {
    DrawEntry e;
    e.objectIndex = r.U16();
    e.offsets = r.U8();
    e.layer = r.U8();
    c.drawEntries.push_back(e);
  }
  if (!r.Ok()) return false;
  *this = std::move(c);
  return true;
}

void ObjectTemplate::Write(BinaryWriter& w) const {
  WriteShortString(w, spriteName);
  w.U8(width);
  w.U8(height);
  for (uint64_t m : masks) WriteMask48(w, m);
  w.U16(static_cast<uint16_t>(objectClass));
  w.I32(subclass);
  w.U8(overlay);
}

bool ObjectTemplate::Read(BinaryReader& r) {
  ObjectTemplate t;
  t.spriteName = ReadShortString(r, 255);
  t.width = r.U8();
  t.height = r.U8();
  for (uint64_t& m : t.masks) m = ReadMask48(r);
  t.objectClass = r.U16();
  t.subclass = r.I32();
  t.overlay = r.U8() ? 1 : 0;
  // A mask has 48 bits, 8 columns by 6 rows. A larger footprint would make GetEntrance ask for
  // bits outside it.
  if (r.Ok() && (t.width > 8 || t.height > 6)) r.Fail("template footprint out of range");
  if (!r.Ok()) return false;
  *this = std::move(t);
  return true;
}

void MapObject::Write(BinaryWriter& w) const {
  w.U8(x);
  w.U8(y);
  w.U8(level);
  w.U16(templateIndex);
}

// The template index is not checked against the template list here, so code that follows it has to
// compare it with templates.size() first.
bool MapObject::Read(BinaryReader& r) {
  MapObject o;
  o.x = r.U8();
  o.y = r.U8();
  o.level = r.U8();
  o.templateIndex = r.U16();
  if (!r.Ok()) return false;
  *this = o;
  return true;
}

void GuardRecord::Write(BinaryWriter& w) const {
  WriteShortString(w, message);
  w.U8(hasGuards);
  if (hasGuards) guards.Write(w);
}

bool GuardRecord::Read(BinaryReader& r) {
  GuardRecord g;
  g.message = ReadShortString(r, MAX_MAP_TEXT);
  g.hasGuards = r.U8() ? 1 : 0;
  if (g.hasGuards && !g.guards.Read(r)) return false;
  // Runs even when there are no guards, so a default Army has to pass ValidArmy or guardless
  // records would fail to load.
  if (r.Ok() && !ValidArmy(g.guards)) r.Fail("guard creature out of range");
  if (!r.Ok()) return false;
  *this = std::move(g);
  return true;
}

void MonsterMessage::Write(BinaryWriter& w) const {
  WriteShortString(w, message);
  WriteResources(w, resources);
  w.I8(static_cast<int8_t>(artifact));
}

bool MonsterMessage::Read(BinaryReader& r) {
  MonsterMessage m;
  m.message = ReadShortString(r, MAX_MAP_TEXT);
  ReadResources(r, m.resources);
  m.artifact = r.I8();
  if (r.Ok() && (m.artifact < -1 || m.artifact >= NUM_ARTIFACTS)) r.Fail("monster artifact out of range");
  if (!r.Ok()) return false;
  *this = std::move(m);
  return true;
}

void RewardRecord::Write(BinaryWriter& w) const {
  w.U8(hasMessage);
  if (hasMessage) {
    WriteShortString(w, message);
    // The guard flag and army belong to the message block, so they are stored only when hasMessage
    // is set.
    w.U8(hasGuards);
    if (hasGuards) guards.Write(w);
  }
  w.I32(experience);
  w.I32(spellPoints);
  w.I8(morale);
  w.I8(luck);
  WriteResources(w, resources);
  w.Bytes(primary.data(), 4);
  w.U8(static_cast<uint8_t>(skills.size()));
  for (const auto& s : skills) {
    w.U8(static_cast<uint8_t>(s[0]));
    w.U8(static_cast<uint8_t>(s[1]));
  }
  w.U8(static_cast<uint8_t>(artifacts.size()));
  for (int32_t a : artifacts) w.U8(static_cast<uint8_t>(a));
  w.U8(static_cast<uint8_t>(spells.size()));
  for (int32_t s : spells) w.U8(static_cast<uint8_t>(s));
  // Every stack, gaps closed: the reader fills slots 0..n-1.
  int n = creatures.CountStacks();
  // This count has to equal the number of slots whose type is not -1, or the reader loses its
  // place. Stacks in slots 1 and 4 are written as two entries and come back in slots 0 and 1.
  w.U8(static_cast<uint8_t>(n));
  for (int i = 0; i < ARMY_SLOTS; ++i)
    if (creatures.types[i] != -1) {
      w.U8(static_cast<uint8_t>(creatures.types[i]));
      w.I16(static_cast<int16_t>(creatures.counts[i]));
    }
}

bool RewardRecord::Read(BinaryReader& r) {
  RewardRecord rr;
  rr.hasMessage = r.U8() ? 1 : 0;
  if (rr.hasMessage) {
    rr.message = ReadShortString(r, MAX_MAP_TEXT);
    rr.hasGuards = r.U8() ? 1 : 0;
    if (rr.hasGuards && !rr.guards.Read(r)) return false;
  }
  rr.experience = r.I32();
  rr.spellPoints = r.I32();
  rr.morale = r.I8();
  rr.luck = r.I8();
  ReadResources(r, rr.resources);
  r.Bytes(rr.primary.data(), 4);
  uint32_t n = r.Count8(28, "reward skill");
  for (uint32_t i = 0; i < n && r.Ok(); ++i) {
    // The two initializers run left to right, so the skill byte is read before the level byte, as
    // they were written.
    int skill = r.U8(), level = r.U8();
    if (r.Ok() && (skill >= 28 || level > 3)) r.Fail("reward skill out of range");
    rr.skills.push_back({skill, level});
  }
  n = r.U8();
  for (uint32_t i = 0; i < n && r.Ok(); ++i) {
    int a = r.U8();
    // The bad value is still appended below, but the failure ends the loop and the whole local
    // record is then dropped.
    if (r.Ok() && a >= NUM_ARTIFACTS) r.Fail("reward artifact out of range");
    rr.artifacts.push_back(a);
  }
  n = r.U8();
  for (uint32_t i = 0; i < n && r.Ok(); ++i) {
    int s = r.U8();
    if (r.Ok() && s >= 70) r.Fail("reward spell out of range");
    rr.spells.push_back(s);
  }
  n = r.Count8(ARMY_SLOTS, "reward stack");
  for (uint32_t i = 0; i < n && r.Ok(); ++i) {
    rr.creatures.types[i] = r.U8();
    rr.creatures.counts[i] = r.I16();
  }
  // Slots past the stored stacks keep their default type, which therefore has to pass this check
  // as well.
  if (r.Ok() && (!ValidArmy(rr.guards) || !ValidArmy(rr.creatures))) r.Fail("reward creature out of range");
  if (!r.Ok()) return false;
  *this = std::move(rr);
  return true;
}

void TimedEvent::Write(BinaryWriter& w) const {
  WriteShortString(w, message);
  WriteResources(w, resources);
  w.U8(playerMask);
  w.U8(appliesToComputer);
  w.I16(firstDay);
  w.I16(repeatInterval);
}

bool TimedEvent::Read(BinaryReader& r) {
  TimedEvent e;
  e.message = ReadShortString(r, MAX_MAP_TEXT);
  ReadResources(r, e.resources);
  e.playerMask = r.U8();
  e.appliesToComputer = r.U8();
  e.firstDay = r.I16();
  e.repeatInterval = r.I16();
  if (!r.Ok()) return false;
  *this = std::move(e);
  return true;
}

void TownEvent::Write(BinaryWriter& w) const {
  event.Write(w);
  w.U8(townIndex);
  w.Bytes(buildings.data(), buildings.size());
  for (int16_t c : creatures) w.I16(c);
}

bool TownEvent::Read(BinaryReader& r) {
  TownEvent t;
  if (!t.event.Read(r)) return false;
  t.townIndex = r.U8();
  r.Bytes(t.buildings.data(), t.buildings.size());
  for (int16_t& c : t.creatures) c = r.I16();
  if (!r.Ok()) return false;
  *this = std::move(t);
  return true;
}

// Rejects a bad size before touching anything. On success all cells and visibility are reset, so
// contents must be filled in afterwards. The underground flag is set before Levels() is asked for
// the count; with size 36 and two levels that makes 2592 cells.
bool GameMap::Allocate(int newSize, bool withUnderground) {
  if (newSize < 1 || newSize > MAX_MAP_SIZE) return false;
  size = newSize;
  underground = withUnderground ? 1 : 0;
  size_t n = static_cast<size_t>(size) * size * Levels();
  cells.assign(n, MapCell{});
  visibility.assign(n, 0);
  return true;
}

// The footprint runs back from the object's position: column i, row j is the cell (x - i, y - j).
// The scan starts at row 0, column 0 and the first bit of masks[3] that falls on the map wins. For
// an object at (10, 7) with only column 1, row 0 set, the result is (9, 7). Both outputs stay -1
// when the template index is bad or no such cell exists.
void GameMap::GetEntrance(const MapObject& object, int& outX, int& outY) const {
  outX = outY = -1;
  if (object.templateIndex >= templates.size()) return;
  const ObjectTemplate& t = templates[object.templateIndex];
  for (int j = 0; j < t.height; ++j) {
    int y = object.y - j;
    if (y < 0 || y >= size) continue;
    for (int i = 0; i < t.width; ++i) {
      int x = object.x - i;
      // An object may hang over the edge: at x = 1 with width 3, column 2 would be x = -1.
      if (x < 0 || x >= size) continue;
      if ((t.masks[3] >> ObjectTemplate::MaskBit(i, j)) & 1) {
        outX = x;
        outY = y;
        return;
      }
    }
  }
}

// Finds the entrance for any cell an object covers: the cell itself if it is flagged, otherwise
// the one GetEntrance works out for its object. Null means there is none. Allocate replaces the
// cells, so don't keep the pointer across it.
const MapCell* GameMap::GetEntranceCell(int x, int y, int level) const {
  if (!IsOnMap(x, y, level)) return nullptr;
  const MapCell& c = Cell(x, y, level);
  if (c.flags & CELL_ENTRANCE) return &c;
  // Cells of these classes give no entrance unless flagged themselves, whatever their object index
  // says.
  if (c.objectClass == 0 || c.objectClass == 3 || c.objectClass == 26 || c.objectClass == 36) return nullptr;
  if (c.objectIndex < 0 || static_cast<size_t>(c.objectIndex) >= objects.size()) return nullptr;
  const MapObject& o = objects[c.objectIndex];
  int ex, ey;
  GetEntrance(o, ex, ey);
  if (ex < 0 || !IsOnMap(ex, ey, o.level)) return nullptr;
  return &Cell(ex, ey, o.level);
}

namespace {

// The placement standing on a hero or boat cell, or none when the cell names no valid record.
const MapPlacement* StandingPlacement(const Game& game, const MapCell& cell) {
  // On a class 34 cell data is an index into heroes, on a class 8 cell an index into boats, so it
  // can't be read as the data of the object underneath.
  if (cell.objectClass == 34 && cell.data >= 0 && cell.data < MAX_HEROES) return &game.heroes[cell.data].placement;
  if (cell.objectClass == 8 && cell.data >= 0 && static_cast<size_t>(cell.data) < game.boats.size())
    return &game.boats[cell.data].placement;
  return nullptr;
}

}  // namespace

// Gives the class as if no hero or boat stood there. A class 34 cell with data 12 yields
// heroes[12].placement.savedClass, or 0 if that placement is not placed.
int GetBaseObjectClass(const Game& game, const MapCell& cell) {
  if (cell.objectClass != 34 && cell.objectClass != 8) return cell.objectClass;
  const MapPlacement* p = StandingPlacement(game, cell);
  return p && p->placed ? p->savedClass : 0;
}

int32_t GetBaseObjectData(const Game& game, const MapCell& cell) {
  if (cell.objectClass != 34 && cell.objectClass != 8) return cell.data;
  const MapPlacement* p = StandingPlacement(game, cell);
  return p ? p->savedData : 0;
}

bool IsBaseObjectEntrance(const Game& game, const MapCell& cell) {
  if (cell.objectClass != 34 && cell.objectClass != 8) return (cell.flags & CELL_ENTRANCE) != 0;
  const MapPlacement* p = StandingPlacement(game, cell);
  return p && p->placed && p->savedEntrance;
}

bool IsDiggable(const Game& game, const MapCell& cell) {
  if (cell.terrain == 8 || cell.terrain == 9 || !(cell.flags & CELL_PASSABLE)) return false;
  // Uses the covered class, so a hero standing on the cell doesn't itself rule out digging.
  int cls = GetBaseObjectClass(game, cell);
  if (cls == 0 || cls == 36) return true;
  if (cls != 3) return false;
  const GameMap& map = game.map;
  // Class 3 alone doesn't decide it: the cell is refused if an object drawn on it has a template
  // of class 124.
  for (const DrawEntry& e : cell.drawEntries) {
    if (e.objectIndex >= map.objects.size()) continue;
    uint16_t t = map.objects[e.objectIndex].templateIndex;
    if (t < map.templates.size() && map.templates[t].objectClass == 124) return false;
  }
  return true;
}

bool IsEventActiveForCurrentPlayer(const Game& game, const MapCell& cell) {
  // The player index is checked before it is used as a shift and an array index.
  if (cell.objectClass != 26 || currentPlayerIndex < 0 || currentPlayerIndex >= MAX_PLAYERS) return false;
  bool forPlayer = (cell.data >> (10 + currentPlayerIndex)) & 1;
  if (game.players[currentPlayerIndex].IsLocalHuman()) return forPlayer;
  // Anyone but a local human also needs bit 18. For player 2, data 0x1000 (bit 12) is enough for a
  // local human, while others need 0x41000.
  return forPlayer && ((cell.data >> 18) & 1);
}

int GetSpecialGroundClass(const Game& game, const MapCell& cell) {
  if (cell.flags & CELL_ENTRANCE) {
    if (cell.objectClass == 34) {
      const MapPlacement* p = StandingPlacement(game, cell);
      if (p && p->placed && p->savedClass == 33 && p->savedEntrance && cell.subtype == 1) return 33;
    }
    if (cell.objectClass == 33 && cell.subtype == 1) return 33;
  }
  const GameMap& map = game.map;
  // Walks from the last draw entry to the first, so when both 21 and 46 are present the later
  // entry decides.
  for (auto it = cell.drawEntries.rbegin(); it != cell.drawEntries.rend(); ++it) {
    if (it->objectIndex >= map.objects.size()) continue;
    uint16_t t = map.objects[it->objectIndex].templateIndex;
    if (t >= map.templates.size()) continue;
    int cls = map.templates[t].objectClass;
    if (cls == 21 || cls == 46) return cls;
  }
  return 0;
}

// Counts cells, not objects, in the 7 by 7 square around the point, skipping those off the map. An
// object covering four of them with its class counts four times.
int GetBattlefieldTerrain(const GameMap& map, uint32_t point) {
  const int x = mappoint::X(point), y = mappoint::Y(point), level = mappoint::Level(point);
  int counts[3] = {};  // kinds K1, K2, K3
  for (int cy = y - 3; cy <= y + 3; ++cy)
    for (int cx = x - 3; cx <= x + 3; ++cx) {
      if (!map.IsOnMap(cx, cy, level)) continue;
      switch (map.Cell(cx, cy, level).objectClass) {
        case 114: case 115: case 135: case 137: case 155: case 159: case 160: ++counts[0]; break;
        case 123: case 133: case 134: case 136: case 157: case 158: ++counts[1]; break;
        case 119: ++counts[2]; break;
        default: break;
      }
    }
  // A kind must beat both others outright. Counts of 1, 2, 0 give 1, while 3, 3, 1 is a tie and
  // gives 2, as does a square with no matches.
  if (counts[2] > counts[0] && counts[2] > counts[1]) return 0;
  if (counts[1] > counts[0] && counts[1] > counts[2]) return 1;
  return 2;
}

// Sets one bit per team member, including p. With players 0 and 3 on the same team, the kind gains
// 0x09.
void MarkKindVisitedByTeam(Game& game, int kind, int p) {
  if (p < 0 || p >= MAX_PLAYERS || kind < 0 || static_cast<size_t>(kind) >= game.kindVisitedBy.size()) return;
  const int team = game.scenarioHeader.team[p];
  for (int i = 0; i < MAX_PLAYERS; ++i)
    if (game.scenarioHeader.team[i] == team) game.kindVisitedBy[kind] |= static_cast<uint8_t>(1u << i);
}

// Player i's bit is 5 + i, so players 0 and 3 on one team add 0x120. The bits are OR-ed in because
// the rest of data holds other values.
void MarkVisitedByTeam(const Game& game, MapCell& cell, int p) {
  if (p < 0 || p >= MAX_PLAYERS) return;
  int team = game.scenarioHeader.team[p];
  for (int i = 0; i < MAX_PLAYERS; ++i)
    if (game.scenarioHeader.team[i] == team) cell.data |= 1 << (5 + i);
}

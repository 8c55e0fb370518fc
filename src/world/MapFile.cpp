// Reading map files: the header, the rumours, the tiles, the templates with their masks and
// the objects, into a scratch game that the running game takes over only when all of it is
// sound. Random draws made while reading (disposition, abandoned mines, random heroes, the
// objects' random bytes) come from the shared generator in file order, so every machine that
// reads the same map from the same seed gets the same result; a refused map puts the
// generator back where it was.
#include "world/MapFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/core/BinaryReader.h"
#include "engine/core/GzipBuffer.h"
#include "engine/core/Random.h"
#include "engine/res/ResourceManager.h"
#include "engine/res/StartupTexts.h"
#include "platform/Paths.h"
#include "platform/SystemMessageBox.h"
#include "world/CampaignState.h"
#include "world/Game.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"

// An entry of -1 means that player has no chosen hero waiting. LoadMapFromBytes lets the reader
// use up a copy and stores it back here only when the map is accepted.
std::array<int32_t, MAX_PLAYERS> playerHeroChoices{-1, -1, -1, -1, -1, -1, -1, -1};

namespace {

// Gives an empty text for a class outside the table or without a name, so the "%s" of the mask
// messages always gets a valid string.
const char* ObjectTypeName(int objectClass) {
  if (objectClass < 0 || objectClass >= OBJECT_NAME_COUNT || !objectNames[objectClass]) return "";
  return objectNames[objectClass];
}

void ShowMapError(const std::string& text) { platform::ShowSystemMessageBox("Error!", text, platform::BoxIcon::Error); }

}  // namespace

bool InflateGzipFile(const std::string& realPath, std::vector<uint8_t>& out, std::string& error) {
  return ReadGzipFile(realPath, MAX_MAP_FILE_BYTES, MAX_MAP_FILE_BYTES, out, error);
}

// The empty result is the callers' signal to report the name and open nothing.
std::string MapFilePath(const std::string& name) {
  if (!platform::IsSafeFileName(name)) return {};
  return platform::ResolveGamePath(".\\MAPS\\" + name);
}

std::string ReadLongString(BinaryReader& r, size_t maxLength) {
  int32_t n = r.I32();
  if (!r.Ok()) return {};
  if (n < 0 || static_cast<size_t>(n) > maxLength) {
    r.Fail("text length " + std::to_string(n) + " is outside 0.." + std::to_string(maxLength));
    return {};
  }
  // All n bytes are consumed even when the text ends earlier, so the reader stands at the next
  // field. With n = 5 and the bytes "ab", 0, "cd" the result is "ab" and the position still moves
  // by 5.
  auto bytes = r.View(static_cast<size_t>(n));
  std::string s(bytes.begin(), bytes.end());
  size_t zero = s.find('\0');
  if (zero != std::string::npos) s.resize(zero);
  return s;
}

uint64_t FileMaskFromBytes(const uint8_t* bytes) {
  uint64_t mask = 0;
  // The byte is widened before the shift because shifts go up to 40, beyond an int. The bytes 01
  // 00 00 00 00 80 give bits 0 and 47.
  for (int b = 0; b < 6; ++b) mask |= uint64_t{bytes[b]} << (8 * b);
  return mask;
}

uint64_t ReadFileMask(BinaryReader& r) {
  uint8_t bytes[6];
  r.Bytes(bytes, 6);
  return FileMaskFromBytes(bytes);
}

// --- Header ---------------------------------------------------------------------------------

namespace {

void ReadPosition(BinaryReader& r, uint8_t& x, uint8_t& y, uint8_t& level) {
  x = r.U8();
  y = r.U8();
  level = r.U8();
}

// Type 255 means no special condition: nothing more follows in the file and v keeps its defaults.
// For any other type two flag bytes come first and then data whose length depends on the type, so
// each case must read exactly its own fields.
bool ReadVictory(BinaryReader& r, VictoryCondition& v) {
  uint8_t type = r.U8();
  v = VictoryCondition{};
  if (!r.Ok() || type == 255) return r.Ok();
  if (type > 10) {
    r.Fail("victory condition type " + std::to_string(type) + " is outside 0..10");
    return false;
  }
  v.type = static_cast<int8_t>(type);
  v.standardEndingWins = r.U8();
  v.appliesToComputer = r.U8();
  switch (type) {
    // Read as signed, the bytes 128 to 255 turn negative, which the range checks below the switch
    // refuse.
    case 0: v.artifact = r.I8(); break;
    case 1: v.creature = r.I8(); v.creatureCount = r.I32(); break;
    case 2: v.resource = r.U8(); v.amount = r.I32(); break;
    case 3:
      ReadPosition(r, v.townX, v.townY, v.townLevel);
      v.hallLevel = r.U8();
      v.fortLevel = r.U8();
      break;
    case 4: case 6: ReadPosition(r, v.townX, v.townY, v.townLevel); break;
    case 5: ReadPosition(r, v.heroX, v.heroY, v.heroLevel); break;
    case 7: ReadPosition(r, v.monsterX, v.monsterY, v.monsterLevel); break;
    case 10: v.artifact = r.I8(); ReadPosition(r, v.townX, v.townY, v.townLevel); break;
    // Types 8 and 9 end here: they carry nothing beyond the two flags.
    default: break;
  }
  if (!r.Ok()) return false;
  // LoadMapFromBytes uses this artifact as an index into artifactBanned for types 0 and 10, so it
  // has to be in range before the header is accepted.
  if ((type == 0 || type == 10) && (v.artifact < 0 || v.artifact >= NUM_ARTIFACTS)) r.Fail("victory artifact out of range");
  if (type == 1 && (v.creature < 0 || v.creature >= NUM_CREATURES)) r.Fail("victory creature out of range");
  if (type == 2 && (v.resource < 0 || v.resource > 6)) r.Fail("victory resource out of range");
  if (type == 3 && (v.hallLevel > 2 || v.fortLevel > 2)) r.Fail("victory town levels out of range");
  return r.Ok();
}

// Works like ReadVictory, with 255 for no special loss, but has no flag bytes: the position or the
// day limit follows the type directly.
bool ReadLoss(BinaryReader& r, LossCondition& l) {
  uint8_t type = r.U8();
  l = LossCondition{};
  if (!r.Ok() || type == 255) return r.Ok();
  if (type > 2) {
    r.Fail("loss condition type " + std::to_string(type) + " is outside 0..2");
    return false;
  }
  l.type = static_cast<int8_t>(type);
  if (type == 0) ReadPosition(r, l.townX, l.townY, l.townLevel);
  if (type == 1) ReadPosition(r, l.heroX, l.heroY, l.heroLevel);
  if (type == 2) l.dayLimit = r.I16();
  return r.Ok();
}

}  // namespace

// Everything is read into a local record that is moved to info at the very end, so a failed read
// leaves the caller's info as it was.
bool ReadMapHeader(BinaryReader& r, MapHeaderInfo& info) {
  MapHeaderInfo in;
  ScenarioHeader& h = in.header;
  r.SetRecord("map header");
  h.version = r.I32();
  // Range checks ask r.Ok() first, so that a value from a short read is not judged as if the file
  // had held it.
  if (r.Ok() && h.version != MAP_FILE_VERSION) {
    r.Fail("version " + std::to_string(h.version) + " is not a map file of version 14");
    return false;
  }
  h.flag = r.U8() ? 1 : 0;
  h.size = r.I32();
  // A bad size does not return at once. The failed reader stops the player loop, and the check
  // after the hero mask refuses the header.
  if (r.Ok() && (h.size < 1 || h.size > MAX_MAP_SIZE)) r.Fail("map size " + std::to_string(h.size) + " is outside 1..255");
  h.underground = r.U8() ? 1 : 0;
  h.name = ReadLongString(r);
  h.description = ReadLongString(r);
  h.difficulty = r.U8();
  for (int i = 0; i < MAX_PLAYERS && r.Ok(); ++i) {
    r.SetRecord("player block " + std::to_string(i));
    ScenarioPlayer& p = h.players[i];
    p.human = r.U8() ? 1 : 0;
    p.computer = r.U8() ? 1 : 0;
    p.aiBehaviour = r.I8();
    p.allowedTownTypes = r.U8();
    p.randomTown = r.U8() ? 1 : 0;
    p.hasMainTown = r.U8() ? 1 : 0;
    if (p.hasMainTown) {
      uint8_t x, y, level;
      ReadPosition(r, x, y, level);
      // Only the position bits of mainTown are replaced; its other bits keep their values.
      p.mainTown = (p.mainTown & ~mappoint::FIELD_BITS) | mappoint::Pack(x, y, level);
    }
    p.heroAtMainTown = r.U8();
    uint8_t hero = r.U8();
    // For 255, no main hero, the file holds neither portrait nor name, so both are read only
    // inside this branch.
    if (hero != 255) {
      if (r.Ok() && hero >= MAX_HEROES) r.Fail("main hero " + std::to_string(hero) + " is outside 0..127");
      p.mainHero = static_cast<int8_t>(hero);
      p.mainHeroPortrait = r.U8();
      // The record holds 13 characters; a longer name is cut there.
      std::string name = ReadLongString(r);
      // At most MAIN_HERO_NAME_SIZE - 1 characters are copied. A name that fills them gets no
      // terminator from strncpy and relies on the record's last byte being zero already.
      std::strncpy(p.mainHeroName, name.c_str(), MAIN_HERO_NAME_SIZE - 1);
    }
  }
  h.CountPlayers();
  r.SetRecord("map conditions");
  ReadVictory(r, in.victory);
  ReadLoss(r, in.loss);
  r.SetRecord("map teams");
  h.teamCount = r.U8();
  if (r.Ok() && h.teamCount > MAX_PLAYERS) r.Fail("team count " + std::to_string(h.teamCount) + " is above 8");
  // With no teams the file has no team bytes at all. Otherwise the whole array follows, one byte
  // per player however many teams there are.
  if (h.teamCount) {
    r.Bytes(h.team.data(), h.team.size());
    for (uint8_t t : h.team)
      if (r.Ok() && t >= MAX_PLAYERS) r.Fail("team " + std::to_string(t) + " is outside 0..7");
  }
  r.SetRecord("hero mask");
  r.Bytes(in.heroMask.data(), in.heroMask.size());
  // These bytes are not used but must be passed over: LoadMapFromBytes reads the rumour count
  // right behind them from the same reader.
  r.Skip(31);
  if (!r.Ok()) return false;
  info = std::move(in);
  return true;
}

int ReadMapHeaderFromFile(const std::string& name, MapHeaderInfo& info, std::string* error) {
  // An empty path skips the file access below, and the reason set beforehand is the one reported.
  std::string path = MapFilePath(name);
  std::string why = path.empty() ? "not a plain file name" : "";
  // The header alone is inflated: the map list reads every map's.
  if (!path.empty() && ReadGzipFileHeader(path, MAX_MAP_FILE_BYTES, MAX_MAP_HEADER_BYTES,
                                          [&info](BinaryReader& r) { return ReadMapHeader(r, info); }, why))
    return 0;
  if (error) *error = "Map \"" + name + "\": " + why;
  return -1;
}

// --- Body ---------------------------------------------------------------------------------

MapFileReader::MapFileReader(BinaryReader& r, Game& game, std::array<int32_t, 8>& heroChoices)
    : r_(r), game_(game), heroChoices_(heroChoices), heroPlaced_(MAX_HEROES, 0) {}

// The order matters: tiles need the allocated cells, objects need the tiles and templates, and
// placement waits until every record has been read. Any failure leaves a half-filled game that the
// caller has to drop.
bool MapFileReader::ReadBody(int size, bool underground) {
  GameMap& map = game_.map;
  if (!map.Allocate(size, underground)) {
    r_.Fail("map size " + std::to_string(size) + " is outside 1..255");
    return false;
  }
  if (!ReadTiles(0) || (underground && !ReadTiles(1))) return false;
  // Must come before the objects, because ReadSeerHut assigns a name to each hut as it is read.
  SeerHut::ResetSeerNames();
  if (!ReadTemplatesAndObjects() || !ReadTimedEvents()) return false;
  r_.SetRecord("map objects");
  if (game_.merchantStocks.size() > MAX_ARTIFACT_MERCHANTS) r_.Fail("too many artifact merchants");
  // Class 7 has no data of its own in ReadClassData, so the merchants are counted here from the
  // finished object list.
  size_t merchants = 0;
  for (const MapObject& o : map.objects)
    if (map.templates[o.templateIndex].objectClass == 7) ++merchants;
  if (merchants > MAX_ARTIFACT_MERCHANTS)
    r_.Fail(std::to_string(merchants) + " artifact merchants exceed " + std::to_string(MAX_ARTIFACT_MERCHANTS));
  if (!r_.Ok()) return false;
  for (size_t i = 0; i < map.objects.size(); ++i)
    if (!map.PlaceObject(game_, static_cast<int>(i), true)) {
      r_.Fail("object " + std::to_string(i) + " makes a cell hold more than " + std::to_string(MAX_DRAW_ENTRIES) +
              " objects");
      return false;
    }
  return r_.Ok();
}

// Fills one level row by row, x running fastest, with seven bytes per cell: terrain, river and
// road, each followed by its sprite, then the flags.
bool MapFileReader::ReadTiles(int level) {
  GameMap& map = game_.map;
  r_.SetRecord("tiles of level " + std::to_string(level));
  for (int y = 0; y < map.size; ++y)
    for (int x = 0; x < map.size; ++x) {
      MapCell& c = map.Cell(x, y, level);
      uint8_t tile[7];
      r_.Bytes(tile, 7);
      if (!r_.Ok()) return false;
      if (tile[0] > 9) {
        r_.Fail("terrain " + std::to_string(tile[0]) + " at " + std::to_string(x) + "," + std::to_string(y) +
                " is outside 0..9");
        return false;
      }
      c.terrain = tile[0];
      c.terrainSprite = tile[1];
      c.river = tile[2];
      c.riverSprite = tile[3];
      c.road = tile[4];
      c.roadSprite = tile[5];
      uint8_t f = tile[6];
      // Only the low six bits come from the file; the higher flags keep what the cell already had.
      uint16_t flags = static_cast<uint16_t>((c.flags & ~0x3F) | (f & 0x3F));
      // Bit 6 of the file's flags turns a cell into a blocked one of class 3 without an entrance.
      // On terrain 8 the bit is ignored.
      if ((f & 0x40) && c.terrain != 8) {
        c.objectClass = 3;
        flags = static_cast<uint16_t>((flags & ~CELL_ENTRANCE) | CELL_MAP_BLOCKED);
      }
      // Every cell starts out passable and terrain 9 then reverses both flags, so CELL_BLOCKED and
      // CELL_PASSABLE end up as opposites.
      flags = static_cast<uint16_t>((flags & ~CELL_BLOCKED) | CELL_PASSABLE);
      if (c.terrain == 9) flags = static_cast<uint16_t>((flags & ~CELL_PASSABLE) | CELL_BLOCKED);
      // The sprite number is compared as a signed byte: 0 to 19 count as below 20, and so do 128
      // to 255, since 200 reads as -56. Only 20 to 127 leave the cell open.
      if (c.terrain == 8 && static_cast<int8_t>(c.terrainSprite) < 20) flags |= CELL_MAP_BLOCKED;
      if (c.terrain == 8 || c.terrain == 7 || c.river || c.road) flags |= CELL_ANIMATED;
      c.flags = flags;
    }
  return true;
}

// Combines two sources, the mask entry of the sprite archive and the template record of the map. A
// missing mask file is no failure: the default mask stands in and the result 100 lets
// ReadTemplatesAndObjects report the objects that use it.
int MapFileReader::ReadTemplate(ObjectTemplate& t) {
  std::string name = ReadLongString(r_);
  if (!r_.Ok()) return -1;
  if (name.size() < MIN_TEMPLATE_NAME || name.size() > MAX_TEMPLATE_NAME) {
    r_.Fail("sprite name \"" + name + "\" is not " + std::to_string(MIN_TEMPLATE_NAME) + ".." +
            std::to_string(MAX_TEMPLATE_NAME) + " characters long");
    return -1;
  }
  t.spriteName = name;
  // The minimum length checked above keeps size() - 3 from wrapping round. "tree01.def" becomes
  // "tree01.msk".
  std::string maskName = name.substr(0, name.size() - 3) + "msk";
  bool usedDefault = false;
  if (!ResourceManager::SeekSpriteEntry(maskName.c_str())) {
    usedDefault = true;
    if (!ResourceManager::SeekSpriteEntry(DEFAULT_MASK_NAME)) {
      r_.Fail("no mask " + maskName + " and no " + DEFAULT_MASK_NAME + " in the sprite archive");
      return -1;
    }
  }
  uint8_t entry[MASK_ENTRY_SIZE];
  // Reads from the entry found by the last successful seek, so no other seek in the sprite archive
  // may come between.
  if (ResourceManager::ReadSpriteEntry(entry, MASK_ENTRY_SIZE) != 0) {
    r_.Fail("mask " + (usedDefault ? std::string(DEFAULT_MASK_NAME) : maskName) + " is shorter than 14 bytes");
    return -1;
  }
  t.width = entry[0];
  t.height = entry[1];
  // The largest footprint, 8 by 6, has 48 cells, as many as a mask has bits.
  if (t.width < 1 || t.width > 8 || t.height < 1 || t.height > 6) {
    r_.Fail("mask of " + name + " has a footprint of " + std::to_string(t.width) + "x" + std::to_string(t.height) +
            " (at most 8x6)");
    return -1;
  }
  // Masks 0 and 2 come from the mask entry, at bytes 2 to 7 and 8 to 13; masks 1 and 3 come from
  // the map file, in this order.
  t.masks[0] = FileMaskFromBytes(entry + 2);
  t.masks[1] = ReadFileMask(r_);
  t.masks[2] = FileMaskFromBytes(entry + 8);
  t.masks[3] = ReadFileMask(r_);
  r_.Skip(4);
  t.objectClass = r_.I32();
  if (r_.Ok() && (t.objectClass < 0 || t.objectClass > MAX_OBJECT_CLASS)) {
    r_.Fail("object class " + std::to_string(t.objectClass) + " is outside 0.." + std::to_string(MAX_OBJECT_CLASS));
    return -1;
  }
  // The message waits until the class has been read, because it names the object type.
  if (r_.Ok() && usedDefault) {
    char text[512];
    std::snprintf(text, sizeof text, "Could not load mask file for %s! - Type: %s", name.c_str(),
                  ObjectTypeName(t.objectClass));
    ShowMapError(text);
  }
  t.subclass = r_.I32();
  // With negative values refused here, ReadClassData mostly needs to test only upper limits. The
  // failure is returned by the check after the last skip.
  if (r_.Ok() && (t.subclass < 0 || t.subclass > 32767))
    r_.Fail("subclass " + std::to_string(t.subclass) + " is outside 0..32767");
  r_.Skip(1);
  t.overlay = r_.U8() ? 1 : 0;
  r_.Skip(16);
  if (!r_.Ok()) return -1;
  return usedDefault ? 100 : 1;
}

bool MapFileReader::ReadTemplatesAndObjects() {
  GameMap& map = game_.map;
  missingMasks_.clear();
  // Clears every hero's position first; ReadHero later gives one to the heroes that objects place
  // on an entrance cell.
  for (MapHeroSettings& s : game_.mapHeroSettings) s.position = mappoint::INVALID;
  r_.SetRecord("templates");
  uint32_t n = r_.Count32(MAX_MAP_TEMPLATES, "template");
  if (!r_.Ok()) return false;
  // The full length is set before the loop, so the reference handed to ReadTemplate is not moved
  // by a growing list.
  map.templates.assign(n, ObjectTemplate{});
  for (uint32_t i = 0; i < n; ++i) {
    r_.SetRecord("template " + std::to_string(i));
    int result = ReadTemplate(map.templates[i]);
    if (result < 0) return false;
    if (result == 100) missingMasks_.push_back(static_cast<int32_t>(i));
  }
  // The sprites run parallel to the templates, entry i belonging to template i. They are fetched
  // only after all templates have been read, so a bad template stops the load before any sprite is
  // requested.
  map.sprites.clear();
  map.sprites.reserve(n);
  for (const ObjectTemplate& t : map.templates) map.sprites.emplace_back(ResourceManager::GetSprite(t.spriteName.c_str()));

  r_.SetRecord("objects");
  uint32_t m = r_.Count32(MAX_MAP_OBJECTS, "object");
  if (!r_.Ok()) return false;
  MapObject fresh;
  fresh.x = fresh.y = fresh.level = 255;
  fresh.templateIndex = 0xFFFF;
  // A data word of -1 remains for classes that ReadClassData gives no data, such as teleporters.
  fresh.data = -1;
  map.objects.assign(m, fresh);
  for (uint32_t i = 0; i < m; ++i) {
    r_.SetRecord("object " + std::to_string(i));
    if (!ReadObject(static_cast<int>(i))) return false;
    MapObject& o = map.objects[i];
    for (int32_t missing : missingMasks_)
      if (missing == o.templateIndex) {
        char text[512];
        std::snprintf(text, sizeof text, "Invalid Object Referenced!\n\nx: %d y: %d z: %d - Type: %s", o.x, o.y,
                      o.level, ObjectTypeName(map.templates[o.templateIndex].objectClass));
        ShowMapError(text);
      }
    // Drawn once per object, after any draws made by its class data. Moving or skipping this call
    // would shift all later random results.
    o.randomByte = static_cast<uint8_t>(RandomInRange(0, 255));
  }
  return true;
}

// Reads twelve bytes common to all objects (three of position, four of template index, five
// skipped) and then the class data, whose length depends on the template.
bool MapFileReader::ReadObject(int index) {
  GameMap& map = game_.map;
  MapObject& o = map.objects[index];
  o.x = r_.U8();
  o.y = r_.U8();
  o.level = r_.U8();
  int32_t t = r_.I32();
  r_.Skip(5);
  // Checked before the index is narrowed to 16 bits, where 65536 would otherwise turn into a
  // valid-looking 0.
  if (!r_.CheckIndex(t, static_cast<int64_t>(map.templates.size()), "template index")) return false;
  o.templateIndex = static_cast<uint16_t>(t);
  if (!map.IsOnMap(o.x, o.y, o.level)) {
    r_.Fail("anchor " + std::to_string(o.x) + "," + std::to_string(o.y) + "," + std::to_string(o.level) +
            " is off the map");
    return false;
  }
  // Needs the position and template index already stored, since the class and the entrance cell
  // are worked out from them.
  ReadClassData(index);
  return r_.Ok();
}

// Shared by the map's own events and the events of towns; ReadTown reads the extra town fields
// after this common part.
void MapFileReader::ReadTimedEvent(TimedEvent& e) {
  ReadLongString(r_);  // the event's name is not kept
  e.message = ReadLongString(r_);
  for (int32_t& v : e.resources) v = r_.I32();
  e.playerMask = r_.U8();
  e.appliesToComputer = r_.U8();
  // The file counts days from 0, the game from 1. The value 32767 would become 32768 and wrap to
  // -32768, which the check below refuses.
  e.firstDay = static_cast<int16_t>(r_.I16() + 1);
  e.repeatInterval = r_.I16();
  r_.Skip(16);
  if (r_.Ok() && (e.firstDay < 1 || e.repeatInterval < 0)) r_.Fail("event day or interval out of range");
}

bool MapFileReader::ReadTimedEvents() {
  r_.SetRecord("timed events");
  uint32_t n = r_.Count32(MAX_MAP_EVENTS, "timed event");
  game_.map.timedEvents.assign(n, TimedEvent{});
  for (uint32_t i = 0; i < n && r_.Ok(); ++i) {
    r_.SetRecord("timed event " + std::to_string(i));
    ReadTimedEvent(game_.map.timedEvents[i]);
  }
  return r_.Ok();
}

// --- Taking a map over ----------------------------------------------------------------------

int Game::LoadMapFile(const std::string& name, std::string* error) {
  std::string path = MapFilePath(name);
  std::vector<uint8_t> bytes;
  std::string why = path.empty() ? "not a plain file name" : "";
  if (!path.empty() && InflateGzipFile(path, bytes, why)) return LoadMapFromBytes(bytes, name, error);
  if (error) *error = "Map \"" + name + "\": " + why;
  return -1;
}

int Game::LoadMapFromBytes(std::span<const uint8_t> bytes, const std::string& name, std::string* error) {
  // Saved before anything can draw, so that a refusal can restore it.
  const uint32_t randomState = SharedRandomState();
  auto scratch = std::make_unique<Game>();
  // What reading needs of the running game: the set-up (town types of random heroes), the
  // hero pool and classes, the banned artifacts and the campaign.
  scratch->setup = setup;
  scratch->heroPool = heroPool;
  scratch->heroes = heroes;
  scratch->artifactBanned = artifactBanned;
  scratch->campaignState = campaignState;
  // A copy, because reading sets each choice it uses to -1 and a refused map must leave the
  // players' choices alone.
  std::array<int32_t, 8> choices = playerHeroChoices;

  BinaryReader r(bytes);
  MapHeaderInfo info;
  bool ok = ReadMapHeader(r, info);
  std::vector<MapRumour> newRumours;
  if (ok) {
    r.SetRecord("rumours");
    uint32_t n = r.Count32(MAX_MAP_RUMOURS, "rumour");
    newRumours.resize(n);
    for (uint32_t i = 0; i < n && r.Ok(); ++i) {
      ReadLongString(r);  // the rumour's name is not kept
      // A text longer than the rumour record can hold refuses the map; it is not cut.
      newRumours[i].text = ReadLongString(r, RUMOUR_TEXT_SIZE - 1);
    }
    ok = r.Ok();
  }
  if (ok) {
    scratch->scenarioHeader = info.header;
    scratch->victoryCondition = info.victory;
    scratch->lossCondition = info.loss;
    // Hero j is bit j % 8 of byte j / 8, so hero 67 is bit 3 of byte 8. A clear bit reserves the
    // hero before any random hero is picked, but an object naming him still overwrites his pool
    // entry in ReadHero.
    for (int j = 0; j < MAX_HEROES; ++j)
      if (!((info.heroMask[j / 8] >> (j % 8)) & 1)) scratch->heroPool[j] = HERO_POOL_RESERVED;
    // In a campaign the heroes carried over, and two fixed heroes in campaigns 3 and 4, are
    // reserved too; otherwise a random hero could turn out to be one of them.
    if (campaignGameFlag) {
      int slot = campaign::InSlot(*scratch);
      for (int k = 0; k < campaign::CarriedHeroCount(*scratch, slot); ++k) {
        int id = campaign::CarriedHeroId(*scratch, slot, k);
        if (id >= 0) scratch->heroPool[id] = HERO_POOL_RESERVED;
      }
      int c = campaign::CurrentCampaign(*scratch);
      if (c == 4) scratch->heroPool[4] = scratch->heroPool[67] = HERO_POOL_RESERVED;
      if (c == 3) scratch->heroPool[4] = scratch->heroPool[5] = HERO_POOL_RESERVED;
    }
    // The artifact that decides the game is banned before the objects are read. ReadVictory has
    // already checked the index for these two types.
    if (info.victory.type == 0 || info.victory.type == 10) scratch->artifactBanned[info.victory.artifact] = 1;
    MapFileReader reader(r, *scratch, choices);
    ok = reader.ReadBody(info.header.size, info.header.underground != 0);
    // The map ends with its last record: anything after it (zeros included) is damage.
    if (ok && r.Remaining() != 0) {
      r.SetRecord("end of the map");
      r.Fail(std::to_string(r.Remaining()) + " bytes after the last record");
      ok = false;
    }
  }
  if (!ok) {
    // Undoes the draws made for the refused map. Apart from the generator only the scratch game
    // and local copies were changed, so nothing else needs restoring.
    SeedRandom(static_cast<int>(randomState));
    if (error) *error = "Map \"" + name + "\": " + r.Error();
    return -1;
  }

  // The whole map was sound: the running game takes it over.
  scenarioHeader = std::move(scratch->scenarioHeader);
  victoryCondition = scratch->victoryCondition;
  lossCondition = scratch->lossCondition;
  rumours = std::move(newRumours);
  SetMapDimensions(scenarioHeader.size, scenarioHeader.size);
  for (auto& list : teleporterLists) list.clear();
  map = std::move(scratch->map);
  towns.clear();
  // The data words of the map's objects are indexes into these lists, so map and lists must always
  // be taken over together.
  mapTownDefinitions = std::move(scratch->mapTownDefinitions);
  mapHeroSettings = std::move(scratch->mapHeroSettings);
  signs = std::move(scratch->signs);
  mines = std::move(scratch->mines);
  dwellings = std::move(scratch->dwellings);
  garrisons = std::move(scratch->garrisons);
  boats = std::move(scratch->boats);
  // These belong to the previous map and are emptied, not taken from the scratch game.
  merchantStocks.clear();
  universities.clear();
  creatureBanks.clear();
  grailX = scratch->grailX;
  grailY = scratch->grailY;
  grailLevel = scratch->grailLevel;
  grailRadius = scratch->grailRadius;
  artifactBanned = scratch->artifactBanned;
  heroPool = scratch->heroPool;
  // ReadHero may have entered a hero for a player whose choice was still 255.
  setup.chosenHero = scratch->setup.chosenHero;
  playerHeroChoices = choices;
  // Runs last, when the new header, conditions, map and lists are all in place.
  PrepareVictoryCondition(false);
  return 0;
}

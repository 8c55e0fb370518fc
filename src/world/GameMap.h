// GameMap: the adventure map inside the game: the object templates and objects of the map
// file, the record lists that belong to map objects, the timed and town events, and the
// cells (size x size per level) with the visibility words. Cell (x, y, level) is
// cells[x + size * (y + level * size)].
//
// The cell queries take the game, because a hero or boat standing on a cell keeps the cell's
// own object in its placement.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "world/Army.h"
#include "world/SeerHut.h"

class BinaryReader;
class BinaryWriter;
class Game;
class Sprite;

// A template's sprite, taken from the resource cache and given back when the map lets go.
struct SpriteReleaser {
  void operator()(Sprite* sprite) const;
};
using SpriteRef = std::unique_ptr<Sprite, SpriteReleaser>;

constexpr int MAX_MAP_SIZE = 255;
constexpr size_t MAX_GUARD_RECORDS = 4000;
constexpr size_t MAX_MONSTER_MESSAGES = 4000;
constexpr size_t MAX_REWARD_RECORDS = 400;
constexpr size_t MAP_CELL_SAVED_HEAD = 22;  // a saved cell without its draw entries
constexpr size_t MAX_DRAW_ENTRIES = 255;
constexpr size_t MAX_MAP_TEXT = 32767;
constexpr uint32_t MAX_MAP_TEMPLATES = 65535;  // template indexes are kept in 16 bits
constexpr uint32_t MAX_MAP_OBJECTS = 32767;    // cells keep object indexes in 16 signed bits

// Cell flag bits.
enum CellFlag : uint16_t {
  CELL_PASSABLE = 0x40,
  CELL_ANIMATED = 0x80,
  CELL_BLOCKED = 0x100,
  CELL_MAP_BLOCKED = 0x200,
  CELL_ENTRANCE = 0x1000,
};

// One object drawn over a cell: the object, the cell's place in its footprint, its layer.
struct DrawEntry {
  uint16_t objectIndex = 0;  // object index
  uint8_t offsets = 0;       // high nibble row offset j, low nibble column offset i
  uint8_t layer = 0;         // drawing layer
  bool operator==(const DrawEntry&) const = default;
};

struct MapCell {
  int32_t data = 0;              // class data of the main object; 0 when empty
  uint8_t terrain = 0;           // terrain type (8 water, 9 rock)
  uint8_t terrainSprite = 0;     // frame of the terrain sprite
  uint8_t river = 0;             // river type, 0 none
  uint8_t riverSprite = 0;
  uint8_t road = 0;              // road type, 0 none
  uint8_t roadSprite = 0;
  uint16_t flags = 0;            // CellFlag bits and the tile flag bits 0-5
  std::vector<DrawEntry> drawEntries;  // bottom first, sorted by layer
  int32_t objectClass = 0;       // class of the main object; 0 empty, 3 blocked by the map
  int16_t subtype = -1;          // subclass of the main object's template, -1 none
  int16_t objectIndex = -1;      // main object, -1 none

  // Saved form: 6 terrain bytes, int16 flags, int16 class, int16 subtype, int16 object
  // index, int32 data, int32 draw entry count, 4 bytes per entry.
  void Write(BinaryWriter& w) const;
  bool Read(BinaryReader& r);
  bool operator==(const MapCell&) const = default;
};

struct ObjectTemplate {
  std::string spriteName;        // the ".def" name
  uint8_t width = 0;             // footprint in cells, at most 8
  uint8_t height = 0;            // at most 6
  std::array<uint64_t, 4> masks{};  // 48-bit: first .msk mask, passability, second .msk mask, action
  int32_t objectClass = 0;
  int32_t subclass = 0;
  uint8_t overlay = 0;

  // Bit of the footprint cell i columns left and j rows above the anchor.
  static constexpr int MaskBit(int i, int j) { return 47 - 8 * j - i; }
  void Write(BinaryWriter& w) const;  // short string name, w, h, 4 x 6 bytes, int16 class, int32 subclass, overlay
  bool Read(BinaryReader& r);
};

struct MapObject {
  int32_t data = -1;             // class data (not saved)
  uint8_t x = 0, y = 0, level = 0;  // anchor: bottom-right cell of the footprint
  uint16_t templateIndex = 0;
  uint8_t randomByte = 0;        // drawn when the object is read (not saved)

  void Write(BinaryWriter& w) const;  // x, y, level, int16 template index
  bool Read(BinaryReader& r);
};

struct GuardRecord {
  std::string message;
  uint8_t hasGuards = 0;
  Army guards;

  void Write(BinaryWriter& w) const;
  bool Read(BinaryReader& r);
};

struct MonsterMessage {
  std::string message;
  std::array<int32_t, 7> resources{};
  int32_t artifact = -1;          // -1 none

  void Write(BinaryWriter& w) const;
  bool Read(BinaryReader& r);
};

struct RewardRecord {
  std::string message;            // with hasGuards and guards: a guard record
  uint8_t hasGuards = 0;
  Army guards;
  uint8_t hasMessage = 0;
  int32_t experience = 0;
  int32_t spellPoints = 0;        // may be negative
  int8_t morale = 0;
  int8_t luck = 0;
  std::array<int32_t, 7> resources{};
  std::array<uint8_t, 4> primary{};
  std::vector<std::array<int32_t, 2>> skills;  // {skill, level}
  std::vector<int32_t> artifacts;
  std::vector<int32_t> spells;
  Army creatures;

  void Write(BinaryWriter& w) const;
  bool Read(BinaryReader& r);
};

struct TimedEvent {
  std::string message;
  std::array<int32_t, 7> resources{};  // negative values take away
  uint8_t playerMask = 0;              // bit i for player i
  uint8_t appliesToComputer = 0;
  int16_t firstDay = 1;                // counted from 1
  int16_t repeatInterval = 0;          // days, 0 once

  void Write(BinaryWriter& w) const;
  bool Read(BinaryReader& r);
};

struct TownEvent {
  TimedEvent event;
  uint8_t townIndex = 0;
  std::array<uint8_t, 8> buildings{};  // 48-bit map building set and the two bytes after it
  std::array<int16_t, 7> creatures{};  // per dwelling level

  void Write(BinaryWriter& w) const;
  bool Read(BinaryReader& r);
};

class GameMap {
 public:
  std::vector<ObjectTemplate> templates;
  std::vector<MapObject> objects;
  std::vector<SpriteRef> sprites;    // per template, its sprite (null when none could be had)
  std::vector<GuardRecord> guardRecords;
  std::vector<MonsterMessage> monsterMessages;
  std::vector<RewardRecord> rewardRecords;
  std::vector<SeerHut> seerHuts;
  std::vector<TimedEvent> timedEvents;
  std::vector<TownEvent> townEvents;
  std::vector<MapCell> cells;
  std::vector<uint16_t> visibility;  // per cell: bits 0-7 explored by player, bit 8 guarded
  int32_t size = 0;
  uint8_t underground = 0;

  // New cells for a size of 1-255 (both levels with an underground); false for another size.
  bool Allocate(int newSize, bool withUnderground);
  int Levels() const { return underground ? 2 : 1; }
  bool IsOnMap(int x, int y, int level) const {
    return x >= 0 && y >= 0 && x < size && y < size && level >= 0 && level < Levels();
  }
  // Index of the cell; the caller keeps the position on the map.
  int CellIndex(int x, int y, int level) const { return x + size * (y + level * size); }
  MapCell& Cell(int x, int y, int level) { return cells[CellIndex(x, y, level)]; }
  const MapCell& Cell(int x, int y, int level) const { return cells[CellIndex(x, y, level)]; }
  uint16_t& Visibility(int x, int y, int level) { return visibility[CellIndex(x, y, level)]; }

  // The map section of a saved game (GameMap_Saved.cpp): cells, templates, objects, reward,
  // guard and monster records, timed and town events. Reading replaces the map and checks
  // every object and template index; 0 or -1 (the reason in the reader).
  int WriteToSave(BinaryWriter& w) const;
  int ReadFromSave(BinaryReader& r, int newSize, bool withUnderground);

  // The index of a template equal to `t`, or of `t` appended with its sprite; -1 when the
  // list is full.
  int AddSharedTemplate(const ObjectTemplate& t);

  // The object's entrance on its level, or (-1, -1).
  void GetEntrance(const MapObject& object, int& x, int& y) const;
  // The entrance cell of the cell's main object, or none.
  const MapCell* GetEntranceCell(int x, int y, int level) const;

  // Placement of objects into the cells they cover (GameMap_Placement.cpp). A cell's draw
  // entries stay sorted by layer; its main object is the topmost entrance, else the topmost
  // flaggable blocker, else the topmost blocker, else a hole.
  // Enters the object into its cells; false when a cell would hold more than
  // MAX_DRAW_ENTRIES objects (nothing more is entered then).
  bool PlaceObject(Game& game, int objectIndex, bool writeBack);
  // The layer of each footprint cell, entry [i x 6 + j] for i columns left, j rows up.
  static void ComputeObjectLayers(const ObjectTemplate& t, uint8_t layers[48]);
  void InsertDrawEntry(MapCell& cell, const DrawEntry& entry) const;
  void RecomputeCellObject(MapCell& cell, bool writeBack);
  // RecomputeCellObject with a hero or boat standing on the cell lifted off meanwhile.
  void RefreshCellObject(Game& game, MapCell& cell, bool writeBack);
};

// True for the classes whose objects carry an owner's flag: 17, 20, 33, 42, 53, 77, 87, 98.
bool IsFlaggedObjectClass(int objectClass);

// The map size that the map-cell loops use, and the flag that tells the route search to make
// its buffers again. SetMapDimensions stores a new size (and sets the flag) only when it
// differs from the stored one or the flag is already set, and then tells worldHooks.mapResized.
extern int32_t mapWidth;
extern int32_t mapHeight;
extern bool mapSizeChanged;
void SetMapDimensions(int width, int height);

// The class, data and entrance flag of the object under a hero (class 34) or boat (class 8).
int GetBaseObjectClass(const Game& game, const MapCell& cell);
int32_t GetBaseObjectData(const Game& game, const MapCell& cell);
bool IsBaseObjectEntrance(const Game& game, const MapCell& cell);
// Whether the grail may be dug for or placed on the cell.
bool IsDiggable(const Game& game, const MapCell& cell);
// For an event cell (class 26): whether it fires for the current player.
bool IsEventActiveForCurrentPlayer(const Game& game, const MapCell& cell);
// 33, 21, 46 or 0.
int GetSpecialGroundClass(const Game& game, const MapCell& cell);
// Which of the three battlefields of a terrain a battle at the packed point is fought on, from
// the objects of the 7 x 7 cells around it: 0 where class 119 outnumbers both other kinds, 1
// where classes 123, 133, 134, 136, 157 and 158 do, else 2 (also off the map).
int GetBattlefieldTerrain(const GameMap& map, uint32_t point);
// Sets bit 5 + i of the cell's data for every player i of player p's team.
void MarkVisitedByTeam(const Game& game, MapCell& cell, int p);
// Sets bit i of the visited-kind byte `kind` (0-31) for every player i of player p's team.
void MarkKindVisitedByTeam(Game& game, int kind, int p);

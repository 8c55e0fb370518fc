// MapWriter: writes map files (".y7m"): the header of version 14 with its player blocks,
// conditions, teams and hero mask, the rumours, the tiles of each level, the object templates,
// the objects with their class data and the timed events, as one gzip stream. The class-data
// builders below write each object class's block field by field, so that the demo map, the
// test maps and the tests' damaged maps share one writer. The gzip stream has a fixed header
// (no time stamp, no name), so the same map always gives the same bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace datagen {

using MapBytes = std::vector<uint8_t>;

struct MapPlayerDef {
  uint8_t human = 0;
  uint8_t computer = 0;
  int8_t aiBehaviour = 0;
  uint8_t townTypes = 0;          // bit t: town type t allowed
  uint8_t randomTown = 0;
  uint8_t hasMainTown = 0;
  uint8_t townX = 0, townY = 0, townLevel = 0;
  uint8_t heroAtMainTown = 0;
  uint8_t mainHero = 255;         // 255 none
  uint8_t mainHeroPortrait = 0;
  std::string mainHeroName;
};

struct MapTemplateDef {
  std::string sprite;             // the ".def" name; its mask is the same name ending "msk"
  uint64_t passability = 0;       // bit 47 - 8j - i set: the cell i left, j up does not block
  uint64_t action = 0;            // entrance cells
  int32_t objectClass = 0;
  int32_t subclass = 0;
  uint8_t overlay = 0;
};

struct MapObjectDef {
  uint8_t x = 0, y = 0, level = 0;  // anchor: the bottom-right cell
  int32_t templateIndex = 0;
  MapBytes classData;             // the class's block, from the builders below
};

struct MapEventDef {
  std::string name;
  std::string message;
  std::array<int32_t, 7> resources{};
  uint8_t playerMask = 0xFF;
  uint8_t appliesToComputer = 0;
  int16_t firstDay = 0;           // counted from 0
  int16_t repeatInterval = 0;
};

struct MapTile {
  uint8_t terrain = 0, terrainSprite = 0, river = 0, riverSprite = 0, road = 0, roadSprite = 0, flags = 0;
};

struct MapFileDef {
  int32_t version = 14;
  uint8_t flag = 0;
  int32_t size = 0;
  uint8_t underground = 0;
  std::string name;
  std::string description;
  uint8_t difficulty = 1;
  std::array<MapPlayerDef, 8> players;
  MapBytes victory{255};          // type byte and parameters (VictoryBlock)
  MapBytes loss{255};             // type byte and parameters (LossBlock)
  uint8_t teamCount = 0;
  std::array<uint8_t, 8> teams{};
  std::array<uint8_t, 16> heroMask;  // all heroes allowed unless changed
  std::vector<std::pair<std::string, std::string>> rumours;  // name, text
  std::vector<MapTile> tiles;     // size x size per level, level 0 first, row by row
  std::vector<MapTemplateDef> templates;
  std::vector<MapObjectDef> objects;
  std::vector<MapEventDef> events;

  MapFileDef() { heroMask.fill(0xFF); }
  MapTile& Tile(int x, int y, int level) { return tiles[static_cast<size_t>(x + size * (y + level * size))]; }
  const MapTile& Tile(int x, int y, int level) const { return tiles[static_cast<size_t>(x + size * (y + level * size))]; }
  // Fills every tile of every level with one terrain.
  void FillTiles(uint8_t terrain, uint8_t sprite);
  int AddTemplate(const MapTemplateDef& t);  // the index (an equal template is shared)
};

// The map file without compression, and the gzip stream of it.
MapBytes WriteMapBytes(const MapFileDef& map);
MapBytes GzipDeterministic(const MapBytes& bytes);
inline MapBytes WriteMapFile(const MapFileDef& map) { return GzipDeterministic(WriteMapBytes(map)); }

// A ".msk" entry: width, height, two 6-byte masks.
MapBytes MaskEntry(int width, int height, uint64_t first, uint64_t second);
// The footprint bit of the cell i columns left, j rows up of the anchor.
constexpr uint64_t MaskCell(int i, int j) { return uint64_t{1} << (47 - 8 * j - i); }
// Every cell of a w x h footprint.
uint64_t FootprintMask(int width, int height);

// --- Class data builders ---------------------------------------------------------------------
namespace mapdata {

struct Stack {
  int type = -1;
  int count = 0;
};
using ArmyDef = std::vector<Stack>;  // up to 7 stacks; the rest empty

struct GuardDef {
  std::string message;
  std::optional<ArmyDef> guards;
};

struct RewardDef {
  std::optional<GuardDef> message;
  int32_t experience = 0;
  int32_t spellPoints = 0;
  int8_t morale = 0, luck = 0;
  std::array<int32_t, 7> resources{};
  std::array<uint8_t, 4> primary{};
  std::vector<std::pair<int, int>> skills;
  std::vector<int> artifacts;
  std::vector<int> spells;
  ArmyDef creatures;
};

struct HeroDef {
  uint8_t owner = 255;
  uint8_t heroId = 255;           // 255 random
  std::optional<std::string> name;
  int32_t experience = 0;
  std::optional<uint8_t> portrait;
  std::optional<std::vector<std::pair<int, int>>> skills;
  std::optional<ArmyDef> army;
  uint8_t formation = 0;
  std::optional<std::array<uint8_t, 18>> worn;
  std::vector<uint8_t> backpack;
  uint8_t patrolRadius = 255;
};

struct TownEventDef {
  MapEventDef event;
  std::array<uint8_t, 6> buildings{};
  std::array<int16_t, 7> creatures{};
};

struct TownDef {
  uint8_t owner = 255;
  std::optional<std::string> name;
  std::optional<ArmyDef> garrison;
  uint8_t formation = 0;
  std::optional<std::pair<std::array<uint8_t, 6>, std::array<uint8_t, 6>>> customBuildings;  // built, disabled
  uint8_t hasFort = 0;
  std::vector<int> spells;
  std::vector<TownEventDef> events;
};

// Classes 5, 65-69 (and the head of 76, 79, 93): has-message and the guard block.
MapBytes Guarded(const std::optional<GuardDef>& guard = std::nullopt);
MapBytes Scholar(const std::optional<GuardDef>& guard, uint8_t value);                 // 93
MapBytes Resource(const std::optional<GuardDef>& guard, int32_t amount);               // 76, 79
MapBytes Reward(const RewardDef& reward);                                             // 6
MapBytes Event(const RewardDef& reward, uint8_t players, bool computer, bool removeAfterVisit);  // 26
MapBytes Monster(int16_t count, uint8_t disposition, const std::optional<std::string>& message = std::nullopt,
                 std::array<int32_t, 7> resources = {}, uint8_t artifact = 255, uint8_t first = 0, uint8_t second = 0);
MapBytes Sign(const std::string& message);                                            // 59, 91
MapBytes Owned(uint8_t owner);                     // 17, 20, 42, 53, 87: owner and 3 reserved bytes
MapBytes Garrison(uint8_t owner, const ArmyDef& army);                                // 33
MapBytes AbandonedMine(uint8_t resourceMask);                                         // 53 subclass 7
MapBytes MysteryShrine(uint8_t kind, uint8_t value);                                  // 81
MapBytes SeerHut(uint8_t wanted, uint8_t rewardKind, int32_t value1 = 0, int32_t value2 = 0);  // 83
MapBytes SpellShrine(uint8_t spell);                                                  // 88-90
MapBytes Grail(uint8_t radius);                                                       // 36
MapBytes Hero(const HeroDef& hero);                                                   // 34, 62, 70
MapBytes Town(const TownDef& town);                                                   // 77, 98

// Condition blocks of the header.
MapBytes Victory(uint8_t type, bool standardEnding, bool computer, const MapBytes& parameters);
MapBytes Loss(uint8_t type, const MapBytes& parameters);

}  // namespace mapdata
}  // namespace datagen

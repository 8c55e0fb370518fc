// MapFile: reading a scenario's map file (".y7m" in ".\MAPS\"). A map file is one gzip stream:
// the header with the players and the victory and loss conditions, the rumours, the tiles of
// each level, the object templates, the objects with their class data and the timed events.
//
// The whole file is inflated first and then read through the bounded reader. Reading fills a
// scratch game; only when every count, id, template index, sprite name and size has been
// checked does the running game take the result over (Game::LoadMapFile), so a damaged map
// is refused with a message that names the record and changes nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "world/Conditions.h"
#include "world/ScenarioHeader.h"

class BinaryReader;
class Game;
struct MapObject;
struct ObjectTemplate;
struct GuardRecord;
struct RewardRecord;
struct TimedEvent;
struct Army;

constexpr int32_t MAP_FILE_VERSION = 14;
constexpr size_t MAX_LONG_STRING = 65534;            // longest text of a map file
constexpr size_t MAX_MAP_FILE_BYTES = 64u << 20;     // inflated size of the largest map we accept
constexpr size_t MAX_MAP_HEADER_BYTES = 1u << 20;    // the header's texts at their longest, and more
constexpr size_t MIN_TEMPLATE_NAME = 3;              // the mask name replaces the last 3 characters
constexpr size_t MAX_TEMPLATE_NAME = 99;
constexpr uint32_t MAX_MAP_EVENTS = 4096;            // timed events, and town events per town
constexpr uint32_t MAX_MAP_RUMOURS = 4096;
constexpr size_t MAX_MAP_LIST = 255;                 // signs, mines, garrisons, towns: byte counts when saved
constexpr size_t MAX_ARTIFACT_MERCHANTS = 127;
constexpr int MAX_OBJECT_CLASS = 164;
constexpr int MASK_ENTRY_SIZE = 14;                  // width, height, two 6-byte masks
constexpr const char* DEFAULT_MASK_NAME = "default.msk";

// Reads and inflates a whole map file (with the one gzip file reader of GzipBuffer.h). False,
// with the reason, when the file is missing, damaged, not one gzip stream or inflates to
// more than MAX_MAP_FILE_BYTES.
bool InflateGzipFile(const std::string& realPath, std::vector<uint8_t>& out, std::string& error);

// The real path of a map in the MAPS folder; empty when the name is not a plain file name.
std::string MapFilePath(const std::string& name);

// A map file's text: int32 length and that many bytes, no terminating zero; the text ends at
// its first zero byte. A negative length or one above maxLength fails the reader (the text
// cannot be skipped safely).
std::string ReadLongString(BinaryReader& r, size_t maxLength = MAX_LONG_STRING);

// A 48-bit mask as map and mask files store it: byte b holds bits 8b to 8b + 7.
uint64_t ReadFileMask(BinaryReader& r);
uint64_t FileMaskFromBytes(const uint8_t* bytes);

// What the header of a map file says besides the ScenarioHeader record.
struct MapHeaderInfo {
  ScenarioHeader header;
  VictoryCondition victory;
  LossCondition loss;
  std::array<uint8_t, 16> heroMask{};  // bit j set: hero j may appear
};

// The header of a map file, read without touching any game. False, with the reason in the
// reader, on a short read, a version other than 14 or a value out of range.
bool ReadMapHeader(BinaryReader& r, MapHeaderInfo& info);
// Opens the named map of the MAPS folder and reads only its header; 0 or -1.
int ReadMapHeaderFromFile(const std::string& name, MapHeaderInfo& info, std::string* error = nullptr);

// Reads the map body into a (scratch) game whose header and conditions have been set: tiles,
// templates with their masks and sprites, objects with their class data, timed events, then
// every object placed into its cells. `heroChoices` is the per-player array of chosen heroes
// that random heroes take first (entries are set to -1 as they are taken).
class MapFileReader {
 public:
  MapFileReader(BinaryReader& r, Game& game, std::array<int32_t, 8>& heroChoices);

  // GameMap::ReadFromMapFile: false, with the reason in the reader, when anything is short,
  // out of range or inconsistent.
  bool ReadBody(int size, bool underground);

  // Template indexes whose mask file was missing in the last read.
  const std::vector<int32_t>& MissingMasks() const { return missingMasks_; }

 private:
  bool ReadTiles(int level);
  bool ReadTemplatesAndObjects();
  // 1, 100 when "default.msk" stood in, or -1.
  int ReadTemplate(ObjectTemplate& t);
  bool ReadObject(int index);
  bool ReadTimedEvents();
  void ReadTimedEvent(TimedEvent& e);

  // Class data (MapFile_Objects.cpp).
  void ReadClassData(int index);
  void ReadGuardBlock(GuardRecord& g);
  void ReadRewardBlock(RewardRecord& rr);
  void ReadArmyBlock(Army& army, bool signedTypes);
  // Appends a guard record when has-message is set; sets the data word's index bits.
  void ReadGuardedObject(MapObject& o);
  void ReadMonster(MapObject& o);
  void ReadSeerHut(MapObject& o, const ObjectTemplate& t);
  void ReadHero(MapObject& o, const ObjectTemplate& t);
  void ReadTown(MapObject& o, const ObjectTemplate& t);
  void ReadMysteryShrine(MapObject& o);
  int ShipyardBoatCell(int x, int y, int level) const;  // packed x | y << 8, or 0xFFFF
  // Checks an owner byte: 0-7, or 255 for none.
  int Owner(uint8_t value, const char* what);
  void MarkBanned(int artifact, const char* what);

  BinaryReader& r_;
  Game& game_;
  std::array<int32_t, 8>& heroChoices_;
  std::vector<int32_t> missingMasks_;
  std::vector<uint8_t> heroPlaced_;  // per hero id, 1 once an object names it
};

// The records of map objects that carry state of their own, kept in lists of the game:
// creature dwellings, mines and lighthouses, signs and bottles, garrisons, boats and
// university offers (creature banks are in CreatureBank.h). A map cell names its record by
// index. Each record has the saved form the saved game writes, list by list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "world/Army.h"
#include "world/Hero.h"

class BinaryReader;
class BinaryWriter;
class Game;

constexpr size_t DWELLING_SAVED_SIZE = 75;
constexpr size_t MINE_SAVED_SIZE = 8;
constexpr size_t GARRISON_SAVED_SIZE = 60;
constexpr size_t BOAT_SAVED_SIZE = 8 + MAP_PLACEMENT_SAVED_SIZE;
constexpr size_t UNIVERSITY_SAVED_SIZE = 16;
constexpr int MAX_BOATS = 64;
constexpr int LIGHTHOUSE_KIND = 100;
constexpr size_t MAX_SIGN_LENGTH = 32767;

struct Dwelling {
  uint8_t objectClass = 255;                // 17 (one creature) or 20 (four creatures)
  uint8_t subtype = 255;                    // the object's subtype
  std::array<int32_t, 4> creatures{-1, -1, -1, -1};  // creature types offered, -1 none
  std::array<int16_t, 4> available{};       // creatures ready to recruit
  Army guards;                              // to beat before the first recruitment
  uint8_t x = 255, y = 255, level = 255;    // entrance
  int8_t owner = -1;                        // player, -1 none
  uint8_t spareByte = 255;                  // saved, unused

  // After the map reader set class, subtype and position: creatures from the built-in lists,
  // refill, and for an owner the growth bonus of the owner's towns of the creature's type.
  void InitFromObject(int newOwner, Game& game);
  // The weekly refill: available = growth; creatures above level 3 of a town are guarded by
  // 3 x growth.
  void Refresh();
  // Every town of the owner whose type is the first creature's town gets `amount` more growth
  // of it (+1 gives the dwelling's bonus, -1 takes it back).
  void AddGrowthToOwnerTowns(Game& game, int amount = 1) const;

  void Write(BinaryWriter& w) const;
  bool Read(BinaryReader& r);
};

struct Mine {
  int8_t owner = -1;        // player, -1 none
  uint8_t kind = 255;       // resource 0-6, 100 for a lighthouse
  uint8_t guarded = 0;      // 1 for an abandoned mine
  int32_t guardType = -1;   // creature type of the guards, -1 none
  uint8_t guardCount = 0;   // number of guards
  uint8_t x = 255, y = 255, level = 255;

  void Write(BinaryWriter& w) const;
  bool Read(BinaryReader& r);
};

struct MapSign {
  uint8_t hasMessage = 0;   // 1 when the message is not empty
  std::string message;

  void Write(BinaryWriter& w) const;  // int16 length, text, hasMessage
  bool Read(BinaryReader& r);
};

struct Garrison {
  int8_t owner = -1;        // player, -1 none
  Army army;
  uint8_t x = 255, y = 255, level = 255;

  void Write(BinaryWriter& w) const;
  bool Read(BinaryReader& r);
};

struct Boat {
  MapPlacement placement;   // position and the cell's kept fields
  uint8_t present = 0;      // 1 while the record is a boat; 0 free
  uint8_t index = 0;        // its own index in the list
  uint8_t kind = 0;         // sprite set
  uint8_t direction = 0;    // facing 0-7
  int8_t owner = -1;        // player, -1 none
  int32_t heroAboard = -1;  // hero id, -1 none
  uint8_t occupied = 0;     // 1 while a hero is aboard

  // The map sprite group for the facing, as for heroes.
  int GetSpriteGroup() const { return Hero::SpriteGroupOfFacing(direction); }
  // present, index, kind, direction, owner, int16 heroAboard, occupied, then the placement.
  void Write(BinaryWriter& w) const;
  bool Read(BinaryReader& r);
};

struct UniversitySkills {
  std::array<int32_t, 4> skills{-1, -1, -1, -1};  // the secondary skills offered

  void Write(BinaryWriter& w) const;
  bool Read(BinaryReader& r);
};

// Creature lists of the dwelling classes.
int GetDwellingCreature(int objectClass, int subtype, int entry);

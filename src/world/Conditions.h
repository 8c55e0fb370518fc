// VictoryCondition and LossCondition: the scenario's one special victory condition (types
// 0-10) and one special loss condition (types 0-2). Both travel whole in network messages,
// so Write/Read keep their 36- and 12-byte layouts. The tests that mark them achieved are
// built with the turn rules.
#pragma once

#include <cstddef>
#include <cstdint>

class BinaryReader;
class BinaryWriter;

constexpr size_t VICTORY_CONDITION_SIZE = 36;
constexpr size_t LOSS_CONDITION_SIZE = 12;

struct VictoryCondition {
  int8_t type = -1;               // 0: -1 none, 0-10
  uint8_t standardEndingWins = 0; // 1
  uint8_t appliesToComputer = 0;  // 2
  int8_t artifact = 0;            // 3: types 0 and 10
  int8_t creature = 0;            // 4: type 1 (type 7: the monster after preparation)
  int32_t creatureCount = 0;      // 8: type 1
  int32_t resource = 0;           // 12: type 2
  int32_t amount = 0;             // 16: type 2
  uint8_t townX = 255, townY = 255, townLevel = 255;  // 20: types 3, 4, 6, 10
  uint8_t hallLevel = 0;          // 23: type 3
  uint8_t fortLevel = 0;          // 24: type 3
  uint8_t heroX = 255, heroY = 255, heroLevel = 255;  // 25: type 5
  int8_t heroIndex = -1;          // 28: type 5 after preparation, -1 none
  uint8_t monsterX = 255, monsterY = 255, monsterLevel = 255;  // 29: type 7
  uint8_t achieved = 0;           // 32
  int8_t winner = -1;             // 33: player, -1 none

  void Write(BinaryWriter& w) const;
  bool Read(BinaryReader& r);  // false (unchanged) on a short read or a type outside -1..10
  bool operator==(const VictoryCondition&) const = default;
};

struct LossCondition {
  int8_t type = -1;               // 0: -1 none, 0 lose a town, 1 lose a hero, 2 time limit
  uint8_t townX = 255, townY = 255, townLevel = 255;  // 1: type 0
  uint8_t heroX = 255, heroY = 255, heroLevel = 255;  // 4: type 1
  int8_t heroIndex = -1;          // 7: type 1 after preparation
  int16_t dayLimit = 0;           // 8: type 2
  uint8_t achieved = 0;           // 10
  int8_t loser = -1;              // 11: player, -1 none

  void Write(BinaryWriter& w) const;
  bool Read(BinaryReader& r);  // false (unchanged) on a short read or a type outside -1..2
  bool operator==(const LossCondition&) const = default;
};

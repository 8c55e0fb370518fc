// GameSetup: the new-game choices, one fixed 436-byte block that is saved whole in a saved
// game and sent whole while a network game is set up. The front end fills most of it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class BinaryReader;
class BinaryWriter;

constexpr size_t GAME_SETUP_SIZE = 436;
constexpr size_t SETUP_MAP_NAME_SIZE = 55;
constexpr size_t SETUP_FRONT_END_SIZE = 288;

struct GameSetup {
  std::array<uint8_t, 8> playerOrder{};        // 0: 0-7
  std::array<uint8_t, 8> handicap{};           // 8: 0 none, 1, 2; 255 unplayable
  std::array<int32_t, 8> townType{};           // 16: 0-7, -1 unplayable
  std::array<uint8_t, 8> seat{};               // 48: human seats 0.., 10 computer, 255 none
  uint8_t difficulty = 0;                      // 56: 0-4
  std::array<char, SETUP_MAP_NAME_SIZE> mapFileName{};  // 57: zero-terminated
  std::array<uint8_t, 8> frontEndChoice{};     // 112: 0-3
  std::array<uint8_t, SETUP_FRONT_END_SIZE> frontEndData{};  // 120: carried unchanged
  std::array<uint8_t, 8> choosable{};          // 408: 0 fixed, 1 choosable, 255 unplayable
  uint8_t headerApplied = 0;                   // 416: 255 once the header was applied
  uint8_t defaultsPrepared = 0;                // 417: 1 once the defaults were prepared
  uint8_t humanCount = 0;                      // 418
  uint8_t frontEndSetting = 0;                 // 419
  std::array<uint8_t, 8> chosenHero{};         // 420: 255 none
  std::array<uint8_t, 8> startingBonus{};      // 428: 0-2, 3 random

  void Write(BinaryWriter& w) const;
  // False (unchanged) on a short read or a value out of range (difficulty, town types,
  // heroes, bonuses); the map name always ends with a zero.
  bool Read(BinaryReader& r);
  bool operator==(const GameSetup&) const = default;
};

// ScenarioListEntry: one line of the scenario or saved-game list, built from one file's header
// (the conditions, the header, the new-game choices, the hero pool, the texts, the file time,
// and for saved games the defeated and human flags). The network set-up room sends it whole,
// so Write and Read keep its fixed 1340-byte form; Read checks every field it relies on and
// changes nothing when the bytes are short or out of range.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "world/Conditions.h"
#include "world/GameSetup.h"
#include "world/ScenarioHeader.h"

class BinaryReader;
class BinaryWriter;

constexpr size_t SCENARIO_LIST_ENTRY_SIZE = 1340;
constexpr size_t SCENARIO_HEADER_FIXED_SIZE = 284;  // the header without its two texts
constexpr size_t SCENARIO_PLAYER_FIXED_SIZE = 32;
constexpr size_t ENTRY_NAME_SIZE = 61;               // terminating zero included
constexpr size_t ENTRY_DESCRIPTION_SIZE = 303;       // terminating zero included
constexpr size_t ENTRY_HERO_POOL_SIZE = 128;

struct ScenarioListEntry {
  VictoryCondition victory;                    // 0: type -1 none
  LossCondition loss;                          // 36: type -1 none
  ScenarioHeader header;                       // 48: fixed part; its texts travel below
  GameSetup setup;                             // 332: mapFileName holds the file's name
  std::array<uint8_t, ENTRY_HERO_POOL_SIZE> heroPool{};  // 800: 255 free, 64 reserved
  std::string name;                            // 928: at most 60 characters
  std::string description;                     // 989: at most 302 characters
  uint64_t fileTime = 0;                       // 1292: 100-ns ticks since 1601-01-01 (UTC), 0 unknown
  std::array<uint8_t, 8> playerDefeated{};     // 1300: saved games only
  std::array<int32_t, 8> humanFlags{};         // 1308: saved games only, 1 human when saved

  ScenarioListEntry();

  // The name of the file the entry was read from.
  std::string FileName() const;
  void SetFileName(const std::string& fileName);
  // Stores the texts cut to their fixed fields.
  void SetTexts(const std::string& newName, const std::string& newDescription);

  void Write(BinaryWriter& w) const;
  // False (unchanged) on a short read or a value out of range.
  bool Read(BinaryReader& r);
};

// The fixed 284-byte form of a scenario header (texts excluded): version, flag, difficulty,
// the three counts, team count, teams, size, underground and the eight 32-byte player blocks.
void WriteScenarioHeaderFixed(BinaryWriter& w, const ScenarioHeader& h);
bool ReadScenarioHeaderFixed(BinaryReader& r, ScenarioHeader& h);

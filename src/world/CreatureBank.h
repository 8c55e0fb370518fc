// CreatureBankTraits: the 11 kinds of creature bank with four levels each (guards, rewards,
// level and upgrade chances); guard and reward creature types are built in, the numbers come
// from "crbanks.txt". CreatureBank: one bank on the map, set up from its kind when a new game
// makes the map objects ready, kept in the game's creatureBanks list and saved with it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "world/Army.h"
#include "world/tables/TableRows.h"

class Game;

constexpr int NUM_BANK_KINDS = 11;
constexpr int NUM_BANK_LEVELS = 4;
constexpr int BANK_TABLE_MIN_ROWS = 2 + NUM_BANK_KINDS * NUM_BANK_LEVELS;  // every row that is read
constexpr int MAX_BANK_REWARD_ARTIFACTS = 255;

struct CreatureBankLevel {
  Army guards;                              // the guard stacks
  std::array<int32_t, 7> rewardResources{}; // resources gained
  int32_t rewardCreature = -1;              // creature gained, -1 none
  uint8_t rewardCreatureCount = 0;          // how many of it
  uint8_t levelChance = 0;                  // percent chance of this level
  uint8_t upgradeChance = 0;                // percent chance that one guard stack is upgraded
  uint8_t treasureArtifacts = 0;            // artifacts of class 2
  uint8_t minorArtifacts = 0;               // class 4
  uint8_t majorArtifacts = 0;               // class 8
  uint8_t relicArtifacts = 0;               // class 16
};

struct CreatureBankTraits {
  std::string name;                                    // column 0 of the level-0 row
  std::array<CreatureBankLevel, NUM_BANK_LEVELS> levels;
};

extern std::array<CreatureBankTraits, NUM_BANK_KINDS> creatureBankTraits;

// Kind k level l is row 2 + 4k + l. False (nothing changed) for fewer than 46 rows or a value
// out of range (chances 0-100, counts 0 or more, byte fields 0-255).
bool ParseCreatureBanks(const TableRows& rows);
bool LoadCreatureBanks();

struct CreatureBank {
  Army guards;                              // guards to beat
  std::array<int32_t, 7> rewardResources{}; // resources gained
  int32_t rewardCreature = -1;              // creature gained, -1 none
  uint8_t rewardCreatureCount = 0;          // how many of it
  std::vector<int32_t> rewardArtifacts;     // artifact ids gained

  // Sets the bank up from its kind: level by chance, guards split, one stack maybe upgraded,
  // reward artifacts drawn from the game's random picks.
  void InitFromKind(int kind, Game& game);

  // Saved form: guards 56, resources 28, creature int32, count byte, int16 m, m int32 ids.
  void Write(BinaryWriter& w) const;
  bool Read(BinaryReader& r);
};

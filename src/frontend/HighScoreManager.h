// HighScoreManager: the two high-score tables of 11 rows, the campaign table and the standard
// (single scenario) table, kept for the whole run. Start-up fills them with the default rows of
// "CampHigh.txt" (SetDefaults) and then with "HiScore.dat" when it exists (Open); the high-score
// screen (THighScoreWindow.h) shows them and its reset writes the defaults back to the file.
// Nothing enters a new score yet. Created once at start-up, deleted at shutdown, reached through
// `highScoreManager`; never put on the manager chain. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Manager.h"

class BinaryReader;
class BinaryWriter;

constexpr int HIGH_SCORE_ROWS = 11;
constexpr size_t HIGH_SCORE_TEXT_SIZE = 41;    // 40 characters and the terminating zero
constexpr size_t HIGH_SCORE_ENTRY_SIZE = 100;
constexpr size_t HIGH_SCORE_FILE_SIZE = 2 * HIGH_SCORE_ROWS * HIGH_SCORE_ENTRY_SIZE;  // 2200
constexpr const char* HIGH_SCORE_FILE = ".\\DATA\\HiScore.dat";

// The tables in the file's order.
enum : int {
  HIGH_SCORE_CAMPAIGN = 0,
  HIGH_SCORE_STANDARD = 1,
};

// One row, 100 bytes in the file.
struct HighScoreEntry {
  std::array<char, HIGH_SCORE_TEXT_SIZE> name{};   // 0: the player's name, always terminated
  std::array<char, HIGH_SCORE_TEXT_SIZE> title{};  // 41: scenario or campaign name, terminated
  int32_t score = 0;                               // 84
  int32_t secondValue = 0;                         // 88: shown in the standard table only

  void Write(BinaryWriter& w) const;
  void Read(BinaryReader& r);
  // Copies at most 40 characters and terminates.
  static void SetText(std::array<char, HIGH_SCORE_TEXT_SIZE>& field, const char* text);
};

using HighScoreTable = std::array<HighScoreEntry, HIGH_SCORE_ROWS>;

class HighScoreManager : public Manager {
 public:
  HighScoreManager();
  ~HighScoreManager() override;

  // Reads "HiScore.dat" over the tables when the file exists; 0 in every case.
  int Open(int priority) override;
  void Close() override {}
  int Main(InputEvent&) override { return EVENT_UNUSED; }

  // Both tables from "CampHigh.txt" (the start-up texts): the standard rows 1-11, the
  // campaign rows 13-23; zero rows where the texts are not loaded.
  void SetDefaults();
  // The 2200 bytes of the file: the campaign table, then the standard table.
  std::vector<uint8_t> Encode() const;
  // Takes at most 2200 bytes over the tables; a short block changes only what it covers. The
  // texts are terminated whatever the bytes held.
  void Decode(const uint8_t* data, size_t size);
  // Writes both tables to "HiScore.dat" through a temporary file; false (the old file kept)
  // when it cannot be written.
  bool Save() const;

  std::array<HighScoreTable, 2> tables{};  // HIGH_SCORE_CAMPAIGN, HIGH_SCORE_STANDARD
  int32_t firstShown = HIGH_SCORE_STANDARD;
};

extern HighScoreManager* highScoreManager;

// The creature a row shows: the first of the 118 (threshold, creature) pairs whose threshold
// is not below the row's rank value.
constexpr int SCORE_RANK_PAIRS = 118;
struct ScoreRankPair {
  int16_t threshold;
  int16_t creature;
};
extern const std::array<ScoreRankPair, SCORE_RANK_PAIRS> scoreRankCreatures;
// The rank value: the score in the standard table, the score / 5 in the campaign table.
int ScoreRankValue(int table, int32_t score);
int ScoreRankCreature(int table, int32_t score);

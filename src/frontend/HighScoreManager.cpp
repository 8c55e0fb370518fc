/*
 * Keeps the two score tables in memory, converts them to and from one fixed-size block for the
 * file, and picks the creature that stands for a score. Encode and Decode walk the tables in the
 * same order through the entries' Write and Read, so a change to one needs the same change to the
 * other. Decode lays its input over the current contents, so SetDefaults has to run before Open if
 * rows absent from the file are to show the defaults.
 */
#include "frontend/HighScoreManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/core/BinaryReader.h"
#include "engine/res/StartupTexts.h"
#include "platform/Paths.h"

HighScoreManager* highScoreManager = nullptr;

namespace {

constexpr size_t RESERVED_AFTER_TITLE = 2;
constexpr size_t RESERVED_AT_END = 8;

// The creatures by rank, from the weakest: thresholds 4 to 184 in steps of 4, 187 to 397 in
// steps of 3, then every higher value.
constexpr int16_t RANK_CREATURES[SCORE_RANK_PAIRS] = {
    42, 28, 98,  70,  43,  56,  84,  29, 85, 0,   71, 57, 99,  58, 14, 1,   2,   100, 59, 86,  15,  16, 72, 101,
    44, 30, 3,   88,  31,  87,  17,  18, 73, 45,  89, 32, 60,  104, 105, 61, 115, 113, 19, 74, 114, 4,  112, 46,
    75, 47, 33,  90,  6,   48,  5,   49, 8,  22,  76, 20, 21,  106, 62, 34, 77,  7,   116, 91, 35, 107, 9,   50,
    117, 63, 23, 78,  64,  36,  102, 37, 92, 103, 79, 65, 93,  51, 94, 108, 95,  109, 80, 81, 52, 24,  53,  10,
    38, 25, 66,  11,  67,  39,  96,  68, 40, 110, 69, 82, 26,  12, 54, 111, 97,  55, 41, 27,  83,  13};

constexpr std::array<ScoreRankPair, SCORE_RANK_PAIRS> BuildRankPairs() {
  std::array<ScoreRankPair, SCORE_RANK_PAIRS> pairs{};
  for (int i = 0; i < SCORE_RANK_PAIRS; ++i) {
    int threshold = 32767;
    // Index 0 gives 4 and 45 gives 184; 46 starts the second run at 187 and 116 ends it at 397.
    // The last pair keeps 32767, the largest int16_t.
    if (i < 46) threshold = 4 + 4 * i;
    else if (i < 117) threshold = 187 + 3 * (i - 46);
    pairs[static_cast<size_t>(i)] = {static_cast<int16_t>(threshold), RANK_CREATURES[i]};
  }
  return pairs;
}

int32_t DecimalField(const char* text) { return text ? static_cast<int32_t>(std::strtol(text, nullptr, 10)) : 0; }

}  // namespace

const std::array<ScoreRankPair, SCORE_RANK_PAIRS> scoreRankCreatures = BuildRankPairs();

int ScoreRankValue(int table, int32_t score) { return table == HIGH_SCORE_CAMPAIGN ? score / 5 : score; }

int ScoreRankCreature(int table, int32_t score) {
  const int value = ScoreRankValue(table, score);
  // The search relies on ascending thresholds. A score of 24 matches threshold 24 (creature 56) in
  // the standard table, but 24 / 5 = 4 in the campaign table matches the first pair (creature 42).
  // Values above 32767 fall through to the last pair.
  for (const ScoreRankPair& pair : scoreRankCreatures)
    if (pair.threshold >= value) return pair.creature;
  return scoreRankCreatures.back().creature;
}

void HighScoreEntry::SetText(std::array<char, HIGH_SCORE_TEXT_SIZE>& field, const char* text) {
  // Clearing first supplies the terminator that strncpy omits for long texts, and makes a null
  // text an empty one.
  field.fill(0);
  if (text) std::strncpy(field.data(), text, HIGH_SCORE_TEXT_SIZE - 1);
}

// The sizes add up to 41 + 41 + 2 + 4 + 4 + 8 = 100 bytes, which puts the score at offset 84.
void HighScoreEntry::Write(BinaryWriter& w) const {
  w.Bytes(name.data(), name.size());
  w.Bytes(title.data(), title.size());
  w.Zeros(RESERVED_AFTER_TITLE);
  w.I32(score);
  w.I32(secondValue);
  w.Zeros(RESERVED_AT_END);
}

void HighScoreEntry::Read(BinaryReader& r) {
  r.Bytes(name.data(), name.size());
  r.Bytes(title.data(), title.size());
  r.Skip(RESERVED_AFTER_TITLE);
  score = r.I32();
  secondValue = r.I32();
  r.Skip(RESERVED_AT_END);
  // The block may hold 41 characters without a zero, so the last byte is forced.
  name.back() = 0;
  title.back() = 0;
}

HighScoreManager::HighScoreManager() { SetName("highScoreManager"); }
HighScoreManager::~HighScoreManager() = default;

int HighScoreManager::Open(int) {
  std::ifstream file(platform::ResolveGamePath(HIGH_SCORE_FILE), std::ios::binary);
  if (!file) return 0;
  std::vector<uint8_t> bytes(HIGH_SCORE_FILE_SIZE);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file shorter than the block makes read fail, but gcount still tells how many bytes arrived,
  // and Decode accepts a partial block.
  Decode(bytes.data(), static_cast<size_t>(std::max<std::streamsize>(file.gcount(), 0)));
  return 0;
}

void HighScoreManager::SetDefaults() {
  tables = {};
  // "CampHigh.txt": the standard rows come first in the text, the campaign rows second.
  const int textBlock[2] = {1, 0};  // by table: HIGH_SCORE_CAMPAIGN, HIGH_SCORE_STANDARD
  for (int t = 0; t < 2; ++t)
    for (int i = 0; i < HIGH_SCORE_ROWS; ++i) {
      const char* const* fields = highScoreDefaultText[textBlock[t]][i];
      HighScoreEntry& entry = tables[static_cast<size_t>(t)][static_cast<size_t>(i)];
      HighScoreEntry::SetText(entry.name, fields[0]);
      HighScoreEntry::SetText(entry.title, fields[1]);
      // The text lists the second value before the score, the reverse of the file's order.
      entry.secondValue = DecimalField(fields[2]);
      entry.score = DecimalField(fields[3]);
    }
}

std::vector<uint8_t> HighScoreManager::Encode() const {
  BinaryWriter w;
  for (const HighScoreTable& table : tables)
    for (const HighScoreEntry& entry : table) entry.Write(w);
  return w.Take();
}

void HighScoreManager::Decode(const uint8_t* data, size_t size) {
  // The bytes the block does not reach keep what the tables hold.
  std::vector<uint8_t> bytes = Encode();
  // The smaller size guards both buffers. With 150 bytes, row 0 is replaced, then the name and the
  // first 9 title bytes of row 1; the rest comes from Encode.
  std::memcpy(bytes.data(), data, std::min(size, bytes.size()));
  BinaryReader r(bytes.data(), bytes.size());
  for (HighScoreTable& table : tables)
    for (HighScoreEntry& entry : table) entry.Read(r);
}

bool HighScoreManager::Save() const {
  const std::vector<uint8_t> bytes = Encode();
  return platform::WriteFileAtomically(platform::ResolveGamePath(HIGH_SCORE_FILE), bytes.data(), bytes.size());
}

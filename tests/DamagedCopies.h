// Damaged copies of a good input, made by a seeded generator, and the tally of how many were
// read and refused, shared by the damaged-input tests of every layer (world, front end,
// network): cut short, bytes flipped, boundary values (0, 1, -1, the limits of a byte, a short
// and an int) written over fields, inserted bytes, and compressed streams that inflate to more
// or less than they state. Each program prints its tallies per kind when its cases end.
//
// CI reads DEFAULT_COPIES copies of each kind; a developer asks for more with
// --damaged-copies=N (or TARNHOLT_DAMAGED_COPIES=N) and another generator seed with
// --damaged-seed=N.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GzipBuffer.h"

namespace damaged {

constexpr int DEFAULT_COPIES = 64;
constexpr uint32_t DEFAULT_SEED = 20261217;

using Bytes = std::vector<uint8_t>;

// A number given on the command line as --NAME=N, else in the environment, else `fallback`.
inline long Option(const char* flag, const char* variable, long fallback) {
  const std::string prefix = std::string("--") + flag + "=";
  for (const std::string& arg : ::testing::internal::GetArgvs())
    if (arg.rfind(prefix, 0) == 0) return std::strtol(arg.c_str() + prefix.size(), nullptr, 10);
  if (const char* value = std::getenv(variable)) return std::strtol(value, nullptr, 10);
  return fallback;
}

inline int Copies() { return static_cast<int>(Option("damaged-copies", "TARNHOLT_DAMAGED_COPIES", DEFAULT_COPIES)); }

// Makes the damaged copies of one file. `inflated` is set for the compressed files (maps and
// saved games): their damage is mostly done to what the stream holds, recompressed, so that it
// reaches the record readers; the rest is done to the compressed bytes.
class Damager {
 public:
  explicit Damager(uint32_t seed) : random_(seed) {}

  Bytes Damage(const Bytes& good, int index, bool compressed) {
    if (!compressed) return DamageBytes(good, index);
    std::vector<uint8_t> content;
    std::string error;
    EXPECT_TRUE(GzipInflate(good, 256u << 20, content, error)) << error;
    Bytes packed;
    switch (index % 6) {
      case 4: {  // the gzip layer: bytes flipped, a stated size that differs, bytes after the stream
        packed = good;
        const int how = Below(3);
        if (how == 0) return DamageBytes(packed, 1);
        if (how == 1 && packed.size() >= 4) packed[packed.size() - 4 + Below(4)] ^= static_cast<uint8_t>(1 + Below(255));
        if (how == 2) packed.insert(packed.end(), good.begin(), good.begin() + std::min<size_t>(good.size(), 20));
        return packed;
      }
      case 5: {  // a valid stream that inflates to less or more than the records state
        Bytes changed = content;
        if (Below(2) == 0 && !changed.empty())
          changed.resize(Below(static_cast<uint32_t>(changed.size())));
        else
          changed.insert(changed.begin() + Below(static_cast<uint32_t>(changed.size() + 1)), 1 + Below(64),
                         static_cast<uint8_t>(Below(256)));
        EXPECT_TRUE(GzipCompress(changed, 1, packed));
        return packed;
      }
      default:
        EXPECT_TRUE(GzipCompress(DamageBytes(content, index), 1, packed));
        return packed;
    }
  }

  // Cuts, flips, boundary values and inserted bytes, in turn.
  Bytes DamageBytes(const Bytes& good, int index) {
    Bytes b = good;
    if (b.empty()) return b;
    switch (index % 4) {
      case 0:
        b.resize(Below(static_cast<uint32_t>(b.size())));
        break;
      case 1:
        for (uint32_t n = 1 + Below(4); n > 0; --n) b[Position(b.size())] ^= static_cast<uint8_t>(1 + Below(255));
        break;
      case 2: {
        static const uint32_t VALUES[] = {0, 1, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
        static const int WIDTHS[] = {1, 2, 4};
        for (uint32_t n = 1 + Below(3); n > 0; --n) {
          const uint32_t value = VALUES[Below(std::size(VALUES))];
          const int width = WIDTHS[Below(3)];
          const size_t at = Position(b.size()) & ~static_cast<size_t>(width - 1);
          for (int i = 0; i < width && at + i < b.size(); ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
        }
        break;
      }
      default: {
        const size_t at = Position(b.size());
        const size_t n = 1 + Below(32);
        if (Below(2) == 0)
          b.erase(b.begin() + at, b.begin() + std::min(b.size(), at + n));
        else
          b.insert(b.begin() + at, n, static_cast<uint8_t>(Below(256)));
        break;
      }
    }
    return b;
  }

 private:
  uint32_t Below(uint32_t n) { return n ? static_cast<uint32_t>(random_() % n) : 0; }
  // Counts, sizes and ids sit mostly near the start of a file or record: half the positions
  // fall in the first 512 bytes.
  size_t Position(size_t size) {
    if (Below(2) == 0) return Below(static_cast<uint32_t>(std::min<size_t>(size, 512)));
    return Below(static_cast<uint32_t>(size));
  }
  std::mt19937 random_;
};

// What one kind gave: copies read, and how many were refused.
struct Tally {
  int read = 0;
  int refused = 0;
};

inline std::map<std::string, Tally>& Tallies() {
  static std::map<std::string, Tally> tallies;
  return tallies;
}

// Reads `copies` damaged copies of `good` with `read`, which answers false (with a message)
// for a refused copy, or uses what it read and answers true.
inline void ReadDamaged(const std::string& kind, const Bytes& good, bool compressed,
                 const std::function<bool(const Bytes&, std::string&)>& read) {
  ASSERT_FALSE(good.empty()) << kind;
  std::string error;
  ASSERT_TRUE(read(good, error)) << kind << ": the undamaged file is refused: " << error;
  Damager damager(static_cast<uint32_t>(Option("damaged-seed", "TARNHOLT_DAMAGED_SEED", DEFAULT_SEED)) +
                  static_cast<uint32_t>(std::hash<std::string>{}(kind)));
  Tally& tally = Tallies()[kind];
  for (int i = 0; i < Copies(); ++i) {
    SCOPED_TRACE(kind + " copy " + std::to_string(i));
    Bytes bad = damager.Damage(good, i, compressed);
    error.clear();
    ++tally.read;
    if (!read(bad, error)) {
      ++tally.refused;
      EXPECT_FALSE(error.empty()) << "refused without a message";
    }
  }
}


// Prints the program's tallies, kind by kind, once its cases have run.
class DamagedCopiesTest : public ::testing::Test {
 protected:
  static void TearDownTestSuite() {
    std::string line = "damaged copies read (refused):";
    for (const auto& [kind, t] : Tallies()) line += " " + kind + " " + std::to_string(t.read) + " (" + std::to_string(t.refused) + ")";
    std::printf("%s\n", line.c_str());
    ::testing::Test::RecordProperty("damaged_copies", line);
  }
};

}  // namespace damaged

// The delta codec: the exact records for identical, empty and once-changed buffers and for a
// change the resync cannot pass, round trips of random edits on 100 KB, and damaged deltas
// refused whole.
#include "net/DeltaEncoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/BinaryReader.h"

namespace {

// One step in building the new buffer: kind 0 copies length bytes from the current place in the
// old buffer, any other kind carries them in data. A copy moves the old place on by length, and
// skip moves it further. With one byte changed at 100, the literal {1, 1, 1} skips old byte 100,
// so the copy of 99 starts at 101.
struct Record {
  int32_t length;
  int32_t skip;
  uint8_t kind;
  std::vector<uint8_t> data;
  // Compares data too, so a literal with the right length but wrong bytes still fails.
  bool operator==(const Record&) const = default;
};

// The delta's new length and its records, read back; fails the test on a malformed delta.
std::vector<Record> Records(const std::vector<uint8_t>& delta, int32_t& total) {
  BinaryReader r(delta);
  total = r.I32();
  std::vector<Record> records;
  // A failed read ends the loop but leaves its partial record in the list; the check of r.Ok()
  // after the loop is what reports it.
  while (r.Ok() && r.Remaining() > 0) {
    Record rec;
    rec.length = r.I32();
    rec.skip = r.I32();
    rec.kind = r.U8();
    // Three padding bytes bring each head to 12 bytes: 4 + 4 + 1 + 3.
    r.Skip(3);
    if (rec.kind) {
      auto data = r.View(static_cast<size_t>(rec.length));
      rec.data.assign(data.begin(), data.end());
    }
    records.push_back(rec);
  }
  EXPECT_TRUE(r.Ok()) << r.Error();
  return records;
}

// The same seed gives the same bytes in every run, so exact sizes and records can be expected.
std::vector<uint8_t> Pattern(size_t n, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(n);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

// The encoder is given bare pointers; both vectors outlive the temporary. An empty vector may hand
// over a null pointer with size 0.
std::vector<uint8_t> Encode(const std::vector<uint8_t>& oldData, const std::vector<uint8_t>& newData) {
  return DeltaEncoder(oldData.data(), oldData.size(), newData.data(), newData.size()).Encode();
}

void ExpectRoundTrip(const std::vector<uint8_t>& oldData, const std::vector<uint8_t>& newData) {
  const std::vector<uint8_t> delta = Encode(oldData, newData);
  std::vector<uint8_t> rebuilt;
  std::string error;
  ASSERT_TRUE(ApplyDelta(delta, oldData, rebuilt, error)) << error;
  EXPECT_TRUE(rebuilt == newData);
}

TEST(DeltaEncoder, RecordsForTheSimpleCases) {
  const std::vector<uint8_t> old = Pattern(200, 1);
  std::vector<uint8_t> changed = old;
  // Flipping all the bits makes the byte differ whatever the pattern put there.
  changed[100] ^= 0xFF;
  std::vector<uint8_t> lateChange = old;
  // Only 10 bytes remain from here, and the expected delta sends them all as one literal, though 9
  // of them still match.
  lateChange[190] ^= 0xFF;
  struct Case {
    const char* what;
    std::vector<uint8_t> oldData, newData;
    // 4 bytes of total, 12 per record head, plus the literal bytes: one changed byte gives 4 + 4 *
    // 12 + 1 = 53.
    size_t size;
    std::vector<Record> records;
  } cases[] = {
      {"identical", old, old, 28, {{200, 0, 0, {}}, {0, 0, 1, {}}}},
      {"empty new buffer", old, {}, 16, {{0, 0, 1, {}}}},
      {"both empty", {}, {}, 16, {{0, 0, 1, {}}}},
      {"empty old buffer", {}, {1, 2, 3}, 19, {{3, 0, 1, {1, 2, 3}}}},
      {"one byte changed", old, changed, 53,
       {{100, 0, 0, {}}, {1, 1, 1, {changed[100]}}, {99, 0, 0, {}}, {0, 0, 1, {}}}},
      {"change in the last 16 bytes", old, lateChange, 38,
       {{190, 0, 0, {}}, {10, 0, 1, std::vector<uint8_t>(lateChange.begin() + 190, lateChange.end())}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> delta = Encode(c.oldData, c.newData);
    EXPECT_EQ(delta.size(), c.size);
    int32_t total = -1;
    EXPECT_EQ(Records(delta, total), c.records);
    EXPECT_EQ(total, static_cast<int32_t>(c.newData.size()));
    ExpectRoundTrip(c.oldData, c.newData);
  }
}

// Edits that shift the data by less than the resync window cost little; larger shifts cannot
// be found again and the rest travels as a literal, but every delta rebuilds the new buffer.
TEST(DeltaEncoder, RandomEditsOf100KiloBytesRoundTrip) {
  const std::vector<uint8_t> base = Pattern(100 * 1024, 7);
  std::mt19937 random(46);
  for (size_t longest : {48, 400}) {
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(testing::Message() << "edits up to " << longest << ", round " << round);
      std::vector<uint8_t> edited = base;
      for (int edit = 0; edit < 40; ++edit) {
        // The buffer can't become empty and make this a division by zero: 40 deletions of at most
        // 400 bytes take 16000 of 102400.
        const size_t at = random() % edited.size();
        const size_t n = 1 + random() % longest;
        switch (random() % 3) {
          case 0:  // overwrite
            for (size_t i = at; i < std::min(edited.size(), at + n); ++i) edited[i] = static_cast<uint8_t>(random());
            break;
          case 1:  // insert
            edited.insert(edited.begin() + static_cast<ptrdiff_t>(at), n, static_cast<uint8_t>(random()));
            break;
          default:  // delete
            edited.erase(edited.begin() + static_cast<ptrdiff_t>(at),
                         edited.begin() + static_cast<ptrdiff_t>(std::min(edited.size(), at + n)));
        }
      }
      ExpectRoundTrip(base, edited);
      if (longest < DeltaEncoder::WINDOW) {
        // Edits up to 48 bytes bring in at most 40 * 48 = 1920 new bytes, so a tenth of the
        // buffer, about 10 KB, leaves ample room for heads and resyncing.
        EXPECT_LT(Encode(base, edited).size(), edited.size() / 10);
      }
    }
  }
  ExpectRoundTrip(base, Pattern(100 * 1024, 8));  // nothing in common
}

TEST(ApplyDelta, DamagedDeltasAreRefusedWhole) {
  const std::vector<uint8_t> old = Pattern(64, 3);
  // Builds a delta by hand from {length, skip, kind} triples, so that lengths the encoder would
  // not produce can be written.
  auto delta = [](int32_t total, std::vector<std::vector<int32_t>> heads, std::vector<uint8_t> tail = {}) {
    BinaryWriter w;
    w.I32(total);
    for (const auto& h : heads) {
      w.I32(h[0]);
      w.I32(h[1]);
      w.U8(static_cast<uint8_t>(h[2]));
      w.Zeros(3);
      // Literals are filled with zeros; a negative length writes none, leaving just the head.
      if (h[2]) w.Zeros(static_cast<size_t>(std::max(0, h[0])));
    }
    w.Bytes(tail.data(), tail.size());
    return w.Take();
  };
  // The head still promises 10 bytes, but 9 follow it.
  std::vector<uint8_t> truncatedLiteral = delta(10, {{10, 0, 1}});
  truncatedLiteral.resize(truncatedLiteral.size() - 1);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"nothing", {}},
      {"a short length", {1, 0}},
      {"negative new length", delta(-1, {})},
      {"new length over the cap", delta(2000, {{2000, 0, 0}})},
      {"negative length", delta(10, {{-5, 0, 1}, {10, 0, 0}})},
      {"negative skip", delta(10, {{5, -1, 1}, {5, 0, 0}})},
      {"copy past the old buffer", delta(70, {{70, 0, 0}})},
      {"copy after a skip past the old buffer", delta(20, {{10, 60, 1}, {10, 0, 0}})},
      {"record past the new length", delta(10, {{8, 0, 0}, {8, 0, 0}})},
      {"literal past the delta", truncatedLiteral},
      {"records end early", delta(10, {{5, 0, 0}})},
      {"head cut short", [&] { auto d = delta(10, {{5, 0, 0}, {5, 0, 0}}); d.resize(d.size() - 3); return d; }()},
  };
  // The old buffer holds 64 bytes and the cap is 1024. A skip of 60 followed by a copy of 10, for
  // instance, would read up to byte 70.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts non-empty, to show that a refusal clears what the caller had there.
    std::vector<uint8_t> out = {9, 9};
    std::string error;
    EXPECT_FALSE(ApplyDelta(c.bytes, old, out, error, 1024));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(error.empty());
  }
  // A copy that ends exactly at the old buffer's end is fine.
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_TRUE(ApplyDelta(delta(64, {{4, 0, 1}, {60, 0, 0}}), old, out, error, 1024)) << error;
  // The literal's 4 zeros come first and skip nothing, so the old buffer's start lands at byte 4.
  EXPECT_TRUE(std::equal(out.begin() + 4, out.end(), old.begin()));
}

}  // namespace

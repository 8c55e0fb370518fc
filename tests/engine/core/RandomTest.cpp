/*
 * Pins the shared random generator draw by draw against a second implementation, then the range
 * and bag draws built on it, and after that text formatting, file queries and version strings. The
 * generator's state is global, so a test that depends on its values seeds it first and keeps its
 * reference in step, one Next() for each value the code under test consumes. An extra or missing
 * draw in the engine shows up as a mismatch from that point on.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/core/FileQueries.h"
#include "engine/core/FormatString.h"
#include "engine/core/VersionInfo.h"
#include "platform/Paths.h"

namespace {

// The generator written out from its definition, to check the game's against.
struct Reference {
  uint32_t state;
  // The state wraps modulo 2^32, and bits 16 to 30 are the result, so values run from 0 to 32767.
  // From state 1 the next state is 214013 + 2531011 = 2745024, and shifted right by 16 that gives
  // 41.
  int Next() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
  }
};

}  // namespace

TEST(Random, SequenceForASeed) {
  // Seed 1 is the classic sequence of this generator; pinned so that nobody swaps in the C
  // library's rand, whose range and sequence differ.
  SeedRandom(1);
  for (int expected : {41, 18467, 6334, 26500, 19169}) EXPECT_EQ(RandomValue(), expected);

  for (int seed : {0, 12345, -7, INT_MAX}) {
    SeedRandom(seed);
    // A negative seed is taken modulo 2^32: -7 starts the state at 4294967289.
    Reference ref{static_cast<uint32_t>(seed)};
    for (int i = 0; i < 50; ++i) ASSERT_EQ(RandomValue(), ref.Next()) << "seed " << seed << " draw " << i;
  }
}

TEST(Random, RandomInRange) {
  struct Case {
    int lo, hi;
    bool draws;
  } cases[] = {
      {5, 5, false},      {5, 3, false},      {0, 99, true},  {1, 100, true},
      {-10, 10, true},    {0, 32767, true},   {0, 99999, true},
      {INT_MIN, INT_MAX, true},  // wider than 32768 values: only the first 32768 are reached
  };
  for (const Case& c : cases) {
    SeedRandom(777);
    Reference ref{777};
    uint32_t before = SharedRandomState();
    int got = RandomInRange(c.lo, c.hi);
    // With hi at or below lo the answer is lo and the generator does not move; a draw here would
    // shift the values that follow.
    if (!c.draws) {
      EXPECT_EQ(got, c.lo) << c.lo << ".." << c.hi;
      EXPECT_EQ(SharedRandomState(), before) << "no value is consumed for " << c.lo << ".." << c.hi;
    } else {
      // The span is computed in 64 bits because INT_MIN..INT_MAX holds 4294967296 values, which an
      // int cannot count.
      int64_t span = static_cast<int64_t>(c.hi) - c.lo + 1;
      EXPECT_EQ(got, c.lo + ref.Next() % span) << c.lo << ".." << c.hi;
    }
  }
  // The same seed gives the same values.
  std::vector<int> first, second;
  SeedRandom(99);
  for (int i = 0; i < 20; ++i) first.push_back(RandomInRange(1, 6));
  SeedRandom(99);
  for (int i = 0; i < 20; ++i) second.push_back(RandomInRange(1, 6));
  EXPECT_EQ(first, second);
}

TEST(Random, LocalDrawsLeaveTheSharedSequenceAlone) {
  SeedRandom(2024);
  uint32_t before = SharedRandomState();
  for (int i = 0; i < 200; ++i) {
    int v = LocalRandomInRange(-3, 3);
    EXPECT_GE(v, -3);
    EXPECT_LE(v, 3);
  }
  // An empty or reversed range gives lo here too, as it does for the shared draw.
  EXPECT_EQ(LocalRandomInRange(8, 8), 8);
  EXPECT_EQ(LocalRandomInRange(8, 2), 8);
  EXPECT_EQ(SharedRandomState(), before);
}

TEST(RandomBag, DrawsEachValueOnceThenLoMinusOne) {
  SeedRandom(5);
  RandomBag bag(1, 3);
  std::vector<int> drawn;
  for (int i = 0; i < 3; ++i) drawn.push_back(bag.Draw());
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3}));
  // An exhausted bag keeps answering lo - 1, here 0; one built with hi below lo is empty from the
  // start, so 5..3 gives 4.
  EXPECT_EQ(bag.Draw(), 0);
  EXPECT_EQ(bag.Draw(), 0);

  RandomBag empty(5, 3);
  EXPECT_EQ(empty.Draw(), 4);
}

TEST(RandomBag, DrawTakesTheKthValueStillPresent) {
  // Each draw is RandomInRange(0, remaining - 1) from the shared generator, counting only the
  // values still in the bag.
  SeedRandom(31337);
  Reference ref{31337};
  std::vector<int> left = {10, 11, 12, 13, 14, 15, 16};
  RandomBag bag(10, 16);
  while (!left.empty()) {
    // The last value costs no draw, since RandomInRange(0, 0) returns without consuming one;
    // calling Next() here would put the reference a step ahead.
    int k = left.size() == 1 ? 0 : ref.Next() % static_cast<int>(left.size());
    EXPECT_EQ(bag.Draw(), left[k]);
    left.erase(left.begin() + k);
  }
  EXPECT_EQ(bag.Draw(), 9);
}

TEST(FormatString, FormatsAndCutsAt511Characters) {
  EXPECT_EQ(FormatString("%s has %d %s", "Ayla", 12, "pikemen"), "Ayla has 12 pikemen");
  std::string longName(1000, 'x');
  // The full text would be 1002 characters; the cut keeps the opening bracket and 510 of the x's,
  // and the closing bracket is lost.
  std::string cut = FormatString("<%s>", longName.c_str());
  EXPECT_EQ(cut.size(), 511u);
  EXPECT_EQ(cut, "<" + std::string(510, 'x'));
}

TEST(FormatString, TableTextsAreFormattedOnlyWhenTheirSpecifiersMatchTheArguments) {
  struct Case {
    const char* format;
    std::string expected;
  } cases[] = {
      {"%s the %s", "Ayla the Knight"},
      {"%-6s|%s", "Ayla  |Knight"},
      {"100%% %s, %s", "100% Ayla, Knight"},
      {"%s the %d", "%s the %d"},        // a number where a name goes: used as it stands
      {"%s", "%s"},                      // one name short
      {"%s %s %s", "%s %s %s"},          // one too many: never reads a third argument
      {"%s %n %s", "%s %n %s"},
      {"%s and %", "%s and %"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatText(c.format, "Ayla", "Knight"), c.expected) << c.format;
  EXPECT_EQ(FormatText(nullptr, "Ayla", "Knight"), "");
  // A null name prints as nothing, while the rest of the text is still formatted.
  EXPECT_EQ(FormatText("%s/%s", nullptr, "Knight"), "/Knight");

  // Names and numbers mixed; each conversion takes the argument of its kind in order.
  EXPECT_EQ(FormatText("%d %s perish.", 3, "Imps"), "3 Imps perish.");
  // The width 3 counts the sign, hence +07. 2.25 lies exactly halfway between 2.2 and 2.3, and the
  // tie goes to the even digit.
  EXPECT_EQ(FormatText("%+03i, %.1f%%", 7, 2.25), "+07, 2.2%");
  EXPECT_EQ(FormatText("%s and %s", "one"), "%s and %s") << "an argument short";
  EXPECT_EQ(FormatText("%s", "one", 2), "%s") << "an argument left over";
  EXPECT_EQ(FormatText("%d", "one"), "%d") << "a name for a number";
  EXPECT_EQ(FormatText("%d", 2.5), "%d") << "a real for a whole number";
  EXPECT_EQ(FormatText("%n%s", "x"), "%n%s") << "never a write through %n";
  EXPECT_EQ(FormatText("%ld %s", 5, "x"), "%ld %s") << "no size letters";
  EXPECT_EQ(FormatText("%*d", 5), "%*d") << "no width from the arguments";
  EXPECT_EQ(FormatText("%#d|%05s", 5, "x"), "%#d|%05s") << "no flags a conversion does not take";
  EXPECT_EQ(FormatText("%999999d", 5), "%999999d") << "no width in the thousands";
  EXPECT_EQ(FormatText(nullptr), "");
  EXPECT_EQ(FormatText("no conversions"), "no conversions");
  EXPECT_EQ(FormatText("%s", std::string(1000, 'x')).size(), 511u) << "cut as FormatString cuts";
}

TEST(FileQueries, LengthAndFreeSpace) {
  TempDir dir;
  std::string file = dir.path() + "/RMTABCSC.BIN";
  std::ofstream(file, std::ios::binary) << std::string(1234, 'z');
  EXPECT_EQ(GetFileLength(file), 1234);
  EXPECT_EQ(GetFileLength(dir.path() + "/missing.bin"), -1);

  platform::SetGameDirectory(dir.path());
  EXPECT_GT(GetFreeDiskSpace(), 0u);
  // The free space is asked for the game directory, which is global; the last line of the test
  // sets it back so that it does not point into the deleted temporary folder.
  platform::SetGameDirectory(dir.path() + "/no-such-folder");
  EXPECT_EQ(GetFreeDiskSpace(), 0u);
  platform::SetGameDirectory(".");
}

TEST(VersionInfo, CompiledInStrings) {
  VersionInfo info("tarnholt");
  std::string version;
  ASSERT_TRUE(info.GetString("ProductVersion", version));
  EXPECT_EQ(version, TARNHOLT_VERSION);

  // Three bytes hold two characters and the terminator, so the name is cut to fit and still ends
  // properly.
  char small[3] = {'?', '?', '?'};
  ASSERT_TRUE(info.GetString("ProductName", small, sizeof small));
  EXPECT_STREQ(small, "Ta");

  char untouched[8] = "keep";
  EXPECT_FALSE(info.GetString("NoSuchString", untouched, sizeof untouched));
  EXPECT_STREQ(untouched, "keep");
}

/*
 * Feeds hand-made playback measurements to ChooseSpeedTestOutcome and compares its three
 * percentages and its binkVideo choice with the expected ones, row by row, with no clip played.
 */
#include <gtest/gtest.h>

#include "app/RunMain.h"
#include "engine/media/VideoPlayer.h"

// Percentages are shares of the playing time with the fraction dropped: 3000 of 10500 ms gives 28,
// 2000 gives 19 and 500 gives 4. The rows at 40, 25 and 10 percent last only 10000 ms, within the
// time limit, so the one high share alone turns binkVideo off.
TEST(SpeedTest, OutcomeFromTheTestClipsMeasurements) {
  struct Case {
    const char* what;
    VideoSummary summary;
    SpeedTestOutcome expected;
  } cases[] = {
      // 100 frames at 10 a second may take up to 10.5 s.
      {"fast machine", {10500, 10.0, 100, 2000, 500, 3000, true}, {28, 19, 4, true}},
      {"one frame late", {10501, 10.0, 100, 2000, 500, 3000, true}, {28, 19, 4, false}},
      {"decoding at 40 percent", {10000, 10.0, 100, 0, 0, 4000, true}, {40, 0, 0, false}},
      {"drawing at 25 percent", {10000, 10.0, 100, 2500, 0, 0, true}, {0, 25, 0, false}},
      {"reading at 10 percent", {10000, 10.0, 100, 0, 1000, 0, true}, {0, 0, 10, false}},
      {"whole seconds only", {2500, 10.0, 25, 0, 0, 0, true}, {0, 0, 0, true}},
      // Nothing measured: no division by zero, and no alternative clips.
      {"clip never ended", {10000, 10.0, 100, 0, 0, 0, false}, {0, 0, 0, false}},
      {"no playing time", {0, 10.0, 100, 5, 5, 5, true}, {0, 0, 0, false}},
      {"no frame rate", {1000, 0.0, 100, 0, 0, 0, true}, {0, 0, 0, false}},
  };
  for (const Case& c : cases) {
    SpeedTestOutcome got = ChooseSpeedTestOutcome(c.summary);
    EXPECT_EQ(got.decompPercent, c.expected.decompPercent) << c.what;
    EXPECT_EQ(got.blitPercent, c.expected.blitPercent) << c.what;
    EXPECT_EQ(got.readPercent, c.expected.readPercent) << c.what;
    EXPECT_EQ(got.binkVideo, c.expected.binkVideo) << c.what;
  }
}

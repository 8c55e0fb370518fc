// The narration screen's rules, step by step: when the music and the sample start, how the
// text slides in and scrolls, when the narration ends with and without subtitles, the keys
// that end it, and a text that moves without clip frames.
#include <gtest/gtest.h>

#include "engine/core/InputEvent.h"
#include "engine/core/ScanCodes.h"
#include "frontend/campaign/CampaignNarration.h"

namespace {

using Action = NarrationProgress::Action;
constexpr int LINE = 20;

// Steps until the sample has started (the music stream stopped at once).
void StartSound(NarrationProgress& p) {
  ASSERT_EQ(p.Step(false, false), Action::StartMusic);
  ASSERT_EQ(p.Step(false, false), Action::StartSample);
}

TEST(CampaignNarration, TheMusicWaitsForTheFadeAndTheSampleForTheMusic) {
  NarrationProgress p(false, 0, LINE);
  // While the caller's track still fades, neither the campaign music nor the narration starts.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(p.Step(true, false), Action::None);
  EXPECT_EQ(p.Step(false, false), Action::StartMusic);
  EXPECT_EQ(p.Step(true, false), Action::StartSample);
  EXPECT_EQ(p.Step(true, true), Action::None);
  // Without subtitles nothing is drawn and the end comes with the sample's.
  NarrationProgress::Band band;
  EXPECT_FALSE(p.Frame(band));
  EXPECT_EQ(p.Step(true, false), Action::End);
  EXPECT_TRUE(p.Ended());
}

TEST(CampaignNarration, TheTextSlidesInThenScrollsAPixelPerStep) {
  NarrationProgress p(true, 200, LINE);
  NarrationProgress::Band band;
  // The first frame moves the text one row in from below.
  ASSERT_TRUE(p.Frame(band));
  EXPECT_EQ(band.targetY, NARRATION_BAND_Y + LINE - 1);
  EXPECT_EQ(band.rows, NARRATION_BAND_HEIGHT - LINE + 1);
  EXPECT_EQ(band.sourceY, 0);
  // Frames without a step in between draw the band without moving it.
  ASSERT_TRUE(p.Frame(band));
  EXPECT_EQ(p.Slide(), LINE - 1);
  for (int i = 0; i < LINE - 1; ++i) {
    p.Step(true, false);
    p.Frame(band);
  }
  EXPECT_EQ(p.Slide(), 0);
  EXPECT_EQ(band.targetY, NARRATION_BAND_Y);
  EXPECT_EQ(band.rows, NARRATION_BAND_HEIGHT);
  p.Step(true, false);
  p.Frame(band);
  EXPECT_EQ(p.Scroll(), 1);
  EXPECT_EQ(band.sourceY, 1);
}

TEST(CampaignNarration, ALongTextKeepsTheScreenUntilItIsThroughAShortOneEndsWithTheSample) {
  struct Case {
    int textHeight;
    int stepsAfterSample;  // steps with frames after the sample has ended
  } cases[] = {{60, 0}, {76, 0}, {200, LINE + 200 - 76}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.textHeight);
    NarrationProgress p(true, c.textHeight, LINE);
    StartSound(p);
    NarrationProgress::Band band;
    p.Frame(band);  // the step's advance (the slide goes on; the sample starts)
    int steps = 0;
    while (p.Step(false, false) != Action::End) {
      p.Frame(band);
      ASSERT_LT(++steps, 1000);
    }
    // The text stands where it stopped: scrolled up to its height - 76.
    EXPECT_NEAR(steps, c.stepsAfterSample, 3);
    if (c.textHeight > 76) EXPECT_EQ(p.Scroll(), c.textHeight - 76);
    else EXPECT_EQ(p.Scroll(), 0);
  }
}

// A missing or finished clip brings no frames: the steps move the text themselves, so a long
// text still gets through and the narration ends without a key.
TEST(CampaignNarration, WithoutClipFramesTheStepsMoveTheText) {
  NarrationProgress p(true, 120, LINE);
  StartSound(p);
  int steps = 0;
  while (p.Step(false, false) != Action::End) ASSERT_LT(++steps, 1000);
  EXPECT_EQ(p.Slide(), 0);
  EXPECT_EQ(p.Scroll(), 120 - 76);
  EXPECT_TRUE(p.MovedByStep());
}

TEST(CampaignNarration, AnyKeyButF4OrAPressEndsIt) {
  auto event = [](int type, int subtype) { return InputEvent{type, subtype, 0, 0, 0, 0, 0, nullptr}; };
  EXPECT_FALSE(NarrationProgress::EndsOn(event(EVENT_KEY_DOWN, SCAN_F4)));
  EXPECT_TRUE(NarrationProgress::EndsOn(event(EVENT_KEY_DOWN, SCAN_ESCAPE)));
  EXPECT_TRUE(NarrationProgress::EndsOn(event(EVENT_KEY_DOWN, SCAN_SPACE)));
  EXPECT_TRUE(NarrationProgress::EndsOn(event(EVENT_LEFT_PRESS, 0)));
  EXPECT_TRUE(NarrationProgress::EndsOn(event(EVENT_RIGHT_PRESS, 0)));
  EXPECT_FALSE(NarrationProgress::EndsOn(event(EVENT_MOUSE_MOVE, 0)));
  EXPECT_FALSE(NarrationProgress::EndsOn(InputEvent{}));
}

}  // namespace

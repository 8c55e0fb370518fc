// The transfer's progress display: the clip's frames are decoded once for the run, the fraction
// picks frame trunc(f x 20) and the percentage of the text, the dialog draws the picture in the
// middle of the screen and the corner form puts the adventure screen's picture back at the end.
#include "net/TransferProgress.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/MediaFakes.h"
#include "engine/ToolkitFixture.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/StartupTexts.h"
#include "net/GameTransfer.h"
#include "platform/VideoDecoder.h"

namespace {

class TransferProgressTest : public ToolkitTest {
 protected:
  // The kept frames outlive a single display, so they are dropped before the opener is set.
  // Otherwise a test could draw frames decoded for an earlier one and its own opener would not be
  // called.
  void SetUp() override {
    ToolkitTest::SetUp();
    TransferProgress::ForgetFrames();
    // The opener runs when the frames are first needed, so it reads frames_ at that moment; a test
    // can still change the clip's length before it starts a display.
    TransferProgress::SetClipOpener([this] {
      ++opened_;
      return std::make_unique<FakeDecoder>("ProgressBar", 160, 160, frames_);
    });
  }
  void TearDown() override {
    // The opener captures this fixture, so it must be gone before the fixture is destroyed.
    TransferProgress::SetClipOpener(nullptr);
    TransferProgress::ForgetFrames();
    ToolkitTest::TearDown();
  }
  uint16_t ScreenPixel(int x, int y) const { return heroWindowManager->screen->Pixel(x, y); }

  int opened_ = 0;
  // More than the 21 frames a display can pick (0 to 20), so the surplus shows whether the rest is
  // dropped.
  int frames_ = 25;
};

TEST_F(TransferProgressTest, TheFractionPicksTheFrameAndThePercentage) {
  TransferProgress progress;
  progress.Place(100, 100, TEXT_SENDING_GAME, false);
  progress.Start();
  struct Case {
    double fraction;
    int frame;
    const char* percent;
  };
  // The frame is truncated but the percentage is rounded: 0.049 gives 0.98, so frame 0, yet 4.9
  // reads 5%; 0.999 gives frame 19 with 100%. Fractions outside 0 to 1 are clamped to the nearer
  // end.
  for (const Case& c : {Case{0.0, 0, "0%"}, Case{0.049, 0, "5%"}, Case{0.05, 1, "5%"}, Case{0.5, 10, "50%"},
                        Case{0.999, 19, "100%"}, Case{1.0, 20, "100%"}, Case{7.0, 20, "100%"}, Case{-1.0, 0, "0%"}}) {
    progress.SetFraction(c.fraction);
    EXPECT_EQ(progress.Frame(), c.frame) << c.fraction;
    EXPECT_EQ(progress.Text(), std::string(GeneralText(TEXT_SENDING_GAME)) + "\n" + c.percent) << c.fraction;
    // Point (180, 180) is (80, 80) inside the picture placed at (100, 100). The fake clip's frame
    // n shows there as pixel value 100 + n.
    EXPECT_EQ(ScreenPixel(180, 180), 100 + c.frame) << "the frame is drawn where the display is";
  }
}

TEST_F(TransferProgressTest, TheClipIsDecodedOnceForEveryTransfer) {
  for (int transfer = 0; transfer < 3; ++transfer) {
    TransferDisplay display(TEXT_RECEIVING_GAME, false);
    transferHooks.progress(0.75);
    EXPECT_EQ(display.Progress().Frame(), 15);
  }
  EXPECT_EQ(opened_, 1);
  EXPECT_EQ(TransferProgress::Frames().size(), 21u) << "only the 21 frames shown are kept";
}

TEST_F(TransferProgressTest, TheDialogShowsInTheMiddleAndTheCornerGivesThePictureBack) {
  {
    TransferDisplay dialog(TEXT_SENDING_GAME, false);
    transferHooks.progress(0.25);
    EXPECT_FALSE(dialog.InCorner());
    // On an 800x600 screen the picture starts at ((800 - 160) / 2, (600 - 160) / 2) = (320, 220),
    // so this is one pixel inside its corner. A fraction of 0.25 picks frame 5.
    EXPECT_EQ(ScreenPixel(321, 221), 100 + 5) << "the 160x160 picture sits in the screen's middle";
  }

  // The known colour must be on the screen before the corner display is made, as that is the
  // picture it has to give back.
  heroWindowManager->screen->FillRect(TransferDisplay::CORNER_X, TransferDisplay::CORNER_Y, 160, 160, 0x7777);
  {
    TransferDisplay corner(TEXT_SENDING_GAME, true);
    transferHooks.progress(1.0);
    EXPECT_TRUE(corner.InCorner());
    EXPECT_EQ(ScreenPixel(TransferDisplay::CORNER_X + 80, TransferDisplay::CORNER_Y + 80), 100 + 20);
    EXPECT_EQ(corner.Progress().Text().find(GeneralText(TEXT_SENDING_GAME)), 0u);
  }
  // The corner display was destroyed at the end of the block above, which is what restores the
  // colour.
  EXPECT_EQ(ScreenPixel(TransferDisplay::CORNER_X + 80, TransferDisplay::CORNER_Y + 80), 0x7777);
}

TEST_F(TransferProgressTest, AShortOrMissingClipShowsWhatItHas) {
  frames_ = 4;
  TransferProgress progress;
  progress.Place(0, 0, TEXT_SENDING_GAME, true);
  progress.Start();
  progress.SetFraction(1.0);
  // The frame number follows the fraction alone; only the drawing falls back to index 3, the last
  // of four.
  EXPECT_EQ(progress.Frame(), 20);
  EXPECT_EQ(ScreenPixel(2, 2), 100 + 3) << "the last frame there is";

  // Without this the four frames already kept would serve again and the opener that yields no
  // decoder would go unused.
  TransferProgress::ForgetFrames();
  TransferProgress::SetClipOpener([] { return std::unique_ptr<platform::VideoDecoder>(); });
  TransferProgress none;
  none.Place(0, 0, TEXT_RECEIVING_GAME, true);
  none.Start();
  none.SetFraction(0.5);
  EXPECT_EQ(none.Frame(), 10);
}

}  // namespace

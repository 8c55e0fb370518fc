// Clip playback against a fake decoder (numbered frames) over a real video archive directory:
// which player plays a row, pause nesting, the modal skip rules, how clips end, loop clips,
// clipping to the window and the screen, and the speed-test summary.
#include <gtest/gtest.h>

#include <set>

#include "MediaData.h"
#include "MediaFakes.h"
#include "TempDir.h"
#include "engine/core/Settings.h"
#include "engine/media/VideoArchive.h"
#include "engine/media/VideoPlayer.h"
#include "engine/media/VideoTable.h"
#include "platform/Paths.h"

namespace {

class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetClockSource(&clock);
    SetMediaHost(&host);
    platform::SetGameDirectory(dir.path());
    settings.binkVideo = 0;
    settings.firstTime = 0;
    settings.soundVolume = 5;
    VideoPlayer::SetDecoderFactory([this](const MediaArchiveEntry& entry, int) {
      opened.push_back(entry.name);
      auto size = sizes.count(entry.name) ? sizes[entry.name] : std::pair<int, int>{64, 48};
      return std::make_unique<FakeDecoder>(entry.name, size.first, size.second, 5);
    });
    std::set<std::string> names;
    for (const auto& row : videoTable) {
      names.insert(std::string(row.clip) + ".smk");
      if (*row.loopClip) names.insert(std::string(row.loopClip) + ".smk");
    }
    WriteArchive(names);
  }
  void TearDown() override {
    VideoPlayer::Close();
    VideoArchive::Free();
    VideoPlayer::SetDecoderFactory(nullptr);
    SetMediaHost(nullptr);
    platform::SetClockSource(nullptr);
    settings.firstTime = 0;
    settings.binkVideo = 0;
  }
  void WriteArchive(const std::set<std::string>& names) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> entries;
    for (const auto& n : names) entries.emplace_back(n, std::vector<uint8_t>(8, 1));
    auto bytes = WriteMediaArchive(entries, false);
    platform::MakeDirectories(dir.path() + "/DATA");
    ASSERT_TRUE(platform::WriteFileAtomically(dir.path() + "/DATA/Video.vid", bytes.data(), bytes.size()));
    ASSERT_TRUE(VideoArchive::Open());
  }
  // Lets `ms` pass, serving the player every millisecond as the pump does.
  void Run(uint32_t ms) {
    for (uint32_t i = 0; i < ms; ++i) {
      VideoPlayer::Service();
      clock.Advance(1);
    }
  }
  uint16_t Pixel(int x, int y) const { return host.screen[static_cast<size_t>(y) * 800 + x]; }

  platform::ManualClock clock{1000};
  TestHost host;
  TempDir dir;
  std::vector<std::string> opened;
  std::map<std::string, std::pair<int, int>> sizes;
};

TEST_F(VideoTest, RowsPlayWithTheirPlayer) {
  struct Case {
    int row;
    bool binkSetting, bink;
  } cases[] = {{0, false, true},  {14, false, true}, {15, true, false}, {17, false, false}, {17, true, true},
               {18, true, true},  {19, true, false}, {50, true, false}, {-1, true, false},  {51, true, false}};
  for (const Case& c : cases) EXPECT_EQ(VideoRowUsesBink(c.row, c.binkSetting), c.bink) << c.row << " " << c.binkSetting;
  EXPECT_STREQ(videoTable[29].clip, "NeutralC");
  EXPECT_STREQ(videoTable[30].clip, "NeutralC");
  EXPECT_STREQ(videoTable[50].clip, "buynow");
  EXPECT_EQ(videoTable[50].loopAtEnd, 1);

  settings.binkVideo = 1;
  ASSERT_TRUE(VideoPlayer::Open(17, 0, 0, -1, -1, false, false, true));
  EXPECT_TRUE(VideoPlayer::BinkOpen());
  EXPECT_EQ(opened.back(), "Y7Intro.smk");  // no Bink file: the Smacker clip plays under Bink's rules
  settings.binkVideo = 0;
  VideoPlayer::Close();  // opening a Smacker row leaves a Bink clip open
  ASSERT_TRUE(VideoPlayer::Open(17, 0, 0, -1, -1, false, false, true));
  EXPECT_TRUE(VideoPlayer::SmackerOpen());
  EXPECT_FALSE(VideoPlayer::BinkOpen());
  EXPECT_FALSE(VideoPlayer::Open(99, 0, 0, -1, -1, false, false, true));
}

TEST_F(VideoTest, ABinkFileIsPreferredWhenTheArchiveHasOne) {
  VideoArchive::Free();
  WriteArchive({"Tavern.bik", "Tavern.smk"});
  ASSERT_TRUE(VideoPlayer::Open(6, 0, 0, -1, -1, true, true, true));
  EXPECT_EQ(opened.back(), "Tavern.bik");
}

TEST_F(VideoTest, NestedPausesNeedAsManyResumes) {
  ASSERT_TRUE(VideoPlayer::Open(19, 10, 10, -1, -1, false, true, true));
  Run(1);
  EXPECT_EQ(VideoPlayer::CurrentFrame(), 0);
  VideoPlayer::Pause();
  VideoPlayer::Pause();
  Run(300);
  EXPECT_EQ(VideoPlayer::CurrentFrame(), 0);
  EXPECT_FALSE(VideoPlayer::IsRunning());
  VideoPlayer::Resume();
  Run(300);
  EXPECT_EQ(VideoPlayer::CurrentFrame(), 0);
  VideoPlayer::Resume();
  Run(1);
  EXPECT_EQ(VideoPlayer::CurrentFrame(), 1);
  VideoPlayer::Resume();  // without a pause: nothing
  EXPECT_EQ(VideoPlayer::PauseCount(), 0);
  EXPECT_TRUE(VideoPlayer::IsRunning());
}

TEST_F(VideoTest, ModalClipsSkipOnKeysAndClicksExceptOnTheFirstRun) {
  struct Case {
    int firstTime;
    int32_t type, scanCode;
    bool playedToEnd;
  } cases[] = {
      {0, EVENT_KEY_DOWN, 30, false}, {1, EVENT_KEY_DOWN, 30, true},   {0, EVENT_KEY_DOWN, 62, true},
      {0, EVENT_LEFT_PRESS, 0, false}, {0, EVENT_RIGHT_PRESS, 0, false}, {0, EVENT_KEY_UP, 30, true},
      {1, EVENT_LEFT_PRESS, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "first " << c.firstTime << " type " << c.type << " key " << c.scanCode);
    settings.firstTime = c.firstTime;
    host.events.clear();
    InputEvent e;
    e.type = c.type;
    e.subtype = c.scanCode;
    host.events.push_back({});
    host.events.push_back(e);
    host.fadesOut = 0;
    EXPECT_EQ(VideoPlayer::Play(15, 0, 0, 800, 600), c.playedToEnd);
    EXPECT_FALSE(VideoPlayer::SmackerOpen());
    EXPECT_EQ(host.fadesOut, 1);  // "PBXLogo" fades at its end and when skipped
  }
}

TEST_F(VideoTest, SmackerClipsEndByTheirRowAndBinkClipsByTheCaller) {
  // Loop-at-end 0: closes after its last frame although looping was asked for.
  ASSERT_TRUE(VideoPlayer::Open(19, 0, 0, -1, -1, true, false, true));
  Run(600);
  EXPECT_FALSE(VideoPlayer::SmackerOpen());
  // "buynow" keeps running and starts over.
  ASSERT_TRUE(VideoPlayer::Open(50, 0, 0, -1, -1, false, false, true));
  Run(450);  // past its last frame
  EXPECT_TRUE(VideoPlayer::SmackerOpen());
  Run(100);
  EXPECT_TRUE(VideoPlayer::SmackerOpen());
  EXPECT_EQ(VideoPlayer::CurrentFrame(), 0);
  // A looping Bink row hands over to its loop clip; a non-looping one closes.
  ASSERT_TRUE(VideoPlayer::Open(1, 0, 0, -1, -1, true, false, true));
  EXPECT_EQ(opened, (std::vector<std::string>{"Credits.smk", "buynow.smk", "LoseCslp.smk", "LoseCstl.smk"}));
  Run(600);
  EXPECT_TRUE(VideoPlayer::BinkOpen());
  EXPECT_EQ(VideoPlayer::CurrentFrame(), 0);  // the loop clip, from its start
  ASSERT_TRUE(VideoPlayer::Open(3, 0, 0, -1, -1, false, false, true));
  Run(600);
  EXPECT_FALSE(VideoPlayer::BinkOpen());
}

TEST_F(VideoTest, AMissingLoopClipMeansNothingPlays) {
  VideoArchive::Free();
  WriteArchive({"hsAnim.smk", "LoseCstl.smk"});
  EXPECT_FALSE(VideoPlayer::Open(21, 0, 0, -1, -1, false, true, true));
  EXPECT_FALSE(VideoPlayer::Play(1, 0, 0, 800, 600));
  EXPECT_FALSE(VideoPlayer::SmackerOpen() || VideoPlayer::BinkOpen());
  EXPECT_FALSE(VideoPlayer::Play(15, 0, 0, 800, 600));  // not in the archive
}

TEST_F(VideoTest, FramesReachTheScreenClippedToTheWindowAndTheScreen) {
  sizes["Credits.smk"] = {200, 200};
  ASSERT_TRUE(VideoPlayer::Open(19, 700, 500, -1, -1, false, true, true));
  Run(1);
  EXPECT_EQ(Pixel(700, 500), 100);
  EXPECT_EQ(Pixel(799, 599), 100);
  EXPECT_EQ(Pixel(699, 500), 0);
  ASSERT_FALSE(host.updates.empty());
  EXPECT_EQ(host.updates.back(), (std::vector<int>{700, 500, 100, 100}));
  VideoPlayer::Close();

  // A clip larger than its window stays inside the window.
  std::fill(host.screen.begin(), host.screen.end(), 0);
  ASSERT_TRUE(VideoPlayer::Open(19, 100, 100, 50, 40, false, true, true));
  Run(1);
  EXPECT_EQ(Pixel(149, 139), 100);
  EXPECT_EQ(Pixel(150, 100), 0);
  EXPECT_EQ(Pixel(100, 140), 0);

  // A modal clip larger than the screen is centred and cut to it.
  sizes["PBXLogo.smk"] = {1000, 700};
  std::fill(host.screen.begin(), host.screen.end(), 0);
  EXPECT_TRUE(VideoPlayer::Play(15, 0, 0, 800, 600));
  EXPECT_EQ(Pixel(0, 0), 104);
  EXPECT_EQ(Pixel(799, 599), 104);
}

TEST_F(VideoTest, RewindAndSeekShowTheFrameAskedFor) {
  ASSERT_TRUE(VideoPlayer::Open(49, 0, 0, -1, -1, false, false, false));
  Run(500);
  EXPECT_EQ(VideoPlayer::CurrentFrame(), -1);  // the progress animation does not advance by itself
  VideoPlayer::SeekFrame(3);
  EXPECT_EQ(VideoPlayer::CurrentFrame(), 3);
  EXPECT_EQ(Pixel(0, 0), 103);
  VideoPlayer::Rewind();
  EXPECT_EQ(VideoPlayer::CurrentFrame(), 0);
  EXPECT_EQ(Pixel(0, 0), 100);
}

TEST_F(VideoTest, TheSpeedTestClipLeavesItsSummary) {
  settings.firstTime = 1;
  EXPECT_TRUE(VideoPlayer::Play(SPEED_TEST_ROW, 0, 0, 800, 600));
  const VideoSummary& s = VideoPlayer::LastSummary();
  ASSERT_TRUE(s.valid);
  EXPECT_EQ(s.frameCount, 5);
  EXPECT_DOUBLE_EQ(s.frameRate, 10.0);
  EXPECT_GE(s.totalTimeMs, 400u);  // the fifth frame is due 400 ms after the first
  EXPECT_LE(s.totalTimeMs, 5 / 10 * 1000 + 500u);
}

}  // namespace

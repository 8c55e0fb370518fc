// Sound, music and a clip through the real libraries: SDL2_mixer on SDL's dummy audio driver,
// FFmpeg on the generated clips, the generated sound archive and MP3 tracks. Also the run with
// no usable audio driver at all.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "MediaData.h"
#include "MediaFakes.h"
#include "TempDir.h"
#include "engine/core/Settings.h"
#include "engine/media/SoundArchive.h"
#include "engine/media/VideoArchive.h"
#include "engine/media/VideoPlayer.h"
#include "engine/res/ResourceManager.h"
#include "platform/Paths.h"

namespace {

// Writes the generated media into a temporary game directory, opens both archives from it and
// plays through the real mixer and decoder. The tests put their own SoundManager in the global
// soundManager, because PlaySound and its companions take no manager argument, and clear it before
// that manager is destroyed. Real threads do the fading and releasing, so results that take time
// are polled for.
class SoundDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataSet data;
    AddMedia(data);
    for (const auto& [path, bytes] : data.files) {
      std::string full = dir.path() + "/" + path;
      platform::MakeDirectories(full.substr(0, full.find_last_of('/')));
      ASSERT_TRUE(platform::WriteFileAtomically(full, bytes.data(), bytes.size()));
    }
    platform::SetGameDirectory(dir.path());
    SetMediaHost(&host);
    settings.soundVolume = 5;
    settings.musicVolume = 5;
    ASSERT_TRUE(VideoArchive::Open());
    ASSERT_TRUE(SoundArchive::Open());
  }
  void TearDown() override {
    ResourceManager::ReleaseAll();
    SoundArchive::Close();
    VideoArchive::Free();
    SetMediaHost(nullptr);
  }
  template <class Condition>
  static bool Eventually(Condition condition) {
    // Polls for up to 500 * 10 ms, about five seconds. The condition is evaluated once more for
    // the result, so it must stay true once reached and have no side effects.
    for (int i = 0; i < 500 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return condition();
  }

  TempDir dir;
  TestHost host;
};

TEST_F(SoundDeviceTest, SamplesMusicAndAClipPlayOnTheDummyDriver) {
  SoundManager manager;
  soundManager = &manager;
  ASSERT_EQ(manager.Open(-1), 0);
  ASSERT_TRUE(manager.HasDriver());
  EXPECT_EQ(manager.HandleCount(), 12);

  SoundPlay click = PlaySound("button.wav");
  ASSERT_NE(click.sample, nullptr);
  EXPECT_EQ(click.handle.slot, 2);
  // State 1 is the volume: full volume 127 at setting 5 is 127 * 6 / 10, rounded down to 76.
  EXPECT_EQ(manager.GetSampleState(click.handle, 1), 76);
  PlaySoundAndForget("newday.wav", -1, 3);
  EXPECT_EQ(manager.ReleaseWorkersRunning(), 1);

  manager.PlayMusic("Dirt", 0, false);
  EXPECT_TRUE(Eventually([&] { return manager.IsMusicPlaying() && platform::Audio().IsMusicPlaying(); }));
  EXPECT_TRUE(Eventually([&] { return platform::Audio().MusicVolume() == 76; }));  // faded in

  // A clip's frames reach the screen bitmap.
  GeneratedClip logo;
  for (auto& c : DrawClips()) {
    if (c.fileName == "PBXLogo.smk") logo = c;
  }
  ASSERT_TRUE(VideoPlayer::Open(15, 0, 0, -1, -1, false, true, true));
  VideoPlayer::Service();
  EXPECT_EQ(VideoPlayer::CurrentFrame(), 0);
  const uint8_t* rgb = logo.clip.palette[logo.clip.frames[0][0]];
  // Packs the colour as 5 bits red, 6 green and 5 blue, so levels of 255 would give 0xFFFF. The
  // clip is opened at 0, 0, so its first pixel is the screen's first.
  uint16_t expected = static_cast<uint16_t>((SmackerLevel(rgb[0]) >> 3) << 11 | (SmackerLevel(rgb[1]) >> 2) << 5 |
                                            SmackerLevel(rgb[2]) >> 3);
  EXPECT_EQ(host.screen[0], expected);
  EXPECT_FALSE(host.updates.empty());

  StopSoundAndRelease(click.sample, click.handle);
  // Close also shuts the clip that is still open and ends the worker still holding "newday.wav".
  manager.Close();
  EXPECT_FALSE(VideoPlayer::SmackerOpen());
  EXPECT_EQ(manager.ReleaseWorkersRunning(), 0);
  soundManager = nullptr;
}

TEST_F(SoundDeviceTest, WithoutAnAudioDriverEverythingIsSilent) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  // The value is copied because setenv may invalidate the pointer from getenv; afterwards that
  // pointer only tells whether the variable was set. It is restored at the end, since the
  // environment is shared with later tests in the process.
  std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SoundManager manager;
  soundManager = &manager;
  manager.Open(-1);
  EXPECT_FALSE(manager.HasDriver());
  EXPECT_EQ(settings.soundVolume, 5);
  SoundPlay click = PlaySound("button.wav");
  EXPECT_FALSE(click.handle);
  // The handle is empty, but the sample still has to be given back.
  StopSoundAndRelease(click.sample, click.handle);
  manager.PlayMusic("Dirt", 0, false);
  EXPECT_FALSE(manager.IsMusicPlaying());
  EXPECT_TRUE(VideoPlayer::Play(16, 0, 0, 800, 600));  // clips play silently
  manager.Close();
  soundManager = nullptr;
  if (before) {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
}

}  // namespace

// The sound manager against a fake mixer, with its workers run on the test's thread and the
// virtual clock: channel allocation and sound groups, volumes, the output fall-backs, music
// requests, fades and resume positions, the release workers.
#include <gtest/gtest.h>

#include <memory>

#include "MediaFakes.h"
#include "TempDir.h"
#include "engine/core/Settings.h"
#include "engine/media/SoundManager.h"
#include "platform/Paths.h"

namespace {

// Runs a SoundManager against a fake mixer, fake samples and a manual clock, so hours of playing
// cost no real time and volumes, slots and times can be compared exactly. SetUp installs the fakes
// globally and TearDown removes them; some tests call both by hand to start again with a fresh
// manager. Requests go in through PlaySound or the manager, and the results are read from what the
// mixer, samples and host recorded. Unless a test defers them, workers finish before the call that
// started them returns.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetClockSource(&clock);
    platform::SetAudioMixer(&mixer);
    SetMediaHost(&host);
    platform::SetGameDirectory(dir.path());
    settings.soundVolume = 5;
    settings.musicVolume = 5;
    sound = std::make_unique<SoundManager>();
    auto owned = std::make_unique<TestWorkers>();
    // The manager takes ownership of the workers; this raw pointer stays valid only until the
    // manager is destroyed.
    workers = owned.get();
    sound->SetWorkers(std::move(owned));
    sound->SetSampleSource(&samples);
    soundManager = sound.get();
  }
  void TearDown() override {
    // Samples go back while the manager still exists, because stopping them goes through it. The
    // manager is then destroyed before the mixer and clock it uses are unregistered.
    for (auto& p : plays) StopSoundAndRelease(p.sample, p.handle);
    plays.clear();
    sound.reset();
    soundManager = nullptr;
    SetMediaHost(nullptr);
    platform::SetAudioMixer(nullptr);
    platform::SetClockSource(nullptr);
  }
  void OpenSound() { ASSERT_EQ(sound->Open(-1), 0); }
  SoundHandle Play(const char* name) {
    // Keeps the sample so that TearDown can release it. A test that releases one itself must also
    // remove it from plays.
    plays.push_back(PlaySound(name));
    return plays.back().handle;
  }
  // Music volumes set from `since` on, without their times.
  std::vector<int> VolumesSince(size_t since) {
    std::vector<int> v;
    for (size_t i = since; i < mixer.musicVolumes.size(); ++i) v.push_back(mixer.musicVolumes[i].second);
    return v;
  }

  platform::ManualClock clock{5000};
  FakeMixer mixer;
  TestHost host;
  TestSamples samples;
  TempDir dir;
  std::unique_ptr<SoundManager> sound;
  TestWorkers* workers = nullptr;
  std::vector<SoundPlay> plays;
};

TEST_F(SoundTest, ScaleVolumeFollowsTheSettings) {
  // The results fit base * (setting + 1) / 10, rounded down but at least 1: 64 at 4 gives 32, and
  // 1 at 1 gives 1 instead of 0. Settings of 0, 11 and -1 give silence.
  struct Case {
    int base, setting, expected;
  } cases[] = {{127, 9, 127}, {127, 1, 25}, {1, 1, 1}, {127, 5, 76}, {127, 0, 0}, {127, 11, 0}, {127, -1, 0}, {64, 4, 32}};
  for (const Case& c : cases) {
    settings.soundVolume = c.setting;
    // The other volume is set to a different value, so reading the wrong setting would show in the
    // result.
    settings.musicVolume = 9 - c.setting;
    EXPECT_EQ(SoundManager::ScaleVolume(c.base, 0), c.expected) << c.base << " at " << c.setting;
    settings.musicVolume = c.setting;
    settings.soundVolume = 0;
    EXPECT_EQ(SoundManager::ScaleVolume(c.base, SoundManager::MUSIC), c.expected) << "music " << c.setting;
  }
}

TEST_F(SoundTest, OutputFallsBackThroughRatesThenEightBits) {
  // Only the last combination is accepted, so the list of attempts shows the whole order: both
  // rates at 16 bits, then both at 8.
  mixer.accept = [](int rate, int bits, int) { return rate == 11025 && bits == 8; };
  OpenSound();
  EXPECT_TRUE(sound->HasDriver());
  std::vector<std::vector<int>> expected = {{22050, 16, 1}, {11025, 16, 1}, {22050, 8, 1}, {11025, 8, 1}};
  EXPECT_EQ(mixer.openAttempts, expected);
  EXPECT_EQ(sound->HandleCount(), 12);
}

TEST_F(SoundTest, WithoutAnyDeviceNothingPlaysAndTheSavedVolumeStays) {
  mixer.accept = [](int, int, int) { return false; };
  OpenSound();
  EXPECT_FALSE(sound->HasDriver());
  EXPECT_EQ(mixer.openAttempts.size(), 4u);
  EXPECT_EQ(settings.soundVolume, 5);  // a run without a device does not lose the player's setting
  EXPECT_FALSE(Play("button.wav"));
  PlaySoundAndForget("newday.wav", 30000, 3);
  sound->PlayMusic("Dirt", 0, false);
  EXPECT_TRUE(mixer.started.empty());
  EXPECT_TRUE(mixer.musicOpened.empty());
  // The sample is not even fetched when there is no device to play it.
  EXPECT_EQ(samples.gets.count("newday.wav"), 0u);
}

TEST_F(SoundTest, BusyGroupTakesOverHandlesInRotation) {
  OpenSound();
  for (int i = 0; i < 4; ++i) Play("a.wav");  // finds 2, 3, 4, 5 finished
  // Slots 2 to 5 are now busy. Clearing the list leaves just the take-overs in it.
  mixer.started.clear();
  for (int i = 0; i < 5; ++i) Play("b.wav");
  EXPECT_EQ(mixer.started, (std::vector<int>{2, 3, 4, 2, 2}));
}

// The slots a group may use are cut to the number of handles granted. With 3 handles group 2 keeps
// slot 2 alone; with 5, group 3 has none, as its first slot is 6, and its plays start nothing.
TEST_F(SoundTest, GroupsUseTheirOwnSlotsCutToTheHandlesThatExist) {
  struct Case {
    int granted, group;
    std::vector<int> slots;  // taken by three plays of a group while everything stays busy
  } cases[] = {
      {12, 0, {0, 0, 0}}, {12, 1, {1, 1, 1}}, {12, 3, {6, 7, 8}}, {3, 2, {2, 2, 2}}, {5, 3, {}}, {1, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.granted << " handles, group " << c.group);
    // The manager must be gone before the mixer it points to is replaced. SetUp then builds a new
    // one on the fresh mixer.
    TearDown();
    mixer = FakeMixer();
    mixer.channelsGranted = c.granted;
    SetUp();
    OpenSound();
    std::vector<Sample*> made;
    for (int i = 0; i < 3; ++i) {
      // The samples are fetched directly so that the group can be set before playing. They are not
      // in plays, so the loop below releases them.
      Sample* s = samples.Get("x.wav");
      s->group = c.group;
      sound->PlaySample(s);
      made.push_back(s);
    }
    EXPECT_EQ(mixer.started, c.slots);
    for (Sample* s : made) samples.Release(s);
  }
}

TEST_F(SoundTest, QuietSamplesAndSettingsStartNothing) {
  OpenSound();
  Sample* silent = samples.Get("x.wav");
  silent->volume = 0;
  EXPECT_FALSE(sound->PlaySample(silent));
  samples.Release(silent);
  settings.soundVolume = 0;
  EXPECT_FALSE(Play("button.wav"));
  // The muted turn keeps sounds off even after the volume setting is raised again.
  sound->BeginMutedTurn();
  settings.soundVolume = 5;
  EXPECT_FALSE(Play("button.wav"));
  EXPECT_TRUE(mixer.started.empty());
}

// Both handles name slot 2, so a slot number alone does not show ownership. The older handle has
// to count as finished once its slot is taken over.
TEST_F(SoundTest, ATakenOverHandleIsNeverStoppedOrAwaitedByItsOldOwner) {
  mixer.channelsGranted = 3;  // group 2 has the one slot 2
  OpenSound();
  SoundHandle first = Play("first.wav");
  SoundHandle second = Play("second.wav");
  ASSERT_EQ(first.slot, 2);
  ASSERT_EQ(second.slot, 2);
  EXPECT_FALSE(sound->IsPlaying(first));
  uint32_t before = clock.Now();
  EXPECT_TRUE(sound->WaitForSample(first, 4000));
  EXPECT_EQ(clock.Now(), before);  // did not wait on the newcomer
  // Clears whatever the take-over itself halted, so that the list shows only what releasing the
  // first sample does.
  mixer.halted.clear();
  StopSoundAndRelease(plays[0].sample, first);
  // Already released above; left in the list, it would be released again by TearDown.
  plays.erase(plays.begin());
  EXPECT_TRUE(mixer.halted.empty());
  EXPECT_TRUE(sound->IsPlaying(second));
  EXPECT_EQ(sound->GetSampleState(second, 4), 1);
  EXPECT_EQ(sound->GetSampleState(first, 4), 0);
}

TEST_F(SoundTest, WaitForSoundReturnsAtTheEndOrTheTimeOut) {
  OpenSound();
  mixer.chunkMs = 700;
  SoundPlay play = PlaySound("a.wav");
  uint32_t start = clock.Now();
  // A timeout of -1 stands for 4000 ms here. The 700 ms sample ends by itself and is not halted,
  // while the long one is cut off at 4000; the host is pumped during the wait.
  WaitForSoundAndRelease(-1, play.sample, play.handle);
  EXPECT_GE(clock.Now() - start, 699u);
  EXPECT_LT(clock.Now() - start, 720u);
  EXPECT_GT(host.pumps, 0);
  mixer.chunkMs = 100000;
  play = PlaySound("b.wav");
  start = clock.Now();
  WaitForSoundAndRelease(-1, play.sample, play.handle);
  EXPECT_GE(clock.Now() - start, 4000u);
  EXPECT_LT(clock.Now() - start, 4020u);
  EXPECT_EQ(mixer.halted, std::vector<int>{2});
  EXPECT_EQ(samples.released.size(), 2u);
}

TEST_F(SoundTest, FireAndForgetSamplesAreReleasedAtTheirEndOrTimeOut) {
  OpenSound();
  // The times fit a check every 100 ms: a 450 ms sample is released at 500, and a 250 ms timeout
  // takes effect at 300. A timeout of -1 stands for 10 seconds. Only samples still playing at
  // their timeout are halted.
  struct Case {
    uint32_t plays;
    int timeout;
    uint32_t releasedAfter;
    bool halted;
  } cases[] = {{450, -1, 500, false}, {100000, -1, 10000, true}, {100000, 30000, 30000, true}, {100000, 250, 300, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeout);
    mixer.chunkMs = c.plays;
    mixer.halted.clear();
    samples.released.clear();
    uint32_t start = clock.Now();
    PlaySoundAndForget("newday.wav", c.timeout, 3);
    // The worker has already run on this thread, so the release is visible as soon as the call
    // returns.
    ASSERT_EQ(samples.released, std::vector<std::string>{"newday.wav"});
    EXPECT_EQ(clock.Now() - start, c.releasedAfter + 2);  // and the two 1 ms services
    EXPECT_EQ(mixer.halted.size(), c.halted ? 1u : 0u);
    EXPECT_EQ(sound->ReleaseWorkersRunning(), 0);
  }
  EXPECT_EQ(mixer.started.front(), 6);  // group 3
}

TEST_F(SoundTest, PausedSamplesResumeAndVolumeChangesReachPlayingHandles) {
  OpenSound();
  mixer.chunkMs = 1000;
  SoundHandle a = Play("a.wav");
  mixer.chunkMs = 100000;
  SoundHandle b = Play("b.wav");
  clock.Advance(2000);  // a has finished, b plays on
  sound->PauseSamples();
  EXPECT_TRUE(mixer.channels[b.slot].paused);
  EXPECT_FALSE(mixer.channels[a.slot].paused);
  sound->ResumeSamples();
  EXPECT_FALSE(mixer.channels[b.slot].paused);

  // The handle keeps the base volume of 127 and reports it scaled, 76 at setting 5. Raising the
  // setting to 9 therefore brings it back to 127, which would be impossible from the scaled value
  // alone.
  sound->SetSampleState(b, 1, 127);
  EXPECT_EQ(sound->GetSampleState(b, 1), 76);
  settings.soundVolume = 9;
  sound->ApplySoundVolume();
  EXPECT_EQ(mixer.channels[b.slot].volume, 127);
  settings.soundVolume = 0;
  sound->ApplySoundVolume();
  for (int slot = 1; slot < 12; ++slot) EXPECT_EQ(mixer.channels[slot].volume, 0) << slot;
}

TEST_F(SoundTest, LoopingTrackFadesInOutAndResumesWhereItStopped) {
  OpenSound();
  uint32_t start = clock.Now();
  sound->PlayMusic("Dirt", 0, false);
  EXPECT_EQ(mixer.musicOpened.back(), dir.path() + "/mp3/Dirt.mp3");
  EXPECT_EQ(mixer.musicStartSeconds, 0.0);
  // The fade starts silent and then takes ten steps of a tenth of the target, rounded down: 76 * 1
  // / 10 is 7 and 76 * 2 / 10 is 15.
  EXPECT_EQ(VolumesSince(0), (std::vector<int>{0, 7, 15, 22, 30, 38, 45, 53, 60, 68, 76}));
  EXPECT_EQ(mixer.musicVolumes.back().first - mixer.musicVolumes[1].first, 900u);  // 9 steps of 100 ms
  EXPECT_TRUE(sound->IsMusicPlaying());
  EXPECT_EQ(sound->CurrentTrack(), "Dirt");

  clock.Advance(3000);
  // Read before the fade begins, since the saved position is where the track was when the fade
  // started, not where it was paused.
  double position = mixer.MusicPosition();
  size_t mark = mixer.musicVolumes.size();
  sound->FadeOutMusic();
  // The fade out stops at 7, and pausing the stream does the rest.
  EXPECT_EQ(VolumesSince(mark), (std::vector<int>{68, 60, 53, 45, 38, 30, 22, 15, 7}));
  EXPECT_TRUE(mixer.musicPaused);
  EXPECT_FALSE(sound->IsMusicPlaying());
  EXPECT_DOUBLE_EQ(sound->SavedPosition("Dirt"), position);
  EXPECT_EQ(sound->CurrentTrack(), "Dirt");  // kept current while paused

  sound->PlayMusic("Dirt", 0, false);
  EXPECT_DOUBLE_EQ(mixer.musicStartSeconds, position);
  EXPECT_TRUE(sound->IsMusicPlaying());
  EXPECT_GT(clock.Now() - start, 2700u);
}

TEST_F(SoundTest, TrackPlayedOnceStartsFromTheBeginningAtFullVolume) {
  OpenSound();
  sound->PlayMusic("Water", 0, false);
  sound->FadeOutMusic();
  // A negative position would mean that none is saved.
  ASSERT_GE(sound->SavedPosition("Water"), 0.0);
  size_t mark = mixer.musicVolumes.size();
  sound->PlayMusic("Water", 1, false);  // the current track, paused: requested again as it was
  EXPECT_EQ(mixer.musicLoops, 0);
  // A different track honours the play-once request: it starts at 0 and goes straight to 76
  // without a fade.
  sound->PlayMusic("aitheme0", 1, false);
  EXPECT_EQ(mixer.musicLoops, 1);
  EXPECT_EQ(mixer.musicStartSeconds, 0.0);
  EXPECT_EQ(mixer.musicVolumes.back().second, 76);
  EXPECT_GT(mixer.musicVolumes.size(), mark);
}

TEST_F(SoundTest, RepeatedRequestsDoNothing) {
  OpenSound();
  // Holding the worker back makes the second request arrive while the first is still pending. The
  // third, after the queue has run, meets a track that is already playing.
  workers->deferred = true;
  sound->PlayMusic("Dirt", 0, false);
  sound->PlayMusic("Dirt", 0, false);  // already requested
  EXPECT_EQ(workers->queued.size(), 1u);
  workers->RunQueued();
  size_t opened = mixer.musicOpened.size();
  sound->PlayMusic("Dirt", 0, true);  // current and playing
  EXPECT_TRUE(workers->queued.empty());
  EXPECT_EQ(mixer.musicOpened.size(), opened);
}

TEST_F(SoundTest, MusicFollowsTheMusicVolumeOnly) {
  OpenSound();
  settings.soundVolume = 0;
  sound->PlayMusic("Dirt", 0, false);  // effects off does not silence music
  EXPECT_TRUE(sound->IsMusicPlaying());
  settings.musicVolume = 9;
  // Restarting applies the changed setting to the current track: 9 gives the full 127, and 0
  // pauses it.
  sound->RestartMusic();
  EXPECT_EQ(mixer.musicVolume, 127);
  settings.musicVolume = 0;
  sound->RestartMusic();
  EXPECT_TRUE(mixer.musicPaused);
  EXPECT_FALSE(sound->IsMusicPlaying());
  // With music off a request is dropped entirely, so even the current track's name stays.
  sound->PlayMusic("Water", 0, false);
  EXPECT_EQ(sound->CurrentTrack(), "Dirt");
}

TEST_F(SoundTest, RestartWithoutAStreamPicksTerrainOrCombatMusic) {
  OpenSound();
  host.terrain = 8;
  sound->RestartMusic();
  EXPECT_EQ(sound->CurrentTrack(), "Water");
  // A fresh manager has no stream again. The host keeps terrain 8, so the second half also shows
  // that combat takes precedence over terrain.
  TearDown();
  SetUp();
  OpenSound();
  host.combatOpen = true;
  sound->RestartMusic();
  std::string track = sound->CurrentTrack();
  // Any of the four combat tracks will do, as the choice is not fixed.
  EXPECT_TRUE(track == "combat01" || track == "combat02" || track == "combat03" || track == "combat04") << track;
}

TEST_F(SoundTest, TerrainMusicTable) {
  struct Case {
    int terrain, index;
    const char* track;
  } cases[] = {{0, 8, "Dirt"}, {1, 7, "Dirt"}, {2, 3, "Dirt"}, {5, 9, "Dirt"}, {6, 10, "Dirt"}, {8, 2, "Water"}, {9, 0, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(SoundManager::TerrainMusicIndex(c.terrain), c.index) << c.terrain;
    EXPECT_STREQ(SoundManager::TerrainTrack(c.index), c.track) << c.index;
  }
  OpenSound();
  // An index without a track is returned unchanged and opens nothing; 0 means the track was
  // requested.
  EXPECT_EQ(sound->PlayTerrainMusic(1), 1);
  EXPECT_EQ(sound->PlayTerrainMusic(11), 11);
  EXPECT_TRUE(mixer.musicOpened.empty());
  EXPECT_EQ(sound->PlayTerrainMusic(2), 0);
  EXPECT_EQ(sound->CurrentTrack(), "Water");
}

TEST_F(SoundTest, SavedPositionsKeepTheFiftyMostRecentTracks) {
  OpenSound();
  // Two tracks more than the limit are played, so the two oldest, t0 and t1, lose their positions.
  // The second that passes before each fade makes the saved positions greater than zero.
  for (int i = 0; i < 52; ++i) {
    sound->PlayMusic("t" + std::to_string(i), 0, false);
    clock.Advance(1000);
    sound->FadeOutMusic();
  }
  EXPECT_EQ(sound->SavedPositionCount(), SoundManager::MAX_SAVED_POSITIONS);
  EXPECT_LT(sound->SavedPosition("t0"), 0);
  EXPECT_LT(sound->SavedPosition("t1"), 0);
  EXPECT_GT(sound->SavedPosition("t51"), 0);
}

TEST_F(SoundTest, AMissingTrackPlaysNothingAndKeepsItsName) {
  OpenSound();
  mixer.musicExists = false;
  sound->PlayMusic("Nowhere", 0, false);
  EXPECT_FALSE(sound->IsMusicPlaying());
  // The requested name becomes current even though no stream could be opened.
  EXPECT_EQ(sound->CurrentTrack(), "Nowhere");
}

TEST_F(SoundTest, ShutdownStopsFadesAndNothingTouchesTheMixerAfterClose) {
  OpenSound();
  sound->PlayMusic("Dirt", 0, false);
  host.shuttingDown = true;
  size_t mark = mixer.musicVolumes.size();
  sound->FadeOutMusic();  // no new worker once shutdown has begun
  EXPECT_EQ(mixer.musicVolumes.size(), mark);
  // Shutdown is withdrawn so that the silence after Close can be put down to Close alone.
  host.shuttingDown = false;
  sound->Close();
  EXPECT_TRUE(sound->SoundClosed());
  EXPECT_FALSE(Play("button.wav"));
  sound->PlayMusic("Water", 0, false);
  sound->RestartMusic();
  EXPECT_EQ(mixer.callsAfterClose, 0);
}

// Real threads: closing while a fire-and-forget sample plays ends its worker.
TEST(SoundThreads, CloseEndsAReleaseWorkerThatIsStillWaiting) {
  // The mixer and samples are declared outside the block so that they outlive the manager and its
  // thread.
  FakeMixer mixer;
  TestSamples samples;
  platform::SetAudioMixer(&mixer);
  // The settings are global, and a volume of 0 left by another test would keep the sample from
  // starting.
  settings.soundVolume = 5;
  {
    SoundManager manager;
    manager.SetSampleSource(&samples);
    soundManager = &manager;
    manager.Open(-1);
    PlaySoundAndForget("newday.wav", 30000, 3);
    EXPECT_EQ(manager.ReleaseWorkersRunning(), 1);
    // Close must wake the worker and wait for it, well before its timeout of 30 seconds. Otherwise
    // the worker could reach the mixer after it was closed.
    manager.Close();
    EXPECT_EQ(manager.ReleaseWorkersRunning(), 0);
    EXPECT_EQ(mixer.callsAfterClose, 0);
    soundManager = nullptr;
  }
  // The worker gave the sample back when sound closed under it.
  EXPECT_EQ(samples.released, std::vector<std::string>{"newday.wav"});
  platform::SetAudioMixer(nullptr);
}

}  // namespace

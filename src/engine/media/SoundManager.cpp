// The sound manager's rules that are easy to break:
//
// - Locks. The music lock is held by a music worker for its whole run (fades included), so
//   track changes are serialised; the fades leave the sample lock while they sleep, so samples
//   keep playing meanwhile. Order: music lock, sample lock, track-name lock; a thread holding
//   the track-name lock takes no other lock. Every mixer call is made under the sample lock,
//   after checking that sound is not stopping, so once Close has taken that lock no worker
//   reaches the mixer again.
//
// - Handles. A channel taken over by another sample gets a new play number; whoever still
//   holds the old handle (a release worker, a caller waiting on its sound) finds the play gone
//   and neither waits on nor ends the newcomer.
//
// - Volumes. The music setting alone decides whether music plays, and a run without an output
//   device leaves the saved sound volume alone (it just plays nothing).
#include "engine/media/SoundManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/media/MediaHost.h"
#include "engine/media/VideoPlayer.h"
#include "engine/res/ResourceManager.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

SoundManager* soundManager = nullptr;
Sample* buttonClickSample = nullptr;
int32_t memoryBudget = 5;

namespace {

// Handle slots of each sound group: [first, end).
constexpr int kGroupFirst[4] = {0, 1, 2, 6};
// Group 2 owns slots 2 to 5 and group 3 slots 6 to 13. Groups 0 and 1 have one slot each, so a new
// sound there replaces the one still playing.
constexpr int kGroupEnd[4] = {1, 2, 6, 14};

// Terrain 0 to 9 to music index.
constexpr int kTerrainMusic[10] = {8, 7, 3, 4, 5, 9, 10, 6, 2, 0};

platform::AudioMixer& Mixer() { return platform::Audio(); }

// Samples come from the resource cache.
class CacheSampleSource : public SampleSource {
 public:
  Sample* Get(const char* name) override { return GetSample(name); }
  void Release(Sample* sample) override { ResourceManager::Release(sample); }
};

CacheSampleSource& DefaultSamples() {
  static CacheSampleSource source;
  return source;
}

// Runs each piece of work on its own thread. Finished threads are joined on the next Start, the
// rest in JoinAll.
class ThreadWorkers : public SoundWorkers {
 public:
  ~ThreadWorkers() override { JoinAll(); }

  void Start(std::function<void()> work) override {
    std::lock_guard lock(mutex_);
    Reap();
    // Shared by the thread and its list entry, so the flag stays valid wherever the vector moves
    // the entry.
    auto done = std::make_shared<std::atomic<bool>>(false);
    workers_.push_back({std::thread([work = std::move(work), done] {
                          work();
                          platform::ReleaseAudioThreadState();
                          *done = true;
                        }),
                        done});
  }

  void Sleep(uint32_t ms, const std::function<bool()>& stop) override {
    uint32_t deadline = platform::TimeGetTime() + ms;
    for (;;) {
      uint32_t now = platform::TimeGetTime();
      if (platform::TimeReached(now, deadline) || stop()) return;
      uint32_t left = deadline - now;
      // Sleeping in slices of at most 10 ms lets a stop request be noticed quickly; a 25 ms wait
      // sleeps about 10, 10 and 5.
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min<uint32_t>(left, 10)));
    }
  }

  void JoinAll() override {
    std::vector<Worker> all;
    {
      std::lock_guard lock(mutex_);
      // The list is taken out under the mutex but joined after it is released, so a long join does
      // not block other users of the list.
      all.swap(workers_);
    }
    for (auto& w : all) w.thread.join();
  }

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  // The caller holds mutex_. Only threads whose flag is set are joined, so this hardly waits; a
  // std::thread must be joined before it is erased.
  void Reap() {
    for (auto it = workers_.begin(); it != workers_.end();) {
      if (*it->done) {
        it->thread.join();
        it = workers_.erase(it);
      } else {
        ++it;
      }
    }
  }
  std::mutex mutex_;
  std::vector<Worker> workers_;
};

}  // namespace

std::unique_ptr<SoundWorkers> MakeThreadWorkers() { return std::make_unique<ThreadWorkers>(); }

SoundManager::SoundManager() : workers_(MakeThreadWorkers()) {}

SoundManager::~SoundManager() {
  if (state == MANAGER_OPEN) Close();
  closing_ = true;
  // Workers capture this object, so they must all have ended before its members are destroyed.
  workers_->JoinAll();
}

void SoundManager::SetSampleSource(SampleSource* source) { samples_ = source; }
void SoundManager::SetWorkers(std::unique_ptr<SoundWorkers> workers) {
  // The old workers finish before their owner is replaced.
  if (workers_) workers_->JoinAll();
  workers_ = std::move(workers);
}
SampleSource& SoundManager::Samples() { return samples_ ? *samples_ : DefaultSamples(); }

int SoundManager::Main(InputEvent&) { return EVENT_UNUSED; }

// ---------------------------------------------------------------------------------------
// Opening and closing

int SoundManager::Open(int newPriority) {
  // Once Close has set soundClosed_, a later Open skips the device and the channels and only marks
  // the manager open.
  if (!soundClosed_) {
    Lock lock(sampleLock_);
    std::fill(std::begin(plays_), std::end(plays_), 0u);
    handleCount_ = 0;
    samplesReady_ = false;
    if (!driver_) {
      // 22050 Hz 16-bit mono, then lower rates; then the same rates at 8 bits.
      int rate = 22050, bits = 16;
      // Tries 22050 and 11025 Hz at 16 bits, then both again at 8 bits. If all four fail, driver_
      // stays false and Open still returns 0, so the program runs on without sound.
      while (!driver_) {
        if (Mixer().OpenDevice(rate, bits, 1)) {
          driver_ = true;
          break;
        }
        rate /= 2;
        if (rate < 11025) {
          if (bits == 8) break;
          bits = 8;
          rate = 22050;
        }
      }
    }
    soundsAllowed_ = true;
    // The mixer may grant fewer channels than asked for; handleCount_ then bounds every loop over
    // slots and every handle check.
    if (driver_) handleCount_ = std::clamp(Mixer().AllocateChannels(MAX_HANDLES), 0, MAX_HANDLES);
    samplesReady_ = true;
  }
  SetName("soundManager");
  kind = MANAGER_SOUND;
  priority = newPriority;
  state = MANAGER_OPEN;
  return 0;
}

void SoundManager::Close() {
  if (state != MANAGER_OPEN) return;
  soundsAllowed_ = true;
  VideoPlayer::Shutdown();
  // Gives release workers up to one second (20 waits of 50 ms) to finish their sounds. This comes
  // before closing_ is set, because that flag cuts their waits short.
  for (int i = 0; i < 20 && releaseWorkers_ > 0; ++i) platform::SleepMs(50);
  // Must be set before the music lock is asked for: a fading worker keeps that lock for its whole
  // run and leaves early only when it sees the flag.
  closing_ = true;
  {
    Lock music(musicLock_);
    Lock sample(sampleLock_);
    if (driver_) {
      Mixer().PauseMusic();
      Mixer().CloseMusic();
      for (int slot = 0; slot < handleCount_; ++slot) Mixer().HaltChannel(slot);
      Mixer().CloseDevice();
    }
    streamOpen_ = false;
    musicPlaying_ = false;
    soundClosed_ = true;
  }
  // Joined only after both locks are released, since a worker may still need them to finish;
  // joining inside the block could deadlock.
  workers_->JoinAll();
  state = MANAGER_CLOSED;
}

// ---------------------------------------------------------------------------------------
// Volumes and flags

int SoundManager::ScaleVolume(int base, int which) {
  int setting = which == MUSIC ? settings.musicVolume : settings.soundVolume;
  if (setting < 1 || setting > 10) return 0;
  // For base 127, setting 5 gives 127 * 6 / 10 = 76, and setting 10 gives 139, held to 127. The
  // lower bound keeps quiet sounds audible: base 3 at setting 1 works out as 0 and becomes 1.
  return std::clamp(base * (setting + 1) / 10, 1, 127);
}

int SoundManager::TerrainMusicIndex(int terrain) {
  return terrain >= 0 && terrain < 10 ? kTerrainMusic[terrain] : 0;
}

const char* SoundManager::TerrainTrack(int musicIndex) {
  if (musicIndex == 2) return "Water";
  if (musicIndex >= 3 && musicIndex <= 10) return "Dirt";
  return "";
}

// Workers and waiting loops poll this. Callers test it again after each time they have let go of
// the sample lock.
bool SoundManager::Stopping() const { return closing_ || soundClosed_ || Host().ShuttingDown(); }

bool SoundManager::CanPlay() const {
  return !soundClosed_ && driver_ && (soundsAllowed_ || Host().ComputerPlaysLocal());
}

// Call with the sample lock held, as play numbers change under it. A handle for slot 3, play 7
// stops matching once another sample takes slot 3 and makes it play 8.
bool SoundManager::Owns(SoundHandle handle) const {
  return handle.slot >= 0 && handle.slot < handleCount_ && plays_[handle.slot] == handle.play;
}

bool SoundManager::IsPlaying(SoundHandle handle) {
  Lock lock(sampleLock_);
  // Also false once sound is stopping or the channel has been taken over, which ends any loop
  // waiting on the handle.
  return !Stopping() && Owns(handle) && Mixer().IsChannelPlaying(handle.slot);
}

void SoundManager::ServeLocked() {
  // The mixer needs no servicing; the short wait keeps the pace the callers expect.
  platform::SleepMs(1);
}

void SoundManager::Service() {
  Lock lock(sampleLock_);
  ServeLocked();
}

// ---------------------------------------------------------------------------------------
// Samples

SoundHandle SoundManager::PlaySample(Sample* sample) {
  if (!CanPlay() || settings.soundVolume == 0 || !sample || !samplesReady_ || sample->volume == 0) {
    return {};
  }
  Lock lock(sampleLock_);
  // The checks above ran without the lock, so sound may have begun to close in between.
  if (Stopping()) return {};
  int group = std::clamp(sample->group, 0, 3);
  int first = kGroupFirst[group];
  // With only 8 channels granted, group 3 shrinks to slots 6 and 7; with 2, group 2 has none and
  // its sounds are dropped.
  int end = std::min(kGroupEnd[group], handleCount_);
  if (first >= end) return {};
  int slot = -1;
  for (int s = first; s < end; ++s) {
    if (!Mixer().IsChannelPlaying(s)) {
      slot = s;
      break;
    }
  }
  if (slot < 0) {
    // Take over the slot the rotating pointer names; the group's last slot is only ever
    // found finished, never taken over.
    slot = groupPointer_[group];
    // The pointer may lie outside the group, so it is brought back to the first slot. In group 2,
    // pointer 4 takes slot 4 and moves on to 5; pointer 5 would move on to 6, so slot 2 is taken
    // and the pointer is set to 2.
    if (slot < first || slot >= end) slot = first;
    int next = slot + 1;
    if (next >= end) slot = next = first;
    groupPointer_[group] = next;
  }
  Mixer().HaltChannel(slot);
  // Counted up before anything can fail, so the previous owner's handle is dead even if the new
  // sound does not start.
  ++plays_[slot];
  slotVolume_[slot] = static_cast<int16_t>(sample->volume);
  // Prepared on the first play and kept for later ones; the sample's destructor frees it.
  if (!sample->chunk) sample->chunk = Mixer().LoadChunk(sample->data.data(), sample->data.size());
  if (!sample->chunk) return {};
  // Set before the channel starts, so the sound does not begin at the level its predecessor left.
  Mixer().SetChannelVolume(slot, ScaleVolume(sample->volume, 0));
  if (!Mixer().PlayChannel(slot, sample->chunk, sample->loops)) return {};
  // Kept so that SetSampleState can start the same sound again on this channel.
  slotChunk_[slot] = sample->chunk;
  slotLoops_[slot] = sample->loops;
  SoundHandle handle{slot, plays_[slot]};
  sample->handle = handle;
  ServeLocked();
  return handle;
}

bool SoundManager::WaitForSample(SoundHandle handle, int timeoutMs) {
  if (timeoutMs < 0) timeoutMs = 4000;
  uint32_t deadline = platform::TimeGetTime() + static_cast<uint32_t>(timeoutMs);
  // The sample lock is taken only inside IsPlaying, so workers can use the mixer while the
  // interface is pumped. A timeout of 0 does not wait at all.
  while (IsPlaying(handle) && !platform::TimeReached(platform::TimeGetTime(), deadline)) {
    Host().IdleAndPump();
    platform::SleepMs(1);
  }
  // False means the time ran out with the sound still playing; a sound that was taken over counts
  // as finished.
  return !IsPlaying(handle);
}

void SoundManager::StopSample(SoundHandle handle) {
  Lock lock(sampleLock_);
  if (!Stopping() && Owns(handle)) Mixer().HaltChannel(handle.slot);
}

void SoundManager::EndAllSamplesLocked() {
  if (Stopping()) return;
  for (int slot = 0; slot < handleCount_; ++slot) Mixer().HaltChannel(slot);
}

void SoundManager::StopAllSamples(bool fadeMusic) {
  {
    Lock lock(sampleLock_);
    // Forgets what PauseSamples noted, so a later ResumeSamples does not bring back sounds that
    // were stopped here.
    std::fill(std::begin(wasPlaying_), std::end(wasPlaying_), false);
    EndAllSamplesLocked();
  }
  if (fadeMusic) FadeOutMusic();
}

void SoundManager::SetSampleState(SoundHandle handle, int operation, int value) {
  Lock lock(sampleLock_);
  if (Stopping() || !Owns(handle)) return;
  if (operation == 1 || operation == 100) {
    Mixer().SetChannelVolume(handle.slot, ScaleVolume(value, 0));
    // The unscaled value is stored, so ApplySoundVolume can work out the level afresh when the
    // setting changes.
    slotVolume_[handle.slot] = static_cast<int16_t>(value);
  } else if (operation == 5) {
    // Restarts under the same play number, so the caller's handle stays valid.
    Mixer().PlayChannel(handle.slot, slotChunk_[handle.slot], slotLoops_[handle.slot]);
  }
}

int SoundManager::GetSampleState(SoundHandle handle, int operation) {
  Lock lock(sampleLock_);
  if (Stopping() || !Owns(handle)) return 0;
  if (operation == 1) return Mixer().ChannelVolume(handle.slot);
  if (operation == 4) return Mixer().IsChannelPlaying(handle.slot) ? 1 : 0;
  return 0;
}

void SoundManager::ApplySoundVolume() {
  Lock lock(sampleLock_);
  if (Stopping() || !driver_) return;
  int setting = settings.soundVolume;
  // Slot 0, the only one of group 0, is left out. Slots silenced by setting 0 get their level back
  // from slotVolume_ if they are still playing when the setting is raised.
  for (int slot = 1; slot < handleCount_; ++slot) {
    if (setting == 0) {
      Mixer().SetChannelVolume(slot, 0);
    } else if (Mixer().IsChannelPlaying(slot)) {
      Mixer().SetChannelVolume(slot, ScaleVolume(slotVolume_[slot], 0));
    }
  }
}

void SoundManager::PauseSamples() {
  {
    Lock lock(sampleLock_);
    if (Stopping() || !driver_) return;
    for (int slot = 0; slot < handleCount_; ++slot) {
      // Channels that were already paused are not marked, so ResumeSamples leaves them paused.
      wasPlaying_[slot] = Mixer().IsChannelPlaying(slot) && !Mixer().IsChannelPaused(slot);
      if (wasPlaying_[slot]) Mixer().PauseChannel(slot);
    }
  }
  FadeOutMusic();
}

void SoundManager::ResumeSamples() {
  Lock lock(sampleLock_);
  if (Stopping() || !driver_) return;
  for (int slot = 0; slot < handleCount_; ++slot) {
    // The channel may have been halted or given to another sound since the pause, so it must still
    // be paused to be resumed.
    if (wasPlaying_[slot] && Mixer().IsChannelPaused(slot)) Mixer().ResumeChannel(slot);
    wasPlaying_[slot] = false;
  }
}

void SoundManager::StartReleaseWorker(Sample* sample, SoundHandle handle, int timeoutMs) {
  if (Host().ShuttingDown() || closing_) return;
  if (timeoutMs < 0) timeoutMs = 10000;
  // Counted before the worker starts, so Close cannot miss one that is about to run.
  ++releaseWorkers_;
  workers_->Start([this, sample, handle, timeoutMs] {
    int waited = 0;
    // Time is counted in whole steps of 100 ms, so a timeout of 250 waits up to 300.
    while (!Stopping() && IsPlaying(handle) && waited < timeoutMs) {
      workers_->Sleep(100, [this] { return Stopping(); });
      waited += 100;
    }
    if (!Host().ShuttingDown()) {
      {
        Lock lock(sampleLock_);
        // Halted before the release, because giving back the last reference may destroy the sample
        // and free the chunk the channel is playing.
        if (!Stopping() && Owns(handle)) Mixer().HaltChannel(handle.slot);
      }
      Samples().Release(sample);
    }
    --releaseWorkers_;
  });
}

// ---------------------------------------------------------------------------------------
// Music

bool SoundManager::IsMusicPlaying() const { return !soundClosed_ && musicPlaying_; }

// Asks the mixer itself, unlike IsMusicPlaying, which reports a flag that stays set after a track
// has run out.
bool SoundManager::MusicStreamPlaying() {
  Lock lock(sampleLock_);
  return !Stopping() && streamOpen_ && Mixer().IsMusicPlaying();
}

std::string SoundManager::CurrentTrack() {
  Lock lock(trackLock_);
  return currentTrack_;
}

std::string SoundManager::RequestedTrack() {
  Lock lock(trackLock_);
  return requestedTrack_;
}

double SoundManager::SavedPosition(const std::string& track) {
  Lock lock(trackLock_);
  for (const auto& [name, seconds] : savedPositions_) {
    if (name == track) return seconds;
  }
  // No position is recorded; MusicStartWorker turns this into a start from 0.
  return -1;
}

int SoundManager::SavedPositionCount() {
  Lock lock(trackLock_);
  return static_cast<int>(savedPositions_.size());
}

void SoundManager::RecordPosition(const std::string& track, double seconds) {
  Lock lock(trackLock_);
  auto it = std::find_if(savedPositions_.begin(), savedPositions_.end(),
                         [&](const auto& entry) { return entry.first == track; });
  // A track recorded again moves to the back, which keeps the list in order of age with the oldest
  // at the front.
  if (it != savedPositions_.end()) savedPositions_.erase(it);
  // A full table gives up the position recorded longest ago.
  if (savedPositions_.size() >= MAX_SAVED_POSITIONS) savedPositions_.erase(savedPositions_.begin());
  savedPositions_.emplace_back(track, seconds);
}

void SoundManager::RequestCurrentAgain() {
  Lock lock(trackLock_);
  requestedTrack_ = currentTrack_;
  requestedLoops_ = currentLoops_;
}

void SoundManager::StartMusicWorker() {
  if (Host().ShuttingDown() || closing_) return;
  workers_->Start([this] { MusicStartWorker(); });
}

void SoundManager::StartFadeOutWorker() {
  if (Host().ShuttingDown() || closing_) return;
  workers_->Start([this] { PauseMusic(); });
}

void SoundManager::PlayMusic(const std::string& track, int loops, bool endSamples) {
  if (!CanPlay() || settings.musicVolume == 0) return;
  bool isCurrent;
  {
    Lock lock(trackLock_);
    if (track == requestedTrack_) return;  // already on its way
    // Compared under the same lock that stores the request, so a worker cannot change the current
    // track in between.
    isCurrent = track == currentTrack_;
    if (!isCurrent) {
      requestedTrack_ = track;
      requestedLoops_ = loops;
    }
  }
  if (isCurrent) {
    if (MusicStreamPlaying()) return;  // the track goes on
    // The current track has stopped or was faded out, so it is requested anew, with the loop count
    // it had before.
    RequestCurrentAgain();
    if (RequestedTrack().empty()) return;
  }
  {
    Lock lock(sampleLock_);
    if (endSamples) {
      std::fill(std::begin(wasPlaying_), std::end(wasPlaying_), false);
      EndAllSamplesLocked();
    }
    ServeLocked();
  }
  StartMusicWorker();
}

void SoundManager::ReplayCurrentMusic() {
  RequestCurrentAgain();
  StartMusicWorker();
}

void SoundManager::FadeOutMusic() {
  // Handed to a worker because the fade sleeps for about 0.9 seconds, too long to hold up the
  // caller.
  if (MusicStreamPlaying()) StartFadeOutWorker();
}

void SoundManager::PauseMusic() {
  Lock music(musicLock_);
  Lock sample(sampleLock_);
  if (streamOpen_ && musicPlaying_ && !Stopping()) {
    // Recorded before the fade, so the track later resumes from where the fade began.
    RecordPosition(CurrentTrack(), Mixer().MusicPosition());
    int start = Mixer().MusicVolume();
    if (start == 0) {
      Mixer().PauseMusic();
    } else {
      // Each step takes a tenth of the starting volume off, the level kept exact and applied
      // truncated.
      bool interrupted = false;
      for (int step = 1; step <= 9; ++step) {
        // From a volume of 76 the steps give 68, 60, 53 and so on down to 7, then the music is
        // paused.
        Mixer().SetMusicVolume(start * (10 - step) / 10);
        // Samples can play during the sleep, while the music lock stays held and keeps other track
        // changes out.
        sample.unlock();
        workers_->Sleep(100, [this] { return Stopping(); });
        sample.lock();
        if (Stopping()) {
          interrupted = true;
          break;
        }
      }
      if (!interrupted) Mixer().PauseMusic();
    }
  }
  // Cleared even when the fade was cut short. The stream stays open, and RestartMusic reads that
  // pair as a track to replay.
  musicPlaying_ = false;
}

void SoundManager::MusicStartWorker() {
  Lock music(musicLock_);
  const int target = ScaleVolume(127, MUSIC);
  // Two workers may be started for one request. The first takes it and clears it; the second gets
  // the music lock later, finds nothing and leaves the new track alone.
  if (RequestedTrack().empty()) return;
  // Takes the music lock a second time on this thread, so that lock must allow re-entry.
  PauseMusic();
  {
    Lock sample(sampleLock_);
    if (streamOpen_ && !Stopping()) Mixer().CloseMusic();
    streamOpen_ = false;
  }
  std::string path;
  int loops;
  {
    Lock lock(trackLock_);
    // Read only after the old track has faded, so a request made during the fade is the one that
    // plays.
    currentTrack_ = requestedTrack_;
    currentLoops_ = requestedLoops_;
    requestedTrack_.clear();
    path = "mp3\\" + currentTrack_ + ".mp3";
    loops = currentLoops_;
  }
  if (target == 0 || Stopping()) return;
  Lock sample(sampleLock_);
  if (Stopping()) return;
  streamOpen_ = Mixer().OpenMusic(platform::ResolveGamePath(path));
  if (!streamOpen_) return;  // a missing track plays nothing; its name stays current
  musicPlaying_ = true;
  if (!Host().AppActive()) return;
  // A loop count of 0 starts silent at the saved position and fades in; any other count starts at
  // full volume from the beginning.
  Mixer().SetMusicVolume(loops != 0 ? target : 0);
  double from = loops == 0 ? std::max(0.0, SavedPosition(CurrentTrack())) : 0.0;
  Mixer().StartMusic(loops, from);
  if (loops != 0) return;
  // Fade in: each step adds a tenth of the target, the level kept exact and applied truncated.
  for (int step = 1; step <= 9; ++step) {
    // For a target of 76 the steps are 7, 15, 22 and so on up to 68; the line after the loop sets
    // the full 76.
    Mixer().SetMusicVolume(target * step / 10);
    sample.unlock();
    workers_->Sleep(100, [this] { return Stopping(); });
    sample.lock();
    if (Stopping()) return;
  }
  Mixer().SetMusicVolume(target);
}

// Chooses the action under both locks but carries it out after releasing them, since the workers
// it starts need the music lock. While a track change is running, the call waits for it to end.
void SoundManager::RestartMusic() {
  enum { NOTHING, FADE_OUT, REPLAY, COMBAT, TERRAIN } action = NOTHING;
  {
    Lock music(musicLock_);
    Lock sample(sampleLock_);
    if (!driver_ || Stopping()) return;
    const int target = ScaleVolume(127, MUSIC);
    if (target == 0) {
      if (streamOpen_ && Mixer().IsMusicPlaying()) {
        ServeLocked();
        action = FADE_OUT;
      }
    } else if (streamOpen_) {
      if (musicPlaying_) {
        Mixer().SetMusicVolume(target);
      } else {
        // The stream is open but was faded out, so the same track is requested again.
        action = REPLAY;
      }
    } else {
      action = Host().CombatOpen() ? COMBAT : TERRAIN;
    }
  }
  switch (action) {
    case FADE_OUT:
      platform::SleepMs(5);
      StartFadeOutWorker();
      break;
    case REPLAY:
      ReplayCurrentMusic();
      break;
    case COMBAT: {
      char track[16];
      std::snprintf(track, sizeof(track), "combat%02d", LocalRandomInRange(1, 4));
      // A number of 3 gives "combat03". The last argument ends all running samples, which the
      // terrain case does not do.
      PlayMusic(track, 0, true);
      break;
    }
    case TERRAIN: {
      const char* track = TerrainTrack(TerrainMusicIndex(Host().CurrentTerrain()));
      if (*track) PlayMusic(track, 0, false);
      break;
    }
    case NOTHING:
      break;
  }
}

void SoundManager::RefreshMusic() {
  if (soundsAllowed_ || Host().ComputerPlaysLocal()) RestartMusic();
}

int SoundManager::PlayTerrainMusic(int musicIndex) {
  // An index outside 2 to 10 is handed back unchanged and plays nothing; an accepted one returns
  // 0.
  if (musicIndex < 2 || musicIndex > 10) return musicIndex;
  PlayMusic(TerrainTrack(musicIndex), 0, false);
  return 0;
}

// ---------------------------------------------------------------------------------------
// Playing by name

SoundPlay PlaySound(const char* name) {
  if (!name || !soundManager) return {};
  Sample* sample = soundManager->Samples().Get(name);
  if (!sample) return {};
  sample->group = 2;
  // The caller owns the sample's reference even when the handle is empty, and gives it back
  // through WaitForSoundAndRelease or StopSoundAndRelease.
  return {sample, soundManager->PlaySample(sample)};
}

void WaitForSoundAndRelease(int timeoutMs, Sample* sample, SoundHandle handle) {
  if (!soundManager) return;
  soundManager->WaitForSample(handle, timeoutMs);
  if (Host().ShuttingDown()) return;
  // Matters after a timeout: the sound must be off the channel before its sample is given back.
  soundManager->StopSample(handle);
  if (sample) soundManager->Samples().Release(sample);
}

void StopSoundAndRelease(Sample* sample, SoundHandle handle) {
  if (!soundManager || !sample || Host().ShuttingDown()) return;
  soundManager->StopSample(handle);
  soundManager->Samples().Release(sample);
}

void PlaySoundAndForget(const char* name, int timeoutMs, int group) {
  // Checked before the sample is fetched, so nothing is loaded for a sound that would not be
  // heard.
  if (!soundManager || !name || !soundManager->CanPlay() || settings.soundVolume == 0) {
    return;
  }
  Sample* sample = soundManager->Samples().Get(name);
  if (!sample) return;
  sample->group = group;
  SoundHandle handle = soundManager->PlaySample(sample);
  soundManager->Service();
  if (Host().ShuttingDown()) return;
  // The worker takes over the reference. If the play failed, the empty handle ends its wait at
  // once and the sample is released straight away.
  soundManager->StartReleaseWorker(sample, handle, timeoutMs);
}

// SoundManager: everything the program sounds. Short samples play on up to 12 mixer channels
// shared by four sound groups; one music track streams from "mp3\NAME.mp3". Music changes and
// fades run on worker threads so the main thread never waits for them, and each
// fire-and-forget sample has a worker that gives it back to the cache when it ends.
//
// One instance, `soundManager`, created at start-up and deleted at shutdown. Three re-entrant
// locks keep the mixer and the track names consistent between the main thread and the workers;
// they are always taken in the order music lock, sample lock, track-name lock. Once the program
// begins to shut down (or the manager is closed) no worker touches the mixer again.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Manager.h"
#include "engine/media/Sample.h"

// Where samples come from and go back to: the resource cache in the game.
class SampleSource {
 public:
  virtual ~SampleSource() = default;
  virtual Sample* Get(const char* name) = 0;
  virtual void Release(Sample* sample) = 0;
};

// How the sound manager runs its workers. The game gives each worker a thread and lets it wait
// on the millisecond clock; tests run each worker at once on the caller's thread, its waits
// moving the virtual clock.
class SoundWorkers {
 public:
  virtual ~SoundWorkers() = default;
  virtual void Start(std::function<void()> work) = 0;
  // Lets `ms` milliseconds of clock time pass for a worker; returns early when `stop` answers
  // true.
  virtual void Sleep(uint32_t ms, const std::function<bool()>& stop) = 0;
  // Waits until every started worker has ended.
  virtual void JoinAll() = 0;
};

std::unique_ptr<SoundWorkers> MakeThreadWorkers();

// What PlaySound hands back: both are given back with WaitForSoundAndRelease or
// StopSoundAndRelease.
struct SoundPlay {
  Sample* sample = nullptr;
  SoundHandle handle;
};

class SoundManager : public Manager {
 public:
  static constexpr int MAX_HANDLES = 12;         // channels allocated at most
  static constexpr int HANDLE_SLOTS = 14;        // slots the groups name
  static constexpr int MAX_SAVED_POSITIONS = 50;  // music resume points kept
  static constexpr int MUSIC = 101;              // ScaleVolume: the music setting

  SoundManager();
  ~SoundManager() override;

  int Open(int priority) override;
  void Close() override;
  int Main(InputEvent& event) override;

  // Test seams: where samples come from, how workers run.
  void SetSampleSource(SampleSource* source);
  void SetWorkers(std::unique_ptr<SoundWorkers> workers);
  SampleSource& Samples();

  // Samples.
  SoundHandle PlaySample(Sample* sample);
  bool WaitForSample(SoundHandle handle, int timeoutMs);
  void StopSample(SoundHandle handle);
  void StopAllSamples(bool fadeMusic);
  void SetSampleState(SoundHandle handle, int operation, int value);
  int GetSampleState(SoundHandle handle, int operation);
  void ApplySoundVolume();
  void PauseSamples();
  void ResumeSamples();
  void Service();
  // Starts the worker that gives a fire-and-forget sample back after it ends.
  void StartReleaseWorker(Sample* sample, SoundHandle handle, int timeoutMs);

  // Music.
  void PlayMusic(const std::string& track, int loops, bool endSamples);
  void RestartMusic();
  void RefreshMusic();
  int PlayTerrainMusic(int musicIndex);
  void ReplayCurrentMusic();
  void FadeOutMusic();
  void PauseMusic();
  bool IsMusicPlaying() const;

  // A computer player's muted turn.
  void BeginMutedTurn() { soundsAllowed_ = false; }
  void AllowSounds() { soundsAllowed_ = true; }
  bool SoundsAllowed() const { return soundsAllowed_; }

  // Settings 1 to 10 scale base (0-127) by (setting + 1) / 10, at least 1 and at most 127;
  // other settings give 0. `which` is MUSIC for the music setting, anything else for sound.
  static int ScaleVolume(int base, int which);
  // The music index of an adventure map terrain (0 to 9).
  static int TerrainMusicIndex(int terrain);
  // The track a music index plays ("Water", "Dirt"), or "" for none.
  static const char* TerrainTrack(int musicIndex);

  // An output device exists, sound is not closed, and sounds are allowed or forced.
  bool CanPlay() const;

  // State for callers and tests.
  bool HasDriver() const { return driver_; }
  bool SoundClosed() const { return soundClosed_; }
  bool SamplesReady() const { return samplesReady_; }
  int HandleCount() const { return handleCount_; }
  std::string CurrentTrack();
  std::string RequestedTrack();
  // The saved position of a track in seconds, or -1 when none is kept.
  double SavedPosition(const std::string& track);
  int SavedPositionCount();
  int ReleaseWorkersRunning() const { return releaseWorkers_; }
  // True when this play still owns its channel and sounds.
  bool IsPlaying(SoundHandle handle);

 private:
  using Lock = std::unique_lock<std::recursive_mutex>;

  bool Stopping() const;             // shutdown has begun or sound is closed
  bool Owns(SoundHandle handle) const;  // the play still owns its slot (sample lock held)
  void EndAllSamplesLocked();
  void ServeLocked();
  void StartMusicWorker();
  void StartFadeOutWorker();
  void MusicStartWorker();
  void RecordPosition(const std::string& track, double seconds);
  void RequestCurrentAgain();
  bool MusicStreamPlaying();

  bool driver_ = false;
  bool samplesReady_ = false;
  int handleCount_ = 0;
  std::atomic<bool> soundsAllowed_{false};
  std::atomic<bool> soundClosed_{false};
  std::atomic<bool> closing_{false};
  std::atomic<bool> musicPlaying_{false};
  bool streamOpen_ = false;

  uint32_t plays_[HANDLE_SLOTS] = {};       // play number of each slot's current play
  int16_t slotVolume_[HANDLE_SLOTS] = {};   // sample volume last set on each slot
  bool wasPlaying_[HANDLE_SLOTS] = {};      // filled by PauseSamples
  platform::ChunkId slotChunk_[HANDLE_SLOTS] = {};  // what each slot last started
  int slotLoops_[HANDLE_SLOTS] = {};
  int groupPointer_[4] = {0, 1, 2, 6};      // rotating take-over pointer of each group

  std::recursive_mutex musicLock_;
  std::recursive_mutex sampleLock_;
  std::recursive_mutex trackLock_;

  std::string currentTrack_;
  int currentLoops_ = 0;
  std::string requestedTrack_;
  int requestedLoops_ = 0;
  std::vector<std::pair<std::string, double>> savedPositions_;  // oldest first

  std::atomic<int> releaseWorkers_{0};
  std::unique_ptr<SoundWorkers> workers_;
  SampleSource* samples_ = nullptr;
};

extern SoundManager* soundManager;
// The click every button plays, loaded at start-up through the cache (null when missing).
extern Sample* buttonClickSample;
// The program's memory budget: 5 until the main control routine starts, then 8000. The
// adventure screen's ambient sounds keep a sample for each 100 of it.
extern int32_t memoryBudget;

// Plays a sample by name on group 2; null pair when nothing plays.
SoundPlay PlaySound(const char* name);
// Waits (pumping messages) while the play sounds, at most timeoutMs (negative: 4000), then
// ends it and gives the sample back.
void WaitForSoundAndRelease(int timeoutMs, Sample* sample, SoundHandle handle);
void StopSoundAndRelease(Sample* sample, SoundHandle handle);
// Plays a sample by name on the group given; a worker gives it back when it ends or after
// timeoutMs (negative: 10000).
void PlaySoundAndForget(const char* name, int timeoutMs, int group);

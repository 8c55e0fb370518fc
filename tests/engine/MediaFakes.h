// Fakes for sound and video tests: a mixer that records what it is told and lets channels play
// for a set time on the virtual clock, workers that run at once (or when told) on the test's
// thread, a sample source, a decoder producing numbered frames, and a host with its own screen
// and a queue of input.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/media/MediaHost.h"
#include "engine/media/Sample.h"
#include "engine/media/SoundManager.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/VideoDecoder.h"

// Builds a mono 22050 Hz PCM WAV in memory with every sample byte zero, which is silence at 16
// bits but the lowest level at 8. The default 100 samples at 16 bits give 200 data bytes behind a
// 44-byte header.
inline std::vector<uint8_t> MakeWav(size_t samples, uint16_t bits = 16) {
  std::vector<uint8_t> w;
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i))); };
  auto u16 = [&](uint16_t v) { w.push_back(static_cast<uint8_t>(v)); w.push_back(static_cast<uint8_t>(v >> 8)); };
  uint32_t data = static_cast<uint32_t>(samples * bits / 8);
  w.insert(w.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
  // the data header make 36, so 200 data bytes give 236.
  u32(36 + data);
  w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(1);
  u16(1);
  u32(22050);
  u32(22050 * bits / 8);
  u16(static_cast<uint16_t>(bits / 8));
  u16(bits);
  w.insert(w.end(), {'d', 'a', 't', 'a'});
  u32(data);
  w.insert(w.end(), data, 0);
  return w;
}

// Nothing runs in the background here: a start stores the clock time, and the playing state and
// music position are worked out from the clock when asked. Moving the virtual clock is therefore
// enough to end a chunk.
class FakeMixer : public platform::AudioMixer {
 public:
  struct Channel {
    platform::ChunkId chunk = 0;
    bool playing = false;
    bool paused = false;
    int volume = 127;
    uint32_t endsAt = 0;
    int loops = 1;
  };

  std::function<bool(int, int, int)> accept = [](int, int, int) { return true; };
  std::vector<std::vector<int>> openAttempts;  // rate, bits, channels
  int channelsGranted = 12;
  // The default is about 74 hours, so chunks last until halted unless a test shortens it. It stays
  // below 2^31, which the signed comparison in IsChannelPlaying needs.
  uint32_t chunkMs = 0xFFFFFFF;  // how long a chunk plays (virtual ms)
  bool open = false;
  // Counts calls made while the device is not open, including those before the first OpenDevice.
  // Only methods that call Touch add to it; pausing a channel or reading a volume does not.
  int callsAfterClose = 0;
  Channel channels[16];
  std::vector<int> started;  // slot of every PlayChannel
  std::vector<int> halted;   // slot of every HaltChannel of a playing channel

  std::vector<std::string> musicOpened;
  bool musicExists = true;
  bool musicOpen = false, musicStarted = false, musicPaused = false;
  int musicLoops = -1;
  double musicStartSeconds = -1;
  uint32_t musicClockAtStart = 0;
  double musicPausedAt = 0;
  int musicVolume = 127;
  std::vector<std::pair<uint32_t, int>> musicVolumes;  // clock time, volume
  size_t clipSamples = 0;

  static uint32_t Now() { return platform::TimeGetTime(); }
  void Touch() {
    if (!open) ++callsAfterClose;
  }

  bool OpenDevice(int rate, int bits, int ch) override {
    openAttempts.push_back({rate, bits, ch});
    // A refused format leaves the device closed, even if an earlier attempt had opened it.
    open = accept(rate, bits, ch);
    return open;
  }
  void CloseDevice() override { open = false; }
  int AllocateChannels(int count) override { return std::min(count, channelsGranted); }
  platform::ChunkId LoadChunk(const uint8_t*, size_t) override {
    Touch();
    return nextChunk++;
  }
  void FreeChunk(platform::ChunkId) override {}
  bool PlayChannel(int c, platform::ChunkId chunk, int loops) override {
    Touch();
    // The whole slot is replaced except its volume, which carries over to the next chunk. The slot
    // number is not checked, so it must be 0 to 15.
    channels[c] = {chunk, true, false, channels[c].volume, Now() + chunkMs, loops};
    started.push_back(c);
    return true;
  }
  bool IsChannelPlaying(int c) override {
    Touch();
    Channel& ch = channels[c];
    // A paused channel still counts as playing, and loops 0 plays until halted; any other count
    // ends after one chunkMs. The signed difference survives clock wrap: with endsAt 5 and the
    // clock at 0xFFFFFFFB it is -10, so still playing. Pausing does not move endsAt.
    return ch.playing && (ch.paused || ch.loops == 0 || static_cast<int32_t>(Now() - ch.endsAt) < 0);
  }
  bool IsChannelPaused(int c) override { return IsChannelPlaying(c) && channels[c].paused; }
  void HaltChannel(int c) override {
    Touch();
    // Asked before the flag is cleared, so a channel that already ran out is not recorded. The
    // nested call also runs Touch, so one halt on a closed device counts twice.
    if (IsChannelPlaying(c)) halted.push_back(c);
    channels[c].playing = false;
  }
  void PauseChannel(int c) override { channels[c].paused = true; }
  void ResumeChannel(int c) override { channels[c].paused = false; }
  void SetChannelVolume(int c, int v) override {
    Touch();
    channels[c].volume = v;
  }
  int ChannelVolume(int c) override { return channels[c].volume; }

  bool OpenMusic(const std::string& path) override {
    Touch();
    musicOpened.push_back(path);
    // A missing track is still recorded in musicOpened, but leaves no music open.
    musicOpen = musicExists;
    musicStarted = false;
    return musicOpen;
  }
  void CloseMusic() override {
    Touch();
    musicOpen = musicStarted = false;
  }
  bool StartMusic(int loops, double seconds) override {
    Touch();
    musicStarted = true;
    musicPaused = false;
    musicLoops = loops;
    musicStartSeconds = seconds;
    musicClockAtStart = Now();
    return true;
  }
  void PauseMusic() override {
    Touch();
    // The position is taken before musicPaused is set, because afterwards MusicPosition returns
    // the stored value. A second pause keeps the first position.
    if (musicStarted && !musicPaused) musicPausedAt = MusicPosition();
    musicPaused = true;
  }
  bool IsMusicPlaying() override { return musicOpen && musicStarted && !musicPaused; }
  void SetMusicVolume(int v) override {
    Touch();
    musicVolume = v;
    musicVolumes.push_back({Now(), v});
  }
  int MusicVolume() override { return musicVolume; }
  double MusicPosition() override {
    if (!musicStarted) return 0;
    if (musicPaused) return musicPausedAt;
    // Started at 2.0 seconds, with the clock 1500 ms further on, this gives 3.5.
    return musicStartSeconds + (Now() - musicClockAtStart) / 1000.0;
  }
  void QueueClipAudio(const int16_t*, size_t count) override { clipSamples += count; }
  void ClearClipAudio() override {}
  bool OutputFormat(int& rate, int& ch) override {
    rate = 22050;
    ch = 1;
    return open;
  }

 private:
  platform::ChunkId nextChunk = 1;
};

// Runs each worker at once on the caller's thread, or queues it when `deferred` is set; a
// worker's sleep moves the virtual clock.
class TestWorkers : public SoundWorkers {
 public:
  bool deferred = false;
  std::deque<std::function<void()>> queued;

  void Start(std::function<void()> work) override {
    if (deferred) {
      queued.push_back(std::move(work));
    } else {
      work();
    }
  }
  void Sleep(uint32_t ms, const std::function<bool()>& stop) override {
    // The stop test is asked once, before the sleep; the clock then moves by the full time.
    if (!stop()) platform::SleepMs(ms);
  }
  void JoinAll() override { RunQueued(); }
  void RunQueued() {
    while (!queued.empty()) {
      // Taken off the queue before it runs, so work may queue more work, which this same loop also
      // runs.
      auto work = std::move(queued.front());
      queued.pop_front();
      work();
    }
  }
};

class TestSamples : public SampleSource {
 public:
  std::map<std::string, int> gets;
  std::vector<std::string> released;
  Sample* Get(const char* name) override {
    ++gets[name];
    std::string error;
    // Ownership leaves the smart pointer here; Release must be called to delete the sample.
    return Sample::FromEntry(name, MakeWav(100), error).release();
  }
  void Release(Sample* sample) override {
    // The name is copied before the sample is deleted.
    released.push_back(sample->Name());
    delete sample;
  }
};

class TestHost : public MediaHost {
 public:
  std::deque<InputEvent> events;
  std::vector<std::vector<int>> updates;  // x, y, width, height
  int fadesOut = 0, fadesIn = 0, pumps = 0, messages = 0;
  bool shuttingDown = false;
  bool combatOpen = false;
  int terrain = 0;
  std::vector<uint16_t> screen = std::vector<uint16_t>(800 * 600, 0);

  void IdleAndPump() override { ++pumps; }
  InputEvent GetEvent() override {
    // An empty queue yields a default event instead of waiting.
    if (events.empty()) return {};
    InputEvent e = events.front();
    events.pop_front();
    return e;
  }
  MediaScreen Screen() override { return {screen.data(), 800, 600, 800}; }
  void UpdateScreenRect(int x, int y, int w, int h) override { updates.push_back({x, y, w, h}); }
  void FadeOut() override { ++fadesOut; }
  void FadeIn() override { ++fadesIn; }
  void ShowMessage(const char*, const char*) override { ++messages; }
  bool ShuttingDown() override { return shuttingDown; }
  bool CombatOpen() override { return combatOpen; }
  int CurrentTerrain() override { return terrain; }
};

// Numbered frames: every pixel of frame n is 100 + n.
class FakeDecoder : public platform::VideoDecoder {
 public:
  FakeDecoder(std::string name, int width, int height, int frames)
      : name_(std::move(name)), width_(width), height_(height), frames_(frames),
        pixels_(static_cast<size_t>(width) * height, 0) {}
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  int FrameCount() const override { return frames_; }
  double FrameRate() const override { return 10.0; }
  bool NextFrame() override {
    // The frame number starts at -1, so the first call produces frame 0. With 3 frames, three
    // calls succeed with pixels 100, 101 and 102; the fourth fails and leaves 102 in place.
    if (frame_ + 1 >= frames_) return false;
    ++frame_;
    std::fill(pixels_.begin(), pixels_.end(), static_cast<uint16_t>(100 + frame_));
    return true;
  }
  int FrameNumber() const override { return frame_; }
  const uint16_t* Pixels() const override { return pixels_.data(); }
  bool Rewind() override {
    // The old pixels stay until the next NextFrame, which produces frame 0 again.
    frame_ = -1;
    return true;
  }
  std::string Format() const override { return "fake"; }
  platform::VideoDecodeTimes Times() const override { return {}; }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  int width_, height_, frames_;
  int frame_ = -1;
  std::vector<uint16_t> pixels_;
};

// AudioMixer: the sound output the game plays through. It stands where the original platform had
// its sound driver: one output device, a fixed set of sample channels playing WAV images from
// memory, one streamed music track, and one stream of clip audio that video playback feeds.
//
// Volumes are on the game's 0-127 scale; loop counts use the game's meaning (0 plays for ever,
// n plays n times). Every call may come from any thread: the sound manager serialises them
// under its own locks, and an implementation must stay safe when a call arrives after
// CloseDevice (it then does nothing). Chunks stay valid until FreeChunk, also across closing.
//
// The game uses the SDL2_mixer implementation; tests install a fake with SetAudioMixer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

using ChunkId = uint32_t;  // 0 means none

class AudioMixer {
 public:
  virtual ~AudioMixer() = default;

  // Opens the output device in the given PCM format; false when the device refuses it.
  virtual bool OpenDevice(int rate, int bits, int channels) = 0;
  // Stops everything and closes the device (the music and all chunks are forgotten by the
  // device; chunk ids stay valid for FreeChunk).
  virtual void CloseDevice() = 0;
  // Reserves up to `count` sample channels; answers how many exist.
  virtual int AllocateChannels(int count) = 0;

  // Prepares a WAV image for playing. The bytes are copied. 0 when they are not a WAV image
  // the device can play.
  virtual ChunkId LoadChunk(const uint8_t* wav, size_t size) = 0;
  virtual void FreeChunk(ChunkId chunk) = 0;

  virtual bool PlayChannel(int channel, ChunkId chunk, int loops) = 0;
  virtual bool IsChannelPlaying(int channel) = 0;  // true also while paused
  virtual bool IsChannelPaused(int channel) = 0;
  virtual void HaltChannel(int channel) = 0;
  virtual void PauseChannel(int channel) = 0;
  virtual void ResumeChannel(int channel) = 0;
  virtual void SetChannelVolume(int channel, int volume) = 0;
  virtual int ChannelVolume(int channel) = 0;

  // Music: one track at a time, opened from a real file path.
  virtual bool OpenMusic(const std::string& realPath) = 0;
  virtual void CloseMusic() = 0;
  // Starts the opened track at `seconds` from its start.
  virtual bool StartMusic(int loops, double seconds) = 0;
  virtual void PauseMusic() = 0;
  virtual bool IsMusicPlaying() = 0;  // started and not paused or finished
  virtual void SetMusicVolume(int volume) = 0;
  virtual int MusicVolume() = 0;
  // Seconds played since the start of the track (0 when nothing is open).
  virtual double MusicPosition() = 0;

  // Clip audio: signed 16-bit samples at the device's rate and channel count (see
  // OutputFormat), mixed over everything else until played out or cleared.
  virtual void QueueClipAudio(const int16_t* samples, size_t count) = 0;
  virtual void ClearClipAudio() = 0;
  // The opened device's rate and channel count; false when no device is open.
  virtual bool OutputFormat(int& rate, int& channels) = 0;
};

// Frees what the sound library kept for the calling thread; a worker thread that used the
// mixer calls it last.
void ReleaseAudioThreadState();

// The installed mixer (the SDL2_mixer one unless a test installed another).
AudioMixer& Audio();
// Installs a mixer (null restores the SDL2_mixer one). The caller keeps ownership.
void SetAudioMixer(AudioMixer* mixer);

}  // namespace platform

// The SDL2_mixer implementation of the sound output.
//
// Clip audio is mixed in after SDL_mixer has mixed the channels and the music (a post-mix
// hook), so a playing clip never takes one of the game's sample channels.
#include "platform/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>

namespace platform {

namespace {

// SDL_mixer's full volume is 128: 127 becomes 128 and 64 stays 64 (64.5 truncated).
int ToSdlVolume(int volume) { return std::clamp(volume, 0, 127) * MIX_MAX_VOLUME / 127; }

// Two locks divide the state: mutex_ covers the device, chunks, music and volumes, clipMutex_ only
// the clip queue. The audio thread's PostMix takes clipMutex_ alone; if it waited for mutex_, it
// could deadlock with a call that holds mutex_ while waiting for SDL's own audio lock.
class SdlMixer : public AudioMixer {
 public:
  ~SdlMixer() override { CloseDevice(); }

  bool OpenDevice(int rate, int bits, int channels) override {
    std::lock_guard lock(mutex_);
    // An open device keeps its format, whatever a second call asks for.
    if (open_) return true;
    if (!sdlAudio_) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
      // Stays set when opening the device fails below, so a retry does not initialise SDL audio
      // twice and CloseDevice still shuts it down.
      sdlAudio_ = true;
    }
    // Any depth other than 16 bits means unsigned 8-bit.
    Uint16 format = bits == 16 ? AUDIO_S16SYS : AUDIO_U8;
    if (Mix_OpenAudio(rate, format, channels, 1024) != 0) return false;
    Mix_Init(MIX_INIT_MP3);
    int gotRate = 0, gotChannels = 0;
    Uint16 gotFormat = 0;
    // The mixer's reported format is kept, not the requested one: PostMix and OutputFormat have to
    // match what is really mixed.
    Mix_QuerySpec(&gotRate, &gotFormat, &gotChannels);
    rate_ = gotRate;
    channels_ = gotChannels;
    format_ = gotFormat;
    open_ = true;
    // Installed last, because PostMix reads format_ without taking mutex_.
    Mix_SetPostMix(&SdlMixer::PostMix, this);
    return true;
  }

  void CloseDevice() override {
    std::lock_guard lock(mutex_);
    if (open_) {
      // The hook goes first, so that PostMix no longer runs while the rest is taken down.
      Mix_SetPostMix(nullptr, nullptr);
      Mix_HaltChannel(-1);
      Mix_HaltMusic();
      if (music_) Mix_FreeMusic(music_);
      music_ = nullptr;
      // Chunks are freed now, while the device that converted them is still open; their ids
      // stay known so that a later FreeChunk is harmless.
      for (auto& [id, chunk] : chunks_) {
        if (chunk) Mix_FreeChunk(chunk);
        chunk = nullptr;
      }
      Mix_CloseAudio();
      Mix_Quit();
      open_ = false;
    }
    // Outside the block above, since SDL audio can be up although the device never opened.
    if (sdlAudio_) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      sdlAudio_ = false;
    }
    std::lock_guard clip(clipMutex_);
    clip_.clear();
  }

  int AllocateChannels(int count) override {
    std::lock_guard lock(mutex_);
    if (!open_) return 0;
    return Mix_AllocateChannels(count);
  }

  ChunkId LoadChunk(const uint8_t* wav, size_t size) override {
    std::lock_guard lock(mutex_);
    // SDL takes the size as an int, hence the upper limit.
    if (!open_ || !wav || size == 0 || size > INT32_MAX) return 0;
    SDL_RWops* rw = SDL_RWFromConstMem(wav, static_cast<int>(size));
    if (!rw) return 0;
    // The 1 makes SDL_mixer close `rw` itself, also when loading fails.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
    if (!chunk) return 0;
    ChunkId id = nextChunk_++;
    chunks_[id] = chunk;
    return id;
  }

  void FreeChunk(ChunkId id) override {
    std::lock_guard lock(mutex_);
    auto it = chunks_.find(id);
    if (it == chunks_.end()) return;
    // The pointer is null when CloseDevice has already freed the chunk; then only the id is
    // dropped.
    if (it->second && open_) Mix_FreeChunk(it->second);  // also halts channels playing it
    chunks_.erase(it);
  }

  bool PlayChannel(int channel, ChunkId id, int loops) override {
    std::lock_guard lock(mutex_);
    auto it = chunks_.find(id);
    if (!open_ || it == chunks_.end() || !it->second) return false;
    // SDL_mixer counts repeats after the first play: 1 becomes 0, 3 becomes 2, and 0 (for ever)
    // becomes -1.
    return Mix_PlayChannel(channel, it->second, loops == 0 ? -1 : loops - 1) == channel;
  }

  bool IsChannelPlaying(int channel) override {
    std::lock_guard lock(mutex_);
    return open_ && Mix_Playing(channel) != 0;
  }
  bool IsChannelPaused(int channel) override {
    std::lock_guard lock(mutex_);
    return open_ && Mix_Paused(channel) != 0;
  }
  void HaltChannel(int channel) override {
    std::lock_guard lock(mutex_);
    if (open_) Mix_HaltChannel(channel);
  }
  void PauseChannel(int channel) override {
    std::lock_guard lock(mutex_);
    if (open_) Mix_Pause(channel);
  }
  void ResumeChannel(int channel) override {
    std::lock_guard lock(mutex_);
    if (open_) Mix_Resume(channel);
  }
  void SetChannelVolume(int channel, int volume) override {
    std::lock_guard lock(mutex_);
    if (!open_) return;
    // Kept on the game's scale, so ChannelVolume returns the clamped value that was set, free of
    // the rounding in ToSdlVolume.
    channelVolumes_[channel] = std::clamp(volume, 0, 127);
    Mix_Volume(channel, ToSdlVolume(volume));
  }
  int ChannelVolume(int channel) override {
    std::lock_guard lock(mutex_);
    auto it = channelVolumes_.find(channel);
    return it == channelVolumes_.end() ? 127 : it->second;
  }

  bool OpenMusic(const std::string& realPath) override {
    std::lock_guard lock(mutex_);
    if (!open_) return false;
    if (music_) Mix_FreeMusic(music_);
    // A failed load leaves music_ null with the old track already gone; StartMusic then returns
    // false.
    music_ = Mix_LoadMUS(realPath.c_str());
    return music_ != nullptr;
  }
  void CloseMusic() override {
    std::lock_guard lock(mutex_);
    if (!open_ || !music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
  }
  bool StartMusic(int loops, double seconds) override {
    std::lock_guard lock(mutex_);
    if (!open_ || !music_) return false;
    // Unlike for channels, the count here is the number of plays, so only 0 needs translating.
    if (Mix_PlayMusic(music_, loops == 0 ? -1 : loops) != 0) return false;
    // Can only follow the start, as it moves the playing track. Its result is ignored: a track
    // that cannot seek plays from its beginning.
    if (seconds > 0) Mix_SetMusicPosition(seconds);
    return true;
  }
  void PauseMusic() override {
    std::lock_guard lock(mutex_);
    if (open_) Mix_PauseMusic();
  }
  bool IsMusicPlaying() override {
    std::lock_guard lock(mutex_);
    // Mix_PlayingMusic stays true during a pause, hence the separate test.
    return open_ && music_ && Mix_PlayingMusic() && !Mix_PausedMusic();
  }
  void SetMusicVolume(int volume) override {
    std::lock_guard lock(mutex_);
    musicVolume_ = std::clamp(volume, 0, 127);
    if (open_) Mix_VolumeMusic(ToSdlVolume(volume));
  }
  int MusicVolume() override {
    std::lock_guard lock(mutex_);
    return musicVolume_;
  }
  double MusicPosition() override {
    std::lock_guard lock(mutex_);
    if (!open_ || !music_) return 0;
    // SDL_mixer answers -1 when it cannot tell the position; that becomes 0.
    return std::max(0.0, Mix_GetMusicPosition(music_));
  }

  void QueueClipAudio(const int16_t* samples, size_t count) override {
    std::lock_guard lock(clipMutex_);
    clip_.insert(clip_.end(), samples, samples + count);
  }
  void ClearClipAudio() override {
    std::lock_guard lock(clipMutex_);
    clip_.clear();
  }
  bool OutputFormat(int& rate, int& channels) override {
    std::lock_guard lock(mutex_);
    if (!open_) return false;
    rate = rate_;
    channels = channels_;
    return true;
  }

 private:
  // Runs on SDL's audio thread: adds queued clip samples to the mixed output.
  static void PostMix(void* self, Uint8* stream, int length) {
    auto* mixer = static_cast<SdlMixer*>(self);
    std::lock_guard lock(mixer->clipMutex_);
    if (mixer->clip_.empty()) return;
    if (mixer->format_ == AUDIO_S16SYS) {
      auto* out = reinterpret_cast<int16_t*>(stream);
      // `length` is in bytes, two for each sample. A queue shorter than the buffer leaves the rest
      // of the mix as it was.
      size_t n = std::min(mixer->clip_.size(), static_cast<size_t>(length) / 2);
      for (size_t i = 0; i < n; ++i) {
        // The sum is an int, so loud passages clip and do not wrap: 30000 + 10000 gives 32767.
        out[i] = static_cast<int16_t>(std::clamp(out[i] + mixer->clip_[i], -32768, 32767));
      }
      // Only the samples used are dropped; the rest wait for the next buffer.
      mixer->clip_.erase(mixer->clip_.begin(), mixer->clip_.begin() + static_cast<ptrdiff_t>(n));
    } else if (mixer->format_ == AUDIO_U8) {
      size_t n = std::min(mixer->clip_.size(), static_cast<size_t>(length));
      for (size_t i = 0; i < n; ++i) {
        // Unsigned 8-bit silence is 128, so the mix is centred on 0 first and the clip sample cut
        // to its high byte: 200 and 25600 give 72 + 100 = 172, clamped to 127 and stored as 255.
        int v = (stream[i] - 128) + (mixer->clip_[i] >> 8);
        stream[i] = static_cast<Uint8>(std::clamp(v, -128, 127) + 128);
      }
      mixer->clip_.erase(mixer->clip_.begin(), mixer->clip_.begin() + static_cast<ptrdiff_t>(n));
    }
  }

  std::recursive_mutex mutex_;
  bool sdlAudio_ = false;
  bool open_ = false;
  int rate_ = 0;
  int channels_ = 0;
  Uint16 format_ = 0;
  std::map<ChunkId, Mix_Chunk*> chunks_;
  // Ids start at 1, leaving 0 to mean none.
  ChunkId nextChunk_ = 1;
  std::map<int, int> channelVolumes_;
  Mix_Music* music_ = nullptr;
  int musicVolume_ = 127;
  std::mutex clipMutex_;
  std::deque<int16_t> clip_;
};

SdlMixer& TheSdlMixer() {
  // Built at first use; its destructor closes the device when the program exits.
  static SdlMixer mixer;
  return mixer;
}

AudioMixer* installed = nullptr;

}  // namespace

void ReleaseAudioThreadState() { SDL_TLSCleanup(); }

// The pointer is read without a lock, so a mixer has to be installed before other threads play
// sound and must outlive its use.
AudioMixer& Audio() { return installed ? *installed : TheSdlMixer(); }
void SetAudioMixer(AudioMixer* mixer) { installed = mixer; }

}  // namespace platform

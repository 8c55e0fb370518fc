// Sample: one sound effect, a WAV image held in memory, as the resource cache hands it out
// (GetSample). It is played through the sound manager, which records on which channel (and
// which play on that channel) it was last started. Samples are shared by name through the
// cache: give them back with ResourceManager::Release, never delete one that came from it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Resource.h"
#include "platform/Audio.h"

// One play of a sample on a channel. The play number tells this play from later ones that took
// the channel over, so a caller can never stop or wait on someone else's sound.
struct SoundHandle {
  int32_t slot = -1;  // channel, -1 for none
  uint32_t play = 0;  // the channel's play number when this play started
  explicit operator bool() const { return slot >= 0; }
};

class Sample : public Resource {
 public:
  // Checks that `entry` is a PCM WAV image (RIFF, "fmt " and "data" chunks within the image,
  // 1 or 2 channels of 8 or 16 bits) and builds a sample named `name` owning a copy. Null, with
  // the reason in `error`, when it is not.
  static std::unique_ptr<Sample> FromEntry(const char* name, std::span<const uint8_t> entry, std::string& error);

  ~Sample() override;

  SoundHandle handle;          // where it was last started; none until then
  std::vector<uint8_t> data;   // the WAV file image
  uint32_t length = 0;         // size of data in bytes
  int32_t group = 0;           // sound group 0 to 3
  int32_t volume = 127;        // 0 to 127; 0 means never started
  int32_t loops = 1;           // plays this many times; 0 loops for ever
  platform::ChunkId chunk = 0; // the mixer's prepared copy, made when first played (derived)

 private:
  explicit Sample(const char* name) : Resource(name, RESOURCE_SAMPLE) {}
};

// The cache's sample getter: the sample of that name (its name up to the first "." looked up
// in the sound archive without regard to case) with one more reference. A missing sample shows
// the "ResourceManager" message and is replaced by "default.wav", cached under that name; null
// when even that is missing.
Sample* GetSample(const char* name);

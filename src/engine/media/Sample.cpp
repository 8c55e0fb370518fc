/*
 * Turns WAV images from the sound archive into samples shared through the resource cache.
 * GetSample holds the cache lock from lookup to insertion, so two threads asking for one name
 * cannot both build it. On a miss the bytes are read and checked first, and a sample object is
 * made only once the image has passed.
 */
#include "engine/media/Sample.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/BinaryReader.h"
#include "engine/media/SoundArchive.h"
#include "engine/res/ResourceManager.h"

std::unique_ptr<Sample> Sample::FromEntry(const char* name, std::span<const uint8_t> bytes, std::string& error) {
  BinaryReader in(bytes);
  in.SetRecord(std::string("WAV header of ") + (name ? name : ""));
  char riff[4], wave[4];
  in.Bytes(riff, 4);
  uint32_t riffSize = in.U32();
  in.Bytes(wave, 4);
  std::string why;
  if (!in.Ok() || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(wave, "WAVE", 4) != 0) {
    why = "not a RIFF WAVE image";
  } else if (riffSize > bytes.size() - 8) {
    why = "RIFF size beyond the image";
  }
  bool haveFormat = false, haveData = false;
  while (why.empty() && in.Remaining() >= 8 && !(haveFormat && haveData)) {
    char id[4];
    in.Bytes(id, 4);
    uint32_t size = in.U32();
    if (size > in.Remaining()) {
      why = "chunk size beyond the image";
      break;
    }
    // RIFF chunks are padded to an even length that the size field leaves out: a 5-byte chunk is
    // followed by one pad byte, so the next starts 6 bytes on.
    size_t next = in.Position() + size + (size & 1);
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (size < 16) {
        why = "format chunk too short";
        break;
      }
      uint16_t format = in.U16();
      uint16_t channels = in.U16();
      uint32_t rate = in.U32();
      // Passes over the byte rate and the block alignment, which are not checked.
      in.Skip(6);
      uint16_t bits = in.U16();
      if (format != 1 || channels < 1 || channels > 2 || rate < 1000 || rate > 192000 || (bits != 8 && bits != 16)) {
        why = "not 8- or 16-bit PCM";
        break;
      }
      haveFormat = true;
    } else if (std::memcmp(id, "data", 4) == 0) {
      if (!haveFormat) {
        why = "data before the format chunk";
        break;
      }
      haveData = true;
    }
    // The last chunk's pad byte may be missing, so the target is held to the end of the image.
    in.Seek(std::min(next, bytes.size()));
  }
  if (why.empty() && !(haveFormat && haveData)) why = "format or data chunk missing";
  if (why.empty() && !in.Ok()) why = in.Error();
  if (!why.empty()) {
    error = why;
    return nullptr;
  }
  std::unique_ptr<Sample> sample(new Sample(name));
  sample->data.assign(bytes.begin(), bytes.end());
  sample->length = static_cast<uint32_t>(bytes.size());
  return sample;
}

Sample::~Sample() {
  if (chunk) platform::Audio().FreeChunk(chunk);
}

namespace {

// The sample of one archive name, newly built, or null when missing or damaged.
std::unique_ptr<Sample> BuildSample(const char* name) {
  std::string bare(name);
  // "click.wav" becomes "click"; a name without a dot is kept whole.
  bare = bare.substr(0, bare.find('.'));
  std::vector<uint8_t> bytes;
  if (!SoundArchive::Read(bare, bytes)) return nullptr;
  std::string error;
  std::unique_ptr<Sample> sample = Sample::FromEntry(name, bytes, error);
  if (!sample) std::fprintf(stderr, "ResourceManager: '%s' is damaged: %s\n", name, error.c_str());
  return sample;
}

}  // namespace

Sample* GetSample(const char* name) {
  if (!name) return nullptr;
  std::lock_guard guard(ResourceManager::CacheLock());
  // Runs at most twice: for the name asked for, then for "default.wav".
  for (const char* wanted = name;; wanted = "default.wav") {
    if (Resource* cached = ResourceManager::Lookup(wanted)) {
      if (auto* sample = dynamic_cast<Sample*>(cached)) return sample;
      // The name belongs to a resource of another type, so the reference gained by the lookup is
      // given back.
      ResourceManager::Release(cached);
      return nullptr;
    }
    if (std::unique_ptr<Sample> built = BuildSample(wanted)) {
      return static_cast<Sample*>(ResourceManager::Insert(std::move(built)));
    }
    if (std::strcmp(wanted, "default.wav") == 0) return nullptr;
    ResourceManager::ReportMissingSampleResource(name);
    if (ResourceManager::IsStrict()) {
      // The strict failure hook ends the run (or, in tests, records the failure).
      auto hook = ResourceManager::SetStrictFailureHook(nullptr);
      ResourceManager::SetStrictFailureHook(hook);
      hook(std::string("ResourceManager::GetSample could not find the 'sfx' resource '") + name + "'");
      return nullptr;
    }
  }
}

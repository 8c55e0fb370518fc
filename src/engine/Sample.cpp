/*
 * Checks that a byte image is a RIFF WAVE file with 8- or 16-bit PCM in one or two channels, and
 * wraps a full copy of it, headers included, in a Sample. Decode walks the chunks until it has met
 * the format and then the data. A rejected image gives null and a reason in `error`; otherwise the
 * caller owns the result.
 */
#include "engine/Sample.h"

#include <algorithm>

#include "engine/BinaryReader.h"

Sample* Sample::Decode(const std::string& name, std::span<const uint8_t> bytes, std::string* error) {
  BinaryReader in(bytes);
  in.SetRecord("WAV header of " + name);
  char riff[4], wave[4];
  in.Bytes(riff, 4);
  uint32_t riffSize = in.U32();
  in.Bytes(wave, 4);
  std::string why;
  if (!in.Ok() || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(wave, "WAVE", 4) != 0) {
    why = "not a RIFF WAVE image";
  } else if (riffSize > bytes.size() - 8) {
    // The RIFF size leaves out its own 8-byte header. The 12 bytes already read keep the
    // subtraction above from wrapping.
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
    // Chunks are padded to an even length: a size of 5 moves on by 6, a size of 8 by 8.
    size_t next = in.Position() + size + (size & 1);
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (size < 16) {
        why = "format chunk too short";
        break;
      }
      uint16_t format = in.U16();
      uint16_t channels = in.U16();
      uint32_t rate = in.U32();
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
    // The final pad byte may be absent, so the target is held to the end.
    in.Seek(std::min(next, bytes.size()));
  }
  if (why.empty() && !(haveFormat && haveData)) why = "format or data chunk missing";
  if (why.empty() && !in.Ok()) why = in.Error();
  if (!why.empty()) {
    if (error) *error = name + ": " + why;
    return nullptr;
  }
  Sample* sample = new Sample;
  sample->name = name;
  sample->data.assign(bytes.begin(), bytes.end());
  sample->length = static_cast<uint32_t>(bytes.size());
  return sample;
}

Sample::~Sample() {
  if (chunk) platform::Audio().FreeChunk(chunk);
}

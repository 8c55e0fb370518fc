// SoundArchive: the sound archive "data\tarnholt.snd", whose samples the resource cache reads by
// name. Opened once at start-up and kept open until shutdown; main thread for Open and Close,
// any thread for Read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/media/MediaArchive.h"

class SoundArchive {
 public:
  // Opens the archive and reads its directory. On failure shows the box with general texts 664
  // and 665 and answers false (start-up then ends the program).
  static bool Open();
  static void Close();
  // The WAV bytes of a sample named without extension, compared without regard to case. False
  // when the archive has no such sample or it cannot be read.
  static bool Read(const std::string& name, std::vector<uint8_t>& out);
  static MediaArchive& File();
};

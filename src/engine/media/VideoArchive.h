// VideoArchive: the video archive "data\Video.vid" holding every clip, each a complete Smacker
// or Bink file at its offset. Opened once at start-up; clips are read straight from the file.
// Main thread only.
#pragma once

#include <string>

#include "engine/media/MediaArchive.h"

class VideoArchive {
 public:
  // Opens the archive and reads its directory. On failure shows the box with general texts 535
  // and 536 and answers false (start-up then ends the program).
  static bool Open();
  // Forgets the directory and closes the file.
  static void Free();
  // The clip stored under a file name with extension ("Tavern.bik"), or null.
  static const MediaArchiveEntry* Find(const std::string& fileName);
  static MediaArchive& File();
};

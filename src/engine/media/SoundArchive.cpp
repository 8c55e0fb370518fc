/*
 * Wraps the one archive object behind static calls: Open, Close and Read all work on the instance
 * in File, which is built on first use and set up for a directory that stores entry sizes.
 */
#include "engine/media/SoundArchive.h"

#include <cstdio>

#include "engine/media/MediaHost.h"
#include "engine/res/StartupTexts.h"
#include "platform/Paths.h"

MediaArchive& SoundArchive::File() {
  static MediaArchive archive(true);
  return archive;
}

bool SoundArchive::Open() {
  std::string why;
  if (!File().Open(platform::ResolveGamePath("data\\tarnholt.snd"), &why)) {
    Host().ShowMessage(GeneralText(664), GeneralText(665));
    std::fprintf(stderr, "%s\n", why.c_str());
    return false;
  }
  return true;
}

void SoundArchive::Close() { File().Close(); }

bool SoundArchive::Read(const std::string& name, std::vector<uint8_t>& out) {
  const MediaArchiveEntry* entry = File().Find(name);
  return entry && File().Read(*entry, out);
}

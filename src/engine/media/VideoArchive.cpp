/*
 * Forwards every call to one MediaArchive shared by the whole program, so Find searches whatever
 * the last Open or Free left there.
 */
#include "engine/media/VideoArchive.h"

#include <cstdio>

#include "engine/media/MediaHost.h"
#include "engine/res/StartupTexts.h"
#include "platform/Paths.h"

MediaArchive& VideoArchive::File() {
  static MediaArchive archive(false);
  return archive;
}

bool VideoArchive::Open() {
  std::string why;
  if (!File().Open(platform::ResolveGamePath("data\\Video.vid"), &why)) {
    Host().ShowMessage(GeneralText(535), GeneralText(536));
    // The box shows only general texts; the archive's own reason goes to stderr.
    std::fprintf(stderr, "%s\n", why.c_str());
    return false;
  }
  return true;
}

void VideoArchive::Free() { File().Close(); }

const MediaArchiveEntry* VideoArchive::Find(const std::string& fileName) { return File().Find(fileName); }

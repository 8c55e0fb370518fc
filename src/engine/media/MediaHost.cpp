/*
 * Holds the silent default host's blank screen and hands sound and video whichever host is
 * installed, falling back to a static default one.
 */
#include "engine/media/MediaHost.h"

#include <cstring>

MediaHost::MediaHost() { std::memset(defaultScreen_, 0, sizeof(defaultScreen_)); }

MediaScreen MediaHost::Screen() { return {defaultScreen_, 800, 600, 800}; }

namespace {
MediaHost* installed = nullptr;
MediaHost& DefaultHost() {
  static MediaHost host;
  return host;
}
}  // namespace

MediaHost& Host() { return installed ? *installed : DefaultHost(); }
void SetMediaHost(MediaHost* host) { installed = host; }

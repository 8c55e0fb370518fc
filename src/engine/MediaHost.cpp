#include "engine/MediaHost.h"

#include <cstdio>
#include <cstring>

MediaHost::MediaHost() { std::memset(defaultScreen_, 0, sizeof(defaultScreen_)); }

void MediaHost::ShowMessage(const char* text, const char* caption) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
}

MediaScreen MediaHost::Screen() { return {defaultScreen_, 800, 600, 800}; }

int MediaHost::LocalRandom(int lo, int hi) {
  if (hi <= lo) return lo;
  seed_ = seed_ * 214013u + 2531011u;
  int value = static_cast<int>((seed_ >> 16) & 0x7FFF);
  return lo + value % (hi - lo + 1);
}

namespace {
MediaHost* installed = nullptr;
MediaHost& DefaultHost() {
  static MediaHost host;
  return host;
}
}  // namespace

MediaHost& Host() { return installed ? *installed : DefaultHost(); }
void SetMediaHost(MediaHost* host) { installed = host; }

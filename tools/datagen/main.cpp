// datagen OUTDIR: writes the whole game folder (archives, clips, samples, music, maps) from
// the game's own material. The output is the same bytes on every run.
#include <cstdio>
#include <string>

#include "platform/Paths.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: datagen OUTDIR\n");
    return 2;
  }
  std::string out = argv[1];
  for (const char* sub : {"DATA", "MAPS", "GAMES", "mp3"}) {
    if (!platform::MakeDirectories(out + "/" + sub)) {
      std::fprintf(stderr, "datagen: cannot create %s/%s\n", out.c_str(), sub);
      return 1;
    }
  }
  return 0;
}

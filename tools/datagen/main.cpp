// datagen OUTDIR: writes the whole game folder (archives, clips, samples, music, maps) from
// the game's own material. The output is the same bytes on every run.
#include <cstdio>
#include <string>

#include "DataSet.h"
#include "MediaData.h"
#include "platform/Paths.h"

namespace {

bool WriteLooseFiles(const std::string& out, const DataSet& data) {
  for (const auto& [path, bytes] : data.files) {
    std::string full = out + "/" + path;
    std::string dir = full.substr(0, full.find_last_of('/'));
    if (!platform::MakeDirectories(dir) || !platform::WriteFileAtomically(full, bytes.data(), bytes.size())) {
      std::fprintf(stderr, "datagen: cannot write %s\n", full.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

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

  DataSet data;
  // Each part of the generator adds its entries here.
  AddMedia(data);

  if (!WriteLooseFiles(out, data)) return 1;
  return 0;
}

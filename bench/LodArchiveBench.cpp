// Looks up every entry of a generated archive by name, and reads every entry, so that the time
// of a lookup (a binary search of the directory) stands beside the time of the read itself.
// The archive holds the game's text tables and 2000 picture-sized entries, stored and
// compressed, as the generator writes them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "LodWriter.h"
#include "TempDir.h"
#include "TextTables.h"
#include "engine/res/LodArchive.h"
#include "platform/Paths.h"

namespace {

struct GeneratedArchive {
  TempDir dir;
  LodArchive archive;
  std::vector<std::string> names;

  GeneratedArchive() {
    DataSet data;
    std::string error;
    if (!AddTextTables(TextTableSourceDir(), data, error)) std::fprintf(stderr, "%s\n", error.c_str());
    for (int i = 0; i < 2000; ++i) {
      std::vector<uint8_t> bytes(4096 + (i % 7) * 1024);
      for (size_t b = 0; b < bytes.size(); ++b) bytes[b] = static_cast<uint8_t>((b / 16 + i) & 0xFF);
      char name[16];
      std::snprintf(name, sizeof name, "pic%05d.pcx", i * 7919 % 100000);
      data.AddBitmapEntry(name, std::move(bytes));
    }
    std::vector<LodWriterEntry> entries;
    for (auto& [name, bytes] : data.bitmapArchive) {
      names.push_back(name);
      entries.push_back({name, bytes, LodEntryTypeFor(name), names.size() % 2 == 0});
    }
    std::vector<uint8_t> file;
    BuildLodArchive(std::move(entries), file, error);
    const std::string path = dir.path() + "/y7bitmap.lod";
    platform::WriteFileAtomically(path, file.data(), file.size());
    archive.Open(path);
  }
};

GeneratedArchive& Archive() {
  static GeneratedArchive archive;
  return archive;
}

void BM_LookupEveryEntry(benchmark::State& state) {
  GeneratedArchive& a = Archive();
  for (auto _ : state)
    for (const std::string& name : a.names) benchmark::DoNotOptimize(a.archive.FindEntry(name.c_str()));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(a.names.size()));
  state.SetLabel("items = lookups");
}
BENCHMARK(BM_LookupEveryEntry);

void BM_LookupAndReadEveryEntry(benchmark::State& state) {
  GeneratedArchive& a = Archive();
  std::vector<uint8_t> bytes;
  int64_t total = 0;
  for (auto _ : state)
    for (const std::string& name : a.names) {
      a.archive.ReadEntry(name.c_str(), bytes);
      total += static_cast<int64_t>(bytes.size());
    }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(a.names.size()));
  state.SetBytesProcessed(total);
  state.SetLabel("items = entries read");
}
BENCHMARK(BM_LookupAndReadEveryEntry);

}  // namespace

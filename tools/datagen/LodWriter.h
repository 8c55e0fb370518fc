// LodWriter: builds a .lod resource archive in memory: the 92-byte header ("LOD", NUL, format
// value 500, the entry count, zero reserved bytes), the 32-byte directory sorted by name
// without regard to case, then the entries' data in directory order. Entries are stored as
// they are or as zlib streams. The same entries always give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LodWriterEntry {
  std::string name;           // at most 15 characters, with its extension
  std::vector<uint8_t> bytes;  // the entry's contents (before compression)
  uint32_t type = 0;          // directory type: 2 for text tables
  bool compress = false;      // store as a zlib stream (only when that is smaller)
};

// Builds the archive into `out`. False, with the reason in `error`, when a name is empty or
// longer than 15 characters, or two names agree in their first 12 characters without regard
// to case (the resource cache would take them for one).
bool BuildLodArchive(std::vector<LodWriterEntry> entries, std::vector<uint8_t>& out, std::string& error);

// The directory type for an entry name: text tables (".txt") are type 2, the rest 0.
uint32_t LodEntryTypeFor(const std::string& name);

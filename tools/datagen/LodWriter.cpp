/*
 * Packs named byte blocks into one archive image in memory. The builder works on its own copy of
 * the entries: it sorts them, checks the names, settles each entry's stored form, and only then
 * writes header, directory and data. Directory and data are written in separate passes over the
 * same order, which keeps the offsets true.
 */
#include "LodWriter.h"

#include <zlib.h>

#include <algorithm>

#include "engine/core/BinaryReader.h"
#include "engine/res/LodArchive.h"
#include "engine/res/ResourceManager.h"

uint32_t LodEntryTypeFor(const std::string& name) {
  if (name.size() < 4) return 0;
  // The last four characters, lowercased in ASCII only, decide the type: "A.TXT" gives ".txt".
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return ext == ".txt" ? LodEntry::TYPE_TEXT : 0;
}

bool BuildLodArchive(std::vector<LodWriterEntry> entries, std::vector<uint8_t>& out, std::string& error) {
  // Cleared first, so every failure return leaves the output empty.
  out.clear();
  std::sort(entries.begin(), entries.end(), [](const LodWriterEntry& a, const LodWriterEntry& b) {
    return LodArchive::CompareNames(a.name.c_str(), b.name.c_str()) < 0;
  });
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string& name = entries[i].name;
    if (name.empty() || name.size() >= LodEntry::NAME_SIZE) {
      error = "entry name '" + name + "' must have 1 to 15 characters";
      return false;
    }
    // Sorting has put names with the same beginning side by side, so comparing neighbours is
    // enough.
    if (i > 0 && ResourceManager::CacheKey(entries[i - 1].name.c_str()) == ResourceManager::CacheKey(name.c_str())) {
      error = "entry names '" + entries[i - 1].name + "' and '" + name + "' agree in their first 12 characters";
      return false;
    }
  }

  // The stored form of every entry: its bytes, or a zlib stream when that is smaller.
  std::vector<std::vector<uint8_t>> stored(entries.size());
  std::vector<uint32_t> compressedSizes(entries.size(), 0);
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::vector<uint8_t>& bytes = entries[i].bytes;
    if (entries[i].compress && !bytes.empty()) {
      // Buffer capacity going in; compress2 replaces it with the stream's real length.
      uLongf packedSize = compressBound(bytes.size());
      std::vector<uint8_t> packed(packedSize);
      if (compress2(packed.data(), &packedSize, bytes.data(), bytes.size(), Z_DEFAULT_COMPRESSION) == Z_OK &&
          packedSize < bytes.size()) {
        packed.resize(packedSize);
        stored[i] = std::move(packed);
        // Stays 0 for entries stored as they are, including those where compression failed or
        // saved nothing.
        compressedSizes[i] = static_cast<uint32_t>(packedSize);
        continue;
      }
    }
    stored[i] = bytes;
  }

  BinaryWriter w;
  w.Bytes("LOD", 4);  // "LOD" and its NUL
  w.U32(LodArchive::FORMAT_VALUE);
  w.U32(static_cast<uint32_t>(entries.size()));
  w.Zeros(LodArchive::HEADER_SIZE - 12);
  // Offsets count from the archive's start: with two entries the data begins at 92 + 2 * 32 = 156.
  uint64_t offset = LodArchive::HEADER_SIZE + entries.size() * LodEntry::SIZE;
  for (size_t i = 0; i < entries.size(); ++i) {
    // Summed in 64 bits, so the limit is tested before the offset is narrowed to 32.
    if (offset + stored[i].size() > UINT32_MAX) {
      error = "the archive grows past 4 GB";
      return false;
    }
    w.FixedString(entries[i].name, LodEntry::NAME_SIZE);
    w.U32(static_cast<uint32_t>(offset));
    w.U32(static_cast<uint32_t>(entries[i].bytes.size()));
    w.U32(entries[i].type);
    w.U32(compressedSizes[i]);
    offset += stored[i].size();
  }
  for (const auto& bytes : stored) w.Bytes(bytes.data(), bytes.size());
  out = w.Take();
  return true;
}

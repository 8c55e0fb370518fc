/*
 * Reads packed media archives: a little-endian entry count, fixed-size records of name, offset and
 * optionally size, then the data. Open loads just the directory and has ParseDirectory check it;
 * Find then looks up an entry, and Read fetches its bytes through the handle Open keeps. Read and
 * Close take the same lock around that handle.
 */
#include "engine/media/MediaArchive.h"

#include <algorithm>
#include <strings.h>

#include "engine/core/BinaryReader.h"

bool MediaArchive::ParseDirectory(std::span<const uint8_t> bytes, uint64_t fileSize, bool sizesStored,
                                  std::vector<MediaArchiveEntry>& entries, std::string* error) {
  const uint32_t entrySize = NAME_SIZE + (sizesStored ? 8 : 4);
  BinaryReader in(bytes);
  in.SetRecord("archive directory");
  uint32_t count = in.Count32(MAX_ENTRIES, "entry count");
  // Widened to 64 bits so a large count cannot wrap the product.
  uint64_t directoryEnd = 4 + uint64_t{count} * entrySize;
  if (in.Ok() && directoryEnd > fileSize) in.Fail("directory runs past the end of the file");
  // Filled aside, so a failed parse leaves the caller's entries untouched.
  std::vector<MediaArchiveEntry> read;
  for (uint32_t i = 0; in.Ok() && i < count; ++i) {
    in.SetRecord("archive entry " + std::to_string(i));
    MediaArchiveEntry entry;
    auto name = in.View(NAME_SIZE);
    if (!in.Ok()) break;
    auto end = std::find(name.begin(), name.end(), uint8_t{0});
    if (end == name.end() || end == name.begin()) {
      in.Fail("name empty or not terminated");
      break;
    }
    entry.name.assign(name.begin(), end);
    entry.offset = in.U32();
    if (sizesStored) entry.size = in.U32();
    if (!in.Ok()) break;
    // Data may not overlap the directory; an offset equal to the file size passes when the size is
    // zero.
    if (entry.offset < directoryEnd || entry.offset > fileSize ||
        uint64_t{entry.offset} + entry.size > fileSize) {
      in.Fail("data outside the file");
      break;
    }
    read.push_back(std::move(entry));
  }
  if (!in.Ok()) {
    if (error) *error = in.Error();
    return false;
  }
  if (!sizesStored) {
    // An entry runs to the next larger offset, or to the end of the file.
    std::vector<uint32_t> offsets;
    for (const auto& e : read) offsets.push_back(e.offset);
    std::sort(offsets.begin(), offsets.end());
    for (auto& e : read) {
      // Strictly larger, so entries sharing an offset get the same size: offsets 1000, 1000 and
      // 1500 in an 1800-byte file give 500, 500 and 300.
      auto next = std::upper_bound(offsets.begin(), offsets.end(), e.offset);
      e.size = static_cast<uint32_t>((next == offsets.end() ? fileSize : *next) - e.offset);
    }
  }
  entries = std::move(read);
  return true;
}

bool MediaArchive::Open(const std::string& realPath, std::string* error) {
  // Closing first means a failed open leaves no archive open, not the previous one.
  Close();
  std::FILE* file = std::fopen(realPath.c_str(), "rb");
  if (!file) {
    if (error) *error = realPath + ": cannot open";
    return false;
  }
  std::fseek(file, 0, SEEK_END);
  long end = std::ftell(file);
  std::fseek(file, 0, SEEK_SET);
  uint8_t countBytes[4] = {};
  bool ok = end >= 4 && end <= 0xFFFFFFFFL && std::fread(countBytes, 1, 4, file) == 4;
  std::vector<uint8_t> directory;
  if (ok) {
    uint64_t count = countBytes[0] | countBytes[1] << 8 | countBytes[2] << 16 | uint64_t{countBytes[3]} << 24;
    // The clamp bounds the allocation for an absurd count; the raw count stays in the first four
    // bytes for ParseDirectory to judge.
    uint64_t length = 4 + std::min<uint64_t>(count, MAX_ENTRIES + 1) * (NAME_SIZE + (sizesStored_ ? 8 : 4));
    length = std::min<uint64_t>(length, static_cast<uint64_t>(end));
    directory.assign(countBytes, countBytes + 4);
    directory.resize(length);
    ok = std::fread(directory.data() + 4, 1, length - 4, file) == length - 4;
  }
  std::string why = ok ? "" : "directory unreadable";
  std::vector<MediaArchiveEntry> entries;
  if (ok) ok = ParseDirectory(directory, static_cast<uint64_t>(end), sizesStored_, entries, &why);
  if (!ok) {
    std::fclose(file);
    if (error) *error = realPath + ": " + why;
    return false;
  }
  file_ = file;
  path_ = realPath;
  entries_ = std::move(entries);
  return true;
}

void MediaArchive::Close() {
  std::lock_guard lock(readLock_);
  if (file_) std::fclose(file_);
  file_ = nullptr;
  entries_.clear();
  path_.clear();
}

// Ignores case and returns the first match; the pointer is into entries_, so it lasts only until
// the next Close or Open.
const MediaArchiveEntry* MediaArchive::Find(const std::string& name) const {
  for (const auto& e : entries_) {
    if (strcasecmp(e.name.c_str(), name.c_str()) == 0) return &e;
  }
  return nullptr;
}

bool MediaArchive::Read(const MediaArchiveEntry& entry, std::vector<uint8_t>& out) {
  // Seek and read share one file position, so they must run as a pair.
  std::lock_guard lock(readLock_);
  out.clear();
  if (!file_) return false;
  out.resize(entry.size);
  if (std::fseek(file_, static_cast<long>(entry.offset), SEEK_SET) != 0 ||
      std::fread(out.data(), 1, entry.size, file_) != entry.size) {
    // A short read leaves nothing partial in the output.
    out.clear();
    return false;
  }
  return true;
}

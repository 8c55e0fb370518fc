// MediaArchive: a file of named entries behind a directory, the layout the video archive
// ("Video.vid") and the sound archive ("tarnholt.snd") share: a uint32 count, then per entry a
// 40-byte zero-terminated name and a uint32 offset from the start of the file (the sound
// archive adds a uint32 size). The video archive stores no sizes: an entry runs to the next
// larger offset or to the end of the file.
//
// Open reads and checks the whole directory against the file before anything is used; a
// damaged directory is refused with a reason and leaves the archive closed. Lookups compare
// names without regard to case and take the first match in directory order. Reads are
// serialised, so any thread may read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <span>
#include <string>
#include <vector>

struct MediaArchiveEntry {
  std::string name;     // as stored, at most 39 characters
  uint32_t offset = 0;  // from the start of the file
  uint32_t size = 0;    // bytes; for the video archive up to the next entry or the end
};

class MediaArchive {
 public:
  static constexpr uint32_t NAME_SIZE = 40;
  static constexpr uint32_t MAX_ENTRIES = 100000;

  explicit MediaArchive(bool sizesStored) : sizesStored_(sizesStored) {}
  ~MediaArchive() { Close(); }
  MediaArchive(const MediaArchive&) = delete;
  MediaArchive& operator=(const MediaArchive&) = delete;

  // Opens the file at a real path and reads its directory. False, with the reason in
  // `error`, when the file is missing or its directory does not fit the file.
  bool Open(const std::string& realPath, std::string* error);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

  // Checks a directory held in memory against a file of `fileSize` bytes.
  static bool ParseDirectory(std::span<const uint8_t> bytes, uint64_t fileSize, bool sizesStored,
                             std::vector<MediaArchiveEntry>& entries, std::string* error);

  const MediaArchiveEntry* Find(const std::string& name) const;
  // Reads an entry's bytes; false on a read error.
  bool Read(const MediaArchiveEntry& entry, std::vector<uint8_t>& out);
  const std::vector<MediaArchiveEntry>& Entries() const { return entries_; }
  const std::string& Path() const { return path_; }

 private:
  bool sizesStored_;
  std::FILE* file_ = nullptr;
  std::string path_;
  std::vector<MediaArchiveEntry> entries_;
  std::mutex readLock_;
};

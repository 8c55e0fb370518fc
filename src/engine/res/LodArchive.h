// LodArchive: the reader of one .lod resource archive ("y7bitmap.lod" holds bitmaps,
// palettes, fonts and text tables; "y7sprite.lod" sprites and masks). It finds an entry by
// name in the archive's sorted directory and hands out the entry's bytes, inflating zlib
// entries once per selection.
//
// The archive is opened read-only and checked whole when it opens: a file that is truncated,
// whose directory is not in ascending order of names (compared without regard to case), or
// whose entries point past the end of the file is refused, and the archive stays closed. A
// compressed entry that does not inflate to its stated size fails its read; nothing is copied.
//
// Used from the main thread only (the resource cache's lock covers its callers).
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

// One 32-byte directory entry, as the file stores it.
struct LodEntry {
  static constexpr size_t SIZE = 32;
  static constexpr size_t NAME_SIZE = 16;
  static constexpr uint32_t TYPE_TEXT = 2;  // the text getters refuse entries of any other type

  char name[NAME_SIZE];     // NUL-terminated name with its extension, at most 15 characters
  uint32_t offset;          // byte offset of the entry's data from the start of the file
  uint32_t size;            // bytes the entry yields (after inflation when compressed)
  uint32_t type;            // entry type: TYPE_TEXT marks a text table; nothing else is read
  uint32_t compressedSize;  // 0: stored as is; else the length of the zlib stream at offset
};

class LodArchive {
 public:
  static constexpr size_t HEADER_SIZE = 92;
  static constexpr uint32_t FORMAT_VALUE = 500;

  enum OpenResult {
    OPEN_OK = 0,
    OPEN_CANNOT_OPEN = 1,  // the file does not exist or cannot be read
    OPEN_DAMAGED = 2,      // the file is not a valid .lod archive; Error() says why
  };

  LodArchive();
  ~LodArchive();
  LodArchive(const LodArchive&) = delete;
  LodArchive& operator=(const LodArchive&) = delete;

  // Opens the archive at a real path (read-only) and reads its directory. An open archive is
  // closed first; on failure the archive stays closed and Error() says why.
  OpenResult Open(const std::string& path);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  const std::string& Path() const { return path_; }
  const std::string& Error() const { return error_; }

  // The directory entry of that name (compared without regard to case), or null when the
  // archive is closed or has no such entry. Leaves the current entry alone.
  const LodEntry* FindEntry(const char* name);
  // Makes the named entry current; the next Read starts at its first byte. False (and no
  // entry current) when the archive is closed or has no such entry.
  bool SeekEntry(const char* name);
  // Copies the next `length` bytes of the current entry and advances: 0 on success, -1 when
  // no entry is current, the entry holds fewer bytes, the file cannot be read or a compressed
  // entry does not inflate to its size (then nothing is copied and Error() says why).
  int Read(void* destination, uint32_t length);
  // Selects the entry and reads all of it. False, with `out` empty, on any failure.
  bool ReadEntry(const char* name, std::vector<uint8_t>& out);

  // The directory search over the index range [low, high): halves the range until fewer than
  // five entries remain, then scans them in order. Returns the index, or -1.
  int Search(int low, int high, const char* name) const;

  uint32_t EntryCount() const { return static_cast<uint32_t>(directory_.size()); }
  const std::vector<LodEntry>& Directory() const { return directory_; }

  // Byte-wise comparison of two names with A-Z folded to lower case (the directory's order).
  static int CompareNames(const char* a, const char* b);

 private:
  bool Fail(const std::string& why);

  std::FILE* file_ = nullptr;
  std::string path_;                  // the path the archive was opened with
  std::string error_;                 // why the last open or read failed
  std::vector<uint8_t> inflated_;     // whole inflated contents of the current compressed entry
  bool inflatedValid_ = false;        // inflated_ holds the current entry
  int currentEntry_ = -1;             // directory index of the current entry, -1 when none
  int64_t readPosition_ = -1;         // offset of the next Read in the current entry, -1 when none
  uint64_t fileSize_ = 0;             // bytes in the file, for the entry checks
  std::vector<LodEntry> directory_;   // the entries in file order (sorted by name)
};

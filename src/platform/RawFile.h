// RawFile: a thin unbuffered file, the one the saved-game transfer reads its base copy and sent
// copy through and writes its delta with. Opening for writing creates a missing file and keeps
// an existing file's bytes (nothing is cut): a caller that wants a fresh file deletes the old one
// first (DeleteIfExists). Every operation on a closed file does nothing and answers 0 or false.
// Paths are real paths (platform/Paths.h resolves the game's). One thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class RawFile {
 public:
  enum Access { READ, WRITE };

  RawFile() = default;
  virtual ~RawFile() { Close(); }
  RawFile(const RawFile&) = delete;
  RawFile& operator=(const RawFile&) = delete;

  // False when no file was open.
  virtual bool Close();
  // Closes any open file first. Reading needs an existing file; writing creates a missing one
  // and keeps an existing one as it is (read and write).
  virtual bool Open(const std::string& path, Access access);
  virtual bool IsOpen() const { return fd_ >= 0; }
  // Bytes read or written (fewer at the end of the file); 0 on failure.
  virtual size_t Read(void* buffer, size_t count);
  virtual size_t Write(const void* buffer, size_t count);
  // Moves to base + offset (from the start when base is 0); answers the new position.
  virtual int64_t Seek(int64_t offset, int64_t base);
  virtual int64_t SeekToStart() { return Seek(0, 0); }
  // Moves to the end; answers the position there (the size).
  virtual int64_t SeekToEnd();
  virtual int64_t SeekRelative(int64_t offset);
  virtual int64_t Tell() const;
  // The size, the position kept.
  virtual int64_t GetSize();

  // Deletes the file when it exists; true when one was deleted.
  static bool DeleteIfExists(const std::string& path);

 private:
  int fd_ = -1;
};

}  // namespace platform

/*
 * Wraps one POSIX file descriptor, with -1 standing for closed. Open, Close and the destructor
 * manage it, and reads, writes and seeks share the position the system keeps for it. Read and
 * Write repeat the system call until the count is met, since one call may move fewer bytes.
 */
#include "platform/RawFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

bool RawFile::Close() {
  if (fd_ < 0) return false;
  ::close(fd_);
  fd_ = -1;
  return true;
}

bool RawFile::Open(const std::string& path, Access access) {
  Close();
  const int flags = access == READ ? O_RDONLY : (O_RDWR | O_CREAT);
  fd_ = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (fd_ < 0) return false;
  struct stat st;
  // Opening a folder for reading succeeds on POSIX systems, so the file type is checked here.
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    Close();
    return false;
  }
  ::posix_fadvise(fd_, 0, 0, POSIX_FADV_RANDOM);
  return true;
}

size_t RawFile::Read(void* buffer, size_t count) {
  if (fd_ < 0) return 0;
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd_, static_cast<char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    // An error discards the count of bytes already read, though the position has moved past them.
    if (n < 0) return 0;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

size_t RawFile::Write(const void* buffer, size_t count) {
  if (fd_ < 0) return 0;
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd_, static_cast<const char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 0;
    done += static_cast<size_t>(n);
  }
  return done;
}

// Seek(-4, 100) goes to 96. A refused move, such as one before the start, leaves the position
// alone, and Tell reports it.
int64_t RawFile::Seek(int64_t offset, int64_t base) {
  if (fd_ < 0) return 0;
  const off_t at = ::lseek(fd_, static_cast<off_t>(base + offset), SEEK_SET);
  return at < 0 ? Tell() : at;
}

int64_t RawFile::SeekToEnd() {
  if (fd_ < 0) return 0;
  const off_t at = ::lseek(fd_, 0, SEEK_END);
  return at < 0 ? 0 : at;
}

int64_t RawFile::SeekRelative(int64_t offset) {
  if (fd_ < 0) return 0;
  const off_t at = ::lseek(fd_, static_cast<off_t>(offset), SEEK_CUR);
  return at < 0 ? Tell() : at;
}

int64_t RawFile::Tell() const {
  if (fd_ < 0) return 0;
  const off_t at = ::lseek(fd_, 0, SEEK_CUR);
  return at < 0 ? 0 : at;
}

int64_t RawFile::GetSize() {
  if (fd_ < 0) return 0;
  const int64_t at = Tell();
  const int64_t size = SeekToEnd();
  Seek(at, 0);
  return size;
}

bool RawFile::DeleteIfExists(const std::string& path) { return ::unlink(path.c_str()) == 0; }

}  // namespace platform

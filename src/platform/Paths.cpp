/*
 * Turns game paths into real ones and does the whole-file reading and writing on them.
 * ResolveGamePath starts from the folder kept by SetGameDirectory, or from the root, and looks up
 * one component at a time, each inside the folder already matched. The file functions take its
 * result as it stands and do no matching of their own. They report failure as false, with the
 * cause in errno for FileProblemOfErrno.
 */
#include "platform/Paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace platform {

namespace {

std::string& GameDir() {
  static std::string dir = ".";
  return dir;
}

// Finds `name` in `dir` without regard to case; returns the name as it exists, or `name`.
std::string MatchComponent(const std::string& dir, const std::string& name) {
  struct stat st;
  std::string exact = dir.empty() ? name : dir + "/" + name;
  if (::stat(exact.c_str(), &st) == 0) return name;
  // Reached only when the exact spelling is absent, so an exact match wins over names that differ
  // in case.
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return name;
  std::string found = name;
  while (struct dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace

// An empty folder becomes ".", since ResolveGamePath would put a '/' after it and start at the
// root.
void SetGameDirectory(const std::string& dir) { GameDir() = dir.empty() ? "." : dir; }
const std::string& GameDirectory() { return GameDir(); }

std::string ResolveGamePath(const std::string& gamePath) {
  std::string p = gamePath;
  for (char& c : p)
    if (c == '\\') c = '/';
  std::string base;
  size_t i = 0;
  if (!p.empty() && p[0] == '/') {
    base = "/";
    i = 1;
  } else {
    base = GameDir();
  }
  std::string result = base;
  // With game folder "." and a folder "data" on disk, ".\DATA\Video.vid" drops its ".", matches
  // "DATA" to "data" and gives "./data/Video.vid". Empty components, from doubled or trailing
  // slashes, are skipped.
  while (i <= p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string comp = p.substr(i, j - i);
    i = j + 1;
    if (comp.empty() || comp == ".") continue;
    std::string dir = result;
    std::string matched = comp == ".." ? comp : MatchComponent(dir, comp);
    if (result.empty() || result.back() != '/') result += '/';
    result += matched;
  }
  return result;
}

bool IsSafeFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Unsigned, so that bytes above 127, as in UTF-8 names, are not taken for control characters.
  for (unsigned char c : name) {
    if (c == '/' || c == '\\' || c < 32 || c == 127) return false;
  }
  // Refuses two dots in a row anywhere, so "a..b" fails too.
  return name.find("..") == std::string::npos;
}

FileProblem FileProblemOfErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return FileProblem::MISSING;
    case EACCES:
    case EPERM:
    case EROFS:
      return FileProblem::NO_PERMISSION;
    case ENOSPC:
    case EDQUOT:
      return FileProblem::DISK_FULL;
    case EFBIG:
      return FileProblem::TOO_LARGE;
    default:
      return FileProblem::OTHER;
  }
}

bool ReadWholeFile(const std::string& realPath, std::vector<uint8_t>& out) {
  out.clear();
  FILE* f = std::fopen(realPath.c_str(), "rb");
  if (!f) return false;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) out.clear();
  return ok;
}

bool WriteFileAtomically(const std::string& realPath, const void* data, size_t size) {
  std::string tmp = realPath + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const char* p = static_cast<const char*>(data);
  size_t left = size;
  bool ok = true;
  while (left > 0) {
    ssize_t w = ::write(fd, p, left);
    if (w < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += w;
    left -= static_cast<size_t>(w);
  }
  // The data must reach the disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok && ::rename(tmp.c_str(), realPath.c_str()) != 0) ok = false;
  if (!ok) {
    const int failure = errno;  // what the player is told, not the clean-up's outcome
    ::unlink(tmp.c_str());
    errno = failure;
  }
  return ok;
}

bool FileExists(const std::string& realPath) {
  struct stat st;
  return ::stat(realPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool MakeDirectories(const std::string& realPath) {
  std::error_code ec;
  std::filesystem::create_directories(realPath, ec);
  // The answer comes from this test, so a folder that already existed counts as success.
  return std::filesystem::is_directory(realPath, ec);
}

}  // namespace platform

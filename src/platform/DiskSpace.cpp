/*
 * Multiplies the blocks open to unprivileged users by the fragment size in 64 bits; a failed query
 * leaves `bytes` untouched.
 */
#include "platform/DiskSpace.h"

#include <sys/statvfs.h>

namespace platform {

bool FreeDiskBytes(const std::string& folder, uint64_t& bytes) {
  struct statvfs fs;
  if (::statvfs(folder.c_str(), &fs) != 0) return false;
  bytes = static_cast<uint64_t>(fs.f_bavail) * static_cast<uint64_t>(fs.f_frsize);
  return true;
}

}  // namespace platform

#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace platform {

namespace {

int lockFd = -1;

std::string LockPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return std::string(runtime) + "/tarnholt.lock";
  // /tmp is shared by every user: the user id keeps one player's copy from blocking another's.
  return "/tmp/tarnholt-" + std::to_string(::getuid()) + ".lock";
}

}  // namespace

bool AcquireSingleInstance() {
  if (lockFd >= 0) return true;
  std::string path = LockPath();
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  lockFd = fd;
  return true;
}

void ReleaseSingleInstance() {
  if (lockFd < 0) return;
  ::flock(lockFd, LOCK_UN);
  ::close(lockFd);
  lockFd = -1;
}

}  // namespace platform

// TempDir: a fresh folder for one test, removed with everything in it when the test ends.
// Only the process that made the folder removes it: a death test's forked child that leaves
// through exit() runs the static destructors too, and must not take away a folder that its
// parent (a fixture's folder made once per program) goes on using.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class TempDir {
 public:
  TempDir() : owner_(::getpid()) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tarnholt-test-XXXXXX").string();
    char* made = ::mkdtemp(tmpl.data());
    path_ = made ? made : tmpl;
  }
  ~TempDir() {
    if (::getpid() != owner_) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  pid_t owner_;
  std::string path_;
};

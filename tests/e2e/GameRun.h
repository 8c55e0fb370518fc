// GameRun: runs the real game executable headless, as a tester would: SDL's dummy drivers, a
// settings folder and a lock folder of its own, strict resources, the trace of start-up and
// shutdown on standard error (kept in a file per run).
#pragma once

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"

extern char** environ;

namespace e2e {

// The generator's whole game folder: TARNHOLT_TEST_GAME_DIR (written by ./test.sh) when it
// holds the data, else one that the generator writes beside itself in the build folder, once
// for all test programs (the first one writes it under a lock; it is written again when the
// generator is newer). Runs take from it only what they ask for (DATA, a map, a saved game by
// name), so a run's MAPS and GAMES hold the same files with the variable and without it.
inline const std::string& GeneratedGameDir() {
  static const std::string dir = [] {
    namespace fs = std::filesystem;
    std::error_code ec;
    const char* given = std::getenv("TARNHOLT_TEST_GAME_DIR");
    if (given && fs::is_directory(std::string(given) + "/DATA", ec)) return std::string(given);
    const fs::path generator(TARNHOLT_DATAGEN_EXE);
    const fs::path written = generator.parent_path() / "e2e-game";
    const fs::path stamp = generator.parent_path() / "e2e-game.done";
    const int lock = open((generator.parent_path() / "e2e-game.lock").c_str(), O_RDWR | O_CREAT, 0600);
    if (lock >= 0) flock(lock, LOCK_EX);
    if (!fs::exists(stamp, ec) || fs::last_write_time(stamp, ec) < fs::last_write_time(generator, ec)) {
      fs::remove(stamp, ec);
      fs::remove_all(written, ec);
      const std::string command = generator.string() + " '" + written.string() + "' >/dev/null";
      EXPECT_EQ(std::system(command.c_str()), 0) << command;
      std::ofstream(stamp) << "written by the generator for the end-to-end runs\n";
    }
    if (lock >= 0) close(lock);  // closing lets the lock go
    return written.string();
  }();
  return dir;
}

// Copies one generated file (a path under the game folder such as "MAPS/y7demo.y7m") into a
// run's folder; false when the generator wrote no such file.
inline bool AddGeneratedFile(const std::string& dir, const std::string& file) {
  const std::filesystem::path to = std::filesystem::path(dir) / file;
  std::error_code ec;
  std::filesystem::create_directories(to.parent_path(), ec);
  if (std::filesystem::exists(to, ec)) return true;
  return std::filesystem::copy_file(GeneratedGameDir() + "/" + file, to, ec) && !ec;
}

// Gives a game folder the generated data: a link to the generated DATA folder.
inline void AddGeneratedData(const std::string& dir) {
  std::error_code ec;
  if (std::filesystem::exists(dir + "/DATA", ec)) return;
  std::filesystem::create_directory_symlink(GeneratedGameDir() + "/DATA", dir + "/DATA", ec);
  ASSERT_FALSE(ec) << ec.message();
}

// Gives a game folder the generated demo map (MAPS/y7demo.y7m).
inline void AddGeneratedDemoMap(const std::string& dir) { AddGeneratedFile(dir, "MAPS/y7demo.y7m"); }

// A game folder whose settings say the first run is over (so the logos can be skipped by a
// key), with the music low.
inline void SkipFirstRun(const TempDir& dir) {
  std::filesystem::create_directories(dir.path() + "/config");
  std::ofstream(dir.path() + "/config/tarnholt.ini") << "Music Volume=5\nFirst Time=0\n";
}

// A game folder ready for a new game on the demo map from the main menu: past the first run,
// with the generated demo map.
inline void PrepareDemoGame(const TempDir& dir) {
  SkipFirstRun(dir);
  std::filesystem::create_directories(dir.path() + "/MAPS");
  AddGeneratedDemoMap(dir.path());
}

class GameRun {
 public:
  // Every run in one folder shares its lock; each keeps its standard error in its own file.
  // The folder gets the generated data unless the run is to do without it.
  explicit GameRun(const TempDir& dir, const std::string& name = "game", bool withData = true)
      : dir_(dir.path()), stderrPath_(dir.path() + "/" + name + ".stderr") {
    if (withData) AddGeneratedData(dir_);
  }

  // Starts the game with the arguments; its standard error goes to a file.
  pid_t Start(const std::vector<std::string>& args) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      std::string var = *e;
      // The run's own values below replace what the test program inherited.
      bool replaced = false;
      for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=", "XDG_RUNTIME_DIR=",
                               "TARNHOLT_CONFIG_DIR=", "TARNHOLT_TRACE=", "TARNHOLT_STRICT_RESOURCES="})
        replaced = replaced || var.rfind(name, 0) == 0;
      if (replaced) continue;
      env.push_back(var);
    }
    env.push_back("SDL_VIDEODRIVER=dummy");
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("XDG_RUNTIME_DIR=" + dir_);
    env.push_back("TARNHOLT_CONFIG_DIR=" + dir_ + "/config");
    env.push_back("TARNHOLT_TRACE=1");
    env.push_back("TARNHOLT_STRICT_RESOURCES=1");  // a resource the data lacks fails the run
    std::vector<std::string> argv = {TARNHOLT_EXE, "--game-dir", dir_};
    argv.insert(argv.end(), args.begin(), args.end());

    pid_t pid = fork();
    if (pid == 0) {
      int fd = open(stderrPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(fd, 2);
      std::vector<char*> cargv, cenv;
      for (std::string& a : argv) cargv.push_back(a.data());
      for (std::string& e : env) cenv.push_back(e.data());
      cargv.push_back(nullptr);
      cenv.push_back(nullptr);
      execve(cargv[0], cargv.data(), cenv.data());
      _exit(127);
    }
    return pid;
  }

  static int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  int Run(const std::vector<std::string>& args) { return Wait(Start(args)); }

  // Runs the game as Run does, but stops it once its standard error shows `stall` or `limitMs`
  // of real time have passed, and answers -1 then: a run that stalls fails at once instead of
  // waiting out every later line.
  int RunUnlessStalled(const std::vector<std::string>& args, const std::string& stall, int limitMs) {
    const pid_t pid = Start(args);
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      if (Stderr().find(stall) != std::string::npos ||
          std::chrono::steady_clock::now() - start > std::chrono::milliseconds(limitMs)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }

  std::string Stderr() const {
    std::ifstream in(stderrPath_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::string dir_;
  std::string stderrPath_;
};

// A UDP socket bound to a port that the system chooses, on every address or on 127.0.0.1
// alone, held until destroyed: the port stays taken meanwhile.
struct HeldPort {
  explicit HeldPort(bool loopbackOnly = false) {
    fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(loopbackOnly ? INADDR_LOOPBACK : INADDR_ANY);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    port = ntohs(a.sin_port);
  }
  ~HeldPort() { close(fd); }
  HeldPort(const HeldPort&) = delete;
  HeldPort& operator=(const HeldPort&) = delete;
  int fd = -1;
  int port = 0;
};

// Polls until `done` holds or `limitMs` of real time have passed; false when time ran out.
template <class F>
bool PollFor(F done, int limitMs) {
  const auto start = std::chrono::steady_clock::now();
  while (!done()) {
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(limitMs)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// How many times `what` occurs in `text` (a run's standard error, say).
inline size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The adventure screen's map view, and the world view's legend where the status panel stands.
namespace areas {
constexpr int MAP_X = 8, MAP_Y = 8, MAP_W = 592, MAP_H = 544;
constexpr int LEGEND_X = 607, LEGEND_Y = 195, LEGEND_W = 190, LEGEND_H = 381;
}  // namespace areas

// The script's start of a new game on the demo map from the main menu: past the logos, the
// main menu's new-game key, the adventure screen up.
constexpr const char* NEW_DEMO_GAME = "wait 10\nkey Escape\nwait 300\nkey n\nwait 3000\n";

inline std::string WriteScript(const TempDir& dir, const std::string& text) {
  std::string path = dir.path() + "/script.txt";
  std::ofstream(path) << text;
  return path;
}

// A 24-bit BMP screenshot of 800x600, as the script's `shot` writes it.
class Shot {
 public:
  explicit Shot(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), {});
  }
  bool Valid() const { return bytes_.size() == 54u + 800 * 600 * 3; }
  // The pixel as 0xRRGGBB; rows are stored bottom up.
  uint32_t At(int x, int y) const {
    size_t i = 54 + (static_cast<size_t>(599 - y) * 800 + x) * 3;
    return uint32_t(uint8_t(bytes_[i + 2])) << 16 | uint32_t(uint8_t(bytes_[i + 1])) << 8 | uint8_t(bytes_[i]);
  }
  // The smallest rectangle {left, top, right, bottom} (inclusive) holding every pixel that is
  // not black, from row `fromRow` down; {800, 600, -1, -1} for a black screen.
  std::vector<int> NonBlackBounds(int fromRow = 0) const {
    std::vector<int> r{800, 600, -1, -1};
    for (int y = fromRow; y < 600; ++y)
      for (int x = 0; x < 800; ++x)
        if (At(x, y)) r = {std::min(r[0], x), std::min(r[1], y), std::max(r[2], x), std::max(r[3], y)};
    return r;
  }
  // How many pixels of the rectangle differ from another shot.
  // Pixels of a colour in a rectangle.
  int Count(uint32_t colour, int x, int y, int w, int h) const {
    int n = 0;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) n += At(i, j) == colour;
    return n;
  }
  int Differences(const Shot& other, int x, int y, int w, int h) const {
    int n = 0;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) n += At(i, j) != other.At(i, j);
    return n;
  }

 private:
  std::vector<char> bytes_;
};

}  // namespace e2e

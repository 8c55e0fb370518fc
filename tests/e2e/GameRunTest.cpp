// Runs the real game executable headless, as a tester would: SDL's dummy drivers, a settings
// folder and a lock folder of its own, the trace of start-up and shutdown on standard error.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <iterator>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"

extern char** environ;

namespace {

// Gives a game folder the generated data: the DATA folder of TARNHOLT_TEST_GAME_DIR (written by
// ./test.sh), or a fresh one from the generator.
void AddGeneratedData(const std::string& dir) {
  std::error_code ec;
  if (std::filesystem::exists(dir + "/DATA", ec)) return;
  const char* generated = std::getenv("TARNHOLT_TEST_GAME_DIR");
  if (generated && std::filesystem::is_directory(std::string(generated) + "/DATA", ec)) {
    std::filesystem::create_directory_symlink(std::string(generated) + "/DATA", dir + "/DATA", ec);
    ASSERT_FALSE(ec) << ec.message();
    return;
  }
  const std::string command = std::string(TARNHOLT_DATAGEN_EXE) + " '" + dir + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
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

std::string WriteScript(const TempDir& dir, const std::string& text) {
  std::string path = dir.path() + "/script.txt";
  std::ofstream(path) << text;
  return path;
}

const char* const kShutdownTrace =
    "tarnholt: deleted adventureAI\n"
    "tarnholt: deleted pathFinder\n"
    "tarnholt: deleted townManager\n"
    "tarnholt: deleted combatManager\n"
    "tarnholt: deleted advManager\n"
    "tarnholt: deleted game\n"
    "tarnholt: deleted highScoreManager\n"
    "tarnholt: deleted soundManager\n"
    "tarnholt: deleted heroWindowManager\n"
    "tarnholt: deleted mouseManager\n"
    "tarnholt: deleted inputManager\n"
    "tarnholt: deleted executive\n";

TEST(GameRunTest, ScriptRunsToItsEndAndTheGameLeavesThroughItsExitPath) {
  // Running out of script and closing the window end the game the same way.
  for (const char* ending : {"", "quit\n"}) {
    TempDir dir;
    GameRun game(dir);
    std::string shot = dir.path() + "/screen.bmp";
    std::string script = WriteScript(dir, "# a short run\nwait 500\nmove 400 300\nclick 400 300\nkey F1\ntext Hi!\n"
                                          "wait 250\nshot " + shot + "\n" + ending);
    EXPECT_EQ(game.Run({"--script", script}), 0) << game.Stderr();
    std::string err = game.Stderr();
    EXPECT_NE(err.find("tarnholt: started main loop\n"), std::string::npos) << err;
    EXPECT_NE(err.find(kShutdownTrace), std::string::npos) << err;
    EXPECT_NE(err.find("Tarnholt manual"), std::string::npos);  // F1 worked
    std::ifstream bmp(shot, std::ios::binary | std::ios::ate);
    EXPECT_EQ(static_cast<long>(bmp.tellg()), 54L + 800 * 600 * 3);
  }
}

TEST(GameRunTest, ScriptWithAnUnknownLineEndsWithCodeTwo) {
  TempDir dir;
  GameRun game(dir);
  std::string script = WriteScript(dir, "wait 100\n\nclick 1 2\ndance\n");
  EXPECT_EQ(game.Run({"--script", script}), 2);
  std::string err = game.Stderr();
  EXPECT_NE(err.find("line 4: unknown command \"dance\""), std::string::npos) << err;
  EXPECT_EQ(err.find("started main loop"), std::string::npos) << err;  // nothing ran
}

TEST(GameRunTest, WithoutTheArchivesTheGameStopsWithTheDiskProblemMessage) {
  TempDir dir;
  GameRun game(dir, "game", false);
  EXPECT_EQ(game.Run({}), 0);
  std::string err = game.Stderr();
  EXPECT_NE(err.find("Unable to initialize resources - possible disk problem."), std::string::npos) << err;
  EXPECT_NE(err.find(kShutdownTrace), std::string::npos) << err;
  EXPECT_EQ(err.find("started main loop"), std::string::npos) << err;
}

TEST(GameRunTest, SecondCopyReportsTheRunningOneAndLeavesItAlone) {
  TempDir dir;
  GameRun first(dir);
  pid_t pid = first.Start({});
  // Until the first copy runs its loop (a bound, not a speed check).
  for (int i = 0; i < 6000 && first.Stderr().find("started main loop") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_NE(first.Stderr().find("started main loop"), std::string::npos) << first.Stderr();

  GameRun second(dir, "second");
  EXPECT_EQ(second.Run({}), 0);
  std::string err = second.Stderr();
  EXPECT_NE(err.find("Startup error: Tarnholt is already running."), std::string::npos) << err;
  EXPECT_EQ(err.find("created executive"), std::string::npos) << err;

  // The first copy still runs, and ends normally when the system asks it to.
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0);
  kill(pid, SIGTERM);
  EXPECT_EQ(GameRun::Wait(pid), 0);
  EXPECT_NE(first.Stderr().find(kShutdownTrace), std::string::npos) << first.Stderr();
}

}  // namespace

// Counts the pixels of a shot's middle that are not black (a BMP with 24 or 32 bits a pixel).
int LitPixelsInTheMiddle(const std::string& bmpPath) {
  std::ifstream in(bmpPath, std::ios::binary);
  std::vector<unsigned char> bmp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bmp.size() < 54) return -1;
  auto u32 = [&](size_t at) { return bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 | bmp[at + 3] << 24; };
  const int offset = u32(10), width = u32(18), bytesPerPixel = (bmp[28] | bmp[29] << 8) / 8;
  const int height = std::abs(static_cast<int32_t>(u32(22)));
  const int stride = (width * bytesPerPixel + 3) & ~3;
  int lit = 0;
  for (int y = height / 2 - 40; y < height / 2 + 40; ++y)
    for (int x = width / 2 - 40; x < width / 2 + 40; ++x) {
      size_t at = offset + static_cast<size_t>(y) * stride + x * bytesPerPixel;
      if (at + 2 < bmp.size() && (bmp[at] || bmp[at + 1] || bmp[at + 2])) ++lit;
    }
  return lit;
}

TEST(GameRunTest, FirstRunPlaysTheSpeedTestAndTheLogosThenRemembersIt) {
  TempDir dir;
  GameRun game(dir);
  // The first run's clips cannot be skipped: a shot while they play shows a decoded frame.
  std::string script = WriteScript(dir, "wait 100\nshot " + dir.path() + "/clip.bmp\nkey Escape\nwait 8000\n");
  ASSERT_EQ(game.Run({"--script", script}), 0) << game.Stderr();
  EXPECT_GT(LitPixelsInTheMiddle(dir.path() + "/clip.bmp"), 1000);
  std::ifstream ini(dir.path() + "/config/tarnholt.ini");
  std::string text((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("First Time=0"), std::string::npos) << text << game.Stderr();

  // Later runs let a key skip the publisher's logo, and the studio's is then not played: two
  // seconds on, the screen is dark instead of showing the studio's clip.
  std::string again = WriteScript(dir, "wait 10\nkey Escape\nwait 2000\nshot " + dir.path() + "/later.bmp\n");
  ASSERT_EQ(game.Run({"--script", again}), 0) << game.Stderr();
  EXPECT_EQ(LitPixelsInTheMiddle(dir.path() + "/later.bmp"), 0);
}

// NetworkRun: copies of the game that play one network game on this machine, each in a game
// folder of its own, started with "--host" or "--join" as a lobby would start them.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "GameRun.h"

namespace e2e {

// How long a machine that says nothing is waited for before it counts as gone. A loaded machine
// (a full build on every core, the runs pinned to two of them, the sanitizers on) keeps a copy
// of the game silent for seconds at a time; two seconds made a game start fail there.
constexpr int NETWORK_TIMEOUT_MS = 15000;

// One copy of the game in a network run: a game folder of its own whose DATA folder is its own
// too (the network copies and the base copy are written there; the generated files in it are
// links), its own settings (past the first run, a network time-out for a loaded machine, no move reminder)
// and lock; its standard error is kept under its name, its screenshot goes to NAME.bmp.
struct Machine {
  explicit Machine(const std::string& name) : run(Prepared(dir), name), shot(dir.path() + "/" + name + ".bmp") {}

  static const TempDir& Prepared(const TempDir& dir) {
    SkipFirstRun(dir);
    std::ofstream(dir.path() + "/config/tarnholt.ini", std::ios::app)
        << "Network Timeout=" << NETWORK_TIMEOUT_MS << "\nMove Reminder=0\n";
    // A DATA folder of its own, so that the network copies it writes stay here.
    std::error_code ec;
    std::filesystem::create_directory(dir.path() + "/DATA");
    for (const auto& entry : std::filesystem::directory_iterator(GeneratedGameDir() + "/DATA"))
      std::filesystem::create_symlink(entry.path(), dir.path() + "/DATA/" + entry.path().filename().string(), ec);
    return dir;
  }
  // A file of its DATA folder, whole ("" when there is none).
  std::string DataFile(const std::string& name) const {
    std::ifstream in(dir.path() + "/DATA/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The network copy of a kind ("SC" sent, "RC" received) whole, "" when there is none.
  std::string NetworkCopy(const std::string& kind) const {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() + "/DATA")) {
      const std::string name = entry.path().filename().string();
      if (name.size() == 12 && name.rfind("RMT", 0) == 0 && name.substr(6) == kind + ".BIN") return DataFile(name);
    }
    return "";
  }
  // A generated map in its MAPS folder.
  void AddMap(const std::string& name) const { ASSERT_TRUE(AddGeneratedFile(dir.path(), "MAPS/" + name)); }

  TempDir dir;
  GameRun run;
  std::string shot;
};

// Starts the host "Ayla" with its script on a port the system chooses; returns that port once
// the host has said it, or "" when it never did.
inline std::string StartHost(GameRun& host, const std::string& script, pid_t& pid) {
  pid = host.Start({"--port", "0", "--host", "Ayla", "--script", script});
  std::smatch match;
  std::string log;
  const std::regex portLine("hosting the network game on port ([0-9]+)");
  if (!PollFor([&] { return std::regex_search(log = host.Stderr(), match, portLine); }, 120000)) return "";
  return match[1].str();
}

}  // namespace e2e

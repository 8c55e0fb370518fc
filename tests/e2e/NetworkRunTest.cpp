// Two copies of the game on this machine, each with its own game folder, settings and lock
// folder: one hosts ("--host") on a port the system chooses, the other joins it by address
// ("--join 127.0.0.1:PORT"). Both reach the scenario selection window (only the host may begin
// the game); the host's script waits for the guest to join and, once the test has stopped the
// guest by its process id, for it to be gone. When the host leaves the room instead, the guest
// stays and takes the room over as its host.
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "GameRun.h"

namespace {

using namespace e2e;

void NetworkSettings(const TempDir& dir) {
  SkipFirstRun(dir);
  std::ofstream(dir.path() + "/config/tarnholt.ini", std::ios::app) << "Network Timeout=2000\n";
}

// Starts the host "Ayla" with its script on a port the system chooses; returns that port once
// the host has said it, or "" when it never did.
std::string StartHost(GameRun& host, const std::string& script, pid_t& pid) {
  pid = host.Start({"--port", "0", "--host", "Ayla", "--script", script});
  std::smatch match;
  std::string log;
  const std::regex portLine("hosting the network game on port ([0-9]+)");
  if (!PollFor([&] { return std::regex_search(log = host.Stderr(), match, portLine); }, 120000)) return "";
  return match[1].str();
}

TEST(NetworkRunTest, AHostAndAGuestReachTheSelectionWindowAndTheHostSeesTheGuestGo) {
  TempDir hostDir;
  TempDir guestDir;
  NetworkSettings(hostDir);
  NetworkSettings(guestDir);
  GameRun host(hostDir, "host");
  GameRun guest(guestDir, "guest");
  const std::string hostShot = hostDir.path() + "/host.bmp";
  const std::string guestShot = guestDir.path() + "/guest.bmp";
  // The lobby host's main menu goes on to the new game by itself after ten seconds.
  const std::string hostScript = WriteScript(hostDir, "await players 2 120000\nwait 11000\nshot " + hostShot +
                                                          "\nawait players 1 120000\nwait 100\n");
  const std::string guestScript = WriteScript(guestDir, "wait 2000\nshot " + guestShot + "\nwait 3600000\n");

  pid_t hostPid = 0;
  const std::string port = StartHost(host, hostScript, hostPid);
  ASSERT_FALSE(port.empty()) << host.Stderr();

  const pid_t guestPid = guest.Start({"--join", "127.0.0.1:" + port, "Bren", "--script", guestScript});
  const bool shotsTaken = PollFor(
      [&] { return std::filesystem::exists(hostShot) && std::filesystem::exists(guestShot); }, 180000);
  kill(guestPid, SIGKILL);
  GameRun::Wait(guestPid);
  ASSERT_TRUE(shotsTaken) << host.Stderr() << guest.Stderr();
  EXPECT_EQ(GameRun::Wait(hostPid), 0);

  std::string log = host.Stderr();
  const size_t joined = log.find("script: players 2");
  const size_t left = log.find("script: players 1");
  EXPECT_NE(joined, std::string::npos) << log;
  EXPECT_NE(left, std::string::npos) << log;
  EXPECT_LT(joined, left);
  EXPECT_EQ(log.find("gave up"), std::string::npos) << log;
  EXPECT_NE(guest.Stderr().find("joined the network game"), std::string::npos) << guest.Stderr();

  // Both show the selection window; the guest's Begin button is greyed, the host's is not.
  Shot hostScreen(hostShot);
  Shot guestScreen(guestShot);
  ASSERT_TRUE(hostScreen.Valid());
  ASSERT_TRUE(guestScreen.Valid());
  EXPECT_EQ(hostScreen.Differences(guestScreen, 0, 0, 400, 540), 0) << "the same window";
  EXPECT_GT(hostScreen.Differences(guestScreen, 420, 540, 155, 30), 0) << "Begin";
}

TEST(NetworkRunTest, WhenTheHostLeavesTheRoomTheGuestStaysAndHostsIt) {
  TempDir hostDir;
  TempDir guestDir;
  NetworkSettings(hostDir);
  NetworkSettings(guestDir);
  GameRun host(hostDir, "host");
  GameRun guest(guestDir, "guest");
  const std::string hostShot = hostDir.path() + "/host.bmp";
  const std::string guestShot = guestDir.path() + "/guest.bmp";
  // The host leaves through its normal exit once it has shown the room.
  const std::string hostScript = WriteScript(hostDir, "await players 2 120000\nwait 11000\nshot " + hostShot + "\n");
  const std::string guestScript =
      WriteScript(guestDir, "await players 2 120000\nawait players 1 180000\nwait 3000\nawait screen selection 60000\nshot " +
                                guestShot + "\n");

  pid_t hostPid = 0;
  const std::string port = StartHost(host, hostScript, hostPid);
  ASSERT_FALSE(port.empty()) << host.Stderr();

  const pid_t guestPid = guest.Start({"--join", "127.0.0.1:" + port, "Bren", "--script", guestScript});
  EXPECT_EQ(GameRun::Wait(hostPid), 0);
  EXPECT_EQ(GameRun::Wait(guestPid), 0);
  ASSERT_TRUE(std::filesystem::exists(hostShot)) << host.Stderr();
  // The guest outlived the host in the room: the session was not lost under it.
  ASSERT_TRUE(std::filesystem::exists(guestShot)) << guest.Stderr();
  const std::string log = guest.Stderr();
  EXPECT_NE(log.find("script: players 1"), std::string::npos) << log;
  EXPECT_NE(log.find("script: screen selection"), std::string::npos) << log;
  EXPECT_EQ(log.find("gave up"), std::string::npos) << log;

  // Now the host, the guest's Begin button is live like the first host's was.
  Shot hostScreen(hostShot);
  Shot guestScreen(guestShot);
  ASSERT_TRUE(hostScreen.Valid());
  ASSERT_TRUE(guestScreen.Valid());
  EXPECT_EQ(hostScreen.Differences(guestScreen, 420, 540, 155, 30), 0) << "Begin";
}

}  // namespace

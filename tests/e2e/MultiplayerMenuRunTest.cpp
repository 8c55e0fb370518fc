// The multiplayer menu as players meet it, with --multiplayer behind the main menu's load
// choice. Two copies of the game on this machine, each with its own game folder, settings and
// lock folder: one types a name, chooses TCP/IP and hosts a game with a password; the other,
// whose search asks 127.0.0.1, finds the game in its list, gives a wrong password (and is told
// so), then the right one, and both stand in the set-up room with two players. A guest also
// reaches a host by searching its address. A hot-seat table seats three names typed in the
// first, third and eighth fields.
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "GameRun.h"

namespace {

using namespace e2e;

// A UDP port that is free now on 127.0.0.1.
int FreePort() { return HeldPort(true).port; }

// Past the first run, no name typed yet, a short network time-out, and the list's search sent
// to this machine's port `port`.
void MenuSettings(const TempDir& dir, int port) {
  SkipFirstRun(dir);
  std::ofstream(dir.path() + "/config/tarnholt.ini", std::ios::app)
      << "Network Timeout=2000\nNetwork Default Name=\nNetwork Search Address=127.0.0.1:" << port << "\n";
}

// Gives a game folder the generated saved game that three players may go on with.
void AddHotSeatGame(const TempDir& dir) {
  ASSERT_TRUE(e2e::AddGeneratedFile(dir.path(), "GAMES/hotseat.GM3"));
}

// Screen points of the menu (at 173,55), its two-field dialog (at 284,194) and the hot-seat
// dialog (at 218,96).
constexpr const char* NAME_FIELD = "300 500";
constexpr const char* HOT_SEAT = "578 157";
constexpr const char* TCPIP = "578 271";
constexpr const char* HOST = "578 157";
constexpr const char* JOIN = "578 214";
constexpr const char* SEARCH = "578 271";
constexpr const char* FIRST_ROW = "300 178";
constexpr const char* FIRST_FIELD = "400 271";
constexpr const char* SECOND_FIELD = "400 320";
constexpr const char* FIELD_OK = "342 353";
std::string HotSeatField(int i) { return "400 " + std::to_string(187 + 30 * i); }
constexpr const char* HOT_SEAT_OK = "345 450";

// Into the menu: past the logos, the load choice.
constexpr const char* OPEN_MENU = "wait 10\nkey Escape\nwait 300\nkey l\nwait 1000\n";

// Starts the host's run on `port` and waits until it hosts; then the guest's run. Both must
// end by themselves.
void RunHostThenGuest(GameRun& host, const std::string& hostScript, int port, GameRun& guest,
                      const std::string& guestScript) {
  const pid_t hostPid = host.Start({"--multiplayer", "--port", std::to_string(port), "--script", hostScript});
  if (!PollFor([&] { return host.Stderr().find("hosting the network game on port") != std::string::npos; }, 120000)) {
    kill(hostPid, SIGKILL);
    GameRun::Wait(hostPid);
    FAIL() << host.Stderr();
  }
  const pid_t guestPid = guest.Start({"--multiplayer", "--port", "0", "--script", guestScript});
  EXPECT_EQ(GameRun::Wait(guestPid), 0);
  EXPECT_EQ(GameRun::Wait(hostPid), 0);
}

std::string Erase(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += "key Backspace\n";
  return keys;
}

TEST(MultiplayerMenuRunTest, AGuestFindsTheHostsGameAndJoinsWithItsPassword) {
  TempDir hostDir;
  TempDir guestDir;
  const int port = FreePort();
  MenuSettings(hostDir, port);
  MenuSettings(guestDir, port);
  GameRun host(hostDir, "host");
  GameRun guest(guestDir, "guest");
  AddHotSeatGame(hostDir);  // the room offers a saved game for several players
  const std::string shots[] = {hostDir.path() + "/menu.bmp", hostDir.path() + "/host.bmp",
                               hostDir.path() + "/room.bmp", guestDir.path() + "/list.bmp",
                               guestDir.path() + "/wrong.bmp", guestDir.path() + "/room.bmp"};
  // The host names itself, opens TCP/IP, names the game and gives it a password.
  const std::string hostScript =
      WriteScript(hostDir, std::string(OPEN_MENU) + "click " + NAME_FIELD + "\ntext Ayla\nwait 200\nshot " + shots[0] +
                               "\nclick " + TCPIP + "\nwait 1500\nclick " + HOST + "\nwait 500\nclick " + FIRST_FIELD +
                               "\n" + Erase(12) + "text Dragons\nclick " + SECOND_FIELD +
                               "\ntext ember\nwait 200\nshot " + shots[1] + "\nclick " + FIELD_OK +
                               "\nwait 2000\nawait players 2 180000\nwait 3000\nshot " + shots[2] +
                               "\nawait players 1 180000\nwait 100\n");
  // The guest waits for the list, picks the game, tries a wrong password, then the right one.
  const std::string tryPassword = std::string("click ") + FIRST_ROW + "\nwait 300\nclick " + JOIN + "\nwait 500\n";
  const std::string guestScript =
      WriteScript(guestDir, std::string(OPEN_MENU) + "click " + NAME_FIELD + "\ntext Bren\nwait 200\nclick " + TCPIP +
                                "\nwait 4000\nshot " + shots[3] + "\n" + tryPassword + "text wrong\nclick " + FIELD_OK +
                                "\nwait 1000\nshot " + shots[4] + "\nkey Return\nwait 1000\n" + tryPassword +
                                "text ember\nclick " + FIELD_OK + "\nwait 2000\nawait players 2 60000\nwait 3000\nshot " +
                                shots[5] + "\n");

  RunHostThenGuest(host, hostScript, port, guest, guestScript);
  const std::string hostLog = host.Stderr();
  const std::string guestLog = guest.Stderr();
  EXPECT_NE(hostLog.find("script: players 2"), std::string::npos) << hostLog;
  EXPECT_NE(guestLog.find("script: players 2"), std::string::npos) << guestLog;
  EXPECT_EQ(hostLog.find("gave up"), std::string::npos) << hostLog;
  EXPECT_EQ(guestLog.find("gave up"), std::string::npos) << guestLog;
  // The wrong password was told once; the right one joined.
  EXPECT_EQ(Count(guestLog, "tarnholt: message: That password is not right."), 1u) << guestLog;
  EXPECT_NE(guestLog.find("joined the network game"), std::string::npos) << guestLog;
  // The password is never written out.
  EXPECT_EQ(hostLog.find("ember"), std::string::npos);
  EXPECT_EQ(guestLog.find("ember"), std::string::npos);
  for (const std::string& path : shots) EXPECT_TRUE(Shot(path).Valid()) << path;
  // Both rooms are the same window with the same two players.
  Shot hostRoom(shots[2]);
  Shot guestRoom(shots[5]);
  EXPECT_EQ(hostRoom.Differences(guestRoom, 0, 0, 400, 540), 0);
  // The guest's list showed a row where the empty list of the host's menu showed none.
  EXPECT_GT(Shot(shots[3]).Differences(Shot(shots[0]), 191, 167, 300, 22), 0);
}

TEST(MultiplayerMenuRunTest, AGuestReachesTheHostBySearchingItsAddress) {
  TempDir hostDir;
  TempDir guestDir;
  const int port = FreePort();
  MenuSettings(hostDir, port);
  MenuSettings(guestDir, FreePort());  // the list's own search asks where nobody hosts
  GameRun host(hostDir, "host");
  GameRun guest(guestDir, "guest");
  AddHotSeatGame(hostDir);
  const std::string hostScript =
      WriteScript(hostDir, std::string(OPEN_MENU) + "click " + NAME_FIELD + "\ntext Ayla\nclick " + TCPIP +
                               "\nwait 1500\nclick " + HOST + "\nwait 500\nclick " + FIELD_OK +
                               "\nwait 2000\nawait players 2 180000\nawait players 1 180000\nwait 100\n");
  const std::string guestScript =
      WriteScript(guestDir, std::string(OPEN_MENU) + "click " + NAME_FIELD + "\ntext Bren\nclick " + TCPIP +
                                "\nwait 1500\nclick " + SEARCH + "\nwait 500\ntext 127.0.0.1:" + std::to_string(port) +
                                "\nclick " + FIELD_OK + "\nwait 2000\nawait players 2 60000\nwait 2000\n");
  RunHostThenGuest(host, hostScript, port, guest, guestScript);
  const std::string guestLog = guest.Stderr();
  EXPECT_NE(guestLog.find("joined the network game"), std::string::npos) << guestLog;
  EXPECT_NE(guestLog.find("script: players 2"), std::string::npos) << guestLog;
  EXPECT_EQ(guestLog.find("message:"), std::string::npos) << guestLog;
  EXPECT_NE(host.Stderr().find("script: players 2"), std::string::npos) << host.Stderr();
}

TEST(MultiplayerMenuRunTest, AHotSeatTableSeatsTheNamesInTheirFieldsOrder) {
  TempDir dir;
  GameRun game(dir);
  SkipFirstRun(dir);
  std::ofstream(dir.path() + "/config/tarnholt.ini", std::ios::app) << "Network Default Name=Ayla\n";
  AddHotSeatGame(dir);
  const std::string namesShot = dir.path() + "/names.bmp";
  const std::string tableShot = dir.path() + "/table.bmp";
  const std::string script =
      WriteScript(dir, std::string(OPEN_MENU) + "click " + HOT_SEAT + "\nwait 500\nclick " + HotSeatField(2) +
                           "\ntext Bren\nclick " + HotSeatField(7) + "\ntext Cora\nwait 200\nshot " + namesShot +
                           "\nclick " + HOT_SEAT_OK + "\nwait 2000\nkey a\nwait 1000\nshot " + tableShot + "\n");
  EXPECT_EQ(game.Run({"--multiplayer", "--script", script}), 0) << game.Stderr();
  const std::string err = game.Stderr();
  EXPECT_EQ(err.find("ResourceManager"), std::string::npos) << err;
  EXPECT_EQ(err.find("message:"), std::string::npos) << err;
  ASSERT_TRUE(Shot(namesShot).Valid());
  ASSERT_TRUE(Shot(tableShot).Valid());
  // The table seats the three names in the order of their fields, with ids 1 to 3.
  EXPECT_NE(err.find("tarnholt: hot-seat table: 1 Ayla, 2 Bren, 3 Cora\n"), std::string::npos) << err;
}

}  // namespace

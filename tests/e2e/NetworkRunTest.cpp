// Two copies of the game on this machine, each with its own game folder, settings and lock
// folder: one hosts ("--host") on a port the system chooses, the other joins it by address
// ("--join 127.0.0.1:PORT"). Both reach the scenario selection window (only the host may begin
// the game); the host's script waits for the guest to join and, once the test has stopped the
// guest by its process id, for it to be gone. When the host leaves the room instead, the guest
// stays and takes the room over as its host.
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "NetworkRun.h"

namespace {

using namespace e2e;

constexpr const char* THREE_LORDS_MAP = "t-net3.y7m";

// A network start that fails says so and ends with a non-zero status, having left the session
// before the program's own end (under the sanitizers a session freed after the list of live
// sessions is a report and a failed run): joining an address where nobody hosts, hosting on a
// port that is taken.
TEST(NetworkRunTest, AFailedNetworkStartSaysSoAndEndsCleanly) {
  HeldPort taken;  // for the host; the joiner knocks on a port where nothing answers
  HeldPort silent;
  const struct {
    const char* what;
    std::vector<std::string> args;
  } starts[] = {
      {"join", {"--join", "127.0.0.1:" + std::to_string(silent.port), "Bren"}},
      {"host", {"--port", std::to_string(taken.port), "--host", "Ayla"}},
  };
  for (const auto& start : starts) {
    SCOPED_TRACE(start.what);
    Machine machine(start.what);
    std::vector<std::string> args = start.args;
    args.insert(args.end(), {"--script", WriteScript(machine.dir, "wait 3000\nkey Return\nwait 3000\n")});
    const int status = machine.run.RunUnlessStalled(args, "no such thing", 300000);
    const std::string log = machine.run.Stderr();
    EXPECT_NE(status, 0) << log;
    EXPECT_NE(status, -1) << "the failed start did not end: " << log;
    EXPECT_NE(log.find("Unable to connect to the network game."), std::string::npos) << log;
    EXPECT_EQ(log.find("ERROR: AddressSanitizer"), std::string::npos) << log;
    EXPECT_EQ(log.find("runtime error"), std::string::npos) << log;
  }
}

TEST(NetworkRunTest, AHostAndAGuestReachTheSelectionWindowAndTheHostSeesTheGuestGo) {
  Machine host("host");
  Machine guest("guest");
  // The lobby host's main menu goes on to the new game by itself after ten seconds.
  const std::string hostScript = WriteScript(host.dir, "await players 2 120000\nwait 11000\nshot " + host.shot +
                                                          "\nawait players 1 120000\nwait 100\n");
  const std::string guestScript = WriteScript(guest.dir, "wait 2000\nshot " + guest.shot + "\nwait 3600000\n");

  pid_t hostPid = 0;
  const std::string port = StartHost(host.run, hostScript, hostPid);
  ASSERT_FALSE(port.empty()) << host.run.Stderr();

  const pid_t guestPid = guest.run.Start({"--join", "127.0.0.1:" + port, "Bren", "--script", guestScript});
  const bool shotsTaken = PollFor(
      [&] { return std::filesystem::exists(host.shot) && std::filesystem::exists(guest.shot); }, 180000);
  kill(guestPid, SIGKILL);
  GameRun::Wait(guestPid);
  ASSERT_TRUE(shotsTaken) << host.run.Stderr() << guest.run.Stderr();
  EXPECT_EQ(GameRun::Wait(hostPid), 0);

  std::string log = host.run.Stderr();
  const size_t joined = log.find("script: players 2");
  const size_t left = log.find("script: players 1");
  EXPECT_NE(joined, std::string::npos) << log;
  EXPECT_NE(left, std::string::npos) << log;
  EXPECT_LT(joined, left);
  EXPECT_EQ(log.find("gave up"), std::string::npos) << log;
  EXPECT_NE(guest.run.Stderr().find("joined the network game"), std::string::npos) << guest.run.Stderr();

  // Both show the selection window; the guest's Begin button is greyed, the host's is not.
  Shot hostScreen(host.shot);
  Shot guestScreen(guest.shot);
  ASSERT_TRUE(hostScreen.Valid());
  ASSERT_TRUE(guestScreen.Valid());
  EXPECT_EQ(hostScreen.Differences(guestScreen, 0, 0, 400, 540), 0) << "the same window";
  EXPECT_GT(hostScreen.Differences(guestScreen, 420, 540, 155, 30), 0) << "Begin";
}

TEST(NetworkRunTest, WhenTheHostLeavesTheRoomTheGuestStaysAndHostsIt) {
  Machine host("host");
  Machine guest("guest");
  // The host leaves through its normal exit once it has shown the room.
  const std::string hostScript = WriteScript(host.dir, "await players 2 120000\nwait 11000\nshot " + host.shot + "\n");
  const std::string guestScript =
      WriteScript(guest.dir, "await players 2 120000\nawait players 1 180000\nwait 3000\nawait screen selection 60000\nshot " +
                                guest.shot + "\n");

  pid_t hostPid = 0;
  const std::string port = StartHost(host.run, hostScript, hostPid);
  ASSERT_FALSE(port.empty()) << host.run.Stderr();

  const pid_t guestPid = guest.run.Start({"--join", "127.0.0.1:" + port, "Bren", "--script", guestScript});
  EXPECT_EQ(GameRun::Wait(hostPid), 0);
  EXPECT_EQ(GameRun::Wait(guestPid), 0);
  ASSERT_TRUE(std::filesystem::exists(host.shot)) << host.run.Stderr();
  // The guest outlived the host in the room: the session was not lost under it.
  ASSERT_TRUE(std::filesystem::exists(guest.shot)) << guest.run.Stderr();
  const std::string log = guest.run.Stderr();
  EXPECT_NE(log.find("script: players 1"), std::string::npos) << log;
  EXPECT_NE(log.find("script: screen selection"), std::string::npos) << log;
  EXPECT_EQ(log.find("gave up"), std::string::npos) << log;

  // Now the host, the guest's Begin button is live like the first host's was.
  Shot hostScreen(host.shot);
  Shot guestScreen(guest.shot);
  ASSERT_TRUE(hostScreen.Valid());
  ASSERT_TRUE(guestScreen.Valid());
  EXPECT_EQ(hostScreen.Differences(guestScreen, 420, 540, 155, 30), 0) << "Begin";
}

// Two machines start a game on the map of three lords, whose third lord the computer plays: the
// guest, whose game came from the host, names the host's map as the one it plays, as the host
// does.
TEST(NetworkRunTest, AGuestNamesTheMapTheHostStartedWithAComputerPlayerOnIt) {
  Machine host("host");
  Machine guest("guest");
  for (Machine* m : {&host, &guest}) m->AddMap(THREE_LORDS_MAP);
  const std::string room = "await screen selection 120000\nawait players 2 180000\nwait 4000\n";
  const std::string hostScript = WriteScript(host.dir, room + "wait 6000\nclick 497 555\nawait turn 240000\nwait 1000\n");
  const std::string guestScript = WriteScript(guest.dir, room + "wait 600000\n");

  pid_t hostPid = 0;
  const std::string port = StartHost(host.run, hostScript, hostPid);
  ASSERT_FALSE(port.empty()) << host.run.Stderr();
  const pid_t guestPid = guest.run.Start({"--join", "127.0.0.1:" + port, "Bren", "--script", guestScript});
  const bool started =
      PollFor([&] { return guest.run.Stderr().find("tarnholt: game started on") != std::string::npos; }, 400000);
  kill(guestPid, SIGKILL);
  GameRun::Wait(guestPid);
  if (!started) kill(hostPid, SIGKILL);
  GameRun::Wait(hostPid);
  const std::string logs = "host:\n" + host.run.Stderr() + "\nguest:\n" + guest.run.Stderr();
  ASSERT_TRUE(started) << logs;
  const std::string named = std::string("tarnholt: game started on ") + THREE_LORDS_MAP + "\n";
  EXPECT_NE(host.run.Stderr().find(named), std::string::npos) << logs;
  EXPECT_NE(guest.run.Stderr().find(named), std::string::npos) << logs;
}

// Three machines play one game: A hosts, B and C join (in that order). In the room each shows
// the set-up and B's chat line reaches all three; A starts the game on the map of three lords,
// and all hold the same base copy. A ends its turn and the game reaches B as a delta, rebuilt
// byte for byte as A sent it; B plays and ends its turn; C is stopped in its turn: the others
// see it go and B, the human before it, takes the turn over and passes it on. A is stopped in
// its next turn: B becomes the host and plays on alone.
TEST(NetworkRunTest, ThreeMachinesPlayOnWhenAGuestAndThenTheHostAreGone) {
  Machine a("ayla");
  Machine b("bren");
  Machine c("cara");
  for (Machine* m : {&a, &b, &c}) m->AddMap(THREE_LORDS_MAP);
  // Each waits in the room until all three are there and the host's list has reached the guests.
  const std::string room = "await screen selection 120000\nawait players 3 180000\nwait 4000\n";
  // The host (whose main menu goes on to the room by itself after ten seconds) shows the chat,
  // starts the game, ends its first turn and waits for its next one, in which the test stops it.
  const std::string aScript =
      WriteScript(a.dir, room + "wait 6000\nkey Tab\nwait 1000\nshot " + a.dir.path() + "/room.bmp\n"
                                "click 497 555\nawait turn 240000\nwait 1000\nshot " + a.shot + "\n"
                                "key e\nwait 1000\nawait turn 300000\nwait 600000\n");
  // B says hello in the room once every table names it (a line from someone a machine does not
  // know yet is not shown there); in its turn it answers the call, walks its hero three cells south
  // and ends the turn; after C's drop it takes C's turn over; once A is gone too, it hosts the
  // game and walks on.
  const std::string walk = "click 295 360\nwait 500\nclick 295 360\nwait 4000\n";
  const std::string bScript =
      WriteScript(b.dir, room + "wait 3000\ntext Hello from the ford\nkey Return\nwait 2000\nshot " + b.dir.path() + "/room.bmp\n"
                                "await turn 300000\nwait 1000\nkey Return\n" + walk + "key e\nwait 1000\n"
                                "await players 2 300000\nawait players 1 300000\nawait turn 300000\nwait 3000\n"
                                "shot " + b.dir.path() + "/host.bmp\n" + walk + "shot " + b.shot + "\n");
  // C waits for its turn, in which the test stops it.
  const std::string cScript =
      WriteScript(c.dir, room + "wait 6000\nshot " + c.dir.path() + "/room.bmp\nawait turn 300000\nwait 600000\n");

  pid_t aPid = 0;
  const std::string port = StartHost(a.run, aScript, aPid);
  ASSERT_FALSE(port.empty()) << a.run.Stderr();
  const pid_t bPid = b.run.Start({"--join", "127.0.0.1:" + port, "Bren", "--script", bScript});
  const bool bJoined = PollFor([&] { return b.run.Stderr().find("joined the network game") != std::string::npos; }, 120000);
  const pid_t cPid = c.run.Start({"--join", "127.0.0.1:" + port, "Cara", "--script", cScript});
  // When B's turn has come, every machine holds the base copy of the start and B the copy of
  // A's turn it rebuilt; later turns write them anew.
  const bool bTurn = bJoined && PollFor([&] { return b.run.Stderr().find("script: turn") != std::string::npos; }, 400000);
  const std::string base = a.DataFile("orig.dat");
  const std::string bBase = b.DataFile("orig.dat");
  const std::string cBase = c.DataFile("orig.dat");
  const std::string sent = a.NetworkCopy("SC");
  const std::string received = b.NetworkCopy("RC");
  // C is stopped in its turn, A in its second one.
  const bool cTurn = bTurn && PollFor([&] { return c.run.Stderr().find("script: turn") != std::string::npos; }, 300000);
  kill(cPid, SIGKILL);
  GameRun::Wait(cPid);
  const bool aAgain = cTurn && PollFor([&] { return Count(a.run.Stderr(), "script: turn") >= 2; }, 300000);
  kill(aPid, SIGKILL);
  GameRun::Wait(aPid);
  if (!aAgain) kill(bPid, SIGKILL);
  const int bExit = GameRun::Wait(bPid);
  const std::string logs = "A:\n" + a.run.Stderr() + "\nB:\n" + b.run.Stderr() + "\nC:\n" + c.run.Stderr();
  ASSERT_TRUE(bJoined && bTurn && cTurn && aAgain) << logs;
  EXPECT_EQ(bExit, 0) << logs;

  // The room on each machine with the same scenario, and B's line in every chat log. The host
  // holds three lines (two joins and B's), C only B's: their chat sliders stand differently.
  Shot aRoom(a.dir.path() + "/room.bmp");
  Shot bRoom(b.dir.path() + "/room.bmp");
  Shot cRoom(c.dir.path() + "/room.bmp");
  ASSERT_TRUE(aRoom.Valid() && bRoom.Valid() && cRoom.Valid()) << logs;
  EXPECT_EQ(aRoom.Differences(bRoom, 414, 40, 300, 35), 0) << "the scenario's name";
  EXPECT_EQ(aRoom.Differences(cRoom, 414, 40, 300, 35), 0) << "the scenario's name";
  EXPECT_GT(aRoom.Differences(cRoom, 731, 108, 16, 147), 0) << "the chat slider";
  for (Machine* m : {&a, &b, &c})
    EXPECT_NE(m->run.Stderr().find("chat: Bren: Hello from the ford"), std::string::npos) << logs;

  // One base copy everywhere; B rebuilt A's turn exactly as A sent it.
  EXPECT_FALSE(base.empty());
  EXPECT_TRUE(bBase == base);
  EXPECT_TRUE(cBase == base);
  EXPECT_FALSE(sent.empty());
  EXPECT_TRUE(received == sent);

  // C's drop was seen by both, A's by B, which became the host, said so, and played on: its hero
  // walked after A had gone.
  EXPECT_NE(a.run.Stderr().find("chat: [System] Cara has left the game."), std::string::npos) << logs;
  const std::string bLog = b.run.Stderr();
  EXPECT_NE(bLog.find("chat: [System] Cara has left the game."), std::string::npos) << bLog;
  EXPECT_NE(bLog.find("chat: [System] Ayla has left the game."), std::string::npos) << bLog;
  EXPECT_NE(bLog.find("chat: [System] The host has left the game.  Another machine now hosts it."), std::string::npos)
      << bLog;
  EXPECT_EQ(Count(bLog, "script: turn"), 2u) << bLog;
  EXPECT_EQ(bLog.find("gave up"), std::string::npos) << bLog;
  Shot aTurn(a.shot);
  Shot bHost(b.dir.path() + "/host.bmp");
  Shot bWalked(b.shot);
  ASSERT_TRUE(aTurn.Valid() && bHost.Valid() && bWalked.Valid()) << logs;
  EXPECT_EQ(aTurn.Differences(bHost, 679, 356, 64, 32), 0) << "both show the adventure screen's End button";
  EXPECT_GT(bHost.Differences(bWalked, 8, 8, 590, 540), 0) << "the map view follows the walk";
}

}  // namespace

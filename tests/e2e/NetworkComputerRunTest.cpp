// A network game of two humans and a computer lord, started as a lobby would start it: one copy
// hosts ("--host"), the other joins ("--join"), and the host begins a game on the map of the two
// camps. The guest's player is the last human of each day, so the guest's machine plays the
// computer lord's turn after its own and hands the next day to the host. Both players end their
// turns for ten days and answer what the computer lord's turns ask of them; the lord's hero rides
// at the host's heroes and the host's machine fights that battle.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "NetworkRun.h"
#include "SavedGames.h"
#include "engine/core/BinaryReader.h"

namespace {

using namespace e2e;

constexpr const char* MEETING_MAP = "t-meet";
constexpr int DAYS = 10;
// The whole run's bound in real time: a run takes about two minutes on two loaded cores under
// the sanitizers.
constexpr int RUN_LIMIT_MS = 15 * 60 * 1000;
// The host's player: the first of the map (the red lord); the guest plays the second.
constexpr int HOST_PLAYER = 0;

// The OK of a box that waits for the player.
constexpr const char* OK = "await box 60000\nwait 300\nkey Return\nwait 300\n";

// A turn awaited while the other machine and the computer lord play theirs, answering the
// computer's attacks (the notice, auto combat, the results, a level-up), and then ended. A turn
// that comes over the network opens with its call to the player, which waits for OK; the first
// day of the second week also with the week's announcement.
std::string PlayDay(int day, bool called) {
  std::string s = "await turn 300000 answering\n";
  if (called) s += OK;
  if (day == 8) s += OK;
  return s + "key e\nwait 500\n";
}

// The whole saved game as the game writes it, with every player's selected hero and town taken
// from `like`: the start of a turn selects for the player whose turn it is on his own machine,
// after the other machine handed the game over.
std::string WrittenLike(Game& g, const Game& like) {
  for (size_t i = 0; i < g.players.size(); ++i) {
    g.players[i].selectedHero = like.players[i].selectedHero;
    g.players[i].selectedTown = like.players[i].selectedTown;
  }
  BinaryWriter w;
  EXPECT_EQ(g.WriteSavedGame(w, nullptr), 0);
  return std::string(w.Data().begin(), w.Data().end());
}

TEST(NetworkComputerRunTest, AGuestPlaysTheComputerLordForTenDaysAndItsAttackIsFoughtOnTheHost) {
  Machine host("host");
  Machine guest("guest");
  for (Machine* m : {&host, &guest}) m->AddMap(std::string(MEETING_MAP) + ".y7m");
  // The lord's battles against the guest's own heroes are fought hidden, which spares the run a
  // minute on a loaded machine; the host watches its battle.
  std::ofstream(guest.dir.path() + "/config/tarnholt.ini", std::ios::app) << "Quick Combat=1\n";
  const std::string room = "await screen selection 120000\nawait players 2 180000\nwait 4000\n";
  std::string hostDays, guestDays;
  for (int day = 1; day <= DAYS; ++day) {
    hostDays += PlayDay(day, day > 1);  // the host's first turn is the game's start
    guestDays += PlayDay(day, true);
  }
  // The host begins the game and plays its days; on the eleventh it ends its turn too, which
  // hands the game to the guest, and saves what it handed over.
  const std::string hostScript = WriteScript(host.dir, room + "wait 6000\npick " + MEETING_MAP + "\nwait 500\nclick 497 555\n" +
                                                           hostDays + PlayDay(DAYS + 1, true) + "wait 2000\n" + SaveAs("tenth"));
  // The guest plays its days and the lord's; it saves the game the host handed it on the
  // eleventh day, and leaves once the host has left.
  const std::string guestScript =
      WriteScript(guest.dir, room + "await screen adventure 300000\n" + guestDays + "await turn 300000 answering\n" + OK +
                                 SaveAs("tenth") + "await players 1 600000\n");

  pid_t hostPid = 0;
  const std::string port = StartHost(host.run, hostScript, hostPid);
  ASSERT_FALSE(port.empty()) << host.run.Stderr();
  const pid_t guestPid = guest.run.Start({"--join", "127.0.0.1:" + port, "Bren", "--script", guestScript});
  // Both copies end by themselves. A refused message, a script that gave up a wait or a run past
  // its bound has both stopped at once (their status stays -1) instead of waiting out every later
  // line.
  pid_t pids[] = {hostPid, guestPid};
  int exits[] = {-1, -1};
  PollFor(
      [&] {
        for (int i = 0; i < 2; ++i) {
          int status = 0;
          if (pids[i] && waitpid(pids[i], &status, WNOHANG) == pids[i]) {
            exits[i] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            pids[i] = 0;
          }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(450));
        const std::string logs = host.run.Stderr() + guest.run.Stderr();
        return (!pids[0] && !pids[1]) || logs.find("gave up") != std::string::npos ||
               logs.find("dropped ") != std::string::npos;
      },
      RUN_LIMIT_MS);
  for (pid_t pid : pids) {
    if (!pid) continue;
    kill(pid, SIGKILL);
    GameRun::Wait(pid);
  }
  const int hostExit = exits[0], guestExit = exits[1];
  const std::string hostLog = host.run.Stderr(), guestLog = guest.run.Stderr();
  const std::string logs = "HOST:\n" + hostLog + "\nGUEST:\n" + guestLog;
  EXPECT_EQ(hostExit, 0) << logs;
  EXPECT_EQ(guestExit, 0) << logs;

  for (const std::string* log : {&hostLog, &guestLog}) {
    EXPECT_EQ(log->find("gave up"), std::string::npos) << logs;
    EXPECT_EQ(log->find("dropped "), std::string::npos) << logs;
    EXPECT_EQ(log->find("refused"), std::string::npos) << logs;
  }
  // The lord's hero attacked a hero of the host's player; the host fought the battle and sent
  // back its outcome.
  const size_t attacked = hostLog.find("Ayla, your hero is under attack!");
  EXPECT_NE(attacked, std::string::npos) << logs;
  EXPECT_NE(hostLog.find("tarnholt: battle over: ", attacked), std::string::npos) << logs;
  EXPECT_NE(guestLog.find("tarnholt: computer battle fought on player " + std::to_string(HOST_PLAYER) + "'s machine"),
            std::string::npos)
      << logs;

  const auto hostSaved = LoadSaved(host.dir, "tenth.GM2");
  const auto guestSaved = LoadSaved(guest.dir, "tenth.GM2");
  ASSERT_TRUE(hostSaved && guestSaved) << logs;
  EXPECT_GT(hostSaved->DayNumber(), DAYS);
  EXPECT_GT(guestSaved->DayNumber(), DAYS);
  // Both machines hold the same game: the heroes, their armies and places, the towns, mines and
  // stocks, the map and the day.
  const std::string hostGame = WrittenLike(*hostSaved, *hostSaved);
  const std::string guestGame = WrittenLike(*guestSaved, *hostSaved);
  EXPECT_FALSE(hostGame.empty());
  EXPECT_TRUE(hostGame == guestGame);
}

}  // namespace

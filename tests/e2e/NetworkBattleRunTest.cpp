// Battles between the players of two machines, in a network game started as a lobby would
// start it: one copy hosts ("--host"), the other joins ("--join"), and the host begins a game on
// the map of the two camps, whose heroes stand three cells apart.
//
// On the host's first day its vanguard rides at the guest's and both players fight the battle
// by hand: each moves his stack and then shoots the other's. Both save the game once it is over.
// Both then switch Quick Combat on, and on the guest's day its rearguard rides at the host's:
// that battle is fought by the computer for each side on its own machine, hidden, and both
// save again. Each battle ends on both machines with the same armies, and the games the two
// machines save after it are the same bytes but for the action log, which each machine keeps of
// what it saw: both hold the same hero steps, and only the machine that made a step keeps the fog
// it lifted and the beaten hero's removal.

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "NetworkRun.h"
#include "SavedGames.h"
#include "engine/core/BinaryReader.h"
#include "engine/core/GzipBuffer.h"
#include "world/ActionLog.h"
#include "world/SavedGame.h"

namespace {

using namespace e2e;

constexpr const char* MEETING_MAP = "t-meet.y7m";

// The adventure screen centres the selected hero on the cell at (295, 264); a hero three cells
// east or west of it is clicked twice (the route, then the walk that ends in the attack).
constexpr const char* EAST_CAMP = "391 264";
constexpr const char* WEST_CAMP = "199 264";
// The battlefield's row 5: the attacker's stack starts in column 1, the defender's in column 15.
// The attacker moves to column 4 (hex 89), the defender to column 12 (hex 97), eight columns
// apart, close enough to shoot at full strength.
constexpr const char* ATTACKER_GOES = "212 338";
constexpr const char* DEFENDER_GOES = "564 338";
// The system options' Quick Combat switch.
constexpr const char* QUICK_COMBAT = "421 187";

std::string Save(const std::string& name) {
  std::string script = "key s\nwait 1000\n";
  for (int i = 0; i < 12; ++i) script += "key Backspace\n";
  return script + "text " + name + "\nkey Return\nwait 1000\nkey Return\nwait 500\n";
}

std::string QuickCombatOn() { return std::string("key o\nwait 500\nclick ") + QUICK_COMBAT + "\nwait 200\nkey Escape\nwait 500\n"; }

std::string RideAt(const char* where) {
  return std::string("click ") + where + "\nwait 500\nclick " + where + "\n";
}

// A saved game of the machine by its name, whole; "" when there is none.
std::string SavedGame(const Machine& m, const std::string& name) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(m.dir.path() + "/GAMES", ec)) {
    if (entry.path().stem() != name) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  return "";
}

// A machine's saved game as its bytes: the sections before the action log, which ends the file,
// and the hero steps the log holds.
struct SavedSections {
  std::vector<uint8_t> beforeLog;
  std::vector<std::string> steps;
};

SavedSections ReadSections(const Machine& m, const std::string& name) {
  SavedSections out;
  std::vector<uint8_t> bytes;
  std::string error;
  const std::string file = name + ".GM2";
  EXPECT_TRUE(ReadGzipFile(m.dir.path() + "/GAMES/" + file, MAX_SAVED_GAME_FILE, MAX_SAVED_GAME_BYTES, bytes, error))
      << error;
  const auto saved = LoadSaved(m.dir, file);
  if (!saved) return out;
  BinaryWriter log;
  EXPECT_TRUE(saved->actionLog.Write(log));
  if (log.Size() > bytes.size()) return out;
  out.beforeLog.assign(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(log.Size()));
  for (const auto& e : saved->actionLog.Entries())
    if (const auto* step = dynamic_cast<const HeroStepAction*>(e.get()))
      out.steps.push_back("player " + std::to_string(step->player) + " hero " + std::to_string(step->hero) + " " +
                          std::to_string(step->from) + " to " + std::to_string(step->to));
  return out;
}

// "same", or the first offset at which two byte strings differ.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  if (at.first == a.end() && at.second == b.end()) return "same";
  return "differ at byte " + std::to_string(at.first - a.begin()) + " of " + std::to_string(a.size()) + " and " +
         std::to_string(b.size());
}

// The armies each side kept, as the battle's end writes them on standard error.
std::string Survivors(const std::string& log, size_t battle) {
  size_t at = std::string::npos;
  for (size_t i = 0, from = 0; i <= battle; ++i, from = at + 1)
    if ((at = log.find("tarnholt: battle over: ", from)) == std::string::npos) return "";
  return log.substr(at, log.find('\n', at) - at);
}

TEST(NetworkBattleRunTest, TwoMachinesFightOneBattleByHandAndOneHiddenAndEndAlike) {
  Machine host("host");
  Machine guest("guest");
  for (Machine* m : {&host, &guest}) m->AddMap(MEETING_MAP);
  const std::string room = "await screen selection 120000\nawait players 2 180000\nwait 4000\n";
  // The host begins the game, rides at the guest's vanguard and fights: a move, then a shot.
  // After the battle it saves, switches Quick Combat on and, once the guest has had time to save
  // too, ends its day. On the guest's day it is told of the attack on its rearguard, sees the
  // outcome and saves again.
  const std::string hostScript = WriteScript(
      host.dir, room + "wait 6000\nclick 497 555\nawait turn 240000\nwait 1000\nshot " + host.dir.path() +
                    "/turn.bmp\n" + RideAt(EAST_CAMP) + "await order 120000\nwait 500\nshot " + host.dir.path() +
                    "/battle.bmp\nclick " + ATTACKER_GOES + "\nwait 1000\nawait order 120000\nclick " + DEFENDER_GOES +
                    "\nawait box 120000\nwait 500\nkey Return\nwait 2000\n" + Save("first") + QuickCombatOn() +
                    "wait 30000\nkey e\nwait 1000\nawait box 300000\nkey Return\nawait box 300000\nwait 500\nkey Return\n"
                    "wait 2000\n" + Save("second") + "wait 600000\n");
  // The guest is told of the attack, fights back and saves; on its day it switches Quick Combat
  // on, rides at the host's rearguard, sees the outcome and saves.
  const std::string guestScript = WriteScript(
      guest.dir, room + "await screen adventure 300000\nwait 1000\nawait box 300000\nwait 500\nkey Return\nawait order 120000\nwait 500\nshot " +
                     guest.dir.path() + "/battle.bmp\nclick " + DEFENDER_GOES +
                     "\nwait 1000\nawait order 120000\nclick " + ATTACKER_GOES +
                     "\nawait box 120000\nwait 500\nkey Return\nwait 2000\n" + Save("first") +
                     "await turn 300000\nawait box 60000\nwait 500\nkey Return\nwait 1000\n" + QuickCombatOn() +
                     RideAt(WEST_CAMP) +
                     "await box 300000\nwait 500\nkey Return\nwait 2000\n" + Save("second") + "wait 600000\n");

  pid_t hostPid = 0;
  const std::string port = StartHost(host.run, hostScript, hostPid);
  ASSERT_FALSE(port.empty()) << host.run.Stderr();
  const pid_t guestPid = guest.run.Start({"--join", "127.0.0.1:" + port, "Bren", "--script", guestScript});
  const bool saved = PollFor(
      [&] { return !SavedGame(host, "second").empty() && !SavedGame(guest, "second").empty(); }, 900000);
  kill(hostPid, SIGKILL);
  kill(guestPid, SIGKILL);
  GameRun::Wait(hostPid);
  GameRun::Wait(guestPid);
  const std::string hostLog = host.run.Stderr(), guestLog = guest.run.Stderr();
  const std::string logs = "HOST:\n" + hostLog + "\nGUEST:\n" + guestLog;
  ASSERT_TRUE(saved) << logs;

  // The battle by hand: each side moved and shot, and each machine ran the other's orders.
  for (const std::string* log : {&hostLog, &guestLog}) {
    EXPECT_EQ(Count(*log, "script: order"), 2u) << logs;
    EXPECT_EQ(log->find("refused a message"), std::string::npos) << logs;
    EXPECT_EQ(log->find("dropped "), std::string::npos) << logs;
    EXPECT_EQ(log->find("gave up"), std::string::npos) << logs;
  }
  // Both battles ended alike on both machines.
  for (size_t battle : {0u, 1u}) {
    EXPECT_FALSE(Survivors(hostLog, battle).empty()) << logs;
    EXPECT_EQ(Survivors(hostLog, battle), Survivors(guestLog, battle)) << "battle " << battle;
  }
  // The guest saved its own game before the host's next day reached it.
  EXPECT_LT(guestLog.find("The game was saved as first"), guestLog.find("script: turn")) << guestLog;
  // After each battle both machines saved the same game.
  for (const char* name : {"first", "second"}) {
    const SavedSections onHost = ReadSections(host, name), onGuest = ReadSections(guest, name);
    ASSERT_FALSE(onHost.beforeLog.empty()) << name;
    EXPECT_EQ(FirstDifference(onHost.beforeLog, onGuest.beforeLog), "same") << name;
    EXPECT_FALSE(onHost.steps.empty()) << name;
    EXPECT_EQ(onHost.steps, onGuest.steps) << name;
  }
}

}  // namespace

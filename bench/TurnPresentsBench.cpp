// Presents the game makes for one ended turn on the demo map, counted by running the game
// itself headless by script (SDL's dummy drivers, the generator's data). The game writes its
// present count at exit when TARNHOLT_TRACE is set; each figure is the difference between two
// runs that share their start (a new demo game resting on its adventure screen, the baseline).
//
// An ended turn counts from the end-turn key to the idle point where the player's next turn
// takes input (the script's `await turn`, after which the run ends at once): the end-turn
// button, the computer players' turns and the new turn's screen. Not counted in it:
// - the reminder box that asks whether to end the turn while heroes can still move: it is a
//   question before the turn ends, shown only in that case, and its presents follow the
//   player's own input (the box shown, its button pressed and released). The turn is ended
//   with the reminder off; `reminder_box_presents` gives the box's share with it on;
// - the new-day panel's animation, which plays on at its own pace after the turn is ready:
//   `new_day_panel_presents` is what three seconds of rest after the turn present more than
//   three seconds of rest before it (the map's own animation ticks come out of the difference).
// Aim: at most 10 presents per ended turn.
//
// Runs the game binary and the generator of this build, named at compile time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "TempDir.h"

namespace {

const char* const NEW_DEMO_GAME = "wait 10\nkey Escape\nwait 300\nkey n\nwait 3000\nmove 400 300\nwait 300\n";
const char* const END_TURN = "key e\nawait turn 120000 answering\n";
const char* const END_TURN_WITH_REMINDER = "key e\nawait box 10000\nkey Return\nawait turn 120000 answering\n";
const char* const REST = "wait 3000\n";

// Runs the game on the script in `dir` (its own settings, lock and game folder); the
// presents it counted, or -1.
long long RunAndCountPresents(const TempDir& dir, const std::string& script) {
  std::ofstream(dir.path() + "/script.txt") << script;
  const std::string command = "cd '" + dir.path() + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TARNHOLT_TRACE=1 " +
                              "TARNHOLT_CONFIG_DIR='" + dir.path() + "/config' XDG_RUNTIME_DIR='" + dir.path() + "' '" +
                              TARNHOLT_BINARY + "' --script script.txt 2> run.stderr >/dev/null";
  if (std::system(command.c_str()) != 0) return -1;
  std::ifstream err(dir.path() + "/run.stderr");
  std::string line;
  long long presents = -1;
  while (std::getline(err, line))
    if (std::sscanf(line.c_str(), "Graphics: %lld presents", &presents) == 1) break;
  return presents;
}

void WriteSettings(const TempDir& dir, bool moveReminder) {
  std::ofstream(dir.path() + "/config/tarnholt.ini")
      << "Music Volume=5\nFirst Time=0\nMove Reminder=" << (moveReminder ? 1 : 0) << "\n";
}

void BM_PresentsPerEndedTurn(benchmark::State& state) {
  TempDir dir;
  const std::string make = std::string("'") + TARNHOLT_DATAGEN_EXE + "' '" + dir.path() + "' >/dev/null";
  if (std::system(make.c_str()) != 0) {
    state.SkipWithError("the generator failed");
    return;
  }
  std::system(("mkdir -p '" + dir.path() + "/config'").c_str());
  const std::string start = NEW_DEMO_GAME;
  long long baseline = 0, turn = 0, restBefore = 0, restAfter = 0, withReminder = 0;
  for (auto _ : state) {
    WriteSettings(dir, false);
    baseline = RunAndCountPresents(dir, start);
    turn = RunAndCountPresents(dir, start + END_TURN);
    restBefore = RunAndCountPresents(dir, start + REST);
    restAfter = RunAndCountPresents(dir, start + END_TURN + REST);
    WriteSettings(dir, true);
    withReminder = RunAndCountPresents(dir, start + END_TURN_WITH_REMINDER);
  }
  if (baseline < 0 || turn < 0 || restBefore < 0 || restAfter < 0 || withReminder < 0) {
    state.SkipWithError("the game did not run or wrote no count");
    return;
  }
  state.counters["baseline_presents"] = static_cast<double>(baseline);
  state.counters["presents_per_ended_turn"] = static_cast<double>(turn - baseline);
  state.counters["reminder_box_presents"] = static_cast<double>(withReminder - turn);
  state.counters["new_day_panel_presents"] = static_cast<double>((restAfter - turn) - (restBefore - baseline));
}
BENCHMARK(BM_PresentsPerEndedTurn)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

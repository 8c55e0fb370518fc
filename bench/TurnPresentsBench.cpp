// Presents the game makes for one ended turn on the demo map, counted by running the game
// itself headless by script (SDL's dummy drivers, the generator's data): once starting a new
// game and resting on its adventure screen (the baseline), once doing the same and then
// ending the turn and waiting until the turn comes back. The game writes its present count at
// exit when TARNHOLT_TRACE is set; the difference is the ended turn's. Aim: at most 10.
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
const char* const END_TURN = "key e\nwait 300\nkey Return\nwait 2000\nawait turn 120000 answering\nwait 300\n";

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

void BM_PresentsPerEndedTurn(benchmark::State& state) {
  TempDir dir;
  const std::string make = std::string("'") + TARNHOLT_DATAGEN_EXE + "' '" + dir.path() + "' >/dev/null";
  if (std::system(make.c_str()) != 0) {
    state.SkipWithError("the generator failed");
    return;
  }
  std::system(("mkdir -p '" + dir.path() + "/config'").c_str());
  std::ofstream(dir.path() + "/config/tarnholt.ini") << "Music Volume=5\nFirst Time=0\n";
  long long baseline = 0, withTurn = 0;
  for (auto _ : state) {
    baseline = RunAndCountPresents(dir, NEW_DEMO_GAME);
    withTurn = RunAndCountPresents(dir, std::string(NEW_DEMO_GAME) + END_TURN);
  }
  if (baseline < 0 || withTurn < 0) {
    state.SkipWithError("the game did not run or wrote no count");
    return;
  }
  state.counters["baseline_presents"] = static_cast<double>(baseline);
  state.counters["presents_per_ended_turn"] = static_cast<double>(withTurn - baseline);
}
BENCHMARK(BM_PresentsPerEndedTurn)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

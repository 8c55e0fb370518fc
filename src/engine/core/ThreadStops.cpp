/*
 * Keeps a duplicate-free list of stop routines and walks it backwards when the process ends.
 * Output is flushed only after the last routine returns, so whatever a stopping thread prints
 * still gets out.
 */
#include "engine/core/ThreadStops.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::vector<void (*)()>& Stops() {
  static auto* stops = new std::vector<void (*)()>;  // lives until the process ends
  return *stops;
}

}  // namespace

void AddThreadStop(void (*stop)()) {
  if (stop && std::find(Stops().begin(), Stops().end(), stop) == Stops().end()) Stops().push_back(stop);
}

void StopAllThreads() {
  for (auto it = Stops().rbegin(); it != Stops().rend(); ++it) (*it)();
}

void ExitProcess(int code) {
  StopAllThreads();
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(code);
}

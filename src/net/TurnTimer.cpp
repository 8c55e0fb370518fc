#include "net/TurnTimer.h"

#include "platform/Clock.h"

TurnTimer turnTimer;

void TurnTimer::Start() { startMs = platform::TimeGetTime(); }

void TurnTimer::Tick() {
  // No turn length is ever set yet, so there is no countdown to warn about.
}

void TurnTimer::Reset() { startMs = 0; }

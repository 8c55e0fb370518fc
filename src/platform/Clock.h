// The millisecond clock. Everything that times anything (deadlines, fades, animation ticks,
// time-outs) reads TimeGetTime, a 32-bit count compared as a signed difference so that it may
// wrap. The source is replaceable: the game uses the system clock, the script driver and the
// tests install a virtual clock that moves only when told.
#pragma once

#include <cstdint>

namespace platform {

class ClockSource {
 public:
  virtual ~ClockSource() = default;
  virtual uint32_t Now() = 0;
  // Lets `ms` milliseconds pass (the system clock sleeps, a virtual clock advances).
  virtual void Sleep(uint32_t ms) = 0;
};

// Milliseconds since an arbitrary start, from the installed source.
uint32_t TimeGetTime();
// Lets time pass through the installed source.
void SleepMs(uint32_t ms);
// Installs a source (null restores the system clock). The caller keeps ownership.
void SetClockSource(ClockSource* source);
// True while no other source is installed.
bool UsesSystemClock();

// True when deadline `a` has been reached at time `now`, allowing for wrap-around.
inline bool TimeReached(uint32_t now, uint32_t a) { return static_cast<int32_t>(now - a) >= 0; }

// A virtual clock for tests and scripted runs: time moves only by Advance and Sleep.
class ManualClock : public ClockSource {
 public:
  explicit ManualClock(uint32_t start = 0) : now_(start) {}
  uint32_t Now() override { return now_; }
  void Sleep(uint32_t ms) override { now_ += ms; }
  void Advance(uint32_t ms) { now_ += ms; }

 private:
  uint32_t now_;
};

}  // namespace platform

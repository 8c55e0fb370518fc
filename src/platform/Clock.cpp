/*
 * Forwards each time read and sleep to the installed source, or to a steady clock built on first
 * use while none is installed.
 */
#include "platform/Clock.h"

#include <chrono>
#include <thread>

namespace platform {

namespace {

class SystemClock : public ClockSource {
 public:
  uint32_t Now() override {
    auto since = std::chrono::steady_clock::now() - start_;
    // Keeps the low 32 bits of the count, so it wraps to 0 after 4294967296 ms, about 49.7 days.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
  }
  void Sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

SystemClock& TheSystemClock() {
  static SystemClock clock;
  return clock;
}

ClockSource* installed = nullptr;

ClockSource& Source() { return installed ? *installed : TheSystemClock(); }

}  // namespace

uint32_t TimeGetTime() { return Source().Now(); }
void SleepMs(uint32_t ms) { Source().Sleep(ms); }
void SetClockSource(ClockSource* source) { installed = source; }
bool UsesSystemClock() { return installed == nullptr; }

}  // namespace platform

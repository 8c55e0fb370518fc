// The pump's rest as tests see it: what it would be (platform::NextRestMs), from a state
// without wake-ups asked before.
#pragma once

#include "platform/Clock.h"
#include "platform/WindowMessages.h"

// Lets the pump rest once on the system clock (a millisecond), which forgets every wake-up
// asked before and the long rest's permission; then puts `source` back as the clock.
inline void ForgetPumpWakeUps(platform::ClockSource* source) {
  platform::SetClockSource(nullptr);
  platform::WakeBy(platform::TimeGetTime());
  platform::DispatchPendingMessages();
  platform::SetClockSource(source);
}

/*
 * Measures a turn against its limit by comparing stored times with WideClockNow. Start stamps the
 * beginning and picks the first warning interval; a Tick that finds a warning due posts it and
 * picks the next interval. Zero marks a stored time or interval as unset, which works because the
 * clock never returns 0. Resume moves the stored times forward by the length of the pause, so that
 * the elapsed time leaves it out.
 */
#include "net/TurnTimer.h"

#include "engine/core/FormatString.h"
#include "engine/res/StartupTexts.h"
#include "net/ChatLog.h"
#include "platform/Clock.h"
#include "world/CampaignState.h"
#include "world/Game.h"
#include "world/Player.h"

TurnTimer turnTimer;

namespace {

constexpr uint64_t ONE_MINUTE_MS = 60000;
constexpr uint64_t TEN_SECONDS_MS = 10000;
constexpr uint64_t ONE_SECOND_MS = 1000;
// Up to this many minutes left the warning says "about a minute".
constexpr double ABOUT_ONE_MINUTE = 1.2;
// Longer turns also warn at their half-way mark.
constexpr uint64_t HALF_WAY_WARNING_MS = 120000;

enum : int {
  TEXT_ONE_SECOND_LEFT = 627,
  TEXT_SECONDS_LEFT = 628,  // %d seconds
  TEXT_ABOUT_ONE_MINUTE_LEFT = 629,
  TEXT_MINUTES_LEFT = 630,  // %f minutes
};

bool CurrentPlayerIsLocalHuman() { return currentPlayer && currentPlayer->IsLocalHuman(); }

}  // namespace

uint64_t WideClockNow() {
  static uint32_t last = platform::TimeGetTime();
  static uint64_t wide = 1;
  const uint32_t now = platform::TimeGetTime();
  // The unsigned difference survives a wrap: from 0xFFFFFFF0 to 0x10 is a step of 32. Calls must
  // be less than 2^31 ms (about 24 days) apart, or the step looks negative and is dropped.
  const int32_t step = static_cast<int32_t>(now - last);
  if (step > 0) wide += static_cast<uint64_t>(step);
  last = now;
  return wide;
}

bool TurnTimer::IsEnabled() const { return length_ != 0 && !campaignGameFlag; }

void TurnTimer::SetLength(uint32_t ms) {
  length_ = ms;
  startTime_ = 0;
}

void TurnTimer::Start() {
  if (!IsEnabled()) return;
  startTime_ = lastWarning_ = WideClockNow();
  // A 60-second turn first warns after 30 seconds, a 100-second one after 25.
  nextInterval_ = length_ <= ONE_MINUTE_MS ? length_ / 2 : length_ / 4;
}

void TurnTimer::Reset() { startTime_ = lastWarning_ = nextInterval_ = 0; }

void TurnTimer::Pause() {
  if (IsRunning()) pausedAt_ = WideClockNow();
}

void TurnTimer::Resume() {
  if (!IsPaused()) return;
  // A turn reset during the pause has no times to shift; only the pause ends.
  if (IsRunning()) {
    const uint64_t paused = WideClockNow() - pausedAt_;
    startTime_ += paused;
    lastWarning_ += paused;
  }
  pausedAt_ = 0;
}

int64_t TurnTimer::Remaining() const {
  if (!IsRunning()) return 0;
  const uint64_t now = IsPaused() ? pausedAt_ : WideClockNow();  // a pause stops the count
  return static_cast<int64_t>(startTime_ + length_) - static_cast<int64_t>(now);
}

bool TurnTimer::IsExpired() const {
  // Without a current player the timer can still expire, whereas Tick posts nothing then.
  if (currentPlayer && !currentPlayer->IsLocalHuman()) return false;
  if (!IsEnabled() || IsPaused() || !IsRunning()) return false;
  return WideClockNow() - startTime_ > length_;
}

bool TurnTimer::ExpiresWithin(uint32_t ms) const {
  if (!IsEnabled() || !IsRunning() || IsPaused()) return false;
  // `ms` is added to the clock rather than subtracted from the end, so nothing can go below zero;
  // a turn already over counts as within.
  return startTime_ + length_ < WideClockNow() + ms;
}

void TurnTimer::Tick() {
  if (!IsEnabled() || !nextInterval_ || !startTime_ || !lastWarning_) return;
  if (!CurrentPlayerIsLocalHuman() || IsPaused()) return;
  const uint64_t now = WideClockNow();
  if (now - lastWarning_ < nextInterval_) return;
  const int64_t remaining = static_cast<int64_t>(startTime_ + length_) - static_cast<int64_t>(now);
  // A tick that comes after the end posts nothing and stops the warnings.
  if (remaining < 0) {
    nextInterval_ = 0;
    return;
  }
  const uint64_t left = static_cast<uint64_t>(remaining);
  std::string warning;
  // Exactly 60 seconds left is told in seconds; 70 seconds (1.17 minutes) reads as about a minute.
  if (left > ONE_MINUTE_MS) {
    const double minutes = static_cast<double>(left) / ONE_MINUTE_MS;
    warning = minutes <= ABOUT_ONE_MINUTE ? GeneralText(TEXT_ABOUT_ONE_MINUTE_LEFT)
                                          : FormatText(GeneralText(TEXT_MINUTES_LEFT), minutes);
  } else {
    // 29.x seconds left is the warning at half of a one-minute turn: it reads 30.
    const int seconds = static_cast<int>(left / ONE_SECOND_MS);
    if (seconds == 1)
      warning = GeneralText(TEXT_ONE_SECOND_LEFT);
    else
      warning = FormatText(GeneralText(TEXT_SECONDS_LEFT), seconds == 29 ? 30 : seconds);
  }
  chatLog.AddTimerLine("%s", warning.c_str());

  // The next interval counts from here. A one-minute turn warned at 30 seconds left waits 20 more,
  // then goes second by second until less than 2 seconds are left, when 0 ends the warnings.
  lastWarning_ = now;
  if (left > length_ / 2 && (length_ & ~uint64_t{1}) > HALF_WAY_WARNING_MS)
    nextInterval_ = length_ / 2;
  else if (left > ONE_MINUTE_MS)
    nextInterval_ = left - ONE_MINUTE_MS;
  else if (left > TEN_SECONDS_MS)
    nextInterval_ = left - TEN_SECONDS_MS;
  else
    nextInterval_ = left >= 2 * ONE_SECOND_MS ? ONE_SECOND_MS : 0;
}

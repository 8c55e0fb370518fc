// TurnTimer: the time limit of a local human's turn in a network game. The set-up sets the
// length (0: no limit; never in a campaign), the turn sequence starts it when a local human's
// turn begins and resets it when the turn ends, the battle and town screens pause it. While it
// runs, Tick (every 60 ms from the idle tick) posts countdown warnings to the chat log at
// shrinking intervals: after a quarter of a long turn (half of a turn of a minute or less),
// at the half-way mark of a turn longer than two minutes, at one minute left, at ten seconds
// left and then every second down to the last. The screens ask IsExpired and end the turn.
//
// Times are 64-bit milliseconds of a clock that never wraps, so a game running for weeks keeps
// its turns. One instance, `turnTimer`; main thread only.
#pragma once

#include <cstdint>

class TurnTimer {
 public:
  // A length is set and the game is not a campaign.
  bool IsEnabled() const;
  // The length in milliseconds (0: no limit); the timer stops.
  void SetLength(uint32_t ms);
  uint32_t Length() const { return static_cast<uint32_t>(length_); }
  // When enabled, the turn starts now; the first warning comes after half of a turn of a
  // minute or less, else after a quarter.
  void Start();
  void Reset();
  // Pause while another screen holds the turn; Resume gives back the time paused.
  void Pause();
  void Resume();
  // The local human's turn has run out (never during another player's turn, never paused).
  bool IsExpired() const;
  // Less than `ms` of the running turn are left.
  bool ExpiresWithin(uint32_t ms) const;
  // Posts the warning that is due, if any.
  void Tick();

  bool IsRunning() const { return startTime_ != 0; }
  bool IsPaused() const { return pausedAt_ != 0; }
  // Milliseconds left of the running turn, as at the pause while paused (negative once it ran
  // out; 0 when not running).
  int64_t Remaining() const;

 private:
  uint64_t lastWarning_ = 0;   // time of the last warning, or of the start
  uint64_t startTime_ = 0;     // time the turn started; 0 when not running
  uint64_t length_ = 0;        // turn length; 0: no limit
  uint64_t nextInterval_ = 0;  // from the last warning to the next; 0: no more warnings
  uint64_t pausedAt_ = 0;      // time the pause began; 0 when not paused
};

extern TurnTimer turnTimer;

// The millisecond clock widened to 64 bits: it adds up the steps of the 32-bit clock, so it
// never wraps (a step back, as when a test installs another clock, counts as none). Never 0.
uint64_t WideClockNow();

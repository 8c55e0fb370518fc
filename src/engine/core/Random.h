// The game's random numbers. The shared generator drives every rule that must come out the same
// on every machine of a network game and in every replay of a battle from its seed: it is our
// own 15-bit linear congruential generator (never the C library's rand, whose range and
// sequence differ between libraries), one sequence per process, drawn from the main thread only.
//
// Decorative choices (idle animations, music picks, a box's random answer on one machine) use
// LocalRandomInRange, which has a generator of its own and never moves the shared sequence.
#pragma once

#include <cstdint>
#include <vector>

// Largest value of either generator; each draw is 0..RANDOM_MAX.
constexpr int RANDOM_MAX = 0x7FFF;

// Seeds the shared generator. Callers reseed wherever machines must go on from the same state.
void SeedRandom(int seed);
// The next value of the shared generator, 0..RANDOM_MAX.
int RandomValue();
// lo when hi <= lo (nothing is drawn); otherwise lo + (next value modulo (hi - lo + 1)). Ranges
// wider than 32768 values therefore reach only their first 32768 values.
int RandomInRange(int lo, int hi);
// The same rule for decorative choices, from a separate generator seeded once from the clock.
int LocalRandomInRange(int lo, int hi);

// The shared generator's state, for tests that check a draw left it alone.
uint32_t SharedRandomState();

// A sequence of its own with the shared generator's rule and range, started from a seed: what
// every machine must draw alike but only one machine asks for (the puzzle a player opens)
// comes from it, so the shared sequence stays where the other machines have it.
class SeededRandom {
 public:
  explicit SeededRandom(uint32_t seed) : state_(seed) {}
  int InRange(int lo, int hi);

 private:
  uint32_t state_;
};

// RandomBag: draws without repetition over lo..hi, each draw from the shared generator. An empty
// bag (every value drawn, or hi below lo) answers lo - 1.
class RandomBag {
 public:
  RandomBag(int lo, int hi);

  int Draw();
  int Remaining() const { return remaining_; }

 private:
  int lo_;                         // smallest value of the bag
  int remaining_;                  // values still in the bag
  std::vector<uint8_t> present_;   // 1 while lo + index is still in the bag
};

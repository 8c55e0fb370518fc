/*
 * Turns a wrapping 32-bit state into range draws for the shared sequence, a clock-seeded local one
 * and seeded private ones. They use one range helper, so they follow the same rule. The bag draws
 * from the shared sequence, so its draws also shift what later shared callers get.
 */
#include "engine/core/Random.h"

#include <cstddef>

#include "platform/Clock.h"

namespace {

// state = state x 214013 + 2531011; the value is bits 16..30 of the new state.
class Lcg15 {
 public:
  explicit Lcg15(uint32_t seed) : state_(seed) {}
  void Seed(uint32_t seed) { state_ = seed; }
  uint32_t State() const { return state_; }
  int Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & RANDOM_MAX);
  }

 private:
  uint32_t state_;
};

Lcg15 shared(1);  // an unseeded run starts as if seeded with 1

int InRange(Lcg15& generator, int lo, int hi) {
  if (hi <= lo) return lo;
  // Taken in 64 bits, since hi - lo + 1 can overflow an int. From seed 1 the first value is 41, so
  // 1..6 gives 1 + 41 % 6 = 6.
  int64_t span = static_cast<int64_t>(hi) - lo + 1;
  return static_cast<int>(lo + generator.Next() % span);
}

Lcg15& Local() {
  static Lcg15 local(platform::TimeGetTime());
  return local;
}

}  // namespace

void SeedRandom(int seed) { shared.Seed(static_cast<uint32_t>(seed)); }
int RandomValue() { return shared.Next(); }
int RandomInRange(int lo, int hi) { return InRange(shared, lo, hi); }
int LocalRandomInRange(int lo, int hi) { return InRange(Local(), lo, hi); }
uint32_t SharedRandomState() { return shared.State(); }

int SeededRandom::InRange(int lo, int hi) {
  Lcg15 generator(state_);
  int value = ::InRange(generator, lo, hi);
  state_ = generator.State();
  return value;
}

RandomBag::RandomBag(int lo, int hi) : lo_(lo), remaining_(0) {
  if (hi < lo) return;
  int64_t count = static_cast<int64_t>(hi) - lo + 1;
  present_.assign(static_cast<size_t>(count), 1);
  remaining_ = static_cast<int>(count);
}

int RandomBag::Draw() {
  if (remaining_ <= 0) return lo_ - 1;
  // Picks the k-th value still present: with 5, 7 and 8 left, k = 1 passes 5 and returns 7. The
  // last value is taken without moving the shared sequence.
  int k = RandomInRange(0, remaining_ - 1);
  for (size_t i = 0; i < present_.size(); ++i) {
    if (!present_[i]) continue;
    if (k-- == 0) {
      present_[i] = 0;
      --remaining_;
      return static_cast<int>(lo_ + static_cast<int64_t>(i));
    }
  }
  return lo_ - 1;  // not reached: remaining_ counts the present values
}

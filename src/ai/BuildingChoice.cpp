/*
 * Turns building worths into shared scores and picks the best one. AiSpreadBuildingScores asks
 * AiRequirementClosure for the missing set behind a building, prices that set as one purchase and
 * adds the result to its members; AiPickBuilding then compares the scores. Buildings are bit
 * positions in 64-bit masks. Nothing is kept between calls, so the caller must initialize score,
 * best and choice.
 */
#include "ai/BuildingChoice.h"

#include <bit>

namespace {

uint64_t Bit(int b) { return uint64_t{1} << b; }

}  // namespace

uint64_t AiRequirementClosure(int building, const std::array<uint64_t, AI_BUILDINGS>& requirements, uint64_t allowed,
                              uint64_t builtOrImplied) {
  if (building < 0 || building >= AI_BUILDINGS) return 0;
  const uint64_t inRange = Bit(AI_BUILDINGS) - 1;
  // The building itself is always in the set, even when builtOrImplied has its bit. If 5 needs 3,
  // 3 needs 1 and 1 is built, need goes {5}, {3}, empty and the set is {5, 3}.
  uint64_t need = Bit(building), set = 0;
  while (need != 0) {
    const int k = std::countr_zero(need);
    if (k >= AI_BUILDINGS || !(allowed & Bit(k))) return 0;
    set |= Bit(k);
    // Masking out set makes circular requirements end, since each pass adds one new bit.
    need = (need | requirements[k]) & ~builtOrImplied & ~set;
    if (need & ~inRange) return 0;  // a requirement outside the buildings a town can have
  }
  return set;
}

void AiSpreadBuildingScores(const std::array<int32_t, AI_BUILDINGS>& worth,
                            const std::array<uint64_t, AI_BUILDINGS>& requirements, uint64_t allowed,
                            uint64_t builtOrImplied, const std::function<const AiBuildingCost&(int)>& costs,
                            const std::function<int32_t(int32_t, const AiBuildingCost&)>& scoreCost,
                            std::array<int32_t, AI_BUILDINGS>& score) {
  for (int b = 0; b < AI_BUILDINGS; ++b) {
    if (worth[b] <= 0) continue;
    const uint64_t set = AiRequirementClosure(b, requirements, allowed, builtOrImplied);
    if (set == 0) continue;
    AiBuildingCost total{};
    for (int k = 0; k < AI_BUILDINGS; ++k)
      if (set & Bit(k))
        for (int i = 0; i < 7; ++i) total[i] += costs(k)[i];
    const int32_t s = scoreCost(worth[b], total);
    if (s < 0) continue;
    for (int k = 0; k < AI_BUILDINGS; ++k)
      if (set & Bit(k)) score[k] += s;
  }
}

bool AiPickBuilding(const std::array<int32_t, AI_BUILDINGS>& score, uint64_t buildable, int32_t& best, int& choice) {
  bool changed = false;
  for (int k = 0; k < AI_BUILDINGS; ++k) {
    if (!(buildable & Bit(k)) || score[k] <= best) continue;
    best = score[k];
    choice = k;
    changed = true;
  }
  return changed;
}

int32_t AiWorthOfHall(int building, bool threatened, bool winsGame, double goldWeight) {
  if (threatened) return -1;
  // With a gold weight of 2, hall 12 is worth 14000.
  const double perHall = building == 13 ? 14000.0 : building == 12 ? 7000.0 : 3500.0;
  return static_cast<int32_t>((winsGame ? 5000000.0 : 0.0) + goldWeight * perHall);
}
